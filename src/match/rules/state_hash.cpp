/*
 * Reduces a match to one number by feeding chosen fields, one after another, into a running hash:
 * board 1, board 2, then the state they share. Every value affects all that follow, so the order
 * and number of fields are part of the result. Machines that compare hashes must feed exactly the
 * same list, and a field added here changes every hash.
 */
#include "match/rules/state_hash.h"

#include <type_traits>

#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/match.h"
#include "match/rules/state_hasher.h"

namespace z3 {

namespace {

using Fnv = StateHasher;

// Used for the blocks lying in the field and for those of the falling piece, so both are compared
// by the same seven values.
void HashBlock(Fnv& f, const Block& b) {
    f(b.kind); f(b.state); f(b.brightness); f(b.opacity); f(b.highlight); f(b.removal); f(b.removalPhase);
}

void HashEnd(Fnv& f, const EndCount& e) {
    f(e.started); f(e.visible); f(e.finished); f(e.step); f(e.ticks); f(e.timer);
}

void HashBoard(Fnv& f, const PlayerBoard& b) {
    // The behaviour is a function pointer, whose address can differ between machines, so its
    // number is fed instead.
    f(BehaviourId(b.behaviour)); f(b.boardPhase); f(b.active); f(b.won); f(b.effect); f(b.hasEffectTimer);
    f(b.effectTimer); f(b.score); f(b.level); f(b.speed); f(b.levelPoints); f(b.chainStep);
    f(b.piecePoints); f(b.pieceFigures); f(b.bonusMeter); f(b.unlockedColumns); f(b.duel);
    f(b.pieceEntered); f(b.lineThreshold); f(b.detonatorPattern); f(b.resolvingAfterDetonation);
    f(b.detonationTimer);
    for (auto c : b.presses.count) f(c);
    for (auto k : b.preview.shown) f(k);
    for (auto k : b.preview.pending) f(k);

    const Playfield& p = b.playfield;
    // Empty cells are fed too, as a single marker. Without it, the same blocks lying in different
    // cells could give the same hash.
    for (const auto& cell : p.cells) {
        if (cell) HashBlock(f, *cell);
        else f(0xFFFFu);
    }
    for (const BombCell& bomb : p.bombCells) {
        f(bomb.present); f(bomb.dying); f(bomb.dead); f(bomb.opacity);
    }
    for (const CellExplosion& e : p.explosions) {
        f(e.running); f(e.elapsedMs);
    }
    f(p.toppedOut); f(p.spawnColumn); f(p.fallStop); f(p.blinkWhenStopped); f(p.gravitySlide);
    f(p.gravityTimer); f(p.detonationRadius); f(p.detonationPattern);
    // Fed even when there is no piece, so that a missing piece leaves its own trace in the hash.
    f(p.piece.has_value());
    if (p.piece) {
        const FallingPiece& q = *p.piece;
        f(q.x); f(q.y); f(q.dropping); f(q.fallTimer); f(q.flashing); f(q.flashPhase);
        for (const Block& blk : q.blocks) HashBlock(f, blk);
    }
    HashEnd(f, p.endBanner);
    HashEnd(f, p.boardBackground);
    f(p.boardBackground.waiting); f(p.boardBackground.waitTimer);
    f(HashBonusBoard(b));
    f(b.head.playingKind); f(b.head.playingIndex); f(b.head.controller);
}

} // namespace

std::uint64_t HashMatchState(const Match& match) {
    Fnv f;
    for (const PlayerBoard& b : match.boards) HashBoard(f, b);
    f(match.startSignal); f(match.matchOver); f(match.banner.stage); f(match.banner.depth);
    f(match.banner.opacity); f(match.bothOutWaiting); f(match.bothOutTimer);
    f(HashBonusMatch(match));
    // The count of draws stands for the generator's position. One draw too many on one machine
    // shows here at once, even if it has changed nothing on the boards yet.
    f(match.rng ? match.rng->draws : 0);
    return f.h;
}

} // namespace z3
