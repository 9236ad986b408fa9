#include "image/bmp_reader.h"
#include "image/bmp_writer.h"

#include <cstddef>
#include <cstdint>

// Whatever decodes must also survive our own writer and read back to the same colours.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = z3::DecodeBmp({data, size});
    if (!image) return 0;
    if (!z3::IsWellFormed(*image) || image->layout != z3::ImageLayout::Argb32) __builtin_trap();
    auto again = z3::DecodeBmp(z3::EncodeBmp(*image));
    if (!again || again->pixels != image->pixels) __builtin_trap();
    return 0;
}
