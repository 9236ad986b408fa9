#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/rules/match_constants.h"

namespace z3 {

class PlayerBoard;

// A scripted player: a loop of presses and waits that feeds a board's action keys, one frame at a
// time. Text form, tokens separated by spaces or commas:
//   L R P D   press LEFT, RIGHT, PERMUTE or DOWN in the current frame (any case; "LLP" is three)
//   wN        wait N frames (1..100000);  "."  wait one frame
// The script starts over when it reaches its end. A script without any wait waits one frame
// at its end, so every loop takes at least one frame.
struct InputScript {
    struct Step {
        bool press;
        Action action;
        std::uint32_t frames;
    };
    std::vector<Step> steps;
    std::size_t position = 0;
    std::uint32_t waitLeft = 0;

    // Feeds the presses due this frame into the board's action keys.
    void Feed(PlayerBoard& board);
};

struct ScriptParse {
    std::optional<InputScript> script;
    std::string error;   // names the token that could not be read
};

ScriptParse ParseInputScript(std::string_view text);

} // namespace z3
