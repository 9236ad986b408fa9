#pragma once
// Loading the pictures of the screens around the matches (title scene, logos, versus screen,
// stories, credits) and laying full-screen pictures out as tiles. Every loader keeps a picture
// already in the banks, so a screen may ask twice; the banks are emptied at every teardown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/object_layer.h"

namespace z3 {

// How a sheet is cut: `frames` frames of frameWidth x frameHeight, `perRow` to a row (0: all in
// one row). One frame without a size takes the whole picture.
struct PictureCut {
    std::uint32_t frames = 1;
    std::uint32_t frameWidth = 0, frameHeight = 0;
    std::uint32_t perRow = 0;
};

// Row `row` of the texture catalogue (its folder, file and mask) as the sprite group `group`,
// every frame centred on the position of the object that shows it. False when the row is empty,
// the file is missing or the frames fit no texture: objects naming the group then draw nothing.
bool LoadCataloguePicture(std::size_t row, const std::string& group, const PictureCut& cut = {},
                          std::uint32_t alphaBoost = 0);
// The same from folder + file (the loader tries BMP, PNG and JPEG), with the mask file `mask` in
// the same folder when it is not empty.
bool LoadFolderPicture(const std::string& folder, const std::string& file, const std::string& mask,
                       const std::string& group, const PictureCut& cut = {}, std::uint32_t alphaBoost = 0);

// A screen-space object showing `group` centred at (x, y) pixels, at the back of the layer.
ScreenObject* AddScreenPicture(ObjectLayer& layer, const std::string& group, std::int32_t x, std::int32_t y);

// Where the tiles of a full-screen picture go. The picture is centred on the screen centre and
// drawn at `scalePercent`; in screen space a 640 x 480 picture at 100 % covers the screen pixel for
// pixel.
struct TilePlacement {
    bool screenSpace = true;
    std::int32_t depth = 1;
    std::int32_t scalePercent = 100;
    std::int32_t opacity = 100;
};

// The picture at `path` (folder and file) cut into tiles of at most 254 x 254 named group + tile
// number, one object per tile at the back of the layer, in tile order. No objects when the
// picture is missing.
std::vector<ScreenObject*> AddPictureTiles(ObjectLayer& layer, const std::string& path, const std::string& group,
                                           const TilePlacement& placement = {});
// The same for the picture of a texture catalogue row.
std::vector<ScreenObject*> AddCatalogueTiles(ObjectLayer& layer, std::size_t row, const std::string& group,
                                             const TilePlacement& placement = {});

} // namespace z3
