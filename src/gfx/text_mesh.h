#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/atlas_layout.h"
#include "gfx/mesh.h"
#include "platform/gfx_backend.h"

namespace z3 {

// The glyph quads of one text: unindexed triangles drawn as the mesh's single frame with the
// font's texture. Vertex counts are 16-bit, so one text holds at most 10922 visible characters
// (5461 double-sided).
class TextMesh : public Mesh {};

constexpr std::uint32_t kMaxTextVertices = 65535;

// Registers an empty text mesh for the texture under `meshName` (one per text object).
TextMesh* CreateTextMesh(const std::string& meshName, const std::string& textureName);

// How a text is laid out: one entry per character, the glyph's frame in the atlas or -1 for a
// space.
struct TextLayoutOptions {
    float spaceRatio = 1.0f; // a space advances by the cell width times this
    bool centreX = false;    // centred on the position, else starting at it
    bool centreY = false;    // centred on the position, else hanging below it
    bool doubleSided = false;
};
constexpr std::int32_t kSpaceFrame = -1;

// The vertices of the glyph quads, at depth 0 with normal (0, 0, -1), y growing upwards.
std::vector<TexturedVertex> LayOutText(const AtlasLayout& atlas, std::span<const std::int32_t> frames,
                                       const TextLayoutOptions& options);

// Replaces the mesh's geometry with the laid-out text on the texture named `textureName`. An empty
// or all-space text succeeds with no buffer (nothing is drawn). False when the texture is unknown,
// the text is too long or the buffer cannot be made; the mesh is then left empty.
bool BuildTextMesh(TextMesh& mesh, const std::string& textureName, std::span<const std::int32_t> frames,
                   const TextLayoutOptions& options);

} // namespace z3
