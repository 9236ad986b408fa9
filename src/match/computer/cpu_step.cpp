// The computer at the keys: it looks at its piece, plans, and taps its source keys one action at a
// time, with delays that depend on its character and the game level. It answers the bonus
// chooser and selector the same way.
#include "match/computer/cpu_step.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/random_generator.h"
#include "input/input_system.h"
#include "match/computer/cpu_bonus_rules.h"
#include "match/computer/cpu_planner.h"
#include "match/computer/cpu_situation.h"
#include "match/computer/cpu_timing.h"
#include "match/rules/match.h"
#include "match/rules/source_keys.h"

namespace z3 {

namespace {

constexpr int kBlindEffect = 57;

KeyCode SourceKey(const PlayerBoard& board, Action a) {
    const SourceKeys& k = board.sourceKeys;
    switch (a) {
    case ActLeft: return k.left;
    case ActRight: return k.right;
    case ActPermute: return k.permute;
    default: return k.down;
    }
}

// False when the board has no input or no key for the action, or when TapIfIdle turns the tap
// down. Callers count a step as done only on true, so a refused tap is tried again later.
bool Tap(PlayerBoard& board, Action a) {
    const KeyCode code = SourceKey(board, a);
    if (!board.cpu.input || code == 0) return false;
    std::lock_guard lock(inputLock);
    return board.cpu.input->TapIfIdle(code);
}

std::uint32_t NextActionDelay(const PlayerBoard& board) {
    return ActionDelay(board.GameLevel(), board.cpu.speedRating, board.speed, LocalRandom);
}

// The grid as the computer sees it, read without touching the playfield's own scratch grid.
ColourGrid ReadGrid(const Playfield& field) {
    ColourGrid g;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const Block* b = field.CellAt(c, r);
            g[Cell(c, r)] = b ? b->kind : EmptyKind;
        }
    return g;
}

// Gathers what the computer may know, asks the planner for a placement and stores it in the
// board's plan. Needs a piece in the field; CpuStep checks that before it calls.
void Plan(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    const Playfield& field = board.playfield;
    const FallingPiece& piece = *field.piece;
    PlannerInput in;
    in.grid = ReadGrid(field);
    // Blocks not yet revealed go in as unknown, so the planner can't use kinds the computer has
    // not seen.
    for (std::size_t i = 0; i < 3; ++i) in.kinds[i] = piece.revealed[i] ? piece.blocks[i].kind : kUnknownKind;
    in.column = field.PieceCells().column;
    in.pieceY = piece.y - field.y;
    in.dropping = piece.dropping;
    in.mode = p.mode;
    in.side = board.side;
    in.lineThreshold = board.lineThreshold;
    in.detonatorPattern = board.detonatorPattern;
    // A held piece is passed with an interval of 0, which the planner input defines as not
    // falling, instead of the timer's period.
    const bool held = field.fallStop != 0 || board.boardPhase != 0;
    in.fallInterval = held ? 0 : piece.fallTimer.period;
    in.delayBase = ActionDelayBase(board.GameLevel(), p.speedRating, board.speed);
    in.delaySpread = ActionDelaySpread(board.GameLevel(), p.speedRating);

    const Placement placement = PlanPlacement(in, LocalRandom);
    // Kept so that CpuStep can tell when the grid has changed since this plan was made.
    p.grid = in.grid;
    p.targetColumn = placement.column;
    p.permutes = placement.permutes;
    p.targetKinds = placement.kinds;
}

// The drop waits until the piece stands where it should and its column has room at the top.
bool TryDrop(PlayerBoard& board, int column) {
    CpuPlan& p = board.cpu;
    const Playfield& field = board.playfield;
    const FallingPiece& piece = *field.piece;
    if (p.permutes != 0 || column != p.targetColumn || piece.dropping) return false;
    // Under the blind effect the piece may already stand in the right column while its upper
    // blocks are hidden; each later reveal brings a new plan, so the drop waits for all three.
    if (!(piece.revealed[0] && piece.revealed[1] && piece.revealed[2])) return false;
    // A block in row 2 means the three-block piece would not fit inside the grid. Column 2, where
    // pieces enter, must have row 3 free as well.
    if (field.CellAt(column, 2) || (column == 2 && field.CellAt(column, 3))) return false;
    return Tap(board, ActDown);
}

// Call only when column differs from the target: equal columns would tap right and move the piece
// off its place.
bool MoveToward(PlayerBoard& board, int column) {
    return Tap(board, column > board.cpu.targetColumn ? ActLeft : ActRight);
}

// The count falls only once the tap is queued, so it stays equal to the presses still to be made.
bool Permute(PlayerBoard& board) {
    if (!Tap(board, ActPermute)) return false;
    --board.cpu.permutes;
    return true;
}

// One tick of acting; true when a tap was queued.
bool Act(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    const Playfield& field = board.playfield;
    const FallingPiece& piece = *field.piece;
    const int c = field.PieceCells().column;
    const int t = p.targetColumn;

    int mode = p.mode;
    // Danger at the spawn column: a piece that must leave it does so first, whatever the mode.
    const int bottomRow = (piece.y - field.y + 2 * kCellSize) / kCellSize;
    int topOfSpawn = kRows;
    for (int r = 0; r < kRows; ++r)
        if (field.CellAt(2, r)) {
            topOfSpawn = r;
            break;
        }
    // With the piece's top level with the grid's top, bottomRow is 2. An empty spawn column leaves
    // topOfSpawn at kRows and so keeps the chosen mode. Mode 3 makes all sideways moves before any
    // permute, which gets the piece out of column 2 soonest.
    if (t != 2 && c == 2 && bottomRow <= 4 && topOfSpawn <= 5) mode = 3;

    switch (mode) {
    case 4: {
        bool moved = false;
        if (c != t) {
            if (!MoveToward(board, c)) return false;
            moved = true;
        }
        // Mode 4 can move and permute in one action. A refused move returns before this, and a
        // move alone still counts as acting. If only the permute is refused, TryDrop runs but
        // declines because permutes is not 0.
        const bool permuted = p.permutes > 0 && Permute(board);
        if (!moved && !permuted) return TryDrop(board, c);
        return true;
    }
    case 3:
        if (c != t) return MoveToward(board, c);
        if (p.permutes > 0) return Permute(board);
        return TryDrop(board, c);
    case 2:
        // While both kinds of work remain, each action picks one at random; when one is finished,
        // the other follows in order.
        if (p.permutes > 0 && c != t) return LocalRandom.Next() % 2 ? Permute(board) : MoveToward(board, c);
        if (p.permutes > 0) return Permute(board);
        if (c != t) return MoveToward(board, c);
        return TryDrop(board, c);
    default:
        // Mode 1 finishes every permute before the first sideways move, the reverse of mode 3.
        if (p.permutes > 0) return Permute(board);
        if (c != t) return MoveToward(board, c);
        return TryDrop(board, c);
    }
}

int Coin() { return LocalRandom.Next() % 2 == 0 ? 1 : 0; }

} // namespace

