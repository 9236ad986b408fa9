#include "gfx/cached_layer.h"

#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "gfx/graphics_device.h"
#include "gfx/renderer.h"

namespace z3 {

// ZANDREL3_REDRAW_STATIC=1 in the environment draws them every frame as before: screenshots of
// both ways compare what keeping them does to the pictures (nothing, it should be).
bool g_keepStaticLayers = std::getenv("ZANDREL3_REDRAW_STATIC") == nullptr;

namespace {

// FNV-1a over the bytes of plain values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Matrix(const glm::mat4& m) { Bytes(&m[0][0], sizeof(float) * 16); }
};

void HashAttributes(Hasher& h, const RenderAttributes& a) {
    for (float f : {a.x, a.y, a.z, a.scaleX, a.scaleY, a.scaleZ, a.rotX, a.rotY, a.rotZ, a.opacity, a.brightness}) h.Value(f);
    for (std::int32_t i : {a.rotationOrder, a.colourMode, a.blendMode}) h.Value(i);
    h.Value(a.colour);
    for (bool b : {a.alwaysBlend, a.screenCoords, a.screenSpace, a.noWorldTransform, a.alphaTest, a.stencilWriter,
                   a.stencilMasked, a.lit, a.flipX, a.flipY})
        h.Value(b);
}

} // namespace

CachedLayer::~CachedLayer() { ReleaseSnapshot(); }

void CachedLayer::ReleaseSnapshot() {
    // A backend made since has its own numbering; the old one took its snapshots with it.
    if (snapshot_ != 0 && g_gfx.backend.get() == owner_) owner_->DestroySnapshot(snapshot_);
    snapshot_ = 0;
    owner_ = nullptr;
    saved_ = false;
}

void CachedLayer::Update() { layer.Update(); }

std::optional<std::uint64_t> CachedLayer::ShownKey() const {
    Hasher h;
    h.Value(g_gfx.backBufferW);
    h.Value(g_gfx.backBufferH);
    h.Value(g_gfx.gameViewport);
    h.Value(g_gfx.bilinearAllowed);
    h.Value(g_gfx.alphaTestAllowed);
    h.Matrix(g_gfx.projection);
    h.Matrix(g_gfx.view);
    h.Matrix(g_gfx.cameraView);
    const RenderAttributes kept = g_renderAttributes;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const ScreenObject& o = *layer.GetAt(i);
        // A kept layer inside shows what its own key says, and what it was told it shows anew.
        if (const auto* inner = dynamic_cast<const CachedLayer*>(&o)) {
            h.Value(o.visible);
            if (!o.visible) continue;
            const std::optional<std::uint64_t> innerKey = inner->ShownKey();
            if (!innerKey) return std::nullopt;
            h.Value(*innerKey);
            h.Value(inner->invalidations_);
            continue;
        }
        if (typeid(o) != typeid(ScreenObject)) return std::nullopt;
        // A stencil written here would not come back with the colour.
        if (o.stencilWriter && o.visible) return std::nullopt;
        h.Value(o.visible);
        if (!o.visible || o.image.name.empty()) continue;
        h.Bytes(o.image.name.data(), o.image.name.size());
        h.Value(o.image.frame);
        LoadRenderAttributes(o);
        HashAttributes(h, g_renderAttributes);
    }
    g_renderAttributes = kept;
    return h.h;
}

void CachedLayer::Draw() {
    if (!visible) return;
    GfxBackend* backend = g_gfx.backend.get();
    // Only a back buffer nothing was drawn into since its clear comes back the same by a copy.
    const bool first = g_keepStaticLayers && backend && backend->counters().draws == g_gfx.drawsAtFrameStart;
    const std::optional<std::uint64_t> key = first ? ShownKey() : std::nullopt;
    if (!key) {
        layer.Draw();
        return;
    }
    if (owner_ != backend) {
        ReleaseSnapshot();
        owner_ = backend;
        snapshot_ = backend->CreateSnapshot();
    }
    if (saved_ && *key == key_ && backend->RestoreSnapshot(snapshot_)) {
        ++restores;
        return;
    }
    layer.Draw();
    ++redraws;
    saved_ = snapshot_ != 0 && backend->SaveSnapshot(snapshot_);
    key_ = *key;
}

} // namespace z3
