#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx_backend.h"

namespace z3 {

// A backend vertex buffer owned by its mesh.
class VertexBufferHandle {
public:
    VertexBufferHandle() = default;
    explicit VertexBufferHandle(GfxBuffer id) : id_(id) {}
    VertexBufferHandle(VertexBufferHandle&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    VertexBufferHandle& operator=(VertexBufferHandle&& o) noexcept;
    VertexBufferHandle(const VertexBufferHandle&) = delete;
    VertexBufferHandle& operator=(const VertexBufferHandle&) = delete;
    ~VertexBufferHandle() { reset(); }
    GfxBuffer get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset();

private:
    GfxBuffer id_ = 0;
};

// Geometry that draws frames of one texture. Frame n (with its mirror variant when the mesh has
// them) is a run of `verticesPerFrame` vertices from `firstVertex`:
//   firstVertex + (n * variants + variant) * verticesPerFrame, variant = flipX + 2 * flipY.
class Mesh {
public:
    virtual ~Mesh() = default;
    // Sets the stream when it differs from the one set this frame, then draws the frame.
    virtual bool Draw(std::int32_t frame, bool flipX, bool flipY) const;

    std::string textureName;
    VertexBufferHandle buffer;
    Primitive primitive = Primitive::TriangleStrip;
    std::uint32_t firstVertex = 0;
    std::uint32_t verticesPerFrame = 0;
    std::uint32_t primitivesPerFrame = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t variants = 1; // 4 when the mesh holds mirrored copies of each frame
    bool cull = false;
    // Sprite meshes keep a copy of their vertices, so that the renderer can place runs of sprites
    // itself and draw them at once.
    std::vector<TexturedVertex> vertices;
    // Meshes without a texture carry their colour in their vertices (quad meshes).
    bool vertexColoured = false;
    std::uint32_t vertexColour = 0xFFFFFFFFu;
    // Cut down to the parts of its frames that can show (TrimSpriteMesh).
    bool trimmed = false;
    // Whether every frame lies texel for unit on whole units (TexelAligned); worked out once.
    mutable std::int8_t texelAligned = -1;
};

// A mesh of whole-unit corners whose frames show one texel per unit, unturned (mirrored allowed):
// drawn at its own size on pixel corners, each pixel centre falls on a texel centre.
bool TexelAligned(const Mesh& mesh, std::uint32_t textureWidth, std::uint32_t textureHeight);

// Sprite mesh layouts: a two-triangle strip per frame by default; `listForm` six vertices as a
// list, `twelveVertex` four triangles meeting at the centre, `fourfold` the frame cut into 2 x 2
// quads of either form.
struct SpriteMeshOptions {
    bool fourfold = false;
    bool centred = false;
    std::int32_t anchorX = 0, anchorY = 0;
    bool twelveVertex = false;
    bool listForm = false;
};

// Registers a sprite mesh under `meshName` with one quad per frame of the texture entry named
// `textureName`, placed around the anchor (x from -anchorX to W - anchorX, y from anchorY down to
// anchorY - H). False when the texture is unknown or the buffer cannot be made.
bool CreateSpriteMesh(const std::string& meshName, const std::string& textureName, const SpriteMeshOptions& options);

// Cuts a sprite mesh of one quad per frame (as CreateSpriteMesh makes it) down to the rectangles
// where its frames can show anything (VisibleArea, from the texture's pixels): what a draw's
// rasteriser shades shrinks to about the visible picture. Frames keep their places and texture
// coordinates, so every pixel that is drawn is drawn as before. Only for a mesh whose every draw
// takes its alpha from the texture and lets alpha 0 change nothing (blended by the source alpha,
// or alpha-tested): unlit, drawn opaque without the alpha test, or writing the stencil, a quad's
// transparent parts count and must stay. Worth it for large pictures drawn large; on a small
// sprite the extra edges cost the rasteriser about what the cut saves. A mesh with nothing to cut
// stays as it is. False for a mesh of another form, one over a texture that is rewritten while
// shown (dynamic), or when the texture cannot be read.
// `BoundingBox` cuts each frame to one rectangle around all it shows instead: a little more is
// shaded, but the mesh keeps one quad per frame, so runs of its sprites are still drawn at once
// (small sprites drawn by the dozen: the match's explosions).
enum class TrimShape { Rectangles, BoundingBox };
bool TrimSpriteMesh(const std::string& meshName, TrimShape shape = TrimShape::Rectangles);

// An untextured rectangle with its top-left corner at the object's position (x 0..width, y 0 down
// to -height), in one ARGB colour. It has no texture name: an object shows it through a sprite
// group whose frame names the mesh, and it is drawn in its colour (times the object's opacity,
// and the object's colour in the colour modes, when the object is lit).
bool CreateQuadMesh(const std::string& meshName, float width, float height, std::uint32_t argb);

// Vertex helpers for the other mesh kinds (text meshes and the like).
VertexBufferHandle MakeVertexBuffer(std::span<const TexturedVertex> vertices);
VertexBufferHandle MakeVertexBuffer(std::span<const ColouredVertex> vertices);

} // namespace z3
