#include "match/replay/watched_match.h"

#include "core/frame_clock.h"
#include "gfx/camera.h"
#include "gfx/screen_layers.h"
#include "match/scene/board_view.h"
#include "match/scene/match_scene.h"

namespace z3 {

WatchedMatch::WatchedMatch(ReplayFile replay, void (*addHooks)(MatchHooks&), Hooks hooks)
    : player_(std::move(replay), addHooks), hooks_(std::move(hooks)) {}

void WatchedMatch::SceneFrame(std::uint32_t frameMs, const std::function<void()>& rules) {
    // The engine's timers (the camera's, the decoration's, the pictures' frames) run on the frame
    // clock: for the scene's part of the frame it holds the match frame's length, not the screen's.
    const std::uint32_t screenDelta = g_clock.frameDelta;
    g_clock.frameDelta = frameMs;
    if (g_layers.camera) g_layers.camera->Update();
    rules();
    g_layers.main.Update();
    g_layers.overlay.Update();
    g_layers.overlay.PurgeFinished();
    g_clock.frameDelta = screenDelta;
}

void WatchedMatch::RebuildScene() {
    DestroyMatchScene();
    g_layers.main.Clear();
    g_layers.overlay.Clear();
    // The camera flying when the seek came must not go on flying over the new scene.
    ObjectLayer& camera = EnsureLayer(g_layers.camera);
    camera.Clear();
    CreateCameraObject(camera, CameraMode::Static);
    CreateMatchScene(player_.Current());
    if (hooks_.sceneRebuilt) hooks_.sceneRebuilt();
}

void WatchedMatch::PlayOn(std::uint32_t screenMs, std::uint32_t num, std::uint32_t den, int mostFrames) {
    if (paused || player_.AtEnd()) return;
    budget_ += static_cast<std::uint64_t>(screenMs) * num;
    for (int n = 0; n < mostFrames && !player_.AtEnd(); ++n) {
        const std::uint32_t frameMs = player_.Replay().deltas[player_.FramesPlayed()];
        if (budget_ < static_cast<std::uint64_t>(frameMs) * den) break;
        budget_ -= static_cast<std::uint64_t>(frameMs) * den;
        SceneFrame(frameMs, [this] { player_.Step(); });
        if (hooks_.framePlayed) hooks_.framePlayed(player_);
    }
    if (player_.AtEnd()) player_.Settle();
}

void WatchedMatch::SeekTo(std::uint32_t frame) {
    budget_ = 0;
    // The scene remembers what it showed (the intro, flashes, the banner's trail): going back, it
    // starts again with the match.
    if (frame < player_.FramesPlayed()) {
        player_.Restart();
        RebuildScene();
    }
    // While the camera flies in and the boards fade in, the scene plays along frame by frame, so
    // that it stands where it stood in the match; after that the rules alone go faster.
    {
        const QuietMatch quiet(player_.Current());
        while (player_.FramesPlayed() < frame && !player_.AtEnd() && !MatchSceneSettled()) {
            SceneFrame(player_.Replay().deltas[player_.FramesPlayed()], [this] { player_.Step(); });
        }
    }
    if (player_.FramesPlayed() < frame && !player_.AtEnd()) {
        player_.SeekTo(frame);
        // The scene shows the frame it came to, as it shows any frame played.
        SceneFrame(player_.Replay().deltas[player_.FramesPlayed() - 1], [] {});
    }
    if (player_.AtEnd()) player_.Settle();
}

bool MatchSceneSettled() {
    const MatchSceneParts& scene = CurrentMatchScene();
    if (!scene.match) return true;
    if (!g_matchIntro.done) return false;
    for (const BoardView* b : scene.boards)
        if (b && b->shown < 100) return false;
    return true;
}

} // namespace z3
