/*
 * Passes the menu's picture descriptions on to the shared scene loader, by catalogue row or by
 * path.
 */
#include "frontend/menu_pictures.h"

#include "widgets/scene_pictures.h"

namespace z3 {

bool LoadScreenPicture(const ScreenPicture& picture) {
    const PictureCut cut{picture.frames, picture.frameWidth, picture.frameHeight, picture.perRow};
    // Row 0 counts as a row; with a negative one, a null path gives false.
    if (picture.catalogueRow >= 0) return LoadCataloguePicture(std::size_t(picture.catalogueRow), picture.group, cut);
    return picture.path && LoadFolderPicture("", picture.path, "", picture.group, cut);
}

std::uint32_t AddFullScreenPicture(ObjectLayer& layer, const char* path, const char* baseName) {
    return std::uint32_t(AddPictureTiles(layer, path, baseName).size());
}

} // namespace z3
