#include "match/scene/board_view.h"

#include <algorithm>
#include <map>
#include <string>

#include "match/rules/clear_check.h"
#include "match/rules/match.h"
#include "match/scene/bonus_visual_objects.h"
#include "match/scene/match_pictures.h"
#include "match/scene/scene_filter.h"
#include "match/scene/scene_layout.h"

namespace z3 {

namespace {

constexpr int kHalfCell = kCellSize / 2;
constexpr int kDigitGlyph = 26;            // '0' in the display fonts' cells
constexpr int kDigitPitch = 22;
constexpr std::uint32_t kHeadFrameMs = 150;
constexpr std::uint32_t kFigureShownMs = 1000;
constexpr int kLightPulseMs = 1600;

const std::string& Named(const char* name) {
    // The scene's picture names as strings made once, so that laying out a frame copies nothing.
    static std::map<const char*, std::string> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name, name).first;
    return it->second;
}

const std::string& BlockPicture(BlockKind kind) {
    static const std::string names[8] = {"BLOCS0", "BLOCS1", "BLOCS2", "BLOCS3", "BLOCS4", "BLOCS5", "BLOCS6", "BLOCS7"};
    return names[kind & 7];
}

const std::string& ParticleName(ParticlePicture p) {
    static const std::string names[6] = {"GAME-PARTICULE", "GAME-PARTICULE-TURN", "GAME-PARTICULE-ONLY-COLORS",
                                         "GAME-PARTICULE-ONLY-COLORS-AND-GRAY", "GAME-PARTICULE-ONLY-WHITE",
                                         "GAME-PARTICULE-ONLY-WHITE"};
    return names[static_cast<std::size_t>(p) % 6];
}

const std::string& FigureName(int id) {
    static const std::array<std::string, 10> names = [] {
        std::array<std::string, 10> n;
        for (const FigureShape& f : kFigures) n[static_cast<std::size_t>(f.id)] = std::string("GAME_FIGURE_") + f.name;
        return n;
    }();
    return names[static_cast<std::size_t>(std::clamp(id, 0, 9))];
}

// The picture of a blast quarter shows which of its four sides go on into the blast (1 up,
// 2 right, 4 down, 8 left). Its two inner sides meet the cell's other quarters; the rules say
// whether its outer sides meet the neighbours beside (1) and above or below (2) its corner.
std::int32_t BombQuarterFrame(int quarter, std::uint8_t neighbours) {
    const bool left = quarter == 0 || quarter == 2, top = quarter < 2;
    std::int32_t sides = (top ? 4 : 1) | (left ? 2 : 8);
    if (neighbours & 1) sides |= left ? 8 : 2;
    if (neighbours & 2) sides |= top ? 1 : 4;
    return sides;
}

// A value swinging 0..100..0 once per period.
int Pulse(std::uint32_t clock, int periodMs) {
    const int t = static_cast<int>(clock % static_cast<std::uint32_t>(periodMs));
    return t < periodMs / 2 ? t * 200 / periodMs : 200 - t * 200 / periodMs;
}

// A stencil window: a plate of the program's pictures, anchored at its top-left corner.
void MakeWindow(ScreenObject& o, const char* picture, int x, int y, bool visible) {
    o.SetImage(picture);
    o.screenSpace = true;
    o.Place(x, y);
    o.stencilWriter = true;
    o.alphaTest = false;      // a clear window still marks its pixels
    o.alwaysBlend = true;
    o.visible = true;
    o.opacity.Set(visible ? 100 : 0);
}

} // namespace

BoardView::BoardView(const PlayerBoard& board) : board_(&board), side_(board.side == 0 ? 0 : 1) {
    colourOf_.fill(0);
    screenSpace = true;
    MakeWindow(window_, "DAMIER-STENCIL", kBoardWindow.x[side_], kBoardWindow.y, true);
    MakeWindow(chooserWindow_, "CHOOSE-STENCIL", kChooserWindow.x[side_], kChooserWindow.y, false);
    MakeWindow(selectorWindow_, "CHOOSEBONUS-STENCIL", kSelectorWindow.x[side_], kSelectorWindow.y, false);
}

