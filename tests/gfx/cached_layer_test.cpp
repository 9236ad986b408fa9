// A kept layer on a real OpenGL context: the frame it puts back is the frame drawing gives, pixel
// for pixel, in one draw; anything that changes what it shows, or drawing before it, draws again.
#include <gtest/gtest.h>

#include "support/offscreen_device.h"
#include "gfx/cached_layer.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/texture_bank.h"
#include "platform/window.h"

namespace z3 {
namespace {

class CachedLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "cached layer test"));
        // A pattern that shows any shift or blend: a gradient with half-transparent pixels.
        auto image = MakeImage32(16, 16);
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < 16; ++y)
            for (std::uint32_t x = 0; x < 16; ++x) image->SetPixel32(x, y, ((x * 16 + 8) << 24) | (x * 15 << 16) | (y * 15 << 8) | 0x40);
        ImageList frames{*image};
        ASSERT_NE(BuildAtlas("TILE", frames, false, false), nullptr);
        ASSERT_TRUE(CreateSpriteMesh("TILE", "TILE", {}));
        ASSERT_NE(RegisterSpriteGroup("TILE", "TILE", 1, 0), nullptr);
        // A big turned sprite under two small blended ones.
        back_ = Add(320, 240, 2500);
        back_->rotZ.Set(20);
        back_->alwaysBlend = false;
        Add(100, 120, 300);
        Add(400, 300, 500)->blendMode = 2;
    }
    void TearDown() override {
        cached_.layer.Clear();
        EmptyAllBanks();
        ReleaseGraphics();
        window_.reset();
    }

    ScreenObject* Add(int x, int y, int scale) {
        ScreenObject* o = cached_.layer.Make();
        o->SetImage("TILE");
        o->screenSpace = true;
        o->Place(x, y);
        o->scale.Set(scale);
        return o;
    }

    // One frame: whatever comes first, the kept layer, a sprite over it; the frame's pixels.
    std::vector<std::uint32_t> Frame(const std::function<void()>& before = {}) {
        draws_ = g_gfx.backend->counters().draws;
        RenderFrame([&] {
            if (before) before();
            cached_.Draw();
        });
        draws_ = g_gfx.backend->counters().draws - draws_;
        return g_gfx.backend->ReadBackBuffer(g_gfx.gameViewport);
    }

    std::unique_ptr<Window> window_;
    CachedLayer cached_;
    ScreenObject* back_ = nullptr;
    std::uint64_t draws_ = 0;
};

TEST_F(CachedLayerTest, PutsBackTheDrawnPixelsInOneDraw) {
    const auto drawn = Frame();
    EXPECT_EQ(cached_.redraws, 1u);
    EXPECT_GE(draws_, 3u);
    const auto kept = Frame();
    EXPECT_EQ(cached_.restores, 1u);
    EXPECT_EQ(draws_, 1u);
    ASSERT_EQ(kept.size(), drawn.size());
    EXPECT_TRUE(kept == drawn) << "the kept frame differs from the drawn one";

    g_keepStaticLayers = false;
    const auto redrawn = Frame();
    g_keepStaticLayers = true;
    EXPECT_EQ(cached_.restores, 1u);
    EXPECT_GE(draws_, 3u);
    EXPECT_TRUE(redrawn == drawn);
}

TEST_F(CachedLayerTest, DrawsAgainWhenWhatItShowsChanges) {
    const auto first = Frame();
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"moved", [&] { back_->posX.Place(321); }, [&] { back_->posX.Place(320); }},
        {"faded", [&] { back_->opacity.Set(50); }, [&] { back_->opacity.Set(100); }},
        {"hidden", [&] { back_->visible = false; }, [&] { back_->visible = true; }},
        {"another frame", [&] { back_->image.frame = 1; }, [&] { back_->image.frame = 0; }},
        {"camera", [&] { g_gfx.cameraView[3][0] = 1.0f; }, [&] { g_gfx.cameraView[3][0] = 0.0f; }},
    };
    for (const Change& c : changes) {
        const std::uint32_t redraws = cached_.redraws;
        c.apply();
        Frame();
        EXPECT_EQ(cached_.redraws, redraws + 1) << c.what;
        c.undo();
        const auto back = Frame();
        EXPECT_EQ(cached_.redraws, redraws + 2) << c.what << ", undone";
        EXPECT_TRUE(back == first) << c.what << ", undone";
    }
}

