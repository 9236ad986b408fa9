#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace z3 {

struct SpriteFrame {
    std::string textureName;
    std::int32_t index = 0;     // frame within that texture
    std::int32_t duration = 10; // ms
};

// The frames an object's image name stands for.
struct SpriteGroup {
    std::vector<SpriteFrame> frames;
    bool perFrameTiming = false; // frame animation takes each frame's own duration
};

} // namespace z3
