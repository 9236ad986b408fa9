/*
 * Builds the menu that lies over a running screen and handles its clicks. OpenExitMenu fills the
 * pause layer with a dimming quad, a plate and one row for each entry of kRows. A row switches
 * between RowIdle and RowPressed, and letting go over it calls Run, which either writes
 * ScreenResult or works on g_sound directly. Labels are read again from the sound state on each
 * pass, so the switches need no state of their own.
 */
#include "frontend/exit_menu.h"

#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/lookup_tables.h"
#include "frontend/menu_pictures.h"
#include "frontend/options_text.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

constexpr std::int32_t kCentreX = 320, kCentreY = 240;
// Relative to the row's centre. Its height of 25 equals the distance between rows, so the zones
// meet without a gap or an overlap: the row at -26 covers -38 to -13, the next begins at -13.
constexpr ObjectRect kZoneBox{-50, -12, 100, 25};
constexpr const char* kFont = "FONT-3";
constexpr const char* kMeshPrefix = "EXIT-MENU-TEXT";
// "FONT-3" cells are 16 x 23: the rows' texts are drawn at half width, 8 pixels a letter, so the
// longest ("Return to Game", "Quit the Match") keeps a margin inside the plate.
constexpr std::int32_t kTextScaleX = 50, kTextScaleY = 70;
// The scene behind the menu is dimmed, so the menu is what the eye meets.
constexpr const char* kDim = "EXIT-MENU-DIM";
constexpr std::uint32_t kDimColour = 0xA0000008u;
constexpr int kClickSound = 7, kClickSlot = 7;
// From 0 to 100 in five steps, so the menu is fully there after 50 ms.
constexpr std::int32_t kFadeInStep = 20; // opacity per 10 ms

constexpr ScreenPicture kExitMenuPictures[] = {
    {"EXIT-MENU-FOND", 93, nullptr},
    {"EXIT-MENU-ZONE-FOND", 94, nullptr},
};

struct ExitMenuRowSpec {
    std::int32_t offsetY;  // from the screen's centre
    ExitMenuAction action;
    std::size_t shadeRow;  // colour: a hue row of the shade palette, slightly pale
};
// Green to go back, blue for the switches, red to quit.
constexpr ExitMenuRowSpec kRows[] = {
    {-51, ExitMenuAction::Return, 4},
    {-26, ExitMenuAction::ToggleEffects, 7},
    {-1, ExitMenuAction::ToggleMusic, 7},
    {24, ExitMenuAction::RestartMusic, 7},
    {49, ExitMenuAction::Quit, 0},
};
constexpr std::size_t kShade = 6;
constexpr std::int32_t kModulate = 3;

// The kind matters only for the last row: Setup and Versus both read "Quit to Menu".
std::string RowText(const ExitMenuRow& row) {
    switch (row.action) {
    case ExitMenuAction::Return: return "Return to Game";
    case ExitMenuAction::ToggleEffects: return g_sound.effectsEnabled ? "SoundFx : On" : "SoundFx : Off";
    case ExitMenuAction::ToggleMusic: return g_sound.musicEnabled ? "Music : On" : "Music : Off";
    case ExitMenuAction::RestartMusic: return "Restart Music";
    case ExitMenuAction::Quit: return row.kind == ExitMenuKind::Match ? "Quit the Match" : "Quit to Menu";
    }
    return {};
}

// Return and Quit only leave a result for the code that runs the screen. The sound actions take
// effect at once and leave the menu open.
void Run(ExitMenuAction action) {
    switch (action) {
    case ExitMenuAction::Return: ScreenResult = 2; break;
    case ExitMenuAction::ToggleEffects: g_sound.toggleEffects(); break;
    case ExitMenuAction::ToggleMusic: g_sound.toggleMusic(); break;
    case ExitMenuAction::RestartMusic: g_sound.restartMusic(); break;
    case ExitMenuAction::Quit: ScreenResult = 3; break;
    }
}

// Declared ahead because the two row behaviours refer to each other.
void RowIdle(ScreenObject& object);

} // namespace

void ExitMenuRow::Draw() {
    if (!visible) return;
    if (hovered) ScreenObject::Draw();
    // The text belongs to the row and not to the layer, so it is drawn only from here. Copying
    // position and opacity just before drawing keeps it in place and lets it fade in with the row.
    text.posX.Set(posX.current);
    text.posY.Set(posY.current);
    text.opacity.Set(opacity.current);
    text.Draw();
}

