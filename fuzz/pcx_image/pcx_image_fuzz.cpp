/*
 * Feeds arbitrary bytes to the PCX decoder; an image that comes back must be well-formed Gray8.
 */
#include "image/pcx_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = z3::DecodePcx({data, size});
    if (image && (!z3::IsWellFormed(*image) || image->layout != z3::ImageLayout::Gray8)) __builtin_trap();
    return 0;
}
