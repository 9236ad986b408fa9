#include "frontend/player_selection.h"

#include <array>
#include <string>

#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/player_selection_parts.h"
#include "frontend/selection_button.h"
#include "gfx/cached_layer.h"
#include "gfx/screen_layers.h"
#include "widgets/go_button.h"
#include "widgets/scene_pictures.h"

namespace z3 {

namespace {

constexpr std::int32_t W = 640;

// What each line of the layout makes.
enum class Piece {
    Backdrop,     // "DECORBIS", tiled over the screen
    Vortex,       // "VORTEX", turning behind everything
    Decor,        // "DECOR" in front of them, darkened and swaying
    Swirl,        // "VORTEX-ZONE" behind a head
    HeadBorder,   // "HEADS_BORDER_ANIM%1_", frame = character
    Head,         // "HEADS_ANIM%1_", frame = character
    ArenaPreview, // "MINI-BACKGROUND_ANIM", frame = arena
    Label,        // "P1", "P2"
    NumberPlate,  // "FOND-NUMBER" behind a counter
    Counter,
    InfoPlate,    // a wide "FOND-NUMBER" behind two info lines
    LargeLine,    // "FONT-1"
    SmallLine,    // "FONT-2"
    Button,       // a SelectionButton, by id
    Mark,         // "CROSS" or "INTERO" over a head
    TitlePlate,   // "FOND-TITRE"
    Title,        // "PLAYERS SELECTION", or the two players' names in a network game
    Ratings,      // BRAIN and SPEED of a computer player
    BonusPanel,   // the side's character's bonus repertoire; (x, y) is its top-left corner
    Go,
};

struct LayoutEntry {
    Piece piece;
    std::int32_t x, y;
    SelectionSide side = SelectionSide::Player1;
    std::int32_t id = 0;   // of a button
};

using enum SelectionSide;

// The screen from back to front. Positions are centres on the 640 x 480 screen.
constexpr LayoutEntry kLayout[] = {
    {Piece::Backdrop, W / 2, 240},
    {Piece::Vortex, W / 2, 240},
    {Piece::Decor, W / 2, 240},
    {Piece::Swirl, 174, 149, Player1},
    {Piece::Swirl, 466, 149, Player2},
    {Piece::HeadBorder, 174, 149, Player1},
    {Piece::Head, 174, 149, Player1},
    {Piece::HeadBorder, 466, 149, Player2},
    {Piece::Head, 466, 149, Player2},
    {Piece::ArenaPreview, 320, 149, Arena},
    {Piece::Label, 57, 155, Player1},
    {Piece::Label, 582, 155, Player2},
    {Piece::NumberPlate, 174, 73, Player1},
    {Piece::Counter, 174, 73, Player1},
    {Piece::NumberPlate, 320, 73, Arena},
    {Piece::Counter, 320, 73, Arena},
    {Piece::NumberPlate, 466, 73, Player2},
    {Piece::Counter, 466, 73, Player2},
    {Piece::InfoPlate, 320, 298, Player1},
    {Piece::InfoPlate, 320, 367, Arena},
    {Piece::InfoPlate, 320, 436, Player2},
    {Piece::LargeLine, 320, 282, Player1},
    {Piece::LargeLine, 320, 352, Arena},
    {Piece::LargeLine, 320, 422, Player2},
    {Piece::SmallLine, 320, 310, Player1},
    {Piece::SmallLine, 320, 380, Arena},
    {Piece::SmallLine, 320, 450, Player2},
    {Piece::Button, 138, 229, Player1, 4},
    {Piece::Button, 174, 229, Player1, 5},
    {Piece::Button, 210, 229, Player1, 6},
    {Piece::Button, 266, 229, Arena, 10},
    {Piece::Button, 320, 229, Arena, 11},
    {Piece::Button, 374, 229, Arena, 12},
    {Piece::Button, 430, 229, Player2, 7},
    {Piece::Button, 466, 229, Player2, 8},
    {Piece::Button, 502, 229, Player2, 9},
    {Piece::Mark, 174, 149, Player1},
    {Piece::Mark, 466, 149, Player2},
    {Piece::TitlePlate, W / 2, 15},
    {Piece::Title, W / 2, 15},
    {Piece::Ratings, 57, 0, Player1},
    {Piece::Ratings, 582, 0, Player2},
    {Piece::BonusPanel, 16, 283, Player1},
    {Piece::BonusPanel, 540, 283, Player2},
    {Piece::Go, 320, 149},
};

// Texture catalogue rows of the screen's pictures.
constexpr std::size_t kDecorBisRow = 0, kVortexRow = 1, kVortexZoneRow = 4, kTitlePlateRow = 11, kNumberPlateRow = 83,
                      kBarRow = 84, kBarFillRow = 85, kPlayer1ButtonRow = 86, kPlayer2ButtonRow = 87,
                      kArenaButtonRow = 88, kCrossRow = 89, kUnknownRow = 90, kBonusPanelRow = 46;

void LoadSelectionPictures() {
    const PictureCut buttons{9, 34, 30};
    const PictureCut heads{19, 48, 48, 5};
    LoadCataloguePicture(kVortexRow, "VORTEX");
    LoadCataloguePicture(kVortexZoneRow, "VORTEX-ZONE");
    LoadCataloguePicture(kTitlePlateRow, "FOND-TITRE");
    LoadCataloguePicture(kNumberPlateRow, "FOND-NUMBER");
    LoadCataloguePicture(kBarRow, "IA-BARRE");
    LoadCataloguePicture(kBarFillRow, "IA-BARRE-CENTER");
    LoadCataloguePicture(kPlayer1ButtonRow, "PLAYER-BUTTON1", buttons);
    LoadCataloguePicture(kPlayer2ButtonRow, "PLAYER-BUTTON2", buttons);
    LoadCataloguePicture(kArenaButtonRow, "BACKGROUND-BUTTON", PictureCut{9, 52, 30});
    LoadCataloguePicture(kCrossRow, "CROSS");
    LoadCataloguePicture(kUnknownRow, "INTERO");
    LoadCataloguePicture(kBonusPanelRow, "GAME-BONUS-FOND");
    LoadFolderPicture("TEXTURE/GAME/", "GAME-BONUS-ICONS", "", "GAME-BONUS-ICONS", PictureCut{64, 20, 20, 8});
    LoadFolderPicture("TEXTURE/MENU/", "P1", "", "P1");
    LoadFolderPicture("TEXTURE/MENU/", "P2", "", "P2");
    for (const char* side : {"0", "1"}) {
        LoadFolderPicture("TEXTURE/HEADS/", "HEADS_ANIM", "", std::string("HEADS_ANIM") + side + "_", heads);
        LoadFolderPicture("TEXTURE/HEADS/", "HEADS_BORDER_ANIM", "", std::string("HEADS_BORDER_ANIM") + side + "_", heads);
    }
    LoadArenaPreviews();
}

// Which keys drive a side's three buttons (previous, random, next): a player's LEFT, PERMUTE and
// RIGHT bindings, switched off for a player who plays with the mouse. The local player of a
// joining side always has his player-1 keys; the host never drives player 2's row.
struct SideKeys {
    std::array<KeyCode, 3> keys{};
    bool enabled = false;
};

bool UsesMouse(int player) {
    for (std::uint8_t code : g_settings.playerKeys[std::size_t(player)]) {
        if (IsMouseCode(code)) return true;
    }
    return false;
}

SideKeys KeysOf(int player, bool enabled) {
    const auto& bound = g_settings.playerKeys[std::size_t(player)];
    return {{bound[kKeyLeft], bound[kKeyPermute], bound[kKeyRight]}, enabled && !UsesMouse(player)};
}

SideKeys KeysForSide(SelectionSide side) {
    const bool joining = g_game.NetGame && g_game.NetClient, host = g_game.NetGame && g_game.NetHost;
    if (side == Player1) return joining ? KeysOf(1, false) : KeysOf(0, true);
    if (side == Player2) return joining ? KeysOf(0, true) : KeysOf(1, !host);
    return {};
}

void AddPiece(ObjectLayer& layer, const LayoutEntry& e) {
    switch (e.piece) {
    // The backdrop never moves: it is drawn once and put back in one copy each frame.
    case Piece::Backdrop: AddCatalogueTiles(layer.Make<CachedLayer>()->layer, kDecorBisRow, "DECORBIS"); break;
    case Piece::Vortex: AddTurningVortex(layer, e.x, e.y); break;
    case Piece::Decor: AddSwayingDecor(layer); break;
    case Piece::Swirl: AddHeadSwirl(layer, e.x, e.y, e.side); break;
    case Piece::HeadBorder: AddHead(layer, e.x, e.y, e.side, true); break;
    case Piece::Head: AddHead(layer, e.x, e.y, e.side, false); break;
    case Piece::ArenaPreview: AddArenaPreview(layer, e.x, e.y); break;
    case Piece::Label: AddPicture(layer, e.side == Player1 ? "P1" : "P2", e.x, e.y); break;
    case Piece::NumberPlate: AddPicture(layer, "FOND-NUMBER", e.x, e.y); break;
    case Piece::Counter: AddCounter(layer, e.x, e.y, e.side); break;
    case Piece::InfoPlate: AddInfoPlate(layer, e.x, e.y); break;
    case Piece::LargeLine: AddInfoLine(layer, e.x, e.y, e.side, true); break;
    case Piece::SmallLine: AddInfoLine(layer, e.x, e.y, e.side, false); break;
    case Piece::Button: {
        const SideKeys keys = KeysForSide(e.side);
        const std::size_t which = std::size_t((e.id - 4) % 3);
        AddSelectionButton(layer, e.id, e.x, e.y, keys.keys[which], keys.enabled);
        break;
    }
    case Piece::Mark: AddBeatenMark(layer, e.x, e.y, e.side); break;
    case Piece::TitlePlate: AddTitlePlate(layer, e.x, e.y); break;
    case Piece::Title: AddTitle(layer, e.x, e.y); break;
    case Piece::Ratings:
        // A computer player shows how it plays: player 2 against one human, both in a demo.
        if (g_settings.DemoMode || (e.side == Player2 && (g_game.GameMode == kOnePlayerTournament ||
                                                          g_game.GameMode == kOnePlayerPractice))) {
            AddRatings(layer, e.x, e.side);
        }
        break;
    case Piece::BonusPanel: AddBonusPanel(layer, e.x, e.y, e.side); break;
    case Piece::Go: CreateGoButton(1, e.x, e.y, GoButtonMode::PlayerSelection)->opacity.Set(87); break;
    }
}

} // namespace

void BuildPlayerSelection() {
    LoadSelectionPictures();
    ObjectLayer& layer = g_layers.main;
    AddSelectionPads(layer);
    for (const LayoutEntry& entry : kLayout) AddPiece(layer, entry);
    AddSelectionController(layer);
}

} // namespace z3
