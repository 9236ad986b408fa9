/*
 * Encodes one picture in the chosen format, adds the bytes to the pack under folder + name, and
 * records the size in texels and the detail for each path it adds. Where the format has a mask,
 * that goes in beside the picture as a second entry. The caller gets back the file name without
 * the folder.
 */
#include "content/picture_files.h"

#include "content/image_writers.h"

namespace z3::content {

std::string AddPicture(PackOutput& out, const std::string& folder, const std::string& name, const Picture& picture,
                       PictureFormat format) {
    const std::string base = folder + name;
    const PackOutput::PictureNote note{picture.width, picture.height, picture.detail};
    // The mask's path gets the same note as the picture's, so both entries of a pair carry one
    // size.
    const auto add = [&](const std::string& path, std::vector<std::uint8_t> bytes) {
        out.Add(path, std::move(bytes));
        out.NotePicture(path, note);
    };
    switch (format) {
    case PictureFormat::PngAlpha:
        add(base + ".PNG", EncodePng(picture, true));
        return name + ".PNG";
    case PictureFormat::PngOpaque:
        add(base + ".PNG", EncodePng(picture, false));
        return name + ".PNG";
    case PictureFormat::PngPcxMask:
        add(base + ".PNG", EncodePng(picture, false));
        add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".PNG";
    case PictureFormat::BmpPcxMask:
        add(base + ".BMP", EncodeBmp24(picture));
        add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".BMP";
    case PictureFormat::JpegPcxMask:
        add(base + ".JPG", EncodeJpeg(picture));
        add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".JPG";
    case PictureFormat::Jpeg:
        add(base + ".JPG", EncodeJpeg(picture));
        return name + ".JPG";
    case PictureFormat::Bmp:
        add(base + ".BMP", EncodeBmp24(picture));
        return name + ".BMP";
    }
    // Reached only by a value outside the enumerators: nothing is added and the name is empty.
    return {};
}

} // namespace z3::content
