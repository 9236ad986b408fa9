/*
 * Feeds arbitrary bytes to the PNG decoder; an image must be well-formed Argb32, and a refusal
 * must leave hasAlpha false.
 */
#include "image/png_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool hasAlpha = false;
    auto image = z3::DecodePng({data, size}, hasAlpha);
    if (image && (!z3::IsWellFormed(*image) || image->layout != z3::ImageLayout::Argb32)) __builtin_trap();
    if (!image && hasAlpha) __builtin_trap();
    return 0;
}
