// The states the renderer sets for each attribute, recorded by the null backend, and the filter
// tables that set those attributes from data.
#include <gtest/gtest.h>

#include <numbers>

#include "gfx/filter_table.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/renderer.h"
#include "gfx/screen_object.h"
#include "gfx/texture_bank.h"
#include "platform/null_backend.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// Every test starts from a 640 x 480 null device holding atlas and mesh "A" (two frames, with a
// grey copy of the texture) and atlas and mesh "B" (one frame). A mesh and its texture share a
// name, so one string finds both. The device is global, so TearDown releases it before the next
// test makes its own.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480)));
        // DrawWith and the tests read the recorded list, so recording has to be on before the
        // first draw.
        backend().RecordDraws(true);
        auto image = MakeImage32(16, 16);
        ASSERT_NE(BuildAtlas("A", {*image, *image}, false, false), nullptr);
        ASSERT_TRUE(MakeGreyTexture(*FindTexture("A")));
        ASSERT_TRUE(CreateSpriteMesh("A", "A", {}));
        ASSERT_NE(BuildAtlas("B", {*image}, false, false), nullptr);
        ASSERT_TRUE(CreateSpriteMesh("B", "B", {}));
    }
    void TearDown() override { ReleaseGraphics(); }
    NullBackend& backend() { return static_cast<NullBackend&>(*g_gfx.backend); }

    // Draws frame 0 of the named mesh under the given attributes and returns the states recorded
    // with that one draw. The reference points into the recorded list, which the next call clears:
    // a caller that needs the states after another draw must copy them.
    const NullBackend::States& DrawWith(const RenderAttributes& a, const std::string& name = "A") {
        g_renderAttributes = a;
        backend().ClearDraws();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(DrawMesh(*g_meshBank.Find(name), FindTexture(name), 0));
        EXPECT_EQ(backend().draws().size(), 1u);
        return backend().draws().back().states;
    }
};

TEST_F(RendererTest, BlendStatesByModeAndOpacity) {
    struct Case {
        int mode;
        bool alwaysBlend;
        float opacity;
        bool blend;
        BlendFactor src, dst;
        BlendOp op;
    };
    // Mode 1 goes unblended only at full opacity without alwaysBlend; 99 is already enough to turn
    // blending on. In modes 2 and 3 the source factor is One while the sprite is opaque, and
    // SrcAlpha once alwaysBlend (mode 2 row) or a lower opacity (mode 3 row) makes alpha count.
    const Case cases[] = {
        {1, false, 100, false, {}, {}, {}},
        {1, false, 99, true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendOp::Add},
        {1, true, 100, true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendOp::Add},
        {2, false, 100, true, BlendFactor::One, BlendFactor::One, BlendOp::Add},
        {2, true, 100, true, BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::Add},
        {3, false, 100, true, BlendFactor::One, BlendFactor::One, BlendOp::ReverseSubtract},
        {3, false, 50, true, BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::ReverseSubtract},
    };
    for (const Case& c : cases) {
        RenderAttributes a;
        a.blendMode = c.mode;
        a.alwaysBlend = c.alwaysBlend;
        a.opacity = c.opacity;
        const auto& s = DrawWith(a);
        const std::string what = "mode " + std::to_string(c.mode) + " opacity " + std::to_string(c.opacity);
        EXPECT_EQ(s.blend, c.blend) << what;
        // With blending off the factors have no effect, so the empty ones in the first row are
        // never compared.
        if (!c.blend) continue;
        EXPECT_EQ(s.blendSource, c.src) << what;
        EXPECT_EQ(s.blendDestination, c.dst) << what;
        EXPECT_EQ(s.blendOp, c.op) << what;
        EXPECT_FLOAT_EQ(s.material.a, c.opacity / 100) << what;
    }
    // An unknown mode leaves the blend states as they were.
    RenderAttributes add;
    // Mode 2 leaves One as the destination factor, where mode 1 would set InvSrcAlpha. Finding One
    // after the draw in mode 7 therefore shows a value carried over, not a fallback to mode 1.
    // ClearDraws empties the list between the two draws but not the backend's current states.
    add.blendMode = 2;
    DrawWith(add);
    RenderAttributes odd;
    odd.blendMode = 7;
    const auto& s = DrawWith(odd);
    EXPECT_TRUE(s.blend);
    EXPECT_EQ(s.blendDestination, BlendFactor::One);
}

