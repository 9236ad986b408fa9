/*
 * Loads pictures, cuts them into frames and registers the results by name in banks for textures,
 * sprite groups and meshes. A sheet goes from LoadSpriteSheet through CutSheet and BuildAtlasWith
 * to a texture, a mesh and a group that share one name; LoadTiledImage does the same for each tile
 * of a large picture. A picture may exist at detail 2, with two texels a unit, and is then
 * preferred over the plain one. Registration needs g_gfx.backend, and texture handles give their
 * textures back through it.
 */
#include "gfx/texture_bank.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>

#include "data/package_file.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/renderer.h"
#include "image/bmp_reader.h"
#include "image/jpeg_reader.h"
#include "image/pcx_reader.h"
#include "image/png_reader.h"
#include "platform/path_resolver.h"

namespace z3 {

NamedBank<TextureEntry> g_texturePool;
NamedBank<ImageListEntry> g_imageListBank;
NamedBank<SpriteGroup> g_spriteGroupBank;
NamedBank<Mesh> g_meshBank;
// A hook by which EmptyAllBanks reaches the font bank; it may stay null.
void (*g_emptyFontBank)() = nullptr;

// The texture held so far is released before the new id is taken over. Without the self-assignment
// test, reset would destroy the very texture being moved.
TextureHandle& TextureHandle::operator=(TextureHandle&& o) noexcept {
    if (this != &o) {
        reset();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

// An id of 0 means the handle is empty, so a second reset does nothing. ForgetTexture runs first,
// while the id still names an existing texture.
void TextureHandle::reset() {
    if (id_ != 0) {
        ForgetTexture(id_);
        if (g_gfx.backend) g_gfx.backend->DestroyTexture(id_);
    }
    id_ = 0;
}

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Where the file part of a game path starts (either slash separates).
std::size_t FilePartStart(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\:");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string WithoutExtension(std::string_view path) {
    std::size_t start = FilePartStart(path);
    std::size_t dot = path.rfind('.');
    // A dot before the file part belongs to a folder: "a.b/pic" stays whole, while "a.b/pic.bmp"
    // becomes "a.b/pic".
    if (dot == std::string_view::npos || dot < start) return std::string(path);
    return std::string(path.substr(0, dot));
}

bool FileExists(std::string_view path) {
    // An open package replaces the disk entirely: a file that it lacks counts as missing even if
    // it exists in the folder.
    if (g_package) return g_package->Find(path).has_value();
    auto resolved = ResolveExisting(path);
    std::error_code ec;
    return resolved && std::filesystem::is_regular_file(*resolved, ec);
}

// Sets the alpha byte, the fourth of each pixel, to 255. Other layouts are left alone; ToArgb32
// converts them later.
void MakeOpaque(Image& image) {
    if (image.layout != ImageLayout::Argb32) return;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = image.Row(y);
        for (std::uint32_t x = 0; x < image.width; ++x) row[std::size_t{x} * 4 + 3] = 255;
    }
}

std::optional<Image> ToArgb32(const Image& image) {
    if (image.layout == ImageLayout::Argb32) return image;
    auto out = MakeImage32(image.width, image.height);
    if (!out) return std::nullopt;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) out->SetPixel32(x, y, PixelArgb(image, x, y));
    }
    return out;
}

// A mask is named by its file part; a bare folder, or a file part that is only ".pcx", is none.
bool NamesAMask(std::string_view maskPath) {
    std::string_view file = maskPath.substr(FilePartStart(maskPath));
    return !file.empty() && !EqualsNoCase(file, ".pcx");
}

std::uint32_t GreyArgb(std::uint32_t argb) {
    const float r = static_cast<float>((argb >> 16) & 0xFF), g = static_cast<float>((argb >> 8) & 0xFF),
                b = static_cast<float>(argb & 0xFF);
    // Each weighted channel is rounded before the sum, so white gives 76 + 150 + 29 = 255 and pure
    // red gives 76. The alpha is carried over unchanged.
    auto v = static_cast<std::uint32_t>(std::nearbyint(0.299f * r) + std::nearbyint(0.587f * g) + std::nearbyint(0.114f * b));
    if (v > 255) v = 255;
    return (argb & 0xFF000000u) | v << 16 | v << 8 | v;
}

