/*
 * Builds the network page in one of three layouts and runs it each frame through behaviours
 * attached to the page's objects. A controller made before the controls clears the help text and
 * copies the session's host list into g_lobbyPage; buttons, info cells and help probes then work
 * from that state, and the text boxes show the outcome. Edit fields and choosers write straight to
 * g_settings, from which Host and Join take the player's identity. A successful Host or Join, or a
 * finished lobby launch, leaves the page by setting ScreenResult. The session's host list is read
 * and its selection changed under hostListLock, while g_lobbyPage is the page's own copy.
 */
#include "frontend/lobby_page.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/menu_button.h"
#include "frontend/menu_pictures.h"
#include "frontend/option_chooser.h"
#include "frontend/options_grid.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "net/net_flow.h"
#include "net/net_screens.h"
#include "net/net_session.h"
#include "net/net_text.h"
#include "net/network_log.h"
#include "platform/system_clock.h"
#include "widgets/edit_field.h"

namespace z3 {

// Shared by the page's objects instead of pointers to one another. BuildLobbyPage resets it; on
// the creator and joiner pages the controller refreshes its rows, selection and count every frame,
// so a change made to the rows elsewhere lasts only until the next frame.
LobbyPageState g_lobbyPage;

namespace {

// Values for ScreenResult. Success of the buttons and of a lobby launch use the same two codes, so
// whoever reads the result need not know which way the session began; kPageClosed serves both the
// RETURN button and a failed launch.
constexpr std::uint32_t kSessionCreated = 12, kSessionJoined = 13, kPageClosed = 14;

// ---- Pictures and places ----

// The network pictures are not in the texture catalogue: they are loaded by their own names.
struct LobbyPicture {
    // Serves as both the file name (with ".PNG" added) and the sprite group name, so the two have
    // to stay equal.
    const char* group;
    std::uint32_t frames, frameWidth, frameHeight;
};
constexpr const char* kLobbyPictureFolder = "TEXTURE/MENU/";
constexpr LobbyPicture kLobbyPictures[] = {
    {"NETWORK-COMMAND", 1, 0, 0},
    {"NETWORK-LIANE", 1, 0, 0},
    {"NETWORK-SESSION-BUTTON", 2, 36, 36},
};
// The box picture is wider than a texture may be (256): its left and right halves are cut out of
// it as two frames, and a box draws each half over half its width.
constexpr const char* kPanelGroup = "MENU-FOND";
// Index into g_tables.textureFolder and textureFileName, from which the path of the box picture is
// put together.
constexpr std::int32_t kPanelCatalogueRow = 13;
constexpr std::uint32_t kPanelHalfWidth = 128;

// Reads the whole picture once just to learn its size, then loads it again as a two-frame sheet. A
// group that already exists is kept, so opening the page again does not reload it. False means the
// image could not be read, is narrower than two pixels, or the sheet failed to load.
bool LoadPanelPicture() {
    if (FindSpriteGroup(kPanelGroup)) return true;
    const auto row = static_cast<std::size_t>(kPanelCatalogueRow);
    bool hasAlpha = false;
    const std::string path = g_tables.textureFolder[row] + g_tables.textureFileName[row];
    const auto whole = LoadImageFile(path, hasAlpha);
    if (!whole || whole->width < 2) return false;
    // A picture 256 wide gives two halves of 128 with no gap. One 300 wide still gives 128 each
    // and skips the 44 pixels in the middle, so the outer rims are kept whatever the width. One
    // 200 wide gives two halves of 100.
    const std::uint32_t half = std::min(kPanelHalfWidth, whole->width / 2);
    SheetGrid grid;
    grid.columns = grid.count = 2;
    grid.stepX = whole->width - 2 * half;  // the gap between the two halves
    grid.frameWidth = half;
    grid.frameHeight = whole->height;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    return LoadSpriteSheet(g_tables.textureFolder[row], g_tables.textureFileName[row], "", kPanelGroup, grid, options);
}

// Returns at once when the group is already there, so that each visit to the page can call it for
// every entry of the table.
bool LoadLobbyPicture(const LobbyPicture& picture) {
    if (FindSpriteGroup(picture.group)) return true;
    SheetGrid grid;
    grid.count = grid.columns = picture.frames;
    grid.frameWidth = picture.frameWidth;
    grid.frameHeight = picture.frameHeight;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    return LoadSpriteSheet(kLobbyPictureFolder, picture.group, ".PNG", picture.group, grid, options);
}

// Command buttons slide up from below the screen; the vine hangs above them.
constexpr std::int32_t kCommandY = 442, kCommandAwayY = 512;
// Left, top, width and height relative to the button's position: a command button at 460, 442
// takes the pointer from x 400 to 520 and y 425 to 459. The buttons turn boundsScaled off, so
// these are plain screen pixels.
constexpr ObjectRect kCommandHitBox{-60, -17, 120, 34};
constexpr std::int32_t kLianeOffsetY = -48;
constexpr std::int32_t kArrowX = 607;
constexpr ObjectRect kArrowHitBox{-12, -12, 36, 35};
// Enabled buttons dim away from the pointer; REFRESH lights up while it searches.
constexpr std::int32_t kDimmed = -20, kLit = 0, kSearching = 40, kBrightnessStep = 10;
// A disabled button is greyed, not blacked out: its name stays readable on the dark page.
constexpr std::int32_t kDisabledBrightness = -60;

// The field grid: rows 31 pixels apart, cells from x 10 with 2 pixels between them.
constexpr std::int32_t kFirstRowY = 290, kRowStep = 31, kGridLeft = 10, kCellGap = 2;
// Height of the edit fields and of the help probes over all grid cells. With rows 31 apart it
// leaves 6 pixels between one probe and the next, so the pointer is never over two rows at once.
constexpr std::int32_t kFieldHeight = 25;

// The log box (six lines, 20 pixels apart) and the help box above the grid.
constexpr std::int32_t kLogLeft = 10, kLogTop = 118, kLaunchLogLeft = 73, kLaunchLogTop = 246;
// The boxes stack without touching: the log covers y 118 to 242, the help box 245 to 272, and the
// first grid row, centred on 290 and 25 high, begins at about 278. Changing one height means
// moving what lies below it.
constexpr std::int32_t kScreenWidth = 640, kLogHeight = 124, kInfoTop = 245, kInfoHeight = 27;
constexpr std::int32_t kLogLines = 6, kLineStep = 20, kLineTopGap = 6, kLineLeftGap = 8;
constexpr std::int32_t kBoxTextScaleX = 40, kBoxTextScaleY = 55, kFontCellWidth = 35;
// The launch step waits this long after the page appeared, so that its log is on screen.
constexpr std::uint32_t kLaunchDelayMs = 300, kLaunchFailurePauseMs = 2000;

// Hotkeys: the key codes of the C, J and R keys, which the keyboard's scan codes give them.
constexpr KeyCode kKeyC = 46, kKeyJ = 36, kKeyR = 19;

// ---- Options: short labels on the page, the full value in the help box ----

// The first five are listed with every session found; the netcode is the host's alone to choose.
enum OptionColumn { kTrn, kGl, kSs, kAb, kLl, kListedColumns, kNc = kListedColumns, kOptionColumns };

// Ties a chooser to its setting through a member pointer, so one piece of grid code serves all
// options. The values offered are 0 to count - 1.
struct OptionColumnSpec {
    const char* heading;
    std::uint32_t GameSettings::*setting;
    std::uint32_t count;
};
// Indexed by OptionColumn, so the rows must stay in the order of that enum. The netcode has to
// remain last: kNc equals kListedColumns, and loops over a found session's options stop just
// before it.
constexpr OptionColumnSpec kOptionColumnSpecs[kOptionColumns] = {
    {"TRN", &GameSettings::netMatchKind, 2},
    {"G.L", &GameSettings::netGameLevel, 5},
    {"S.S", &GameSettings::netStartSpeed, 10},
    {"A.B", &GameSettings::netAllBonus, 2},
    {"L.L", &GameSettings::netLevelLimit, 2},
    {"N.C", &GameSettings::netcode, 2},
};
// Indexed by the stored level, which starts at 0, while the short label shows it plus one: stored
// 2 reads "3" in the cell and "NORMAL" in the help box.
constexpr const char* kLevelNames[] = {"VERY EASY", "EASY", "NORMAL", "HARD", "NIGHTMARE"};

// Text short enough for a cell 47 pixels wide. The default case covers the three yes/no options,
// so a new column with other values needs its own case here and in OptionHelp.
std::string OptionLabel(int column, std::uint32_t value) {
    switch (column) {
    case kGl: return std::to_string(value + 1);
    case kSs: return std::to_string(value);
    case kNc: return value ? "D" : "R";
    default: return value ? "Y" : "N";
    }
}

// The level is checked against the name table before it is used as an index; a value past its end
// is shown as a number instead, so 7 gives "GAME LEVEL: 8".
std::string OptionHelp(int column, std::uint32_t value) {
    const char* yesNo = value ? "YES" : "NO";
    switch (column) {
    case kTrn: return value ? "TOURNAMENT GAME" : "PRACTICE GAME";
    case kGl: return value < std::size(kLevelNames) ? std::string("GAME LEVEL: ") + kLevelNames[value] : "GAME LEVEL: " + std::to_string(value + 1);
    case kSs: return "START SPEED OF THE MATCH: " + std::to_string(value);
    case kAb: return std::string("ALL BONUS AT START OF MATCH: ") + yesNo;
    case kNc: return value ? "NETCODE: DELAY" : "NETCODE: ROLLBACK";
    default: return std::string("LEVEL LIMIT TO WIN MATCH: ") + yesNo;
    }
}

// Takes only the five listed columns. The default case is the level limit, so kNc would wrongly
// read as that; callers stay below kListedColumns.
std::uint32_t RowOption(const SessionListRow& row, int column) {
    switch (column) {
    case kTrn: return row.tournament;
    case kGl: return row.gameLevel;
    case kSs: return row.startSpeed;
    case kAb: return row.allBonus;
    default: return row.levelLimit;
    }
}

// What the abbreviated column headings stand for, shown in the help line under the pointer.
const char* HeadingMeaning(std::string_view heading) {
    constexpr std::pair<const char*, const char*> kMeanings[] = {
        {"TRN", "TRN: TOURNAMENT (Y) OR PRACTICE (N)"}, {"G.L", "G.L: GAME LEVEL, 1 TO 5"},
        {"S.S", "S.S: START SPEED, 0 TO 9"},            {"A.B", "A.B: ALL BONUS AT THE START (Y/N)"},
        {"L.L", "L.L: LEVEL LIMIT TO WIN (Y/N)"},       {"NB", "NB: NUMBER OF PLAYERS"},
        {"N.C", "N.C: NETCODE, ROLLBACK (R) OR DELAY (D)"}, {"POS", "POS: THIS SESSION'S PLACE IN THE LIST"},
    };
    // Compares the whole text, so longer labels such as "PLAYER NAME" and the empty filler cells
    // find nothing and get no help probe.
    for (const auto& [abbreviation, meaning] : kMeanings)
        if (heading == abbreviation) return meaning;
    return nullptr;
}

// The menu frame's rim and a pixel beside it: a label keeps off it.
constexpr std::int32_t kLabelRim = 4;

// ---- The field grid as tables ----

enum class CellKind { Label, NameField, PortField, AddressField, SessionField, Chooser, InfoCell };
// Indexes of the array from SessionInfoTexts. Places 1 to 5, which have no names here, are the
// listed options moved up by one: TRN is option 0 and info column 1. A sixth listed option would
// have to push kInfoPlayers and kInfoPosition along.
enum InfoColumn { kInfoName = 0, kInfoPlayers = 6, kInfoPosition = 7 };

// One cell of a row. AddGrid places cells from left to right by their widths alone, so widening a
// cell shifts all those after it.
struct GridCell {
    CellKind kind;
    std::int32_t width;
    const char* text = "";  // labels
    int column = 0;         // choosers: the option column; info cells: the info column
};

// The widths are chosen so that rows line up at the right: with AddGrid's rounding and gaps this
// row ends at x 590, and so do the heading, option and info rows. The arrow buttons stand just
// beyond, their hit boxes starting at x 595.
constexpr GridCell kNameRow[] = {
    {CellKind::Label, 166, "PLAYER NAME"}, {CellKind::NameField, 219}, {CellKind::Label, 106, "IP PORT"},
    {CellKind::PortField, 84}};
constexpr GridCell kCreatorHeadings[] = {
    {CellKind::Label, 202, "SESSION NAME "}, {CellKind::Label, 47, "TRN"}, {CellKind::Label, 47, "G.L"},
    {CellKind::Label, 47, "S.S"}, {CellKind::Label, 47, "A.B"}, {CellKind::Label, 47, "L.L"},
    {CellKind::Label, 47, "NB"}, {CellKind::Label, 47, "N.C"}, {CellKind::Label, 41, ""}};
constexpr GridCell kCreatorOptions[] = {
    {CellKind::SessionField, 202}, {CellKind::Chooser, 47, "", kTrn}, {CellKind::Chooser, 47, "", kGl},
    {CellKind::Chooser, 47, "", kSs}, {CellKind::Chooser, 47, "", kAb}, {CellKind::Chooser, 47, "", kLl},
    {CellKind::Label, 47, "2"}, {CellKind::Chooser, 47, "", kNc}, {CellKind::Label, 41, ""}};
constexpr GridCell kAddressRow[] = {{CellKind::Label, 166, "IP ADDRESS "}, {CellKind::AddressField, 415}};
constexpr GridCell kJoinerHeadings[] = {
    {CellKind::Label, 202, "SESSION NAME "}, {CellKind::Label, 47, "TRN"}, {CellKind::Label, 47, "G.L"},
    {CellKind::Label, 47, "S.S"}, {CellKind::Label, 47, "A.B"}, {CellKind::Label, 47, "L.L"},
    {CellKind::Label, 47, "NB"}, {CellKind::Label, 88, "POS"}};
constexpr GridCell kJoinerInfo[] = {
    {CellKind::InfoCell, 202, "", kInfoName}, {CellKind::InfoCell, 47, "", 1}, {CellKind::InfoCell, 47, "", 2},
    {CellKind::InfoCell, 47, "", 3}, {CellKind::InfoCell, 47, "", 4}, {CellKind::InfoCell, 47, "", 5},
    {CellKind::InfoCell, 47, "", kInfoPlayers}, {CellKind::InfoCell, 88, "", kInfoPosition}};

using GridRow = std::span<const GridCell>;
// The order of the rows is their order on screen. As the info row is the joiner's fourth, it is
// centred on y 383, next to the arrow placed at 384.
constexpr GridRow kCreatorGrid[] = {kNameRow, kCreatorHeadings, kCreatorOptions};
constexpr GridRow kJoinerGrid[] = {kNameRow, kAddressRow, kJoinerHeadings, kJoinerInfo};

// The member pointer is used three times by AddGrid: for the starting text, for the value of a
// fresh GameSettings, and for the place a committed text is written to.
struct FieldSpec {
    std::size_t maxLength;
    bool digitsOnly;
    std::string GameSettings::*setting;
    const char* help;
};
// Meant for the four field kinds only; the session name is the default case, so any other kind
// would be tied to that setting.
FieldSpec FieldFor(CellKind kind) {
    switch (kind) {
    case CellKind::NameField: return {14, false, &GameSettings::playerName, "PLAYER NAME DURING A NETWORK GAME"};
    case CellKind::PortField: return {5, true, &GameSettings::ipPort, "SERVER TCP/IP PORT. BLANK FOR DEFAULT."};
    case CellKind::AddressField: return {27, false, &GameSettings::ipAddress, "SERVER TCP/IP ADDRESS"};
    default: return {13, false, &GameSettings::sessionName, "SESSION NAME TO FIND IT"};
    }
}

// ---- Help: an invisible probe over a control sets the help text while the pointer is there ----

class HelpProbe : public ScreenObject {
public:
    // Asked only while the pointer or a pad's focus is on the probe, so the text is made fresh and
    // follows a chooser as its value changes.
    std::function<std::string()> help;
    std::function<void()> refresh;  // info cells recompute their text every frame
};

// Refreshing does not depend on the pointer. The help text works because of the order in a frame:
// the controller empties it first, a probe under the pointer fills it, and the help box, added
// after the grid, shows it. With no probe hit it stays empty.
void ProbeStep(ScreenObject& self) {
    auto& probe = static_cast<HelpProbe&>(self);
    if (probe.refresh) probe.refresh();
    if (probe.help && (probe.MouseOver() || g_padMenu.FocusWithin(probe))) g_lobbyPage.LobbyHelpText = probe.help();
}

// Exit behaviour for objects that draw nothing and so have no slide or fade to finish.
void EndNow(ScreenObject& self) { self.behaviour = nullptr; }

// The rectangle is centred on x, y, as the cells are. The layer holds the probe; the returned
// pointer is for setting help and refresh. Being invisible, it changes nothing in the look of the
// control beneath.
HelpProbe* AddHelpProbe(ObjectLayer& layer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    auto* probe = layer.Make<HelpProbe>();
    probe->visible = false;
    probe->screenSpace = true;
    probe->Place(x, y);
    probe->bounds = {-width / 2, -height / 2, width, height};
    probe->boundsScaled = false;
    probe->behaviour = &ProbeStep;
    probe->exitBehaviour = &EndNow;
    return probe;
}

// ---- Command and arrow buttons ----

enum class Command { Create, Join, Refresh, Up, Down };

// A button made of up to three drawn parts: vine, plate and name. Only the button itself lies in
// the layer; the vine and the label are its members and have no behaviour of their own.
class LobbyButton : public ScreenObject {
public:
    void Draw() override {
        if (!visible) return;
        // The vine takes place, opacity and brightness from the button at every draw, so
        // behaviours need to move and dim only the button. It is drawn first to lie behind the
        // plate, 48 pixels higher. Arrow buttons have none.
        if (liane) {
            liane->posX.Set(posX.current);
            liane->posY.Set(posY.current + kLianeOffsetY);
            liane->opacity.Set(opacity.current);
            liane->brightness.Set(brightness.current);
            liane->Draw();
        }
        ScreenObject::Draw();
        // Drawn last to lie on top of the plate. Arrow buttons never set a label, so this is
        // skipped for them.
        if (!label.text.empty()) {
            label.posX.Set(posX.current);
            label.posY.Set(posY.current);
            label.opacity.Set(opacity.current);
            label.brightness.Set(brightness.current);
            label.Draw();
        }
    }