TEST_F(CachedLayerTest, KeepsNothingItCannotJudge) {
    Frame();
    // Something drawn before it: the back buffer is no longer the cleared one.
    ScreenObject first;
    first.SetImage("TILE");
    first.screenSpace = true;
    first.Place(10, 10);
    Frame([&] { first.Draw(); });
    Frame([&] { first.Draw(); });
    EXPECT_EQ(cached_.restores, 0u);
    EXPECT_GE(draws_, 4u);

    // An object that draws itself: the layer cannot tell what it shows.
    struct OwnDraw : ScreenObject {
        void Draw() override { ScreenObject::Draw(); }
    };
    cached_.layer.Make<OwnDraw>()->SetImage("TILE");
    Frame();
    Frame();
    EXPECT_EQ(cached_.restores, 0u);
    EXPECT_GE(draws_, 4u);
}

// A kept layer inside a kept one: what changes in the outer one alone draws over the inner one
// put back in one copy; a change inside, or an inner layer invalidated, draws both. Every frame
// is the frame drawing everything gives.
TEST_F(CachedLayerTest, AKeptLayerInsideComesBackUnderWhatChanged) {
    CachedLayer outer;
    auto* inner = outer.layer.Make<CachedLayer>();
    *inner->layer.Make() = *back_;          // the big turned sprite, inside
    ScreenObject* over = outer.layer.Make();
    *over = *cached_.layer.GetAt(1);        // a small one over it
    const auto frame = [&] {
        draws_ = g_gfx.backend->counters().draws;
        RenderFrame([&] { outer.Draw(); });
        draws_ = g_gfx.backend->counters().draws - draws_;
        return g_gfx.backend->ReadBackBuffer(g_gfx.gameViewport);
    };
    const auto drawnWhole = [&] {
        g_keepStaticLayers = false;
        const auto pixels = frame();
        g_keepStaticLayers = true;
        return pixels;
    };
    const auto drawn = frame();
    EXPECT_EQ(inner->redraws, 1u);
    EXPECT_TRUE(frame() == drawn);
    EXPECT_EQ(outer.restores, 1u);
    EXPECT_EQ(draws_, 1u);

    over->posX.Place(over->posX.current + 5);
    const std::uint32_t innerRestores = inner->restores;
    const auto moved = frame();
    EXPECT_EQ(inner->restores, innerRestores + 1);
    EXPECT_EQ(draws_, 2u) << "the inner copy and the object that moved";
    EXPECT_TRUE(moved == drawnWhole());

    ScreenObject* under = inner->layer.GetAt(0);
    under->rotZ.Set(under->rotZ.current + 7);
    const std::uint32_t innerRedraws = inner->redraws, outerRedraws = outer.redraws;
    const auto turned = frame();
    EXPECT_EQ(inner->redraws, innerRedraws + 1);
    EXPECT_EQ(outer.redraws, outerRedraws + 1);
    EXPECT_TRUE(turned == drawnWhole());

    frame();
    frame();
    inner->Invalidate();
    const std::uint32_t before = outer.redraws;
    frame();
    EXPECT_EQ(outer.redraws, before + 1) << "an inner layer with nothing kept draws the outer one too";
}

TEST_F(CachedLayerTest, AResizedBackBufferDrawsAgain) {
    const auto drawn = Frame();
    NotifyResized(800, 600);
    Frame();
    EXPECT_EQ(cached_.redraws, 2u);
    NotifyResized(640, 480);
    EXPECT_TRUE(Frame() == drawn);
    EXPECT_EQ(cached_.redraws, 3u);
    EXPECT_TRUE(Frame() == drawn);
    EXPECT_EQ(cached_.restores, 1u);
}

} // namespace
} // namespace z3