// The rectangle (x, y, w, h) of a picture as a new 32-bit image; parts outside stay transparent.
std::optional<Image> CopyRect(const Image& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) {
    auto out = MakeImage32(w, h);
    if (!out) return std::nullopt;
    for (std::uint32_t y = 0; y < h; ++y) {
        // The sum is taken in 64 bits, so a start near the 32-bit limit cannot wrap round and read
        // from the top of the picture again.
        if (std::uint64_t{y0} + y >= image.height) break;
        for (std::uint32_t x = 0; x < w; ++x) {
            if (std::uint64_t{x0} + x >= image.width) break;
            out->SetPixel32(x, y, PixelArgb(image, x0 + x, y0 + y));
        }
    }
    return out;
}

// Registers a texture of the layout's size holding `pixels` under `name`.
// The layout's frames are `detail` texels a unit.
TextureEntry* RegisterTexture(const std::string& name, const AtlasLayout& layout, std::uint32_t frameCount,
                              std::span<const std::uint32_t> pixels, bool dynamic, std::uint32_t detail = 1) {
    // Callers check the backend before coming here, as it is dereferenced at once. On an early
    // return the local entry goes out of scope with its texture handle, and nothing enters the
    // pool.
    GfxBackend& backend = *g_gfx.backend;
    auto entry = std::make_unique<TextureEntry>();
    entry->texture = TextureHandle(backend.CreateTexture(layout.texWidth, layout.texHeight, dynamic));
    if (!entry->texture) return nullptr;
    if (!backend.WriteTexture(entry->texture.get(), pixels)) return nullptr;
    entry->texWidth = static_cast<std::uint16_t>(layout.texWidth);
    entry->texHeight = static_cast<std::uint16_t>(layout.texHeight);
    entry->frameCount = static_cast<std::uint16_t>(frameCount);
    // Frame sizes are stored in units but texture sizes in texels: a frame 128 texels wide at
    // detail 2 is recorded as 64, beside the full texWidth.
    entry->frameWidth = static_cast<std::uint16_t>(layout.frameWidth / detail);
    entry->frameHeight = static_cast<std::uint16_t>(layout.frameHeight / detail);
    entry->detail = static_cast<std::uint8_t>(detail);
    entry->borderMode = layout.mode;
    entry->name = name;
    entry->dynamic = dynamic;
    return g_texturePool.Insert(name, std::move(entry));
}

std::optional<AtlasLayout> LayoutFor(std::uint32_t frameWidth, std::uint32_t frameHeight, std::size_t frameCount,
                                     bool borderRequest) {
    GfxBackend& backend = *g_gfx.backend;
    return ChooseAtlasLayout(frameWidth, frameHeight, static_cast<std::uint32_t>(frameCount), borderRequest,
                             [&](std::uint32_t w, std::uint32_t h) { return backend.AcceptsTextureSize(w, h); });
}

// Packs the frames into one texture. The first frame decides the cell size for all of them, and
// the frame limit matches the 16-bit count in TextureEntry. An image list of the same name is
// dropped even when the build then fails.
TextureEntry* BuildAtlasWith(const std::string& name, const ImageList& frames, bool borderRequest, bool dynamic,
                             bool joinSeams, std::uint32_t detail = 1) {
    g_imageListBank.Erase(name);
    if (!g_gfx.backend || frames.empty() || frames.size() > 0xFFFF) return nullptr;
    auto layout = LayoutFor(frames[0].width, frames[0].height, frames.size(), borderRequest);
    if (!layout) return nullptr;
    // The layout was chosen in texels; the detail is added afterwards for the code that converts
    // to units.
    layout->detail = detail;
    return RegisterTexture(name, *layout, static_cast<std::uint32_t>(frames.size()),
                           PackAtlasPixels(*layout, frames, joinSeams), dynamic, detail);
}

// Grids are given in units, so at detail 2 an origin of 4 and a frame of 32 become 8 and 64. Rows,
// columns and count describe frames and stay the same.
SheetGrid ScaledGrid(SheetGrid g, std::uint32_t detail) {
    for (std::uint32_t* v : {&g.originX, &g.originY, &g.stepX, &g.stepY, &g.frameWidth, &g.frameHeight}) *v *= detail;
    return g;
}