    Command command = Command::Create;
    KeyCode hotkey = 0;
    bool enabled = true;
    // True from a press over the button until release or until the pointer leaves; the command
    // runs on release.
    bool held = false;
    std::unique_ptr<ScreenObject> liane;
    TextObject label;
    // Resting height. Arrow buttons slide out to this same spot, while command buttons drop to
    // kCommandAwayY.
    std::int32_t homeY = 0;
};

// Never set back, not even for a new page, so that two texts do not share a mesh name while an old
// page is still leaving.
std::uint32_t g_meshNumber = 0;

// The number goes straight after the prefix, as in "NETWORK_LINE12". A prefix may have up to 37
// characters: the number takes up to ten digits and the buffer of 48 also holds the closing zero.
std::string NextMeshName(const char* prefix) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%lu", prefix, static_cast<unsigned long>(g_meshNumber++));
    return name;
}

// Each text gets its own mesh, under the same name given to the object and to CreateTextMesh.
// Width and height are scaled apart, which lets ShowLine narrow a line without making it lower.
void SetUpText(TextObject& text, const char* meshPrefix, bool centred) {
    const std::string mesh = NextMeshName(meshPrefix);
    text.screenSpace = true;
    text.SetFont("FONT-2");
    text.SetMeshName(mesh);
    CreateTextMesh(mesh, "FONT-2");
    text.centreX = centred;
    text.centreY = true;
    text.separateScale = true;
    text.scale.Set(kBoxTextScaleX);
    text.scaleY.Set(kBoxTextScaleY);
}

// Asked every frame by each button. Join needs a running search and a selected session that is
// still listed; the arrows need at least two sessions, as with one there is nowhere to step.
bool Enabled(Command command) {
    NetSession& session = NetSessionForScreens();
    // Until the network is ready only these two can start it.
    if (command == Command::Create || command == Command::Refresh) return true;
    if (!session.ready()) return false;
    if (command == Command::Join) return JoinEnabled(session);
    return g_lobbyPage.sessionCount > 1;
}

// Reached both by hotkey and by click. When Host or Join returns false, ScreenResult is left alone
// and the page stays open for another try.
void Act(LobbyButton& b) {
    NetSession& session = NetSessionForScreens();
    switch (b.command) {
    case Command::Create:
        if (session.Host(NetIdentityFromSettings())) ScreenResult = kSessionCreated;
        break;
    case Command::Join:
        if (session.Join(NetIdentityFromSettings())) ScreenResult = kSessionJoined;
        break;
    case Command::Refresh:
        session.Search(g_settings.ipAddress, g_settings.ipPort);
        // Set here because ButtonInteractive leaves the target alone for as long as the search
        // runs; once it ends, the pointer decides the brightness again.
        b.brightness.target = kSearching;
        break;
    case Command::Up: StepSessionSelection(session, -1); break;
    case Command::Down: StepSessionSelection(session, +1); break;
    }
    // Whatever ran took its time: the next frame must not count it as one long step.
    ResetClock();
}

// The working state of a button between its slide in and its slide out. Whether it is enabled is
// worked out anew each frame, since sessions come and go while the page is open.
void ButtonInteractive(ScreenObject& self) {
    auto& b = static_cast<LobbyButton&>(self);
    const std::uint32_t ticks = b.timer2.Step();
    b.enabled = Enabled(b.command);
    const bool isArrow = b.command == Command::Up || b.command == Command::Down;
    if (isArrow) b.image.frame = b.enabled ? 1 : 0;
    // Dropping the press here means that a button disabled while held down does not fire when it
    // comes back.
    if (!b.enabled) {
        b.held = false;
        b.brightness.Set(kDisabledBrightness);
        return;
    }
    // Exactly -60 marks a button that was disabled until now: it jumps to the normal dimmed level
    // of -20 instead of brightening slowly from grey.
    if (b.brightness.current == kDisabledBrightness) b.brightness.Set(kDimmed);
    const bool over = OfferPointed(b);
    const bool searching = b.command == Command::Refresh && NetSessionForScreens().Enumerating();
    if (!searching) b.brightness.target = over ? kLit : kDimmed;
    b.brightness.speed = kBrightnessStep;
    b.brightness.MoveToward(ticks);

    // A hotkey acts on the press, without the wait for release that a click has, and not while the
    // mouse steers. Taking the key keeps the same press from being found again. The return skips
    // the click handling, so one frame runs at most one command.
    if (b.hotkey && !g_devices.mouse.steering() && g_input.IsPressed(b.hotkey)) {
        g_input.Take(b.hotkey);
        Act(b);
        return;
    }
    if (b.held) {
        // Moving off the button before release cancels the click.
        if (!over) b.held = false;
        else if (!ClickHeld(b)) {
            b.held = false;
            Act(b);
        }
    } else if (over && ClickHeld(b)) {
        b.held = true;
    }
}

void ButtonAppear(ScreenObject& self) {
    if (StepMenuSlide(self)) self.behaviour = &ButtonInteractive;
}

void ButtonLeaving(ScreenObject& self) {
    if (StepMenuSlide(self)) self.behaviour = nullptr;
}

// Starts from wherever the button is now, so leaving in the middle of its entrance does not make
// it jump. Arrows get their own height as the goal and stay in place; command buttons go back
// below the screen.
void ButtonExit(ScreenObject& self) {
    auto& b = static_cast<LobbyButton&>(self);
    StartMenuSlide(b, b.posX.current, b.posY.current, b.posX.current, b.command == Command::Up || b.command == Command::Down
                                                                            ? b.homeY : kCommandAwayY,
                   false, 0);
    b.behaviour = &ButtonLeaving;
}

// The position given is only the x; all command buttons rest at kCommandY. appearIndex sets its
// turn among three in the staggered entrance.
LobbyButton* AddCommandButton(ObjectLayer& layer, Command command, const char* text, KeyCode hotkey, std::int32_t x,
                              std::int32_t appearIndex) {
    auto* b = layer.Make<LobbyButton>();
    b->screenSpace = true;
    b->SetImage("NETWORK-COMMAND");
    b->command = command;
    b->hotkey = hotkey;
    b->bounds = kCommandHitBox;
    b->boundsScaled = false;
    b->homeY = kCommandY;
    b->liane = std::make_unique<ScreenObject>();
    b->liane->screenSpace = true;
    b->liane->SetImage("NETWORK-LIANE");
    SetUpText(b->label, "BOUTON_MENU_TEXT_NET", true);
    // Replaces the height SetUpText gave, which is meant for the lines of the boxes.
    b->label.scaleY.Set(52);
    b->label.SetText(text);
    b->timer2.period = kMenuTickMs;
    b->brightness.Set(kDimmed);
    b->Place(x, kCommandAwayY);
    StartMenuSlide(*b, x, kCommandAwayY, x, kCommandY, true, MenuAppearDelay(appearIndex, 3));
    b->behaviour = &ButtonAppear;
    b->exitBehaviour = &ButtonExit;
    return b;
}

// Start and goal of the slide are the same point, so an arrow does not travel but still waits its
// turn before it begins to react.
LobbyButton* AddArrowButton(ObjectLayer& layer, Command command, KeyCode hotkey, std::int32_t y) {
    auto* b = layer.Make<LobbyButton>();
    b->screenSpace = true;
    b->SetImage("NETWORK-SESSION-BUTTON");
    b->command = command;
    b->hotkey = hotkey;
    b->bounds = kArrowHitBox;
    b->boundsScaled = false;
    b->homeY = y;
    // One picture, the down arrow turned over.
    if (command == Command::Down) b->rotZ.Set(180);
    b->timer2.period = kMenuTickMs;
    b->brightness.Set(kDimmed);
    b->Place(kArrowX, y);
    StartMenuSlide(*b, kArrowX, y, kArrowX, y, true, MenuAppearDelay(2, 3));
    b->behaviour = &ButtonAppear;
    b->exitBehaviour = &ButtonExit;
    return b;
}

// ---- Log and help boxes ----

class TextBox : public ScreenObject {
public:
    void Draw() override {
        if (!visible) return;
        // The two halves of the panel, each over half the box.
        const std::int32_t centreX = posX.current;
        // Borrows the object's own x for each half, as the base Draw uses it. For the log box,
        // left 10 and width 620, the halves are centred at 165 and 475; afterwards x goes back to
        // 320 so that nothing else sees the shift.
        for (std::int32_t half = 0; half < 2; ++half) {
            image.frame = half;
            posX.current = left + width / 4 + half * (width / 2);
            ScreenObject::Draw();
        }
        posX.current = centreX;
        // The lines were placed when the box was built and take only the opacity from it, so they
        // fade with the panel.
        for (TextObject& line : lines) {
            line.opacity.Set(opacity.current);
            line.Draw();
        }
    }
    std::vector<TextObject> lines;
    std::int32_t left = 0, width = 0;
};

// A long line is drawn narrower so that it stays inside the box.
void ShowLine(TextObject& line, const std::string& text, std::int32_t width) {
    // An empty text counts as one character, which keeps the division below from dividing by zero.
    const auto length = static_cast<std::int32_t>(std::max<std::size_t>(text.size(), 1));
    // Reckons 35 pixels a character at full scale and 8 pixels of margin on each side. In a box
    // 620 wide, 604 remain: up to 43 characters keep the normal 40 percent, while 60 characters
    // give 60400 / 2100 = 28 percent.
    line.scale.Set(std::min(kBoxTextScaleX, (width - 2 * kLineLeftGap) * 100 / (length * kFontCellWidth)));
    line.SetText(text);
}

void LogBoxStep(ScreenObject& self) {
    auto& box = static_cast<TextBox&>(self);
    box.opacity.MoveToward(box.timer1.Step());
    const auto texts = LogBoxLines();
    // The box must have no more lines than LogBoxLines returns, as its lines index that array;
    // both are six.
    for (std::size_t i = 0; i < box.lines.size(); ++i) ShowLine(box.lines[i], texts[i], box.width);
}

void InfoBoxStep(ScreenObject& self) {
    auto& box = static_cast<TextBox&>(self);
    box.opacity.MoveToward(box.timer1.Step());
    ShowLine(box.lines[0], g_lobbyPage.LobbyHelpText, box.width);
}

void BoxLeaving(ScreenObject& self) {
    // MoveToward answering false means the fade is over, and only then does the box end.
    if (!self.opacity.MoveToward(self.timer1.Step())) self.behaviour = nullptr;
}

void BoxExit(ScreenObject& self) {
    self.opacity.target = 0;
    self.behaviour = &BoxLeaving;
}

// Used for the log and for the help line; step decides what the lines show. The box fades in from
// opacity 0, and step itself has to move the opacity, as it is the box's only behaviour.
TextBox* AddTextBox(ObjectLayer& layer, std::int32_t left, std::int32_t top, std::int32_t height, std::int32_t lineCount,
                    const char* meshPrefix, void (*step)(ScreenObject&)) {
    auto* box = layer.Make<TextBox>();
    box->screenSpace = true;
    box->SetImage(kPanelGroup);
    box->left = left;
    // As wide as the screen leaves it, the same margin on both sides.
    box->width = kScreenWidth - 2 * left;
    box->Place(left + box->width / 2, top + height / 2);
    // Without the picture, or with a frame size of zero, the scaling is skipped, which also avoids
    // a division by zero. With frames 128 wide, each half of a 620 pixel box is 310 wide and gets
    // a scale of 242 percent.
    if (const TextureEntry* panel = FindTexture(kPanelGroup); panel && panel->frameWidth && panel->frameHeight) {
        box->separateScale = true;
        box->scale.Set(box->width / 2 * 100 / static_cast<std::int32_t>(panel->frameWidth));
        box->scaleY.Set(height * 100 / static_cast<std::int32_t>(panel->frameHeight));
    }
    box->lines.resize(static_cast<std::size_t>(lineCount));
    for (std::int32_t i = 0; i < lineCount; ++i) {
        TextObject& line = box->lines[static_cast<std::size_t>(i)];
        SetUpText(line, meshPrefix, false);
        // Text objects hang from the middle of their first line.
        line.Place(left + kLineLeftGap, top + kLineTopGap + kLineStep / 2 + i * kLineStep);
    }
    box->opacity.Set(0);
    box->opacity.target = 100;
    box->opacity.speed = 10;
    box->timer1.period = kMenuTickMs;
    box->behaviour = step;
    box->exitBehaviour = &BoxExit;
    return box;
}

// ---- The grid ----

void AddGrid(ObjectLayer& layer, std::span<const GridRow> grid) {
    // Also passed on to each control, with its row number, so that the rows come in one after
    // another.
    const auto rowCount = static_cast<std::int32_t>(grid.size());
    for (std::int32_t r = 0; r < rowCount; ++r) {
        const std::int32_t y = kFirstRowY + r * kRowStep;
        std::int32_t x = kGridLeft;
        for (const GridCell& cell : grid[static_cast<std::size_t>(r)]) {
            const std::int32_t cx = x + cell.width / 2;
            // Cells are placed by their centre, so an odd width is rounded down to even: a 47
            // pixel cell moves x on by 46 + 2 = 48. The table widths count on this to line the
            // rows up.
            x += 2 * (cell.width / 2) + kCellGap;
            switch (cell.kind) {
            case CellKind::Label: {
                MenuButton* label = AddGridCell(layer, cell.text, cx, y, cell.width, true, r, rowCount);
                // A heading that would fill its narrow cell to the rims gets narrower letters.
                const std::int32_t room = cell.width - 2 * kLabelRim;
                const std::int32_t length = static_cast<std::int32_t>(std::string_view(cell.text).size());
                // A cell 47 wide leaves 39 pixels between the rims; three letters of 35 then get
                // 3900 / 105 = 37 percent. The length test leaves out empty filler cells, for
                // which the division would fail.
                if (length > 0 && MenuTextWidth(cell.text) > room)
                    label->label.scale.Set(std::max<std::int32_t>(1, room * 100 / (length * kFontCellWidth)));
                // The abbreviated headings say in the help line what they stand for.
                if (const char* meaning = HeadingMeaning(cell.text)) {
                    HelpProbe* probe = AddHelpProbe(layer, cx, y, cell.width, kFieldHeight);
                    // Capturing the bare pointer is enough: it points to a string literal, which
                    // outlives the page.
                    probe->help = [meaning] { return std::string(meaning); };
                }
                break;
            }
            case CellKind::NameField:
            case CellKind::PortField:
            case CellKind::AddressField:
            case CellKind::SessionField: {
                const FieldSpec fieldSpec = FieldFor(cell.kind);
                auto* field = layer.Make<EditField>();
                // A saved text longer than the field allows is cut for display; the setting itself
                // changes only when the field commits.
                const std::string start = (g_settings.*fieldSpec.setting).substr(0, fieldSpec.maxLength);
                field->Configure({fieldSpec.maxLength, fieldSpec.digitsOnly, false, GameSettings{}.*fieldSpec.setting}, start, cx, y, cell.width,
                                 kFieldHeight);
                // Copied out because the lambda runs long after fieldSpec has gone; the member
                // pointer is all it needs to find the setting.
                const auto setting = fieldSpec.setting;
                field->onCommit = [setting](const std::string& text) { g_settings.*setting = text; };
                // The field counts its delay in 10 ms ticks, the menu in 30 ms ones.
                field->appearDelay = static_cast<std::uint32_t>(MenuAppearDelay(r, rowCount) * kMenuTickMs / 10);
                const std::string help = fieldSpec.help;
                AddHelpProbe(layer, cx, y, cell.width, kFieldHeight)->help = [help] { return help; };
                break;
            }
            case CellKind::Chooser: {
                const OptionColumnSpec& column = kOptionColumnSpecs[cell.column];
                std::vector<std::string> labels;
                std::vector<std::int32_t> values;
                for (std::uint32_t v = 0; v < column.count; ++v) {
                    labels.push_back(OptionLabel(cell.column, v));
                    values.push_back(static_cast<std::int32_t>(v));
                }
                // A saved value past the last choice shows the last one: a game level of 9 becomes
                // 4. The setting keeps its old value until the chooser's setter runs.
                const auto current = static_cast<std::int32_t>(std::min(g_settings.*column.setting, column.count - 1));
                OptionChooser* chooser = AddOptionChooser(layer, {ChooserKind::Click, true, labels, values, current}, cx, y,
                                                          cell.width, r, rowCount);
                const auto setting = column.setting;
                chooser->setter = [setting](std::int32_t v) { g_settings.*setting = static_cast<std::uint32_t>(v); };
                const int index = cell.column;
                // Holds a plain pointer to the chooser, which works because both belong to the
                // same layer and the probe only uses it while the page runs.
                AddHelpProbe(layer, cx, y, cell.width, kFieldHeight)->help = [chooser, index] {
                    return OptionHelp(index, static_cast<std::uint32_t>(chooser->Value()));
                };
                break;
            }
            case CellKind::InfoCell: {
                MenuButton* info = AddGridCell(layer, "", cx, y, cell.width, true, r, rowCount);
                HelpProbe* probe = AddHelpProbe(layer, cx, y, cell.width, kFieldHeight);
                const int column = cell.column;
                // Runs every frame after the controller has rebuilt the rows, so the cell follows
                // a new selection or a vanished session without being told.
                probe->refresh = [info, column] { info->label.SetText(SessionInfoTexts()[static_cast<std::size_t>(column)]); };
                probe->help = [column]() -> std::string {
                    const std::int32_t row = g_lobbyPage.selectedRow;
                    // With nothing selected the cells are empty, so they offer no help either. The
                    // check also guards the row index used below.
                    if (row < 0 || row >= static_cast<std::int32_t>(g_lobbyPage.rows.size())) return {};
                    if (column == kInfoName) return "NAME OF THE SELECTED SESSION";
                    if (column == kInfoPlayers) return "NUMBER OF PLAYERS CURRENTLY IN THE SESSION";
                    if (column == kInfoPosition) return {};
                    // Info columns 1 to 5 are the options 0 to 4, hence the minus one.
                    return OptionHelp(column - 1, RowOption(g_lobbyPage.rows[static_cast<std::size_t>(row)], column - 1));
                };
                break;
            }
            }
        }
    }
}

// ---- The controller: first in the page, so it runs before every control ----

void ControllerEveryFrame(ScreenObject&) {
    // Has to come before the probes run: they only ever set the text, so without this the last
    // help would stay after the pointer had left.
    g_lobbyPage.LobbyHelpText.clear();
    RebuildSessionList(NetSessionForScreens());
}

void WaitABit(std::uint32_t ms) {
    // Comparing the difference of unsigned values keeps working when the counter wraps: from
    // 4294967200 to 104 is 200 ms.
    const std::uint32_t start = SystemMillis();
    for (std::uint32_t now = start; now - start < ms; now = SystemMillis()) {
        // The page stays drawn; only a closed window cuts the pause short.
        if (g_netWaitFrame && g_netWaitFrame(PeerWaitView{now - start, {}}) == WaitFrameAnswer::Close) return;
        SleepMillis(16);
    }
}

void LobbyLaunchStep(ScreenObject& self) {
    if (!self.timer1.Expired()) return;
    // Cleared before the launch, so that it is tried once only, even though frames are drawn
    // during the waits below.
    self.behaviour = nullptr;
    if (NetRunLobbyLaunch()) {
        const bool host = NetLobbyLaunchHosts();
        g_networkLog.Append(host ? "CREATE SESSION..." : "JOIN SESSION...");
        ScreenResult = host ? kSessionCreated : kSessionJoined;
    } else {
        // The result is set before the pause, so the page closes afterwards even when the wait is
        // cut short. The pause leaves time to read the log.
        ScreenResult = kPageClosed;
        WaitABit(kLaunchFailurePauseMs);
    }
    ResetClock();
}

} // namespace

