#include "platform/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/sdl_event_hook.h"
#include <utility>

namespace z3 {

namespace {

struct JoystickCloser {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};
using JoystickHandle = std::unique_ptr<SDL_Joystick, JoystickCloser>;
struct ControllerCloser {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using ControllerHandle = std::unique_ptr<SDL_GameController, ControllerCloser>;

// A slot holds a raw stick or a pad SDL knows (its controller owns the joystick underneath).
struct JoystickSlot {
    JoystickHandle handle;
    ControllerHandle controller;
    PadKind kind = PadKind::Standard;
    SDL_JoystickID instance = -1;
    std::uint32_t dpad = 0;                     // hat bits the D-pad holds
    std::array<bool, 33> axisButtons{};         // triggers and right stick, by pad button number
    bool open() const { return handle || controller; }
    SDL_Joystick* joystick() const { return controller ? SDL_GameControllerGetJoystick(controller.get()) : handle.get(); }
};

struct SdlInputState {
    bool running = false;
    bool capturedMouse = false;  // relative mode: full-screen play, or steering in a window
    bool windowed = false;
    std::array<JoystickSlot, 2> joysticks;
    std::array<int, 2> slotOrder{0, 1};
    std::vector<DeviceEvent> pending;
};

SdlInputState g_sdlInput;
bool g_controllersUp = false;

// The game controller interface is optional like the joysticks it sits on.
void StartControllers() {
    if (g_controllersUp || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    // Buttons by place, not by label: A is the bottom face button on every pad (a Nintendo pad's
    // B), so the game's keys sit in the same place whatever is printed on them; the key page
    // names them by the pad's own labels (input/pad_names.h).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    g_controllersUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

constexpr int kJoystickButtons = 32;
constexpr std::int32_t kScreenWidth = 640, kScreenHeight = 480;

// The area of the window the game's screen is drawn in: the largest 4:3 rectangle, centred.
struct ScreenArea {
    std::int32_t x = 0, y = 0, width = kScreenWidth, height = kScreenHeight;
};

ScreenArea AreaIn(std::int32_t windowWidth, std::int32_t windowHeight) {
    const std::int64_t w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    if (w * 3 >= h * 4) {
        const auto width = static_cast<std::int32_t>(h * 4 / 3);
        return {static_cast<std::int32_t>((w - width) / 2), 0, width, static_cast<std::int32_t>(h)};
    }
    const auto height = static_cast<std::int32_t>(w * 3 / 4);
    return {0, static_cast<std::int32_t>((h - height) / 2), static_cast<std::int32_t>(w), height};
}

SDL_Window* PointerWindow(Uint32 windowId) {
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) return window;
    if (SDL_Window* window = SDL_GetMouseFocus()) return window;
    return SDL_GetKeyboardFocus();
}

DeviceEvent PointerEvent(const SDL_MouseMotionEvent& motion) {
    int w = kScreenWidth, h = kScreenHeight;
    if (SDL_Window* window = PointerWindow(motion.windowID)) SDL_GetWindowSize(window, &w, &h);
    std::int32_t x = 0, y = 0;
    WindowToScreenPoint(motion.x, motion.y, w, h, x, y);
    return DeviceEvent::PointerAt(x, y);
}

int SlotOf(SDL_JoystickID instance) {
    for (int slot = 0; slot < 2; ++slot) {
        if (g_sdlInput.joysticks[slot].open() && g_sdlInput.joysticks[slot].instance == instance) return slot;
    }
    return -1;
}

int PadSlotOf(SDL_JoystickID instance) {
    const int slot = SlotOf(instance);
    return slot >= 0 && g_sdlInput.joysticks[slot].controller ? slot : -1;
}

PadKind KindOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadKind::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
        return PadKind::Nintendo;
    default: return PadKind::Standard;
    }
}

// Opens the stick of an SDL device index in the first free slot of the slot order, as a game
// controller when SDL knows the pad; a third stick waits.
void OpenJoystick(int deviceIndex) {
    if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
    for (int slot : g_sdlInput.slotOrder) {
        JoystickSlot& entry = g_sdlInput.joysticks[static_cast<std::size_t>(slot)];
        if (entry.open()) continue;
        JoystickSlot opened;
        if (g_controllersUp && SDL_IsGameController(deviceIndex)) {
            opened.controller.reset(SDL_GameControllerOpen(deviceIndex));
        }
        if (!opened.controller) opened.handle.reset(SDL_JoystickOpen(deviceIndex));
        if (!opened.open()) return;
        opened.instance = SDL_JoystickInstanceID(opened.joystick());
        const bool pad = opened.controller != nullptr;
        if (pad) opened.kind = KindOf(opened.controller.get());
        entry = std::move(opened);
        g_sdlInput.pending.push_back(DeviceEvent::JoyAttach(slot, pad, entry.kind));
        return;
    }
}

void OpenWaitingJoysticks() {
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) OpenJoystick(index);
}

void CloseJoystick(SDL_JoystickID instance) {
    const int slot = SlotOf(instance);
    if (slot < 0) return;
    g_sdlInput.joysticks[slot] = JoystickSlot{};
    g_sdlInput.pending.push_back(DeviceEvent::JoyDetach(slot));
    // A stick that found both slots taken gets the one just freed.
    OpenWaitingJoysticks();
}

constexpr std::int32_t kHalfTravel = 16384;

// A trigger or a right-stick direction beyond half its travel is a button of the pad.
void PadAxisButton(int slot, int button, bool down) {
    bool& held = g_sdlInput.joysticks[static_cast<std::size_t>(slot)].axisButtons[static_cast<std::size_t>(button)];
    if (held == down) return;
    held = down;
    g_sdlInput.pending.push_back(DeviceEvent::JoyButton(slot, button, down));
}

void PadAxis(int slot, const SDL_ControllerAxisEvent& e) {
    switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: g_sdlInput.pending.push_back(DeviceEvent::JoyAxis(slot, 0, e.value)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: g_sdlInput.pending.push_back(DeviceEvent::JoyAxis(slot, 1, e.value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        PadAxisButton(slot, kPadButtonRightStickLeft, e.value < -kHalfTravel);
        PadAxisButton(slot, kPadButtonRightStickRight, e.value > kHalfTravel);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        PadAxisButton(slot, kPadButtonRightStickUp, e.value < -kHalfTravel);
        PadAxisButton(slot, kPadButtonRightStickDown, e.value > kHalfTravel);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: PadAxisButton(slot, kPadButtonLeftTrigger, e.value > kHalfTravel); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: PadAxisButton(slot, kPadButtonRightTrigger, e.value > kHalfTravel); break;
    default: break;
    }
}

// The D-pad steers like a raw stick's hat; every other button keeps SDL's standard order.
void PadButton(int slot, const SDL_ControllerButtonEvent& e) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    std::uint32_t bit = 0;
    switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: bit = SDL_HAT_UP; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: bit = SDL_HAT_RIGHT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: bit = SDL_HAT_DOWN; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: bit = SDL_HAT_LEFT; break;
    default:
        if (e.button < kPadButtonLeftTrigger - 1) {
            g_sdlInput.pending.push_back(DeviceEvent::JoyButton(slot, e.button + 1, down));
        }
        return;
    }
    std::uint32_t& dpad = g_sdlInput.joysticks[static_cast<std::size_t>(slot)].dpad;
    const std::uint32_t now = down ? dpad | bit : dpad & ~bit;
    if (now == dpad) return;
    dpad = now;
    g_sdlInput.pending.push_back(DeviceEvent::JoyHat(slot, now));
}

// A pad SDL knows speaks through its controller events; its raw joystick events are not read.
int RawSlotOf(SDL_JoystickID instance) {
    const int slot = SlotOf(instance);
    return slot >= 0 && !g_sdlInput.joysticks[slot].controller ? slot : -1;
}

// SDL numbers the middle button 2 and the right one 3; the game counts left, right, middle.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return sdlButton <= 8 ? sdlButton : 0;
    }
}

