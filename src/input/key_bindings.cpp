/*
 * Copies the key codes, repeat delays and mouse speed out of the settings; the result is a
 * snapshot, so later changes need another call.
 */
#include "input/key_bindings.h"

#include "data/settings_file.h"

namespace z3 {

KeyBindings BindingsFromSettings(const GameSettings& settings) {
    KeyBindings bindings;
    for (std::size_t player = 0; player < bindings.players.size(); ++player) {
        const auto& codes = settings.playerKeys[player];
        // Filled by position: left, right, permute, down, delay, as PlayerKeys declares them.
        bindings.players[player] = {codes[kKeyLeft], codes[kKeyRight], codes[kKeyPermute], codes[kKeyDown],
                                    settings.playerDelay[player]};
    }
    bindings.pause = settings.pauseKey;
    bindings.mouseSpeed = settings.mouseSpeed;
    bindings.demoKey = settings.demoKey;
    bindings.screenshotKey = settings.screenshotKey;
    return bindings;
}

} // namespace z3