// ---- The page's steps ----

void RebuildSessionList(NetSession& session) {
    // Held for the whole rebuild, as the list, the selected session and its row number have to
    // match one another.
    std::lock_guard guard(session.hostListLock);
    // Rows are filled in the order of hostList, so a row number is also an index into that list;
    // StepSessionSelection relies on it.
    g_lobbyPage.rows.clear();
    for (const HostListEntry& entry : session.hostList) {
        const NetMatchOptions options = entry.options.matchOptions();
        SessionListRow row;
        // What the columns can show: a host may pack figures the game does not have.
        row.gameLevel = std::min<std::uint32_t>(options.gameLevel, 4);
        row.startSpeed = std::min<std::uint32_t>(options.startSpeed, 9);
        row.allBonus = options.allBonus;
        row.levelLimit = options.levelLimit;
        row.tournament = options.tournament;
        row.sessionName = entry.sessionName;
        row.players = std::min(entry.options.players(), kMostPlayers);
        row.version = entry.options.version();
        row.extraStage = entry.options.extraStage();
        g_lobbyPage.rows.push_back(std::move(row));
    }
    // -1 means nothing is selected yet, and the first session found is taken. After that the row
    // follows the session itself: if one above it disappears, the number drops by one and the
    // selection stays. Should the selected session vanish and IndexOfSelected give -1, the next
    // call picks the first again.
    if (g_lobbyPage.selectedRow == -1) {
        if (!g_lobbyPage.rows.empty()) {
            g_lobbyPage.selectedRow = 0;
            session.SelectFirstHost();
        }
    } else {
        g_lobbyPage.selectedRow = session.IndexOfSelected();
    }
    g_lobbyPage.sessionCount = static_cast<std::uint32_t>(g_lobbyPage.rows.size());
}

