#include "gfx/mesh.h"

#include <memory>
#include <vector>

#include "gfx/atlas_layout.h"
#include "gfx/graphics_device.h"
#include "gfx/renderer.h"
#include "gfx/texture_bank.h"

namespace z3 {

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

VertexBufferHandle MakeVertexBuffer(std::span<const TexturedVertex> vertices) {
    if (!g_gfx.backend) return {};
    return VertexBufferHandle(g_gfx.backend->CreateVertexBuffer(vertices));
}

VertexBufferHandle MakeVertexBuffer(std::span<const ColouredVertex> vertices) {
    if (!g_gfx.backend) return {};
    return VertexBufferHandle(g_gfx.backend->CreateVertexBuffer(vertices));
}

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
    if (twelve) {
        Corner c = Lerp(tl, br, 0.5f);
        for (auto [p, q] : {std::pair{tl, tr}, std::pair{tr, br}, std::pair{br, bl}, std::pair{bl, tl}}) {
            out.push_back(Vertex(c));
            out.push_back(Vertex(p));
            out.push_back(Vertex(q));
        }
    } else if (list) {
        for (const Corner* c : {&tl, &tr, &bl, &bl, &tr, &br}) out.push_back(Vertex(*c));
    } else {
        for (const Corner* c : {&tl, &tr, &bl, &br}) out.push_back(Vertex(*c));
    }
}

} // namespace

bool CreateSpriteMesh(const std::string& meshName, const std::string& textureName, const SpriteMeshOptions& o) {
    const TextureEntry* entry = FindTexture(textureName);
    if (!entry || entry->frameCount == 0 || entry->texWidth == 0 || entry->texHeight == 0) return false;
    const float fw = entry->frameWidth, fh = entry->frameHeight;
    const float ax = o.centred ? static_cast<float>(entry->frameWidth / 2) : static_cast<float>(o.anchorX);
    const float ay = o.centred ? static_cast<float>(entry->frameHeight / 2) : static_cast<float>(o.anchorY);
    const bool list = o.listForm || o.fourfold; // a strip cannot carry several quads in one draw
    const AtlasLayout layout = LayoutOfEntry(*entry);

    std::vector<TexturedVertex> vertices;
    for (std::uint32_t i = 0; i < entry->frameCount; ++i) {
        const FramePlace place = PlaceFrame(layout, i);
        float u0 = static_cast<float>(place.x) / entry->texWidth, u1 = (static_cast<float>(place.x) + fw) / entry->texWidth;
        float v0 = static_cast<float>(place.y) / entry->texHeight, v1 = (static_cast<float>(place.y) + fh) / entry->texHeight;
        for (int variant = 0; variant < 4; ++variant) {
            float ul = variant & 1 ? u1 : u0, ur = variant & 1 ? u0 : u1;
            float vt = variant & 2 ? v1 : v0, vb = variant & 2 ? v0 : v1;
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
    mesh->verticesPerFrame = static_cast<std::uint32_t>(vertices.size()) / (entry->frameCount * 4u);
    mesh->primitivesPerFrame = quads * (o.twelveVertex ? 4 : 2);
    mesh->frameCount = entry->frameCount;
    mesh->variants = 4;
    mesh->vertices = std::move(vertices);
    g_meshBank.Insert(meshName, std::move(mesh));
    return true;
}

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
