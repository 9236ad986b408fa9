// The bonuses that act on the opponent's grid while it is held: exchanges, swaps, freezes,
// conversions, rows and columns pushed in, junk pieces and the colour roulette.
#include <algorithm>

#include "core/random_generator.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/bonus/catalogue_actions.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/head_reaction.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

// These bonuses act on the opponent's grid while its normal play is suspended. A launch function
// first checks, where the bonus could be pointless, that it has something to change and refuses
// before touching either board. It then holds the opponent and installs a per-frame step function,
// whose progress lives in the opponent's bonus.action. The step function advances a timer, slide
// or set of visuals, updates the opponent's playfield, and restores the saved state when the work
// is done. The two exchanges keep the launcher waiting as well and release both boards together;
// the other bonuses let the launcher go at once.
constexpr std::uint32_t kConversionMs = 540;
constexpr std::uint32_t kCheckerboardMs = 840;
constexpr std::uint32_t kRouletteFlashMs = 480;

BonusAction& ActionOf(PlayerBoard& b) { return b.bonus.action; }

void Finish(PlayerBoard& o) { RestoreState(o); }

// The action ends on both boards: the launcher first, then the held opponent.
void FinishBoth(PlayerBoard& o) {
    PlayerBoard& l = *ActionOf(o).other;
    RestoreState(l);
    RestoreState(o);
}

