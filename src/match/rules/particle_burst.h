#pragma once
#include <cstdint>
#include <vector>

#include "match/rules/match_timer.h"

namespace z3 {

class RandomGenerator;

// Pictures of the particle bursts.
enum class ParticlePicture : std::uint8_t { Plain, Turn, OnlyColours, ColoursAndGray, OnlyWhite, Figure };

// One particle sprite of a burst: a board-layer object that flies out from a cell and fades.
struct Particle {
    int x = 0, y = 0;             // centre, in 1/16 pixel
    int vx = 0, vy = 0;           // 1/16 pixel per 12 ms frame
    int frame = 0;
    int opacity = 50;
    int size = 100;               // percent
    ParticlePicture picture = ParticlePicture::Plain;
    MatchTimer timer;
};

struct ParticleLayer {
    std::vector<Particle> particles;
    void Update(std::uint32_t delta);
};

// The burst of a block that leaves by a line or a bomb, in the style of the arena (0..19), and the
// burst of a figure's block. Both draw from the match generator, so they are part of the draw
// sequence that both machines of a network match make in the same order.
void ArenaBurst(ParticleLayer& layer, int arena, int centreX, int centreY, RandomGenerator& rng);
void FigureBurst(ParticleLayer& layer, int centreX, int centreY, RandomGenerator& rng);

} // namespace z3