// The frames of a sheet: the whole picture for a single frame without a size, else the grid.
ImageList CutSheet(const Image& image, const SheetGrid& g) {
    ImageList frames;
    if (g.count == 1 && (g.frameWidth == 0 || g.frameHeight == 0)) {
        if (auto whole = ToArgb32(image)) frames.push_back(std::move(*whole));
        return frames;
    }
    // Several frames without a size cannot be cut; the empty list makes RegisterSheet report
    // failure.
    if (g.frameWidth == 0 || g.frameHeight == 0) return frames;
    for (std::uint32_t r = 0; r < g.rows && frames.size() < g.count; ++r) {
        for (std::uint32_t c = 0; c < g.columns && frames.size() < g.count; ++c) {
            // The step is the gap between frames, not their distance: with origin 1, width 32 and
            // step 1, column 3 starts at 1 + 3 * 33 = 100. A frame past the picture's edge is
            // still produced, with its outside part transparent.
            std::uint64_t x = g.originX + std::uint64_t{c} * (g.frameWidth + g.stepX);
            std::uint64_t y = g.originY + std::uint64_t{r} * (g.frameHeight + g.stepY);
            if (x > 0xFFFFFFFFu || y > 0xFFFFFFFFu) return {};
            auto frame = CopyRect(image, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), g.frameWidth, g.frameHeight);
            if (!frame) return {};
            frames.push_back(std::move(*frame));
        }
    }
    return frames;
}

} // namespace

std::optional<Image> LoadImageFile(std::string_view path, bool& hasAlpha) {
    hasAlpha = false;
    if (EndsWithNoCase(path, ".PCX")) {
        if (!FileExists(path)) return std::nullopt;
        return LoadPcx(path);
    }
    const std::string stem = WithoutExtension(path);
    if (std::string p = stem + ".BMP"; FileExists(p)) {
        auto image = LoadBmp(p);
        if (image) MakeOpaque(*image);
        return image;
    }
    if (std::string p = stem + ".PNG"; FileExists(p)) return LoadPng(p, hasAlpha);
    if (std::string p = stem + ".JPG"; FileExists(p)) {
        auto image = LoadJpeg(p);
        if (image) MakeOpaque(*image);
        return image;
    }
    return std::nullopt;
}

namespace {

// LoadImageWithMask; `maskFound` tells whether a mask that was named (and needed) could be read.
std::optional<Image> LoadWithMask(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost, bool& maskFound) {
    // Starts as true so that a picture that names no mask, or brings its own alpha, does not count
    // as lacking one.
    maskFound = true;
    bool hasAlpha = false;
    auto loaded = LoadImageFile(path, hasAlpha);
    if (!loaded) return std::nullopt;
    auto image = ToArgb32(*loaded);
    if (!image) return std::nullopt;
    if (!hasAlpha && NamesAMask(maskPath)) {
        bool maskAlpha = false;
        auto mask = LoadImageFile(maskPath, maskAlpha);
        // A mask of another size is reported as not found although its bytes are still applied
        // below. LoadFinePicture rejects the picture on this flag; LoadImageWithMask ignores it.
        maskFound = mask && mask->width == image->width && mask->height == image->height;
        if (mask) {
            // Byte i of the mask is the alpha of pixel i. A mask smaller than the picture (a damaged
            // or wrong file) covers only its own bytes.
            const std::size_t n = std::min(image->PixelCount(), mask->pixels.size());
            for (std::size_t i = 0; i < n; ++i) {
                image->Row(static_cast<std::uint32_t>(i / image->width))[(i % image->width) * 4 + 3] = mask->pixels[i];
            }
        }
    }
    if (alphaBoost > 0) {
        for (std::uint32_t y = 0; y < image->height; ++y) {
            std::uint8_t* row = image->Row(y);
            for (std::uint32_t x = 0; x < image->width; ++x) {
                std::uint8_t& a = row[std::size_t{x} * 4 + 3];
                // Fully transparent pixels stay so, and the rest saturate: with a boost of 100, an
                // alpha of 200 becomes 255 and 0 remains 0. The 64-bit sum keeps a large boost
                // from wrapping.
                if (a != 0) a = static_cast<std::uint8_t>(std::min<std::uint64_t>(std::uint64_t{a} + alphaBoost, 255));
            }
        }
    }
    return image;
}

// The picture at detail 2 when the game area asks for it and the pack has it whole: with its mask
// where it has one, and even sides, so that every tile and frame has whole units.
std::optional<Image> LoadFinePicture(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost) {
    if (g_gfx.pictureDetail < 2 || path.empty()) return std::nullopt;
    const std::string finePath = std::string(kDetailFolder) + std::string(path);
    // The mask must come from the detail folder too, since a plain mask would not match the
    // doubled size.
    const std::string fineMask = NamesAMask(maskPath) ? std::string(kDetailFolder) + std::string(maskPath) : std::string();
    bool maskFound = false;
    auto image = LoadWithMask(finePath, fineMask, alphaBoost, maskFound);
    // An odd side is refused because 101 texels at detail 2 would be 50.5 units. The caller then
    // falls back to the plain picture.
    if (!image || !maskFound || image->width % 2 != 0 || image->height % 2 != 0) return std::nullopt;
    return image;
}

} // namespace

