#pragma once
// The screens around the matches on the bookkeeping graphics backend: the content tables, the
// game record, the generators and the layers are put back after each test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/lookup_tables.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"

namespace z3::test {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480)));
        savedTables_ = std::make_unique<GameTables>(g_tables);
        savedGame_ = g_game;
        savedClock_ = g_clock;
        // The trigonometry the motions use, as the pack's tables hold it.
        for (int d = 0; d < 360; ++d) {
            const double a = d * std::numbers::pi / 180.0;
            SinTable[std::size_t(d)] = static_cast<std::int32_t>(std::lround(std::sin(a) * 65536.0));
            CosTable[std::size_t(d)] = static_cast<std::int32_t>(std::lround(std::cos(a) * 65536.0));
        }
        BuildColourTables();
        MatchRandom.Seed(7);
        LocalRandom.Seed(11);
        g_clock.fixedStep = 10;
        ScreenResult = 0;
    }
    void TearDown() override {
        g_layers.main.Clear();
        g_layers.overlay.Clear();
        g_layers.camera.reset();
        EmptyAllBanks();
        ReleaseGraphics();
        g_tables = *savedTables_;
        g_game = savedGame_;
        g_clock = savedClock_;
        ScreenResult = 0;
    }

    // Frames of 10 ms, as the flow runs them: the clock, then the layers.
    void Run(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) Frame();
    }
    void Frame() {
        BeginFrame();
        g_clock.frameDelta = 10;
        g_layers.main.Update();
        g_layers.overlay.Update();
    }

    static std::vector<TextObject*> Texts(const ObjectLayer& layer) {
        std::vector<TextObject*> texts;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            if (auto* t = dynamic_cast<TextObject*>(layer.GetAt(i))) texts.push_back(t);
        }
        return texts;
    }
    static std::vector<std::string> TextsOf(const ObjectLayer& layer) {
        std::vector<std::string> out;
        for (TextObject* t : Texts(layer)) out.push_back(t->text);
        return out;
    }

private:
    std::unique_ptr<GameTables> savedTables_;
    GameState savedGame_;
    FrameClock savedClock_;
};

} // namespace z3::test
