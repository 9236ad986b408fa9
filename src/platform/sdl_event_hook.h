#pragma once
// Internal to the platform layer: the input devices see every SDL event the pump takes, on the
// main thread, before the shell's handlers run.
union SDL_Event;

namespace z3 {

using DeviceEventHook = void (*)(const SDL_Event& event);
void SetDeviceEventHook(DeviceEventHook hook);

} // namespace z3
