// What a trimmed sprite keeps: the area of a frame that filtering can show (a texel past what
// shows, the texels around the frame included), and the trimmed mesh's triangles over it, on the
// null backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/texture_bank.h"
#include "gfx/visible_area.h"
#include "platform/null_backend.h"

namespace z3 {
namespace {

using Shows = std::function<bool(int x, int y)>;

// A texture of w x h whose texel (x, y) is opaque where `shows` says, transparent black elsewhere.
std::vector<std::uint32_t> Texels(std::uint32_t w, std::uint32_t h, const Shows& shows) {
    std::vector<std::uint32_t> pixels(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if (shows(static_cast<int>(x), static_cast<int>(y))) pixels[std::size_t{y} * w + x] = 0xFF808080u;
    return pixels;
}

TEST(VisibleAreaTest, SmallFramesKeepTheirVisibleBoundsAndATexelAround) {
    struct Case {
        const char* what;
        std::uint32_t texW, texH;
        FramePlace place;
        std::uint32_t fw, fh;
        Shows shows; // in texture texels
        std::vector<TexelRect> want;
    };
    const Case cases[] = {
        {"opaque", 12, 10, {0, 0}, 12, 10, [](int, int) { return true; }, {{0, 0, 12, 10}}},
        {"transparent", 12, 10, {0, 0}, 12, 10, [](int, int) { return false; }, {}},
        {"margins 3 left, 2 top, 4 right, 1 bottom", 16, 12, {0, 0}, 16, 12,
         [](int x, int y) { return x >= 3 && x < 12 && y >= 2 && y < 11; }, {{2, 1, 13, 12}}},
        {"one texel in a corner", 8, 8, {0, 0}, 8, 8, [](int x, int y) { return x == 0 && y == 0; }, {{0, 0, 2, 2}}},
        {"two columns far apart", 16, 4, {0, 0}, 16, 4, [](int x, int) { return x == 1 || x == 14; },
         {{0, 0, 3, 4}, {13, 0, 16, 4}}},
        {"two columns close together join", 16, 4, {0, 0}, 16, 4, [](int x, int) { return x == 2 || x == 8; },
         {{1, 0, 10, 4}}},
        // Texel (0, 4) is left of the frame at (1, 1): filtering at the frame's edge reads it.
        {"a texel beside the frame", 10, 10, {1, 1}, 8, 8, [](int x, int y) { return x == 0 && y == 4; }, {{0, 2, 1, 5}}},
        {"a frame further in the atlas", 32, 16, {17, 1}, 8, 8, [](int x, int y) { return x == 20 && y == 5; },
         {{2, 3, 5, 6}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> pixels = Texels(c.texW, c.texH, c.shows);
        EXPECT_EQ(VisibleArea({pixels, c.texW, c.texH}, c.place, c.fw, c.fh), c.want) << c.what;
    }
}

TEST(VisibleAreaTest, AViewWithoutTheFrameKeepsItWhole) {
    const std::vector<std::uint32_t> none(16 * 16, 0);
    EXPECT_EQ(VisibleArea({none, 16, 8}, {0, 0}, 8, 8), (std::vector<TexelRect>{{0, 0, 8, 8}})) << "size mismatch";
    EXPECT_EQ(VisibleArea({none, 16, 16}, {10, 0}, 8, 8), (std::vector<TexelRect>{{0, 0, 8, 8}})) << "frame beyond";
    EXPECT_TRUE(VisibleArea({none, 16, 16}, {0, 0}, 8, 8).empty());
}

// A ring with a few specks, in a frame with a border: every point at which bilinear filtering
// reads a visible texel (one whose centre lies within a texel of it on both axes) is covered, by
// rectangles inside the frame that do not overlap, and much of the frame is left out.
TEST(VisibleAreaTest, EveryPointFilteringCanShowIsCovered) {
    constexpr std::uint32_t kTex = 80, kFrame = 72;
    const FramePlace place{1, 1};
    const Shows shows = [](int x, int y) {
        const double r = std::hypot(x - 37.5, y - 40.0);
        return (r > 20 && r < 27) || (x == 3 && y == 70) || (x == 60 && y == 12) || (x == 0 && y == 30);
    };
    const std::vector<std::uint32_t> pixels = Texels(kTex, kTex, shows);
    const std::vector<TexelRect> area = VisibleArea({pixels, kTex, kTex}, place, kFrame, kFrame);
    std::uint32_t covered = 0;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const TexelRect& r = area[i];
        EXPECT_TRUE(r.x0 < r.x1 && r.y0 < r.y1 && r.x1 <= kFrame && r.y1 <= kFrame) << "rect " << i;
        covered += (r.x1 - r.x0) * (r.y1 - r.y0);
        for (std::size_t j = 0; j < i; ++j) {
            const TexelRect& o = area[j];
            EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1) << "rects " << j << " and " << i;
        }
    }
    EXPECT_LT(covered, kFrame * kFrame / 2);
    const auto inArea = [&](double x, double y) {
        return std::any_of(area.begin(), area.end(), [&](const TexelRect& r) { return x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1; });
    };
    // Points at quarters of a texel; texel (i, j) of the frame has its centre at (i + 0.5, j + 0.5).
    for (double y = 0.125; y < kFrame; y += 0.25) {
        for (double x = 0.125; x < kFrame; x += 0.25) {
            bool reads = false;
            for (int j = static_cast<int>(std::floor(y - 1.5)); j <= static_cast<int>(y + 0.5) && !reads; ++j)
                for (int i = static_cast<int>(std::floor(x - 1.5)); i <= static_cast<int>(x + 0.5) && !reads; ++i)
                    reads = std::fabs(x - (i + 0.5)) < 1 && std::fabs(y - (j + 0.5)) < 1 && shows(i + 1, j + 1);
            if (reads) {
                ASSERT_TRUE(inArea(x, y)) << "point (" << x << ", " << y << ") shows but is cut";
            }
        }
    }
}

class TrimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480))); }
    void TearDown() override {
        EmptyAllBanks();
        ReleaseGraphics();
    }

    static Image Picture(std::uint32_t w, std::uint32_t h, const Shows& shows) {
        auto image = MakeImage32(w, h);
        EXPECT_TRUE(image);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                image->SetPixel32(x, y, shows(static_cast<int>(x), static_cast<int>(y)) ? 0xFF808080u : 0u);
        return *image;
    }
    // A sheet of frames with its centred sprite mesh, as the scene loaders make them.
    static const Mesh* Sheet(const std::string& name, const ImageList& frames, bool dynamic = false) {
        EXPECT_NE(BuildAtlas(name, frames, true, dynamic), nullptr);
        EXPECT_TRUE(CreateSpriteMesh(name, name, {.centred = true}));
        return g_meshBank.Find(name);
    }
};

