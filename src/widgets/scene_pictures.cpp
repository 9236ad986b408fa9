/*
 * Brings pictures into the texture banks under a group name and places them as objects in a layer.
 * A picture is either one sprite group, cut into frames, or a run of tiles named by the group plus
 * a number from 0, laid out around the screen centre. Both kinds look in the banks first and go to
 * the files only when the name is absent, so a screen can ask again for a picture it already has.
 * The catalogue variants take folder, file and mask names from a row of g_tables.
 */
#include "widgets/scene_pictures.h"

#include <algorithm>
#include <optional>

#include "data/game_tables.h"
#include "gfx/hit_test.h"
#include "gfx/texture_bank.h"

namespace z3 {

namespace {

SheetGrid GridOf(const PictureCut& cut) {
    SheetGrid grid;
    grid.count = cut.frames;
    // A single frame without a width leaves the grid's own defaults for columns, rows and frame
    // size.
    if (cut.frames > 1 || cut.frameWidth) {
        grid.columns = cut.perRow ? cut.perRow : cut.frames;
        // Rounds up so that a partly filled last row counts: 10 frames at 4 per row give (10 + 3)
        // / 4 = 3 rows.
        grid.rows = (cut.frames + grid.columns - 1) / grid.columns;
        grid.frameWidth = cut.frameWidth;
        grid.frameHeight = cut.frameHeight;
    }
    return grid;
}

std::string TileName(const std::string& group, std::uint32_t tile) { return group + std::to_string(tile); }

// The picture's tiles are already in the banks, or are made from `image` now.
bool EnsureTiles(const std::string& group, const std::optional<DetailedImage>& picture) {
    // Tile 0 stands for the whole set; the other numbers are not checked.
    if (FindSpriteGroup(TileName(group, 0))) return true;
    return picture && LoadTiledImage(picture->image, group, picture->detail) > 0;
}

// Lays the tiles out again from their own sizes: a row ends with the first tile narrower than a
// full tile, so the picture's size need not be kept anywhere.
std::vector<ScreenObject*> PlaceTiles(ObjectLayer& layer, const std::string& group, const TilePlacement& p) {
    struct Tile {
        std::uint32_t number, x, y;
    };
    std::vector<Tile> tiles;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    // Numbers must run without a gap, as the first missing one ends the picture.
    for (std::uint32_t t = 0;; ++t) {
        const TextureEntry* entry = FindTexture(TileName(group, t));
        if (!entry) break;
        tiles.push_back({t, x, y});
        x += entry->frameWidth;
        width = std::max(width, x);
        height = std::max(height, y + entry->frameHeight);
        // With widths 256, 256 and 88, the third ending the row, the tiles start at x 0, 256 and
        // 512, width becomes 600 and the next tile starts again at x 0, one tile height lower.
        if (EndsTileRow(*entry)) {
            x = 0;
            y += entry->frameHeight;
        }
    }
    const std::int32_t centreX = LogicalScreenWidth() / 2, centreY = LogicalScreenHeight() / 2;
    std::vector<ScreenObject*> made;
    for (const Tile& tile : tiles) {
        ScreenObject* o = layer.Make();
        o->SetImage(TileName(group, tile.number));
        o->screenSpace = p.screenSpace;
        // Cast before subtracting, because tiles left of or above the middle need negative offsets
        // and unsigned values would wrap. In a picture 600 wide the first tile gets -300, which at
        // 50 percent lands 150 left of the centre.
        const auto dx = static_cast<std::int32_t>(tile.x) - static_cast<std::int32_t>(width / 2);
        const auto dy = static_cast<std::int32_t>(tile.y) - static_cast<std::int32_t>(height / 2);
        o->Place(centreX + dx * p.scalePercent / 100, centreY + dy * p.scalePercent / 100, p.depth);
        o->scale.Set(p.scalePercent);
        o->opacity.Set(p.opacity);
        // Tiles hang from their top-left corner. With the renderer's half-pixel rules this offset
        // puts texel centres on pixel centres, so that no tile shows its transparent border.
        o->usePivotOffset = true;
        o->pivotOffset[0] = 0.0f;
        o->pivotOffset[1] = -1.0f;
        made.push_back(o);
    }
    return made;
}

} // namespace

bool LoadCataloguePicture(std::size_t row, const std::string& group, const PictureCut& cut, std::uint32_t alphaBoost) {
    if (row >= kTextureCount) return false;
    return LoadFolderPicture(g_tables.textureFolder[row], g_tables.textureFileName[row], g_tables.textureMaskFileName[row],
                             group, cut, alphaBoost);
}

bool LoadFolderPicture(const std::string& folder, const std::string& file, const std::string& mask,
                       const std::string& group, const PictureCut& cut, std::uint32_t alphaBoost) {
    // A group already loaded is kept as it is, even if this call names another file, cut or
    // alphaBoost.
    if (FindSpriteGroup(group)) return true;
    if (file.empty()) return false;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    options.maskDirectory = folder;
    options.maskName = mask;
    options.alphaBoost = alphaBoost;
    return LoadSpriteSheet(folder, file, "", group, GridOf(cut), options);
}

ScreenObject* AddScreenPicture(ObjectLayer& layer, const std::string& group, std::int32_t x, std::int32_t y) {
    ScreenObject* o = layer.Make();
    o->screenSpace = true;
    o->SetImage(group);
    o->Place(x, y);
    return o;
}

std::vector<ScreenObject*> AddPictureTiles(ObjectLayer& layer, const std::string& path, const std::string& group,
                                           const TilePlacement& placement) {
    std::optional<DetailedImage> image;
    // Stays empty when the tiles are already there, which EnsureTiles accepts without an image.
    if (!FindSpriteGroup(TileName(group, 0))) image = LoadDetailedImage(path, "", 0);
    if (!EnsureTiles(group, image)) return {};
    return PlaceTiles(layer, group, placement);
}

std::vector<ScreenObject*> AddCatalogueTiles(ObjectLayer& layer, std::size_t row, const std::string& group,
                                             const TilePlacement& placement) {
    if (row >= kTextureCount) return {};
    std::optional<DetailedImage> image;
    if (!FindSpriteGroup(TileName(group, 0))) {
        const std::string& folder = g_tables.textureFolder[row];
        const std::string& file = g_tables.textureFileName[row];
        const std::string& mask = g_tables.textureMaskFileName[row];
        // A missing mask is passed as an empty path, not as the bare folder name. Without a folder
        // or file name the image stays empty, and the result is an empty list.
        if (!folder.empty() && !file.empty()) image = LoadDetailedImage(folder + file, mask.empty() ? std::string() : folder + mask, 0);
    }
    if (!EnsureTiles(group, image)) return {};
    return PlaceTiles(layer, group, placement);
}

} // namespace z3
