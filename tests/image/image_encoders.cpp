/*
 * Encodes raw samples as PNG or JPEG files in memory, using libpng and libjpeg. Both functions
 * follow the same course: create the library's writer, direct its output to memory, describe the
 * picture, write the rows, then release the writer and return the bytes. The sample buffers are
 * not measured against the dimensions, so the caller has to supply full rows.
 */
#include "image_encoders.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>

namespace z3::test {

namespace {
// libpng hands over the file piece by piece; the pointer registered with png_set_write_fn leads
// back to the output vector.
void AppendToVector(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void NoFlush(png_structp) {}
} // namespace

// Test inputs are well formed; a library error here aborts the test program loudly.
std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a fatal error by jumping back here.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples count: 7 bytes would give two colours.
    for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3)
        palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 greyKey{};
    if (!picture.trns.empty()) {
        if (picture.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, picture.trns.data(), static_cast<int>(picture.trns.size()), nullptr);
        } else {
            // The grey value is stored high byte first: 0x01, 0x02 gives 0x0102. At least two
            // bytes are needed.
            greyKey.gray = static_cast<png_uint_16>(picture.trns[0] << 8 | picture.trns[1]);
            greyKey.red = greyKey.green = greyKey.blue = greyKey.gray;
            png_set_tRNS(png, info, nullptr, 0, &greyKey);
        }
    }
    png_write_info(png, info);
    // Rows can be packed below 8 bits, so libpng works out their length from the header set above:
    // 5 grey pixels of 1 bit take one byte.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.samples.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, JpegColour colour,
                                     const std::vector<std::uint8_t>& samples, bool progressive) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = colour == JpegColour::Rgb ? 3 : colour == JpegColour::Grey ? 1 : 4;
    cinfo.in_color_space = colour == JpegColour::Rgb ? JCS_RGB : colour == JpegColour::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    // The defaults depend on in_color_space, so they come after it, and would overwrite a quality
    // or progression set earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t{width} * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    // jpeg_mem_dest allocated this buffer and leaves it to the caller, so it is freed once copied.
    std::free(buffer);
    return out;
}

} // namespace z3::test