struct Triangle {
    std::array<TexturedVertex, 3> v;
    float Area() const { return std::fabs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y)) / 2; }
};

std::vector<Triangle> TrianglesOf(const Mesh& mesh, std::uint32_t frame, std::uint32_t variant) {
    std::vector<Triangle> out;
    const std::size_t first = (std::size_t{frame} * mesh.variants + variant) * mesh.verticesPerFrame;
    for (std::size_t k = 0; k < mesh.verticesPerFrame; k += 3)
        out.push_back({{mesh.vertices[first + k], mesh.vertices[first + k + 1], mesh.vertices[first + k + 2]}});
    return out;
}

// Three frames of 20 x 12: a blob, nothing, and all opaque. Each frame keeps the blob's texels and
// one around them, in every mirror variant, with texture coordinates that still name the texel
// under each corner.
TEST_F(TrimTest, TrimmedFramesKeepTheirPlacesAndTextureCoordinates) {
    const ImageList frames{Picture(20, 12, [](int x, int y) { return x >= 5 && x < 10 && y >= 3 && y < 7; }),
                           Picture(20, 12, [](int, int) { return false; }), Picture(20, 12, [](int, int) { return true; })};
    const Mesh* mesh = Sheet("SHEET", frames);
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(TrimSpriteMesh("SHEET"));
    EXPECT_TRUE(mesh->trimmed);
    EXPECT_EQ(mesh->primitive, Primitive::TriangleList);
    EXPECT_EQ(mesh->primitivesPerFrame * 3, mesh->verticesPerFrame);
    ASSERT_EQ(mesh->vertices.size(), std::size_t{3} * 4 * mesh->verticesPerFrame);
    const auto* buffer = static_cast<NullBackend&>(*g_gfx.backend).FindBuffer(mesh->buffer.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->textured.size(), mesh->vertices.size()) << "the buffer holds the trimmed vertices";

    const TextureEntry& entry = *FindTexture("SHEET");
    const AtlasLayout layout = LayoutOfEntry(entry);
    constexpr float kLeft = -10, kTop = 6; // the centred quad's top-left corner
    struct Want {
        float area;            // texels covered
        TexelRect bounds;      // in the frame's texels, unmirrored
    };
    const Want wants[] = {{7 * 6, {4, 2, 11, 8}}, {0, {}}, {20 * 12, {0, 0, 20, 12}}};
    for (std::uint32_t f = 0; f < 3; ++f) {
        const FramePlace place = PlaceFrame(layout, f);
        for (std::uint32_t variant = 0; variant < 4; ++variant) {
            const bool flipX = variant & 1, flipY = variant & 2;
            const std::string what = "frame " + std::to_string(f) + " variant " + std::to_string(variant);
            float area = 0;
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const Triangle& t : TrianglesOf(*mesh, f, variant)) {
                area += t.Area();
                if (t.Area() == 0) continue;
                for (const TexturedVertex& v : t.v) {
                    // The texel under the corner, from the texture coordinates and from the position.
                    const float tx = v.u * entry.texWidth - place.x, ty = v.v * entry.texHeight - place.y;
                    const float px = v.x - kLeft, py = kTop - v.y;
                    EXPECT_EQ(px, flipX ? 20 - tx : tx) << what;
                    EXPECT_EQ(py, flipY ? 12 - ty : ty) << what;
                    x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
                }
            }
            EXPECT_EQ(area, wants[f].area) << what << ": the triangles cover the area once";
            if (wants[f].area == 0) continue;
            EXPECT_EQ(x0, wants[f].bounds.x0) << what;
            EXPECT_EQ(y0, wants[f].bounds.y0) << what;
            EXPECT_EQ(x1, wants[f].bounds.x1) << what;
            EXPECT_EQ(y1, wants[f].bounds.y1) << what;
        }
    }
    EXPECT_TRUE(TrimSpriteMesh("SHEET")) << "trimming again changes nothing";
}

