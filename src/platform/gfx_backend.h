#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

struct SDL_Window;

namespace z3 {

// What the graphics engine needs of the graphics platform, and nothing more: textures of 32-bit
// ARGB pixels, vertex buffers, the three transforms, the fixed-function states the renderer uses,
// a frame cycle on a back buffer, and reading that back buffer. Two implementations: OpenGL 3.3
// (the game) and a null one that keeps the same bookkeeping (rules and packing run headless).
//
// Matrices are GLM's column-vector matrices. The renderer composes them left-handed in the same
// order a row-vector engine writes S x R x T, which in GLM reads T * R * S.

using GfxTexture = std::uint32_t; // 0 = no texture
using GfxBuffer = std::uint32_t;  // 0 = no buffer
using GfxSnapshot = std::uint32_t; // 0 = no snapshot

// Position, normal and one texture-coordinate pair: the layout every textured mesh uses.
struct TexturedVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(TexturedVertex) == 32);

// Position, normal and one ARGB colour: untextured quads (transitions, panels).
struct ColouredVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
};
static_assert(sizeof(ColouredVertex) == 28);

enum class VertexFormat : std::uint8_t { Textured, Coloured };
enum class Primitive : std::uint8_t { TriangleStrip, TriangleList };

enum class BlendFactor : std::uint8_t { Zero, One, SrcAlpha, InvSrcAlpha };
enum class BlendOp : std::uint8_t { Add, ReverseSubtract }; // reverse subtract: destination - source

// Texture-stage operations and arguments of a fixed-function pipeline. Each stage's result feeds
// the next as Current; stage 0 starts from Diffuse. Every stage result is clamped to 0..1.
enum class StageOp : std::uint8_t {
    Disable, SelectArg1, SelectArg2, Modulate, Modulate2x, Add, Subtract, BlendFactorAlpha,
};
enum class StageArg : std::uint8_t { Texture, Diffuse, Current, TFactor };

struct StageState {
    StageOp colourOp = StageOp::Disable;
    StageArg colourArg1 = StageArg::Texture;
    StageArg colourArg2 = StageArg::Current;
    StageOp alphaOp = StageOp::Disable;
    StageArg alphaArg1 = StageArg::Texture;
    StageArg alphaArg2 = StageArg::Current;
    bool operator==(const StageState&) const = default;
};
constexpr int kTextureStages = 3;

enum class CullMode : std::uint8_t { None, Clockwise, CounterClockwise };
// Writers mark their pixels with their reference; masked draws pass only where the stencil holds
// theirs, so windows with different references (the two boards of a match) clip apart.
enum class StencilMode : std::uint8_t { Off, Write, Masked };
enum class TextureFilter : std::uint8_t { Point, Linear };
enum class TransformKind : std::uint8_t { World, View, Projection };

// Lit objects take their colour from the material under a white ambient light; unlit ones from
// the vertex colour, or white when the vertices have none.
struct Material {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Material&) const = default;
};

struct GfxViewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0; // top-left origin, pixels
    bool operator==(const GfxViewport&) const = default;
};

// Counters the backend keeps for tests and benchmarks. The renderer keeps its own per-frame ones.
struct BackendCounters {
    std::uint64_t draws = 0;
    std::uint64_t primitives = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t streamBinds = 0;
    std::uint64_t presents = 0;
};

class GfxBackend {
public:
    virtual ~GfxBackend() = default;