namespace {

// Waits for the release. Moving off the row first cancels the click without running the action;
// coming back with the button still held presses it again through RowIdle.
void RowPressed(ScreenObject& object) {
    auto& row = static_cast<ExitMenuRow&>(object);
    row.hovered = OfferPointed(row);
    row.text.SetText(RowText(row));
    if (!row.hovered) {
        row.behaviour = &RowIdle;
    } else if (!ClickHeld(row)) {
        // The action comes before the click sound, so that sound is requested with the effects
        // switch already in its new state. The text is then set again to show the change in the
        // same frame.
        Run(row.action);
        g_sound.playEffect(kClickSound, kClickSlot);
        row.text.SetText(RowText(row));
        row.behaviour = &RowIdle;
    }
}

void RowIdle(ScreenObject& object) {
    auto& row = static_cast<ExitMenuRow&>(object);
    row.timer1.period = 10;
    // The fade-in is part of this behaviour because a row has just one behaviour slot. RowPressed
    // does not advance it, so a row pressed very early finishes fading after it returns here.
    row.opacity.MoveToward(row.timer1.Step());
    row.hovered = OfferPointed(row);
    row.text.SetText(RowText(row));
    // Tests for a held button, not for the moment of pressing, so sliding onto a row with the
    // button down presses it too.
    if (row.hovered && ClickHeld(row)) row.behaviour = &RowPressed;
}

// For the dimming and the plate, which have nothing else to do and drop their behaviour once
// opaque.
void FadeIn(ScreenObject& object) {
    object.timer1.period = 10;
    if (!object.opacity.MoveToward(object.timer1.Step())) object.behaviour = nullptr;
}

// Only sets the values; FadeIn or RowIdle has to carry them forward.
void StartFadeIn(ScreenObject& object) {
    object.opacity.current = 0;
    object.opacity.target = 100;
    object.opacity.speed = kFadeInStep;
}

} // namespace

void OpenExitMenu(ExitMenuKind kind) {
    for (const ScreenPicture& picture : kExitMenuPictures) LoadScreenPicture(picture);
    // The quad is made on the first opening and found again later. If it cannot be created, no
    // sprite group is registered and the rest of the menu is still built.
    if (!FindSpriteGroup(kDim) && CreateQuadMesh(kDim, kExitMenuDimWidth, kExitMenuDimHeight, kDimColour))
        RegisterSpriteGroup(kDim, kDim, 1, 0);
    ObjectLayer& layer = EnsureLayer(g_layers.pauseMenu);
    // Opening the menu again replaces the old objects instead of stacking a second menu on them.
    layer.Clear();

    // The quad of 680 x 520 ends up at (-20, -20), 20 pixels beyond each side of the 640 x 480
    // screen.
    ScreenObject* dim = layer.Make();
    dim->screenSpace = true;
    dim->SetImage(kDim);
    // Wider and taller than the screen: it hangs from its top-left corner, above and left of it.
    dim->Place(-(kExitMenuDimWidth - 640) / 2, -(kExitMenuDimHeight - 480) / 2);
    StartFadeIn(*dim);
    dim->behaviour = &FadeIn;

    ScreenObject* back = layer.Make();
    back->screenSpace = true;
    back->SetImage("EXIT-MENU-FOND");
    back->Place(kCentreX, kCentreY);
    StartFadeIn(*back);
    back->behaviour = &FadeIn;

    // Starts at 0 on each opening, so the rows use the same five mesh numbers again.
    unsigned number = 0;
    for (const ExitMenuRowSpec& spec : kRows) {
        auto* row = layer.Make<ExitMenuRow>();
        row->screenSpace = true;
        row->SetImage("EXIT-MENU-ZONE-FOND");
        row->Place(kCentreX, kCentreY + spec.offsetY);
        row->bounds = kZoneBox;
        row->boundsScaled = false;
        row->action = spec.action;
        row->kind = kind;
        StartFadeIn(*row);

        TextObject& text = row->text;
        SetUpScreenText(text, kFont, kMeshPrefix, number++, kTextScaleX, kTextScaleY);
        text.centreX = true;
        text.colour = 0xFF000000u | ShadePalette[spec.shadeRow][kShade];
        text.colourMode = kModulate;
        // Needs the action and kind set above, as RowText chooses the wording from them.
        text.SetText(RowText(*row));
        row->behaviour = &RowIdle;
    }
}

} // namespace z3
