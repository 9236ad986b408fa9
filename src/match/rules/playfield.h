#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "match/rules/block.h"
#include "match/rules/end_sequence.h"
#include "match/rules/falling_piece.h"
#include "match/rules/match_constants.h"
#include "match/rules/match_timer.h"
#include "match/rules/particle_burst.h"

namespace z3 {

class PlayerBoard;

using ColourGrid = std::array<BlockKind, kCells>;

// The quarter-cell sprites of a detonation's blast area.
struct BombCell {
    bool present = false;
    bool dying = false;
    bool dead = false;
    int opacity = 100;
    std::array<std::uint8_t, 4> quarterFrame{};   // picked from the shape of the area around
    MatchTimer timer;
};

// The explosion over a cell whose block a line took: it runs a fixed number of frames, and the
// removal wait of resolving waits for it.
inline constexpr std::uint32_t kExplosionFrames = 16;
inline constexpr std::uint32_t kExplosionFrameMs = 40;
struct CellExplosion {
    bool running = false;
    std::uint32_t elapsedMs = 0;
    int Frame() const { return static_cast<int>(elapsedMs / kExplosionFrameMs); }
};

// A recognised figure's picture shown over its top-left cell while its blocks go.
struct FigurePicture {
    int figureId = 0;
    int cell = 0;
    std::uint32_t shownMs = 0;
};

struct PieceCellsResult {
    int column, topRow, bottomRow;
};

// The 5 x 13 grid of one board with its falling piece and the objects that belong to cells.
class Playfield {
public:
    Playfield() = default;
    Playfield(const Playfield&) = delete;
    // Assigned only by the rule snapshot, which re-ties the pointers between boards, match and
    // bonus actions afterwards (rules/rule_snapshot.h).
    Playfield& operator=(const Playfield&) = default;

    void Init(PlayerBoard& owner, int side);

    // The per-frame update: the piece falls or is held, cells animate, cell objects are placed.
    void Update(std::uint32_t delta);

    const ColourGrid& TakeColourGrid();
    PieceCellsResult PieceCells() const;
    Block* CellAt(int column, int row);
    const Block* CellAt(int column, int row) const;
    void RemoveDeadBlocks();
    bool AnyDying() const;
    bool AnyBombPartDying() const;
    bool AnyExplosionRunning() const;
    bool HasBomb() const;
    void ClearBombParts();
    void ClearExplosions();
    void StartExplosion(int cell);

    int x = 0, y = 0;
    std::array<std::int8_t, kCells> offsetX{};
    std::array<std::int8_t, kCells> offsetY{};
    ColourGrid colourGrid{};
    std::array<std::optional<Block>, kCells> cells;
    std::array<BombCell, kCells> bombCells{};
    std::array<CellExplosion, kCells> explosions{};
    std::array<std::uint8_t, kCells> marks{};
    std::optional<FallingPiece> piece;
    std::uint8_t pieceFrozenFlag = 0, pieceHiddenFlag = 0;
    int spawnColumn = 2;
    std::uint32_t fallStop = 0;
    std::uint32_t chooserFrozen = 0, selectorFrozen = 0;
    std::uint32_t cellPositioningOff = 0;
    std::uint32_t blinkWhenStopped = 0;
    std::uint32_t toppedOut = 0;
    std::uint8_t detonationRadius = 0;
    std::uint32_t detonationPattern = 0;
    // The cells of the bombs a detonator fired from: each shoots the pattern's lasers as far as
    // the blast has spread. Set when it fires, gone with the bomb parts; only the scene reads it.
    std::vector<std::uint8_t> laserCells;
    std::uint32_t gravitySlide = 0;
    MatchTimer gravityTimer;

    PlayerBoard* owner = nullptr;
    int playerNumber = 1;
    ParticleLayer particles;
    std::vector<FigurePicture> figurePictures;
    std::uint32_t flashBursts = 0;  // flash particles of an unstable piece's rotations

    EndBanner endBanner;
    BoardBackground boardBackground;

private:
    void UpdatePiece(std::uint32_t delta);
    void Fall(std::uint32_t delta);
    void HoldPiece(std::uint32_t delta);
    void PlaceCellObjects();
};

} // namespace z3
