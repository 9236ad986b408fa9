#pragma once
#include <cstdint>

namespace z3 {

class PlayerBoard;
class SpritePool;

// The sprites that show a board's bonus visuals as they stand this frame: flashes of transformed
// blocks (in the grid, on the falling piece or in the preview), flying blocks, the bottom-row
// laser, bomb icons on their way to the preview, the mix's vortex and flashes, the freeze bar and
// the blind covers. They are laid out afresh from the board's records
// each frame (fades and flights follow the time each record has left), so the scene never has to
// keep them in step with the rules. Sprites inside the board window go to `clipped`; those that
// leave it (bomb icons, the preview's flashes, freeze bar, blind covers) to `free`.
// `clockMs` is the scene's time, which turns the frames of the looks that run on their own.
void LayOutBonusVisuals(const PlayerBoard& board, SpritePool& clipped, SpritePool& free, std::uint32_t clockMs = 0);
// A laser beam burning along a row of a board's grid, with its two emitters.
void LayOutRowLaser(int side, int row, std::uint32_t clockMs, SpritePool& clipped);

} // namespace z3