TEST_F(RendererTest, StagesForColourModesBrightnessAndUnlit) {
    RenderAttributes a;
    a.alwaysBlend = false;
    a.colour = 0x40FF8000u;
    a.colourMode = 1;
    // A copy, since s is compared after the call and then refilled by later draws that clear the
    // recorded list.
    auto s = DrawWith(a);
    EXPECT_EQ(s.stages[0].colourOp, StageOp::BlendFactorAlpha);
    EXPECT_EQ(s.stages[0].alphaOp, StageOp::SelectArg1);
    EXPECT_EQ(s.textureFactor, 0xBF000000u) << "factor alpha 255 - 64, no grey";
    EXPECT_EQ(s.stages[1].colourOp, StageOp::Disable);
    // The colour is split: its red, green and blue go to the material (0x80 is 128, so green is
    // 128 / 255), while its alpha goes inverted into the texture factor.
    EXPECT_FLOAT_EQ(s.material.r, 1.0f);
    EXPECT_FLOAT_EQ(s.material.g, 128.0f / 255);

    a.colourMode = 7; // MOD_GRAY
    // With a colour mode on stage 0, brightness moves to stage 1 and works on that stage's result,
    // which is why its first argument is Current.
    a.brightness = -100;
    a.opacity = 50;
    s = DrawWith(a);
    EXPECT_EQ(s.stages[0].colourOp, StageOp::Modulate);
    EXPECT_EQ(s.stages[0].alphaOp, StageOp::Modulate);
    EXPECT_EQ(s.stages[1].colourOp, StageOp::Subtract);
    EXPECT_EQ(s.stages[1].colourArg1, StageArg::Current);
    // The sign of the brightness picks the operation, Subtract here and Add for 200 below, and its
    // size fills the three colour bytes of the factor: 100 gives 0x7F (127) in each, 200 gives
    // 0xFF (255).
    EXPECT_EQ(s.textureFactor, 0x007F7F7Fu);
    // Mode 7 binds the grey copy made in SetUp in place of the entry's ordinary texture.
    EXPECT_EQ(s.texture, FindTexture("A")->greyTexture.get());

    a = {};
    a.alwaysBlend = false;
    a.brightness = 200; // opaque, no colour mode: brightness takes stage 0 on the texture
    s = DrawWith(a);
    EXPECT_EQ(s.stages[0].colourOp, StageOp::Add);
    EXPECT_EQ(s.stages[0].colourArg1, StageArg::Texture);
    EXPECT_EQ(s.stages[1].colourOp, StageOp::Disable);
    EXPECT_EQ(s.textureFactor, 0x00FFFFFFu);
    EXPECT_EQ(s.texture, FindTexture("A")->texture.get());

    a = {};
    // Only this flag differs from the defaults, yet it also turns lighting off and makes stage 0
    // take the vertex colour instead of the texture.
    a.stencilWriter = true;
    s = DrawWith(a);
    EXPECT_FALSE(s.lighting);
    EXPECT_EQ(s.stages[0].colourArg1, StageArg::Diffuse);
    EXPECT_EQ(s.stencil, StencilMode::Write);
    a = {};
    a.lit = false;
    a.stencilMasked = true;
    a.alphaTest = false;
    s = DrawWith(a);
    EXPECT_FALSE(s.lighting);
    EXPECT_EQ(s.stencil, StencilMode::Masked);
    EXPECT_FALSE(s.alphaTest);
    EXPECT_EQ(s.cull, CullMode::None);
}

