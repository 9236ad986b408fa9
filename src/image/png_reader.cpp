#include "image/png_reader.h"

#include "data/memory_file.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace z3 {

namespace {

// Everything the decoding touches after the error jump is armed lives here, outside the jumping
// function's frame, so that a longjmp skips no destructor and clobbers no local that is used.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryFile* file = nullptr;
    std::optional<Image>* image = nullptr;
    std::vector<png_bytep>* rows = nullptr;
    bool hasAlpha = false;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemoryFile(png_structp png, png_bytep out, std::size_t count) {
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (file->Read(out, count) < count) png_error(png, "Read Error!");
}

// Ordinary C++: returns normally before libpng runs again.
bool PrepareRows(PngJob& job, png_uint_32 width, png_uint_32 height) {
    *job.image = MakeImage32(width, height);
    if (!*job.image) return false;
    Image& image = **job.image;
    job.rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*job.rows)[y] = image.Row(y);
    return true;
}

// Only trivially destructible locals: libpng errors longjmp back here.
bool DecodeUnderJump(PngJob* job) {
    png_structp png = job->png;
    png_infop info = job->info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, job->file, ReadFromMemoryFile);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (!ImageSizeAllowed(width, height)) return false;

    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colorType != PNG_COLOR_TYPE_RGB && png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The rows below are exactly width x 4 bytes; refuse anything the transformations did not bring
    // to that form rather than let libpng write past them.
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != std::size_t{width} * 4)
        return false;
    if (!PrepareRows(*job, width, height)) return false;
    png_read_image(png, job->rows->data());
    png_read_end(png, nullptr);
    job->hasAlpha = alpha;
    return true;
}

std::optional<Image> DecodePngFile(MemoryFile& file, bool& hasAlpha) {
    hasAlpha = false;
    std::optional<Image> image;
    std::vector<png_bytep> rows;
    PngJob job;
    job.file = &file;
    job.image = &image;
    job.rows = &rows;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!job.png) return std::nullopt;
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        return std::nullopt;
    }
    const bool ok = DecodeUnderJump(&job);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (!ok) return std::nullopt;
    hasAlpha = job.hasAlpha;
    return image;
}

} // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, bool& hasAlpha) {
    hasAlpha = false;
    MemoryFile file;
    file.Assign(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return DecodePngFile(file, hasAlpha);
}

std::optional<Image> LoadPng(std::string_view path, bool& hasAlpha) {
    hasAlpha = false;
    MemoryFile file;
    if (!file.Open(path)) return std::nullopt;
    return DecodePngFile(file, hasAlpha);
}

} // namespace z3