void BoardView::Update() {
    clock_ += board_->match ? board_->match->frameDelta : 0;
    back_.Begin();
    clipped_.Begin();
    choosers_.Begin();
    front_.Begin();
    LayOutFrame();
    LayOutDisplays();
    LayOutGrid();
    LayOutChoosers();
    LayOutBonusVisuals(*board_, clipped_, front_);
    if (shown < 100) {
        for (SpritePool* pool : {&back_, &clipped_, &choosers_, &front_}) pool->Fade(shown);
        window_.opacity.Set(shown);
    } else {
        window_.opacity.Set(100);
    }
}

void BoardView::Draw() {
    if (!visible || shown <= 0) return;
    back_.Draw();
    window_.Draw();
    clipped_.Draw();
    chooserWindow_.Draw();
    selectorWindow_.Draw();
    choosers_.Draw();
    front_.Draw();
}

void BoardView::LayOutFrame() {
    const PlayerBoard& b = *board_;
    for (const FramePiece& p : kFramePieces) {
        const int x = side_ == 0 ? p.x : kScreenW - p.x - p.width;
        ScreenObject& o = back_.Take(Named(side_ == 0 ? p.picture : p.picture2), 0, x + p.width / 2, p.y + p.height / 2);
        ApplyArenaFilter(o, side_ == 0 ? kRowFrame1 : kRowFrame2);
    }
    // The plate under the next piece.
    back_.Take(Named("MATCH-PREVIEW-PLATE"), 0, SideX(side_, kPreviewX) - kHalfCell - 4, kPreviewTopY - kHalfCell - 4);
    for (int i = 0; i < 3; ++i) {
        const BlockKind k = b.preview.shown[static_cast<std::size_t>(i)];
        if (k == EmptyKind) continue;
        back_.Take(BlockPicture(k), 0, SideX(side_, kPreviewX), kPreviewTopY + i * kCellSize);
    }

    // Corner lights: they breathe while the board plays, burn when it has won, die when it is out.
    const char* light = !b.active ? (b.won ? "DAMIER-PASTILLE-FLASH-FULL" : "DAMIER-PASTILLE-FLASH-EMPTY")
                                  : side_ == 0 ? "DAMIER-PASTILLE" : "DAMIER-PASTILLE-2";
    for (const auto& l : kFrameLights) {
        ScreenObject& o = front_.Take(Named(light), 0, SideX(side_, l[0]), l[1]);
        if (b.active) o.opacity.Set(40 + Pulse(clock_ + static_cast<std::uint32_t>(l[1]), kLightPulseMs) * 60 / 100);
        ApplyArenaFilter(o, kRowFrameLights);
    }
    // The bonus meter, bottom light first; a full meter flashes.
    for (int i = 0; i < 3; ++i) {
        const auto& l = kMeterLights[static_cast<std::size_t>(i)];
        const bool lit = i < b.bonusMeter;
        ScreenObject& o = front_.Take(Named("BLOB-LED"), lit ? 3 : 0, SideX(side_, l[0]), l[1]);
        ApplyArenaFilter(o, kRowMeterLights);
        if (lit && b.bonusMeter == 3) {
            ScreenObject& f = front_.Take(Named("BLOB-LED-FLASH"), static_cast<std::int32_t>(clock_ / 80 % 4), SideX(side_, l[0]), l[1]);
            f.blendMode = 2;
        }
    }
}