void Translate(const SDL_Event& e) {
    auto& out = g_sdlInput.pending;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break; // the game makes its own repeats
        const std::uint8_t scan = DirectInputScanCode(e.key.keysym.scancode);
        if (scan) out.push_back(DeviceEvent::Key(scan, e.type == SDL_KEYDOWN));
        break;
    }
    case SDL_MOUSEMOTION:
        if (!g_sdlInput.capturedMouse) out.push_back(PointerEvent(e.motion));
        else if (e.motion.xrel || e.motion.yrel) out.push_back(DeviceEvent::Motion(e.motion.xrel, e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (int button = GameButton(e.button.button)) {
            out.push_back(DeviceEvent::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN));
        }
        break;
    case SDL_MOUSEWHEEL: {
        std::int32_t notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches) out.push_back(DeviceEvent::Wheel(notches));
        break;
    }
    case SDL_JOYDEVICEADDED: OpenJoystick(e.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: CloseJoystick(e.jdevice.which); break;
    case SDL_JOYAXISMOTION: {
        const int slot = RawSlotOf(e.jaxis.which);
        if (slot >= 0 && e.jaxis.axis < 2) out.push_back(DeviceEvent::JoyAxis(slot, e.jaxis.axis, e.jaxis.value));
        break;
    }
    case SDL_JOYHATMOTION: {
        const int slot = RawSlotOf(e.jhat.which);
        if (slot >= 0 && e.jhat.hat == 0) out.push_back(DeviceEvent::JoyHat(slot, e.jhat.value));
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        const int slot = RawSlotOf(e.jbutton.which);
        if (slot >= 0 && e.jbutton.button < kJoystickButtons) {
            out.push_back(DeviceEvent::JoyButton(slot, e.jbutton.button + 1, e.type == SDL_JOYBUTTONDOWN));
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int slot = PadSlotOf(e.caxis.which);
        if (slot >= 0) PadAxis(slot, e.caxis);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = PadSlotOf(e.cbutton.which);
        if (slot >= 0) PadButton(slot, e.cbutton);
        break;
    }
    default: break;
    }
}