TEST_F(RendererTest, WorldMatrixAndProjections) {
    RenderAttributes a;
    a.x = 320;
    a.y = 240;
    a.z = 7;
    // Pixel (320, 240) is the middle of a 640 x 480 screen, so its centred position is 0 on both
    // axes and only the half-pixel shift of -0.5 remains.
    glm::mat4 w = AttributesWorldMatrix(a, 640, 480);
    EXPECT_FLOAT_EQ(w[3][0], -0.5f);
    EXPECT_FLOAT_EQ(w[3][1], -0.5f);
    EXPECT_FLOAT_EQ(w[3][2], 7.0f);
    a.screenSpace = true;
    a.scaleX = 200;
    a.rotZ = 90;
    w = AttributesWorldMatrix(a, 640, 480);
    EXPECT_FLOAT_EQ(w[3][2], 1.0f) << "screen space draws at depth 1";
    // Scale first, then the quarter turn: x goes to y, doubled.
    const glm::vec4 p = w * glm::vec4(1, 0, 0, 1);
    // Scales are percentages: (1, 0) becomes (2, 0) at 200, the turn by 90 degrees makes it (0,
    // 2), and the shift of -0.5 on each axis gives (-0.5, 1.5). Turning before scaling would leave
    // the length at 1.
    EXPECT_NEAR(p.x, -0.5f, 1e-5);
    EXPECT_NEAR(p.y, 1.5f, 1e-5);
    // Order 0 applies X first, then Y; order 2 Y first.
    RenderAttributes r;
    r.screenCoords = false;
    r.rotX = 90;
    r.rotY = 90;
    // The vector's w is 0, so translation drops out and only the rotations show.
    const glm::vec4 xy = AttributesWorldMatrix(r, 640, 480) * glm::vec4(0, 1, 0, 0);
    r.rotationOrder = 2;
    const glm::vec4 yx = AttributesWorldMatrix(r, 640, 480) * glm::vec4(0, 1, 0, 0);
    EXPECT_NEAR(xy.x, 1.0f, 1e-5) << "y -> z by X, then z -> x by Y";
    EXPECT_NEAR(yx.z, 1.0f, 1e-5) << "Y leaves y, then X turns it to z";

    const glm::mat4 camera = PerspectiveFovLH(1.0f, 4.0f / 3, 1, 100);
    // The view is a pure translation, so a draw that removes the translation must end up with
    // exactly the identity.
    SetCamera(camera, camera, TranslationMatrix(5, 6, 7));
    RenderAttributes s;
    s.screenSpace = true;
    // DrawWith gives the states at the moment of the draw, backend().states() those in force
    // afterwards. Comparing the two shows both the temporary projection and its undoing.
    EXPECT_EQ(DrawWith(s).projection, OrthoLH(640, 480, 0, 1));
    EXPECT_EQ(backend().states().projection, camera) << "camera restored after a screen-space draw";
    RenderAttributes n;
    n.noWorldTransform = true;
    // An offset that would show up in the world matrix if noWorldTransform did not make the draw
    // ignore it.
    n.x = 100;
    const auto& st = DrawWith(n);
    EXPECT_EQ(st.world, glm::mat4(1.0f));
    EXPECT_EQ(st.view, glm::mat4(1.0f)) << "the camera's view without its translation";
    // Such a draw also brings its own projection, with a 90 degree field of view, in place of the
    // camera's.
    EXPECT_EQ(st.projection, PerspectiveFovLH(std::numbers::pi_v<float> / 2, 640.0f / 480, 1, 10000));
    // Afterwards the projection is the camera's again, but the view keeps the form without
    // translation.
    EXPECT_EQ(backend().states().view, glm::mat4(1.0f));
    EXPECT_EQ(backend().states().projection, camera);
}

