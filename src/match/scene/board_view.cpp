#include "match/scene/board_view.h"

#include <algorithm>
#include <map>
#include <string>

#include "gfx/texture_bank.h"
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
constexpr int kColumnBeamHeight = 96;      // the column lasers' pictures, stretched along an arm
constexpr std::uint32_t kPieceFlashMs = 300;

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
void MakeWindow(ScreenObject& o, const char* picture, int x, int y, bool visible, std::uint8_t reference) {
    o.SetImage(picture);
    o.screenSpace = true;
    o.Place(x, y);
    o.stencilWriter = true;
    o.stencilReference = reference;
    o.alphaTest = false;      // a clear window still marks its pixels
    o.alwaysBlend = true;
    o.visible = true;
    o.opacity.Set(visible ? 100 : 0);
}

} // namespace

BoardView::BoardView(const PlayerBoard& board)
    : board_(&board), side_(board.side == 0 ? 0 : 1), flashesSeen_(board.playfield.flashBursts) {
    colourOf_.fill(0);
    screenSpace = true;
    // Each board marks its windows with a value of its own: what flies out of one board's grid
    // (a burst of its edge columns) never shows through the other's.
    const auto reference = static_cast<std::uint8_t>(side_ + 1);
    MakeWindow(window_, "DAMIER-STENCIL", kBoardWindow.x[side_], kBoardWindow.y, true, reference);
    MakeWindow(chooserWindow_, "CHOOSE-STENCIL", kChooserWindow.x[side_], kChooserWindow.y, false, reference);
    MakeWindow(selectorWindow_, "CHOOSEBONUS-STENCIL", kSelectorWindow.x[side_], kSelectorWindow.y, false, reference);
    for (SpritePool* pool : {&back_, &clipped_, &choosers_, &front_}) pool->SetStencilReference(reference);
    PlaceFramePieces();
}

// The frame's sides are taller than one texture: such a picture was cut into tiles, which hang
// from their top-left corners. The pictures are loaded before the views are made, so the tiles
// are looked up once.
void BoardView::PlaceFramePieces() {
    for (const FramePiece& p : kFramePieces) {
        const std::string picture = side_ == 0 ? p.picture : p.picture2;
        const int x = side_ == 0 ? p.x : kScreenW - p.x - p.width;
        const int tiles = FindSpriteGroup(picture) ? 0 : TileCount(picture);
        if (tiles == 0) frame_.push_back({picture, x + p.width / 2, p.y + p.height / 2});
        for (int t = 0; t < tiles; ++t) {
            const TilePlace at = TileOffset(picture, t);
            frame_.push_back({picture + std::to_string(t), x + at.x, p.y + at.y});
        }
    }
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
    LayOutBonusVisuals(*board_, clipped_, front_, clock_);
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
    for (const FrameSprite& f : frame_) ApplyArenaFilter(back_.Take(f.picture, 0, f.x, f.y), side_ == 0 ? kRowFrame1 : kRowFrame2);
    // The plate behind the bonus selector's window.
    back_.Take(Named("DAMIER-BONUS-FOND"), 0, kSelectorWindow.x[side_] + kSelectorWindow.width / 2,
               kSelectorWindow.y + kSelectorWindow.height / 2);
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
        const char* ring;
        const char* innerRing;
    };
    const Display displays[2] = {{&b.levelDisplay, kLevelY, "LVSP-TITLE", "LVSP-FONT", "LVSP-ROND", "LVSP-ROND-BIS"},
                                 {&b.speedDisplay, kSpeedY, "LVSP-TITLE-2", "LVSP-FONT-2", "LVSP-ROND-2", "LVSP-ROND-BIS-2"}};
    for (const Display& d : displays) {
        back_.Take(Named("LVSP-FOND"), 0, cx, d.y);
        // Two rings frame the number; a change makes the outer one swell and a blob glow under it.
        const int change = static_cast<int>(d.value->changeMs * 100 / kDisplayChangeMs);
        if (change > 0) {
            ScreenObject& blob = back_.Take(Named("LVSP-BLOB"), 0, cx, d.y + 10);
            blob.blendMode = 2;
            blob.opacity.Set(change);
        }
        ScreenObject& ring = back_.Take(Named(d.ring), 0, cx, d.y + 10);
        ring.scale.Set(70 + change / 4);
        ring.opacity.Set(60);
        ScreenObject& inner = back_.Take(Named(d.innerRing), 0, cx, d.y + 10);
        inner.scale.Set(70);
        inner.opacity.Set(40);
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
    LayOutDetonationLasers();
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
    LayOutPieceFlashes();
}

