#include "frontend/replays_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "data/game_tables.h"
#include "frontend/menu_button.h"
#include "gfx/screen_layers.h"
#include "match/replay/replay_folder.h"

namespace z3 {

namespace {

constexpr std::int32_t kEntryWidth = 600;
// Entries are longer than a menu word: their labels are drawn narrower than the menu's.
constexpr std::int32_t kEntryScaleX = 30, kEntryScaleY = 44;
// A kept replay's row is gold. The menu font's glyphs are pale blue, and a colour multiplied into
// them (as the title row's is) cannot make gold of blue: the kept row's colour is mixed in
// instead, three parts gold to one part glyph, which keeps the glyphs' shading.
constexpr std::uint32_t kKeptColour = 0xC0FFC83Cu;
constexpr std::int32_t kMixColourMode = 1;

std::vector<ReplayListEntry> g_listing;
std::size_t g_first = 0;
std::size_t g_next = 0;

// The menu font has capitals, digits and a few signs: anything else becomes a space.
std::string MenuText(const std::string& text) {
    std::string out;
    for (char c : text) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool drawn = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || std::string_view("'.&!?,/;:<> ").find(u) != std::string_view::npos;
        out += drawn ? u : ' ';
    }
    return out;
}

std::string CharacterName(int c) {
    if (c < 0 || c >= static_cast<int>(kCharacterCount)) return "?";
    const std::string& name = g_tables.characterName[static_cast<std::size_t>(c)];
    return name.empty() ? "PLAYER " + std::to_string(c + 1) : name;
}

std::string EntryText(const ReplayListEntry& e) {
    char number[16];
    std::snprintf(number, sizeof number, "%06u", e.number);
    if (!e.replay) return std::string(number) + ": " + e.error;
    const ReplayFile& r = *e.replay;
    char when[32] = "";
    const std::time_t t = static_cast<std::time_t>(r.date);
    std::tm local{};
    if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%d/%m %H:%M", &local);
    const std::uint64_t s = r.LengthMs() / 1000;
    char length[16];
    std::snprintf(length, sizeof length, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
    const char* result = r.result.winner == 1 ? "1 WON" : r.result.winner == 2 ? "2 WON" : "DRAW";
    std::string text = std::string(when) + "  " + CharacterName(r.characters[0]) + " / " + CharacterName(r.characters[1]) +
                       "  " + result + "  " + length;
    if (e.kept) text += "  KEPT";
    return text;
}

} // namespace

void BuildReplaysPage(const std::filesystem::path& userDir, std::size_t first, std::uint32_t returnCode) {
    g_listing = ListReplays(userDir);
    g_first = first < g_listing.size() ? first : 0;
    const std::size_t shown = std::min(kReplaysPerPage, g_listing.size() - g_first);
    g_next = g_first + shown < g_listing.size() ? g_first + shown : 0;
    const bool more = g_listing.size() > kReplaysPerPage;

    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    const auto rowCount = static_cast<std::int32_t>(1 + std::max<std::size_t>(shown, 1) + (more ? 1 : 0));
    std::int32_t row = 0;
    AddMenuButton(layer, {"REPLAYS", 0, 0}, row++, rowCount, 200);
    if (shown == 0) AddMenuButton(layer, {"NO MATCH PLAYED YET", 0, 0}, row++, rowCount, kEntryWidth);
    for (std::size_t i = 0; i < shown; ++i) {
        const ReplayListEntry& e = g_listing[g_first + i];
        const std::string text = MenuText(EntryText(e));
        // A replay that cannot be played is listed with its reason, as a row that cannot be chosen.
        const std::uint32_t code = e.replay ? kReplayEntryCode + static_cast<std::uint32_t>(i) : 0;
        MenuButton* b = AddMenuButton(layer, {text.c_str(), code, 0}, row++, rowCount, kEntryWidth);
        b->label.scale.Set(kEntryScaleX);
        b->label.scaleY.Set(kEntryScaleY);
        if (e.kept && e.replay) {
            b->label.colour = kKeptColour;
            b->label.colourMode = kMixColourMode;
        }
    }
    // The RIGHT key turns to the next page as well.
    if (more) AddMenuButton(layer, {"MORE", kReplayMoreCode, keys::Right}, row++, rowCount, 200);
    AddReturnButton(layer, returnCode);
    AddPageController(layer);
}

std::optional<std::filesystem::path> ReplayOfCode(std::uint32_t code) {
    if (code < kReplayEntryCode) return std::nullopt;
    const std::size_t i = g_first + (code - kReplayEntryCode);
    if (i >= g_listing.size() || !g_listing[i].replay) return std::nullopt;
    return g_listing[i].path;
}

std::size_t NextReplaysPageStart() { return g_next; }

std::size_t ReplaysListed() { return g_listing.size(); }

} // namespace z3
