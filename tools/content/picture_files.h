#pragma once
#include "content/pack_output.h"
#include "content/picture.h"

#include <string>

namespace z3::content {

// How a picture is stored in the pack. The game tries BMP, PNG, then JPEG for a name and reads a
// separate 8-bit mask for pictures without an alpha channel, so the pack uses every kind. Masks are
// always PCX: the game's BMP reader takes 24-bit files only.
enum class PictureFormat {
    PngAlpha,     // NAME.PNG, colour type 6
    PngOpaque,    // NAME.PNG, colour type 2
    PngPcxMask,   // NAME.PNG (colour type 2) + NAMEM.PCX
    BmpPcxMask,   // NAME.BMP (24-bit) + NAMEM.PCX
    JpegPcxMask,  // NAME.JPG + NAMEM.PCX
    Jpeg,         // NAME.JPG, opaque
    Bmp,          // NAME.BMP, opaque
};

// Adds folder + name + extension (and the mask beside it); returns the picture's file name.
std::string AddPicture(PackOutput& out, const std::string& folder, const std::string& name, const Picture& picture,
                       PictureFormat format);

} // namespace z3::content
