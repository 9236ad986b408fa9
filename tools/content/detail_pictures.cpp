#include "content/detail_pictures.h"

#include <string>

namespace z3::content {

namespace {

// Path prefixes of the pictures made at twice the detail: the full-screen backdrops (cut into
// tiles by the game, so any size fits) of the logo pages, the title, the menus, the arenas and the
// versus screen's frame.
constexpr std::string_view kDetailed[] = {
    "TEXTURE/BACKGROUND/ARENA",  "TEXTURE/LOGO/LOGO",          "TEXTURE/MENU/DECOR.",
    "TEXTURE/MENU/DECORBIS.",    "TEXTURE/MENU/DECOR-TITLE.",  "TEXTURE/MENU/DECOR-DISPLAY.",
    "TEXTURE/MENU/FOND.",        "TEXTURE/MENU/FOND-STARS.",   "TEXTURE/MENU/TITLE-LOGO.",
    "TEXTURE/MENU/TITLE-DECOR.", "TEXTURE/GAME/VERSUS-FRAME.",
};

} // namespace

bool MadeInDetail(std::string_view path) {
    for (std::string_view prefix : kDetailed)
        if (path.starts_with(prefix)) return true;
    return false;
}

int AddDetailedPictures(const PackOutput& fine, PackOutput& out) {
    int added = 0;
    for (const auto& [path, note] : fine.pictures()) {
        if (!MadeInDetail(path)) continue;
        const auto plain = out.pictures().find(path);
        const std::vector<std::uint8_t>* bytes = fine.Find(path);
        if (plain == out.pictures().end() || !bytes || note.detail != 2) continue;
        if (note.width != 2 * plain->second.width || note.height != 2 * plain->second.height) continue;
        out.Add(std::string(kDetailFolder) + path, *bytes);
        ++added;
    }
    return added;
}

} // namespace z3::content