// The launcher plays on while its action runs on the opponent.
void LaunchOnOpponent(PlayerBoard& l, BonusBehaviour action) {
    PlayerBoard& o = *l.opponent;
    // Taken by value, so the launch parameters survive whatever holding the opponent and restoring
    // the launcher do to the two actions.
    const BonusAction launched = l.bonus.action;
    HoldOpponent(o, action, l);
    BonusAction& a = o.bonus.action;
    a.code = launched.code;
    a.param = launched.param;
    a.stored = launched.stored;
    a.other = &l;
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

// --- 1: exchange of grids ---
void ExchangeFlights(PlayerBoard& o) {
    PlayerBoard& l = *ActionOf(o).other;
    if (!VisualsRunning(o) && !VisualsRunning(l) && !o.playfield.AnyDying() && !l.playfield.AnyDying()) FinishBoth(o);
    o.playfield.Update(o.Delta());
}

// --- 4, 5: exchange of junk or bombs ---
void ExchangeKindPhases(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    PlayerBoard& l = *a.other;
    const BlockKind kind = static_cast<BlockKind>(a.stored);
    if (a.stage == 0) {
        for (PlayerBoard* b : {&l, &o}) {
            const int n = MarkCells(*b, [&](BlockKind k) { return k == kind; });
            for (int i = 0; i < n; ++i) {
                // Mark 1 means still to do and 2 means done. Asking for the first marked cell
                // therefore moves on by itself, provided the mark is changed in each pass.
                const int cell = NthMarked(*b, 0);
                const BlockKind colour = static_cast<BlockKind>(Draw(*b) % kColourCount);
                Transform(*b, cell, colour);
                b->playfield.marks[static_cast<std::size_t>(cell)] = 2;
            }
        }
        a.stage = 1;
    } else if (a.stage == 1 && !VisualsRunning(l) && !VisualsRunning(o)) {
        BoardSound(l, 84);
        BoardSound(o, 84);
        // L receives what O had, O what L had.
        const int receive[2] = {a.counter, a.total};
        PlayerBoard* boards[2] = {&l, &o};
        for (int i = 0; i < 2; ++i) {
            PlayerBoard& b = *boards[i];
            // Stage 0 left no block of the exchanged kind, so the candidates are colours, plus
            // bombs when junk is exchanged. Junk is not overwritten when bombs are exchanged.
            int eligible = MarkCells(b, [&](BlockKind k) { return IsColour(k) || (kind == JunkBlock && k == BombBlock); });
            // Caps the amount at the blocks that can change: with 7 to receive and 5 candidates, 5
            // turn and the other 2 are lost. The cap also keeps the modulus below at 1 or more,
            // since eligible drops by one per placement.
            const int count = std::min(receive[i], eligible);
            for (int j = 0; j < count; ++j, --eligible) {
                const int cell = NthMarked(b, static_cast<int>(Draw(b) % static_cast<std::uint32_t>(eligible)));
                Transform(b, cell, kind);
                b.playfield.marks[static_cast<std::size_t>(cell)] = 2;
            }
        }
        a.stage = 2;
    } else if (a.stage == 2 && !VisualsRunning(l) && !VisualsRunning(o)) {
        l.playfield.cellPositioningOff = o.playfield.cellPositioningOff = 0;
        FinishBoth(o);
    }
    o.playfield.Update(o.Delta());
}

// --- 7: swaps ---
int Unswapped(const PlayerBoard& b) {
    return static_cast<int>(std::count(b.playfield.marks.begin(), b.playfield.marks.end(), 1));
}

// Needs at least two cells marked 1; with fewer, one of the two draws would take a remainder by
// zero.
void SwapOnce(PlayerBoard& o) {
    const int n = Unswapped(o);
    const int a = NthMarked(o, static_cast<int>(Draw(o) % static_cast<std::uint32_t>(n)));
    // Marked before the second draw, so n - 1 candidates remain and a cell cannot be paired with
    // itself. Both cells end at 2, so a block is swapped at most once per bonus.
    o.playfield.marks[static_cast<std::size_t>(a)] = 2;
    const int b = NthMarked(o, static_cast<int>(Draw(o) % static_cast<std::uint32_t>(n - 1)));
    o.playfield.marks[static_cast<std::size_t>(b)] = 2;
    std::swap(o.playfield.cells[static_cast<std::size_t>(a)], o.playfield.cells[static_cast<std::size_t>(b)]);
    const int spin = static_cast<int>(Draw(o) % 6 + 10) * (o.side == 0 ? 1 : -1);
    // The cells are already exchanged, so the block now in a starts its flight at b and the other
    // way round. The two spin in opposite directions, by 10 to 15, with the sign depending on the
    // board's side.
    AddVisual(o, BonusVisualKind::Flight, a, kFlightMs / 2, spin).from = b;
    AddVisual(o, BonusVisualKind::Flight, b, kFlightMs / 2, -spin).from = a;
}

void SwapSteps(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    a.timer.Advance(o.Delta());
    // A long frame can owe several steps, and they are made up here as long as a pair is left.
    // With an odd number of candidates the last one stays where it is.
    for (std::uint32_t steps = a.timer.Step(); steps > 0 && Unswapped(o) >= 2; --steps) SwapOnce(o);
    if (Unswapped(o) < 2) {
        o.playfield.cellPositioningOff = 0;
        Finish(o);
    }
    o.playfield.Update(o.Delta());
}

// --- 8: freeze ---
void Frozen(PlayerBoard& o) {
    // The board's effect timer serves as the freeze clock: at progress 30 the bar shows 70 percent
    // left. Once the timer is gone the board stays held for as long as a two-board effect is still
    // set.
    if (o.hasEffectTimer) {
        o.bonus.freezeLeftPercent = 100 - o.effectProgress;
    } else if (!IsTwoBoardEffect(o.effect)) {
        o.bonus.freezeBar = false;
        o.bonus.freezeLeftPercent = 0;
        Finish(o);
    }
    o.playfield.Update(o.Delta());
}

// --- waits for the transformations to show, then gives the board back ---
void FinishAfterVisuals(PlayerBoard& o) {
    // The cells already hold their final kinds when this runs, so it changes nothing in the grid
    // and only delays the release until the player has seen the change.
    if (!VisualsRunning(o)) {
        o.playfield.cellPositioningOff = 0;
        Finish(o);
    }
    o.playfield.Update(o.Delta());
}

// --- 13, 20 and the rising rows ---
void SideColumnSlide(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    if (SlideColumn(o, a, o.Delta(), kSlideStepMs)) {
        CommitSideColumn(o, a);
        Finish(o);
    }
    o.playfield.Update(o.Delta());
}

// Pushes in one row at a time: the finished row is committed before the next is built, and counter
// is the index of the row now sliding. For a 3-row pattern, the commits raise it to 1 and 2, which
// build further rows, and then to 3, which ends the action.
void RisingSlide(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    if (SlideRow(o, a, o.Delta(), kSlideStepMs)) {
        CommitRisingRow(o, a);
        const RisingPattern& pattern = RisingPatternAt(a.stored);
        if (++a.counter < pattern.rows) {
            BuildRisingRow(o, a, pattern.cells[static_cast<std::size_t>(a.counter)]);
            BoardSound(o, 2);
        } else {
            Finish(o);
        }
    }
    o.playfield.Update(o.Delta());
}

// --- 18: conversions to junk ---
bool Eligible18(BlockKind k) { return IsColour(k) || k == BombBlock; }

// Converts at most one block and counts it. When nothing suitable is left it sets counter to
// total, which is how ConversionSteps learns to stop early, for example when 8 conversions were
// ordered but only 5 blocks could change.
void ConvertOne(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    if (a.param <= 3) {
        // Marked afresh on each call, so blocks that earlier calls turned into junk drop out of
        // the draw.
        const int n = MarkCells(o, Eligible18);
        if (n == 0) {
            a.counter = a.total;
            return;
        }
        Transform(o, NthMarked(o, static_cast<int>(Draw(o) % static_cast<std::uint32_t>(n))), JunkBlock);
    } else {
        // The next column, from the side nearest the launcher, whose top block is not junk.
        while (a.listCount < kColumns) {
            // listCount serves here as a cursor over the columns. It moves on before the column is
            // examined, so no column is visited twice: 0 stands for the leftmost column or the
            // rightmost one, depending on fromLeft.
            const int column = a.fromLeft ? a.listCount : kColumns - 1 - a.listCount;
            ++a.listCount;
            for (int r = 0; r < kRows; ++r) {
                const BlockKind k = KindAt(o, CellIndex(column, r));
                // Rows count from the top, so the first block met is the column's top one. If that
                // is junk, the column is passed over, even with other blocks beneath it.
                if (k == EmptyKind) continue;
                if (k != JunkBlock) {
                    Transform(o, CellIndex(column, r), JunkBlock);
                    ++a.counter;
                    return;
                }
                break;
            }
        }
        a.counter = a.total;
        return;
    }
    ++a.counter;
}

void ConversionSteps(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    a.timer.Advance(o.Delta());
    // With param 5 all conversions were made at launch, so a single period is waited out. The
    // other variants convert one block per step and finish only after the last transformation has
    // been shown.
    if (a.param == 5) {
        if (a.timer.accumulated >= a.timer.period) Finish(o);
    } else {
        for (std::uint32_t steps = a.timer.Step(); steps > 0 && a.counter < a.total; --steps) ConvertOne(o);
        if (a.counter >= a.total && !VisualsRunning(o)) Finish(o);
    }
    o.playfield.Update(o.Delta());
}

// --- 23: colour roulette ---
void RouletteSteps(PlayerBoard& o) {
    BonusAction& a = ActionOf(o);
    a.timer.Advance(o.Delta());
    if (a.timer.accumulated >= a.timer.period) {
        // Time beyond the period is dropped rather than carried over, so one call makes at most
        // one move and a slow frame cannot skip past a flash.
        a.timer.accumulated = 0;
        if (a.counter < a.listCount) {
            const BlockKind colour = static_cast<BlockKind>(a.list[static_cast<std::size_t>(a.counter)]);
            for (int cell = 0; cell < kCells; ++cell)
                if (KindAt(o, cell) == colour) AddVisual(o, BonusVisualKind::ColourFlash, cell, kRouletteFlashMs);
            // The final flash has its own sound, since that colour is the one about to be
            // converted.
            BoardSound(o, a.counter + 1 == a.listCount ? 11 : 9);
            ++a.counter;
        } else {
            const BlockKind last = static_cast<BlockKind>(a.list[static_cast<std::size_t>(a.listCount - 1)]);
            for (int cell = 0; cell < kCells; ++cell)
                if (KindAt(o, cell) == last) Transform(o, cell, JunkBlock);
            BoardSound(o, 5);
            // From here the counter and timer are no longer used; the board is given back once the
            // transformations end.
            o.behaviour = &FinishAfterVisuals;
        }
    }
    o.playfield.Update(o.Delta());
}

} // namespace

