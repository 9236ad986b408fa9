#include "match/scene/bonus_visual_objects.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "match/bonus/catalogue_grid.h"
#include "match/rules/match.h"
#include "match/scene/scene_filter.h"
#include "match/scene/scene_layout.h"
#include "match/scene/sprite_pool.h"

namespace z3 {

namespace {

constexpr int kHalfCell = kCellSize / 2;
constexpr std::int32_t kLineExplosionFramePeriod = 4 * 12;
constexpr int kLineExplosionFrames = 8;
constexpr std::uint32_t kEyeFrameMs = 12 * 16;   // the eye blinks slowly: a frame every 192 ms
constexpr int kFreezeBarX[2] = {kBoardX[0] - 16, kBoardX[1] + kFieldWidth + 16};   // the outer side of each board

// How much of a record's life is still to come, 0..100.
int LeftPercent(const BonusVisual& v) {
    return v.totalMs ? static_cast<int>(static_cast<std::uint64_t>(v.lifeMs) * 100 / v.totalMs) : 0;
}

const std::string& BlockPicture(bool flash, BlockKind kind) {
    static const std::string blocks[8] = {"BLOCS0", "BLOCS1", "BLOCS2", "BLOCS3", "BLOCS4", "BLOCS5", "BLOCS6", "BLOCS7"};
    static const std::string flashes[8] = {"FLASH-BLOCS0", "FLASH-BLOCS1", "FLASH-BLOCS2", "FLASH-BLOCS3",
                                           "FLASH-BLOCS4", "FLASH-BLOCS5", "FLASH-BLOCS6", "FLASH-BLOCS7"};
    return flash ? flashes[kind & 7] : blocks[kind & 7];
}

ScreenObject& Clipped(SpritePool& pool, const std::string& picture, std::int32_t frame, int x, int y) {
    ScreenObject& o = pool.Take(picture, frame, x, y);
    o.stencilMasked = true;
    return o;
}

struct Point {
    int x, y;
};
Point CellCentre(int side, int cell) {
    return {kBoardX[side] + cell / kRows * kCellSize + kHalfCell, kBoardY + cell % kRows * kCellSize + kHalfCell};
}

// A transformed block at (x, y), now of `kind`: the old one fades out over the new one, under the
// flash of the new. Inside the board window when `clip`, else free (the preview lies outside it).
ScreenObject& TransformFlash(SpritePool& pool, const BonusVisual& v, BlockKind kind, int x, int y, bool clip) {
    const int left = LeftPercent(v);
    auto take = [&](const std::string& picture) -> ScreenObject& {
        return clip ? Clipped(pool, picture, 0, x, y) : pool.Take(picture, 0, x, y);
    };
    if (v.previous != EmptyKind && v.previous != kind) take(BlockPicture(false, v.previous)).opacity.Set(left);
    ScreenObject& o = take(BlockPicture(true, kind));
    o.opacity.Set(left);
    return o;
}

// The mix sweeps the blocks up in a flash: it lights where each block was and is gone by the
// time the block is half way to its new cell.
void MixFlash(SpritePool& clipped, Point at, int left) {
    static const std::string kMixFlash = "MIXBLOCS-FLASH";
    const int fade = std::max(0, left * 2 - 100);   // 100 at the start, 0 half way
    if (fade == 0) return;
    ScreenObject& o = Clipped(clipped, kMixFlash, 0, at.x, at.y);
    o.blendMode = 2;
    o.opacity.Set(fade);
    o.scale.Set(150 + (100 - fade) / 2);   // over the block, swelling as it fades
    ApplyArenaFilter(o, kRowMixFlash);
}

constexpr bool OnPieceBlock(BonusVisualKind k) {
    return k == BonusVisualKind::BombIcon || k == BonusVisualKind::PieceFlash || k == BonusVisualKind::PreviewFlash;
}

// The visuals that stand on a block of a piece rather than on a grid cell: a bomb icon flying to
// the next piece, and the flashes of a piece's blocks that a bonus turned into junk.
void LayOutPieceBlockVisual(const PlayerBoard& board, const BonusVisual& v, SpritePool& clipped, SpritePool& free) {
    if (v.cell < 0 || v.cell > 2) return;
    const auto block = static_cast<std::size_t>(v.cell);
    const int side = board.side == 0 ? 0 : 1;
    const int previewX = SideX(side, kPreviewX), previewY = kPreviewTopY + v.cell * kCellSize;
    const int left = LeftPercent(v);
    switch (v.kind) {
    case BonusVisualKind::BombIcon: {
        const int startY = kBoardY + kFieldHeight / 2;
        ScreenObject& o = free.Take(BlockPicture(false, BombBlock), 0, previewX, previewY + (startY - previewY) * left / 100);
        o.scale.Set(100 + left);
        break;
    }
    case BonusVisualKind::PieceFlash: {
        // On the falling piece's block, as the grid draws it; the window clips what is above it.
        if (!board.playfield.piece) break;
        const Block& b = board.playfield.piece->blocks[block];
        TransformFlash(clipped, v, b.kind, b.x + kHalfCell, b.y + kHalfCell, true);
        break;
    }
    case BonusVisualKind::PreviewFlash:
        TransformFlash(free, v, board.preview.shown[block], previewX, previewY, false);
        break;
    default:
        break;
    }
}

} // namespace

void LayOutRowLaser(int side, int row, std::uint32_t clockMs, SpritePool& clipped) {
    static const std::string kBeam = "GAME_LINELASER", kTube = "GAME_TUBELASER";
    const int y = kBoardY + row * kCellSize + kHalfCell;
    const int left = kBoardX[side], right = left + kFieldWidth;
    ScreenObject& beam = Clipped(clipped, kBeam, static_cast<std::int32_t>(clockMs / 40 % 4), left + kFieldWidth / 2, y);
    beam.separateScale = true;
    beam.scale.Set(100);
    beam.scaleY.Set(250);   // the beam's 8 pixels become a 20-pixel band along the row
    beam.blendMode = 2;
    ApplyArenaFilter(beam, kRowFirstLaser + 2);
    // An emitter at each end of the row, pointing in.
    for (int x : {left + kHalfCell / 2, right - kHalfCell / 2}) {
        ScreenObject& tube = Clipped(clipped, kTube, static_cast<std::int32_t>(clockMs / 30 % 8), x, y);
        tube.blendMode = 2;
        ApplyArenaFilter(tube, kRowFirstLaser);
    }
}

void LayOutBonusVisuals(const PlayerBoard& board, SpritePool& clipped, SpritePool& free, std::uint32_t clockMs) {
    static const std::string kLineExplosion = "GAME-LINE-EXPLOSION", kExplosion = "GAME-EXPLOSION",
                             kVortex = "VORTEX-ZONE", kBar = "FREEZE-BARRE", kIce = "FREEZE-BARRE-CENTER";
    const int side = board.side == 0 ? 0 : 1;
    const int bx = kBoardX[side], by = kBoardY;
    for (const BonusVisual& v : board.bonus.visuals) {
        if (OnPieceBlock(v.kind)) {
            LayOutPieceBlockVisual(board, v, clipped, free);
            continue;
        }
        if (v.cell < 0 || v.cell >= kCells) continue;
        const int x = bx + v.cell / kRows * kCellSize + kHalfCell, y = by + v.cell % kRows * kCellSize + kHalfCell;
        const BlockKind kind = KindAt(board, v.cell);
        const int left = LeftPercent(v);
        switch (v.kind) {
        case BonusVisualKind::Flash:
        case BonusVisualKind::ColourFlash: {
            if (kind == EmptyKind) break;
            ScreenObject& o = TransformFlash(clipped, v, kind, x, y, true);
            if (v.kind == BonusVisualKind::ColourFlash) o.brightness.Set(200 * left / 100);
            break;
        }
        case BonusVisualKind::Flight: {
            // The block flies from where it was to its cell in an arc, landing turning: the spin
            // still to go shrinks with the flight. Blocks crossing to the other board leave the window.
            if (kind == EmptyKind) break;
            Point at{x, y};
            if (v.from >= 0 && v.from < kCells) {
                const Point start = CellCentre(v.fromOtherBoard ? 1 - side : side, v.from);
                const int gone = 100 - left;
                const int arc = std::abs(start.x - x) + std::abs(start.y - y) > 0 ? 30 * gone * left / 2500 : 0;
                at = {start.x + (x - start.x) * gone / 100, start.y + (y - start.y) * gone / 100 - arc};
            }
            ScreenObject& o = v.fromOtherBoard ? free.Take(BlockPicture(false, kind), 0, at.x, at.y)
                                               : Clipped(clipped, BlockPicture(false, kind), 0, at.x, at.y);
            o.rotZ.Set(v.spin * left / 100);
            o.scale.Set(100 + left / 2);
            if (v.mixFlash && v.from >= 0 && v.from < kCells) MixFlash(clipped, CellCentre(side, v.from), left);
            break;
        }
        case BonusVisualKind::RowLaser:
            LayOutRowLaser(side, v.cell % kRows, clockMs, clipped);
            break;
        case BonusVisualKind::LineExplosion: {
            // Burns for as long as the laser runs; its frames turn at the explosion's own pace,
            // and a fire of explosions, out of step with each other, runs along the row.
            const std::uint64_t ms = clockMs;
            const auto frame = static_cast<std::int32_t>(ms / kLineExplosionFramePeriod % kLineExplosionFrames);
            const int y = by + kFieldHeight - kHalfCell;
            ScreenObject& o = Clipped(clipped, kLineExplosion, frame, bx + kFieldWidth / 2, y);
            o.blendMode = 2;
            for (int c = 0; c < kColumns; ++c) {
                const auto fire = static_cast<std::int32_t>((ms / kLineExplosionFramePeriod + static_cast<std::uint64_t>(c) * 5) % kExplosionFrames);
                ScreenObject& f = Clipped(clipped, kExplosion, fire, bx + c * kCellSize + kHalfCell, y + 4);
                f.blendMode = 2;
                f.scale.Set(90);
            }
            break;
        }
        case BonusVisualKind::Vortex: {
            ScreenObject& o = Clipped(clipped, kVortex, 0, bx + kFieldWidth / 2, by + kFieldHeight / 2);
            o.rotZ.Set(360 * (100 - left) / 100);
            o.opacity.Set(left);
            o.blendMode = 2;
            break;
        }
        case BonusVisualKind::BombIcon:
        case BonusVisualKind::PieceFlash:
        case BonusVisualKind::PreviewFlash:
            break;   // laid out on their piece above
        }
    }
    if (board.bonus.freezeBar) {
        // The bar empties from the top as the freeze runs out; the ice lies over the grid.
        const int height = kFieldHeight * board.bonus.freezeLeftPercent / 100;
        ScreenObject& bar = free.Take(kBar, 0, kFreezeBarX[side], by + kFieldHeight - height / 2);
        bar.rotZ.Set(90);
        bar.separateScale = true;
        bar.scale.Set(height * 100 / 120);
        bar.scaleY.Set(100);
        ScreenObject& ice = Clipped(clipped, kIce, 0, bx + kFieldWidth / 2, by + kFieldHeight / 2);
        ice.separateScale = true;
        ice.scaleY.Set(kFieldHeight * 100 / 10);
        ice.opacity.Set(35);
    }
    if (board.bonus.blindCovers) {
        const int px = SideX(side, kPreviewX);
        free.Take("GAME_BLOB_BLIND_UP", 0, px, kPreviewTopY + kHalfCell);
        free.Take("GAME_BLOB_BLIND_DOWN", 0, px, kPreviewTopY + 2 * kCellSize - kHalfCell);
        free.Take("GAME-EYE", static_cast<std::int32_t>(clockMs / kEyeFrameMs % 4), px,
                  kPreviewTopY + kCellSize);
    }
}

} // namespace z3
