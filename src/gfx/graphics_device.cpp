/*
 * Sets up and drives the one process-wide graphics device held in g_gfx. ChooseDisplayMode records
 * the screen size, the mode and the aspect keys before any backend exists. Creating the device
 * installs a backend, and SetupViewportsAndStates then derives the viewports from those values and
 * the back buffer's size. RenderFrame draws through that backend and is also where a resize
 * reported earlier takes effect. ReleaseGraphics empties the banks while the backend can still be
 * reached, then drops it.
 */
#include "gfx/graphics_device.h"

#include "core/frame_clock.h"
#include "gfx/display_mode_list.h"
#include "gfx/renderer.h"
#include "gfx/texture_bank.h"
#include "platform/display_modes.h"
#include "platform/mode_dialog.h"
#include "platform/window.h"

namespace z3 {

GraphicsDevice g_gfx;

namespace {
// A resize waits here until a frame can apply it; several notices in between leave just the last
// size.
bool g_resizePending = false;
std::uint32_t g_pendingW = 0, g_pendingH = 0;
} // namespace

// The screen size and the windowed flag are set before anything can fail, so they stay set after a
// false return. `stored` is written only at the very end: a cancelled dialog or an empty mode list
// leaves it as it was, and so does windowed mode.
bool ChooseDisplayMode(DisplaySettings& stored, std::uint16_t screenW, std::uint16_t screenH, bool showDialog, bool windowed,
                       bool& cancelled) {
    cancelled = false;
    g_gfx.screenW = screenW;
    g_gfx.screenH = screenH;
    g_gfx.windowed = windowed;
    if (windowed) return true;

    std::vector<PlatformMode> platformModes = ListDisplayModes();
    if (platformModes.empty()) return false;
    auto desktop = DesktopMode();
    g_gfx.desktopAspect = desktop ? AspectKey(desktop->width, desktop->height) : kAspect4x3;
    if (g_gfx.desktopAspect == 0) g_gfx.desktopAspect = kAspect4x3;

    ModeEntry current{stored.width, stored.height, stored.refreshRate, stored.addBorders == 1, AspectKey(stored.width, stored.height)};
    if (showDialog) {
        std::vector<ModeSize> sizes;
        for (const PlatformMode& m : platformModes) sizes.push_back({m.width, m.height, m.refreshRate});
        std::vector<ModeEntry> list = BuildModeList(sizes, g_gfx.desktopAspect, screenW, screenH);
        if (list.empty()) return false;
        ModeDialogRequest request;
        for (const ModeEntry& e : list) request.screenLines.push_back(ModeLineText(e));
        request.selectedScreen = SelectedModeIndex(list, current);
        // Without a display nobody can answer the dialog: it takes the preselected mode, and the
        // display confirmation that follows still asks for it.
        if (VideoIsHeadless()) request.autoOkAfterFrames = 1;
        if (RunModeDialog(request) != DialogResult::Ok) {
            cancelled = true;
            return false;
        }
        current = list[request.selectedScreen];
    }
    g_gfx.displayMode = {current.width, current.height, current.refreshRate};
    g_gfx.addBorders = current.addBorders;
    g_gfx.modeAspect = current.aspectKey;
    stored = {current.width, current.height, current.refreshRate, current.addBorders ? 1u : 0u};
    return true;
}

// The backend must be in g_gfx before the setup calls, since SetupViewportsAndStates returns at
// once without one. A resize still pending is dropped, as the viewports are taken from the new
// backend's own size.
bool CreateGraphicsDeviceOn(std::unique_ptr<GfxBackend> backend) {
    if (!backend) return false;
    g_gfx.backend = std::move(backend);
    g_gfx.minimised = false;
    g_resizePending = false;
    SetupViewportsAndStates();
    CreateScratchTextures();
    return true;
}

bool CreateGraphicsDevice(Window& window) {
    if (VideoDrawsNothing()) {
        // Every screen runs as on a display, frame for frame at the usual limit, onto a back buffer
        // nothing draws into.
        g_gfx.drawsPixels = false;
        g_gfx.minFrameTime = MinFrameTimeFor(0);
        g_clock.minFrameTime = g_gfx.minFrameTime;
        return CreateGraphicsDeviceOn(CreateNullBackend(window.width(), window.height()));
    }
    g_gfx.drawsPixels = true;
    auto backend = CreateGlBackend(window.native());
    if (!backend) return false;
    backend->SetVSync(true);
    const std::uint32_t refresh = CurrentRefreshRate(window.native());
    g_gfx.minFrameTime = MinFrameTimeFor(refresh);
    g_clock.minFrameTime = g_gfx.minFrameTime;
    return CreateGraphicsDeviceOn(std::move(backend));
}

// Runs at creation and again after a resize, because the viewports depend on the back buffer's
// current size. It leaves both transforms at identity, so a camera set earlier has to be put back
// by the caller.
void SetupViewportsAndStates() {
    if (!g_gfx.backend) return;
    GfxBackend& b = *g_gfx.backend;
    g_gfx.backBufferW = b.BackBufferWidth();
    g_gfx.backBufferH = b.BackBufferHeight();
    g_gfx.bilinearAllowed = true;
    g_gfx.alphaTestAllowed = true;
    b.SetTransform(TransformKind::View, glm::mat4(1.0f));
    b.SetTransform(TransformKind::Projection, glm::mat4(1.0f));
    g_gfx.fullViewport = {0, 0, g_gfx.backBufferW, g_gfx.backBufferH};
    g_gfx.gameViewport = g_gfx.windowed ? FitFourThree(g_gfx.backBufferW, g_gfx.backBufferH)
                                        : GameViewportFor(g_gfx.backBufferW, g_gfx.backBufferH, g_gfx.addBorders,
                                                          g_gfx.modeAspect, g_gfx.desktopAspect);
    // Both directions must reach twice the screen. For a 640 x 480 screen, a game area of 1440 x
    // 1080 passes 1280 x 960 and gives detail 2, while 1200 x 900 gives 1.
    const bool twice = g_gfx.gameViewport.width >= 2u * g_gfx.screenW && g_gfx.gameViewport.height >= 2u * g_gfx.screenH;
    g_gfx.pictureDetail = twice ? 2 : 1;
    b.SetViewport(g_gfx.fullViewport);
}

void SetCamera(const glm::mat4& projection, const glm::mat4& view, const glm::mat4& cameraView) {
    g_gfx.projection = projection;
    g_gfx.view = view;
    g_gfx.cameraView = cameraView;
    if (!g_gfx.backend) return;
    g_gfx.backend->SetTransform(TransformKind::Projection, projection);
    // `projection` already contains the view, so a second view matrix here would apply the camera
    // twice.
    g_gfx.backend->SetTransform(TransformKind::View, glm::mat4(1.0f));
}

void ClearScreenOnce() {
    if (!g_gfx.backend) return;
    g_gfx.backend->SetViewport(g_gfx.fullViewport);
    g_gfx.backend->Clear(0xFF000000u, 0);
    g_gfx.backend->Present();
}

void NotifyMinimised(bool minimised) { g_gfx.minimised = minimised; }

void NotifyResized(std::uint32_t width, std::uint32_t height) {
    g_resizePending = true;
    g_pendingW = width;
    g_pendingH = height;
}

void RenderFrame(const std::function<void()>& draw) {
    if (!g_gfx.backend || g_gfx.minimised) return;
    GfxBackend& b = *g_gfx.backend;
    if (g_resizePending) {
        // A failed rebuild is tried again on the next frame; nothing is drawn meanwhile.
        if (g_pendingW == 0 || g_pendingH == 0) return;
        if (!b.ResizeBackBuffer(g_pendingW, g_pendingH)) return;
        g_resizePending = false;
        SetupViewportsAndStates();
        // The setup has just put both transforms to identity. That is right for the view, but the
        // camera's projection must come back or this frame would be drawn without it.
        b.SetTransform(TransformKind::Projection, g_gfx.projection);
    }
    // Clearing through the full viewport also blackens the borders outside the game area.
    b.SetViewport(g_gfx.fullViewport);
    b.Clear(0xFF000000u, 0);
    b.SetViewport(g_gfx.gameViewport);
    b.SetPixelGrid(g_gfx.screenW, g_gfx.screenH);
    if (!b.BeginScene()) return;
    b.SetSampler(g_gfx.bilinearAllowed ? TextureFilter::Linear : TextureFilter::Point);
    b.SetCull(CullMode::CounterClockwise);
    ResetRendererCaches();
    g_gfx.drawsAtFrameStart = b.counters().draws;
    if (draw) draw();
    b.EndScene();
    b.Present();
}

std::optional<Image> CaptureScreen(bool withBorder) {
    if (!g_gfx.backend) return std::nullopt;
    const GfxViewport v = g_gfx.gameViewport;
    std::vector<std::uint32_t> pixels = g_gfx.backend->ReadBackBuffer(v);
    if (pixels.empty()) return std::nullopt;
    auto at = [&](std::uint32_t x, std::uint32_t y) { return pixels[std::size_t{y} * v.width + x] | 0xFF000000u; };
    if (!withBorder) {
        auto image = MakeImage32(v.width, v.height);
        if (!image) return std::nullopt;
        for (std::uint32_t y = 0; y < v.height; ++y) {
            for (std::uint32_t x = 0; x < v.width; ++x) image->SetPixel32(x, y, at(x, y));
        }
        return image;
    }
    constexpr std::uint32_t kW = 640, kH = 480;
    auto image = MakeImage32(kW + 2, kH + 2);
    if (!image) return std::nullopt;
    // Nearest pixel of the game area for each of the 640 x 480 (the same pixel when unscaled); the
    // frame around repeats the outermost pixels.
    for (std::uint32_t y = 0; y < kH + 2; ++y) {
        // Shifts by the one-pixel frame and clamps: rows 0 and 1 both take 0, rows 480 and 481
        // both take 479. Row 0 is handled apart because the unsigned y - 1 would wrap and be
        // clamped to the bottom row.
        const std::uint32_t sy = std::min(y == 0 ? 0 : y - 1, kH - 1);
        // With sy at most 479 the quotient stays below v.height, so the lookup stays inside the
        // pixels read. For a height of 960, sy 100 takes row 200.
        const auto srcY = static_cast<std::uint32_t>(std::uint64_t{sy} * v.height / kH);
        for (std::uint32_t x = 0; x < kW + 2; ++x) {
            const std::uint32_t sx = std::min(x == 0 ? 0 : x - 1, kW - 1);
            const auto srcX = static_cast<std::uint32_t>(std::uint64_t{sx} * v.width / kW);
            image->SetPixel32(x, y, at(srcX, srcY));
        }
    }
    return image;
}

// The banks go first because vertex buffers are destroyed through the backend; a handle released
// after the reset skips that call.
void ReleaseGraphics() {
    EmptyAllBanks();
    g_texturePool.Clear(); // the scratch textures made again by the emptying
    g_gfx.backend.reset();
    ResetRendererCaches();
}

} // namespace z3