// Bands of different widths meet along their rows. A corner of one lying inside the other's edge
// (a T-junction) rounds apart from that edge once turned and scaled, and the pixels on the seam
// are drawn twice or not at all: every corner must be a corner of each edge it lies on.
TEST_F(TrimTest, NeighbouringBandsShareTheirCorners) {
    const Image disc = Picture(64, 64, [](int x, int y) { return std::hypot(x - 31.5, y - 31.5) < 30; });
    const Mesh* mesh = Sheet("DISC", {disc});
    ASSERT_TRUE(TrimSpriteMesh("DISC"));
    const std::vector<Triangle> triangles = TrianglesOf(*mesh, 0, 0);
    ASSERT_GT(triangles.size(), 8u) << "a disc is cut in several bands";
    float area = 0;
    for (const Triangle& t : triangles) area += t.Area();
    EXPECT_LT(area, 64 * 64 * 0.9f);
    for (const Triangle& t : triangles) {
        for (int e = 0; e < 3; ++e) {
            const TexturedVertex& a = t.v[static_cast<std::size_t>(e)];
            const TexturedVertex& b = t.v[static_cast<std::size_t>((e + 1) % 3)];
            for (const Triangle& other : triangles) {
                for (const TexturedVertex& p : other.v) {
                    const bool onLine = (b.x - a.x) * (p.y - a.y) == (b.y - a.y) * (p.x - a.x);
                    const bool inside = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
                                        std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
                    const bool end = (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y);
                    EXPECT_FALSE(onLine && inside && !end)
                        << "corner (" << p.x << ", " << p.y << ") inside edge (" << a.x << ", " << a.y << ")-(" << b.x
                        << ", " << b.y << ")";
                }
            }
        }
    }
}