void BoardView::LayOutDisplays() {
    const PlayerBoard& b = *board_;
    const int cx = SideX(side_, kSideColumnX);

    // The head: the running reaction, or the character at rest.
    const HeadAnimationSet& set = b.match->heads[static_cast<std::size_t>(side_)];
    int index = b.head.playingIndex, frame = 0;
    if (b.head.playingKind != 0 && index >= 0) {
        const std::uint32_t total = static_cast<std::size_t>(index) < set.durationsMs.size() && set.durationsMs[static_cast<std::size_t>(index)]
                                        ? set.durationsMs[static_cast<std::size_t>(index)] : 1200;
        frame = static_cast<int>((total - std::min(total, b.head.remainingMs)) / kHeadFrameMs % 4);
    } else {
        index = 0;
        for (std::size_t i = 0; i < set.kinds.size(); ++i)
            if (set.kinds[i] == 3) {
                index = static_cast<int>(i);
                break;
            }
        frame = static_cast<int>(clock_ / 400 % 8 == 7 ? 1 : 0);   // now and then a blink
    }
    ScreenObject& head = back_.Take(HeadPictureName(b.character, index), frame, cx, kHeadY);
    head.flipX = side_ == 1;   // both characters face the boards
    ApplyArenaFilter(head, kRowHeads);

    // Level and speed: a plate, its title, the number, and the flash of a change.
    struct Display {
        const ValueDisplay* value;
        int y;
        const char* title;
        const char* font;
    };
    const Display displays[2] = {{&b.levelDisplay, kLevelY, "LVSP-TITLE", "LVSP-FONT"},
                                 {&b.speedDisplay, kSpeedY, "LVSP-TITLE-2", "LVSP-FONT-2"}};
    for (const Display& d : displays) {
        back_.Take(Named("LVSP-FOND"), 0, cx, d.y);
        ScreenObject& title = back_.Take(Named(d.title), 0, cx, d.y - 14);
        ApplyArenaFilter(title, kRowLevelTitle);
        const int changePercent = static_cast<int>(d.value->changeMs * 100 / kDisplayChangeMs);
        const std::string digits = std::to_string(d.value->shown);
        const int width = static_cast<int>(digits.size()) * kDigitPitch;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            ScreenObject& o = back_.Take(Named(d.font), kDigitGlyph + (digits[i] - '0'),
                                         cx - width / 2 + kDigitPitch / 2 + static_cast<int>(i) * kDigitPitch, d.y + 10);
            o.scale.Set(d.value->pulsing ? 80 + Pulse(clock_, 700) / 5 : 80);
            o.opacity.Set(100 - changePercent);
            ApplyArenaFilter(o, kRowLevelDigits);
        }
        if (changePercent > 0) {
            ScreenObject& flash = back_.Take(Named("LVSP-FLASH"), 0, cx, d.y + 6);
            flash.blendMode = 2;
            flash.opacity.Set(changePercent);
            ApplyArenaFilter(flash, kRowLevelFlash);
        }
    }

    // The bonus stock: seven families by four strengths, grey while they cannot be launched.
    ScreenObject& plate = back_.Take(Named("GAME-BONUS-FOND"), 0, cx, kStockY);
    ApplyArenaFilter(plate, kRowStock);
    for (int family = 0; family < kBonusFamilies; ++family) {
        for (int column = 0; column < kBonusColumns; ++column) {
            const BonusSlot& slot = b.bonus.stock.At(family, column);
            if (slot.pair.code == 0) continue;
            const int x = SideX(side_, kStockLeft + column * kStockIcon);
            ScreenObject& o = back_.Take(Named("GAME-BONUS-ICONS"), slot.pair.code, x, kStockTop + family * kStockIcon);
            if (!slot.usable) {
                o.opacity.Set(column < b.unlockedColumns ? 55 : 25);
                o.brightness.Set(-90);
            }
            if (slot.flashing) {
                o.brightness.Set(Pulse(clock_, 160) * 2);
                ScreenObject& glow = back_.Take(Named("GAME-FOND-BONUS-MAGIC"), 0, x, kStockTop + family * kStockIcon);
                glow.scale.Set(40);
                glow.blendMode = 2;
                ApplyArenaFilter(glow, kRowStockMagic);
            }
        }
    }
    ScreenObject& cover = back_.Take(Named("GAME-BONUS-DESSUS"), 0, cx, kStockY);
    cover.opacity.Set(35);
}

