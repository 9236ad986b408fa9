#include "presentation/title_scene.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/angle_math.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "gfx/cached_layer.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "presentation/character_head.h"
#include "sound/sound_system.h"
#include "widgets/scene_pictures.h"
#include "widgets/star_sparkles.h"

namespace z3 {

namespace {

constexpr std::int32_t kW = 640, kH = 480;
constexpr std::int32_t kCentreX = kW / 2, kCentreY = kH / 2;

// Texture catalogue rows of the scene's pictures.
constexpr std::size_t kVortexRow = 1, kVortex2Row = 3, kPlanetRow = 5, kPlanetGlowRow = 6;
constexpr std::size_t kShipRow = 7, kSmokeRow = 8, kEyeRow = 9, kExplosionRow = 60, kFirstBlobRow = 103;
constexpr std::size_t kFirstLogoRow = 96;
constexpr int kBlobPictures = 5;

std::uint32_t Roll(std::uint32_t range) { return range ? MatchRandom.Next() % range : 0; }
std::int32_t RollInt(std::uint32_t range) { return static_cast<std::int32_t>(Roll(range)); }

// ---- Vortices, the nebula's pivot, planets, blobs and the eye ----

void SwirlStep(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    if (n == 0) return;
    o.scale.PingPong(n);
    ValueAnimator::AdvanceCyclic(o.rotZ.current, n, 1, 0, 360);
}

// The nebula drifts on a small circle around the screen centre; its tiles follow the pivot.
constexpr std::int32_t kPivotRadius = 4;
void PivotTurn(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    if (n == 0) return;
    ValueAnimator::AdvanceCyclic(o.extra1.current, n, 2, 0, 360);
    o.posX.current = o.posX.start + RotateX(kPivotRadius, o.extra1.current);
    o.posY.current = o.posY.start + RotateY(kPivotRadius, o.extra1.current);
}

void FollowPivot(ScreenObject& o) { o.FollowParent(); }

void PlanetTurn(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    if (n == 0) return;
    ValueAnimator::AdvanceCyclic(o.rotZ.current, n, 1, 0, 360);
    o.rotX.PingPong(n);
}

void GlowTurn(ScreenObject& o) {
    ValueAnimator::AdvanceCyclic(o.rotZ.current, o.timer1.Step(), -1, 0, 360);
}

constexpr std::int32_t kBlobOpacity = 85;
void BlobFloat(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    if (n == 0) return;
    o.opacity.MoveToward(n);
    ValueAnimator::AdvanceCyclic(o.extra1.current, n, o.extra2.current, 0, 360);
    o.posX.current = o.posX.start + RotateX(4, o.extra1.current);
    o.posY.current = o.posY.start + RotateY(7, o.extra1.current * 2 % 360);
}

void EyeSwing(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    o.scale.PingPong(n);
    o.scaleY.PingPong(n);
}

// ---- The spaceship ----

struct ShipPath {
    std::int32_t x0, x1, xSpeed;
    std::int32_t y0, y1, ySpeed;
    std::int32_t z0, z1, zSpeed;
    bool crash;
};
// By direction (left to right first): a straight crossing and a crash.
constexpr std::array<std::array<ShipPath, 2>, 2> kShipPaths{{
    {{{-100, kW + 100, 1, 150, 150, 0, 500, 100, 3, false}, {-150, kW - 200, 3, 150, 330, 1, 600, 100, 3, true}}},
    {{{740, -100, 1, 200, 200, 1, 600, 100, 4, false}, {kW + 120, 260, 3, 150, 350, 1, 520, 100, 2, true}}},
}};

constexpr int kSmokePuffs = 16;
constexpr std::uint32_t kSmokeEveryMs = 90;
constexpr int kExplosionPieces = 6;
constexpr int kExplosionFrames = 16;
constexpr int kCrashSound = 1;
constexpr std::size_t kCrashSlotLeft = 4, kCrashSlotRight = 10;

class Spaceship : public ScreenObject {
public:
    static void Wait(ScreenObject& self);
    static void Fly(ScreenObject& self);
    static void Crash(ScreenObject& self);

