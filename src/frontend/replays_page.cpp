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

// The rows stand between the title backdrop's pillars and clear of the round RETURN button at the
// bottom right (x 572 and beyond): 440 pixels centred on the screen leave 100 on either side.
constexpr std::int32_t kEntryWidth = 440;
constexpr std::int32_t kEntryHeight = 26;
constexpr std::int32_t kTitleWidth = 300;
constexpr std::int32_t kActionWidth = 220;
// PREVIOUS and NEXT share the last row, left and right of the centre.
constexpr std::int32_t kTurnWidth = 180;
constexpr std::int32_t kPreviousX = 320 - 100, kNextX = 320 + 100;
// Entries are longer than a menu word: their labels are drawn narrower than the menu's, and
// narrower still when a long one would not fit its frame.
constexpr std::int32_t kEntryScaleX = 30, kEntryScaleY = 44;
constexpr std::int32_t kFontCellWidth = 35;
constexpr std::int32_t kLabelMargin = 48;
// The list always has room for a full page, so that its rows stand still from page to page.
constexpr std::int32_t kListRows = 1 + static_cast<std::int32_t>(kReplaysPerPage) + 1;
// A kept replay's row is gold. The menu font's glyphs are pale blue, and a colour multiplied into
// them (as the title row's is) cannot make gold of blue: the kept row's colour is mixed in
// instead, three parts gold to one part glyph, which keeps the glyphs' shading.
constexpr std::uint32_t kKeptColour = 0xC0FFC83Cu;
constexpr std::int32_t kMixColourMode = 1;

enum class View { List, Replay, Confirm };

struct PageState {
    std::vector<ReplayListEntry> listing;
    std::size_t first = 0;
    View view = View::List;
    std::filesystem::path chosen;
    std::uint32_t pending = 0;   // the action the confirmation asks about
};
PageState g_page;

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

std::string NameOf(const ReplayListEntry& e) {
    if (!e.number) return e.path.stem().string();
    char number[32];
    std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(*e.number));
    return number;
}

std::string DateText(const ReplayFile& r) {
    char when[32] = "";
    const std::time_t t = static_cast<std::time_t>(r.date);
    std::tm local{};
    if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%d/%m %H:%M", &local);
    return when;
}

