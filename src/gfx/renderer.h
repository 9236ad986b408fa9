#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx_backend.h"

namespace z3 {

class Mesh;
class ScreenObject;
struct TextureEntry;

// The drawing attributes of the object being drawn, overwritten before each draw.
struct RenderAttributes {
    float x = 0, y = 0, z = 1;
    float scaleX = 100, scaleY = 100, scaleZ = 100; // percent
    float rotX = 0, rotY = 0, rotZ = 0;              // degrees
    std::int32_t rotationOrder = 0;                  // 0 XYZ, 1 XZY, 2 YXZ, 3 YZX, 4 ZXY, 5 ZYX
    float opacity = 100;                             // percent
    float brightness = 0;                            // -200..200
    std::uint32_t colour = 0xFFFFFFFFu;
    std::int32_t colourMode = 0;
    std::int32_t blendMode = 1;
    bool alwaysBlend = true;
    bool screenCoords = true;
    bool screenSpace = false;
    bool noWorldTransform = false;
    bool alphaTest = true;
    bool stencilWriter = false;
    bool stencilMasked = false;
    std::uint8_t stencilReference = 1;
    bool lit = true;
    bool flipX = false;
    bool flipY = false;
};
extern RenderAttributes g_renderAttributes;

// What the renderer remembers within a frame, to skip redundant switches, and what it counts.
// A frame starts with neither known, so that its first draw sets both.
constexpr GfxTexture kUnknownTexture = 0xFFFFFFFFu;
constexpr GfxBuffer kUnknownBuffer = 0xFFFFFFFFu;
struct RendererCaches {
    GfxTexture lastTexture = kUnknownTexture;
    GfxBuffer lastStream = kUnknownBuffer;
    std::uint32_t textureSwitches = 0;
    std::uint32_t streamSwitches = 0;
    std::uint32_t batches = 0;   // draws that carried several sprites
    std::optional<TextureFilter> lastFilter;   // unknown at the start of a frame
};
extern RendererCaches g_rendererCaches;

// At the start of every frame's drawing.
void ResetRendererCaches();
// A texture or buffer goes away: forget it if it is the cached one.
void ForgetTexture(GfxTexture texture);
void ForgetStream(GfxBuffer buffer);
// Sets the stream unless it is already set this frame.
bool BindStream(GfxBuffer buffer);

void LoadRenderAttributes(const ScreenObject& object);

// Draws frame `frame` of the mesh with the texture entry (or none) under the loaded attributes.
bool DrawMesh(const Mesh& mesh, const TextureEntry* entry, std::int32_t frame);

// The drawing of an object's image: group, frame, mesh and texture by name; nothing (silently)
// when any is missing.
void DrawImageFrame(const std::string& imageName, std::int32_t frame);

// Draws the objects' images in order, as each one's own Draw would, but hands consecutive sprites
// that share their mesh, texture and every render state to the device as one draw: their
// vertices are placed by the renderer and drawn with one world transform. The result on screen
// is the same; the device sees one draw per run instead of one per sprite.
void DrawObjectsBatched(std::span<const ScreenObject> objects);
// Off, DrawObjectsBatched draws every object alone, as before batching (benchmarks compare).
extern bool g_batchSprites;

// The world matrix of the loaded attributes (GLM order: translation * rotations * scaling).
glm::mat4 AttributesWorldMatrix(const RenderAttributes& attributes, std::uint16_t screenW, std::uint16_t screenH);

} // namespace z3
