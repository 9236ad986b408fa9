#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/mat4x4.hpp>

#include "image/image.h"
#include "platform/gfx_backend.h"

namespace z3 {

class Window;

// The stored display choice (kept in the settings file). All four 0: none chosen yet.
struct DisplaySettings {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    std::uint32_t addBorders = 0; // 0 or 1
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
};

// The graphics device: one process-wide record, main thread only.
struct GraphicsDevice {
    std::unique_ptr<GfxBackend> backend;
    DisplayMode displayMode;
    bool addBorders = false;
    std::uint32_t modeAspect = 0;
    std::uint32_t desktopAspect = 1333;
    std::uint16_t screenW = 640; // the logical screen the game draws for
    std::uint16_t screenH = 480;
    std::uint32_t backBufferW = 0;
    std::uint32_t backBufferH = 0;
    GfxViewport fullViewport;
    GfxViewport gameViewport;
    // Texels a unit of the screen for the pictures loaded from now on: 2 where the game area is at
    // least twice the screen each way and the pack has the picture at that detail (texture_bank.h).
    std::uint32_t pictureDetail = 1;
    bool bilinearAllowed = true;
    bool alphaTestAllowed = true;
    // Last set by the scene camera: `projection` is its view x projection, `view` its projection
    // alone, `cameraView` its view alone.
    glm::mat4 projection{1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 cameraView{1.0f};
    // --windowed: the 640 x 480 picture is fitted into whatever the window is, keeping 4:3.
    bool windowed = false;
    bool minimised = false;
    std::uint32_t minFrameTime = 0; // 1000 / refresh rate, 0 = no limiter
    // False on the null backend of --video none: frames run, nothing is drawn, no screenshot.
    bool drawsPixels = true;
    // The backend's draw count when this frame's back buffer was cleared: while it stands, nothing
    // has been drawn into the frame yet.
    std::uint64_t drawsAtFrameStart = 0;
};
extern GraphicsDevice g_gfx;

// ---- What the process shell calls, in this order ----

// Takes the mode from `stored`, or lets the player choose it in the display dialog when
// `showDialog` (also wanted when no mode is stored). On success the chosen mode is written back
// into `stored`. False when no display mode can be had or the dialog was cancelled (`cancelled`).
// Runs before the window exists; with `windowed` no mode is chosen and the dialog is never shown.
bool ChooseDisplayMode(DisplaySettings& stored, std::uint16_t screenW, std::uint16_t screenH, bool showDialog,
                       bool windowed, bool& cancelled);

// Makes the OpenGL device on the game window (which must have been created OpenGL-capable, in the
// chosen mode), sets vsync, `minFrameTime` (also copied into the frame clock), the viewports and
// the texture banks. False on failure. When the video draws nothing, the null backend stands in.
bool CreateGraphicsDevice(Window& window);
// The same on a given backend (the null backend for headless runs, or a test's GL backend).
bool CreateGraphicsDeviceOn(std::unique_ptr<GfxBackend> backend);

// Black screen and empty stencil, shown at once (right after creation).
void ClearScreenOnce();
// One frame: clear, the states every frame starts from, `draw` (the screen's draw list), present.
// Nothing is drawn while the window is minimised.
void RenderFrame(const std::function<void()>& draw);
// The window's events, passed on by the shell.
void NotifyMinimised(bool minimised);
void NotifyResized(std::uint32_t width, std::uint32_t height);

// The last drawn frame's game area as a 32-bit picture (alpha 255). With the border: 642 x 482,
// the picture scaled to 640 x 480 at (1, 1) inside a one-pixel frame repeating its edge pixels.
std::optional<Image> CaptureScreen(bool withBorder);

// Empties the banks and fonts, then lets the device go.
void ReleaseGraphics();

// ---- Used by the engine ----

void SetupViewportsAndStates();
// Stores the scene camera's matrices and puts the camera in force: identity view, `projection`
// (view x projection) as projection.
void SetCamera(const glm::mat4& projection, const glm::mat4& view, const glm::mat4& cameraView);

} // namespace z3