void InstallComputerPlayer(Match& match, InputSystem& input) {
    for (PlayerBoard& b : match.boards) b.cpu = MakeCpuPlan(b.character, b.side, &input);
    MatchHooks& h = match.hooks;
    h.planAnew = [](void*, PlayerBoard& b) { PlanAnew(b); };
    h.cpuStep = [](void*, PlayerBoard& b) { CpuStep(b); };
    h.cpuChooserStep = [](void*, PlayerBoard& b) { CpuChooserStep(b); };
    h.cpuSelectorStep = [](void*, PlayerBoard& b) { CpuSelectorStep(b); };
    h.urgencyRank = [](void*, const PlayerBoard& b) { return UrgencyRank(Summarise(b)); };
    // The mirror effect (44) taps the opponent's keys where the computer taps its own.
    h.tapSourceKey = [](void*, PlayerBoard& b, Action a) {
        if (b.cpu.input) TapSourceKey(*b.cpu.input, b, a);
    };
}

void PlanAnew(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    p.planNeeded = true;
    // A human board leaves here with only the flag set, so the player's own queued keys are not
    // thrown away.
    if (!board.isComputer || !p.input) return;
    {
        std::lock_guard lock(inputLock);
        for (Action a : {ActLeft, ActRight, ActPermute, ActDown}) {
            const KeyCode code = SourceKey(board, a);
            if (code == 0) continue;
            p.input->ClearQueue(code);
            p.input->Take(code);
        }
    }
    // Presses already read from the keys belong to the old plan too; left in place, they would
    // turn or move the piece after the new plan was worked out.
    board.presses = ActionPresses{};
}

