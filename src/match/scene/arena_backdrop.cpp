#include "match/scene/arena_backdrop.h"

#include <array>
#include <string>

#include "gfx/object_layer.h"
#include "gfx/texture_bank.h"
#include "match/scene/match_pictures.h"
#include "match/scene/scene_filter.h"
#include "match/scene/scene_layout.h"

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
    // Far enough behind the background that the camera's flight never shows past it.
    made.far = AddWorldPicture(still, kDecorFar, kFarDecorDepth, 300, kRowDecorFar);
    for (ScreenObject* o : AddWorldPicture(still, "ARENA-BACKGROUND", kBackgroundDepth, 140, kRowBackground))
        o->alwaysBlend = false;   // opaque: nothing behind it needs blending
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
    for (ScreenObject* o : AddWorldPicture(moving, "GAME-DECORBIS-TEMP", kIntroDepth, 260, kRowIntroDecor)) intro.push_back(o);
    for (ScreenObject* o : AddWorldPicture(moving, "GAME-VORTEX-TEMP", kIntroDepth + 40, 110, kRowIntroVortex)) {
        o->blendMode = 2;
        o->timer1.period = 12;
        o->behaviour.fn = &Turn;
        intro.push_back(o);
    }
    for (ScreenObject* o : AddWorldPicture(moving, "GAME-CADRE-TEMP", kIntroDepth + 80, 95, kRowIntroFrame)) intro.push_back(o);
    return made;
}

} // namespace z3