void BoardView::LayOutGrid() {
    const PlayerBoard& b = *board_;
    const Playfield& f = b.playfield;
    auto clippedSprite = [&](const std::string& picture, std::int32_t frame, int x, int y) -> ScreenObject& {
        ScreenObject& o = clipped_.Take(picture, frame, x, y);
        o.stencilMasked = true;
        return o;
    };
    auto showBlock = [&](const Block& block, BlockKind kind, int x, int y) -> ScreenObject& {
        ScreenObject& o = clippedSprite(BlockPicture(kind), block.frame, x + kHalfCell, y + kHalfCell);
        o.opacity.Set(block.opacity);
        o.brightness.Set(block.brightness);
        if (block.highlight) {
            o.colourMode = 2;
            o.colour = 0xFF707070u;
        }
        return o;
    };

    // A figure's blocks are marked 7 while they go; they keep their colour on screen.
    for (int i = 0; i < kCells; ++i) {
        const auto& cell = f.cells[static_cast<std::size_t>(i)];
        if (cell && cell->kind != FigureMark) colourOf_[static_cast<std::size_t>(i)] = cell->kind;
    }
    // Cells never overlap, so they go kind by kind: runs of one picture are one draw.
    for (BlockKind kind = 0; kind <= BombBlock; ++kind) {
        for (int i = 0; i < kCells; ++i) {
            const auto& cell = f.cells[static_cast<std::size_t>(i)];
            if (cell && colourOf_[static_cast<std::size_t>(i)] == kind) showBlock(*cell, kind, cell->x, cell->y);
        }
    }
    if (f.piece) {
        const FallingPiece& p = *f.piece;
        for (const Block& block : p.blocks) {
            ScreenObject& o = showBlock(block, block.kind, block.x, block.y);
            if (p.hidden) o.brightness.Set(-200);
            if (p.frozen) {
                o.colourMode = 3;
                o.colour = 0xFF90C8FFu;
            }
        }
    }
    // The blast of a detonation: four quarters a cell, each shaped by its neighbours.
    static const std::string kBombParts = "GAME-DAMIER-BOMB-PARTS", kExplosion = "GAME-EXPLOSION";
    constexpr int kQuarter[4][2] = {{0, 0}, {12, 0}, {0, 12}, {12, 12}};
    for (int i = 0; i < kCells; ++i) {
        const BombCell& bomb = f.bombCells[static_cast<std::size_t>(i)];
        if (!bomb.present || bomb.dead) continue;
        const int x = f.x + i / kRows * kCellSize, y = f.y + i % kRows * kCellSize;
        for (int q = 0; q < 4; ++q) {
            ScreenObject& o = clippedSprite(kBombParts, BombQuarterFrame(q, bomb.quarterFrame[static_cast<std::size_t>(q)]),
                                            x + kQuarter[q][0] + 6, y + kQuarter[q][1] + 6);
            o.opacity.Set(bomb.opacity);
            ApplyArenaFilter(o, kRowBombParts);
        }
    }
    for (int i = 0; i < kCells; ++i) {
        const CellExplosion& e = f.explosions[static_cast<std::size_t>(i)];
        if (!e.running) continue;
        ScreenObject& o = clippedSprite(kExplosion, e.Frame(), f.x + i / kRows * kCellSize + kHalfCell,
                                        f.y + i % kRows * kCellSize + kHalfCell);
        o.blendMode = 2;
        ApplyArenaFilter(o, kRowExplosion);
    }
    for (const FigurePicture& fig : f.figurePictures) {
        const FigureShape* shape = FigureById(fig.figureId);
        if (!shape) continue;
        int minC = 0, maxC = 0, minR = 0, maxR = 0;
        for (int k = 0; k < shape->cellCount; ++k) {
            minC = std::min<int>(minC, shape->cells[static_cast<std::size_t>(k)].dc);
            maxC = std::max<int>(maxC, shape->cells[static_cast<std::size_t>(k)].dc);
            minR = std::min<int>(minR, shape->cells[static_cast<std::size_t>(k)].dr);
            maxR = std::max<int>(maxR, shape->cells[static_cast<std::size_t>(k)].dr);
        }
        const int x = f.x + fig.cell / kRows * kCellSize + (maxC - minC + 1) * kHalfCell;
        const int y = f.y + fig.cell % kRows * kCellSize + (maxR - minR + 1) * kHalfCell;
        ScreenObject& o = clippedSprite(FigureName(fig.figureId), 0, x, y);
        const int left = static_cast<int>(kFigureShownMs - std::min(kFigureShownMs, fig.shownMs));
        o.opacity.Set(left * 100 / static_cast<int>(kFigureShownMs));
        o.scale.Set(100 + (100 - left * 100 / static_cast<int>(kFigureShownMs)) / 3);
        o.blendMode = 2;
        ApplyArenaFilter(o, kRowFirstFigure + fig.figureId - 1);
    }
    // Particles add their light, so their order does not show: they go picture by picture and
    // in steps of fading, which lets a burst's particles share one draw.
    const auto& particles = f.particles.particles;
    order_.resize(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) order_[i] = static_cast<std::uint16_t>(i);
    auto fade = [](const Particle& p) { return (p.opacity + 5) / 10 * 10; };
    std::sort(order_.begin(), order_.end(), [&](std::uint16_t l, std::uint16_t r) {
        const Particle& a = particles[l];
        const Particle& b = particles[r];
        return a.picture != b.picture ? a.picture < b.picture : fade(a) > fade(b);
    });
    for (std::uint16_t i : order_) {
        const Particle& p = particles[i];
        ScreenObject& o = clippedSprite(ParticleName(p.picture), p.frame, p.x / 16, p.y / 16);
        o.opacity.Set(fade(p));
        o.scale.Set(p.size * 3 / 2);   // the sparkles are small pictures: a burst should carry
        o.blendMode = 2;
    }
}