// In a window: one pointer on the screen, the game's own, starting where the system pointer is
// when it is over the window (else at the first movement).
void StartWindowPointer() {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) return;
    SDL_MouseMotionEvent here{};
    here.windowID = SDL_GetWindowID(window);
    SDL_GetMouseState(&here.x, &here.y);
    g_sdlInput.pending.push_back(PointerEvent(here));
}

void DeviceHook(const SDL_Event& event) {
    if (g_sdlInput.running) Translate(event);
}

// Device events still in SDL's queue when no pump ran (a blocking wait polls the devices alone).
void DrainQueued() {
    SDL_PumpEvents();
    const std::pair<Uint32, Uint32> ranges[] = {{SDL_KEYDOWN, SDL_KEYUP},
                                                {SDL_MOUSEMOTION, SDL_MOUSEWHEEL},
                                                {SDL_JOYAXISMOTION, SDL_JOYDEVICEREMOVED},
                                                {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP}};
    SDL_Event events[64];
    for (const auto& [first, last] : ranges) {
        int count = 0;
        while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last)) > 0) {
            for (int i = 0; i < count; ++i) Translate(events[i]);
        }
    }
}

} // namespace

bool StartSdlInput(bool captureMouse) {
    if (g_sdlInput.running) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    g_sdlInput.running = true;
    g_sdlInput.pending.clear();
    SetDeviceEventHook(&DeviceHook);
    g_sdlInput.windowed = !captureMouse;
    if (captureMouse) g_sdlInput.capturedMouse = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    else StartWindowPointer();
    StartControllers();
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) OpenWaitingJoysticks();
    return true;
}

