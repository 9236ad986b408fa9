/*
 * Turns a row of glyph frames into one textured triangle list. BuildTextMesh finds the font's
 * texture, has LayOutText compute the quads and uploads them as the single frame of a mesh that
 * CreateTextMesh put into the mesh bank earlier. Positions are in units while texture coordinates
 * come from texels, so the atlas detail affects just the former.
 */
#include "gfx/text_mesh.h"

#include "gfx/texture_bank.h"

namespace z3 {

TextMesh* CreateTextMesh(const std::string& meshName, const std::string& textureName) {
    auto mesh = std::make_unique<TextMesh>();
    mesh->textureName = textureName;
    mesh->primitive = Primitive::TriangleList;
    // The bank takes ownership; the caller gets a plain pointer that is valid while the entry
    // stays there.
    return dynamic_cast<TextMesh*>(g_meshBank.Insert(meshName, std::move(mesh)));
}

std::vector<TexturedVertex> LayOutText(const AtlasLayout& atlas, std::span<const std::int32_t> frames,
                                       const TextLayoutOptions& o) {
    // Glyphs keep their size in units whatever the detail of their texels.
    const float w = float(atlas.frameWidth) / float(std::max(atlas.detail, 1u)), h = float(atlas.frameHeight) / float(std::max(atlas.detail, 1u));
    const float texW = float(std::max(atlas.texWidth, 1u)), texH = float(std::max(atlas.texHeight, 1u));
    // A first pass measures the line, because centring needs the full width before the first quad
    // is placed, and counts the glyphs for the reservation.
    float total = 0.0f;
    std::size_t glyphs = 0;
    for (std::int32_t f : frames) {
        // With a cell of 16 and a space ratio of 0.5, two glyphs around a space measure 16 + 8 +
        // 16 = 40, so centred text starts at x = -20.
        total += f == kSpaceFrame ? w * o.spaceRatio : w;
        glyphs += f == kSpaceFrame ? 0 : 1;
    }
    std::vector<TexturedVertex> out;
    out.reserve(glyphs * (o.doubleSided ? 12 : 6));
    float x = o.centreX ? -total / 2.0f : 0.0f;
    const float top = o.centreY ? h / 2.0f : 0.0f;
    const float bottom = o.centreY ? -h / 2.0f : -h;
    for (std::int32_t f : frames) {
        if (f == kSpaceFrame) {
            x += w * o.spaceRatio;
            continue;
        }
        const FramePlace p = PlaceFrame(atlas, static_cast<std::uint32_t>(std::max(f, 0)));
        const float uL = float(p.x) / texW, vT = float(p.y) / texH;
        const float uR = float(p.x + atlas.frameWidth) / texW, vB = float(p.y + atlas.frameHeight) / texH;
        auto v = [](float vx, float vy, float u, float tv) { return TexturedVertex{vx, vy, 0, 0, 0, -1, u, tv}; };
        const TexturedVertex bl = v(x, bottom, uL, vB), tl = v(x, top, uL, vT);
        const TexturedVertex br = v(x + w, bottom, uR, vB), tr = v(x + w, top, uR, vT);
        // Two triangles share the diagonal from tl to br. The back face below repeats them with
        // the opposite winding, so culling keeps one of the two from either side.
        out.insert(out.end(), {bl, tl, br, tl, tr, br});
        if (o.doubleSided) out.insert(out.end(), {bl, br, tl, tl, br, tr}); // the back face
        x += w;
    }
    return out;
}

bool BuildTextMesh(TextMesh& mesh, const std::string& textureName, std::span<const std::int32_t> frames,
                   const TextLayoutOptions& options) {
    // The old geometry goes first, so each failure return below leaves an empty mesh instead of
    // the previous text.
    mesh.buffer.reset();
    mesh.frameCount = 0;
    mesh.verticesPerFrame = mesh.primitivesPerFrame = 0;
    const TextureEntry* entry = FindTexture(textureName);
    if (!entry) return false;
    std::vector<TexturedVertex> vertices = LayOutText(LayoutOfEntry(*entry), frames, options);
    if (vertices.empty()) return true;
    if (vertices.size() > kMaxTextVertices) return false;
    mesh.buffer = MakeVertexBuffer(vertices);
    if (!mesh.buffer) return false;
    mesh.primitive = Primitive::TriangleList;
    mesh.firstVertex = 0;
    mesh.verticesPerFrame = static_cast<std::uint32_t>(vertices.size());
    mesh.primitivesPerFrame = mesh.verticesPerFrame / 3;
    mesh.frameCount = 1;
    mesh.variants = 1;
    return true;
}

} // namespace z3