std::string LengthText(const ReplayFile& r) {
    const std::uint64_t s = r.LengthMs() / 1000;
    char length[32];
    std::snprintf(length, sizeof length, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
    return length;
}

std::string ResultText(const ReplayFile& r) { return r.result.winner == 1 ? "1 WON" : r.result.winner == 2 ? "2 WON" : "DRAW"; }

std::string Pairing(const ReplayFile& r) { return CharacterName(r.characters[0]) + " / " + CharacterName(r.characters[1]); }

// A row of the list. A replay of other rules gives up its date for the warning, which matters more
// (its own page shows the date).
std::string EntryText(const ReplayListEntry& e) {
    if (!e.replay) return NameOf(e) + ": " + e.error;
    const ReplayFile& r = *e.replay;
    std::string text = e.OtherRules() ? std::string() : DateText(r) + "  ";
    text += Pairing(r) + "  " + ResultText(r) + "  " + LengthText(r);
    if (e.kept) text += "  KEPT";
    if (e.OtherRules()) text += "  MADE BY ANOTHER VERSION";
    return text;
}

std::size_t PageCount() { return std::max<std::size_t>(1, (g_page.listing.size() + kReplaysPerPage - 1) / kReplaysPerPage); }

const ReplayListEntry* Chosen() {
    for (const ReplayListEntry& e : g_page.listing)
        if (e.path == g_page.chosen) return &e;
    return nullptr;
}

// Moves a row built at the centre to `x`; it slides in and out like the others. The whole frame
// answers the pointer.
void MoveRow(MenuButton& b, std::int32_t x) {
    const std::int32_t slide = b.homeX - b.awayX;
    b.homeX = x;
    b.awayX = x - slide;
    b.Place(x + slide, b.homeY);
    StartMenuSlide(b, x + slide, b.homeY, x, b.homeY, true, b.appearDelay);
    b.bounds = {-b.frameWidth / 2, -kEntryHeight / 2, b.frameWidth, kEntryHeight};
}

// A row whose label fits its frame: the entry's scale, or narrower for a long text. The whole
// frame answers the pointer.
MenuButton* AddWideRow(ObjectLayer& layer, const std::string& text, std::uint32_t code, std::int32_t row, std::int32_t rows) {
    const std::string shown = MenuText(text);
    MenuButton* b = AddMenuButton(layer, {shown.c_str(), code, 0}, row, rows, kEntryWidth);
    const auto length = static_cast<std::int32_t>(std::max<std::size_t>(shown.size(), 1));
    b->label.scale.Set(std::min(kEntryScaleX, (kEntryWidth - kLabelMargin) * 100 / (length * kFontCellWidth)));
    b->label.scaleY.Set(kEntryScaleY);
    b->bounds = {-kEntryWidth / 2, -kEntryHeight / 2, kEntryWidth, kEntryHeight};
    return b;
}

void Gild(MenuButton& b) {
    b.label.colour = kKeptColour;
    b.label.colourMode = kMixColourMode;
}

void BuildList(std::uint32_t returnCode) {
    const std::size_t pages = PageCount();
    const std::size_t page = g_page.first / kReplaysPerPage;
    const std::size_t shown = std::min(kReplaysPerPage, g_page.listing.size() - g_page.first);
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    std::int32_t row = 0;
    const std::string title = pages > 1 ? "REPLAYS " + std::to_string(page + 1) + "/" + std::to_string(pages) : "REPLAYS";
    AddMenuButton(layer, {title.c_str(), 0, 0}, row++, kListRows, kTitleWidth);
    if (shown == 0) AddMenuButton(layer, {"NO MATCH PLAYED YET", 0, 0}, row++, kListRows, kEntryWidth);
    for (std::size_t i = 0; i < shown; ++i) {
        const ReplayListEntry& e = g_page.listing[g_page.first + i];
        MenuButton* b = AddWideRow(layer, EntryText(e), kReplayEntryCode + static_cast<std::uint32_t>(i), row++, kListRows);
        if (e.kept && e.replay) Gild(*b);
    }
    // LEFT and RIGHT turn the pages too; neither wraps round.
    if (page > 0)
        MoveRow(*AddMenuButton(layer, {"< PREVIOUS", kReplayPreviousCode, keys::Left}, kListRows - 1, kListRows, kTurnWidth), kPreviousX);
    if (page + 1 < pages)
        MoveRow(*AddMenuButton(layer, {"NEXT >", kReplayNextCode, keys::Right}, kListRows - 1, kListRows, kTurnWidth), kNextX);
    AddReturnButton(layer, returnCode);
    AddPageController(layer);
}

void BuildChosen(const ReplayListEntry& e) {
    std::vector<std::pair<std::string, std::uint32_t>> rows;   // text, code (0 shows only)
    rows.push_back({"REPLAY " + NameOf(e), 0});
    if (e.replay) {
        const ReplayFile& r = *e.replay;
        rows.push_back({DateText(r) + "  " + Pairing(r), 0});
        rows.push_back({ResultText(r) + "  " + LengthText(r) + (e.kept ? "  KEPT" : ""), 0});
        if (e.OtherRules()) rows.push_back({"MADE BY ANOTHER VERSION: IT MAY PLAY ANOTHER MATCH", 0});
        rows.push_back({e.OtherRules() ? "WATCH ANYWAY" : "WATCH", kReplayWatchCode});
        rows.push_back({e.kept ? "UNKEEP" : "KEEP", e.kept ? kReplayUnkeepCode : kReplayKeepCode});
    } else {
        rows.push_back({e.error, 0});
    }
    rows.push_back({"DELETE", kReplayDeleteCode});
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    const auto count = static_cast<std::int32_t>(rows.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const auto& [text, code] = rows[static_cast<std::size_t>(i)];
        if (i == 0) {
            AddMenuButton(layer, {MenuText(text).c_str(), 0, 0}, i, count, kTitleWidth);
        } else if (code == 0) {
            AddWideRow(layer, text, 0, i, count);
        } else {
            AddMenuButton(layer, {text.c_str(), code, 0}, i, count, kActionWidth);
        }
    }
    AddReturnButton(layer, kReplayListCode);
    AddPageController(layer);
}

void BuildConfirm(const ReplayListEntry& e) {
    const bool deleting = g_page.pending == kReplayDeleteCode;
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    constexpr std::int32_t kRows = 5;
    AddMenuButton(layer, {deleting ? "DELETE THIS REPLAY?" : "UNKEEP THIS REPLAY?", 0, 0}, 0, kRows, kEntryWidth);
    AddWideRow(layer, e.replay ? Pairing(*e.replay) + "  " + ResultText(*e.replay) : NameOf(e), 0, 1, kRows);
    AddWideRow(layer, deleting ? "IT IS GONE FOR GOOD" : "THE OLDEST RECENT REPLAYS ARE REMOVED AS NEW ONES COME", 0, 2, kRows);
    AddMenuButton(layer, {deleting ? "YES, DELETE IT" : "YES, UNKEEP IT", kReplayConfirmCode, 0}, 3, kRows, kActionWidth);
    AddMenuButton(layer, {deleting ? "NO, KEEP IT" : "NO, LEAVE IT", kReplayNoCode, 0}, 4, kRows, kActionWidth);
    AddReturnButton(layer, kReplayChosenCode);
    AddPageController(layer);
}

void Relist(const std::filesystem::path& userDir) { g_page.listing = ListReplays(userDir); }

// The page that shows `g_page.view`, or the list when the chosen file is gone.
void BuildView(std::uint32_t returnCode) {
    const ReplayListEntry* e = Chosen();
    if (g_page.view != View::List && !e) g_page.view = View::List;
    if (g_page.first >= g_page.listing.size()) g_page.first = (PageCount() - 1) * kReplaysPerPage;
    switch (g_page.view) {
    case View::List: BuildList(returnCode); break;
    case View::Replay: BuildChosen(*e); break;
    case View::Confirm: BuildConfirm(*e); break;
    }
}

std::string ListTrace() { return "replays page " + std::to_string(g_page.listing.size()) + " listed"; }

} // namespace

