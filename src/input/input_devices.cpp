/*
 * Carries device readings to the key state and decides which joystick slot a pad belongs in. Each
 * poll refreshes the slot order and the drop rule from the settings, collects the events, lets the
 * recorder store or replace them, and then applies them to g_devices, which feeds g_input. Apply
 * sends each event by its kind to the keyboard, the mouse or a joystick.
 */
#include "input/input_devices.h"

#include "data/settings_file.h"
#include "input/input_recorder.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/pad_names.h"

namespace z3 {

InputDevices g_devices(g_input);

InputDevices::InputDevices(InputSystem& system)
    : input(system), keyboard(system), mouse(system), joysticks{JoystickDevice(system, 0), JoystickDevice(system, 1)} {}

void InputDevices::Apply(const DeviceEvent& event) {
    const bool down = event.value != 0;
    // Null for a slot past the two joysticks; the joystick cases below then ignore the event.
    JoystickDevice* joystick = event.slot < joysticks.size() ? &joysticks[event.slot] : nullptr;
    switch (event.kind) {
    case DeviceEventKind::Key:
        // The range test must precede the cast, which would otherwise wrap code 256 round to 0.
        if (event.code < 256) keyboard.Key(static_cast<std::uint8_t>(event.code), down);
        break;
    case DeviceEventKind::MouseMotion:
        if (mouse.disabled()) break;
        if (event.value) mouse.MoveX(event.value);
        if (event.value2) mouse.MoveY(event.value2);
        break;
    case DeviceEventKind::PointerPlace:
        if (!mouse.disabled()) mouse.PlaceAt(event.value, event.value2);
        break;
    case DeviceEventKind::MouseButton:
        if (!mouse.disabled()) mouse.Button(event.code, down);
        break;
    case DeviceEventKind::MouseWheel:
        if (!mouse.disabled()) mouse.Wheel(event.value);
        break;
    case DeviceEventKind::JoyAttach:
        if (joystick) {
            // The kind arrives as a plain integer, so it is compared before the cast, and a value
            // other than these two becomes Standard.
            const bool known = event.value2 == static_cast<std::int32_t>(PadKind::PlayStation) ||
                               event.value2 == static_cast<std::int32_t>(PadKind::Nintendo);
            joystick->Attach(event.value != 0, known ? static_cast<PadKind>(event.value2) : PadKind::Standard);
        }
        break;
    case DeviceEventKind::JoyDetach: if (joystick) joystick->Detach(); break;
    case DeviceEventKind::JoyAxis: if (joystick) joystick->Axis(event.code, event.value); break;
    case DeviceEventKind::JoyHat: if (joystick) joystick->Hat(static_cast<std::uint32_t>(event.value)); break;
    case DeviceEventKind::JoyButton: if (joystick) joystick->Button(event.code, down); break;
    case DeviceEventKind::Character:
        if (event.code < 256) input.PushCharacter(static_cast<std::uint8_t>(event.code));
        break;
    }
}

void InputDevices::ApplyPoll(std::span<const DeviceEvent> events) {
    for (const DeviceEvent& event : events) Apply(event);
    if (!mouse.disabled()) mouse.EndOfPoll();
}

std::array<int, 2> JoystickSlotOrder(const GameSettings& settings) {
    std::array<int, 2> order{-1, -1};
    std::size_t taken = 0;
    // Ignores negative slots, repeats and anything after both places are filled. If player 1's
    // codes give no slot and player 2's give slot 1, the order starts as {1, -1}; the closing
    // take(0) makes it {1, 0} and take(1) changes nothing.
    auto take = [&](int slot) {
        if (slot >= 0 && taken < order.size() && order[0] != slot && order[1] != slot) order[taken++] = slot;
    };
    for (const auto& keys : settings.playerKeys) {
        for (KeyCode code : keys) take(JoystickSlotOf(code));
    }
    take(0);
    take(1);
    return order;
}

void FollowBindings(InputDevices& devices, const GameSettings& settings) {
    for (std::size_t slot = 0; slot < devices.joysticks.size(); ++slot) {
        const PlayerKeys pad = PadDefaultKeys(static_cast<int>(slot));
        const KeyCode down = slot == 0 ? keys::JoyDown : keys::Joy2Down;
        bool dropsWithB = false, downBound = false;
        for (const auto& player : settings.playerKeys) {
            // Both players count for each pad: either one's DOWN can turn the drop on, and a
            // binding of the down direction to any move of either player turns it off again.
            dropsWithB = dropsWithB || player[kKeyDown] == pad.down;
            for (KeyCode code : player) downBound = downBound || code == down;
        }
        devices.joysticks[slot].SetDropWithDown(devices.inMatch && dropsWithB && !downBound);
    }
}

bool MovePadToSlot(InputDevices& devices, const GameSettings& settings, int slot) {
    if (slot < 0 || slot > 1) return false;
    JoystickDevice& to = devices.joysticks[static_cast<std::size_t>(slot)];
    JoystickDevice& from = devices.joysticks[static_cast<std::size_t>(1 - slot)];
    if (to.created() || !from.created()) return false;
    // One code in the old slot is enough to refuse the move. For slot 0 the other slot and the
    // other player are both 1 - 0 = 1.
    for (const std::uint8_t code : settings.playerKeys[static_cast<std::size_t>(1 - slot)]) {
        if (JoystickSlotOf(code) == 1 - slot) return false;  // the other player plays with it
    }
    // Read before the Detach, so that the new slot is attached with what the stick was in the old
    // one.
    const bool pad = from.pad();
    const PadKind kind = from.padKind();
    from.Detach();
    to.Attach(pad, kind);
    MoveJoystickToSlot(slot);
    return true;
}

bool SetUpInputDevices(const DeviceSetup& setup) {
    if (!setup.padMappings.empty()) AddPadMappingsFromFile(setup.padMappings);
    // The mappings and the slot order are handed over before StartSdlInput. If that fails, the
    // mouse settings and the key reset below are not applied.
    SetJoystickSlotOrder(JoystickSlotOrder(g_settings));
    if (!StartSdlInput(setup.fullscreen)) return false;
    g_devices.mouse.SetScreenSize(setup.screenWidth, setup.screenHeight);
    g_devices.mouse.SetSpeed(setup.mouseSpeed);
    g_input.SetTextEntryMode(false);
    ResetInputAtStart(g_input);
    return true;
}

void ReleaseInputDevices() {
    StopSdlInput();
    // The slots are emptied directly here, not through JoyDetach events.
    for (auto& joystick : g_devices.joysticks) joystick.Detach();
}

void PollInputDevices() {
    std::vector<DeviceEvent> events;
    SetJoystickSlotOrder(JoystickSlotOrder(g_settings));
    // Comes before ApplyPoll, so a change of inMatch or of the bindings already holds for this
    // poll's readings.
    FollowBindings(g_devices, g_settings);
    CollectDeviceEvents(events);
    // Works on the vector in place: during a replay the real events just collected are thrown away
    // here.
    g_inputRecorder.Pass(events);
    g_devices.ApplyPoll(events);
}

void TypeCharacter(std::uint8_t latin1) { QueueTypedCharacter(latin1); }

} // namespace z3
