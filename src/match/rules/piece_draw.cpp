/*
 * Chooses the kinds of upcoming pieces under the board's running effect. The preview cycle shows
 * the pending piece first and then draws its successor, so an effect change reaches new draws but
 * not a piece already pending.
 */
#include "match/rules/piece_draw.h"

#include "core/random_generator.h"
#include "match/rules/match.h"

namespace z3 {

BlockKind DrawKind(int effect, RandomGenerator& rng) {
    const bool sixKinds = effect == kEffectBombPieces || effect == kEffectJunkPieces;
    BlockKind k = static_cast<BlockKind>(rng.Next() % (sixKinds ? 6u : 5u));
    if (k == 5 && effect == kEffectBombPieces) k = BombBlock;
    return k;
}

void DrawPending(PlayerBoard& board) {
    RandomGenerator& rng = *board.match->rng;
    const int e = board.effect;
    BlockKind m, t, b;
    if (e == kEffectAllDifferent) {
        m = DrawKind(e, rng);
        // Repeats until the kinds differ, so the number of draws varies.
        do t = DrawKind(e, rng); while (t == m);
        do b = DrawKind(e, rng); while (b == m || b == t);
    } else {
        m = DrawKind(e, rng);
        if (e == kEffectOneKindPieces) {
            t = b = m;
        } else {
            t = DrawKind(e, rng);
            b = e == kEffectPairPieces ? t : DrawKind(e, rng);
        }
        // Applied after drawing, so this effect still uses three draws.
        if (e == kEffectJunkBottom) b = JunkBlock;
    }
    board.preview.pending = {m, t, b};
}

void RunPreviewCycle(PlayerBoard& board) {
    board.preview.ShowPending();
    DrawPending(board);
}

} // namespace z3