void StepSessionSelection(NetSession& session, int step) {
    std::lock_guard guard(session.hostListLock);
    // Counted from the live list and not from g_lobbyPage.rows, because the list may have changed
    // since the last rebuild and is indexed below.
    const auto count = static_cast<std::int32_t>(session.hostList.size());
    const std::int32_t row = g_lobbyPage.selectedRow;
    if (count == 0 || row == -1) return;
    const std::int32_t next = row + step;
    // The ends do not wrap round: stepping down from the last session leaves the selection as it
    // is.
    if (next < 0 || next >= count) return;
    g_lobbyPage.selectedRow = next;
    // Both the row and the instance must change together. The next rebuild looks the row up by
    // instance, so a new row alone would be undone.
    session.selectedInstance = session.hostList[static_cast<std::size_t>(next)].instance;
}

bool JoinEnabled(NetSession& session) {
    std::lock_guard guard(session.hostListLock);
    return session.Enumerating() && session.IndexOfSelected() >= 0;
}

// Row numbers start at 0 but are shown from 1: row 0 of 3 gives "01/03". From 100 sessions on the
// total is dropped, so row 4 of 120 gives "5". With sessions but no selection (-1) the number is
// 00.
std::string PositionText(std::int32_t selectedRow, std::uint32_t count) {
    if (count == 0) return {};
    char text[32];
    const auto number = static_cast<unsigned long>(selectedRow + 1);
    if (count < 100) std::snprintf(text, sizeof text, "%02lu/%02lu", number, static_cast<unsigned long>(count));
    else std::snprintf(text, sizeof text, "%lu", number);
    return text;
}