std::optional<Image> LoadImageWithMask(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost) {
    bool maskFound = false;
    return LoadWithMask(path, maskPath, alphaBoost, maskFound);
}

std::optional<DetailedImage> LoadDetailedImage(std::string_view path, std::string_view maskPath, std::uint32_t alphaBoost) {
    // The detail travels with the pixels, because a caller has to divide by it to get the size in
    // units.
    if (auto fine = LoadFinePicture(path, maskPath, alphaBoost)) return DetailedImage{std::move(*fine), 2};
    auto plain = LoadImageWithMask(path, maskPath, alphaBoost);
    if (!plain) return std::nullopt;
    return DetailedImage{std::move(*plain), 1};
}

std::optional<Image> LoadImage(std::string_view fileName, std::string_view directory, std::string_view maskDirectory,
                               std::string_view maskName, std::uint32_t alphaBoost) {
    // The parts are joined without adding a slash, so a directory has to end in one. If either
    // part is empty, the path counts as not given; that fails for the picture but merely means no
    // mask for the other.
    std::string path = !directory.empty() && !fileName.empty() ? std::string(directory) + std::string(fileName) : std::string();
    std::string mask = !maskDirectory.empty() && !maskName.empty() ? std::string(maskDirectory) + std::string(maskName) : std::string();
    if (path.empty()) return std::nullopt;
    return LoadImageWithMask(path, mask, alphaBoost);
}

TextureEntry* BuildAtlas(const std::string& name, const ImageList& frames, bool borderRequest, bool dynamic) {
    return BuildAtlasWith(name, frames, borderRequest, dynamic, false);
}

// Reads the texture back from the backend and stores a grey copy beside it. The entry changes only
// at the end, so on failure it keeps the grey texture it had; on success the move releases that
// one.
bool MakeGreyTexture(TextureEntry& entry) {
    if (!g_gfx.backend || !entry.texture) return false;
    GfxBackend& backend = *g_gfx.backend;
    std::vector<std::uint32_t> pixels = backend.ReadTexture(entry.texture.get());
    if (pixels.empty()) return false;
    for (std::uint32_t& p : pixels) p = GreyArgb(p);
    TextureHandle grey(backend.CreateTexture(entry.texWidth, entry.texHeight, entry.dynamic));
    if (!grey || !backend.WriteTexture(grey.get(), pixels)) return false; // the handle deletes a half-made copy
    entry.greyTexture = std::move(grey);
    return true;
}

// Cuts a picture into tiles of at most kTileSide texels, each registered as texture, mesh and
// group under baseName plus its number. Numbers run along the rows from the top left. The result
// counts the tiles made and can be lower than the grid's size, since a tile that fails is skipped
// and its number is not reused.
std::uint32_t LoadTiledImage(const Image& image, const std::string& baseName, std::uint32_t detail) {
    if (image.empty() || !g_gfx.backend || detail == 0 || image.width % detail != 0 || image.height % detail != 0) return 0;
    static_assert(kTileSide % 2 == 0, "a tile of a picture at detail 2 has whole units");
    // Rounded up so that a remainder gets its own tile: with a side of 256, a width of 640 needs
    // (640 + 255) / 256 = 3 columns.
    const std::uint32_t columns = (image.width + kTileSide - 1) / kTileSide, rows = (image.height + kTileSide - 1) / kTileSide;
    std::uint32_t made = 0;
    for (std::uint32_t t = 0; t < columns * rows; ++t) {
        // With 3 columns, tile 4 lies in column 4 % 3 = 1 and row 4 / 3 = 1.
        const std::uint32_t x = kTileSide * (t % columns), y = kTileSide * (t / columns);
        const std::string name = baseName + std::to_string(t);
        g_imageListBank.Erase(name);
        // Tiles in the last column and row take just what is left of the picture.
        auto layout = LayoutFor(std::min(kTileSide, image.width - x), std::min(kTileSide, image.height - y), 1, true);
        if (!layout) continue;
        layout->detail = detail;
        if (!RegisterTexture(name, *layout, 1, PackTilePixels(*layout, image, x, y), false, detail)) continue;
        if (!CreateSpriteMesh(name, name, SpriteMeshOptions{})) continue;
        RegisterSpriteGroup(name, name, 1, 0);
        ++made;
    }
    return made;
}

// The stored width is in units, so it is multiplied back to texels before the comparison. Only a
// tile narrower than kTileSide counts; a last tile of full width gives false.
bool EndsTileRow(const TextureEntry& tile) { return std::uint32_t{tile.frameWidth} * tile.detail < kTileSide; }