void StopSdlInput() {
    if (!g_sdlInput.running) return;
    SetDeviceEventHook(nullptr);
    if (g_sdlInput.capturedMouse) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (g_sdlInput.windowed) SDL_ShowCursor(SDL_ENABLE);
    for (auto& slot : g_sdlInput.joysticks) slot = JoystickSlot{};
    g_sdlInput = SdlInputState{};
    if (g_controllersUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_controllersUp = false;
}

int AddPadMappingsFromFile(const std::string& path) {
    StartControllers();
    if (!g_controllersUp) return 0;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return 0;  // no file: the built-in mappings and SDL_GAMECONTROLLERCONFIG only
    return SDL_GameControllerAddMappingsFromRW(file, 1);
}

void SetJoystickSlotOrder(std::array<int, 2> order) {
    if (order[0] == order[1] || order[0] < 0 || order[0] > 1 || order[1] < 0 || order[1] > 1) order = {0, 1};
    g_sdlInput.slotOrder = order;
}

bool MoveJoystickToSlot(int slot) {
    if (slot < 0 || slot > 1) return false;
    JoystickSlot& to = g_sdlInput.joysticks[static_cast<std::size_t>(slot)];
    JoystickSlot& from = g_sdlInput.joysticks[static_cast<std::size_t>(1 - slot)];
    if (to.open() || !from.open()) return false;
    to = std::move(from);
    from = JoystickSlot{};
    // What it held is released in the old slot; in the new one it starts with nothing held.
    to.dpad = 0;
    to.axisButtons = {};
    return true;
}

bool RumbleJoystick(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
    if (slot < 0 || slot > 1) return false;
    const JoystickSlot& entry = g_sdlInput.joysticks[static_cast<std::size_t>(slot)];
    if (!entry.open()) return false;
    return SDL_JoystickRumble(entry.joystick(), low, high, ms) == 0;
}

bool SdlPointerFollowsSystem() { return g_sdlInput.running && g_sdlInput.windowed; }

void SetSdlPointerSteering(bool steering, std::int32_t x, std::int32_t y) {
    if (!SdlPointerFollowsSystem() || steering == g_sdlInput.capturedMouse) return;
    if (steering) {
        g_sdlInput.capturedMouse = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
        return;
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    g_sdlInput.capturedMouse = false;
    SDL_ShowCursor(SDL_DISABLE);
    // The system pointer comes back where the game's pointer is, so the two agree again.
    if (SDL_Window* window = PointerWindow(0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        std::int32_t wx = 0, wy = 0;
        ScreenToWindowPoint(x, y, w, h, wx, wy);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
}

void WindowToScreenPoint(std::int32_t x, std::int32_t y, std::int32_t windowWidth, std::int32_t windowHeight,
                         std::int32_t& screenX, std::int32_t& screenY) {
    const ScreenArea area = AreaIn(windowWidth, windowHeight);
    screenX = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::int64_t{x - area.x} * kScreenWidth / area.width), 0,
                                       kScreenWidth - 1);
    screenY = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::int64_t{y - area.y} * kScreenHeight / area.height),
                                       0, kScreenHeight - 1);
}

void ScreenToWindowPoint(std::int32_t x, std::int32_t y, std::int32_t windowWidth, std::int32_t windowHeight,
                         std::int32_t& windowX, std::int32_t& windowY) {
    const ScreenArea area = AreaIn(windowWidth, windowHeight);
    // The middle of the screen pixel, so that the way back lands on the same pixel.
    windowX = area.x + static_cast<std::int32_t>((std::int64_t{x} * 2 + 1) * area.width / (2 * kScreenWidth));
    windowY = area.y + static_cast<std::int32_t>((std::int64_t{y} * 2 + 1) * area.height / (2 * kScreenHeight));
}

void QueueTypedCharacter(std::uint8_t latin1) {
    if (g_sdlInput.running) g_sdlInput.pending.push_back(DeviceEvent::Character(latin1));
}

void CollectDeviceEvents(std::vector<DeviceEvent>& out) {
    if (!g_sdlInput.running) return;
    DrainQueued();
    out.insert(out.end(), g_sdlInput.pending.begin(), g_sdlInput.pending.end());
    g_sdlInput.pending.clear();
}

} // namespace z3