void ExchangeGrids(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    bool same = true;
    // Only kinds are compared. Two grids that match cell by cell would look unchanged after the
    // exchange, so the bonus is refused before a reaction or sound.
    for (int cell = 0; cell < kCells && same; ++cell) same = KindAt(l, cell) == KindAt(o, cell);
    if (same) return RefuseBonus(l);
    const int mine = CountBlocks(l), theirs = CountBlocks(o);
    if (theirs < mine) HappyReaction(l);
    else if (theirs > mine) RefusedReaction(l);
    BoardSound(l, 84);
    // A falling piece that the arriving blocks would overlap goes back to the preview.
    for (PlayerBoard* b : {&o, &l}) {
        const Playfield& f = b->playfield;
        if (!f.piece) continue;
        // The grids have not been swapped yet, so the blocks about to arrive are still read from
        // the other board.
        const PlayerBoard& arriving = b == &o ? l : o;
        // The row range is clamped to the grid, because a piece may still be partly above it, with
        // a negative top row.
        const PieceCellsResult pc = f.PieceCells();
        bool reached = false;
        for (int r = std::max(pc.topRow, 0); r <= std::min(pc.bottomRow, kRows - 1); ++r)
            reached = reached || KindAt(arriving, CellIndex(pc.column, r)) != EmptyKind;
        if (reached) TakeBackPiece(*b, 2);
    }
    HoldOpponent(o, &ExchangeFlights, l);
    // Unlike LaunchOnOpponent, the launcher stops too, as its own grid changes; FinishBoth
    // releases it.
    l.behaviour = &WaitWhileActing;
    // Must run before the swap below: it reads where the blocks stand now and gives each flight to
    // the board that receives the block.
    for (PlayerBoard* b : {&l, &o})
        for (int cell = 0; cell < kCells; ++cell)
            if (KindAt(*b, cell) != EmptyKind) {
                BonusVisual& v = AddVisual(b == &l ? o : l, BonusVisualKind::Flight, cell, kFlightMs, static_cast<int>(Draw(l) % 360));
                v.from = cell;
                v.fromOtherBoard = true;
            }
    std::swap(l.playfield.cells, o.playfield.cells);
    l.playfield.Update(l.Delta());
}

