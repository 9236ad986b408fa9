#pragma once
#include <array>
#include <cstdint>

#include "gfx/screen_object.h"
#include "match/scene/sprite_pool.h"

namespace z3 {

class Match;

// "PLAY!": the start banner of the rules, seen through the camera as it flies from the viewer into
// the arena leaving a turning trail, then fades; and for each board the end count "3", "2", "1"
// over the board, with the board cover that lights up a winner's grid or darkens a loser's.
class MatchBanners : public ScreenObject {
public:
    explicit MatchBanners(const Match& match);
    void Update() override;
    void Draw() override;

    const SpritePool& World() const { return world_; }
    const SpritePool& Flat() const { return flat_; }

private:
    struct Trail {
        int depth = 0;
        int age = 0;      // ms
        int angle = 0;
    };
    const Match* match_;
    int trailsSeen_ = 0;
    std::array<Trail, 16> trails_{};
    int trailCount_ = 0;
    SpritePool world_;   // the start banner and its trail, through the camera
    SpritePool flat_;    // the end counts and covers, on the screen
};

} // namespace z3
