#pragma once
#include <cstdint>

namespace z3 {

// What the info panel shows in a network match, averaged over 2 s: "Ping" and "Latency" in ms.
struct NetPanelFigures {
    bool published = false;
    std::uint32_t pingMs = 0;
    std::uint32_t latencyMs = 0;
    // Time from a turn's sampling to the sampling of the next, when its presses are applied:
    // the input delay players feel, averaged like the others.
    std::uint32_t inputDelayMs = 0;
};

// The window the panel's figures are averaged over: every sample adds to the sums, and once 2 s
// have passed since the window's first sample the averages (rounded half up) are published and
// the window starts over. A match starts and ends with nothing published.
class PanelFigureWindow {
public:
    static constexpr std::uint32_t kWindowMs = 2000;

    void Add(std::uint32_t now, std::uint32_t pingMs, std::uint32_t latencyMs, std::uint32_t inputDelayMs);
    const NetPanelFigures& figures() const { return figures_; }
    // Nothing published; the samples of the window so far stay.
    void ClearFigures() { figures_ = NetPanelFigures{}; }
    void Clear() { *this = PanelFigureWindow{}; }

private:
    std::uint32_t start_ = 0;
    std::uint32_t count_ = 0;
    std::uint64_t pingSum_ = 0, latencySum_ = 0, delaySum_ = 0;
    NetPanelFigures figures_;
};

} // namespace z3