// A turn of an unstable piece bursts a flash at its top block: a white star that swells and fades.
void BoardView::LayOutPieceFlashes() {
    static const std::string kFlash = "GAME-PARTICULE-ONLY-WHITE";
    const Playfield& f = board_->playfield;
    const std::uint32_t delta = board_->match ? board_->match->frameDelta : 0;
    for (PieceFlash& flash : flashes_) flash.ageMs += delta;
    std::erase_if(flashes_, [](const PieceFlash& flash) { return flash.ageMs >= kPieceFlashMs; });
    if (f.flashBursts != flashesSeen_) {
        flashesSeen_ = f.flashBursts;
        if (f.piece) flashes_.push_back({f.piece->blocks[0].x + kHalfCell, f.piece->blocks[0].y + kHalfCell, 0});
    }
    for (const PieceFlash& flash : flashes_) {
        const int gone = static_cast<int>(flash.ageMs * 100 / kPieceFlashMs);
        ScreenObject& o = clipped_.Take(kFlash, 0, flash.x, flash.y);
        o.stencilMasked = true;
        o.blendMode = 2;
        o.scale.Set(200 + gone * 2);
        o.rotZ.Set(gone * 9 / 10);
        o.opacity.Set(100 - gone);
        ApplyArenaFilter(o, kRowFirstParticles + 4);
    }
}

// Each bomb a detonator fired from shoots the pattern's lasers along its arms, as far as the blast
// has spread: a ring around the bomb, a beam along every arm (across for rows, tall for columns)
// and an emitter at each arm's front. They fade with the bomb's blast.
void BoardView::LayOutDetonationLasers() {
    const Playfield& f = board_->playfield;
    if (f.laserCells.empty()) return;
    static const std::string kRing = "GAME_CERCLETUBELASER", kTube = "GAME_TUBELASER", kRowBeam = "GAME_LINELASER",
                             kOuter = "GAME_LINELASER_VB_EXT", kInner = "GAME_LINELASER_VB_INT";
    const int pattern = static_cast<int>(f.detonationPattern);
    const bool rows = pattern == 1 || pattern == 3 || pattern == 4;
    const bool columns = pattern == 2 || pattern == 3 || pattern == 4;
    const int reach = f.detonationRadius > 0 ? f.detonationRadius - 1 : 0;
    const auto frame8 = static_cast<std::int32_t>(clock_ / 30 % 8), frame4 = static_cast<std::int32_t>(clock_ / 40 % 4);
    auto sprite = [&](const std::string& picture, std::int32_t frame, int x, int y, int opacity, int row) -> ScreenObject& {
        ScreenObject& o = clipped_.Take(picture, frame, x, y);
        o.stencilMasked = true;
        o.blendMode = 2;
        o.opacity.Set(opacity);
        ApplyArenaFilter(o, kRowFirstLaser + row);
        return o;
    };
    auto across = [&](int c0, int c1, int r, int opacity) {
        const int x0 = f.x + c0 * kCellSize, x1 = f.x + (c1 + 1) * kCellSize, y = f.y + r * kCellSize + kHalfCell;
        ScreenObject& beam = sprite(kRowBeam, frame4, (x0 + x1) / 2, y, opacity, 2);
        beam.separateScale = true;
        beam.scale.Set((x1 - x0) * 100 / kFieldWidth);
        beam.scaleY.Set(200);
    };
    auto down = [&](int c, int r0, int r1, int opacity) {
        const int y0 = f.y + r0 * kCellSize, y1 = f.y + (r1 + 1) * kCellSize, x = f.x + c * kCellSize + kHalfCell;
        for (const std::string* picture : {&kOuter, &kInner}) {
            ScreenObject& beam = sprite(*picture, frame4, x, (y0 + y1) / 2, opacity, picture == &kOuter ? 3 : 4);
            beam.separateScale = true;
            beam.scale.Set(100);
            beam.scaleY.Set((y1 - y0) * 100 / kColumnBeamHeight);
        }
    };
    for (std::uint8_t cell : f.laserCells) {
        const int c = cell / kRows, r = cell % kRows;
        const int opacity = f.bombCells[cell].present ? f.bombCells[cell].opacity : 100;
        const int left = std::max(0, c - reach), right = std::min(kColumns - 1, c + reach);
        const int top = std::max(0, r - reach), bottom = std::min(kRows - 1, r + reach);
        if (rows) {
            across(left, right, r, opacity);
            for (int front : {left, right}) sprite(kTube, frame8, f.x + front * kCellSize + kHalfCell, f.y + r * kCellSize + kHalfCell, opacity, 0);
        }
        if (columns) {
            down(c, top, bottom, opacity);
            if (pattern == 4)
                for (int side : {c - 1, c + 1})
                    if (side >= 0 && side < kColumns) down(side, top, bottom, opacity);
            for (int front : {top, bottom}) {
                ScreenObject& tube = sprite(kTube, frame8, f.x + c * kCellSize + kHalfCell, f.y + front * kCellSize + kHalfCell, opacity, 0);
                tube.rotZ.Set(90);
            }
        }
        ScreenObject& ring = sprite(kRing, static_cast<std::int32_t>(clock_ / 40 % 8), f.x + c * kCellSize + kHalfCell,
                                    f.y + r * kCellSize + kHalfCell, opacity, 1);
        ring.scale.Set(150);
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