void ExchangeKind(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int code = l.bonus.action.code;
    const BlockKind kind = static_cast<BlockKind>(l.bonus.action.stored);
    const int a = CountKind(l, kind), b = CountKind(o, kind);
    // Equal counts, including none on either side, would leave the amounts as they were.
    if (a == b) return RefuseBonus(l);
    // Code 4 pleases the launcher when it gives away more than it gets, code 5 when it gets more.
    // With 2 against 6, code 4 brings the refused reaction and code 5 the happy one.
    if ((code == 4 && a > b) || (code == 5 && a < b)) HappyReaction(l);
    else RefusedReaction(l);
    BoardSound(l, 11);
    BoardSound(o, 11);
    const int stored = l.bonus.action.stored;
    HoldOpponent(o, &ExchangeKindPhases, l);
    BonusAction& act = o.bonus.action;
    act.code = code;
    act.stored = stored;
    act.total = a;     // O receives what L had
    act.counter = b;   // L receives what O had
    l.behaviour = &WaitWhileActing;
    // Stays set on both boards through all stages and is cleared just before they are released.
    l.playfield.cellPositioningOff = o.playfield.cellPositioningOff = 1;
    l.playfield.Update(l.Delta());
}

void Swaps(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int mode = l.bonus.action.stored;
    // Mode 0 takes colours only, mode 1 adds bombs and mode 2 takes any block. Two candidates are
    // the minimum for a swap.
    const int n = MarkCells(o, [&](BlockKind k) {
        if (k == EmptyKind) return false;
        return mode == 2 || IsColour(k) || (mode == 1 && k == BombBlock);
    });
    if (n < 2) return RefuseBonus(l);
    HappyReaction(l);
    // The marks are the work list of SwapSteps. Keeping a copy across the launch makes the list
    // match n, whatever holding the board does to them.
    const std::array<std::uint8_t, kCells> marks = o.playfield.marks;
    LaunchOnOpponent(l, &SwapSteps);
    o.playfield.marks = marks;
    o.playfield.cellPositioningOff = 1;
    SwapOnce(o);
    // The more blocks there are to swap, the shorter the interval, so a full grid does not take
    // far longer: 2 candidates give 200 ms, 33 give 106 ms and 65 give 10 ms.
    o.bonus.action.timer.Reset(static_cast<std::uint32_t>(10 + (65 - n) * 190 / 63));
}

