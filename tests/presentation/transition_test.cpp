// Screen wipes: which objects a transition builds, how they move, and how long they last.
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "platform/null_backend.h"
#include "presentation/transition.h"

namespace z3 {
namespace {

Image Picture(std::uint32_t w, std::uint32_t h) {
    Image image;
    image.width = w;
    image.height = h;
    image.layout = ImageLayout::Argb32;
    image.bytesPerPixel = 4;
    // Sets all four bytes of each pixel to 0x80; 642 x 482 needs 1,237,776 bytes. The width is
    // cast first so that the product is worked out in size_t.
    image.pixels.assign(std::size_t(w) * h * 4, 0x80);
    return image;
}

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, since everything in it needs
        // the device.
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480)));
        // The state is global and a fade-in depends on its lastFadeOutKind, so a kind left by an
        // earlier test would change what this one builds.
        g_transition = {};
    }
    void TearDown() override {
        // The wipe ends first, while its layer and the device still exist; the layer goes next and
        // the device last.
        EndTransition();
        g_layers.transition.reset();
        ReleaseGraphics();
    }
    // Runs the wipe for `ms` in frames of 10 ms.
    void Run(std::uint32_t ms) {
        g_clock.frameDelta = 10;
        // One update per started 10 ms: 500 gives 50 updates, and 0 gives none.
        for (std::uint32_t t = 0; t < ms; t += 10) g_layers.transition->Update();
    }
    ObjectLayer& layer() { return *g_layers.transition; }
    // Passed to StartTransition, which can empty it, so a test that needs a picture twice must
    // fill it again.
    std::optional<Image> snapshot;
};

struct ShapeCase {
    const char* what;
    int lastFadeOut;
    int kind;
    bool fadeOut;
    bool withSnapshot;
    std::size_t objects;
    std::int32_t blendMode;
    bool showsPicture;
};

TEST_F(TransitionTest, ObjectsOfEachKind) {
    const ShapeCase cases[] = {
        {"fade-in without a picture fades from the black plane", 0, 3, false, false, 1, 3, true},
        {"a picture cut into 3 x 2 tiles on a 642 x 482 snapshot", 0, 3, false, true, 6, 1, true},
        {"after a kind-10 fade-out the fade-in is kind 10 too", 10, 3, false, true, 6, 1, true},
        {"kind 11 on one object adds", 0, 11, true, false, 1, 2, true},
        {"kind 9 is a pause with nothing to show", 0, 9, true, true, 1, 1, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row because a fade-out in the row before writes this field.
        g_transition.lastFadeOutKind = c.lastFadeOut;
        if (c.withSnapshot) snapshot = Picture(642, 482);
        StartTransition(c.kind, c.fadeOut, snapshot);
        ASSERT_EQ(layer().size(), c.objects);
        EXPECT_EQ(layer().GetAt(0)->blendMode, c.blendMode);
        EXPECT_EQ(!layer().GetAt(0)->image.name.empty(), c.showsPicture);
        if (c.withSnapshot && c.kind != 9) {
            EXPECT_FALSE(snapshot) << "the snapshot is used up";
        }
        // Kind 9 is not required to use the picture up, so it is dropped here to keep it out of a
        // later row.
        snapshot.reset();
        EndTransition();
    }
}

TEST_F(TransitionTest, FadeInAfterKindTenStaysInPlace) {
    g_transition.lastFadeOutKind = 10;
    snapshot = Picture(642, 482);
    StartTransition(3, false, snapshot);
    ScreenObject& tile = *layer().GetAt(4); // column 1, row 1
    const std::int32_t x = tile.posX.current, y = tile.posY.current;
    // Tile 4 is 254 right of and 254 below the -1, -2 where the next test finds tile 0.
    EXPECT_EQ(x, 253);
    EXPECT_EQ(y, 252);
    Run(500);
    EXPECT_EQ(tile.posX.current, x) << "a fade does not slide";
    EXPECT_EQ(tile.opacity.current, 50);
}

TEST_F(TransitionTest, SlideFourMovesUpAndLeftWhileFading) {
    snapshot = Picture(642, 482);
    StartTransition(4, false, snapshot);
    ScreenObject& tile = *layer().GetAt(0);
    EXPECT_EQ(tile.posX.current, -1);
    EXPECT_EQ(tile.posY.current, -2);
    Run(500);
    // Half of the 1000 ms carries the tile half a screen: 320 of 640 to the left and 240 of 480
    // up.
    EXPECT_EQ(tile.posX.current, -1 - 320);
    EXPECT_EQ(tile.posY.current, -2 - 240);
    EXPECT_EQ(tile.opacity.current, 50);
    Run(500);
    EXPECT_EQ(tile.posX.current, -1 - 640);
    EXPECT_TRUE(layer().AllFinished());
    EXPECT_FALSE(tile.visible) << "a finished fade-in hides its pieces";
}

struct LengthCase {
    int kind;
    bool fadeOut;
    std::uint32_t lastsMs;
};

TEST_F(TransitionTest, HowLongEachLasts) {
    const LengthCase cases[] = {{9, true, 500}, {10, true, 1000}, {2, false, 1000}, {8, true, 0}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.kind);
        StartTransition(c.kind, c.fadeOut, snapshot);
        // With a length of 0 the layer must be finished before any update; lastsMs - 10 would also
        // wrap round, as it is unsigned.
        if (c.lastsMs > 0) {
            // Stopping one frame short pins the length to 10 ms: kind 9 still runs at 490 and is
            // over at 500.
            Run(c.lastsMs - 10);
            EXPECT_FALSE(layer().AllFinished());
            Run(10);
        }
        EXPECT_TRUE(layer().AllFinished());
        if (c.fadeOut) {
            EXPECT_EQ(g_transition.lastFadeOutKind, c.kind);
        }
        EndTransition();
    }
}

TEST_F(TransitionTest, EndLetsEveryPictureGo) {
    snapshot = Picture(642, 482);
    StartTransition(0, false, snapshot);
    ASSERT_NE(FindSpriteGroup("DECOR-TRANSITION0"), nullptr);
    EndTransition();
    EXPECT_TRUE(layer().empty());
    // rfind with position 0 looks only at the start of the name, so a result of 0 means that the
    // prefix is there.
    for (const auto& [name, group] : g_spriteGroupBank.items()) EXPECT_NE(name.rfind("DECOR-TRANSITION", 0), 0u) << name;
    for (const auto& [name, entry] : g_texturePool.items()) EXPECT_NE(name.rfind("DECOR-TRANSITION", 0), 0u) << name;
    StartTransition(10, true, snapshot);
    ASSERT_NE(g_meshBank.Find("DECOR-TRANSITION"), nullptr);
    EndTransition();
    EXPECT_EQ(g_meshBank.Find("DECOR-TRANSITION"), nullptr);
}

} // namespace
} // namespace z3
