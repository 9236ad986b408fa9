#include "widgets/go_button.h"

#include <algorithm>
#include <cstdio>

#include "core/game_state.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "net/net_flow.h"
#include "net/net_screens.h"
#include "net/wire_messages.h"
#include "sound/sound_system.h"
#include "widgets/scene_pictures.h"

namespace z3 {

bool GoClicked = false;

namespace {

constexpr std::size_t kGoButtonRow = 15;  // "GO-BUTTON" in the texture catalogue
constexpr std::uint32_t kTickMs = 20;
constexpr std::uint32_t kGlowTickMs = 10;
constexpr std::uint32_t kFrameMs = 120;   // the four frames turn a glint around the rim
constexpr std::int32_t kScaleStep = 5;    // growing and shrinking, per tick
constexpr std::int32_t kSwingStep = 3;    // the bounce around 100, per tick
constexpr std::int32_t kOvershoot = 120;
constexpr std::int32_t kWaitScale = 110;  // the joining side's waiting pulse, 90..110
constexpr std::int32_t kPulseHigh = 60;   // brightness pulse while it can be clicked
constexpr std::int32_t kGlowDark = -200, kGlowHover = -80;
constexpr ObjectRect kHitBox{-71, -49, 149, 103};

constexpr int kRefusalEffect = 3, kClickEffect = 7;
constexpr int kPlayer1Slot = 4, kPlayer2Slot = 10;

bool SelectionDoneArrived() { return g_game.NetGame && NetSelectionDoneArrived(); }

// The joining side tells the host, in the chat, that it has confirmed.
void SendWaitingLine() {
    char line[kChatTextLimit + 1];
    std::snprintf(line, sizeof line, "%s IS WAITING FOR YOU.", NetLocalPlayerName().c_str());
    NetSendSystemLine(line);
}

// A character that is beaten, or none at all, cannot be confirmed.
bool CannotConfirm(int player) {
    const int c = g_game.character[std::size_t(player)];
    const auto& beaten = g_game.beaten[std::size_t(player)];
    return c < 0 || std::size_t(c) >= beaten.size() || beaten[std::size_t(c)];
}

bool HostWaitingForJoiner() { return g_game.NetGame && g_game.NetHost && !SelectionDoneArrived(); }

GoButton& AsGo(ScreenObject& object) { return static_cast<GoButton&>(object); }

void PlayRefusal(GoButtonMode mode) {
    if (HostWaitingForJoiner()) {
        g_sound.playEffectTwice(kRefusalEffect, kPlayer1Slot, kPlayer2Slot);
        return;
    }
    if (mode != GoButtonMode::PlayerSelection) return;
    // Only the players who confirm on this machine hold the button back.
    if (!g_game.NetClient && CannotConfirm(0)) g_sound.playEffect(kRefusalEffect, kPlayer1Slot);
    if (!g_game.NetHost && CannotConfirm(1)) g_sound.playEffect(kRefusalEffect, kPlayer2Slot);
}

void Finish(GoButton& b) {
    ScreenResult = b.resultCode;
    b.behaviour = nullptr;
}

void Waiting(ScreenObject& object) {
    GoButton& b = AsGo(object);
    b.scale.PingPong(b.timer1.Step());
    if (SelectionDoneArrived()) Finish(b);
}

void GrowingToWait(ScreenObject& object) {
    GoButton& b = AsGo(object);
    if (b.scale.MoveToward(b.timer1.Step())) return;
    b.scale.speed = 1;
    b.scale.limitA = 90;
    b.scale.limitB = kWaitScale;
    b.scale.target = 90;
    b.behaviour = &Waiting;
}

// The click has been heard: the messages go out as the button is gone, and the code with them
// unless this side must wait for the other to confirm too.
void Shrinking(ScreenObject& object) {
    GoButton& b = AsGo(object);
    if (b.scale.MoveToward(b.timer1.Step())) return;
    const bool selection = b.mode == GoButtonMode::PlayerSelection, versus = b.mode == GoButtonMode::Versus;
    if (g_game.NetGame && selection) NetSendSelectionDone();
    if (g_game.NetGame && versus && NetPeerPresent()) {
        if (g_game.NetClient) SendWaitingLine();
        NetSendSelectionDone();
    }
    if ((selection || versus) && g_game.NetClient) {
        b.pressState = GoButton::kWaiting;
        b.scale.target = kWaitScale;
        b.behaviour = &GrowingToWait;
        return;
    }
    Finish(b);
}

void Settled(ScreenObject&) {}

// Swings around 100, each swing four fifths of the one before, until it comes to rest.
void Swinging(ScreenObject& object) {
    GoButton& b = AsGo(object);
    if (b.scale.MoveToward(b.timer1.Step())) return;
    b.bounceAmplitude = 4 * b.bounceAmplitude / 5;
    if (b.bounceAmplitude == 0) {
        b.scale.target = 100;
        if (b.scale.current == 100) b.behaviour = &Settled;
        return;
    }
    b.scale.target = b.scale.current > 100 ? 100 - b.bounceAmplitude : 100 + b.bounceAmplitude;
}

void Appearing(ScreenObject& object) {
    GoButton& b = AsGo(object);
    if (b.scale.MoveToward(b.timer1.Step())) return;
    b.scale.speed = kSwingStep;
    b.behaviour = &Swinging;
    Swinging(b);
}

void PressStep(GoButton& b) {
    // A pad clicks it with A; its focus starts here (input/pad_menu.h).
    const bool over = OfferPointed(b, true);
    const bool held = ClickHeld(b);
    if (!GoButtonEnabled(b.mode)) {
        b.hover = false;
        b.pressState = GoButton::kDisabled;
        if (over && held && !b.refusalHeld) {
            PlayRefusal(b.mode);
            b.refusalHeld = true;
        }
        if (!held) b.refusalHeld = false;
        return;
    }
    b.refusalHeld = false;
    if (!over) {
        b.hover = false;
        b.pressState = GoButton::kIdle;
        return;
    }
    b.hover = true;
    if (b.pressState != GoButton::kPressed) b.pressState = held ? GoButton::kPressed : GoButton::kIdle;
    else if (!held) {
        GoClicked = true;
        b.pressState = GoButton::kIdle;
    }
}

void StartLeaving(GoButton& b) {
    g_sound.playEffectTwice(kClickEffect, 1, 13);
    b.hover = false;
    b.scale.speed = kScaleStep;
    b.scale.target = 0;
    b.behaviour = &Shrinking;
}

} // namespace

bool GoButtonEnabled(GoButtonMode mode) {
    switch (mode) {
    case GoButtonMode::PlayerSelection:
        if (g_game.NetGame && g_game.NetHost) return !CannotConfirm(0) && SelectionDoneArrived();
        return !CannotConfirm(1) && (g_game.NetClient || !CannotConfirm(0));
    case GoButtonMode::Versus: return !HostWaitingForJoiner();
    case GoButtonMode::DisplayCheck: return true;
    }
    return true;
}

void GoButton::Update() {
    const bool leaving = behaviour.fn == &Shrinking || behaviour.fn == &GrowingToWait || behaviour.fn == &Waiting ||
                         !behaviour;
    if (!leaving) {
        PressStep(*this);
        if (GoClicked) StartLeaving(*this);
    }
    ScreenObject::Update();

    const std::uint32_t ticks = timer2.Step();
    if (!leaving && GoButtonEnabled(mode)) {
        brightness.PingPong(ticks);
    } else {
        brightness.target = 0;
        brightness.MoveToward(ticks);
    }
    AnimateFrames();

    glow.posX.Set(posX.current);
    glow.posY.Set(posY.current);
    glow.scale.Set(scale.current);
    glow.opacity.Set(opacity.current);
    const std::uint32_t glowTicks = glow.timer1.Step();
    ValueAnimator::AdvanceCyclic(glow.rotZ.current, glowTicks, 2, 0, 360);
    glow.rotZ.target = glow.rotZ.current;
    glow.brightness.target = hover ? kGlowHover : kGlowDark;
    glow.brightness.MoveToward(glowTicks);
}

void GoButton::Draw() {
    if (!visible) return;
    glow.Draw();
    ScreenObject::Draw();
}

GoButton* CreateGoButton(std::uint32_t resultCode, std::int32_t x, std::int32_t y, GoButtonMode mode) {
    LoadCataloguePicture(kGoButtonRow, "GO-BUTTON", PictureCut{4, 65, 63});
    LoadFolderPicture("TEXTURE/MENU/", "GO-BUTTON_GLOW", "", "GO-BUTTON_GLOW");
    GoClicked = false;

    GoButton* b = g_layers.main.Make<GoButton>();
    b->screenSpace = true;
    b->mode = mode;
    b->resultCode = resultCode;
    b->Place(x, y);
    b->SetImage("GO-BUTTON");
    b->frameTimer.period = kFrameMs;
    // The box does not grow with the button: it can be clicked while it still appears.
    b->bounds = kHitBox;
    b->boundsScaled = false;
    b->timer1.period = kTickMs;
    b->timer2.period = kTickMs;
    b->scale.Set(0);
    b->scale.target = kOvershoot;
    b->scale.speed = kScaleStep;
    b->brightness.speed = 5;
    b->brightness.limitA = 0;
    b->brightness.limitB = kPulseHigh;
    b->brightness.target = kPulseHigh;
    b->behaviour = &Appearing;

    ScreenObject& glow = b->glow;
    glow.screenSpace = true;
    glow.SetImage("GO-BUTTON_GLOW");
    glow.blendMode = 2;
    glow.Place(x, y);
    glow.scale.Set(0);
    glow.brightness.Set(kGlowDark);
    glow.brightness.speed = 2;
    glow.timer1.period = kGlowTickMs;
    return b;
}

} // namespace z3