void BoardView::LayOutChoosers() {
    const PlayerBoard& b = *board_;
    static const std::string kChooser = "GAME-BLOB-CHOOSE-BONUS", kIcons = "GAME-MINI-BONUS";
    const ChooserSprite& c = b.bonus.chooser;
    if (c.present && !c.blinkHidden) {
        // Frames 0..7 show the level point, 8..15 the bonus; they turn at the chooser's own pace.
        const auto turn = static_cast<std::int32_t>(clock_ / (10 * std::max<std::uint32_t>(c.framePeriod, 1)) % 8);
        ScreenObject& o = choosers_.Take(kChooser, (c.option == 0 ? 8 : 0) + turn, c.x, c.y);
        o.stencilMasked = true;
        ApplyArenaFilter(o, kRowChooser);
    }
    const SelectorColumn& s = b.bonus.selector;
    if (s.present && !s.blinkHidden) {
        for (int i = 0; i < s.count; ++i) {
            ScreenObject& o = choosers_.Take(kIcons, s.families[static_cast<std::size_t>(i)], s.x,
                                             s.y + kSelectorIcon / 2 + i * kSelectorIcon);
            o.stencilMasked = true;
            if (i == s.count - 1) o.brightness.Set(s.pulse * 2);   // the one taken if it falls now
            ApplyArenaFilter(o, kRowSelector);
        }
    }
    // The masks frame both windows.
    ScreenObject& m1 = front_.Take(Named("CHOOSE-MASK"), 0, kChooserMaskX[side_] + 17, kChooserMaskY + 38);
    ApplyArenaFilter(m1, kRowChooser);
    ScreenObject& m2 = front_.Take(Named("CHOOSEBONUS-MASK"), 0, kSelectorMaskX[side_] + 9, kSelectorMaskY + 103);
    ApplyArenaFilter(m2, kRowSelector);
}

} // namespace z3
