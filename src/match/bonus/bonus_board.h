#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "match/bonus/bonus_catalogue.h"
#include "match/rules/match_constants.h"
#include "match/rules/match_timer.h"

namespace z3 {

class PlayerBoard;
using BonusBehaviour = void (*)(PlayerBoard&);

// One slot of a board's bonus panel.
struct BonusSlot {
    BonusPair pair;
    bool usable = false;
    bool disabledLook = true;   // grey while not usable
    bool flashing = false;      // the launch flash runs
    std::uint32_t flashMs = 0;
};

struct BonusStock {
    std::array<BonusSlot, kBonusSlots> slots{};
    BonusSlot& At(int family, int column) { return slots[static_cast<std::size_t>(family * kBonusColumns + column)]; }
    const BonusSlot& At(int family, int column) const {
        return slots[static_cast<std::size_t>(family * kBonusColumns + column)];
    }
    bool AnyFlashing() const;
};

// What SaveState keeps and RestoreState gives back, last in first out.
struct SavedBoardState {
    bool frozen = false;
    std::uint32_t active = 1;
    int effect = 0;
    int boardPhase = 0;
    int selectedFamily = -1, selectedColumn = -1;
    int detonatorPattern = 0;
    std::uint32_t fallStop = 0;
    std::uint32_t fallElapsed = 0;
    std::uint32_t gravitySlide = 0;
    MatchTimer gravityTimer;
    std::uint32_t chooserFrozen = 0, selectorFrozen = 0;
    BonusBehaviour behaviour = nullptr;
};

// The falling two-option sprite "GAME-BLOB-CHOOSE-BONUS".
struct ChooserSprite {
    bool present = false;
    int x = 0, y = 0;
    int option = 1;
    bool dropping = false;
    MatchTimer fall;
    std::uint32_t framePeriod = 12;
    bool blinkHidden = false;   // held by a bonus, it blinks
    MatchTimer blink;
};

// The falling column of family icons "GAME-MINI-BONUS".
struct SelectorColumn {
    bool present = false;
    int x = 0, y = 0;
    std::array<int, kBonusFamilies> families{};
    int count = 0;
    bool dropping = false;
    MatchTimer fall;
    int pulse = 0, pulseStep = 4;
    MatchTimer pulseTimer;
    bool blinkHidden = false;
    MatchTimer blink;
};

// Screen objects that bonus actions leave on a board: flights, flashes, lasers, the bomb-icon
// flights, the freeze bar and the blind covers. They only show; the rules wait for some of them.
// `cell` is a grid cell, except for the kinds that stand on a block of a piece (BombIcon,
// PieceFlash, PreviewFlash), where it is the block's place in the piece: 0 top, 1 middle, 2 bottom.
enum class BonusVisualKind : std::uint8_t {
    Flash, Flight, RowLaser, LineExplosion, BombIcon, ColourFlash, Vortex,
    PieceFlash,     // a transformed block of the falling piece
    PreviewFlash,   // a transformed block of the next piece, in the preview
};
struct BonusVisual {
    BonusVisualKind kind = BonusVisualKind::Flash;
    int cell = 0;
    int spin = 0;
    std::uint32_t lifeMs = 0;
    std::uint32_t totalMs = 0;   // the life it started with: how far a fade or flight has gone
    int from = -1;               // a flight's starting cell (on the other board for an exchange), or -1
    BlockKind previous = EmptyKind;   // the kind a transformed block had: it fades out under the flash
    bool fromOtherBoard = false;
    // A flight of the mix: the block leaves its cell in a flash. Only its look; the rules never read it.
    bool mixFlash = false;
};
// The bottom-row laser's beam and fire burn until its action ends and removes them; every other
// visual ends when its life has run out.
constexpr bool BurnsUntilRemoved(BonusVisualKind k) {
    return k == BonusVisualKind::LineExplosion || k == BonusVisualKind::RowLaser;
}

// The running action of a bonus on this board (the launcher's own or an opponent's).
struct BonusAction {
    int code = 0, param = 0, stored = 0;
    int stage = 0;
    int counter = 0, total = 0;
    int pixels = 0;
    int spin = 0;
    MatchTimer timer;
    PlayerBoard* other = nullptr;   // the launcher of an action on this board, or the held opponent
    std::array<int, 8> list{};
    int listCount = 0;
    std::array<std::uint8_t, kRows> column{};   // a side column being pushed in
    std::array<std::uint8_t, kColumns> row{};   // a rising row
    bool fromLeft = true;
};

// Launching and duel sending.
struct LaunchState {
    int stage = 0;
    int amount = 0;     // the points or figures a duel sends
    bool figures = false;
};

// Everything the bonus system keeps per board.
struct BoardBonus {
    BonusStock stock;
    bool frozen = false;
    std::vector<SavedBoardState> saved;
    ChooserSprite chooser;
    SelectorColumn selector;
    LaunchState launch;
    BonusAction action;
    std::vector<BonusVisual> visuals;
    bool freezeBar = false;
    int freezeLeftPercent = 0;
    bool blindCovers = false;
    // Take the bonus whenever the chooser offers one, and drop chooser and selector at once (the
    // headless runner's players).
    bool takeEveryBonus = false;
};

} // namespace z3
