#pragma once
// The GO button that ends the player selection, the versus screen and the display confirmation.
// It is clicked with the mouse only; once clicked it plays its sound, shrinks away and then writes
// its result code into ScreenResult for the screen's state to read. Usage, in a screen's build:
//
//     GoButton* go = CreateGoButton(1, 320, 149, GoButtonMode::PlayerSelection);
//     go->opacity.Set(87);
//
// Its pictures ("GO-BUTTON", four frames of 65 x 63, and "GO-BUTTON_GLOW") are loaded on the way
// when they are missing. In a network game the joining side confirms first and waits; the host's
// button can be clicked only once the joining side's SelectionDone has arrived.
#include <cstdint>

#include "gfx/object_layer.h"
#include "gfx/screen_object.h"

namespace z3 {

enum class GoButtonMode : std::int32_t { PlayerSelection = 0, Versus = 1, DisplayCheck = 2 };

// Set when a GO button has been clicked, cleared whenever one is created: the player selection's
// buttons stop answering once it is set, so a screen is confirmed at most once.
extern bool GoClicked;

class GoButton : public ScreenObject {
public:
    enum PressState : std::int32_t { kIdle = 0, kPressed = 1, kDisabled = 2, kWaiting = 3 };

    // The press step, then the behaviour (appearing, swinging, shrinking, waiting), then the glow.
    void Update() override;
    // The glow behind, then the button.
    void Draw() override;

    GoButtonMode mode = GoButtonMode::DisplayCheck;
    std::uint32_t resultCode = 1;
    bool hover = false;
    std::int32_t pressState = kIdle;
    std::int32_t bounceAmplitude = 20;
    bool refusalHeld = false;  // a press on the disabled button sounded; waiting for its end
    ScreenObject glow;         // "GO-BUTTON_GLOW", turning behind the button
};

// Makes the button and its glow at the back of g_layers.main.
GoButton* CreateGoButton(std::uint32_t resultCode, std::int32_t x, std::int32_t y, GoButtonMode mode);

// Whether the button may be clicked now. Player selection: on the host, player 1's character is
// not beaten and the joining side has confirmed; elsewhere player 2's character is not beaten and,
// except on the joining side, neither is player 1's. Versus: always, except on the host until the
// joining side has confirmed. Display confirmation: always.
bool GoButtonEnabled(GoButtonMode mode);

} // namespace z3
