/*
 * Covers or uncovers the screen with a layer of pieces: tiles of the old screen's picture, or one
 * black plane. StartTransition empties that layer, settles which kind really runs, makes the
 * pieces and hands each to SetUpPiece, which picks a behaviour. From then on the behaviours do the
 * work: they advance a progress counter by timer steps, derive position, opacity or brightness
 * from it, and drop themselves at the target. The last fade-out's kind is kept in shared state
 * because it can override the next fade-in's.
 */
#include "presentation/transition.h"

#include <array>
#include <string>

#include "core/angle_math.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "gfx/hit_test.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "sound/sound_system.h"

namespace z3 {

// EndTransition leaves this alone, so a remembered fade-out kind lasts until the next fade-out
// replaces it.
TransitionState g_transition;

namespace {

// LoadTiledImage is not given this size, so the two must agree or the tiles will not join up.
constexpr std::int32_t kTileSize = 254;
constexpr std::int32_t kDepth = 3;

// One piece of a wipe: a tile of the old screen's picture, the black plane, or (kind 9) nothing.
class TransitionObject : public ScreenObject {
public:
    // Progress 0 is the covering look and rangeEnd the uncovered one, in both directions. A
    // fade-in counts up from 0, a fade-out counts down to 0.
    std::int32_t progress = 0;
    std::int32_t target = 0;
    std::int32_t rangeEnd = 100;  // 50 for kind 9: half a second
    bool fadeOut = false;
    std::int32_t index = 0;
    std::int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    std::int32_t opacityStart = 100, opacityEnd = 0;
};

// The cast is unchecked, so these behaviours may only be attached to objects made by AddPiece.
TransitionObject& AsTransition(ScreenObject& o) { return static_cast<TransitionObject&>(o); }

// Moves progress toward its target by the timer's steps; once it has arrived the object is
// finished, and hidden when it belonged to a fade-in. Its look still follows the last step.
void StepProgress(TransitionObject& t) {
    // Surplus steps after a slow frame are dropped at the target, so progress cannot overshoot.
    std::uint32_t steps = t.timer1.Step();
    while (steps-- > 0 && t.progress != t.target) t.progress += t.progress < t.target ? 1 : -1;
    if (t.progress != t.target) return;
    if (!t.fadeOut) t.visible = false;
    t.behaviour = nullptr;
}

// During a fade-out the first piece takes music and effects down with the picture.
void SoundFade(const TransitionObject& t) {
    // Only piece 0 sets the volumes, so a picture of many tiles does not repeat the calls.
    if (!t.fadeOut || t.index != 0) return;
    // Dividing by rangeEnd rather than 100 lets the shorter pause start at full volume too: at
    // progress 25 of 50 the music is at half its setting.
    const std::int32_t music = LerpClamped(t.progress, 0, t.rangeEnd, 0, static_cast<std::int32_t>(g_settings.musicVolume));
    const std::int32_t effects = LerpClamped(t.progress, 0, t.rangeEnd, 0, static_cast<std::int32_t>(g_settings.soundVolume));
    g_sound.setMusicVolume(music);
    g_sound.applyEffectVolume(effects);
}

void SlideBehaviour(ScreenObject& o) {
    TransitionObject& t = AsTransition(o);
    StepProgress(t);
    t.posX.Set(LerpClamped(t.progress, 0, 100, t.startX, t.endX));
    t.posY.Set(LerpClamped(t.progress, 0, 100, t.startY, t.endY));
    t.opacity.Set(LerpClamped(t.progress, 0, 100, t.opacityStart, t.opacityEnd));
    SoundFade(t);
}

void BrightnessBehaviour(ScreenObject& o) {
    TransitionObject& t = AsTransition(o);
    StepProgress(t);
    t.brightness.Set(LerpClamped(t.progress, 0, 100, 200, 0));
    SoundFade(t);
}

void OpacityBehaviour(ScreenObject& o) {
    TransitionObject& t = AsTransition(o);
    StepProgress(t);
    t.opacity.Set(LerpClamped(t.progress, 0, 100, 100, 0));
    SoundFade(t);
}

void PauseBehaviour(ScreenObject& o) {
    TransitionObject& t = AsTransition(o);
    StepProgress(t);
    SoundFade(t);
}

struct SlideDirection {
    std::int32_t dx, dy; // in screens
};
// Indexed by kinds 0..7. Kind 5 is {1, -1}: x ends one screen width higher, y one screen height
// lower.
constexpr std::array<SlideDirection, 8> kSlides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

TransitionObject* AddPiece(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    auto* t = layer.Make<TransitionObject>();
    t->Place(x, y, kDepth);
    t->screenSpace = true;
    t->opacity.Set(100);
    return t;
}

// The old screen's picture in tiles of at most 254 pixels, row by row.
void AddSnapshotTiles(ObjectLayer& layer, const Image& picture) {
    const std::uint32_t tiles = LoadTiledImage(picture, kTransitionName);
    // Rounds up: a 640-pixel screen gives (642 + 253) / 254 = 3 columns, so tile 4 lands in column
    // 1, row 1, at x 253, y 252.
    const std::int32_t columns = (LogicalScreenWidth() + 2 + kTileSize - 1) / kTileSize;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        const std::int32_t c = static_cast<std::int32_t>(i) % columns;
        const std::int32_t r = static_cast<std::int32_t>(i) / columns;
        auto* t = AddPiece(layer, kTileSize * c - 1, kTileSize * r - 2);
        t->SetImage(kTransitionName + std::to_string(i));
    }
}

// Without a picture the piece is still needed: it carries the timer and the sound fade of a kind 9
// pause.
void AddBlackPlane(ObjectLayer& layer, bool withPicture) {
    auto* t = AddPiece(layer, 0, 0);
    t->pivotOffset[0] = 0.5f;
    t->pivotOffset[1] = -0.5f;
    t->usePivotOffset = true;
    if (!withPicture) return;
    const float w = static_cast<float>(LogicalScreenWidth() + 2);
    const float h = static_cast<float>(LogicalScreenHeight() + 2);
    if (CreateQuadMesh(kTransitionName, w, h, 0xFF000000u)) {
        RegisterSpriteGroup(kTransitionName, kTransitionName, 1, 0);
        t->SetImage(kTransitionName);
    }
}

void SetUpPiece(TransitionObject& t, std::int32_t kind, bool fadeOut, std::int32_t index, std::size_t count) {
    t.timer1.period = 10;
    t.rangeEnd = kind == 9 ? 50 : 100;
    t.fadeOut = fadeOut;
    t.index = index;
    t.visible = true;
    t.progress = fadeOut ? t.rangeEnd : 0;
    t.target = fadeOut ? 0 : t.rangeEnd;
    if (!fadeOut) {
        t.blendMode = 1;
        t.opacityStart = 100;
        t.opacityEnd = 0;
    }
    const std::int32_t w = LogicalScreenWidth();
    const std::int32_t h = LogicalScreenHeight();
    if (kind >= 0 && kind < 8) {
        // The resting place is read from the piece itself, so it must have been placed before
        // this.
        t.startX = t.posX.current;
        t.startY = t.posY.current;
        t.endX = t.startX + kSlides[static_cast<std::size_t>(kind)].dx * w;
        t.endY = t.startY + kSlides[static_cast<std::size_t>(kind)].dy * h;
        t.behaviour = &SlideBehaviour;
    } else if (kind == 10 || kind == 11) {
        // A lone piece changes by brightness, several tiles by opacity; both replace the blend
        // mode set above for a fade-in.
        if (count == 1) {
            t.blendMode = kind == 10 ? 3 : 2;
            t.behaviour = &BrightnessBehaviour;
        } else {
            t.blendMode = 1;
            t.behaviour = &OpacityBehaviour;
        }
    } else if (kind == 9) {
        t.visible = false;
        t.behaviour = &PauseBehaviour;
    }
    // Kind 8 and unknown kinds have no behaviour: finished at once. The others take their first
    // look now, so the first frame drawn already shows it.
    if (t.behaviour) t.behaviour.fn(t);
}

} // namespace