// One text per info column. Only the position is filled in before the selection is checked, so
// with no valid row the other seven stay empty.
std::array<std::string, 8> SessionInfoTexts() {
    std::array<std::string, 8> texts;
    texts[kInfoPosition] = PositionText(g_lobbyPage.selectedRow, g_lobbyPage.sessionCount);
    const std::int32_t selected = g_lobbyPage.selectedRow;
    if (selected < 0 || selected >= static_cast<std::int32_t>(g_lobbyPage.rows.size())) return texts;
    const SessionListRow& row = g_lobbyPage.rows[static_cast<std::size_t>(selected)];
    texts[kInfoName] = row.sessionName;
    for (int column = 0; column < kListedColumns; ++column) texts[static_cast<std::size_t>(column + 1)] = OptionLabel(column, RowOption(row, column));
    texts[kInfoPlayers] = std::to_string(row.players) + "/2";
    return texts;
}

std::array<std::string, 6> LogBoxLines() {
    // Starts as six empty texts, so a log with fewer lines fills the box from the top and leaves
    // the rest blank. The size is also what LastLines is asked for, which keeps the copy within
    // the array.
    std::array<std::string, 6> lines;
    const auto last = g_networkLog.LastLines(lines.size());
    std::copy(last.begin(), last.end(), lines.begin());
    return lines;
}

