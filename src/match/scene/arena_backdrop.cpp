#include "match/scene/arena_backdrop.h"

#include <array>
#include <cmath>
#include <string>

#include "gfx/camera.h"
#include "gfx/object_layer.h"
#include "gfx/texture_bank.h"
#include "match/scene/match_pictures.h"
#include "match/scene/scene_filter.h"
#include "match/scene/scene_layout.h"
#include "match/scene/sprite_pool.h"

namespace z3 {

namespace {

// A picture in the world at `depth`, centred on the screen's middle and scaled by `percent`:
// single pictures as one sprite, big ones as their tiles.
std::vector<ScreenObject*> AddWorldPicture(ObjectLayer& layer, const std::string& name, int depth, int percent, int row) {
    std::vector<ScreenObject*> made;
    if (FindSpriteGroup(name)) {
        ScreenObject* o = layer.Make();
        o->SetImage(name);
        o->Place(kScreenW / 2, kScreenH / 2, depth);
        o->scale.Set(percent);
        ApplyArenaFilter(*o, row);
        made.push_back(o);
        return made;
    }
    const int tiles = TileCount(name);
    int width = 0, height = 0;
    for (int t = 0; t < tiles; ++t) {
        const TilePlace p = TileOffset(name, t);
        const TextureEntry* e = FindTexture(name + std::to_string(t));
        width = std::max(width, p.x + e->frameWidth);
        height = std::max(height, p.y + e->frameHeight);
    }
    for (int t = 0; t < tiles; ++t) {
        const TilePlace p = TileOffset(name, t);
        ScreenObject* o = layer.Make();
        o->SetImage(name + std::to_string(t));
        // Tiles hang from their top-left corner; scaled, they meet only at exact positions.
        o->Place(kScreenW / 2, kScreenH / 2, depth);
        o->useFloatPos = true;
        o->floatPos[0] = kScreenW / 2.0f + static_cast<float>(p.x - width / 2) * static_cast<float>(percent) / 100.0f;
        o->floatPos[1] = kScreenH / 2.0f + static_cast<float>(p.y - height / 2) * static_cast<float>(percent) / 100.0f;
        o->floatPos[2] = static_cast<float>(depth);
        o->scale.Set(percent);
        ApplyArenaFilter(*o, row);
        made.push_back(o);
    }
    return made;
}

// The near decoration drifts: its objects turn slowly and bob on their place.
void Drift(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    if (n == 0) return;
    o.rotZ.current = (o.rotZ.current + static_cast<std::int32_t>(n) * o.user1.current) % 360;
    o.posY.PingPong(n);
}

// The intro vortex turns while the camera looks at it.
void Turn(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    o.rotZ.current = (o.rotZ.current + static_cast<std::int32_t>(n)) % 360;
}

constexpr int kBackgroundPercent = 140;

// The background's picture as tiles: each tile's place and size in the whole picture.
struct PictureTiles {
    struct Tile {
        std::string name;
        int x, y, width, height;
    };
    std::vector<Tile> tiles;
    int width = 0, height = 0;
};

PictureTiles TilesOf(const std::string& name) {
    PictureTiles made;
    if (FindSpriteGroup(name)) {
        if (const TextureEntry* e = FindTexture(name)) {
            made.width = static_cast<int>(e->frameWidth);
            made.height = static_cast<int>(e->frameHeight);
        }
        return made;   // a single centred sprite: no sky of copies is drawn from it
    }
    const int count = TileCount(name);
    for (int t = 0; t < count; ++t) {
        const TilePlace p = TileOffset(name, t);
        const TextureEntry* e = FindTexture(name + std::to_string(t));
        if (!e) continue;
        const int w = static_cast<int>(e->frameWidth), h = static_cast<int>(e->frameHeight);
        made.tiles.push_back({name + std::to_string(t), p.x, p.y, w, h});
        made.width = std::max(made.width, p.x + w);
        made.height = std::max(made.height, p.y + h);
    }
    return made;
}

// The flight's sky: copies of the background laid edge to edge over the screen, every other one
// mirrored so that neighbours meet on the same column of pixels. Where the camera looks, the copy
// in the middle lies where the background itself would show (its direction, its size at the
// camera's distance); the copies beside it carry the sky round the camera as it turns.
class FlightSky : public ScreenObject {
public:
    explicit FlightSky(PictureTiles picture) : picture_(std::move(picture)) {}

