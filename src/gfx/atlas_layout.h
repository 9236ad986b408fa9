#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "image/image.h"

namespace z3 {

// How atlas frames are framed: 0 packed edge to edge, 1 a one-pixel gap, 2 a one-pixel border of
// the frame's own edge pixels (transparent) so that filtering never reaches a neighbour.
enum class BorderMode : std::uint16_t { None = 0, Gap = 1, Border = 2 };

// Sizes in texels. `detail` is how many texels a unit of the 640 x 480 screen has each way: 2 for
// the sharper pictures of a window at least twice the screen, whose frames keep their size in
// units.
struct AtlasLayout {
    std::uint32_t texWidth = 0, texHeight = 0;
    std::uint32_t frameWidth = 0, frameHeight = 0;
    std::uint32_t columns = 0, rows = 0;
    BorderMode mode = BorderMode::None;
    std::uint32_t detail = 1;
};

struct FramePlace {
    std::uint32_t x = 0, y = 0; // top-left pixel of the frame inside the texture
};

// Columns and rows of frames that a texture of w x h holds in a mode.
std::uint32_t AtlasColumns(BorderMode mode, std::uint32_t texWidth, std::uint32_t frameWidth);

// The size search: border modes from 2 (a border asked for, or several frames) or 0 down to 0;
// in each, widths 16..256 as the outer loop and heights 16..256 inside; the first size that holds
// all frames and that `accepts` takes. Nullopt when none does.
std::optional<AtlasLayout> ChooseAtlasLayout(std::uint32_t frameWidth, std::uint32_t frameHeight, std::uint32_t frameCount,
                                             bool borderRequest,
                                             const std::function<bool(std::uint32_t, std::uint32_t)>& accepts);

FramePlace PlaceFrame(const AtlasLayout& layout, std::uint32_t index);

// The texture's pixels (0xAARRGGBB, rows top to bottom) with every frame copied to its place; in
// border mode each frame is framed by copies of its outermost pixels with alpha 0. With
// `joinSeams` (backgrounds cut into touching frames, border mode) the left border takes the
// previous frame's right edge and the right border the next frame's left edge instead, so that
// adjacent tiles filter into each other.
std::vector<std::uint32_t> PackAtlasPixels(const AtlasLayout& layout, const ImageList& frames, bool joinSeams = false);

// The texture of one tile of a larger picture: the rectangle of the layout's frame size at
// (x0, y0) of `picture`, in border mode, its border taken from the picture around it. A magnified
// or shrunk tile filters across its edge into the texels its neighbour shows there, so tiles drawn
// side by side show the picture as one texture would. Where the picture ends, the border is the
// frame's own edge, transparent, as around any single texture.
std::vector<std::uint32_t> PackTilePixels(const AtlasLayout& layout, const Image& picture, std::uint32_t x0, std::uint32_t y0);

// A pixel of any image layout as 0xAARRGGBB (grey and 24-bit pictures opaque).
std::uint32_t PixelArgb(const Image& image, std::uint32_t x, std::uint32_t y);

struct TextureEntry;
AtlasLayout LayoutOfEntry(const TextureEntry& entry);

} // namespace z3
