#pragma once
// The title menu's pages name their pictures in small tables of these; the loading itself is the
// screens' shared one (widgets/scene_pictures.h): once per screen, a picture already there kept.
#include <cstdint>

#include "gfx/object_layer.h"

namespace z3 {

struct ScreenPicture {
    const char* group;          // the sprite group the objects name
    std::int32_t catalogueRow;  // row of TextureFileName.ini, or -1: then `path` is used
    const char* path;           // folder and name, no extension (the loader tries BMP, PNG, JPEG)
    std::uint32_t frames = 1;   // 1 without a frame size: the whole picture
    std::uint32_t frameWidth = 0, frameHeight = 0;
    std::uint32_t perRow = 0;   // 0: all frames in one row
};

// Every frame centred on its object. False when the file is missing or does not fit a texture;
// objects naming it then draw nothing.
bool LoadScreenPicture(const ScreenPicture& picture);

// A 640 x 480 picture as tiles of at most 254 x 254 (named baseName + tile number), one
// screen-space object per tile at the back of the layer. Returns the objects made (none when the
// picture is missing).
std::uint32_t AddFullScreenPicture(ObjectLayer& layer, const char* path, const char* baseName);

} // namespace z3