void Freeze(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    // A second freeze is refused and does not extend the first.
    if (o.bonus.frozen) return RefuseBonus(l);
    HappyReaction(l);
    // The freeze uses the board's one effect timer, so an effect already running has to end before
    // that timer is set again.
    if (o.effect != 0 || o.hasEffectTimer) EndEffect(o);
    // Keeps the table index within 0 to 4; a stored value of 7 would use the last duration.
    const int index = std::clamp(l.bonus.action.stored, 0, 4);
    LaunchOnOpponent(l, &Frozen);
    o.bonus.frozen = true;
    RefreshPanels(o);
    o.hasEffectTimer = true;
    o.effectTimer.Reset(kFreezeMs[static_cast<std::size_t>(index)]);
    o.effectProgress = 0;
    o.bonus.freezeBar = true;
    o.bonus.freezeLeftPercent = 100;
    BoardSound(o, 76);
}

void Inversion(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int junk = CountKind(o, JunkBlock);
    int colours = 0;
    for (int cell = 0; cell < kCells; ++cell) colours += IsColour(KindAt(o, cell)) ? 1 : 0;
    if (junk == 0 && colours == 0) return RefuseBonus(l);
    // The surplus of colours over junk, as a percentage of the junk; no junk is handled apart to
    // avoid dividing by zero. With 20 colours and 10 junk it is 100, a gain for the launcher; with
    // 6 and 10 it is -40, a loss. From -30 to 30 there is no reaction.
    const int balance = junk == 0 ? 0 : (colours - junk) * 100 / junk;
    if (junk == 0 || balance > 30) HappyReaction(l);
    else if (balance < -30) RefusedReaction(l);
    LaunchOnOpponent(l, &FinishAfterVisuals);
    int n = MarkCells(o, [](BlockKind k) { return k == JunkBlock; });
    for (int i = 0; i < n; ++i) {
        const int cell = NthMarked(o, 0);
        o.playfield.marks[static_cast<std::size_t>(cell)] = 2;
        Transform(o, cell, static_cast<BlockKind>(Draw(o) % kColourCount));
    }
    // The colour blocks as they were before the junk turned into colours.
    std::array<std::uint8_t, kCells> wasJunk{};
    // The second MarkCells rewrites the marks, so the converted cells are remembered here and set
    // back to 2 afterwards. Otherwise a junk block that had just become a colour would match
    // IsColour and turn straight back into junk. Bombs match neither pass and stay.
    for (int cell = 0; cell < kCells; ++cell) wasJunk[static_cast<std::size_t>(cell)] = o.playfield.marks[static_cast<std::size_t>(cell)] == 2;
    n = MarkCells(o, [](BlockKind k) { return IsColour(k); });
    for (int cell = 0; cell < kCells; ++cell)
        if (wasJunk[static_cast<std::size_t>(cell)]) o.playfield.marks[static_cast<std::size_t>(cell)] = 2;
    for (int cell = NthMarked(o, 0); cell >= 0; cell = NthMarked(o, 0)) {
        o.playfield.marks[static_cast<std::size_t>(cell)] = 2;
        Transform(o, cell, JunkBlock);
    }
    BoardSound(o, 11);
}

void JunkOnTop(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int junk = CountKind(o, JunkBlock);
    // Without junk, or with nothing but junk, sorting could not move anything.
    if (junk == 0 || junk == CountBlocks(o)) return RefuseBonus(l);
    HappyReaction(l);
    BoardSound(o, 12);
    LaunchOnOpponent(l, &FinishAfterVisuals);
    SortJunkInColumns(o, /*junkOnTop=*/true);
}

void SideColumn(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    HappyReaction(l);
    const int pattern = l.bonus.action.stored;
    LaunchOnOpponent(l, &SideColumnSlide);
    BuildSideColumn(o, o.bonus.action, pattern, l.side == 0);
    BoardSound(o, 2);
}

void RisingRows(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    HappyReaction(l);
    LaunchOnOpponent(l, &RisingSlide);
    // Only the first row is built here; RisingSlide builds the rest. It looks the pattern up again
    // through stored, which must therefore keep its value during the action.
    BonusAction& a = o.bonus.action;
    a.counter = 0;
    BuildRisingRow(o, a, RisingPatternAt(a.stored).cells[0]);
    BoardSound(o, 2);
}