TEST_F(RendererTest, CachesSkipRepeatedTextureAndStream) {
    RenderFrame([&] {
        RenderAttributes a;
        g_renderAttributes = a;
        // Frames 0, 1 and 0 of one mesh: they differ only in the first vertex, so texture and
        // vertex buffer are set once for all three.
        for (int i = 0; i < 3; ++i) DrawMesh(*g_meshBank.Find("A"), FindTexture("A"), i % 2);
        DrawMesh(*g_meshBank.Find("B"), FindTexture("B"), 0);
        DrawMesh(*g_meshBank.Find("A"), FindTexture("A"), 1);
        EXPECT_FALSE(DrawMesh(*g_meshBank.Find("B"), FindTexture("B"), 1)) << "no such frame";
    });
    // A, B, A, then B again for the failed draw (its states are set before the mesh refuses).
    EXPECT_EQ(g_rendererCaches.textureSwitches, 4u);
    // The buffers go A, B, A. The refused draw of B stops before it reaches its buffer, so it adds
    // a texture switch but no stream switch.
    EXPECT_EQ(g_rendererCaches.streamSwitches, 3u);
    const auto& draws = backend().draws();
    ASSERT_EQ(draws.size(), 5u);
    // Each variant is a quad of four vertices, so frame 1 begins at 4 x 4 = 16.
    EXPECT_EQ(draws[1].firstVertex, 16u) << "frame 1 after frame 0's four mirror variants";
    // A new frame forgets: its first draw sets both again.
    RenderFrame([&] { DrawMesh(*g_meshBank.Find("B"), FindTexture("B"), 0); });
    EXPECT_EQ(g_rendererCaches.textureSwitches, 1u);
    EXPECT_EQ(g_rendererCaches.streamSwitches, 1u);
}

// Point sampling reads what bilinear filtering reads only where pixel centres fall on texel
// centres; everywhere else the frame is filtered.
TEST_F(RendererTest, FramesDrawnPixelForPixelAreSampledPointForPoint) {
    struct Case {
        const char* what;
        const char* mesh;
        bool screenSpace;
        float x, scale, turn;
        TextureFilter filter;
    };
    // The first row meets every condition for point sampling; each later row breaks exactly one of
    // them and must fall back to Linear.
    const Case cases[] = {
        {"screen, own size, whole place", "A", true, 10, 100, 0, TextureFilter::Point},
        {"in the world", "A", false, 10, 100, 0, TextureFilter::Linear},
        {"between pixels", "A", true, 10.5f, 100, 0, TextureFilter::Linear},
        {"scaled", "A", true, 10, 120, 0, TextureFilter::Linear},
        {"turned", "A", true, 10, 100, 90, TextureFilter::Linear},
    };
    for (const Case& c : cases) {
        RenderAttributes a;
        a.screenSpace = c.screenSpace;
        a.x = c.x;
        a.scaleX = a.scaleY = c.scale;
        a.rotZ = c.turn;
        EXPECT_EQ(DrawWith(a, c.mesh).filter, c.filter) << c.what;
    }
    // Sprites of one run that differ in it are drawn apart, each with its own filter.
    RegisterSpriteGroup("A", "A", 2, 0);
    std::vector<ScreenObject> objects(3);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i].SetImage("A", 0);
        objects[i].screenSpace = true;
        objects[i].Place(static_cast<std::int32_t>(20 * i), 10);
    }
    // Only the last object is scaled. The first two stay one run of 2 x 2 = 4 triangles with point
    // sampling, and the third gets a filtered draw of its own.
    objects[2].scale.Set(150);
    backend().ClearDraws();
    RenderFrame([&] { DrawObjectsBatched(objects); });
    const auto& draws = backend().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitiveCount, 4u);
    EXPECT_EQ(draws[0].states.filter, TextureFilter::Point);
    EXPECT_EQ(draws[1].states.filter, TextureFilter::Linear);
    // A screen drawn point for point everywhere leaves nothing to choose.
    g_gfx.bilinearAllowed = false;
    EXPECT_EQ(DrawWith(RenderAttributes{}).filter, TextureFilter::Point);
}

