#include "content/picture_files.h"

#include "content/image_writers.h"

namespace z3::content {

std::string AddPicture(PackOutput& out, const std::string& folder, const std::string& name, const Picture& picture,
                       PictureFormat format) {
    const std::string base = folder + name;
    switch (format) {
    case PictureFormat::PngAlpha:
        out.Add(base + ".PNG", EncodePng(picture, true));
        return name + ".PNG";
    case PictureFormat::PngOpaque:
        out.Add(base + ".PNG", EncodePng(picture, false));
        return name + ".PNG";
    case PictureFormat::PngPcxMask:
        out.Add(base + ".PNG", EncodePng(picture, false));
        out.Add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".PNG";
    case PictureFormat::BmpPcxMask:
        out.Add(base + ".BMP", EncodeBmp24(picture));
        out.Add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".BMP";
    case PictureFormat::JpegPcxMask:
        out.Add(base + ".JPG", EncodeJpeg(picture));
        out.Add(base + "M.PCX", EncodePcx8Mask(picture));
        return name + ".JPG";
    case PictureFormat::Jpeg:
        out.Add(base + ".JPG", EncodeJpeg(picture));
        return name + ".JPG";
    case PictureFormat::Bmp:
        out.Add(base + ".BMP", EncodeBmp24(picture));
        return name + ".BMP";
    }
    return {};
}

} // namespace z3::content
