#pragma once
#include <cstdint>

namespace z3 {

class Match;

// The scene of the match, for a run that shows it: the layers the game's match screen has, drawn
// on the null backend when no device exists.
class HeadlessScene {
public:
    explicit HeadlessScene(Match& match);
    ~HeadlessScene();
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;

    // In the game's order around the match update: the camera before, the layers after. The
    // engine's timers run on the frame clock, which the game's frame sets before all of it.
    void BeforeMatch(std::uint32_t stepMs);
    void AfterMatch();

private:
    bool ownsDevice_ = false;
};

} // namespace z3
