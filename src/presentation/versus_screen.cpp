#include "presentation/versus_screen.h"

#include <algorithm>
#include <cstdio>

#include "core/game_state.h"
#include "data/game_tables.h"
#include "gfx/font.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "input/pad_menu.h"
#include "sound/sound_system.h"
#include "net/net_session.h"
#include "net/network_log.h"
#include "presentation/character_head.h"
#include "widgets/edit_field.h"
#include "widgets/go_button.h"
#include "widgets/scene_pictures.h"
#include "widgets/wrap_text.h"

namespace z3 {

namespace {

constexpr const char* kPanelFont = "FONT-2";
constexpr const char* kDialogueFont = "FONT-3";
constexpr const char* kMeshPrefix = "VERSUS-TEXT";
constexpr std::uint32_t kMaxScore = 99999999;

// Layout of the 640 x 480 screen, left side first.
constexpr std::array<std::int32_t, 2> kSideX{160, 480};
constexpr std::array<std::int32_t, 2> kPanelStartX{-160, 800};  // the panels slide in from the edges
constexpr std::int32_t kPanelY = 222;
constexpr std::int32_t kPanelTitleDY = -24, kPanelScoreDY = 22;
constexpr std::int32_t kPanelTextRoom = 280;    // pixels of a panel a text may fill
constexpr std::int32_t kPanelScale = 120;
constexpr std::int32_t kHeadY = 104, kHeadScale = 130;
constexpr std::array<std::int32_t, 2> kPlateX{50, 589};
constexpr std::int32_t kPlateY = 100;
constexpr std::int32_t kLabelY = 150;
constexpr std::int32_t kTitleBarY = 15;
constexpr std::int32_t kGoX = 320, kGoY = 130;
constexpr std::int32_t kDialogueBarY = 370;
constexpr std::array<std::int32_t, 3> kDialogueBarX{0, 320, 639};

// Banter: lines of at most 22 characters in the dialogue font at 80 %, 19 pixels apart.
constexpr std::size_t kBanterWidth = 22;
constexpr std::array<std::int32_t, 2> kBanterX{162, 479};
constexpr std::int32_t kBanterCentreY = 360, kBanterLineGap = 19, kNameY = 469;
constexpr std::int32_t kDialogueScale = 80;
constexpr std::uint32_t kShadowColour = 0xFF000000u;

// The network chat box.
constexpr std::size_t kChatLines = 8;
constexpr std::int32_t kChatX = 21, kChatY = 297;
constexpr std::int32_t kChatEntryY = 273;
constexpr std::uint32_t kSystemLineColour = 0x960A6D;
constexpr std::size_t kChatEntryLength = 40;

// The banter rows after a match (k of character x 22 + k).
constexpr std::size_t kAfterWin = 19, kAfterLoss = 20, kAfterDraw = 21;

std::uint32_t g_meshNumber = 0;

std::size_t CharacterIndex(int character) {
    return static_cast<std::size_t>(std::clamp(character, 0, static_cast<int>(kCharacterCount) - 1));
}

std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

TextObject* AddText(ObjectLayer& layer, const char* font, const std::string& text, std::int32_t x, std::int32_t y,
                    std::int32_t scale, bool centred) {
    auto* t = layer.Make<TextObject>();
    t->screenSpace = true;
    t->SetFont(font);
    t->SetMeshName(kMeshPrefix + std::to_string(g_meshNumber++));
    CreateTextMesh(t->meshName, font);
    t->centreX = centred;
    t->centreY = true;
    t->Place(x, y);
    t->scale.Set(scale);
    t->SetText(text);
    return t;
}

// A line of the dialogue font in a colour over its dark shadow one pixel up and to the left.
struct SpokenLine {
    TextObject* shadow;
    TextObject* line;
};
SpokenLine AddSpokenLine(ObjectLayer& layer, const std::string& text, std::int32_t x, std::int32_t y,
                         std::uint32_t rgb, bool centred = true) {
    TextObject* shadow = AddText(layer, kDialogueFont, text, x - 1, y - 1, kDialogueScale, centred);
    shadow->colour = kShadowColour;
    shadow->colourMode = 3;
    TextObject* line = AddText(layer, kDialogueFont, text, x, y, kDialogueScale, centred);
    line->colour = Opaque(rgb);
    line->colourMode = 3;
    return {shadow, line};
}

// The largest scale up to `most` at which the text fits the panel.
std::int32_t FitScale(const std::string& text, std::int32_t most) {
    const auto width = static_cast<std::int32_t>(std::max<std::size_t>(text.size(), 1)) * 35;
    return std::clamp(kPanelTextRoom * 100 / width, 10, most);
}

// ---- Behaviours ----

void Swirl(ScreenObject& o) { ValueAnimator::AdvanceCyclic(o.rotZ.current, o.timer1.Step(), 1, 0, 360); }

void SlideIn(ScreenObject& o) {
    if (!o.posX.MoveToward(o.timer1.Step())) o.behaviour = nullptr;
}

void FollowPanel(ScreenObject& o) { o.FollowParent(); }

void Pulse(ScreenObject& o) {
    const std::uint32_t n = o.timer1.Step();
    o.scale.PingPong(n);
    o.opacity.PingPong(n);
}

// ---- Building ----

void LoadVersusPictures() {
    const std::size_t arena = static_cast<std::size_t>(std::clamp(g_game.arena, 0, static_cast<int>(kArenaCount) - 1));
    AddPictureTiles(g_layers.main, "TEXTURE/BACKGROUND/" + g_tables.backgroundFileName[arena], "DECOR");
    LoadCataloguePicture(4, "VORTEX-ZONE");
    LoadCataloguePicture(11, "FOND-TITRE");
    // The result panel and the frame have pictures of their own that fit the screen's layout.
    LoadFolderPicture("TEXTURE/GAME/", "VERSUS-PANEL", "", "WOOD_RESULT");
    LoadFolderPicture("TEXTURE/MENU/", "FOND-P", "", "FOND-P");
    LoadFolderPicture("TEXTURE/MENU/", "BARRE_DIALOG", "", "BARRE_DIALOG");
}

void AddPanels(const VersusSides& sides) {
    ObjectLayer& layer = g_layers.main;
    const std::array<std::string, 2> scores{LeftScoreLine(g_game.playerScore[0], g_game.winCount[0]),
                                            RightScoreLine(g_game.playerScore[1], g_game.winCount[1])};
    for (std::size_t side = 0; side < 2; ++side) {
        ScreenObject* panel = AddScreenPicture(layer, "WOOD_RESULT", kPanelStartX[side], kPanelY);
        panel->scale.Set(kPanelScale);
        panel->posX.target = kSideX[side];
        panel->posX.speed = 8;
        panel->timer1.period = 10;
        panel->behaviour = &SlideIn;
        const std::array<std::pair<std::string, std::int32_t>, 2> lines{
            {{sides.title[side], kPanelTitleDY}, {scores[side], kPanelScoreDY}}};
        for (const auto& [text, dy] : lines) {
            TextObject* t = AddText(layer, kPanelFont, text, kPanelStartX[side], kPanelY + dy,
                                    FitScale(text, dy == kPanelTitleDY ? 60 : 40), true);
            t->parent = panel;
            t->attachment.offsetY.Set(dy);
            t->attachment.ownScale[0] = t->attachment.ownScale[1] = t->attachment.ownScale[2] = t->scale.current;
            t->behaviour = &FollowPanel;
        }
    }
}

void AddHeads() {
    for (std::size_t side = 0; side < 2; ++side) {
        CharacterHead* head = AddCharacterHead(g_layers.main, g_game.character[side], CharacterHead::Mood::Restless,
                                               kSideX[side], kHeadY, 1);
        head->screenSpace = true;
        head->scale.Set(kHeadScale);
        // The right-hand character faces the left one.
        head->flipX = side == 1;
    }
}

void AddPlatesAndLabels() {
    ObjectLayer& layer = g_layers.main;
    for (std::size_t side = 0; side < 2; ++side) {
        // Two plates on each side: a steady one and a glow that breathes over it.
        for (int glow = 0; glow < 2; ++glow) {
            ScreenObject* plate = AddScreenPicture(layer, "FOND-P", kPlateX[side], kPlateY);
            plate->timer1.period = 30;
            plate->scale.Set(glow ? 92 : 100);
            plate->scale.limitA = glow ? 92 : 96;
            plate->scale.limitB = glow ? 118 : 104;
            plate->scale.target = plate->scale.limitB;
            plate->scale.speed = 1;
            plate->opacity.Set(glow ? 20 : 100);
            plate->opacity.limitA = glow ? 20 : 100;
            plate->opacity.limitB = glow ? 70 : 100;
            plate->opacity.target = plate->opacity.limitB;
            plate->opacity.speed = glow ? 2 : 0;
            if (glow) plate->blendMode = 2;
            plate->behaviour = &Pulse;
        }
    }
    const std::array<const char*, 2> players{"PLAYER1", "PLAYER2"};
    for (std::size_t side = 0; side < 2; ++side) {
        const std::string label = g_game.playerHuman[side] ? players[side] : "COMPUTER";
        AddText(layer, kPanelFont, label, kPlateX[side], kLabelY, 30, true);
        // The board's number on its plates.
        AddText(layer, "FONT-1", side == 0 ? "1" : "2", kPlateX[side], kPlateY, 100, true);
    }
}

void AddDialogueFrames() {
    ObjectLayer& layer = g_layers.main;
    // The box the characters speak in and the strip under their names, drawn for the whole
    // screen: pixel for pixel at their places (y 360 and 468).
    AddPictureTiles(layer, "TEXTURE/GAME/VERSUS-FRAME", "CADRE_DIALOG");
    for (std::int32_t x : kDialogueBarX) {
        if (x == 320 && g_game.NetGame) continue;  // the chat lines run across the middle
        AddScreenPicture(layer, "BARRE_DIALOG", x, kDialogueBarY);
    }
}

void AddBanter(const VersusSides& sides) {
    const std::array<std::size_t, 2> who{CharacterIndex(g_game.character[0]), CharacterIndex(g_game.character[1])};
    for (std::size_t side = 0; side < 2; ++side) {
        const std::uint32_t colour = g_tables.dialogueColour[who[side]];
        const std::string& said = g_tables.banterLine[std::min(sides.banterRow[side], kBanterLineCount - 1)];
        const std::vector<std::string> lines = WrapText(said, kBanterWidth);
        const auto count = static_cast<std::int32_t>(lines.size());
        std::int32_t y = kBanterCentreY - ((count - 1) * kBanterLineGap + 1) / 2;
        for (const std::string& line : lines) {
            AddSpokenLine(g_layers.main, line, kBanterX[side], y, colour);
            y += kBanterLineGap;
        }
        AddSpokenLine(g_layers.main, g_tables.characterName[who[side]], kBanterX[side], kNameY, colour);
    }
}

// ---- The network chat box ----

// Keeps the eight lines of the box on the network log, and sends what the field commits.
class ChatBox : public ScreenObject {
public:
    static void Refresh(ScreenObject& self);