// The order of the steps matters, since objects act in the order they are made: controller first,
// then the controls with their probes, and the help box after them.
void BuildLobbyPage(LobbyLayout layout) {
    ObjectLayer& layer = g_layers.menu;
    NetSession& session = NetSessionForScreens();

    // 1. The page-wide values start over.
    g_lobbyPage = LobbyPageState{};
    g_lobbyPage.layout = layout;
    g_networkLog.Clear();
    {
        std::lock_guard guard(session.hostListLock);
        // Forgets the choice of an earlier visit. Together with the fresh selectedRow it makes the
        // first rebuild choose the first session found.
        session.selectedInstance = {};
    }

    // 2. What to do first.
    switch (layout) {
    case LobbyLayout::LobbyLaunch:
        g_networkLog.Append("GAME LAUNCH WITH LOBBY USE.");
        g_networkLog.Append("PLEASE WAIT...");
        break;
    case LobbyLayout::Creator: g_networkLog.Append("USE CREATE BUTTON TO START THE SERVER"); break;
    case LobbyLayout::Joiner: g_networkLog.Append("USE REFRESH BUTTON TO SEARCH GAME SESSIONS"); break;
    }

    BeginMenuPage();
    LoadOptionsPictures();
    LoadEditFieldPicture();
    LoadPanelPicture();
    for (const LobbyPicture& picture : kLobbyPictures) LoadLobbyPicture(picture);

    // 3. The controller runs first in every frame.
    ScreenObject* controller = layer.Make();
    controller->visible = false;
    if (layout == LobbyLayout::LobbyLaunch) {
        // The launch page has this one step in place of the per-frame controller, so it neither
        // rebuilds the session list nor clears the help text; it has no grid and no help box to
        // need them.
        controller->timer1.period = kLaunchDelayMs;
        controller->behaviour = &LobbyLaunchStep;
    } else {
        controller->behaviour = &ControllerEveryFrame;
    }
    controller->exitBehaviour = &EndNow;

    // 4.
    if (layout != LobbyLayout::LobbyLaunch) AddReturnButton(layer, kPageClosed);
    AddTitleLabel(layer, "NETWORK");

    // 5, 6.
    if (layout == LobbyLayout::Creator) {
        AddCommandButton(layer, Command::Create, "CREATE", kKeyC, 460, 0);
        AddGrid(layer, kCreatorGrid);
    } else if (layout == LobbyLayout::Joiner) {
        AddCommandButton(layer, Command::Join, "JOIN", kKeyJ, 460, 1);
        AddCommandButton(layer, Command::Refresh, "REFRESH", kKeyR, 310, 0);
        // The arrows share one column beside the grid, level with its third and fourth rows, the
        // session headings and the selected session's figures.
        AddArrowButton(layer, Command::Up, keys::Up, 354);
        AddArrowButton(layer, Command::Down, keys::Down, 384);
        AddGrid(layer, kJoinerGrid);
    }

    // 7, 8.
    const bool launch = layout == LobbyLayout::LobbyLaunch;
    // The launch log begins further in and lower. As the width follows from the left edge, 73
    // gives 640 - 146 = 494 pixels, against 620 on the other pages.
    AddTextBox(layer, launch ? kLaunchLogLeft : kLogLeft, launch ? kLaunchLogTop : kLogTop, kLogHeight, kLogLines,
               "NETWORK_LINE", &LogBoxStep);
    // Made after the grid so that it shows the help text set by the probes in the same frame.
    if (!launch) AddTextBox(layer, kLogLeft, kInfoTop, kInfoHeight, 1, "NETWORK_INFO", &InfoBoxStep);

    // 9.
    AddPageController(layer);
}

} // namespace z3
