#pragma once
// The drawing tests' graphics device: a 640 x 480 window on SDL's offscreen driver with a real
// OpenGL context from Mesa, chosen as the game chooses its display mode. Header only: the support
// library stays free of the graphics modules, and only the suites that draw include it.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/graphics_device.h"
#include "platform/window.h"

namespace z3::test {

// Opens the window into `window` and makes the graphics device on it; on failure the result says
// which step failed and why.
inline ::testing::AssertionResult OpenOffscreenDevice(std::unique_ptr<Window>& window, const char* title) {
    if (!InitVideo(VideoDriver::Offscreen)) return ::testing::AssertionFailure() << "no SDL video: " << LastPlatformError();
    window = Window::Create({title, 640, 480, 0, false});
    if (!window) return ::testing::AssertionFailure() << "no window: " << LastPlatformError();
    bool cancelled = false;
    DisplaySettings stored;
    if (!ChooseDisplayMode(stored, 640, 480, false, false, cancelled))
        return ::testing::AssertionFailure() << "no 640 x 480 display mode";
    if (!CreateGraphicsDevice(*window)) return ::testing::AssertionFailure() << "no OpenGL 3.3 context: " << LastPlatformError();
    return ::testing::AssertionSuccess();
}

} // namespace z3::test