void CpuStep(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    // Leaving the Choosing or Selecting stage here is what lets the next chooser or selector
    // recognise its first frame and rank the families afresh.
    p.stage = CpuPlan::Playing;
    Playfield& field = board.playfield;
    if (!p.input || !field.piece) return;
    FallingPiece& piece = *field.piece;

    // 1. Reveal: under the blind effect a block shows only once it is inside the grid.
    const bool blind = board.effect == kBlindEffect;
    bool newlyRevealed = false;
    for (int i = 0; i < 3; ++i) {
        auto& flag = piece.revealed[static_cast<std::size_t>(i)];
        // Block i has its top i cells below the piece's top, so under the blind effect the bottom
        // block shows first and the top one two cells later.
        if (!flag && (!blind || piece.y + i * kCellSize >= field.y)) {
            flag = 1;
            newlyRevealed = true;
        }
    }
    if (newlyRevealed) PlanAnew(board);
    if (!(piece.revealed[0] || piece.revealed[1] || piece.revealed[2])) return;
    // A plan made for another grid is no plan.
    if (!p.planNeeded && ReadGrid(field) != p.grid) PlanAnew(board);

    if (p.planNeeded) {
        Plan(board);
        p.planNeeded = false;
        // The planning frame never acts: a full delay runs from here, so every new plan, also one
        // caused by a reveal or a changed grid, costs the computer a wait.
        p.elapsed = 0;
        p.period = NextActionDelay(board);
        return;
    }
    p.elapsed += board.Delta();
    if (p.elapsed < p.period) return;
    // When nothing was tapped, elapsed stays past the period and Act is tried again on the next
    // frame, for example while a drop waits for room.
    if (Act(board)) {
        p.elapsed = 0;
        p.period = NextActionDelay(board);
    }
}

bool CpuTakesBonus(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    p.situation = Summarise(board);
    const auto families = RankFamilies(board, p.situation, p.mode);
    const bool urgent = std::any_of(families.begin(), families.end(), [](const FamilyRank& f) { return f.usable && f.best > 3; });
    // Comes before the level rules, so a strong family or an emergency takes the bonus even when
    // one more level point could win.
    if (urgent || p.situation.Emergency()) return true;
    if (board.match->settings.levelLimit && board.opponent) {
        const PlayerBoard& o = *board.opponent;
        if (board.level == MAX_LEVEL - 1) return false;   // the level point may win the match
        if (o.level == MAX_LEVEL - 1) return board.level == MAX_LEVEL - 2 ? Coin() : true;
        // With levels 3 and 6, 3 + 2 < 6 leads to a coin toss; with 4 and 6 the test fails and the
        // unlocked columns are compared next.
        if (board.level + 2 < o.level) return Coin();
        if (board.unlockedColumns < o.unlockedColumns) return Coin();
    }
    return true;
}