    bool leftToRight = false;  // flipped before each flight, so the first goes left to right
    bool crashing = false;
    SoundHandle crashSound = kNoSound;
    std::array<ScreenObject*, kSmokePuffs> puffs{};
    std::array<ScreenObject*, kExplosionPieces> pieces{};
    CharacterHead* leftHead = nullptr;
    CharacterHead* rightHead = nullptr;
    int nextPuff = 0;

private:
    void StartWaiting();
    void StartFlight();
    void Puff();
    void Explode();
};

Spaceship& AsShip(ScreenObject& o) { return static_cast<Spaceship&>(o); }

void PuffDrift(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    o.AnimateFrames();
    o.scale.MoveToward(n);
    if (o.opacity.MoveToward(n)) return;
    o.visible = false;
    o.behaviour = nullptr;
}

// A piece burns as long as its frames take to run through once (timer2).
void PieceBurn(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    o.posX.current += o.extra1.current * static_cast<std::int32_t>(n);
    o.posY.current -= 3 * static_cast<std::int32_t>(n);
    o.brightness.MoveToward(n);
    o.AnimateFrames();
    if (!o.timer2.Expired()) return;
    o.visible = false;
    o.behaviour = nullptr;
}

void Spaceship::StartWaiting() {
    visible = false;
    crashing = false;
    timer2.accumulated = 0;
    timer2.period = 2000 + Roll(3000);
    leftToRight = !leftToRight;
    behaviour = &Spaceship::Wait;
}

void Spaceship::Wait(ScreenObject& self) {
    Spaceship& ship = AsShip(self);
    if (ship.timer2.Expired()) ship.StartFlight();
}

void Spaceship::StartFlight() {
    // Two draws in three cross the sky, the third crashes.
    const ShipPath& path = kShipPaths[leftToRight ? 0 : 1][Roll(3) == 2 ? 1 : 0];
    crashing = path.crash;
    posX.Place(path.x0);
    posX.target = path.x1;
    posX.speed = path.xSpeed;
    posY.Place(path.y0);
    posY.target = path.y1;
    posY.speed = path.ySpeed;
    posZ.Place(path.z0);
    posZ.target = path.z1;
    posZ.speed = path.zSpeed;
    flipX = !leftToRight;
    opacity.Set(100);
    visible = true;
    // One step every 200..299 ms: the ship drifts across the sky in about three minutes, a dive
    // takes about forty seconds.
    timer1.accumulated = 0;
    timer1.period = 200 + Roll(100);
    timer3.accumulated = 0;
    timer3.period = kSmokeEveryMs;
    behaviour = &Spaceship::Fly;
}

void Spaceship::Puff() {
    ScreenObject* puff = puffs[static_cast<std::size_t>(nextPuff)];
    nextPuff = (nextPuff + 1) % kSmokePuffs;
    if (!puff) return;
    // Behind the engine, which is the tail end of the sprite.
    puff->Place(posX.current + (leftToRight ? -24 : 24), posY.current, posZ.current + 1);
    puff->SetImage("SMOKE", 0);
    puff->scale.Set(60);
    puff->scale.target = 160;
    puff->opacity.Set(70);
    puff->visible = true;
    puff->behaviour = &PuffDrift;
}

void Spaceship::Fly(ScreenObject& self) {
    Spaceship& ship = AsShip(self);
    if (ship.timer3.Expired()) ship.Puff();
    const std::uint32_t n = ship.timer1.Step();
    if (n == 0) return;
    const bool moving = ship.posX.MoveToward(n) | ship.posY.MoveToward(n) | ship.posZ.MoveToward(n);
    if (moving) return;
    if (ship.crashing) {
        ship.Explode();
    } else {
        ship.StartWaiting();
    }
}

void Spaceship::Explode() {
    for (int i = 0; i < kExplosionPieces; ++i) {
        ScreenObject* piece = pieces[static_cast<std::size_t>(i)];
        if (!piece) continue;
        piece->Place(posX.current - 20 + RollInt(30), posY.current + 20 - RollInt(30), posZ.current - i);
        piece->extra1.current = RollInt(5) - 2;
        piece->flipX = (Roll(2) != 0);
        piece->scale.Set(95 + RollInt(5));
        piece->brightness.Set(-120);
        piece->brightness.target = 0;
        piece->SetImage("EXPLOSION", 0);
        piece->frameTimer.period = 20 + Roll(40);
        piece->timer2.accumulated = 0;
        piece->timer2.period = piece->frameTimer.period * kExplosionFrames;
        piece->visible = true;
        piece->behaviour = &PieceBurn;
    }
    opacity.target = 0;
    crashSound = kNoSound;
    const int slot = static_cast<int>(leftToRight ? kCrashSlotRight : kCrashSlotLeft);
    const int volume = static_cast<int>(std::min<std::uint32_t>(g_settings.soundVolume, 64));
    if (g_sound.prepareEffect(kCrashSound, slot, volume, crashSound, false)) g_sound.startEffect(crashSound);
    behaviour = &Spaceship::Crash;
}

void Spaceship::Crash(ScreenObject& self) {
    Spaceship& ship = AsShip(self);
    ship.opacity.MoveToward(ship.timer1.Step());
    const bool burning = std::any_of(ship.pieces.begin(), ship.pieces.end(),
                                     [](const ScreenObject* p) { return p && p->behaviour; });
    if (ship.opacity.current > 0 || burning || !g_sound.isEffectFinished(ship.crashSound)) return;
    // The head on the side where the ship came down looks at the wreck.
    CharacterHead* witness = ship.leftToRight ? ship.rightHead : ship.leftHead;
    if (witness) witness->Play(1);
    ship.StartWaiting();
}

Spaceship* AddSpaceship(ObjectLayer& layer) {
    LoadCataloguePicture(kShipRow, "SPACESHIP");
    LoadCataloguePicture(kSmokeRow, "SMOKE", {4, 32, 32});
    LoadCataloguePicture(kExplosionRow, "EXPLOSION", {16, 48, 48, 4});
    auto* ship = layer.Make<Spaceship>();
    ship->id = kTitleShipId;
    ship->SetImage("SPACESHIP");
    ship->Place(-200, -200, 500);
    ship->visible = false;   // it waits unseen for its first flight
    ship->opacity.speed = 2;
    // The first flight goes left to right; every wait after a flight turns the direction round.
    ship->leftToRight = true;
    ship->behaviour = &Spaceship::Wait;
    ship->timer2.period = 2000 + Roll(3000);
    return ship;
}

// The puffs and the wreck's pieces are made once and reused, so the layer never grows.
void AddShipEffects(ObjectLayer& layer, Spaceship& ship) {
    for (auto& puff : ship.puffs) {
        puff = layer.Make();
        puff->visible = false;
        puff->blendMode = 2;
        puff->timer1.period = 20;
        puff->scale.speed = 2;
        puff->opacity.target = 0;
        puff->opacity.speed = 2;
        puff->frameTimer.period = 120;
    }
    for (auto& piece : ship.pieces) {
        piece = layer.Make();
        piece->visible = false;
        piece->blendMode = 2;
        piece->timer1.period = 20;
        piece->brightness.speed = 4;
    }
}

// ---- The scene ----

// The round vortices, the foreground's frame and the title show a small part of their quads; cut
// down to it (TrimSpriteMesh), the rest is no longer shaded each frame. Their objects blend by the
// texture's alpha (the swirls below full opacity, the tiles always), so where a texel is
// transparent the quad changed nothing, and the pictures stay the same.
ScreenObject* AddSwirl(ObjectLayer& layer, std::size_t row, const char* group, std::int32_t depth,
                       std::uint32_t stepMs, std::int32_t opacity) {
    LoadCataloguePicture(row, group);
    TrimSpriteMesh(group);
    ScreenObject* o = layer.Make();
    o->SetImage(group);
    o->Place(kCentreX, kCentreY, depth);
    o->scale.Set(320 + RollInt(100));
    o->scale.target = 420;
    o->scale.speed = 1;
    o->scale.limitA = 320;
    o->scale.limitB = 420;
    o->rotZ.current = RollInt(360);
    o->blendMode = 2;
    o->opacity.Set(opacity);
    o->timer1.period = stepMs;
    o->behaviour = &SwirlStep;
    return o;
}

ScreenObject* AddNebulaPivot(ObjectLayer& layer) {
    ScreenObject* pivot = layer.Make();
    pivot->id = kTitlePivotId;
    pivot->visible = false;
    pivot->Place(kCentreX, kCentreY, 480);
    pivot->timer1.period = 10;
    pivot->behaviour = &PivotTurn;
    return pivot;
}

void AddNebula(ObjectLayer& layer, ScreenObject* pivot) {
    // Pixel for pixel on the screen: tiles drawn scaled or in depth would show their seams.
    for (ScreenObject* tile : AddPictureTiles(layer, "TEXTURE/MENU/FOND", "FOND", {true, 480, 100, 75})) {
        tile->parent = pivot;
        tile->attachment.offsetX.Set(tile->posX.current - pivot->posX.current);
        tile->attachment.offsetY.Set(tile->posY.current - pivot->posY.current);
        tile->behaviour = &FollowPivot;
    }
}

// Tiles of a picture blended over the scene, each cut down to what it shows (see AddSwirl).
void AddTrimmedTiles(ObjectLayer& layer, const std::string& path, const std::string& group, const TilePlacement& placement) {
    for (ScreenObject* tile : AddPictureTiles(layer, path, group, placement)) TrimSpriteMesh(tile->image.name);
}

struct BlobPlace {
    std::int32_t x, y;
};
constexpr std::array<BlobPlace, 3> kBlobPlaces{{{122, 267}, {290, 213}, {441, 246}}};

void AddBlobs(ObjectLayer& layer) {
    // Which blobs show: the first three of the five in a random order.
    std::array<int, kBlobPictures> order{0, 1, 2, 3, 4};
    for (int i = 0; i < kBlobPictures; ++i) std::swap(order[static_cast<std::size_t>(i)], order[Roll(kBlobPictures)]);
    for (std::size_t i = 0; i < kBlobPlaces.size(); ++i) {
        const std::string group = "BLOB" + std::to_string(order[i]) + "_ANIM";
        LoadCataloguePicture(kFirstBlobRow + static_cast<std::size_t>(order[i]), group);
        ScreenObject* blob = layer.Make();
        blob->id = kTitleBlobId;
        blob->SetImage(group);
        blob->Place(kBlobPlaces[i].x, kBlobPlaces[i].y, 750);
        blob->opacity.Set(0);
        blob->opacity.target = kBlobOpacity;
        blob->opacity.speed = 5;
        blob->extra1.current = RollInt(360);   // phase
        blob->extra2.current = 6 + RollInt(6); // degrees per step
        blob->timer1.period = 200;
        blob->behaviour = &BlobFloat;
    }
}

void AddPlanet(ObjectLayer& layer) {
    LoadCataloguePicture(kPlanetRow, "PLANETE");
    LoadCataloguePicture(kPlanetGlowRow, "PLANETE2");
    ScreenObject* planet = layer.Make();
    planet->SetImage("PLANETE");
    planet->Place(580, 169, 500);
    planet->scale.Set(30);
    planet->rotX.speed = 1;
    planet->rotX.limitA = -25;
    planet->rotX.limitB = 25;
    planet->rotX.target = 25;
    planet->timer1.period = 40;
    planet->behaviour = &PlanetTurn;
    ScreenObject* glow = layer.Make();
    glow->SetImage("PLANETE2");
    glow->Place(580, 169, 500);
    glow->scale.Set(33);
    glow->blendMode = 2;
    glow->opacity.Set(60);
    glow->timer1.period = 30;
    glow->behaviour = &GlowTurn;
}

void AddEye(ObjectLayer& layer) {
    LoadCataloguePicture(kEyeRow, "ZANDREL-EYE");
    ScreenObject* eye = layer.Make();
    eye->SetImage("ZANDREL-EYE");
    eye->Place(425, 40, 500);
    eye->separateScale = true;
    for (ValueAnimator* axis : {&eye->scale, &eye->scaleY}) {
        axis->limitA = 90;
        axis->limitB = 130;
        axis->Set(90 + RollInt(40));
        axis->target = 130;
    }
    eye->scale.speed = 4;
    eye->scaleY.speed = 3;
    eye->timer1.period = 250;
    eye->behaviour = &EyeSwing;
}

} // namespace

void BuildTitleScene() {
    ObjectLayer& layer = g_layers.main;
    // The sky behind the second vortex is kept in three layers, each inside the next: the star
    // field, which never changes; the first vortex over it, which takes a step every 60 ms; the
    // nebula over both, which moves when its drift reaches another whole pixel. A frame draws from
    // the first of them that changed, and what lies under that comes back in one copy. The
    // nebula's pivot draws nothing, so it stands before them and can be found in the layer.
    ScreenObject* pivot = AddNebulaPivot(layer);
    ObjectLayer& nebulaSky = layer.Make<CachedLayer>()->layer;
    ObjectLayer& vortexSky = nebulaSky.Make<CachedLayer>()->layer;
    AddPictureTiles(vortexSky.Make<CachedLayer>()->layer, "TEXTURE/MENU/FOND-STARS", "FOND-STARS", {true, 1000, 100, 100});
    AddSwirl(vortexSky, kVortexRow, "VORTEX", 1000, 60, 80);
    AddNebula(nebulaSky, pivot);
    AddSwirl(layer, kVortex2Row, "VORTEX2", 780, 20, 70);
    Spaceship* ship = AddSpaceship(layer);
    // Its smoke and wreck fly with it, behind everything nearer than the sky.
    AddShipEffects(layer, *ship);
    AddBlobs(layer);
    AddPlanet(layer);
    // The foreground fills the screen at its depth; the title picture keeps its size, so that
    // the eye sits in its socket.
    AddTrimmedTiles(layer, "TEXTURE/MENU/TITLE-DECOR", "DECOR", {false, 500, 134, 100});
    AddTrimmedTiles(layer, "TEXTURE/MENU/TITLE-LOGO", "DECOR-TITLE", {false, 500, 100, 100});

    // Two different characters look on.
    constexpr auto kCast = static_cast<std::int32_t>(kCharacterCount);
    const std::int32_t left = RollInt(kCast);
    const std::int32_t right = (left + 1 + RollInt(kCast - 1)) % kCast;
    ship->leftHead = AddCharacterHead(layer, left, CharacterHead::Mood::Grimacing, 59, 90, 500);
    ship->leftHead->id = kTitleLeftHeadId;
    ship->rightHead = AddCharacterHead(layer, right, CharacterHead::Mood::Grimacing, 578, 90, 500);
    ship->rightHead->id = kTitleRightHeadId;
    ship->rightHead->flipX = true;
    ship->rightHead->listensToWake = true;
    AddEye(layer);
    AddStarSparkles(layer);
}

void BuildLogoPage(int page) {
    if (page < 0 || page > 3) return;
    // Screen space, so that every logo fills the screen pixel for pixel.
    AddCatalogueTiles(g_layers.main, kFirstLogoRow + static_cast<std::size_t>(page), "DECOR-LOGO");
}

} // namespace z3
