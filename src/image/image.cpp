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

} // namespace z3
