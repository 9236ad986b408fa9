#pragma once
#include "content/font_layouts.h"
#include "content/pack_output.h"
#include "content/picture.h"

#include <string>
#include <vector>

namespace z3::content {

struct FontStyle {
    const char* face;        // a DejaVu file from fonts-dejavu-core
    int pixelSize;
    Rgb top, bottom;         // vertical gradient of the letters
    Rgb outline;
    double outlineWidth;     // 0: none
    bool shadowOnly;         // the drop-shadow font: a soft dark copy of the letters
};

// Renders a sheet in the layout's exact cell grid. False with a message when the face is missing.
bool RenderFontSheet(const FontLayout& layout, const FontStyle& style, Picture& sheet, std::string& error);

// All fonts the screens load, written into TEXTURE/FONTS/; the sheets are kept for the contact sheet.
bool AddFonts(PackOutput& out, std::vector<Picture>& sheets, std::string& error);

} // namespace z3::content