    void Update() override { LayOut(); }
    void Draw() override {
        if (visible) pool_.Draw();
    }

private:
    void LayOut() {
        pool_.Begin();
        if (!visible || picture_.tiles.empty()) return;
        const SceneCamera& c = g_sceneCamera;
        // Pixels per radian at the screen's middle, and the background's direction (+z) as seen.
        const float focal = (kScreenW / 2.0f) / std::tan(c.fovXDegrees * 3.14159265f / 360.0f);
        const float across = std::atan2(c.right.z, c.look.z), upward = std::atan2(c.up.z, c.look.z);
        const float distance = std::max(1.0f, static_cast<float>(kBackgroundDepth) - c.position.z);
        // Whole percents, as every object scales; the tiles are placed by the same figure, so
        // they meet exactly whatever it is.
        const int percent = std::max(1, static_cast<int>(std::lround(kBackgroundPercent * focal / distance)));
        const float s = static_cast<float>(percent) / 100.0f;
        const float w = static_cast<float>(picture_.width) * s, h = static_cast<float>(picture_.height) * s;
        const float left0 = kScreenW / 2.0f + focal * across - w / 2.0f;
        const float top0 = kScreenH / 2.0f - focal * upward - h / 2.0f;
        // A pixel beyond each edge, so that a copy ending exactly on the screen's edge still has
        // its neighbour beyond it.
        const int firstColumn = static_cast<int>(std::floor((-1.0f - left0) / w));
        const int firstRow = static_cast<int>(std::floor((-1.0f - top0) / h));
        for (int row = firstRow; top0 + static_cast<float>(row) * h < kScreenH + 1; ++row) {
            for (int column = firstColumn; left0 + static_cast<float>(column) * w < kScreenW + 1; ++column) {
                const bool mirrorX = (column & 1) != 0, mirrorY = (row & 1) != 0;
                const float left = left0 + static_cast<float>(column) * w, top = top0 + static_cast<float>(row) * h;
                for (const PictureTiles::Tile& t : picture_.tiles) {
                    const int tx = mirrorX ? picture_.width - t.x - t.width : t.x;
                    const int ty = mirrorY ? picture_.height - t.y - t.height : t.y;
                    ScreenObject& o = pool_.Take(t.name, 0, 0, 0);
                    o.useFloatPos = true;
                    o.floatPos[0] = left + static_cast<float>(tx) * s;
                    o.floatPos[1] = top + static_cast<float>(ty) * s;
                    o.floatPos[2] = 1.0f;
                    o.scale.Set(percent);
                    o.flipX = mirrorX;
                    o.flipY = mirrorY;
                    o.alwaysBlend = false;
                    ApplyArenaFilter(o, kRowBackground);
                }
            }
        }
    }

    PictureTiles picture_;
    SpritePool pool_;
};

struct Floater {
    int frame, x, y, scale, spin;
};
// The arena's own emblem between the two next-piece windows, and debris along the edges.
constexpr std::array<Floater, 4> kFloaters = {{
    {0, 320, 58, 70, 1}, {1, 24, 470, 45, -2}, {2, 616, 470, 45, 2}, {3, 320, 470, 35, -3},
}};

} // namespace

ArenaBackdrop AddArenaBackdrop(ObjectLayer& still, ObjectLayer& moving) {
    ArenaBackdrop made;
    for (ScreenObject* o : AddWorldPicture(still, "ARENA-BACKGROUND", kBackgroundDepth, kBackgroundPercent, kRowBackground)) {
        o->alwaysBlend = false;   // opaque: nothing behind it needs blending
        o->visible = false;       // the flight's sky shows it until the camera arrives
        made.background.push_back(o);
    }
    made.sky = moving.Make<FlightSky>(TilesOf("ARENA-BACKGROUND"));
    // Without tiles to copy (a single picture or none) the background shows as it is.
    if (made.background.size() == 1 || made.background.empty()) {
        made.sky->visible = false;
        for (ScreenObject* o : made.background) o->visible = true;
    }
    for (const Floater& f : kFloaters) {
        ScreenObject* o = moving.Make();
        o->SetImage(kDecorNear, f.frame);
        o->screenSpace = true;
        o->Place(f.x, f.y);
        o->scale.Set(f.scale);
        o->user1.Set(f.spin);
        o->posY.target = f.y - 4;
        o->posY.limitA = f.y - 4;
        o->posY.limitB = f.y + 4;
        o->posY.speed = 1;
        o->timer1.period = 90;
        o->behaviour.fn = &Drift;
        ApplyArenaFilter(*o, kRowDecorNear);
    }

    std::vector<ScreenObject*>& intro = made.intro;
    // The flight's sky is the intro's backdrop too: a second sky behind the vortex would end in
    // an edge as the camera turns away from it.
    for (ScreenObject* o : AddWorldPicture(moving, "GAME-VORTEX-TEMP", kIntroDepth + 40, 110, kRowIntroVortex)) {
        o->blendMode = 2;
        o->timer1.period = 12;
        o->behaviour.fn = &Turn;
        intro.push_back(o);
    }
    // The frame stays well inside the view, so its sides never cut across the whole picture.
    for (ScreenObject* o : AddWorldPicture(moving, "GAME-CADRE-TEMP", kIntroDepth + 80, 60, kRowIntroFrame)) intro.push_back(o);
    return made;
}

} // namespace z3
