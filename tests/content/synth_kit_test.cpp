// The synthesiser's filters stay finite and bounded at every cutoff and resonance, up to and past
// half the rate, while still filtering; a signal that is not finite is refused by name.
#include "content/sound_effects.h"
#include "content/sound_shapes.h"
#include "content/synth_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace z3::content {
namespace {

TEST(SynthKit, SweepFilterStaysBoundedAtEveryCutoffAndResonance) {
    for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 44100.0}) {
        for (double ratio : {0.01, 0.2, 0.36, 0.4, 0.45, 0.5, 0.7}) {
            for (double resonance : {0.0, 0.2, 0.5, 0.95}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, cutoff " << ratio << " of the rate, resonance " << resonance);
                SweepFilter filter;
                Noise noise(7);
                double peak = 0;
                for (int i = 0; i < int(rate); ++i) {
                    const double low = filter.LowPass(noise.Next(), rate, ratio * rate, resonance);
                    peak = std::max({peak, std::abs(low), std::abs(filter.BandPass())});
                }
                // Noise of full scale through at most a resonance of Q 10.
                EXPECT_LT(peak, 30.0);
            }
        }
    }
}

// The noise the drums and effects are made of, with the cutoffs that once ran away.
TEST(SynthKit, NoiseShapesStayFiniteAtHighCutoffs) {
    struct Case { double rate, from, to; };
    const Case cases[] = {{22050, 12000, 5000}, {22050, 9000, 4000}, {22050, 8000, 2000}, {16000, 6000, 2500}, {11025, 5000, 2000}, {44100, 14000, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.from << " to " << c.to);
        const Signal burst = NoiseBurst(c.rate, 0.5, c.from, c.to, 0.1, 3);
        EXPECT_TRUE(AllFinite(burst));
        EXPECT_GT(Peak(burst), 0.05);
        EXPECT_LT(Peak(burst), 3.0);
        const Signal sweep = NoiseSweep(c.rate, 0.5, c.to, c.from, c.to, 3.0, 4);
        EXPECT_TRUE(AllFinite(sweep));
        EXPECT_LT(Peak(sweep), 10.0);
    }
}

// Stable is not enough: the low-pass passes what is under its cutoff, halves what is at it (no
// resonance), and stops what is far above.
TEST(SynthKit, SweepFilterStillFilters) {
    struct Case { double hz, cutoff, lowest, highest; };
    const Case cases[] = {{100, 1000, 0.9, 1.1}, {5000, 500, 0.0, 0.02}, {1000, 1000, 0.45, 0.55}, {10000, 10500, 0.5, 1.5}};
    const double rate = 22050;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz through " << c.cutoff);
        SweepFilter filter;
        double peak = 0;
        for (int i = 0; i < int(rate); ++i) {
            const double out = filter.LowPass(std::sin(kTwoPi * c.hz * i / rate), rate, c.cutoff, 0.0);
            if (i > int(rate) / 2) peak = std::max(peak, std::abs(out));
        }
        EXPECT_GE(peak, c.lowest);
        EXPECT_LE(peak, c.highest);
    }
}

TEST(SynthKit, CheckFiniteNamesTheSound) {
    std::string error;
    EXPECT_TRUE(CheckFinite({0.0, 0.5, -1.0}, "drum \"kick\"", error));
    EXPECT_TRUE(error.empty());
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(CheckFinite({0.0, bad, 0.0}, "drum \"snare\"", error));
        EXPECT_NE(error.find("drum \"snare\""), std::string::npos) << error;
    }
    // Levelling an effect checks first: a runaway is never scaled into silence.
    Signal runaway = {0.1, std::numeric_limits<double>::infinity(), 0.2};
    error.clear();
    EXPECT_FALSE(LevelEffect(runaway, 16000, kEffectLevel, "SON/ARMED.WAV", error));
    EXPECT_NE(error.find("SON/ARMED.WAV"), std::string::npos) << error;
}

} // namespace
} // namespace z3::content
