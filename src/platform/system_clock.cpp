#include "platform/system_clock.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace z3 {

std::uint32_t SystemMillis() {
    // SDL_GetTicks works before SDL_Init (it initialises its own tick base on first use).
    return static_cast<std::uint32_t>(SDL_GetTicks());
}

std::uint32_t CalendarSeconds() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void SleepMillis(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace z3
