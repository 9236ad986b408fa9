#include "frontend/menu_pictures.h"

#include <string>

#include "data/game_tables.h"
#include "gfx/texture_bank.h"

namespace z3 {

namespace {
constexpr std::uint32_t kTileSize = 254;
constexpr std::uint32_t kScreenWidth = 640, kScreenHeight = 480;
} // namespace

bool LoadScreenPicture(const ScreenPicture& picture) {
    if (FindSpriteGroup(picture.group)) return true;
    std::string folder, file, mask;
    if (picture.catalogueRow >= 0 && std::size_t(picture.catalogueRow) < kTextureCount) {
        const auto row = std::size_t(picture.catalogueRow);
        folder = g_tables.textureFolder[row];
        file = g_tables.textureFileName[row];
        mask = g_tables.textureMaskFileName[row];
    } else {
        file = picture.path;
    }
    if (file.empty()) return false;

    SheetGrid grid;
    grid.count = picture.frames;
    if (picture.frames > 1 || picture.frameWidth) {
        grid.columns = picture.perRow ? picture.perRow : picture.frames;
        grid.rows = (picture.frames + grid.columns - 1) / grid.columns;
        grid.frameWidth = picture.frameWidth;
        grid.frameHeight = picture.frameHeight;
    }
    SheetOptions options;
    options.border = true;
    options.maskDirectory = folder;
    options.maskName = mask;
    if (picture.anchorLeft) {
        options.anchorY = std::int32_t(picture.frameHeight / 2);
    } else {
        options.centred = true;
    }
    return LoadSpriteSheet(folder, file, "", picture.group, grid, options);
}

std::uint32_t AddFullScreenPicture(ObjectLayer& layer, const char* path, const char* baseName) {
    const std::string base = baseName;
    if (!FindSpriteGroup(base + "0")) {
        bool hasAlpha = false;
        auto image = LoadImageFile(path, hasAlpha);
        if (!image || !LoadTiledImage(*image, base)) return 0;
    }
    const std::uint32_t columns = (kScreenWidth + kTileSize - 1) / kTileSize;
    const std::uint32_t rows = (kScreenHeight + kTileSize - 1) / kTileSize;
    std::uint32_t made = 0;
    for (std::uint32_t t = 0; t < columns * rows; ++t) {
        const std::string name = base + std::to_string(t);
        if (!FindSpriteGroup(name)) continue;
        ScreenObject* tile = layer.Make();
        tile->SetImage(name);
        tile->screenSpace = true;
        tile->Place(std::int32_t(kTileSize * (t % columns)), std::int32_t(kTileSize * (t / columns)));
        // Tiles hang from their top-left corner; half a pixel puts texels on pixels.
        tile->usePivotOffset = true;
        tile->pivotOffset[0] = 0.5f;
        tile->pivotOffset[1] = -0.5f;
        ++made;
    }
    return made;
}

} // namespace z3
