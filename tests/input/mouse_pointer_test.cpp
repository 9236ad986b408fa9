// The pointer: steering that starts from where the pointer is, the pointer of a window following
// the system pointer, and the scaling between a window and the 640 x 480 screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "input/input_system.h"
#include "input/mouse_device.h"
#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

bool AnyEdgeQueued(const InputSystem& input) {
    for (KeyCode code : {keys::MouseLeft, keys::MouseRight, keys::MouseUp, keys::MouseDown}) {
        if (!input.record(code).queue.empty()) return true;
    }
    return false;
}

// Entering steering with the pointer far from the centre presses nothing: only the movement made
// after entering counts (player 2's piece used to jump at a match's start).
TEST(MouseSteering, StartsFromThePointerWithoutAnEdge) {
    struct Case {
        std::int32_t x, y;
    };
    for (Case c : {Case{0, 0}, Case{639, 479}, Case{600, 240}, Case{320, 20}}) {
        InputSystem input;
        MouseDevice mouse(input);
        mouse.SetScreenSize(640, 480);
        mouse.PlaceAt(c.x, c.y);
        mouse.EnterMouseSteering(60, 200);
        mouse.EndOfPoll();
        EXPECT_FALSE(AnyEdgeQueued(input)) << c.x << "," << c.y;

        mouse.MoveX(31);  // 62 at the default speed: past the threshold
        mouse.EndOfPoll();
        EXPECT_EQ(input.record(keys::MouseRight).queue.size(), 1u) << c.x << "," << c.y;
        EXPECT_TRUE(input.record(keys::MouseLeft).queue.empty());

        mouse.LeaveMouseSteering();
        EXPECT_EQ(mouse.x(), c.x);
        EXPECT_EQ(mouse.y(), c.y);
    }
}

// A position placed from outside (a window's system pointer, a replay line) cannot reach a
// steering mouse: it would fire the edges.
TEST(MouseSteering, PlacingThePointerIsIgnoredWhileSteering) {
    InputSystem input;
    MouseDevice mouse(input);
    mouse.EnterMouseSteering(60, 200);
    mouse.PlaceAt(10, 10);
    mouse.EndOfPoll();
    EXPECT_FALSE(AnyEdgeQueued(input));
    EXPECT_EQ(mouse.x(), 320);
    mouse.LeaveMouseSteering();
    mouse.PlaceAt(10, 10);
    EXPECT_EQ(mouse.x(), 10);
}

TEST(WindowPointer, ScalesToTheScreenDrawnInTheWindow) {
    struct Case {
        std::int32_t windowW, windowH, x, y, screenX, screenY;
    };
    const Case cases[] = {
        {640, 480, 17, 400, 17, 400},
        {1280, 960, 1279, 959, 639, 479},    // --windowed=2
        {1280, 960, 641, 481, 320, 240},
        {1600, 960, 160, 0, 0, 0},           // wide: bars left and right
        {1600, 960, 100, 500, 0, 250},       // on the bar: clamped onto the screen
        {640, 600, 320, 60, 320, 0},         // tall: bars above and below
        {640, 600, 320, 599, 320, 479},
    };
    for (const Case& c : cases) {
        std::int32_t sx = -1, sy = -1;
        WindowToScreenPoint(c.x, c.y, c.windowW, c.windowH, sx, sy);
        EXPECT_EQ(sx, c.screenX) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
        EXPECT_EQ(sy, c.screenY) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
        // And back: the window point of a screen pixel lands on that pixel again.
        std::int32_t wx = 0, wy = 0, bx = -1, by = -1;
        ScreenToWindowPoint(c.screenX, c.screenY, c.windowW, c.windowH, wx, wy);
        WindowToScreenPoint(wx, wy, c.windowW, c.windowH, bx, by);
        EXPECT_EQ(bx, c.screenX);
        EXPECT_EQ(by, c.screenY);
    }
}

// In a window a new screen leaves the pointer where the player has it; in full screen it starts
// at the centre.
TEST(WindowPointer, ANewScreenKeepsThePointerInAWindow) {
    ASSERT_TRUE(InitVideo(VideoDriver::Offscreen)) << LastPlatformError();
    InputSystem input;
    MouseDevice mouse(input);
    mouse.PlaceAt(100, 50);
    mouse.SetScreenSize(640, 480);
    EXPECT_EQ(mouse.x(), 320) << "no window: the centre";

    ASSERT_TRUE(StartSdlInput(false));
    EXPECT_TRUE(SdlPointerFollowsSystem());
    mouse.PlaceAt(100, 50);
    mouse.SetScreenSize(640, 480);
    EXPECT_EQ(mouse.x(), 100);
    EXPECT_EQ(mouse.y(), 50);
    StopSdlInput();
    EXPECT_FALSE(SdlPointerFollowsSystem());
    QuitVideo();
}

} // namespace
} // namespace z3