void JunkPiece(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    Playfield& f = o.playfield;
    // The falling piece is the target if there is one, otherwise the piece in the preview. The old
    // kinds are kept because the flashes need them after the blocks have become junk.
    std::array<BlockKind, 3> kinds = o.preview.shown;
    if (f.piece)
        for (std::size_t i = 0; i < 3; ++i) kinds[i] = f.piece->blocks[i].kind;
    if (kinds[0] == JunkBlock && kinds[1] == JunkBlock && kinds[2] == JunkBlock) return RefuseBonus(l);
    LaunchOnOpponent(l, &FinishAfterVisuals);
    o.detonatorPattern = 0;
    o.detonatorDirections = {};
    if (!o.bonus.saved.empty()) o.bonus.saved.back().detonatorPattern = 0;   // stays disarmed after the hold
    // The flashes stand on the piece's own blocks, wherever it is: the rules hold it still until
    // they are over.
    const BonusVisualKind flash = f.piece ? BonusVisualKind::PieceFlash : BonusVisualKind::PreviewFlash;
    for (std::size_t i = 0; i < 3; ++i) {
        if (kinds[i] == JunkBlock) continue;
        if (f.piece) f.piece->blocks[i].SetKind(JunkBlock, Rng(o), o.match->blockFrames);
        else o.preview.shown[i] = JunkBlock;
        // The visual's position is the block's index in the piece, 0 to 2, and not a grid cell.
        AddVisual(o, flash, static_cast<int>(i), kTransformMs).previous = kinds[i];
    }
    HappyReaction(l);
    BoardSound(o, 82);
}

void JunkConversions(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int p = l.bonus.action.param;
    bool any = false;
    // Each branch tests exactly what its conversion could change, so a launch that is accepted
    // converts at least one block: the top block of a column for 4, the even cells for 5, and any
    // colour or bomb otherwise.
    if (p == 4) {
        for (int c = 0; c < kColumns && !any; ++c)
            for (int r = 0; r < kRows; ++r) {
                const BlockKind k = KindAt(o, CellIndex(c, r));
                if (k == EmptyKind) continue;
                any = k != JunkBlock;
                break;
            }
    } else if (p == 5) {
        for (int cell = 0; cell < kCells; cell += 2) any = any || Eligible18(KindAt(o, cell));
    } else {
        for (int cell = 0; cell < kCells; ++cell) any = any || Eligible18(KindAt(o, cell));
    }
    if (!any) return RefuseBonus(l);
    HappyReaction(l);
    BoardSound(l, 9);
    LaunchOnOpponent(l, &ConversionSteps);
    BonusAction& a = o.bonus.action;
    a.fromLeft = l.side == 0;   // the launcher's nearest column comes first
    if (p == 5) {
        for (int cell = 0; cell < kCells; cell += 2)
            if (Eligible18(KindAt(o, cell))) Transform(o, cell, JunkBlock);
        BoardSound(o, 78);
        a.timer.Reset(kCheckerboardMs);
        return;
    }
    // For param 4 the total is only an upper limit of one block per column; columns without a
    // suitable top block use up none of it.
    a.total = p == 4 ? kColumns : a.stored;
    a.timer.Reset(kConversionMs);
    ConvertOne(o);   // the first at once, then one every 540 ms
}

void Roulette(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    std::array<int, 5> colours{};
    int n = 0;
    // Collects the colours present on the grid, so a flash has at least one block to show on.
    for (int k = 0; k < kColourCount; ++k)
        if (CountKind(o, static_cast<BlockKind>(k)) > 0) colours[static_cast<std::size_t>(n++)] = k;
    if (n == 0) return RefuseBonus(l);
    // The outcome is settled here: after the shuffle the last of the up to three listed colours is
    // the one that becomes junk. With a single colour on the grid it flashes once and is then
    // converted.
    for (int i = 0; i < n; ++i) std::swap(colours[static_cast<std::size_t>(i)], colours[Draw(l) % static_cast<std::uint32_t>(n)]);
    LaunchOnOpponent(l, &RouletteSteps);
    BonusAction& a = o.bonus.action;
    a.listCount = std::min(n, 3);
    for (int i = 0; i < a.listCount; ++i) a.list[static_cast<std::size_t>(i)] = colours[static_cast<std::size_t>(i)];
    a.timer.Reset(kRouletteFlashMs);
    a.timer.accumulated = kRouletteFlashMs;   // the first colour flashes at once
}

} // namespace z3