    // Device and frame.
    virtual std::uint32_t BackBufferWidth() const = 0;
    virtual std::uint32_t BackBufferHeight() const = 0;
    // The drawable changed size (a resized window): the back buffer follows. Textures survive.
    virtual bool ResizeBackBuffer(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool SetVSync(bool on) = 0;
    virtual void SetViewport(const GfxViewport& viewport) = 0;
    // The screen the game draws for inside the viewport (640 x 480), until the next SetViewport
    // (which takes the viewport's own pixels). Drawing is moved by half of its pixel, which the
    // half pixel of the world matrices takes back: at every window scale a frame drawn at its
    // size on whole units has its texel centres where a screen pixel's are at 1x, and a picture of
    // twice the detail in a window twice the size shows each texel on a pixel of its own.
    virtual void SetPixelGrid(std::uint32_t width, std::uint32_t height) = 0;
    // Clears the current viewport's rectangle of the back buffer.
    virtual void Clear(std::uint32_t argb, std::uint8_t stencil) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool Present() = 0;
    // Pixels of the last drawn frame (what was presented last, or drawn since), 0xAARRGGBB, rows top
    // to bottom. Empty on failure or a rectangle outside the back buffer.
    virtual std::vector<std::uint32_t> ReadBackBuffer(const GfxViewport& rect) = 0;

    // Textures: 32-bit ARGB, one level, clamped addressing.
    virtual bool AcceptsTextureSize(std::uint32_t width, std::uint32_t height) const = 0;
    virtual GfxTexture CreateTexture(std::uint32_t width, std::uint32_t height, bool dynamic) = 0;
    // Replaces the whole level; `pixels` holds width x height values, rows top to bottom.
    virtual bool WriteTexture(GfxTexture texture, std::span<const std::uint32_t> pixels) = 0;
    virtual std::vector<std::uint32_t> ReadTexture(GfxTexture texture) = 0;
    virtual void DestroyTexture(GfxTexture texture) = 0;

    // Geometry.
    virtual GfxBuffer CreateVertexBuffer(std::span<const TexturedVertex> vertices) = 0;
    virtual GfxBuffer CreateVertexBuffer(std::span<const ColouredVertex> vertices) = 0;
    virtual void DestroyVertexBuffer(GfxBuffer buffer) = 0;
    virtual bool SetStream(GfxBuffer buffer) = 0;
    virtual bool Draw(Primitive primitive, std::uint32_t firstVertex, std::uint32_t primitiveCount) = 0;

    // Transforms.
    virtual void SetTransform(TransformKind kind, const glm::mat4& matrix) = 0;

    // Render states.
    virtual void SetMaterial(const Material& material) = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void SetBlendEnabled(bool on) = 0;
    virtual void SetBlendFunc(BlendFactor source, BlendFactor destination, BlendOp op) = 0;
    virtual void SetTextureStage(int stage, const StageState& state) = 0;
    virtual void SetTextureFactor(std::uint32_t argb) = 0;
    virtual void SetTexture(GfxTexture texture) = 0; // stage 0; the other stages sample nothing
    virtual void SetSampler(TextureFilter filter) = 0;
    virtual void SetCull(CullMode mode) = 0;
    virtual void SetAlphaTest(bool on) = 0; // passes alpha >= 1 (of 255)
    virtual void SetStencil(StencilMode mode, std::uint8_t reference = 1) = 0;

    // Kept copies of the back buffer's colour (not its stencil). A frame that begins with the same
    // drawing as the frame before puts back what that drawing left, in one copy, instead of
    // drawing it again. Saving takes the whole back buffer at its current size; restoring fails
    // (and changes nothing) when the snapshot was never saved or the back buffer changed size since.
    // A restore counts as one draw.
    virtual GfxSnapshot CreateSnapshot() = 0;
    virtual bool SaveSnapshot(GfxSnapshot snapshot) = 0;
    virtual bool RestoreSnapshot(GfxSnapshot snapshot) = 0;
    virtual void DestroySnapshot(GfxSnapshot snapshot) = 0;

    const BackendCounters& counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

protected:
    BackendCounters counters_;
};

// Textures are square powers of two up to this side on every backend: the engine packs atlases
// for it and keeps old hardware's limit.
constexpr std::uint32_t kMaxTextureSide = 256;

// The OpenGL 3.3 core backend on the game window; null when no such context can be made. The game
// keeps the engine's texture limit; a pixel test lifts it to draw a reference picture from one
// texture.
std::unique_ptr<GfxBackend> CreateGlBackend(SDL_Window* window, std::uint32_t maxTextureSide = kMaxTextureSide);
// The bookkeeping-only backend with a back buffer of the given size.
std::unique_ptr<GfxBackend> CreateNullBackend(std::uint32_t width, std::uint32_t height);

constexpr bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The matrix helpers of the engine: left-handed, depth 0 to 1.
glm::mat4 ScalingMatrix(float sx, float sy, float sz);
glm::mat4 TranslationMatrix(float x, float y, float z);
glm::mat4 RotationX(float radians);
glm::mat4 RotationY(float radians);
glm::mat4 RotationZ(float radians);
glm::mat4 OrthoLH(float width, float height, float zNear, float zFar);
glm::mat4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// Ray against triangle (v0, v1, v2), both faces. On a hit: barycentric u (towards v1), v (towards
// v2) and the distance along `direction` in its own units.
struct TriangleHit {
    float u = 0, v = 0, distance = 0;
};
std::optional<TriangleHit> IntersectTriangle(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                             const glm::vec3& origin, const glm::vec3& direction);

} // namespace z3