    std::array<std::array<TextObject*, 2>, kChatLines> lines{};  // shadow and line
    EditField* field = nullptr;
    std::string committed;
    bool hasCommitted = false;
};

// By who wrote the line: a peer's line that starts like ours or like a system line is still his.
std::uint32_t ChatLineColour(LogSource source) {
    const std::size_t local = g_game.NetClient ? 1 : 0;
    if (source == LogSource::Own) return g_tables.dialogueColour[CharacterIndex(g_game.character[local])];
    if (source == LogSource::Peer) return g_tables.dialogueColour[CharacterIndex(g_game.character[1 - local])];
    return kSystemLineColour;
}

void ChatBox::Refresh(ScreenObject& self) {
    auto& box = static_cast<ChatBox&>(self);
    if (box.hasCommitted) {
        box.hasCommitted = false;
        // The session writes "<YOU> ..." into the log here and sends the line to the other side.
        if (!box.committed.empty()) g_netSession.SendChat(box.committed);
        if (box.field) box.field->Configure({.maxLength = kChatEntryLength}, "", 320, kChatEntryY, 500, 22);
    }
    const std::vector<LogLine> shown = ChatBoxLines(kChatLines);
    for (std::size_t i = 0; i < kChatLines; ++i) {
        const LogLine line = i < shown.size() ? shown[i] : LogLine{};
        box.lines[i][0]->SetText(line.text);
        box.lines[i][1]->SetText(line.text);
        box.lines[i][1]->colour = Opaque(ChatLineColour(line.source));
    }
}

void AddChatBox() {
    ObjectLayer& layer = g_layers.main;
    auto* box = layer.Make<ChatBox>();
    box->visible = false;
    for (std::size_t i = 0; i < kChatLines; ++i) {
        const auto y = kChatY + static_cast<std::int32_t>(i) * kBanterLineGap;
        const SpokenLine spoken = AddSpokenLine(layer, "", kChatX, y, kSystemLineColour, false);
        box->lines[i] = {spoken.shadow, spoken.line};
    }
    AddText(layer, kPanelFont, "CHAT:", 40, kChatEntryY, 40, true);
    LoadEditFieldPicture();
    box->field = layer.Make<EditField>();
    box->field->Configure({.maxLength = kChatEntryLength}, "", 330, kChatEntryY, 500, 22);
    box->field->onCommit = [box](const std::string& text) {
        box->committed = text;
        box->hasCommitted = true;
    };
    box->behaviour = &ChatBox::Refresh;
}

} // namespace

VersusSides VersusSideTexts(int winner, bool afterMatch, int leftCharacter, int rightCharacter) {
    const std::size_t left = CharacterIndex(leftCharacter), right = CharacterIndex(rightCharacter);
    VersusSides sides;
    if (!afterMatch) {
        sides.title = {g_tables.characterName[left], g_tables.characterName[right]};
        sides.banterRow = {left * kBanterLinesPerCharacter + right, right * kBanterLinesPerCharacter + left};
        return sides;
    }
    std::array<std::size_t, 2> k{kAfterDraw, kAfterDraw};
    sides.title = {"LOSER", "LOSER"};
    if (winner == 1 || winner == 2) {
        const std::size_t won = static_cast<std::size_t>(winner - 1);
        sides.title[won] = "WINNER!";
        k[won] = kAfterWin;
        k[1 - won] = kAfterLoss;
    }
    sides.banterRow = {left * kBanterLinesPerCharacter + k[0], right * kBanterLinesPerCharacter + k[1]};
    return sides;
}

std::string LeftScoreLine(std::uint32_t score, std::uint32_t wins) {
    char text[48];
    std::snprintf(text, sizeof text, "SCORE %08lu WON %03lu", static_cast<unsigned long>(std::min(score, kMaxScore)),
                  static_cast<unsigned long>(wins));
    return text;
}

std::string RightScoreLine(std::uint32_t score, std::uint32_t wins) {
    char text[48];
    std::snprintf(text, sizeof text, "%03lu WON %08lu SCORE", static_cast<unsigned long>(wins),
                  static_cast<unsigned long>(std::min(score, kMaxScore)));
    return text;
}

std::vector<LogLine> ChatBoxLines(std::size_t count) {
    // The chat font's characters; what the peer sends beyond them is not shown.
    const std::string_view drawable = kFontLayouts[3].characters;
    std::vector<LogLine> lines = g_networkLog.LastEntries(count);
    for (LogLine& line : lines) {
        std::erase_if(line.text, [&](char c) { return c != ' ' && drawable.find(c) == std::string_view::npos; });
    }
    return lines;
}

// WATCH, in the title bar above the GO button: dim until the pointer is over it.
constexpr std::int32_t kWatchY = 16;
constexpr std::uint32_t kWatchResult = 4;
constexpr KeyCode kWatchKey = 17;   // "W"
constexpr ObjectRect kWatchHitBox{-62, -16, 124, 32};

void WatchButton(ScreenObject& object) {
    // A pad chooses it like the GO button beside it: its focus, then A.
    const bool over = OfferPointed(object);
    object.opacity.target = over ? 100 : 70;
    const bool clicked = over && ClickHeld(object);
    if (!clicked && !g_input.IsPressed(kWatchKey)) return;
    if (clicked && g_input.IsPressed(keys::MouseB1)) g_input.Take(keys::MouseB1);
    else if (!clicked) g_input.Take(kWatchKey);
    g_sound.playEffectCentred(4);
    ScreenResult = kWatchResult;
    object.behaviour = nullptr;
}

void AddWatchButton() {
    TextObject* watch = AddText(g_layers.main, kPanelFont, "WATCH", kGoX, kWatchY, 70, true);
    watch->bounds = kWatchHitBox;
    watch->opacity.Set(70);
    watch->behaviour = &WatchButton;
}

// Where WATCH would be: a line that cannot be chosen, drawn narrow enough to stay on the title
// bar whatever the reason.
constexpr std::int32_t kNotSavedWidth = 300;
constexpr std::int32_t kNotSavedScaleY = 50;
void AddReplayNotSaved(const std::string& reason) {
    const std::string text = "REPLAY NOT SAVED: " + reason;
    const auto cells = static_cast<std::int32_t>(text.size()) * 35;   // the panel font's cell width
    TextObject* line = AddText(g_layers.main, kPanelFont, text, kGoX, kWatchY, std::min(40, kNotSavedWidth * 100 / cells), true);
    line->separateScale = true;
    line->scaleY.Set(kNotSavedScaleY);
    line->opacity.Set(85);
}

void BuildVersusScreen(int winner, bool afterMatch, bool watchable, const std::string& replayNotSaved) {
    // Each visit's chat box starts blank.
    g_networkLog.Clear();
    const VersusSides sides = VersusSideTexts(winner, afterMatch, g_game.character[0], g_game.character[1]);
    LoadVersusPictures();
    ObjectLayer& layer = g_layers.main;
    ScreenObject* vortex = AddScreenPicture(layer, "VORTEX-ZONE", 320, 180);
    vortex->scale.Set(320);
    vortex->blendMode = 2;
    vortex->opacity.Set(35);
    vortex->timer1.period = 25;
    vortex->behaviour = &Swirl;
    AddPanels(sides);
    AddHeads();
    AddScreenPicture(layer, "FOND-TITRE", 320, kTitleBarY);
    CreateGoButton(1, kGoX, kGoY, GoButtonMode::Versus);
    if (watchable) AddWatchButton();
    else if (!replayNotSaved.empty()) AddReplayNotSaved(replayNotSaved);
    AddPlatesAndLabels();
    AddDialogueFrames();
    if (g_game.NetGame) {
        AddChatBox();
    } else {
        AddBanter(sides);
    }
}

int VersusMusicTrack(int winner, bool afterMatch) {
    if (!afterMatch) return 18;
    if (winner == 0) return 14;
    // The local player is player 1, but player 2 on the joining side of a network game.
    const int local = g_game.NetClient ? 2 : 1;
    return winner == local ? 16 : 15;
}

} // namespace z3
