// The match scene: what it builds, and the director that runs the camera, the intro and the
// fade-in of the boards, and shakes the camera when the rules make something hit hard.
#include "match/scene/match_scene.h"

#include <algorithm>

#include "gfx/cached_layer.h"
#include "gfx/camera.h"
#include "gfx/screen_layers.h"
#include "match/rules/match.h"
#include "match/scene/arena_backdrop.h"
#include "match/scene/board_view.h"
#include "match/scene/match_banners.h"
#include "match/scene/match_pictures.h"
#include "match/scene/scene_filter.h"

namespace z3 {

namespace {

MatchSceneParts g_scene;

constexpr std::uint32_t kIntroLookMs = 900;      // the camera looks at the intro decoration this long
constexpr std::uint32_t kIntroLongestMs = 5000;  // boards show by then even without a camera flight
constexpr int kFadeInPerMs = 4;                  // percent per 10 ms
// The camera's eye at the start of its intro flight and where it arrives (the standard view).
constexpr float kFlightFromZ = -800.0f, kFlightToZ = -530.5f;
constexpr int kShownOnArrival = 90;              // how far the boards have come in when the camera arrives

// What the director remembers of each board, to notice the moments that shake the camera.
struct BoardMoments {
    bool detonating = false;
    bool active = true;
    std::size_t figures = 0;
    int risingRows = 0;
};

class MatchDirector : public ScreenObject {
public:
    MatchDirector(Match& match, ArenaBackdrop backdrop) : match_(&match), backdrop_(std::move(backdrop)) {
        visible = false;
    }

    void Update() override {
        TakeCamera();
        const std::uint32_t delta = match_->frameDelta;
        elapsed_ += delta;
        if (!g_matchIntro.stageReached && elapsed_ >= kIntroLookMs) {
            g_matchIntro.stageReached = true;
            match_->introStage = 1;
        }
        if (!introOver_ && (g_matchIntro.done || elapsed_ >= kIntroLongestMs)) EndIntro();
        LandSky();
        if (!introOver_) {
            // The boards come in with the camera: as it flies towards them, not after it.
            fade_ = std::max(fade_, FlightDone() * kShownOnArrival / 100);
            for (BoardView* b : g_scene.boards)
                if (b) b->shown = fade_;
        } else {
            fade_ = std::min(100, fade_ + static_cast<int>(delta) * kFadeInPerMs / 10);
            for (BoardView* b : g_scene.boards)
                if (b) b->shown = fade_;
        }
        Shakes();
    }
    void Draw() override {}

private:
    // The match camera flies in; the flow's screen set-up may have put a static one in its place.
    void TakeCamera() {
        if (cameraTaken_ || !g_layers.camera) return;
        cameraTaken_ = true;
        g_layers.camera->Clear();
        CreateCameraObject(*g_layers.camera, CameraMode::MatchIntro);
    }

    // The camera as the layer holds it now (the layer is the flow's: never keep a pointer).
    static CameraObject* Camera() {
        if (!g_layers.camera || g_layers.camera->empty()) return nullptr;
        return dynamic_cast<CameraObject*>(g_layers.camera->GetAt(0));
    }

    // How far the camera has flown towards the boards, in percent (0 while it looks back or turns).
    static int FlightDone() {
        const float from = kFlightFromZ, to = kFlightToZ;
        const float z = g_sceneCamera.positionMotion.current.z;
        return std::clamp(static_cast<int>((z - from) * 100.0f / (to - from)), 0, 100);
    }

    void EndIntro() {
        introOver_ = true;
        match_->introDone = 1;
        for (ScreenObject* o : backdrop_.intro) {
            o->visible = false;
            o->image.name.clear();
            o->behaviour.fn = nullptr;
        }
        backdrop_.intro.clear();
        ReleaseIntroPictures();
    }

    // Once the camera has arrived it stands where the sky's middle copy lies on the background:
    // the one takes the other's place, and the still background is kept from here on. A camera
    // still on its way (the intro ended by time) keeps the sky, which covers any view.
    void LandSky() {
        if (!g_matchIntro.done || !backdrop_.sky || !backdrop_.sky->visible) return;
        backdrop_.sky->visible = false;
        for (ScreenObject* o : backdrop_.background) o->visible = true;
    }

    void Shakes() {
        CameraObject* camera = Camera();
        for (std::size_t i = 0; i < 2; ++i) {
            const PlayerBoard& b = match_->boards[i];
            BoardMoments& m = moments_[i];
            const bool detonating = b.resolvingAfterDetonation;
            const std::size_t figures = b.playfield.figurePictures.size();
            if (camera) {
                if (detonating && !m.detonating) AddCameraShake(*camera, 1, 2, 1, 0);   // a bomb goes off
                if (!b.active && m.active && !b.won) AddCameraShake(*camera, 0, 2, 2, 1);  // topped out
                if (figures > m.figures) AddCameraShake(*camera, 1, 0, 1, 0);           // a figure
                if (b.bonus.frozen && b.bonus.freezeLeftPercent == 100 && !frozenShaken_[i]) {
                    AddCameraShake(*camera, 0, 1, 0, 0);
                    frozenShaken_[i] = true;
                }
            }
            if (!b.bonus.frozen) frozenShaken_[i] = false;
            m.detonating = detonating;
            m.active = b.active != 0;
            m.figures = figures;
        }
    }

    Match* match_;
    ArenaBackdrop backdrop_;
    bool cameraTaken_ = false;
    std::uint32_t elapsed_ = 0;
    bool introOver_ = false;
    int fade_ = 0;
    std::array<BoardMoments, 2> moments_{};
    std::array<bool, 2> frozenShaken_{};
};

} // namespace

bool CreateMatchScene(Match& match) {
    g_scene = MatchSceneParts{};
    g_scene.match = &match;
    g_matchIntro = MatchIntroFlags{};
    NoteArenaFilter();
    LoadMatchPictures(match.arena, {match.boards[0].character, match.boards[1].character});

    // The background stands still between camera moves: it is kept, and put back in one copy.
    CachedLayer* still = g_layers.main.Make<CachedLayer>();
    ArenaBackdrop backdrop = AddArenaBackdrop(still->layer, g_layers.main);
    for (std::size_t i = 0; i < 2; ++i) {
        BoardView* view = g_layers.main.Make<BoardView>(match.boards[i]);
        view->shown = 0;
        g_scene.boards[i] = view;
    }
    g_scene.banners = g_layers.overlay.Make<MatchBanners>(match);
    // First in the layer: the camera and the fade are settled before the boards lay themselves out.
    // The director puts the intro camera into the camera layer at its first update, whatever the
    // screen set-up put there, so the game and the headless runner start the flight alike.
    g_layers.main.AddFront(std::make_unique<MatchDirector>(match, std::move(backdrop)));
    return true;
}

void DestroyMatchScene() {
    g_scene = MatchSceneParts{};
    g_matchIntro = MatchIntroFlags{};
}

const MatchSceneParts& CurrentMatchScene() { return g_scene; }

} // namespace z3