TEST_F(RendererTest, ImageFrameNeedsGroupMeshAndTexture) {
    RegisterSpriteGroup("WALK", "A", 2, 0);
    RegisterSpriteGroup("LOST", "NOPE", 1, 0);
    backend().ClearDraws();
    // Of these five calls only the first draws. WALK has frames 0 and 1, so 2 is past its end;
    // LOST is a group whose mesh does not exist; the last two names have no group. Each failure is
    // silent and leaves no draw behind.
    DrawImageFrame("WALK", 1);
    DrawImageFrame("WALK", 2);
    DrawImageFrame("LOST", 0);
    DrawImageFrame("", 0);
    DrawImageFrame("UNKNOWN", 0);
    ASSERT_EQ(backend().draws().size(), 1u);
    EXPECT_EQ(backend().draws()[0].firstVertex, 16u);

    ScreenObject o;
    o.Place(10, 20, 3);
    o.scale.Set(150);
    o.usePivotOffset = true;
    o.pivotOffset[0] = 0.5f;
    o.pivotOffset[1] = -0.5f;
    o.colourMode = 6;
    o.flipY = true;
    // The pivot offset is added to the place unscaled: 10 + 0.5 = 10.5 and 20 - 0.5 = 19.5,
    // although the scale is 150. The single scale also fills scaleY.
    LoadRenderAttributes(o);
    EXPECT_FLOAT_EQ(g_renderAttributes.x, 10.5f);
    EXPECT_FLOAT_EQ(g_renderAttributes.y, 19.5f);
    EXPECT_FLOAT_EQ(g_renderAttributes.z, 3.0f);
    EXPECT_FLOAT_EQ(g_renderAttributes.scaleY, 150.0f);
    EXPECT_EQ(g_renderAttributes.colourMode, 6);
    EXPECT_TRUE(g_renderAttributes.flipY);
}

TEST_F(RendererTest, QuadMeshDrawsItsVertexColourUnlit) {
    ASSERT_TRUE(CreateQuadMesh("FADE", 640, 480, 0x80102030u));
    const Mesh* quad = g_meshBank.Find("FADE");
    const auto* buffer = backend().FindBuffer(quad->buffer.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->format, VertexFormat::Coloured);
    // The last vertex is the bottom right corner. The quad hangs from its origin with y pointing
    // up, so the height appears as -480.
    EXPECT_EQ(buffer->coloured[3].x, 640);
    EXPECT_EQ(buffer->coloured[3].y, -480);
    EXPECT_EQ(buffer->coloured[3].colour, 0x80102030u);
    RenderAttributes a;
    a.lit = false;
    g_renderAttributes = a;
    // A null texture is accepted for a mesh that needs none, and the backend is left with texture
    // 0.
    EXPECT_TRUE(DrawMesh(*quad, nullptr, 0));
    EXPECT_EQ(backend().states().texture, 0u);
}

