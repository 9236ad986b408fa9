/*
 * Shakes the players' pads on match events and tracks which pad a paused match waits for. Rumble
 * works by wrapping the match's sound hook: the wrapper looks at the slot and effect, shakes the
 * pad, then passes the sound on. The pad watch compares detach counts with those stored by
 * ArmPadWatch, so that must run at match start before the pause functions mean anything.
 */
#include "app/match_pads.h"

#include <array>

#include "data/settings_file.h"
#include "input/input_devices.h"
#include "input/pad_names.h"
#include "match/rules/match.h"
#include "platform/sdl_input.h"

namespace z3 {

namespace {

// The board sounds the rules play on the board's own slot (4 board 1, 10 board 2).
constexpr int kDetonationSound = 1, kTopOutSound = 75;
constexpr int kBoard1Slot = 4, kBoard2Slot = 10;

struct Rumble {
    std::uint16_t low, high;
    std::uint32_t ms;
};
constexpr Rumble kDetonationRumble{0x6000, 0xC000, 250};
constexpr Rumble kLossRumble{0xFFFF, 0xFFFF, 700};

const Match* g_rumbleMatch = nullptr;
void (*g_soundEffect)(void*, int, int) = nullptr;
// Set once a board's loss has been handled, so the top-out and RumbleLoser do not both shake the
// pad.
std::array<bool, 2> g_lossRumbled{};
std::array<std::uint32_t, 2> g_armedDetaches{};
int g_padPausePlayer = 0;

// The first source key that lies on a joystick decides the slot; -1 means a computer board or one
// with no joystick key.
int BoardPadSlot(const PlayerBoard& board) {
    if (board.isComputer) return -1;
    const SourceKeys& keys = board.sourceKeys;
    for (KeyCode code : {keys.left, keys.right, keys.permute, keys.down}) {
        if (const int slot = JoystickSlotOf(code); slot >= 0) return slot;
    }
    return -1;
}

void RumbleBoard(const PlayerBoard& board, const Rumble& rumble) {
    if (g_settings.rumbleOff) return;
    if (const int slot = BoardPadSlot(board); slot >= 0) RumbleJoystick(slot, rumble.low, rumble.high, rumble.ms);
}

void RumbleThenSound(void* user, int slot, int effect) {
    // Sounds on other slots give 0 and pass through without rumble.
    const int player = slot == kBoard1Slot ? 1 : slot == kBoard2Slot ? 2 : 0;
    if (g_rumbleMatch && player) {
        const PlayerBoard& board = g_rumbleMatch->Board(player);
        if (effect == kDetonationSound) RumbleBoard(board, kDetonationRumble);
        if (effect == kTopOutSound) {
            RumbleBoard(board, kLossRumble);
            g_lossRumbled[static_cast<std::size_t>(player - 1)] = true;
        }
    }
    if (g_soundEffect) g_soundEffect(user, slot, effect);
}

} // namespace

void InstallRumbleHooks(Match& match, MatchHooks& hooks) {
    g_rumbleMatch = &match;
    g_lossRumbled = {};
    // On a second install the hook may already be the wrapper; saving it as the original would
    // make it call itself without end.
    if (hooks.playEffect != &RumbleThenSound) g_soundEffect = hooks.playEffect;
    hooks.playEffect = &RumbleThenSound;
}

void RumbleLoser(const Match& match) {
    for (int player = 1; player <= 2; ++player) {
        const PlayerBoard& board = match.Board(player);
        const PlayerBoard& other = match.Board(3 - player);
        bool& done = g_lossRumbled[static_cast<std::size_t>(player - 1)];
        // Needs one clear winner: when both boards are marked won, as in a draw, neither pad
        // shakes.
        if (board.won || !other.won || done) continue;
        RumbleBoard(board, kLossRumble);
        done = true;
    }
}

void ArmPadWatch(const Match&) {
    g_padPausePlayer = 0;
    for (std::size_t slot = 0; slot < 2; ++slot) g_armedDetaches[slot] = g_devices.joysticks[slot].detachCount();
}

int PadGonePlayer(const Match& match) {
    for (int player = 1; player <= 2; ++player) {
        const int slot = BoardPadSlot(match.Board(player));
        if (slot < 0) continue;
        const JoystickDevice& stick = g_devices.joysticks[static_cast<std::size_t>(slot)];
        // Both tests are needed. A pad that was never plugged in is absent but its count is
        // unchanged, and one pulled and put back has a new count but is present.
        if (!stick.created() && stick.detachCount() != g_armedDetaches[static_cast<std::size_t>(slot)]) return player;
    }
    return 0;
}

bool PlayerHasPad(const Match& match, int playerNumber) {
    const int slot = BoardPadSlot(match.Board(playerNumber));
    // A board without a joystick slot counts as having its pad, so nobody waits for a keyboard
    // player.
    return slot < 0 || g_devices.joysticks[static_cast<std::size_t>(slot)].created();
}

int PadPausePlayer(const Match& match) {
    // Say the pause waits for player 1: while his pad is out he stays named, even if player 2's
    // goes too. Once his is back and player 2's is out, the pause moves to 2; with both in, he
    // stays named until EndPadPause.
    if (g_padPausePlayer && PlayerHasPad(match, g_padPausePlayer)) {
        if (const int other = PadGonePlayer(match)) g_padPausePlayer = other;
    }
    if (!g_padPausePlayer) g_padPausePlayer = PadGonePlayer(match);
    return g_padPausePlayer;
}

// The armed counts stay as they are, so a pad still out starts the pause again at the next
// PadPausePlayer.
void EndPadPause() { g_padPausePlayer = 0; }

} // namespace z3
