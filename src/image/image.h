#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace z3 {

// How an image's bytes are laid out. The values are the bytes per pixel, except for 8-bit pictures.
enum class ImageLayout : std::uint8_t {
    Gray8 = 0,  // one byte per pixel: a grey or alpha value (PCX masks)
    Rgb24 = 3,  // bytes blue, green, red
    Argb32 = 4, // one little-endian 0xAARRGGBB value: bytes blue, green, red, alpha
};

constexpr std::uint8_t BytesPerPixel(ImageLayout layout) {
    return layout == ImageLayout::Gray8 ? 1 : static_cast<std::uint8_t>(layout);
}

// Readers refuse anything larger: no picture of the game comes near, and a damaged header must not
// make us allocate gigabytes.
constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 24;

constexpr bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// An uncompressed picture in memory, rows top to bottom. Rows are `stride` bytes apart; every image
// made here is tightly packed (padding 0), but code walking rows goes through Row() so that it
// never has to care.
struct Image {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bytesPerPixel = 0;
    ImageLayout layout = ImageLayout::Gray8;
    std::uint32_t stride = 0;  // bytes per row, padding included
    std::uint32_t padding = 0; // bytes of padding at the end of each row

    bool empty() const { return width == 0 || height == 0; }
    std::size_t PixelCount() const { return std::size_t{width} * height; }

    std::uint8_t* Row(std::uint32_t y) { return pixels.data() + std::size_t{y} * stride; }
    const std::uint8_t* Row(std::uint32_t y) const { return pixels.data() + std::size_t{y} * stride; }

    // Unchecked access for loops that know their bounds; the layout must match.
    std::uint8_t Pixel8(std::uint32_t x, std::uint32_t y) const { return Row(y)[x]; }
    void SetPixel8(std::uint32_t x, std::uint32_t y, std::uint8_t v) { Row(y)[x] = v; }
    std::uint32_t Pixel32(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = Row(y) + std::size_t{x} * 4;
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }
    void SetPixel32(std::uint32_t x, std::uint32_t y, std::uint32_t argb) {
        std::uint8_t* p = Row(y) + std::size_t{x} * 4;
        p[0] = static_cast<std::uint8_t>(argb);
        p[1] = static_cast<std::uint8_t>(argb >> 8);
        p[2] = static_cast<std::uint8_t>(argb >> 16);
        p[3] = static_cast<std::uint8_t>(argb >> 24);
    }
};

// The frames cut from a sheet before they are packed into an atlas.
using ImageList = std::vector<Image>;

// True when the fields agree with each other, the size is within the limits above and the buffer
// holds every row: what any code handed an image from elsewhere checks before walking it.
bool IsWellFormed(const Image& image);

// A zero-filled, tightly packed image; nullopt when the size is zero or beyond the limits above.
std::optional<Image> MakeImage(std::uint32_t width, std::uint32_t height, ImageLayout layout);
inline std::optional<Image> MakeImage8(std::uint32_t width, std::uint32_t height) {
    return MakeImage(width, height, ImageLayout::Gray8);
}
inline std::optional<Image> MakeImage32(std::uint32_t width, std::uint32_t height) {
    return MakeImage(width, height, ImageLayout::Argb32);
}

} // namespace z3