SpriteGroup* RegisterSpriteGroup(const std::string& groupName, const std::string& textureName, std::int32_t frameCount,
                                 std::int32_t firstIndex) {
    auto group = std::make_unique<SpriteGroup>();
    // With firstIndex 4 and a count of 3 the group shows atlas frames 4, 5 and 6. The 10 ms is a
    // filler while perFrameTiming stays false, as AnimateFrames then goes by the object's own
    // period.
    for (std::int32_t i = 0; i < frameCount; ++i) group->frames.push_back({textureName, firstIndex + i, 10});
    return g_spriteGroupBank.Insert(groupName, std::move(group));
}

namespace {

// The sheet cut from `image` (of `detail` texels a unit) and registered; false, with nothing
// registered, when its frames fit no texture.
bool RegisterSheet(const Image& image, std::uint32_t detail, const std::string& groupName, const SheetGrid& grid,
                   const SheetOptions& o) {
    ImageList frames = CutSheet(image, ScaledGrid(grid, detail));
    if (frames.empty()) return false;
    TextureEntry* entry = BuildAtlasWith(groupName, frames, o.border, o.dynamic, o.joinSeams, detail);
    if (!entry) return false;
    // The grey copy is optional: the sheet is registered even if it cannot be made.
    if (o.grey) MakeGreyTexture(*entry);
    // The values are matched by position, so their order must follow the fields of
    // SpriteMeshOptions.
    SpriteMeshOptions mesh{o.fourfold, o.centred, o.anchorX, o.anchorY, o.twelveVertex, o.listForm};
    if (!CreateSpriteMesh(groupName, groupName, mesh)) {
        // The texture is withdrawn again so that no sheet stays registered without its mesh. The
        // entry pointer is dead from here on.
        g_texturePool.Erase(groupName);
        return false;
    }
    RegisterSpriteGroup(groupName, groupName, static_cast<std::int32_t>(frames.size()), 0);
    return true;
}

} // namespace

bool LoadSpriteSheet(std::string_view directory, std::string_view name, std::string_view extension,
                     const std::string& groupName, const SheetGrid& grid, const SheetOptions& o) {
    const std::string file = std::string(name) + std::string(extension);
    const std::string path = std::string(directory) + file;
    const std::string mask = !o.maskDirectory.empty() && !o.maskName.empty() ? o.maskDirectory + o.maskName : std::string();
    if (!directory.empty() && !file.empty()) {
        // A detailed picture that loads but does not fit a texture also ends up at the plain one
        // below, so the sheet is lost only when both fail.
        if (auto fine = LoadFinePicture(path, mask, o.alphaBoost); fine && RegisterSheet(*fine, 2, groupName, grid, o)) return true;
    }
    auto image = LoadImage(file, directory, o.maskDirectory, o.maskName, o.alphaBoost);
    return image && RegisterSheet(*image, 1, groupName, grid, o);
}

SpriteGroup* FindSpriteGroup(std::string_view name) { return g_spriteGroupBank.Find(name); }
TextureEntry* FindTexture(std::string_view name) { return g_texturePool.Find(name); }

// Makes four blank textures for each size from 16 to 256, 20 in all, named from TEMP_16_0 to
// TEMP_256_3. Names already in the pool are kept, so a repeated call fills just the gaps. No
// pixels are written here.
void CreateScratchTextures() {
    if (!g_gfx.backend) return;
    for (std::uint32_t size = 16; size <= 256; size *= 2) {
        for (int digit = 0; digit < 4; ++digit) {
            char name[24];
            std::snprintf(name, sizeof name, "TEMP_%u_%d", static_cast<unsigned>(size), digit);
            if (g_texturePool.Find(name)) continue;
            auto entry = std::make_unique<TextureEntry>();
            entry->texture = TextureHandle(g_gfx.backend->CreateTexture(size, size, false));
            if (!entry->texture) continue;
            entry->texWidth = entry->texHeight = entry->frameWidth = entry->frameHeight = static_cast<std::uint16_t>(size);
            entry->frameCount = 1;
            entry->name = name;
            g_texturePool.Insert(name, std::move(entry));
        }
    }
}

// Clears all banks, starting with the fonts through their hook. The scratch textures live in the
// texture pool and vanish with it, so they are made anew right after it is cleared. Pointers
// obtained from these banks must not be kept across this call.
void EmptyAllBanks() {
    if (g_emptyFontBank) g_emptyFontBank();
    g_meshBank.Clear();
    g_texturePool.Clear();
    CreateScratchTextures();
    g_spriteGroupBank.Clear();
    g_imageListBank.Clear();
}

} // namespace z3