void BuildReplaysPage(const std::filesystem::path& userDir, std::size_t first, std::uint32_t returnCode) {
    Relist(userDir);
    g_page.first = first < g_page.listing.size() ? first / kReplaysPerPage * kReplaysPerPage : 0;
    g_page.view = View::List;
    BuildView(returnCode);
}

ReplaysPageAnswer AnswerReplaysPage(const std::filesystem::path& userDir, std::uint32_t code, std::uint32_t returnCode) {
    ReplaysPageAnswer answer;
    const std::filesystem::path chosen = g_page.chosen;
    const std::string name = chosen.filename().string();
    switch (code) {
    case kReplayPreviousCode:
        g_page.first = g_page.first >= kReplaysPerPage ? g_page.first - kReplaysPerPage : 0;
        g_page.view = View::List;
        break;
    case kReplayNextCode:
        if (g_page.first + kReplaysPerPage < g_page.listing.size()) g_page.first += kReplaysPerPage;
        g_page.view = View::List;
        break;
    case kReplayListCode: g_page.view = View::List; break;
    case kReplayNoCode:
    case kReplayChosenCode: g_page.view = View::Replay; break;
    case kReplayWatchCode:
        // The menu fades out to the watch: no page is built. It comes back to the list.
        g_page.view = View::List;
        answer.watch = chosen;
        answer.trace = "replays watch " + name;
        return answer;
    case kReplayKeepCode:
    case kReplayUnkeepCode:
    case kReplayDeleteCode:
        // Keeping loses nothing and asks nothing; the other two ask first.
        if (code == kReplayKeepCode) {
            if (auto kept = KeepReplay(userDir, chosen)) {
                g_page.chosen = *kept;
                answer.trace = "replays kept " + name + " as " + kept->filename().string();
            }
            g_page.view = View::Replay;
        } else {
            g_page.pending = code;
            g_page.view = View::Confirm;
        }
        break;
    case kReplayConfirmCode:
        if (g_page.pending == kReplayDeleteCode) {
            const bool deleted = DeleteReplay(userDir, chosen);
            answer.trace = std::string(deleted ? "replays deleted " : "replays not deleted ") + name;
            g_page.view = deleted ? View::List : View::Replay;
        } else if (auto unkept = UnkeepReplay(userDir, chosen)) {
            g_page.chosen = *unkept;
            answer.trace = "replays unkept " + name + " as " + unkept->filename().string();
            g_page.view = View::Replay;
        }
        break;
    default:
        if (code >= kReplayEntryCode) {
            const std::size_t i = g_page.first + (code - kReplayEntryCode);
            if (i < g_page.listing.size()) {
                g_page.chosen = g_page.listing[i].path;
                g_page.view = View::Replay;
            }
        }
        break;
    }
    // The folder may have changed under the page (a file removed, damaged): the page shows it as
    // it is now.
    Relist(userDir);
    BuildView(returnCode);
    if (answer.trace.empty() && g_page.view == View::List) answer.trace = ListTrace();
    if (answer.trace.empty() && g_page.view != View::List) answer.trace = "replays page " + g_page.chosen.filename().string();
    return answer;
}

std::size_t ReplaysPageStart() { return g_page.first; }

std::size_t ReplaysListed() { return g_page.listing.size(); }

} // namespace z3
