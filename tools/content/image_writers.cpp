/*
 * Turns a Picture, whose pixels are 32-bit words with alpha in the top byte and then red, green
 * and blue, into the bytes of a complete PNG, JPEG, BMP or PCX file held in memory. PNG and JPEG
 * go through cairo and libjpeg, while BMP and PCX are written field by field with a ByteWriter.
 * The encoders share no state and differ in what they keep: PNG can carry colour with alpha, JPEG
 * and BMP drop alpha, and PCX stores alpha alone.
 */
#include "content/image_writers.h"

#include "data/byte_order.h"

#include <cstdio>
#include <jpeglib.h>

namespace z3::content {

namespace {

// Cairo hands over the PNG in pieces and calls this for each, so the bytes are appended to the
// vector behind closure. Any status but success would make cairo stop writing.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture, bool withAlpha) {
    // Cairo writes RGB24 surfaces as colour type 2 and ARGB32 ones as colour type 6.
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(cairo_image_surface_create(
        withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, picture.width, picture.height));
    // Direct pixel access has to sit between this flush and the mark_dirty below, or cairo may
    // work from stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y) {
        auto row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t p = picture.at(x, y);
            std::uint32_t a = withAlpha ? p >> 24 : 255;
            // Cairo's ARGB32 wants colour premultiplied by alpha, and its PNG writer divides it
            // out again. Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 =
            // 100. With a = 255 the colour is unchanged; with a = 0 it is lost.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::vector<std::uint8_t> out;
    cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &out);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Picture& picture, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and may replace it as it grows, so buffer and size are
    // only final after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality comes afterwards
    // because this call would reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t p = picture.at(x, y);
            row[std::size_t(x) * 3] = static_cast<JSAMPLE>(p >> 16);
            row[std::size_t(x) * 3 + 1] = static_cast<JSAMPLE>(p >> 8);
            row[std::size_t(x) * 3 + 2] = static_cast<JSAMPLE>(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    // jpeg_destroy_compress leaves the memory destination's buffer to the caller, so it is freed
    // here once copied.
    std::free(buffer);
    return out;
}

namespace {

// Writes the 14-byte file header and the 40-byte info header, so pixels start at byte 54.
// imageBytes must include the row padding.
void BmpHeaders(ByteWriter& w, int width, int height, std::uint32_t imageBytes) {
    std::uint32_t offset = 14 + 40;
    w.U8('B');
    w.U8('M');
    w.U32(offset + imageBytes);
    w.U32(0);
    w.U32(offset);
    w.U32(40);
    w.U32(static_cast<std::uint32_t>(width));
    w.U32(static_cast<std::uint32_t>(height));  // bottom-up
    w.U16(1);
    w.U16(24);
    w.U32(0);  // no compression
    w.U32(imageBytes);
    w.U32(2835);  // 72 dpi
    w.U32(2835);
    w.U32(0);
    w.U32(0);
}

} // namespace

std::vector<std::uint8_t> EncodeBmp24(const Picture& picture) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // & ~3 = 16.
    std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
    ByteWriter w;
    BmpHeaders(w, picture.width, picture.height, stride * static_cast<std::uint32_t>(picture.height));
    for (int y = picture.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < picture.width; ++x, written += 3) {
            // BMP stores blue first, so the word is written from its low byte up.
            std::uint32_t p = picture.at(x, y);
            w.U8(static_cast<std::uint8_t>(p));
            w.U8(static_cast<std::uint8_t>(p >> 8));
            w.U8(static_cast<std::uint8_t>(p >> 16));
        }
        for (; written < stride; ++written) w.U8(0);
    }
    return w.Take();
}

std::vector<std::uint8_t> EncodePcx8Mask(const Picture& picture) {
    // ZSoft PCX version 5, one 8-bit plane, run-length encoded, 256-colour grey palette at the end.
    std::uint16_t bytesPerLine = static_cast<std::uint16_t>((picture.width + 1) & ~1);
    ByteWriter w;
    w.U8(10);
    w.U8(5);
    w.U8(1);
    w.U8(8);
    w.U16(0);
    w.U16(0);
    // PCX gives the last column and row, not the size, hence the minus one.
    w.U16(static_cast<std::uint16_t>(picture.width - 1));
    w.U16(static_cast<std::uint16_t>(picture.height - 1));
    w.U16(72);
    w.U16(72);
    for (int i = 0; i < 48; ++i) w.U8(0);
    w.U8(0);
    w.U8(1);  // planes
    w.U16(bytesPerLine);
    w.U16(2);  // greyscale palette
    w.U16(0);
    w.U16(0);
    for (int i = 0; i < 54; ++i) w.U8(0);
    std::vector<std::uint8_t> line(bytesPerLine);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < bytesPerLine; ++x) line[std::size_t(x)] = x < picture.width ? picture.Alpha(x, y) : 0;
        // Runs start afresh on each line and stop at 63, the most that fits in the six count bits.
        // A hundred zeros become FF 00 and E5 00. A single value from 0xC0 up would read as a
        // count, so 0xC5 alone is written as C1 C5.
        for (std::size_t x = 0; x < line.size();) {
            std::uint8_t v = line[x];
            std::size_t run = 1;
            while (x + run < line.size() && run < 63 && line[x + run] == v) ++run;
            if (run > 1 || v >= 0xC0) w.U8(static_cast<std::uint8_t>(0xC0 | run));
            w.U8(v);
            x += run;
        }
    }
    // The byte 12 announces the 768 palette bytes that end the file.
    w.U8(12);
    for (int i = 0; i < 256; ++i) {
        w.U8(static_cast<std::uint8_t>(i));
        w.U8(static_cast<std::uint8_t>(i));
        w.U8(static_cast<std::uint8_t>(i));
    }
    return w.Take();
}

} // namespace z3::content