void EndTransition() {
    if (g_layers.transition) g_layers.transition->Clear();
    const std::string prefix = kTransitionName;
    auto eraseNamed = [&prefix](auto& bank) {
        // Names are gathered first because erasing while walking the bank could invalidate the
        // iteration. The prefix test also catches the numbered tile names.
        std::vector<std::string> names;
        for (const auto& [name, item] : bank.items())
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
        for (const std::string& name : names) bank.Erase(name);
    };
    eraseNamed(g_texturePool);
    eraseNamed(g_imageListBank);
    eraseNamed(g_spriteGroupBank);
    eraseNamed(g_meshBank);
}

void StartTransition(std::int32_t kind, bool fadeOut, std::optional<Image>& snapshot) {
    g_transition.transitionFadesIn = !fadeOut;
    // Must come before the new pieces are made: they reuse the same names, and a later clean-up
    // would erase them.
    if (g_layers.transition) EndTransition();
    ObjectLayer& layer = EnsureLayer(g_layers.transition);

    // A fade that covered the old screen uncovers the new one the same way.
    if (!fadeOut && (g_transition.lastFadeOutKind == 10 || g_transition.lastFadeOutKind == 11))
        kind = g_transition.lastFadeOutKind;

    // Tests the kind after the override above, so a fade-in asked for as 9 after a fade-out of 10
    // arrives as 10 and does use the picture.
    if (kind != 9 && snapshot) {
        AddSnapshotTiles(layer, *snapshot);
        snapshot.reset();
    } else {
        // With no picture to slide away, a fade-in becomes the plain fade. A fade-out keeps its
        // slide and moves the black plane in.
        if (!fadeOut && kind != 9) kind = 10;
        AddBlackPlane(layer, kind != 9);
    }
    if (fadeOut) g_transition.lastFadeOutKind = kind;

    const std::size_t count = layer.size();
    for (std::size_t i = 0; i < count; ++i)
        SetUpPiece(AsTransition(*layer.GetAt(i)), kind, fadeOut, static_cast<std::int32_t>(i), count);
}

void RandomFadeIn(std::optional<Image>& snapshot) {
    std::int32_t kind = 10;
    // The second draw happens only when the first leaves 0 or 1, so a call takes one or two
    // numbers from the generator.
    if (LocalRandom.Next() % 3 < 2) kind = static_cast<std::int32_t>(LocalRandom.Next() & 7);
    StartTransition(kind, false, snapshot);
}

} // namespace z3
