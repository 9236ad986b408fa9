/*
 * Sums samples and publishes their averages once one arrives 2 s or more after the window's first,
 * that one included.
 */
#include "net/panel_figures.h"

namespace z3 {

namespace {

std::uint32_t RoundedAverage(std::uint64_t sum, std::uint32_t count) {
    // Count must not be 0; a sum of 7 over 2 gives 4.
    return static_cast<std::uint32_t>((sum + count / 2) / count);
}

} // namespace

void PanelFigureWindow::Add(std::uint32_t now, std::uint32_t pingMs, std::uint32_t latencyMs, std::uint32_t inputDelayMs) {
    if (count_ == 0) start_ = now;
    pingSum_ += pingMs;
    latencySum_ += latencyMs;
    delaySum_ += inputDelayMs;
    ++count_;
    // Unsigned subtraction stays right when the clock wraps.
    if (now - start_ < kWindowMs) return;
    figures_.published = true;
    figures_.pingMs = RoundedAverage(pingSum_, count_);
    figures_.latencyMs = RoundedAverage(latencySum_, count_);
    figures_.inputDelayMs = RoundedAverage(delaySum_, count_);
    pingSum_ = latencySum_ = delaySum_ = 0;
    count_ = 0;
    start_ = now;
}

} // namespace z3
