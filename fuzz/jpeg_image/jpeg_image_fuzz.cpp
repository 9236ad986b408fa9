/*
 * Feeds arbitrary bytes to the JPEG decoder and traps unless it refuses them or returns a
 * well-formed Argb32 image.
 */
#include "image/jpeg_reader.h"
#include "platform/message_box.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::SetMessageBoxesHeadless(true);
    auto image = z3::DecodeJpeg({data, size});
    if (image && (!z3::IsWellFormed(*image) || image->layout != z3::ImageLayout::Argb32)) __builtin_trap();
    return 0;
}
