#pragma once
#include <cstdint>
#include <optional>

#include "gfx/object_layer.h"
#include "gfx/screen_object.h"

namespace z3 {

class GfxBackend;

// The drawing a frame begins with, when it stays the same from frame to frame (a screen's
// backdrop, board frames, panels, labels): drawn into the back buffer when what it shows changed,
// kept as a snapshot of the back buffer, and put back with one copy on every frame after. The
// pictures are the very pixels drawing would give, since they are the pixels drawing gave.
//
// What it shows is judged from its objects each frame: their pictures, frames and every render
// attribute, and the camera and device states they are drawn under. Objects whose Draw is their
// own (a class of their own) cannot be judged: with one among them the layer simply draws.
// Only the first drawing of a frame can be kept; anywhere else the layer draws as any layer does.
// A kept layer may hold a kept layer of what changes less often: when the outer one draws, the
// inner one is still the frame's first drawing and is put back in its one copy.
class CachedLayer : public ScreenObject {
public:
    CachedLayer() = default;
    ~CachedLayer() override;
    CachedLayer(const CachedLayer&) = delete;
    CachedLayer& operator=(const CachedLayer&) = delete;

    void Update() override;
    void Draw() override;
    // What is shown has changed in a way the objects do not tell (a picture of the same name
    // loaded again): the next frame draws.
    void Invalidate() {
        saved_ = false;
        ++invalidations_;
    }

    ObjectLayer layer;

    // Frames drawn and frames put back (tests, benchmarks).
    std::uint32_t redraws = 0;
    std::uint32_t restores = 0;

private:
    std::optional<std::uint64_t> ShownKey() const;
    void ReleaseSnapshot();

    GfxBackend* owner_ = nullptr;   // the backend the snapshot belongs to
    std::uint32_t snapshot_ = 0;
    std::uint64_t key_ = 0;
    bool saved_ = false;
    std::uint32_t invalidations_ = 0; // a kept layer around this one judges by it too
};

// Off, every CachedLayer draws every frame, as before they were kept (benchmarks compare; the
// environment variable ZANDREL3_REDRAW_STATIC switches it off for a whole run).
extern bool g_keepStaticLayers;

} // namespace z3
