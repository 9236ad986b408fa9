#include "frontend/menu_button.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "frontend/menu_pictures.h"
#include "gfx/font.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/texture_bank.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "sound/sound_system.h"

namespace z3 {

std::uint32_t pageLock = 0;

namespace {

constexpr std::int32_t kScreenCentreX = 320;
constexpr std::int32_t kSlideTicks = 8;          // a slide takes this many ticks
constexpr std::int32_t kListSlideOffset = 64;    // list rows come in from the right, leave to the left
constexpr std::int32_t kFrameHeight = 28;        // the "CADRE-MENU" frame behind a list row
constexpr std::int32_t kLabelScaleX = 40, kLabelScaleY = 52; // "FONT-2" cells are 35 x 31
constexpr ObjectRect kListHitBox{-57, -13, 114, 26};
constexpr ObjectRect kReturnHitBox{-28, -28, 57, 57};
constexpr std::int32_t kReturnX = 600, kReturnY = 440;
constexpr std::int32_t kReturnAwayX = 703, kReturnAwayY = 337;
constexpr std::int32_t kReturnAppearDelay = 6, kReturnExitDelay = 2;
constexpr std::int32_t kReturnDimmed = -20;
constexpr std::uint32_t kTitleColour = 0xFFFFD36Au;
constexpr std::int32_t kTitleDim = -90;

constexpr ScreenPicture kMenuPictures[] = {
    {"CADRE-MENU", 12, nullptr},
    {"RETURN-BUTTON", 95, nullptr, 4, 56, 56},
};

// Every label needs its own mesh in the bank.
std::uint32_t g_labelMeshNumber = 0;

MenuButton& AsButton(ScreenObject& object) { return static_cast<MenuButton&>(object); }

void StepGlow(MenuButton& b) {
    const std::uint32_t ticks = b.timer2.Step();
    const std::int32_t step = std::int32_t(std::min<std::uint32_t>(ticks, 1000)) * kMenuGlowRate;
    if (b.glow < b.glowTarget) b.glow = std::min(b.glow + step, b.glowTarget);
    else b.glow = std::max(b.glow - step, b.glowTarget);
    // A list row lights up to +60; a return button only dims (-20) or not (0).
    b.brightness.Set(b.isReturn ? b.glow : b.glow * 3 / 5);
}

// The pointer over the button (or a pad's focus on it) sets where its glow heads; the EXIT button
// wakes the title's head.
bool FollowPointer(MenuButton& b) {
    const bool over = OfferPointed(b);
    // The wake lasts one frame: the head, updated before the menu, has seen it by now, and a head
    // that was busy when the pointer came lets the moment pass.
    if (b.exitLook) g_game.titleHeadWake = false;
    if (over && !b.hovered && b.exitLook) g_game.titleHeadWake = true;
    b.hovered = over;
    if (b.isReturn) b.glowTarget = over ? 0 : kReturnDimmed;
    else b.glowTarget = over ? 100 : 0;
    return over;
}

void Activation(ScreenObject& object);
void Interactive(ScreenObject& object);

// Only one button of a page is ever chosen: the first takes the lock, the controller sends the
// page away.
void Choose(MenuButton& b) {
    if (pageLock) return;
    pageLock = 1;
    b.exitBehaviour = &Activation;
}

void Pressed(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    StepGlow(b);
    if (!FollowPointer(b)) {
        b.behaviour = &Interactive;
        return;
    }
    if (!ClickHeld(b)) {
        Choose(b);
        b.behaviour = &Interactive;
    }
}

bool TakeHotkey(MenuButton& b) {
    if (!b.hotkey || g_devices.mouse.steering() || !g_input.IsPressed(b.hotkey)) return false;
    g_input.Take(b.hotkey);
    return true;
}

void Interactive(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    StepGlow(b);
    if (TakeHotkey(b)) {
        Choose(b);
        return;
    }
    if (FollowPointer(b) && ClickHeld(b)) b.behaviour = &Pressed;
}

void TitleRow(ScreenObject& object) { StepGlow(AsButton(object)); }

// A hotkey pressed while the button still slides in is kept for the moment it stands: a player
// who knows the menu need not wait for it.
void Appear(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    if (b.clickable && TakeHotkey(b)) b.hotkeyPending = true;
    if (!StepMenuSlide(b)) return;
    b.behaviour = b.clickable ? &Interactive : &TitleRow;
    if (b.hotkeyPending) Choose(b);
}

void Leaving(ScreenObject& object) {
    if (StepMenuSlide(object)) object.behaviour = nullptr;
}

void Exit(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    StartMenuSlide(b, b.posX.current, b.posY.current, b.awayX, b.awayY, false, b.exitDelay);
    b.behaviour = &Leaving;
}

// The chosen button's code goes out only when the rest of the page has gone.
void ActivationWaiting(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    if (!g_layers.menu.AllFinishedExcept(b.group)) return;
    ScreenResult = b.code;
    b.behaviour = nullptr;
}

void ActivationLeaving(ScreenObject& object) {
    if (StepMenuSlide(object)) object.behaviour = &ActivationWaiting;
}

void Activation(ScreenObject& object) {
    MenuButton& b = AsButton(object);
    StartMenuSlide(b, b.posX.current, b.posY.current, b.awayX, b.awayY, false, b.exitDelay);
    b.behaviour = &ActivationLeaving;
}

void ControllerEnd(ScreenObject& object) {
    g_sound.playEffect(7, 7);
    object.behaviour = nullptr;
}

void ControllerWait(ScreenObject&) {
    if (pageLock != 1) return;
    g_layers.menu.SwitchToExit();
    pageLock = 0;
}

void ControllerStart(ScreenObject& object) {
    g_sound.playEffect(4, 10);
    object.behaviour = &ControllerWait;
}

// Frames stretch to the button; the picture keeps its own size when it is missing.
void SizeFrame(MenuButton& b) {
    const TextureEntry* frame = FindTexture("CADRE-MENU");
    if (!frame || !frame->frameWidth || !frame->frameHeight) return;
    b.separateScale = true;
    b.scale.Set(b.frameWidth * 100 / frame->frameWidth);
    b.scaleY.Set(kFrameHeight * 100 / frame->frameHeight);
}

void SetUpLabel(MenuButton& b, const char* text) {
    char meshName[40];
    std::snprintf(meshName, sizeof meshName, "%s%lu", "BOUTON_MENU_TEXT", static_cast<unsigned long>(g_labelMeshNumber++));
    b.label.screenSpace = true;
    b.label.SetFont("FONT-2");
    b.label.SetMeshName(meshName);
    CreateTextMesh(meshName, "FONT-2");
    b.label.centreX = b.label.centreY = true;
    b.label.separateScale = true;
    b.label.scale.Set(kLabelScaleX);
    b.label.scaleY.Set(kLabelScaleY);
    b.label.SetText(text);
}

} // namespace

std::int32_t MenuLineHeight() {
    const Font* font = FindFont("FONT-2");
    return font && font->cellHeight ? font->cellHeight : 31;
}

std::int32_t MenuRowY(std::int32_t row, std::int32_t rowCount) {
    const std::int32_t h = MenuLineHeight();
    const std::int32_t first = 480 - (rowCount * h + rowCount - 1) - 20;
    return first + row * (h + 1);
}

void StartMenuSlide(ScreenObject& object, std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
                    bool comingIn, std::int32_t delayTicks) {
    object.posX.current = fromX;
    object.posY.current = fromY;
    object.posX.target = toX;
    object.posY.target = toY;
    object.posX.speed = std::max(1, (std::abs(toX - fromX) + kSlideTicks - 1) / kSlideTicks);
    object.posY.speed = std::max(1, (std::abs(toY - fromY) + kSlideTicks - 1) / kSlideTicks);
    object.opacity.target = comingIn ? 100 : 0;
    object.opacity.speed = (100 + kSlideTicks - 1) / kSlideTicks;
    if (comingIn) object.opacity.current = 0;
    object.timer1.period = kMenuTickMs;
    object.timer1.accumulated = 0;
    object.timer1.delay = std::uint32_t(std::max(delayTicks, 0) * kMenuTickMs);
}

bool StepMenuSlide(ScreenObject& object) {
    const std::uint32_t n = object.timer1.Step();
    const bool movingX = object.posX.MoveToward(n);
    const bool movingY = object.posY.MoveToward(n);
    const bool fading = object.opacity.MoveToward(n);
    return !movingX && !movingY && !fading;
}

void MenuButton::Draw() {
    if (!visible) return;
    ScreenObject::Draw();
    label.posX.Set(posX.current);
    label.posY.Set(posY.current);
    label.opacity.Set(opacity.current);
    label.brightness.Set(clickable ? brightness.current : 0);
    label.Draw();
}

void ReturnButton::Draw() {
    if (!visible) return;
    // Frames 0 and 1 show RETURN, 2 and 3 EXIT; the odd frame is the pressed look.
    const bool held = behaviour.fn == &Pressed;
    image.frame = (exitLook ? 2 : 0) + (held ? 1 : 0);
    ScreenObject::Draw();
}

void BeginMenuPage() {
    pageLock = 0;
    for (const ScreenPicture& picture : kMenuPictures) LoadScreenPicture(picture);
}

MenuButton* AddMenuButton(ObjectLayer& layer, const MenuRow& row, std::int32_t index, std::int32_t rowCount,
                          std::int32_t buttonWidth) {
    MenuButton* b = layer.Make<MenuButton>();
    b->screenSpace = true;
    b->SetImage("CADRE-MENU");
    b->code = row.code;
    b->id = std::int32_t(row.code);
    b->group = std::int32_t(row.code);
    b->hotkey = row.hotkey;
    b->clickable = row.code != 0;
    b->frameWidth = buttonWidth;
    SizeFrame(*b);
    SetUpLabel(*b, row.label);
    if (!b->clickable) {
        // The page's title row: a warm label on a darker frame, so it does not read as a button.
        b->label.colour = kTitleColour;
        b->label.colourMode = 3;
        b->glow = b->glowTarget = kTitleDim;
    }
    b->bounds = kListHitBox;
    b->boundsScaled = false;
    b->homeX = kScreenCentreX;
    b->homeY = MenuRowY(index, rowCount);
    b->awayX = b->homeX - kListSlideOffset;
    b->awayY = b->homeY;
    b->appearDelay = MenuAppearDelay(index, rowCount);
    b->exitDelay = MenuExitDelay(index, rowCount);
    b->timer2.period = kMenuTickMs;
    b->Place(b->homeX + kListSlideOffset, b->homeY);
    StartMenuSlide(*b, b->homeX + kListSlideOffset, b->homeY, b->homeX, b->homeY, true, b->appearDelay);
    b->behaviour = &Appear;
    b->exitBehaviour = &Exit;
    return b;
}

ReturnButton* AddReturnButton(ObjectLayer& layer, std::uint32_t code, bool exitLook) {
    ReturnButton* b = layer.Make<ReturnButton>();
    b->screenSpace = true;
    b->SetImage("RETURN-BUTTON", exitLook ? 2 : 0);
    b->code = code;
    b->id = std::int32_t(code);
    b->group = std::int32_t(code);
    b->hotkey = keys::Escape;
    b->exitLook = exitLook;
    b->bounds = kReturnHitBox;
    b->boundsScaled = false;
    b->homeX = kReturnX;
    b->homeY = kReturnY;
    b->awayX = kReturnAwayX;
    b->awayY = kReturnAwayY;
    b->appearDelay = kReturnAppearDelay;
    b->exitDelay = kReturnExitDelay;
    b->glow = b->glowTarget = kReturnDimmed;
    b->timer2.period = kMenuTickMs;
    b->Place(kReturnAwayX, kReturnAwayY);
    StartMenuSlide(*b, kReturnAwayX, kReturnAwayY, kReturnX, kReturnY, true, kReturnAppearDelay);
    b->behaviour = &Appear;
    b->exitBehaviour = &Exit;
    return b;
}

ScreenObject* AddPageController(ObjectLayer& layer) {
    ScreenObject* controller = layer.Make();
    controller->visible = false;
    controller->behaviour = &ControllerStart;
    controller->exitBehaviour = &ControllerEnd;
    return controller;
}

} // namespace z3
