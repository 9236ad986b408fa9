#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace z3 {

// The pictures of a match: the arena's blocks, bombs, background and decoration, the board
// frames, panels, lights and displays, explosions, particles, lasers, banners, the two characters'
// heads, and the pictures the program makes itself (the clipping windows and the board cover).
// A picture whose file is missing is left out: objects naming it draw nothing.
void LoadMatchPictures(int arena, const std::array<int, 2>& characters);

// The head animation `index` of a character, as the scene names it ("PERSO%1_ANIM_%2").
std::string HeadPictureName(int character, int index);

// The tiles of a picture too big for one texture are groups name + "0", name + "1", ...; these
// give their number and where tile t lies in the picture.
struct TilePlace {
    int x = 0, y = 0;
};
int TileCount(const std::string& name);
TilePlace TileOffset(const std::string& name, int tile);

// The arena decoration folder's pictures.
inline constexpr const char* kDecorFar = "DECOR-FAR";
inline constexpr const char* kDecorNear = "DECOR-NEAR";
// The intro decoration, released when the camera intro is done.
inline constexpr std::array<const char*, 3> kIntroPictures = {"GAME-DECORBIS-TEMP", "GAME-CADRE-TEMP", "GAME-VORTEX-TEMP"};
void ReleaseIntroPictures();

} // namespace z3
