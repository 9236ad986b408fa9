/*
 * Fills the sprite group, mesh, texture and font banks with the pictures a match draws, under the
 * group names that scene objects look them up by. LoadMatchPictures runs the steps: the shared
 * sheets, the figures and fonts, the arena's blocks and backdrop, the characters' heads, then the
 * plates made in code. The helpers leave a group alone when its name is already registered, so a
 * name shared by arenas keeps its first picture until the group is erased. A picture kept as
 * numbered tiles is measured later with TileCount and TileOffset.
 */
#include "match/scene/match_pictures.h"

#include <algorithm>
#include <optional>

#include "data/game_tables.h"
#include "gfx/filter_table.h"
#include "gfx/font.h"
#include "gfx/mesh.h"
#include "gfx/texture_bank.h"
#include "match/rules/clear_check.h"
#include "match/rules/match_constants.h"
#include "match/scene/scene_layout.h"

namespace z3 {

namespace {

// The folders end in a slash because file names are joined on by plain concatenation.
constexpr const char* kGame = "TEXTURE/GAME/";
constexpr const char* kExplosions = "TEXTURE/EXPLOSIONS/";
constexpr const char* kBombs = "TEXTURE/BOMBES/";
constexpr const char* kBackground = "TEXTURE/BACKGROUND/";
constexpr const char* kHeads = "TEXTURE/HEADS/";
constexpr const char* kMenu = "TEXTURE/MENU/";
constexpr const char* kDecor = "TEXTURE/DECOR/";

// One sheet of frames: `frames` of width x height, `perRow` to a row (0: all in one row). A
// single frame without a size is the whole picture.
struct Sheet {
    const char* group;
    const char* folder;
    const char* file;
    std::uint16_t frames = 1, width = 0, height = 0, perRow = 0;
};

// The pictures every arena shares, as the content draws them.
constexpr Sheet kSheets[] = {
    {"DAMIER-VERTICAL-1", kGame, "DAMIER-VERTICAL-1"},
    {"DAMIER-VERTICAL-BIS-1", kGame, "DAMIER-VERTICAL-BIS-1"},
    {"DAMIER-HORIZONTAL-1", kGame, "DAMIER-HORIZONTAL-1"},
    {"DAMIER-HORIZONTAL-BIS-1", kGame, "DAMIER-HORIZONTAL-BIS-1"},
    {"DAMIER-VERTICAL-2", kGame, "DAMIER-VERTICAL-2"},
    {"DAMIER-VERTICAL-BIS-2", kGame, "DAMIER-VERTICAL-BIS-2"},
    {"DAMIER-HORIZONTAL-2", kGame, "DAMIER-HORIZONTAL-2"},
    {"DAMIER-HORIZONTAL-BIS-2", kGame, "DAMIER-HORIZONTAL-BIS-2"},
    {"DAMIER-COTE-GAUCHE", kGame, "DAMIER-COTE-GAUCHE"},
    {"DAMIER-COTE-DROIT", kGame, "DAMIER-COTE-DROIT"},
    {"DAMIER-HAUT", kGame, "DAMIER-HAUT"},
    {"DAMIER-COTE-GAUCHE-2", kGame, "DAMIER-COTE-GAUCHE-2"},
    {"DAMIER-COTE-DROIT-2", kGame, "DAMIER-COTE-DROIT-2"},
    {"DAMIER-HAUT-2", kGame, "DAMIER-HAUT-2"},
    {"DAMIER-JOINTURE-HAUTE", kGame, "DAMIER-JOINTURE-HAUTE"},
    {"DAMIER-JOINTURE-BASSE", kGame, "DAMIER-JOINTURE-BASSE"},
    {"DAMIER-BONUS-FOND", kGame, "DAMIER-BONUS-FOND"},
    {"DAMIER-PASTILLE", kGame, "DAMIER-PASTILLE"},
    {"DAMIER-PASTILLE-2", kGame, "DAMIER-PASTILLE-2"},
    {"DAMIER-PASTILLE-FLASH-FULL", kGame, "DAMIER-PASTILLE-FLASH-FULL"},
    {"DAMIER-PASTILLE-FLASH-EMPTY", kGame, "DAMIER-PASTILLE-FLASH-EMPTY"},
    {"BLOB-LED", kGame, "BLOB-LED", 4, 16, 16},
    {"BLOB-LED-FLASH", kGame, "BLOB-LED-FLASH", 4, 24, 24},
    {"GAME-BONUS-FOND", kGame, "GAME-BONUS-FOND"},
    {"GAME-BONUS-DESSUS", kGame, "GAME-BONUS-DESSUS"},
    {"GAME-FOND-BONUS-MAGIC", kGame, "GAME-FOND-BONUS-MAGIC"},
    {"GAME-BONUS-ICONS", kGame, "GAME-BONUS-ICONS", 64, 20, 20, 8},
    {"GAME-MINI-BONUS", kGame, "GAME-MINI-BONUS", 7, 14, 14},
    {"GAME-BLOB-CHOOSE-BONUS", kGame, "GAME-BLOB-CHOOSE-BONUS", 16, 14, 14},
    {"CHOOSE-MASK", kGame, "CHOOSE-MASK"},
    {"CHOOSEBONUS-MASK", kGame, "CHOOSEBONUS-MASK"},
    {"LVSP-TITLE", kGame, "LVSP-TITLE"},
    {"LVSP-TITLE-2", kGame, "LVSP-TITLE-2"},
    {"LVSP-FLASH", kGame, "LVSP-FLASH"},
    {"LVSP-BLOB", kGame, "LVSP-BLOB"},
    {"LVSP-FOND", kGame, "LVSP-FOND"},
    {"LVSP-ROND", kGame, "LVSP-ROND"},
    {"LVSP-ROND-2", kGame, "LVSP-ROND-2"},
    {"LVSP-ROND-BIS", kGame, "LVSP-ROND-BIS"},
    {"LVSP-ROND-BIS-2", kGame, "LVSP-ROND-BIS-2"},
    {"GAME-EXPLOSION", kExplosions, "GAME-EXPLOSION", 16, 48, 48, 4},
    {"GAME-LINE-EXPLOSION", kExplosions, "GAME-LINE-EXPLOSION", 8, 120, 24, 2},
    {"GAME-PARTICULE", kGame, "GAME-PARTICULE", 35, 16, 16, 7},
    {"GAME-PARTICULE-TURN", kGame, "GAME-PARTICULE-TURN", 35, 16, 16, 7},
    {"GAME-PARTICULE-ONLY-COLORS", kGame, "GAME-PARTICULE-ONLY-COLORS", 35, 16, 16, 7},
    {"GAME-PARTICULE-ONLY-COLORS-AND-GRAY", kGame, "GAME-PARTICULE-ONLY-COLORS-AND-GRAY", 35, 16, 16, 7},
    {"GAME-PARTICULE-ONLY-WHITE", kGame, "GAME-PARTICULE-ONLY-WHITE", 35, 16, 16, 7},
    {"GAME_TUBELASER", kGame, "GAME_TUBELASER", 8, 24, 24},
    {"GAME_CERCLETUBELASER", kGame, "GAME_CERCLETUBELASER", 8, 24, 24},
    {"GAME_LINELASER", kGame, "GAME_LINELASER", 4, 120, 8, 1},
    {"GAME_LINELASER_VB_EXT", kGame, "GAME_LINELASER_VB_EXT", 4, 12, 96},
    {"GAME_LINELASER_VB_INT", kGame, "GAME_LINELASER_VB_INT", 4, 6, 96},
    {"MIXBLOCS-FLASH", kGame, "MIXBLOCS-FLASH"},
    {"VORTEX-ZONE", kMenu, "VORTEX-ZONE"},
    {"FREEZE-BARRE", kGame, "FREEZE-BARRE"},
    {"FREEZE-BARRE-CENTER", kGame, "FREEZE-BARRE-CENTER"},
    {"GAME_BLOB_BLIND_UP", kGame, "GAME_BLOB_BLIND_UP"},
    {"GAME_BLOB_BLIND_DOWN", kGame, "GAME_BLOB_BLIND_DOWN"},
    {"GAME-EYE", kGame, "GAME-EYE", 4, 32, 32},
    {"VB-START-OF-GAME1", kGame, "VB-START-OF-GAME1"},
    {"VB-END-OF-GAME1", kGame, "VB-END-OF-GAME1"},
    {"VB-END-OF-GAME2", kGame, "VB-END-OF-GAME2"},
    {"VB-END-OF-GAME3", kGame, "VB-END-OF-GAME3"},
    {"GAME-DECORBIS-TEMP", kMenu, "GAME-DECORBIS-TEMP"},
    {"GAME-CADRE-TEMP", kMenu, "GAME-CADRE-TEMP"},
    {"GAME-VORTEX-TEMP", kMenu, "GAME-VORTEX-TEMP"},
};

// Drawn by the dozen from the sprite pools, which alpha-test every sprite, and showing a small part
// of their frames: each frame is cut to the box around what it shows. (The particles show
// something up to the edges of their frames: nothing to cut.)
constexpr const char* kBoxTrimmed[] = {"GAME-EXPLOSION", "GAME-LINE-EXPLOSION"};

// The level and speed digits: sheets of 7 x 7 cells like the large fonts.
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.&!?,/;:<>";
constexpr FontLayout kDisplayFonts[2] = {
    {"LVSP-FONT", 20, 35, 31, 7, 7, kDigits},
    {"LVSP-FONT-2", 21, 35, 31, 7, 7, kDigits},
};

// A single frame without a width keeps the default grid, which stands for the whole picture. A
// perRow of 0 puts the frames side by side, so 4 frames give 4 columns and 1 row.
SheetGrid GridOf(std::uint32_t frames, std::uint32_t width, std::uint32_t height, std::uint32_t perRow) {
    SheetGrid grid;
    grid.count = frames;
    if (frames > 1 || width) {
        grid.columns = perRow ? perRow : frames;
        // Rounds up so that a partly filled last row counts: 35 frames at 7 to a row give 41 / 7 =
        // 5, and 10 at 4 would give 13 / 4 = 3. At least one frame is needed, or columns could be
        // 0 here.
        grid.rows = (frames + grid.columns - 1) / grid.columns;
        grid.frameWidth = width;
        grid.frameHeight = height;
    }
    return grid;
}

std::string TileName(const std::string& name, int tile) { return name + std::to_string(tile); }

// A one-frame picture larger than a texture is kept as tiles named after it.
bool LoadTiles(const std::string& group, const std::string& path, const std::string& mask = {}) {
    // Tiles are numbered from 0, so finding the first one means the picture was loaded before.
    if (FindSpriteGroup(TileName(group, 0))) return true;
    std::optional<DetailedImage> picture = LoadDetailedImage(path, mask, 0);
    return picture && LoadTiledImage(picture->image, group, picture->detail) > 0;
}

// Frames centred on the object's position; a single frame too big for a texture becomes tiles.
bool LoadSheet(const std::string& group, const std::string& folder, const std::string& file, std::uint32_t frames,
               std::uint32_t width, std::uint32_t height, std::uint32_t perRow, const std::string& mask = {}) {
    // Both names are tried because an earlier call may have stored the picture either as one group
    // or as tiles.
    if (FindSpriteGroup(group) || FindSpriteGroup(TileName(group, 0))) return true;
    SheetOptions options;
    options.centred = true;
    options.maskDirectory = folder;
    options.maskName = mask;
    if (LoadSpriteSheet(folder, file, "", group, GridOf(frames, width, height, perRow), options)) return true;
    // Tiles are tried just for a whole picture, not for a sheet cut into frames. An empty mask is
    // passed on empty; with the folder in front it would look like a mask path.
    if (frames == 1 && width == 0) return LoadTiles(group, folder + file, mask.empty() ? std::string{} : folder + mask);
    return false;
}

// A rectangle the program draws: a quad mesh in one colour, shown through a group of its name.
void MakePlate(const std::string& name, int width, int height, std::uint32_t argb) {
    if (FindSpriteGroup(name)) return;
    // The group is registered after its mesh is made, so a failed mesh leaves no group that points
    // at nothing.
    if (CreateQuadMesh(name, static_cast<float>(width), static_cast<float>(height), argb))
        RegisterSpriteGroup(name, name, 1, 0);
}

void LoadBlocks(int arena) {
    // An arena number out of range takes the first or last arena, so the index stays below
    // kArenaCount.
    const auto a = static_cast<std::size_t>(std::clamp(arena, 0, static_cast<int>(kArenaCount) - 1));
    const auto& names = g_tables.blockPictureName[a];
    // The first name is the prefix of the block files, the second that of the flashes; an empty
    // one falls back to set 00. Kind 0 then reads BLOCS00-0 and is stored as BLOCS0, so scene
    // objects need not know the arena.
    const std::string blocks = names[0].empty() ? "BLOCS00-" : names[0];
    const std::string flashes = names[1].empty() ? "FLASH00-" : names[1];
    for (int kind = 0; kind <= BombBlock; ++kind) {
        const std::string k = std::to_string(kind);
        // Flashes come first because the bomb branch below may skip the rest of the pass, and the
        // bomb needs its flash too.
        LoadSheet("FLASH-BLOCS" + k, kGame, flashes + k, 16, 24, 24, 0);
        // The arena's bomb has a picture of its own; without one the block sheet's is used.
        if (kind == BombBlock && !g_tables.bombPictureName[a][0].empty() &&
            LoadSheet("BLOCS" + k, kBombs, g_tables.bombPictureName[a][0], 16, 24, 24, 0))
            continue;
        LoadSheet("BLOCS" + k, kGame, blocks + k, 16, 24, 24, 0);
    }
    const std::string parts = g_tables.bombPictureName[a][1];
    // The arena's own parts are tried first; when there is no name or the load fails, the shared
    // sheet goes in under the same group name.
    if (parts.empty() || !LoadSheet("GAME-DAMIER-BOMB-PARTS", kBombs, parts, 16, 12, 12, 0))
        LoadSheet("GAME-DAMIER-BOMB-PARTS", kGame, "GAME-DAMIER-BOMB-PARTS", 16, 12, 12, 0);
}

void LoadHeads(int character) {
    if (character < 0 || character >= static_cast<int>(kCharacterCount)) return;
    const auto c = static_cast<std::size_t>(character);
    for (int i = 0; i < g_tables.headAnimCount[c]; ++i) {
        const std::string& file = g_tables.headAnimName[c][static_cast<std::size_t>(i)];
        // An empty entry is skipped but keeps its number, so group numbers stay equal to table
        // positions, as in the kinds listed by HeadAnimationsFromTables.
        if (file.empty()) continue;
        LoadSheet(HeadPictureName(character, i), kHeads, file, 4, 96, 96, 2, file + "M.PCX");
    }
}

void LoadArena(int arena) {
    const auto a = static_cast<std::size_t>(std::clamp(arena, 0, static_cast<int>(kArenaCount) - 1));
    const std::string& background = g_tables.backgroundFileName[a];
    if (!background.empty()) LoadTiles("ARENA-BACKGROUND", kBackground + background);
    char folder[32];
    // Number 3 would give TEXTURE/DECOR/ARENA03/, which is 22 characters and the closing zero, so
    // a two-digit number fits the 32 bytes.
    std::snprintf(folder, sizeof folder, "%sARENA%02u/", kDecor, static_cast<unsigned>(a));
    // The far picture goes straight to tiles, so it is found under DECOR-FAR0 and on, not under
    // the plain name.
    LoadTiles(kDecorFar, std::string(folder) + "FAR");
    LoadSheet(kDecorNear, folder, "NEAR", 4, 128, 128, 2);
}

void MakeProgramPictures() {
    // The board window in the arena's colour (its filter row), the two chooser windows in colour 0.
    const FilterRecord& window = g_arenaFilter[8];
    // A little of the arena shows through the grid.
    const std::uint32_t windowColour = ((window.enabled ? window.colour : 0xFF07121Eu) & 0x00FFFFFFu) | 0xD8000000u;
    // The colour bits come from the filter row when it is enabled, and the top byte is replaced by
    // D8, 216 of 255, or about 85 percent. The built-in FF07121E thus becomes D807121E. The
    // arena's filter table has to be loaded before this runs.
    MakePlate("DAMIER-STENCIL", kFieldWidth, kFieldHeight, windowColour);
    MakePlate("CHOOSE-STENCIL", kChooserWindow.width, kChooserWindow.height, 0);
    MakePlate("CHOOSEBONUS-STENCIL", kSelectorWindow.width, kSelectorWindow.height, 0);
    MakePlate("GAME-DAMIER-BACKGROUND", kFieldWidth, kFieldHeight, 0xFF000000u);
    MakePlate("MATCH-PREVIEW-PLATE", kCellSize + 8, 3 * kCellSize + 8, 0xC0050A18u);
}

} // namespace

std::string HeadPictureName(int character, int index) {
    return "PERSO" + std::to_string(character) + "_ANIM_" + std::to_string(index);
}

void LoadMatchPictures(int arena, const std::array<int, 2>& characters) {
    for (const Sheet& s : kSheets) LoadSheet(s.group, s.folder, s.file, s.frames, s.width, s.height, s.perRow);
    // Trimming works on groups already loaded, so it has to follow the sheet loop.
    for (const char* name : kBoxTrimmed) TrimSpriteMesh(name, TrimShape::BoundingBox);
    for (const FigureShape& f : kFigures) {
        const std::string name = std::string("GAME_FIGURE_") + f.name;
        LoadSheet(name, kGame, name, 1, 0, 0, 0);
    }
    for (const FontLayout& font : kDisplayFonts)
        if (!FindFont(font.name)) LoadFont(font);
    LoadBlocks(arena);
    LoadArena(arena);
    LoadHeads(characters[0]);
    // Two players with the same character share one set of head pictures.
    if (characters[1] != characters[0]) LoadHeads(characters[1]);
    MakeProgramPictures();
}

int TileCount(const std::string& name) {
    // Counts up to the first missing number, so a gap would hide the tiles after it, and a picture
    // without tiles gives 0.
    int n = 0;
    while (FindTexture(TileName(name, n))) ++n;
    return n;
}

TilePlace TileOffset(const std::string& name, int tile) {
    // Tiles run row by row; a row ends with the first tile narrower than a full one.
    TilePlace place;
    // Adds up the tiles before the wanted one. With widths 256, 256 and 128, height 256 and the
    // third ending the row, tile 2 lies at 512, 0 and tile 3 at 0, 256.
    for (int t = 0; t < tile; ++t) {
        const TextureEntry* e = FindTexture(TileName(name, t));
        // A missing tile stops the walk, and the place reached so far is returned.
        if (!e) break;
        place.x += e->frameWidth;
        if (EndsTileRow(*e)) {
            place.x = 0;
            place.y += e->frameHeight;
        }
    }
    return place;
}

void ReleaseIntroPictures() {
    for (const char* name : kIntroPictures) {
        // LoadSheet may have kept the picture as one group or as tiles, so the plain name and
        // tiles 0 to 3 are erased. MatchDirector::EndIntro clears the names from its intro objects
        // before calling this.
        for (const std::string& n : {std::string(name), TileName(name, 0), TileName(name, 1), TileName(name, 2), TileName(name, 3)}) {
            g_spriteGroupBank.Erase(n);
            g_meshBank.Erase(n);
            g_texturePool.Erase(n);
        }
    }
}

} // namespace z3