// Runs of sprites that share mesh, texture and states are one draw each; a sprite that differs
// ends the run, so the order on screen stays the one given.
TEST_F(RendererTest, BatchingDrawsRunsOfAlikeSpritesOnceAndKeepsTheirOrder) {
    RegisterSpriteGroup("A", "A", 2, 0);
    RegisterSpriteGroup("B", "B", 1, 0);
    auto sprite = [](const char* picture, std::int32_t frame, std::int32_t x) {
        ScreenObject o;
        o.SetImage(picture, frame);
        o.screenSpace = true;
        o.Place(x, 10);
        return o;
    };
    std::vector<ScreenObject> objects = {sprite("A", 0, 0), sprite("A", 1, 20), sprite("A", 0, 40),
                                         sprite("B", 0, 60), sprite("A", 1, 80), sprite("A", 0, 100)};
    objects[5].opacity.Set(50);   // another material: a run of its own
    backend().ClearDraws();
    DrawObjectsBatched(objects);
    const auto& draws = backend().draws();
    // The runs are sprites 0 to 2, then B, then A at 80, then the half-opaque A at 100. Different
    // frames of one atlas may share a run, but the A after B may not join the earlier A's, or it
    // would be drawn beneath B.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].primitiveCount, 6u) << "three sprites, two triangles each";
    EXPECT_EQ(draws[1].primitiveCount, 2u);
    EXPECT_EQ(draws[2].primitiveCount, 2u);
    EXPECT_EQ(draws[3].primitiveCount, 2u);
    EXPECT_EQ(draws[1].states.texture, FindTexture("B")->texture.get());
    // Only the run of three counts as a batch; runs of a single sprite do not.
    EXPECT_EQ(g_rendererCaches.batches, 1u);
    EXPECT_EQ(draws[0].states.world, glm::mat4(1.0f)) << "the renderer placed the vertices itself";
}

TEST(FilterTableTest, RowsFieldsAndWords) {
    test::TempDir dir;
    // The fields are the YES flag, three names, brightness, blend word, opacity, colour mode word,
    // red, green, blue, alpha and three values, each closed by #. The line number is the table
    // index, so a disabled line still takes up its row.
    dir.write("ARENA.INI",
              "YES#BACK#B2#B3#-50#ADD#80#MOD_GRAY#10#20#30#40#1#2#3#\r\n"
              "yes#\r\n"
              "YES#X##\r\n"
              "YES#Y#Y#Y#0#Add#100#Blend#\r\n");
    FilterTable table;
    LoadFilterTable(table, (dir / "ARENA.INI").string());
    const FilterRecord& r = table[0];
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.name2, "B2");
    EXPECT_EQ(r.brightness, -50);
    // Red 10, green 20, blue 30 and alpha 40 are packed with alpha on top: 0x28, 0x0A, 0x14, 0x1E.
    EXPECT_EQ(r.colour, 0x280A141Eu);
    EXPECT_EQ(r.value3, 3);
    EXPECT_FALSE(table[1].enabled) << "YES only in capitals";
    // Row 2 ends after its names, so the remaining fields take their defaults: full opacity, plain
    // blending and opaque black.
    EXPECT_EQ(table[2].opacity, 100);
    EXPECT_EQ(table[2].blendWord, "BLENDING");
    EXPECT_EQ(table[2].colour, 0xFF000000u);
    EXPECT_FALSE(table[52].enabled);

    ScreenObject o;
    o.blendMode = 1;
    o.colourMode = 4;
    ApplyFilterRecord(o, r);
    EXPECT_EQ(o.blendMode, 2);
    EXPECT_EQ(o.colourMode, 7);
    EXPECT_EQ(o.opacity.current, 80);
    EXPECT_EQ(o.brightness.current, -50);
    EXPECT_TRUE(o.alwaysBlend);
    // Row 3 is applied to the object that row 0 has just changed, so the 2 and 7 below are row 0's
    // results left standing. Words are matched with their case.
    ApplyFilterRecord(o, table[3]);
    EXPECT_EQ(o.blendMode, 2) << "\"Add\" is no word";
    EXPECT_EQ(o.colourMode, 7) << "\"Blend\" is no word";
    ApplyBlendWord(o, "SUB");
    EXPECT_EQ(o.blendMode, 3);

    FilterTable missing;
    // Set beforehand to show that loading a file that does not exist clears the table instead of
    // leaving old rows in it.
    missing[4].enabled = true;
    LoadFilterTable(missing, (dir / "NONE.INI").string());
    EXPECT_FALSE(missing[4].enabled);
}

} // namespace
} // namespace z3
