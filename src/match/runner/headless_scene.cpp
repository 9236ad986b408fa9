/*
 * Builds the match scene around a given match and drives it without a window if need be. Each
 * frame calls BeforeMatch, then the match update, then AfterMatch, so the layers show the state
 * just reached.
 */
#include "match/runner/headless_scene.h"

#include "core/frame_clock.h"
#include "gfx/camera.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "match/scene/match_scene.h"
#include "match/scene/scene_layout.h"
#include "platform/null_backend.h"

namespace z3 {

HeadlessScene::HeadlessScene(Match& match) {
    // A device that already exists is used and left alone; only one made here is released by the
    // destructor.
    if (!g_gfx.backend) ownsDevice_ = CreateGraphicsDeviceOn(CreateNullBackend(kScreenW, kScreenH));
    // The screen set-up makes a still camera; the match scene puts its own in its place.
    CreateCameraObject(EnsureLayer(g_layers.camera), CameraMode::Static);
    CreateMatchScene(match);
}

HeadlessScene::~HeadlessScene() {
    DestroyMatchScene();
    g_layers.main.Clear();
    g_layers.overlay.Clear();
    g_layers.camera.reset();
    // The banks are emptied while the device still exists, since it may be released next.
    EmptyAllBanks();
    if (ownsDevice_) ReleaseGraphics();
}

void HeadlessScene::BeforeMatch(std::uint32_t stepMs) {
    g_clock.frameDelta = stepMs;
    if (g_layers.camera) g_layers.camera->Update();
}

void HeadlessScene::AfterMatch() {
    g_layers.main.Update();
    g_layers.overlay.Update();
    // Finished objects go after the update and before drawing, so they are not drawn once more.
    g_layers.overlay.PurgeFinished();
    RenderFrame([] {
        g_layers.main.Draw();
        g_layers.overlay.Draw();
    });
}

} // namespace z3
