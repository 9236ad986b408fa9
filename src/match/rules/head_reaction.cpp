/*
 * Chooses, starts and times the animations of a board's head. UpdateHead counts down the running
 * animation and, whenever a randomly drawn period is over, shows a mood if the head is free. Happy
 * and refused reactions go straight to PlayHeadAnimation and so replace whatever is playing.
 */
#include "match/rules/head_reaction.h"

#include <vector>

#include "core/random_generator.h"
#include "match/rules/match.h"

namespace z3 {

namespace {
constexpr std::uint32_t kDefaultHeadAnimMs = 1200;
}

int ChooseMood(const PlayerBoard& board) {
    if (!board.active) return 3;
    if (board.opponent && !board.opponent->active) return 5;
    const MatchHooks& hooks = board.match->hooks;
    // Without the computer player's situation evaluation the rank is the neutral middle one.
    const int rank = hooks.urgencyRank ? hooks.urgencyRank(hooks.user, board) : 2;
    // Ranks 0 and 1 give mood 5, ranks 2 and 3 give 4, and rank 4 gives 3.
    if (rank < 2) return 5;
    if (rank <= 3) return 4;
    return 3;
}

void PlayHeadAnimation(PlayerBoard& board, int kind) {
    Match& match = *board.match;
    const HeadAnimationSet& set = match.heads[static_cast<std::size_t>(board.playerNumber - 1)];
    // Without animations there is no random draw, no sound and no change to the head.
    if (set.kinds.empty()) return;
    std::vector<int> ofKind;
    for (std::size_t i = 0; i < set.kinds.size(); ++i)
        if (set.kinds[i] == kind) ofKind.push_back(static_cast<int>(i));
    int index;
    if (!ofKind.empty()) {
        index = ofKind[match.rng->Next() % ofKind.size()];
    } else {
        // A character lacking this kind plays any of its animations, yet playingKind keeps the
        // kind that was asked for.
        index = static_cast<int>(match.rng->Next() % set.kinds.size());
    }
    HeadDisplay& head = board.head;
    head.playingKind = kind;
    head.playingIndex = index;
    const auto i = static_cast<std::size_t>(index);
    // The list of durations may be shorter than the list of kinds or hold a 0; both cases fall
    // back to the default.
    head.remainingMs = i < set.durationsMs.size() && set.durationsMs[i] != 0 ? set.durationsMs[i] : kDefaultHeadAnimMs;
    ++head.plays;
    const MatchHooks& hooks = match.hooks;
    if (hooks.characterSound && (kind == kHeadHappy || kind == kHeadRefused))
        hooks.characterSound(hooks.user, board, kind == kHeadHappy);
}

void HappyReaction(PlayerBoard& board) {
    // Happy reactions alternate between kinds 1 and 5, and only kind 1 triggers the character's
    // sound.
    const int kind = board.head.nextHappyIsLaugh ? 1 : 5;
    board.head.nextHappyIsLaugh = !board.head.nextHappyIsLaugh;
    PlayHeadAnimation(board, kind);
}

void RefusedReaction(PlayerBoard& board) { PlayHeadAnimation(board, kHeadRefused); }

void DrawHeadPeriod(PlayerBoard& board) {
    board.head.controller.accumulated = 0;
    board.head.controller.period = 2000 + board.match->rng->Next() % 10000;
}

void UpdateHead(PlayerBoard& board, std::uint32_t delta) {
    HeadDisplay& head = board.head;
    if (head.playingKind != 0) {
        if (head.remainingMs > delta) {
            head.remainingMs -= delta;
        } else {
            head.remainingMs = 0;
            head.playingKind = 0;
        }
    }
    head.controller.Advance(delta);
    if (head.controller.accumulated < head.controller.period) return;
    if (head.playingKind == 0) PlayHeadAnimation(board, ChooseMood(board));
    // A new period is drawn even if the head was busy, so a missed mood is dropped, not played
    // late.
    DrawHeadPeriod(board);
}

} // namespace z3
