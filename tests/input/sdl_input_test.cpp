// The SDL side of the devices, driven with synthetic SDL events and SDL's virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        Collect();
    }
    void TearDown() override {
        StopSdlInput();
        QuitVideo();
    }
    std::vector<DeviceEvent> Collect() {
        std::vector<DeviceEvent> events;
        CollectDeviceEvents(events);
        return events;
    }
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(SdlInput, KeyboardAndMouseEventsBecomeDeviceReadings) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1)); // the system's own repeat
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F13));     // no code in the game
    Push(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    Push(button);
    button.button.button = SDL_BUTTON_MIDDLE;
    Push(button);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;  // in a window: where the pointer is, on the 640 x 480 screen
    motion.motion.y = 90;
    motion.motion.xrel = -4;
    motion.motion.yrel = 9;
    Push(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    QueueTypedCharacter(0xE9);

    const std::vector<DeviceEvent> expected{
        DeviceEvent::Character(0xE9), // typed after the SDL events were queued, but before the poll took them
        DeviceEvent::Key(0xCB, true), DeviceEvent::Key(0xCB, false), DeviceEvent::MouseButton(2, true),
        DeviceEvent::MouseButton(3, true), DeviceEvent::PointerAt(100, 90), DeviceEvent::Wheel(-2)};
    EXPECT_EQ(Collect(), expected);
    EXPECT_TRUE(Collect().empty());
}

TEST_F(SdlInput, JoysticksPlugIntoTwoSlots) {
    std::vector<int> devices;
    for (int i = 0; i < 3; ++i) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 40, 1);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        devices.push_back(index);
    }
    auto events = Collect();
    EXPECT_EQ(events, (std::vector<DeviceEvent>{DeviceEvent::JoyAttach(0), DeviceEvent::JoyAttach(1)}))
        << "a third stick is left alone";

    SDL_Joystick* second = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(devices[1]));
    ASSERT_NE(second, nullptr);
    SDL_JoystickSetVirtualAxis(second, 0, -30000);
    SDL_JoystickSetVirtualAxis(second, 2, 30000); // only X and Y count
    SDL_JoystickSetVirtualButton(second, 4, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, 35, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(second, 0, SDL_HAT_LEFTUP);
    SDL_JoystickUpdate();
    events = Collect();
    // SDL reports a new stick's resting axes first and orders the rest itself.
    std::erase_if(events, [](const DeviceEvent& e) { return e.kind == DeviceEventKind::JoyAxis && e.value == 0; });
    EXPECT_TRUE(std::ranges::is_permutation(
        events, std::vector<DeviceEvent>{DeviceEvent::JoyAxis(1, 0, -30000), DeviceEvent::JoyHat(1, 9),
                                         DeviceEvent::JoyButton(1, 5, true)}));

    SDL_JoystickDetachVirtual(devices[0]);
    SDL_JoystickUpdate();
    events = Collect();
    EXPECT_EQ(events, std::vector<DeviceEvent>{DeviceEvent::JoyDetach(0)});
    for (std::size_t i = devices.size(); i-- > 1;) SDL_JoystickDetachVirtual(devices[i]);
}

} // namespace
} // namespace z3
