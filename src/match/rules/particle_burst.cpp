/*
 * Creates bursts of particles around a point and moves them until they fade. The arena or figure
 * entry point picks a style, and a shared routine turns it into particles spread over a circle
 * with random speed, size and first picture frame. The layer then advances each particle on its
 * own timer, so the outcome depends on the generator during creation but not during updates.
 */
#include "match/rules/particle_burst.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/random_generator.h"

namespace z3 {

namespace {

// In each style used here count times angleStep is 360, which spreads the particles evenly over a
// full circle. pictureCount says how many entries of pictures are filled and must be at least 1,
// since it is used as a divisor.
struct BurstStyle {
    int count;
    int angleStep;
    std::array<ParticlePicture, 3> pictures;
    int pictureCount;
};

using P = ParticlePicture;
// One burst style per arena: how many particles, how far apart, and which pictures they cycle.
constexpr std::array<BurstStyle, 20> kStyles = {{
    {8, 45, {P::Plain}, 1},                                   // 0
    {6, 60, {P::Turn}, 1},                                    // 1
    {8, 45, {P::Plain}, 1},                                   // 2
    {10, 36, {P::Plain}, 1},                                  // 3
    {12, 30, {P::Plain}, 1},                                  // 4
    {8, 45, {P::OnlyColours}, 1},                             // 5
    {8, 45, {P::ColoursAndGray}, 1},                          // 6
    {10, 36, {P::OnlyColours}, 1},                            // 7
    {6, 60, {P::OnlyColours}, 1},                             // 8
    {10, 36, {P::ColoursAndGray}, 1},                         // 9
    {8, 45, {P::OnlyWhite}, 1},                               // 10
    {12, 30, {P::OnlyColours}, 1},                            // 11
    {6, 60, {P::OnlyWhite}, 1},                               // 12
    {12, 30, {P::ColoursAndGray}, 1},                         // 13
    {8, 45, {P::OnlyWhite, P::ColoursAndGray}, 2},            // 14
    {10, 36, {P::OnlyWhite}, 1},                              // 15
    {8, 45, {P::OnlyColours}, 1},                             // 16
    {9, 40, {P::ColoursAndGray, P::OnlyColours, P::Turn}, 3}, // 17
    {6, 60, {P::ColoursAndGray}, 1},                          // 18
    {8, 45, {P::ColoursAndGray}, 1},                          // 19
}};

constexpr int kPictureFrames = 35;
constexpr int kLifeTicks = 40;  // 12-ms frames until a particle has faded
constexpr double kPi = 3.14159265358979323846;

void Burst(ParticleLayer& layer, const BurstStyle& style, int cx, int cy, RandomGenerator& rng) {
    // One draw sets the angle of the whole burst and each particle takes two more, so 8 particles
    // cost 17 draws. Changing that number or order shifts every later result of the generator.
    const int start = static_cast<int>(rng.Next() % 360);
    for (int i = 0; i < style.count; ++i) {
        Particle p;
        p.picture = style.pictures[static_cast<std::size_t>(i % style.pictureCount)];
        p.frame = static_cast<int>(rng.Next() % kPictureFrames);
        const std::uint32_t motion = rng.Next();
        // Speed comes out as 16 to 63, which is 1 to just under 4 pixels per step. The size below
        // uses higher bits of the same draw and gives 60 to 119 percent.
        const int speed = 16 + static_cast<int>(motion % 48);
        p.size = 60 + static_cast<int>((motion >> 8) % 60);
        // With start 350 and a step of 45, particle 1 gets 395 % 360 = 35 degrees.
        const double a = (start + i * style.angleStep) % 360 * kPi / 180.0;
        p.x = cx * 16;
        p.y = cy * 16;
        p.vx = static_cast<int>(std::lround(std::cos(a) * speed));
        // Negated because y grows downwards on the board.
        p.vy = -static_cast<int>(std::lround(std::sin(a) * speed));
        p.timer.Reset(12, true);
        layer.particles.push_back(p);
    }
}

} // namespace

void ArenaBurst(ParticleLayer& layer, int arena, int centreX, int centreY, RandomGenerator& rng) {
    Burst(layer, kStyles[static_cast<std::size_t>(std::clamp(arena, 0, 19))], centreX, centreY, rng);
}

void FigureBurst(ParticleLayer& layer, int centreX, int centreY, RandomGenerator& rng) {
    Burst(layer, {6, 60, {P::Figure}, 1}, centreX, centreY, rng);
}

void ParticleLayer::Update(std::uint32_t delta) {
    for (Particle& p : particles) {
        p.timer.Advance(delta);
        for (std::uint32_t n = p.timer.Step(); n > 0; --n) {
            p.x += p.vx;
            p.y += p.vy;
            p.frame = (p.frame + 1) % kPictureFrames;
            p.opacity -= 50 / kLifeTicks + 1;
        }
    }
    // Removal waits until the loop is over, so the vector does not change while it is being
    // walked.
    std::erase_if(particles, [](const Particle& p) { return p.opacity <= 0; });
}

} // namespace z3
