/*
 * Builds a match and runs its frames. SetUp ties the two boards to the match and to each other and
 * leaves them in AwaitStart; the start banner raises startSignal once it has faded. Update runs
 * the boards first, then the bonuses, heads, displays and banner, and last checks whether both
 * boards are out.
 */
#include "match/rules/match.h"

#include <algorithm>

#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/head_reaction.h"
#include "match/rules/piece_draw.h"

namespace z3 {

void Match::SetUp(const MatchSetup& setup, RandomGenerator& generator) {
    settings = setup.settings;
    // Both values index tables: kFallBase is read at gameLevel + speed, and the limits 4 + 9 reach
    // exactly its last entry, 13.
    settings.gameLevel = std::clamp(settings.gameLevel, 0, 4);
    settings.startSpeed = std::clamp(settings.startSpeed, 0, 9);
    arena = std::clamp(setup.arena, 0, 19);
    network = setup.network;
    heads = setup.heads;
    blockFrames = setup.blockFrames;
    // Must be set before the steps below, which draw from it through the match. Their order
    // matters too: moving a draw changes what the same seed produces.
    rng = &generator;
    startSignal = matchOver = introStage = introDone = 0;
    bothOutWaiting = false;
    frames = 0;
    frameDelta = 0;

    // 1. The boards, each waiting for the start signal.
    for (int i = 0; i < 2; ++i) {
        PlayerBoard& b = boards[static_cast<std::size_t>(i)];
        b.match = this;
        b.playerNumber = i + 1;
        b.side = i;
        b.character = setup.characters[static_cast<std::size_t>(i)];
        b.playfield.Init(b, i);
        b.speed = settings.startSpeed;
        b.level = 0;
        b.levelPoints = kLevelPointsPerLevel;
        b.lineThreshold = 2;
        b.active = 1;
        b.unlockedColumns = settings.allBonusAtStart ? 4 : 1;
        b.actionKeys = BoardActionKeys(i);
        b.sourceKeys = setup.sourceKeys[static_cast<std::size_t>(i)];
        b.isComputer = setup.computer[static_cast<std::size_t>(i)];
        b.score = std::min(setup.carriedScores[static_cast<std::size_t>(i)], kScoreCap);
        // The boards hold pointers to this match and to each other, so they stay valid only while
        // the Match keeps its address.
        b.opponent = &boards[static_cast<std::size_t>(1 - i)];
        b.behaviour = &AwaitStart;
    }
    // 2. The bonus panels and the mode clock.
    ResetBonusSystem(*this);
    // 3. The heads' reaction controllers.
    for (PlayerBoard& b : boards) {
        b.head.controller.skipNext = true;
        DrawHeadPeriod(b);
    }
    // 4. The displays and the previews: the first piece is shown, the one after it decided.
    for (PlayerBoard& b : boards) {
        b.levelDisplay.shown = b.level;
        b.speedDisplay.shown = b.speed;
        DrawPending(b);
        b.preview.ShowPending();
        DrawPending(b);
    }
    // 5. The bonus panels.
    RefreshPanels(boards[0]);
    // 6. "PLAY!"
    banner = StartBanner{};
    banner.trailAngle = static_cast<int>(rng->Next() % 360);
    banner.motion.Reset(10, true);
    banner.trail.Reset(40, true);
    banner.delay.Reset(kStartBannerDelay, true);
}

void Match::Update(std::uint32_t delta) {
    // UpdateBanner and CheckBothOut read the frame time from this member, so it is stored before
    // anything runs.
    frameDelta = delta;
    ++frames;
    for (PlayerBoard& b : boards) b.Update();
    UpdateBonusSystem(*this, delta);
    for (PlayerBoard& b : boards) UpdateHead(b, delta);
    for (PlayerBoard& b : boards) {
        b.levelDisplay.Follow(std::min(b.level, MAX_LEVEL), b.level >= MAX_LEVEL, delta);
        b.speedDisplay.Follow(b.speed, false, delta);
    }
    UpdateBanner();
    CheckBothOut();
}

void Match::UpdateBanner() {
    StartBanner& s = banner;
    switch (s.stage) {
    case StartBanner::Waiting:
        s.delay.Advance(frameDelta);
        if (s.delay.Expired()) {
            s.visible = true;
            s.stage = StartBanner::Arriving;
        }
        break;
    case StartBanner::Arriving: {
        s.motion.Advance(frameDelta);
        s.trail.Advance(frameDelta);
        s.trailSprites += static_cast<int>(s.trail.Step());
        // From -1000, 16 per 10 ms step takes 94 steps to reach 500, a little under a second. The
        // last step would overshoot to 504, and the test below relies on min stopping at exactly
        // 500.
        s.depth = std::min(500, s.depth + 16 * static_cast<int>(s.motion.Step()));
        if (s.depth == 500) {
            if (hooks.playEffectTwice) hooks.playEffectTwice(hooks.user, 4, 10, 17);
            s.stage = StartBanner::Fading;
        }
        break;
    }
    case StartBanner::Fading:
        s.motion.Advance(frameDelta);
        // Opacity loses 1 per 10 ms, so the fade from 80 lasts about 0.8 seconds. The start signal
        // comes only at its end.
        s.opacity = std::max(0, s.opacity - static_cast<int>(s.motion.Step()));
        if (s.opacity == 0) {
            startSignal = 1;
            s.visible = false;
            s.stage = StartBanner::Done;
        }
        break;
    default:
        break;
    }
}

void Match::CheckBothOut() {
    if (matchOver) return;
    // Once the wait has begun it runs to its end without looking at the boards again.
    if (bothOutWaiting) {
        bothOutTimer.Advance(frameDelta);
        if (bothOutTimer.Expired()) matchOver = 1;
        return;
    }
    // If both boards leave play together, neither finds an active opponent, so no count starts and
    // matchOver would never be set without this check.
    if (boards[0].active || boards[1].active) return;
    for (const PlayerBoard& b : boards)
        if (b.playfield.boardBackground.started) return;  // a count runs: it ends the match
    bothOutWaiting = true;
    // A match with a winner waits one second longer than one without.
    bothOutTimer.Reset(boards[0].won || boards[1].won ? 3000 : 2000);
}

} // namespace z3
