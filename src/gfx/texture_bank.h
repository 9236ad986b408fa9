#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/atlas_layout.h"
#include "gfx/sprite_group.h"
#include "image/image.h"
#include "platform/gfx_backend.h"

namespace z3 {

class Mesh;

// A backend texture owned by the bank that holds it.
class TextureHandle {
public:
    TextureHandle() = default;
    explicit TextureHandle(GfxTexture id) : id_(id) {}
    TextureHandle(TextureHandle&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    TextureHandle& operator=(TextureHandle&& o) noexcept;
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;
    ~TextureHandle() { reset(); }
    GfxTexture get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset();

private:
    GfxTexture id_ = 0;
};

// One atlas texture with its frames. The frame size is in units of the 640 x 480 screen, the size
// everything the game lays out reads; a frame has `detail` texels a unit each way (2 for the
// sharper pictures of a large window), the texture's size is in texels.
struct TextureEntry {
    TextureHandle texture;
    TextureHandle greyTexture; // for the grey colour modes; may be missing
    std::uint16_t texWidth = 0;
    std::uint16_t texHeight = 0;
    std::uint16_t frameCount = 0;
    std::uint16_t frameWidth = 0;
    std::uint16_t frameHeight = 0;
    std::uint8_t detail = 1;
    BorderMode borderMode = BorderMode::None;
    std::string name;
    bool dynamic = false;
};

// Resources by name. Inserting under a name already present keeps the existing entry and drops
// the new one; either way the entry now under the name is returned.
template <typename T>
class NamedBank {
public:
    T* Insert(const std::string& name, std::unique_ptr<T> item) {
        auto [it, inserted] = items_.try_emplace(name, std::move(item));
        return it->second.get();
    }
    T* Find(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second.get();
    }
    bool Erase(std::string_view name) {
        auto it = items_.find(name);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void Clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    const auto& items() const { return items_; }

private:
    std::map<std::string, std::unique_ptr<T>, std::less<>> items_;
};

struct ImageListEntry {
    ImageList frames;
};

extern NamedBank<TextureEntry> g_texturePool;
extern NamedBank<ImageListEntry> g_imageListBank;
extern NamedBank<SpriteGroup> g_spriteGroupBank;
extern NamedBank<Mesh> g_meshBank;

// The fonts live in their own bank (the text module); it is emptied first, through this hook.
extern void (*g_emptyFontBank)();

// ---- Pictures ----

// A picture by path: ".PCX" (any case) loads only that PCX file; any other name, whatever its
// extension, tries name + ".BMP", ".PNG", ".JPG" in that order. BMP and JPEG pictures come back
// opaque. `hasAlpha` is true only for a PNG with its own transparency.
std::optional<Image> LoadImageFile(std::string_view path, bool& hasAlpha);
// The picture with its alpha from an 8-bit mask picture (unless it has its own), then alphaBoost.
// An empty mask path, one that is only a folder, or one whose file part is ".pcx" is no mask.
std::optional<Image> LoadImageWithMask(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost);
// directory + file name, with the mask at mask directory + mask name (each only when both parts
// are given).
std::optional<Image> LoadImage(std::string_view fileName, std::string_view directory, std::string_view maskDirectory,
                               std::string_view maskName, std::uint32_t alphaBoost);

// The sharper pictures for a game area at least twice the 640 x 480 screen each way live in this
// folder of the pack, at the same path, with twice the texels each way (made by the content
// generator for the pictures where it pays: the full-screen backdrops).
inline constexpr std::string_view kDetailFolder = "X2/";
// A picture and how many texels a unit of the screen it has each way.
struct DetailedImage {
    Image image;
    std::uint32_t detail = 1;
};
// LoadImageWithMask at the detail the game area asks for (g_gfx.pictureDetail): the picture from
// kDetailFolder when the area is twice the screen and the pack has it (and its mask, if it has
// one), else the plain picture.
std::optional<DetailedImage> LoadDetailedImage(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost);

// ---- Atlases and groups ----

// Packs frames of one size into the smallest texture that takes them (see atlas_layout.h) and
// registers it under `name`. The image list of that name in `g_imageListBank`, if any, is dropped.
// Null when the frames fit no texture or the texture cannot be made.
TextureEntry* BuildAtlas(const std::string& name, const ImageList& frames, bool borderRequest, bool dynamic);
// The grey copy of an entry's texture, for the grey colour modes.
bool MakeGreyTexture(TextureEntry& entry);
// Backgrounds larger than one texture: tiles of at most 254 x 254 texels, each its own bordered
// atlas and sprite group named base name + tile number, row by row. A tile's border holds the
// pixels of the picture around it (PackTilePixels), so that tiles drawn side by side at any scale
// join without a seam. `detail`: texels a unit of the picture (a picture of detail 2 must have
// even sides). Returns the number of tiles made.
inline constexpr std::uint32_t kTileSide = 254;
std::uint32_t LoadTiledImage(const Image& image, const std::string& baseName, std::uint32_t detail = 1);
// Tiles run row by row; a row ends with the first tile narrower than a full one.
bool EndsTileRow(const TextureEntry& tile);

SpriteGroup* RegisterSpriteGroup(const std::string& groupName, const std::string& textureName, std::int32_t frameCount,
                                 std::int32_t firstIndex);

// How a sheet is cut: `count` frames of frameWidth x frameHeight, row by row, `columns` per row,
// the first at (originX, originY), with stepX / stepY pixels between frames. count 1 without a
// frame size takes the whole picture.
struct SheetGrid {
    std::uint32_t columns = 1, rows = 1, count = 1;
    std::uint32_t originX = 0, originY = 0;
    std::uint32_t stepX = 0, stepY = 0;
    std::uint32_t frameWidth = 0, frameHeight = 0;
};
struct SheetOptions {
    bool border = false;
    bool dynamic = false;
    bool grey = false;     // also make the grey copy
    bool centred = false;  // anchor at the frame's centre
    std::int32_t anchorX = 0, anchorY = 0;
    bool fourfold = false, twelveVertex = false, listForm = false;
    bool joinSeams = false;
    std::string maskDirectory, maskName;
    std::uint32_t alphaBoost = 0;
};
// Loads directory + name + extension, cuts, packs and registers the texture under the group name,
// its sprite mesh and its group. False when anything is missing (nothing is then registered).
// Where the game area asks for detail 2 and the pack has the picture at that detail, its frames
// are cut from it (the grid in units, as ever) when they fit the textures; else from the plain
// picture.
bool LoadSpriteSheet(std::string_view directory, std::string_view name, std::string_view extension,
                     const std::string& groupName, const SheetGrid& grid, const SheetOptions& options);

SpriteGroup* FindSpriteGroup(std::string_view name);
TextureEntry* FindTexture(std::string_view name);

// Fonts, meshes, textures (then the scratch textures again), groups, image lists.
void EmptyAllBanks();
// The 20 scratch textures "TEMP_16_0" ... "TEMP_256_3".
void CreateScratchTextures();

} // namespace z3