void CpuChooserStep(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    if (!p.input) return;
    const int g = board.GameLevel();
    // The first frame only ranks the families and starts the timer; decisions come on later ticks.
    if (p.stage != CpuPlan::Choosing) {
        p.stage = CpuPlan::Choosing;
        p.situation = Summarise(board);
        const auto families = RankFamilies(board, p.situation, p.mode);
        p.wantsBonus = std::any_of(families.begin(), families.end(), [](const FamilyRank& f) { return f.usable && f.best >= 2; });
        p.elapsed = 0;
        p.period = Tick(g, p.speedRating, kChooserTickBase, kChooserTickSpread, LocalRandom);
        return;
    }
    p.elapsed += board.Delta();
    if (p.elapsed < p.period) return;
    if (p.wantsBonus) {
        // Cleared before deciding, so a declined bonus is not considered again and the next tick
        // drops. After a refused tap CpuTakesBonus runs anew, and a coin toss may then fall the
        // other way.
        p.wantsBonus = false;
        if (CpuTakesBonus(board) && !Tap(board, board.playerNumber == 1 ? ActLeft : ActRight)) {
            p.wantsBonus = true;   // the key is still busy: again at the next tick
        }
    } else if (!board.bonus.chooser.dropping) {
        Tap(board, ActDown);
    }
    // Unlike in CpuStep, the timer restarts even if the tap was refused, so a retry waits a whole
    // tick.
    p.elapsed = 0;
    p.period = Tick(g, p.speedRating, kChooserTickBase, kChooserTickSpread, LocalRandom);
}

void CpuSelectorStep(PlayerBoard& board) {
    CpuPlan& p = board.cpu;
    if (!p.input) return;
    const int g = board.GameLevel();
    const SelectorColumn& s = board.bonus.selector;
    if (p.stage != CpuPlan::Selecting) {
        p.stage = CpuPlan::Selecting;
        p.situation = Summarise(board);
        const auto ranks = RankFamilies(board, p.situation, p.mode);
        // The best offered family; a family without a usable slot is never the best.
        std::vector<int> best;
        FamilyRank top;
        for (int i = 0; i < s.count; ++i) {
            const int family = s.families[static_cast<std::size_t>(i)];
            // Guards the index into ranks; entries outside the family range are passed over.
            if (family < 0 || family >= kBonusFamilies) continue;
            const FamilyRank& r = ranks[static_cast<std::size_t>(family)];
            if (!r.usable) continue;
            // A strictly better family restarts the list, and one that ranks equal joins it, so
            // best holds only ties for first place.
            if (best.empty() || RanksAbove(r, top)) {
                best.assign(1, i);
                top = r;
            } else if (!RanksAbove(top, r)) {
                best.push_back(i);
            }
        }
        // With no usable family the bottom icon is kept and needs no press. Of 4 icons, index 1
        // needs (1 + 1) % 4 = 2 presses: up to 0, then round to 3.
        int index = s.count - 1;
        if (!best.empty()) index = best.size() == 1 ? best[0] : best[LocalRandom.Next() % best.size()];
        // Each PERMUTE moves every icon up one place; the bottom one is taken.
        p.selectorPermutes = s.count > 0 ? (index + 1) % s.count : 0;
        p.elapsed = 0;
        p.period = Tick(g, p.speedRating, kSelectorTickBase, kSelectorTickSpread, LocalRandom);
        return;
    }
    p.elapsed += board.Delta();
    if (p.elapsed < p.period) return;
    if (p.selectorPermutes > 0) {
        // A refused tap leaves the count as it is, so the selector does not drop before the wanted
        // icon reaches the bottom.
        if (Tap(board, ActPermute)) --p.selectorPermutes;
    } else if (!s.dropping) {
        Tap(board, ActDown);
    }
    p.elapsed = 0;
    p.period = Tick(g, p.speedRating, kSelectorTickBase, kSelectorTickSpread, LocalRandom);
}

} // namespace z3
