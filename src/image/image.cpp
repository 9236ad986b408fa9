/*
 * Makes zero-filled pictures with tightly packed rows, and checks that a picture's fields agree
 * with each other and with the size of its pixel buffer.
 */
#include "image/image.h"

namespace z3 {

std::optional<Image> MakeImage(std::uint32_t width, std::uint32_t height, ImageLayout layout) {
    if (!ImageSizeAllowed(width, height)) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.layout = layout;
    image.bytesPerPixel = BytesPerPixel(layout);
    image.stride = width * image.bytesPerPixel;
    image.padding = 0;
    image.pixels.assign(std::size_t{image.stride} * height, 0);
    return image;
}

bool IsWellFormed(const Image& image) {
    if (!ImageSizeAllowed(image.width, image.height)) return false;
    if (image.bytesPerPixel != BytesPerPixel(image.layout)) return false;
    const std::uint64_t rowBytes = std::uint64_t{image.width} * image.bytesPerPixel;
    if (image.stride < rowBytes || image.padding != image.stride - rowBytes) return false;
    // The last row needs only its pixels, not its padding: width 5 at 3 bytes, stride 16 and
    // height 2 need 16 + 15 = 31 bytes.
    return image.pixels.size() >= std::uint64_t{image.stride} * (image.height - 1) + rowBytes;
}

} // namespace z3
