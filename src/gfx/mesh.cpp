/*
 * Builds sprite and quad meshes, keeps them in the mesh bank by name and draws single frames of
 * them. A sprite mesh stores its vertices frame by frame, with four mirror variants in each, and
 * each such block has the same length; Mesh::Draw finds its block by arithmetic alone, so whatever
 * rebuilds a mesh must keep that layout. TrimSpriteMesh later replaces plain quads with triangles
 * over the visible texels, working from the vertex copy kept in the mesh. TexelAligned judges that
 * same copy and remembers its answer in the mesh.
 */
#include "gfx/mesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "gfx/atlas_layout.h"
#include "gfx/graphics_device.h"
#include "gfx/renderer.h"
#include "gfx/texture_bank.h"
#include "gfx/visible_area.h"

namespace z3 {

// The old buffer is released first, and the source's id is zeroed so that only one handle ever
// destroys it. The self check matters because reset would otherwise destroy the very buffer being
// kept.
VertexBufferHandle& VertexBufferHandle::operator=(VertexBufferHandle&& o) noexcept {
    if (this != &o) {
        reset();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void VertexBufferHandle::reset() {
    if (id_ != 0) {
        ForgetStream(id_);
        // Without a device the buffer went with it.
        if (g_gfx.backend) g_gfx.backend->DestroyVertexBuffer(id_);
    }
    id_ = 0;
}

// Gives an empty handle when there is no device, so callers test the handle before they store the
// mesh.
VertexBufferHandle MakeVertexBuffer(std::span<const TexturedVertex> vertices) {
    if (!g_gfx.backend) return {};
    return VertexBufferHandle(g_gfx.backend->CreateVertexBuffer(vertices));
}

VertexBufferHandle MakeVertexBuffer(std::span<const ColouredVertex> vertices) {
    if (!g_gfx.backend) return {};
    return VertexBufferHandle(g_gfx.backend->CreateVertexBuffer(vertices));
}

// With four variants, flipX adds 1 and flipY adds 2 to the block number. Frame 2 with flipX alone,
// at 4 vertices a block and firstVertex 0, starts at (2 * 4 + 1) * 4 = 36. Meshes without four
// variants ignore the flips. The sign is tested before the cast, as a negative frame would turn
// into a huge index.
bool Mesh::Draw(std::int32_t frame, bool flipX, bool flipY) const {
    if (frame < 0 || static_cast<std::uint32_t>(frame) >= frameCount || !buffer || !g_gfx.backend) return false;
    std::uint32_t variant = variants == 4 ? (flipX ? 1u : 0u) + (flipY ? 2u : 0u) : 0u;
    std::uint32_t first = firstVertex + (static_cast<std::uint32_t>(frame) * variants + variant) * verticesPerFrame;
    if (!BindStream(buffer.get())) return false;
    return g_gfx.backend->Draw(primitive, first, primitivesPerFrame);
}

namespace {

struct Corner {
    float x, y, u, v;
};

TexturedVertex Vertex(const Corner& c) { return {c.x, c.y, 0.0f, 0.0f, 0.0f, -1.0f, c.u, c.v}; }

Corner Lerp(const Corner& a, const Corner& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// One quad (tl, tr, bl, br) in the chosen form.
void EmitQuad(std::vector<TexturedVertex>& out, const Corner& tl, const Corner& tr, const Corner& bl, const Corner& br,
              bool list, bool twelve) {
    // Four triangles fan out from the middle, going round the corners clockwise. This form is a
    // triangle list by itself, so it is taken before `list` is looked at.
    if (twelve) {
        Corner c = Lerp(tl, br, 0.5f);
        for (auto [p, q] : {std::pair{tl, tr}, std::pair{tr, br}, std::pair{br, bl}, std::pair{bl, tl}}) {
            out.push_back(Vertex(c));
            out.push_back(Vertex(p));
            out.push_back(Vertex(q));
        }
    } else if (list) {
        // The strip order tl, tr, bl, br written out as two separate triangles that share the edge
        // from tr to bl and wind the same way.
        for (const Corner* c : {&tl, &tr, &bl, &bl, &tr, &br}) out.push_back(Vertex(*c));
    } else {
        for (const Corner* c : {&tl, &tr, &bl, &br}) out.push_back(Vertex(*c));
    }
}

} // namespace

bool CreateSpriteMesh(const std::string& meshName, const std::string& textureName, const SpriteMeshOptions& o) {
    const TextureEntry* entry = FindTexture(textureName);
    if (!entry || entry->frameCount == 0 || entry->texWidth == 0 || entry->texHeight == 0) return false;
    const float fw = entry->frameWidth, fh = entry->frameHeight; // units
    // The halving is done in integers, so a frame 25 units wide is centred at 12 and its corners
    // stay on whole units.
    const float ax = o.centred ? static_cast<float>(entry->frameWidth / 2) : static_cast<float>(o.anchorX);
    const float ay = o.centred ? static_cast<float>(entry->frameHeight / 2) : static_cast<float>(o.anchorY);
    const bool list = o.listForm || o.fourfold; // a strip cannot carry several quads in one draw
    const AtlasLayout layout = LayoutOfEntry(*entry);

    std::vector<TexturedVertex> vertices;
    for (std::uint32_t i = 0; i < entry->frameCount; ++i) {
        const FramePlace place = PlaceFrame(layout, i);
        const float tw = static_cast<float>(layout.frameWidth), th = static_cast<float>(layout.frameHeight); // texels
        // Texture coordinates are texels over the texture's size: a 32-texel frame at x 64 of a
        // 256-wide texture runs from 0.25 to 0.375. Positions use units instead, which differ from
        // texels where the picture has a higher detail.
        float u0 = static_cast<float>(place.x) / entry->texWidth, u1 = (static_cast<float>(place.x) + tw) / entry->texWidth;
        float v0 = static_cast<float>(place.y) / entry->texHeight, v1 = (static_cast<float>(place.y) + th) / entry->texHeight;
        for (int variant = 0; variant < 4; ++variant) {
            // Mirroring swaps only the texture coordinates; the corners stay in place, so each
            // variant covers the same area with the same winding. Bit 0 swaps left and right, bit
            // 1 top and bottom, matching the block number in Mesh::Draw.
            float ul = variant & 1 ? u1 : u0, ur = variant & 1 ? u0 : u1;
            float vt = variant & 2 ? v1 : v0, vb = variant & 2 ? v0 : v1;
            // y points up: the top edge lies at the anchor's height and the bottom one fh below
            // it. A centred 32 x 32 frame runs from (-16, 16) to (16, -16).
            Corner tl{-ax, ay, ul, vt}, tr{fw - ax, ay, ur, vt}, bl{-ax, ay - fh, ul, vb}, br{fw - ax, ay - fh, ur, vb};
            if (o.fourfold) {
                Corner top = Lerp(tl, tr, 0.5f), bottom = Lerp(bl, br, 0.5f), left = Lerp(tl, bl, 0.5f),
                       right = Lerp(tr, br, 0.5f), centre = Lerp(tl, br, 0.5f);
                EmitQuad(vertices, tl, top, left, centre, list, o.twelveVertex);
                EmitQuad(vertices, top, tr, centre, right, list, o.twelveVertex);
                EmitQuad(vertices, left, centre, bl, bottom, list, o.twelveVertex);
                EmitQuad(vertices, centre, right, bottom, br, list, o.twelveVertex);
            } else {
                EmitQuad(vertices, tl, tr, bl, br, list, o.twelveVertex);
            }
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->buffer = MakeVertexBuffer(std::span<const TexturedVertex>(vertices));
    if (!mesh->buffer) return false;
    const std::uint32_t quads = o.fourfold ? 4 : 1;
    mesh->textureName = textureName;
    mesh->primitive = list || o.twelveVertex ? Primitive::TriangleList : Primitive::TriangleStrip;
    // The division is exact because every frame and variant emits the same count: 4 for a strip, 6
    // for a list, 12 with the centre vertex, and four times the list or centre figure when
    // fourfold.
    mesh->verticesPerFrame = static_cast<std::uint32_t>(vertices.size()) / (entry->frameCount * 4u);
    mesh->primitivesPerFrame = quads * (o.twelveVertex ? 4 : 2);
    mesh->frameCount = entry->frameCount;
    mesh->variants = 4;
    // The copy is kept for TrimSpriteMesh and TexelAligned. It is moved only now, after the upload
    // and the count above have used it.
    mesh->vertices = std::move(vertices);
    g_meshBank.Insert(meshName, std::move(mesh));
    return true;
}

namespace {

// The frames' first vertex, the top-left corner, is where a plain sprite quad puts it; the mesh
// is one quad per frame and mirror variant, as a strip or a list.
bool IsPlainSpriteMesh(const Mesh& mesh, const TextureEntry& entry, const AtlasLayout& layout) {
    const bool strip = mesh.primitive == Primitive::TriangleStrip && mesh.verticesPerFrame == 4;
    const bool list = mesh.primitive == Primitive::TriangleList && mesh.verticesPerFrame == 6;
    if (!(strip || list) || mesh.primitivesPerFrame != 2 || mesh.variants != 4 || mesh.firstVertex != 0 ||
        mesh.frameCount != entry.frameCount || mesh.vertices.size() != std::size_t{mesh.frameCount} * 4 * mesh.verticesPerFrame)
        return false;
    const TexturedVertex& tl = mesh.vertices.front();
    // The last vertex of a block is the bottom-right corner in both the strip and the list order.
    const TexturedVertex& br = mesh.vertices[mesh.verticesPerFrame - 1];
    const FramePlace first = PlaceFrame(layout, 0);
    // Exact comparison works here because CreateSpriteMesh computes the texture coordinates with
    // the same division.
    return tl.u == static_cast<float>(first.x) / entry.texWidth && tl.v == static_cast<float>(first.y) / entry.texHeight &&
           br.x - tl.x == entry.frameWidth && tl.y - br.y == entry.frameHeight;
}

// Needs at least one rectangle, since it starts from the first.
TexelRect BoundingBox(const std::vector<TexelRect>& rects) {
    TexelRect box = rects.front();
    for (const TexelRect& r : rects) {
        box.x0 = std::min(box.x0, r.x0);
        box.y0 = std::min(box.y0, r.y0);
        box.x1 = std::max(box.x1, r.x1);
        box.y1 = std::max(box.y1, r.y1);
    }
    return box;
}

struct TexelPoint {
    std::uint32_t x = 0, y = 0;
};

// The rectangles as triangles (three points each, wound as a sprite quad's). Where a corner of one
// rectangle lies on the edge of another (bands of different widths meet), that edge is cut there
// too, so that neighbours share every vertex of their common edge: a corner in the middle of a
// neighbour's edge rounds apart from it, and pixels on the seam are drawn twice or not at all.
std::vector<TexelPoint> TriangulateArea(const std::vector<TexelRect>& rects) {
    // The x of every corner on row y strictly inside (x0, x1), with both ends.
    const auto edgePoints = [&](std::uint32_t y, std::uint32_t x0, std::uint32_t x1) {
        std::vector<std::uint32_t> xs{x0, x1};
        for (const TexelRect& o : rects) {
            if (o.y0 != y && o.y1 != y) continue;
            for (std::uint32_t x : {o.x0, o.x1})
                if (x > x0 && x < x1) xs.push_back(x);
        }
        std::sort(xs.begin(), xs.end());
        // Two rectangles that meet in the same corner add its x twice; a repeated point would make
        // a triangle of no area.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    };
    std::vector<TexelPoint> out;
    for (const TexelRect& r : rects) {
        const std::vector<std::uint32_t> top = edgePoints(r.y0, r.x0, r.x1), bottom = edgePoints(r.y1, r.x0, r.x1);
        // Along both edges from the left, always taking the nearer next point.
        std::size_t i = 0, j = 0;
        // Each step makes one triangle and moves along one edge. With top points 0, 4, 10 and
        // bottom points 0, 10, it makes two triangles on the top edge from bottom point 0, then
        // one on the bottom edge with its tip at top point 10. An uncut rectangle gives the same
        // two triangles as a quad in list form.
        while (i + 1 < top.size() || j + 1 < bottom.size()) {
            if (j + 1 >= bottom.size() || (i + 1 < top.size() && top[i + 1] <= bottom[j + 1])) {
                out.insert(out.end(), {{top[i], r.y0}, {top[i + 1], r.y0}, {bottom[j], r.y1}});
                ++i;
            } else {
                out.insert(out.end(), {{bottom[j], r.y1}, {top[i], r.y0}, {bottom[j + 1], r.y1}});
                ++j;
            }
        }
    }
    return out;
}

} // namespace

// Returns true when the mesh needs no more work, which includes one trimmed before and one whose
// frames are visible in full. Dynamic textures are refused, as the cut is made once from the
// pixels they hold at this moment.
bool TrimSpriteMesh(const std::string& meshName, TrimShape shape) {
    Mesh* mesh = g_meshBank.Find(meshName);
    if (!mesh) return false;
    if (mesh->trimmed) return true;
    const TextureEntry* entry = FindTexture(mesh->textureName);
    if (!entry || entry->dynamic || !entry->texture || !g_gfx.backend) return false;
    const AtlasLayout layout = LayoutOfEntry(*entry);
    if (!IsPlainSpriteMesh(*mesh, *entry, layout)) return false;
    const std::vector<std::uint32_t> pixels = g_gfx.backend->ReadTexture(entry->texture.get());
    // Catches a failed read as well, so the view below matches the size it is given.
    if (pixels.size() != std::size_t{entry->texWidth} * entry->texHeight) return false;

    const std::uint32_t fw = layout.frameWidth, fh = layout.frameHeight; // texels
    const float unitsPerTexel = 1.0f / static_cast<float>(layout.detail);
    const TexelView view{pixels, entry->texWidth, entry->texHeight};
    std::vector<std::vector<TexelPoint>> triangles; // per frame
    // Starting at 3 leaves one empty triangle even if no frame has a visible texel. Triangulated
    // areas come in threes, so dividing by 3 later leaves no remainder.
    std::size_t most = 3; // vertices per frame; frames with fewer fill up with empty triangles
    bool cut = false;
    for (std::uint32_t i = 0; i < entry->frameCount; ++i) {
        std::vector<TexelRect> area = VisibleArea(view, PlaceFrame(layout, i), fw, fh);
        if (shape == TrimShape::BoundingBox && area.size() > 1) area = {BoundingBox(area)};
        // A frame visible in full is one rectangle over all of it. If that holds for every frame,
        // the existing quads already fit.
        cut = cut || area != std::vector<TexelRect>{{0, 0, fw, fh}};
        triangles.push_back(TriangulateArea(area));
        most = std::max(most, triangles.back().size());
    }
    mesh->trimmed = true;
    if (!cut) return true;

    // Points are texels from the frame's top-left; a mirrored variant shows them from the
    // opposite side, turned so that its triangles keep their winding. Both are whole texels, so
    // the corners and texture coordinates are exact.
    const float left = mesh->vertices.front().x, top = mesh->vertices.front().y;
    const float tw = entry->texWidth, th = entry->texHeight;
    std::vector<TexturedVertex> vertices;
    vertices.reserve(std::size_t{entry->frameCount} * 4 * most);
    for (std::uint32_t i = 0; i < entry->frameCount; ++i) {
        const FramePlace place = PlaceFrame(layout, i);
        for (int variant = 0; variant < 4; ++variant) {
            const bool flipX = variant & 1, flipY = variant & 2;
            const auto vertex = [&](const TexelPoint& p) {
                // Only the position is mirrored while the texture coordinate keeps the original
                // texel: with fw 32 and flipX, texel column 5 is drawn at 27.
                const std::uint32_t px = flipX ? fw - p.x : p.x, py = flipY ? fh - p.y : p.y;
                return Vertex({left + static_cast<float>(px) * unitsPerTexel, top - static_cast<float>(py) * unitsPerTexel,
                               static_cast<float>(place.x + p.x) / tw, static_cast<float>(place.y + p.y) / th});
            };
            const std::vector<TexelPoint>& points = triangles[i];
            for (std::size_t k = 0; k < points.size(); k += 3) {
                // Mirroring along one axis reverses the winding, which swapping two points undoes.
                // Mirroring along both is a half turn and leaves it alone.
                const bool turn = flipX != flipY;
                vertices.push_back(vertex(points[k]));
                vertices.push_back(vertex(points[turn ? k + 2 : k + 1]));
                vertices.push_back(vertex(points[turn ? k + 1 : k + 2]));
            }
            // Triangles of no area draw no pixel.
            vertices.insert(vertices.end(), most - points.size(), vertex({0, 0}));
        }
    }
    // The new buffer is made first, so the old one is released only by the move that replaces it.
    VertexBufferHandle buffer = MakeVertexBuffer(std::span<const TexturedVertex>(vertices));
    if (!buffer) return false;
    mesh->buffer = std::move(buffer);
    mesh->primitive = Primitive::TriangleList;
    mesh->verticesPerFrame = static_cast<std::uint32_t>(most);
    mesh->primitivesPerFrame = static_cast<std::uint32_t>(most / 3);
    mesh->vertices = std::move(vertices);
    // Any remembered answer was for the old vertices, so TexelAligned has to work it out again.
    mesh->texelAligned = -1;
    return true;
}

// A negative value means not yet worked out. Once stored, the answer no longer depends on the size
// passed in, so a mesh should be asked about with the same texture size.
bool TexelAligned(const Mesh& mesh, std::uint32_t textureWidth, std::uint32_t textureHeight) {
    if (mesh.texelAligned >= 0) return mesh.texelAligned == 1;
    const auto whole = [](float f) { return f == std::floor(f); };
    const auto tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    bool aligned = !mesh.vertices.empty() && mesh.verticesPerFrame > 0 && mesh.vertices.size() % mesh.verticesPerFrame == 0;
    for (std::size_t i = 0; aligned && i < mesh.vertices.size(); ++i) {
        const TexturedVertex& v = mesh.vertices[i];
        // The first vertex of the same block: with 4 vertices a block, vertex 9 is compared with
        // vertex 8.
        const TexturedVertex& corner = mesh.vertices[i - i % mesh.verticesPerFrame];
        // Positions and texels must be whole and must advance by equal amounts, one unit to one
        // texel. Absolute values let mirrored variants pass; a picture with two texels a unit
        // fails.
        aligned = whole(v.x) && whole(v.y) && whole(v.u * tw) && whole(v.v * th) && v.z == corner.z &&
                  std::fabs(v.x - corner.x) == std::fabs((v.u - corner.u) * tw) &&
                  std::fabs(v.y - corner.y) == std::fabs((v.v - corner.v) * th);
    }
    mesh.texelAligned = aligned ? 1 : 0;
    return aligned;
}

// The quad hangs down and to the right from its origin. Its vertices are not kept in the mesh, so
// TexelAligned answers false for it.
bool CreateQuadMesh(const std::string& meshName, float width, float height, std::uint32_t argb) {
    const ColouredVertex v[4] = {{0, 0, 0, 0, 0, -1, argb},
                                 {width, 0, 0, 0, 0, -1, argb},
                                 {0, -height, 0, 0, 0, -1, argb},
                                 {width, -height, 0, 0, 0, -1, argb}};
    auto mesh = std::make_unique<Mesh>();
    mesh->buffer = MakeVertexBuffer(std::span<const ColouredVertex>(v));
    if (!mesh->buffer) return false;
    mesh->primitive = Primitive::TriangleStrip;
    mesh->verticesPerFrame = 4;
    mesh->primitivesPerFrame = 2;
    mesh->frameCount = 1;
    mesh->vertexColoured = true;
    mesh->vertexColour = argb;
    g_meshBank.Insert(meshName, std::move(mesh));
    return true;
}

} // namespace z3
