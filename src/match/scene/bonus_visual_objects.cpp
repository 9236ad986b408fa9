#include "match/scene/bonus_visual_objects.h"

#include <string>

#include "match/bonus/catalogue_grid.h"
#include "match/rules/player_board.h"

namespace z3 {

namespace {

constexpr int kVisualDepth = 400;           // over the blocks, under the particles (500)
constexpr int kPreviewYOffset = -84;        // the bomb icons fly up to the next-piece window
constexpr std::int32_t kLineExplosionFramePeriod = 4 * 12;
constexpr int kFreezeBarX[2] = {kBoardX[0] - 16, kBoardX[1] + kFieldWidth + 8};   // the outer side of each board

// How much of a record's life is still to come, 0..100.
int LeftPercent(const BonusVisual& v) {
    return v.totalMs ? static_cast<int>(static_cast<std::uint64_t>(v.lifeMs) * 100 / v.totalMs) : 0;
}

ScreenObject Sprite(const std::string& picture, std::int32_t frame, int x, int y) {
    ScreenObject o;
    o.image = {picture, frame};
    o.stencilMasked = true;   // clipped to the board's window
    o.Place(x, y, kVisualDepth);
    return o;
}

std::string BlockPicture(const char* prefix, BlockKind kind) { return prefix + std::to_string(kind); }

} // namespace

std::vector<ScreenObject> BonusVisualObjects(const PlayerBoard& board) {
    std::vector<ScreenObject> out;
    const int side = board.side == 0 ? 0 : 1;
    const int bx = kBoardX[side], by = kBoardY;
    for (const BonusVisual& v : board.bonus.visuals) {
        if (v.cell < 0 || v.cell >= kCells) continue;
        const int x = bx + v.cell / kRows * kCellSize, y = by + v.cell % kRows * kCellSize;
        const BlockKind kind = KindAt(board, v.cell);
        const int left = LeftPercent(v);
        switch (v.kind) {
        case BonusVisualKind::Flash:
        case BonusVisualKind::ColourFlash:
            if (kind == EmptyKind) break;
            out.push_back(Sprite(BlockPicture("FLASH-BLOCS", kind), 0, x, y));
            out.back().opacity.Set(left);
            if (v.kind == BonusVisualKind::ColourFlash) out.back().brightness.Set(200 * left / 100);
            break;
        case BonusVisualKind::Flight:
            // The block lands turning: the spin still to go shrinks with the flight.
            if (kind == EmptyKind) break;
            out.push_back(Sprite(BlockPicture("BLOCS", kind), 0, x, y));
            out.back().rotZ.Set(v.spin * left / 100);
            out.back().scale.Set(100 + left / 2);
            break;
        case BonusVisualKind::RowLaser:
            out.push_back(Sprite("GAME_LINELASER", 0, bx, y));
            break;
        case BonusVisualKind::LineExplosion:
            out.push_back(Sprite("GAME-LINE-EXPLOSION", 0, bx, by + (kRows - 1) * kCellSize));
            out.back().frameTimer.period = kLineExplosionFramePeriod;
            break;
        case BonusVisualKind::BombIcon: {
            // Cell 0..2 is the piece block (top to bottom) the icon turns into a bomb.
            const int targetY = by + kPreviewYOffset + v.cell * kCellSize;
            const int startY = by + kFieldHeight / 2;
            ScreenObject o = Sprite(BlockPicture("BLOCS", BombBlock), 0, bx + 2 * kCellSize,
                                    targetY + (startY - targetY) * left / 100);
            o.stencilMasked = false;   // the flight leaves the board
            out.push_back(std::move(o));
            break;
        }
        case BonusVisualKind::Vortex:
            out.push_back(Sprite("VORTEX-ZONE", 0, bx, by));
            out.back().rotZ.Set(360 * (100 - left) / 100);
            out.back().opacity.Set(left);
            break;
        }
    }
    if (board.bonus.freezeBar) {
        const int height = kFieldHeight * board.bonus.freezeLeftPercent / 100;
        ScreenObject bar = Sprite("FREEZE-BARRE", 0, kFreezeBarX[side], by + kFieldHeight - height);
        bar.stencilMasked = false;
        bar.separateScale = true;
        bar.scaleY.Set(board.bonus.freezeLeftPercent);
        out.push_back(std::move(bar));
        ScreenObject ice = Sprite("FREEZE-BARRE-CENTER", 0, bx, by);
        out.push_back(std::move(ice));
    }
    if (board.bonus.blindCovers) {
        for (const char* cover : {"GAME_BLOB_BLIND_UP", "GAME_BLOB_BLIND_DOWN", "GAME-EYE"}) {
            ScreenObject o = Sprite(cover, 0, bx + kCellSize, by + kPreviewYOffset);
            o.stencilMasked = false;
            out.push_back(std::move(o));
        }
    }
    return out;
}

} // namespace z3
