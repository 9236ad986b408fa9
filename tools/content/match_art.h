#pragma once
#include "content/pack_output.h"
#include "content/picture.h"

#include <string>
#include <vector>

namespace z3::content {

// The five gem colours: hue and the symbol each carries, so that colour-blind players can tell
// them apart by shape alone (circle, triangle, square, star, cross).
inline constexpr double kGemHues[5] = {0, 48, 130, 212, 285};

// One sheet shown on the contact sheet, with its label.
struct SheetSample {
    std::string label;
    Picture picture;
};

// Blocks of every arena, bombs and bomb parts, board frames, lights, meter, panels, bonus icons,
// figures, particles, explosions, lasers, freeze bar, blind covers, level and speed displays, banners.
void AddMatchPictures(PackOutput& out, std::vector<SheetSample>& samples);

// The picture of one block frame (24 x 24), for the contact sheet and the previews.
Picture BlockFrame(int arena, int kind, int frame, int size = 24);

} // namespace z3::content
