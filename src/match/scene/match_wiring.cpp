/*
 * Joins the match to its content tables and sound system: one function copies out a character's
 * head animation kinds, the other fills the hooks with calls into g_sound.
 */
#include "match/scene/match_wiring.h"

#include <algorithm>

#include "data/game_tables.h"
#include "match/rules/match.h"
#include "sound/sound_system.h"

namespace z3 {

HeadAnimationSet HeadAnimationsFromTables(int character) {
    HeadAnimationSet set;
    if (character < 0 || character >= static_cast<int>(kCharacterCount)) return set;
    const auto c = static_cast<std::size_t>(character);
    const int count = std::clamp<int>(g_tables.headAnimCount[c], 0, static_cast<int>(kHeadAnimationSlots));
    for (int i = 0; i < count; ++i)
        set.kinds.push_back(static_cast<std::uint8_t>(g_tables.headAnimKind[c][static_cast<std::size_t>(i)]));
    set.durationsMs.assign(set.kinds.size(), 0);  // 0: the default length
    return set;
}

void InstallSoundHooks(MatchHooks& hooks) {
    // The hooks take the slot before the effect while g_sound takes the effect first, so the
    // arguments change places here.
    hooks.playEffect = [](void*, int slot, int effect) { g_sound.playEffect(effect, slot); };
    hooks.playEffectTwice = [](void*, int slotA, int slotB, int effect) { g_sound.playEffectTwice(effect, slotA, slotB); };
    hooks.characterSound = [](void*, const PlayerBoard& board, bool happy) {
        // A character outside the tables stays silent, since it is used as an index below.
        if (board.character < 0 || board.character >= static_cast<int>(kCharacterCount)) return;
        const auto c = static_cast<std::size_t>(board.character);
        const int effect = happy ? g_tables.laughSfx[c] : g_tables.sadSfx[c];
        g_sound.playEffect(effect, board.playerNumber == 1 ? 4 : 10);
    };
}

} // namespace z3
