#include "image/jpeg_reader.h"

#include "data/memory_file.h"
#include "platform/message_box.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace z3 {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // first, so that the library's pointer to it is a pointer to us
    std::jmp_buf jump;
};


// Everything the decoding touches after the error jump is armed lives here, outside the jumping
// function's frame, so that a longjmp skips no destructor and clobbers no local that is used.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    jpeg_source_mgr source{};
    std::span<const std::uint8_t> bytes;
    std::optional<Image>* image = nullptr;
    std::vector<JSAMPLE>* scanline = nullptr;
};

[[noreturn]] void OnJpegFatal(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    ShowMessageBox("JPEG Fatal Error", message, MessageIcon::Error);
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings (corrupt-data notices the library recovers from) are not the player's business.
void OnJpegMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole file is in the buffer from the start: asking for more means the file is cut short.
// The library's own sources would then invent an end marker and leave the missing rows grey; a
// damaged picture is refused instead, even one that lacks only its end marker.
boolean FillInput(j_decompress_ptr cinfo) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto& manager = *cinfo->src;
    if (static_cast<unsigned long>(count) > manager.bytes_in_buffer) FillInput(cinfo);
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Ordinary C++: returns normally before libjpeg runs again.
bool PrepareImage(JpegJob& job) {
    *job.image = MakeImage32(job.cinfo.output_width, job.cinfo.output_height);
    if (!*job.image) return false;
    job.scanline->assign(std::size_t{job.cinfo.output_width} * job.cinfo.output_components, 0);
    return true;
}

void StoreRow(const JSAMPLE* in, std::uint8_t* out, std::uint32_t width, bool cmyk) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
        if (cmyk) {
            // CMYK JPEG files store inverted inks (Adobe's convention): red = C x K / 255 and so on.
            const unsigned k = in[3];
            out[2] = static_cast<std::uint8_t>((in[0] * k + 127) / 255);
            out[1] = static_cast<std::uint8_t>((in[1] * k + 127) / 255);
            out[0] = static_cast<std::uint8_t>((in[2] * k + 127) / 255);
            in += 4;
        } else {
            out[2] = in[0];
            out[1] = in[1];
            out[0] = in[2];
            in += 3;
        }
        out[3] = 0;
    }
}

// Only trivially destructible locals: libjpeg's fatal errors longjmp back here.
bool DecodeUnderJump(JpegJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    if (setjmp(job->errors.jump)) return false;

    jpeg_create_decompress(cinfo);
    job->source.init_source = InitSource;
    job->source.fill_input_buffer = FillInput;
    job->source.skip_input_data = SkipInput;
    job->source.resync_to_restart = jpeg_resync_to_restart;
    job->source.term_source = TermSource;
    job->source.next_input_byte = job->bytes.data();
    job->source.bytes_in_buffer = job->bytes.size();
    cinfo->src = &job->source;

    jpeg_read_header(cinfo, TRUE);
    if (!ImageSizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
    cinfo->do_block_smoothing = FALSE;
    cinfo->dither_mode = JDITHER_NONE;
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != (cmyk ? 4 : 3)) return false;
    if (!PrepareImage(*job)) return false;

    Image& image = **job->image;
    JSAMPROW row = job->scanline->data();
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
        StoreRow(row, image.Row(y), image.width, cmyk);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes) {
    std::optional<Image> image;
    std::vector<JSAMPLE> scanline;
    auto job = std::make_unique<JpegJob>();
    job->bytes = bytes;
    job->image = &image;
    job->scanline = &scanline;
    job->cinfo.err = jpeg_std_error(&job->errors.manager);
    job->errors.manager.error_exit = OnJpegFatal;
    job->errors.manager.output_message = OnJpegMessage;
    const bool ok = DecodeUnderJump(job.get());
    jpeg_destroy_decompress(&job->cinfo);
    if (!ok) return std::nullopt;
    return image;
}

std::optional<Image> LoadJpeg(std::string_view path) {
    MemoryFile file;
    if (!file.Open(path)) return std::nullopt;
    return DecodeJpeg(file.bytes());
}

} // namespace z3