// Cut to its box, a frame of two specks far apart keeps one rectangle around both (a texel past
// each), so the mesh stays one quad a frame, as a run of sprites is drawn at once; the frame that
// shows nothing keeps nothing.
TEST_F(TrimTest, ABoxTrimKeepsOneQuadAroundAllAFrameShows) {
    const ImageList frames{Picture(20, 12, [](int x, int y) { return (x == 3 && y == 2) || (x == 15 && y == 8); }),
                           Picture(20, 12, [](int, int) { return false; })};
    const Mesh* mesh = Sheet("SPECKS", frames);
    ASSERT_TRUE(TrimSpriteMesh("SPECKS", TrimShape::BoundingBox));
    EXPECT_EQ(mesh->verticesPerFrame, 6u);
    EXPECT_EQ(mesh->primitive, Primitive::TriangleList);
    const std::vector<Triangle> box = TrianglesOf(*mesh, 0, 0);
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].Area() + box[1].Area(), 15 * 9) << "texels 2..16 by 1..9";
    const std::vector<Triangle> none = TrianglesOf(*mesh, 1, 0);
    EXPECT_EQ(none[0].Area() + none[1].Area(), 0);
    EXPECT_TRUE(TexelAligned(*mesh, FindTexture("SPECKS")->texWidth, FindTexture("SPECKS")->texHeight))
        << "whole texels still: it may be drawn point for point";
}

TEST_F(TrimTest, KeepsWhatItCannotOrNeedNotCut) {
    // All opaque: the quad stays as it was made.
    const Mesh* opaque = Sheet("OPAQUE", {Picture(16, 16, [](int, int) { return true; })});
    const std::vector<TexturedVertex> before = opaque->vertices;
    EXPECT_TRUE(TrimSpriteMesh("OPAQUE"));
    EXPECT_EQ(opaque->primitive, Primitive::TriangleStrip);
    EXPECT_EQ(opaque->verticesPerFrame, 4u);
    EXPECT_EQ(std::memcmp(opaque->vertices.data(), before.data(), before.size() * sizeof(TexturedVertex)), 0);

    const Shows dot = [](int x, int y) { return x == 8 && y == 8; };
    EXPECT_FALSE(TrimSpriteMesh("MISSING"));
    // A texture rewritten while it is shown may show anywhere later.
    const Mesh* dynamic = Sheet("DYNAMIC", {Picture(16, 16, dot)}, true);
    EXPECT_FALSE(TrimSpriteMesh("DYNAMIC"));
    EXPECT_FALSE(dynamic->trimmed);
    EXPECT_EQ(dynamic->verticesPerFrame, 4u);
    // Not one quad per frame.
    ASSERT_NE(BuildAtlas("FOUR", {Picture(16, 16, dot)}, true, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("FOUR", "FOUR", {.fourfold = true}));
    EXPECT_FALSE(TrimSpriteMesh("FOUR"));
    EXPECT_EQ(g_meshBank.Find("FOUR")->verticesPerFrame, 24u);
}

} // namespace
} // namespace z3
