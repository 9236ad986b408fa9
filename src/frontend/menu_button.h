#pragma once
// The building blocks of every page of the title menu: text buttons stacked in a list, the round
// RETURN (or EXIT) button at the bottom right and the invisible controller that plays the page's
// sounds and sends everything out once a button was chosen.
//
// Building a page into g_layers.menu (MenuState has cleared it), in this order:
//   1. BeginMenuPage()                      pageLock cleared, the menu pictures loaded if missing
//   2. AddMenuButton(layer, row, i, n, w)   for each list row i of n; y from MenuRowY(i, n)
//   3. AddReturnButton(layer, code)         RETURN; AddReturnButton(layer, code, true) for EXIT
//   4. AddPageController(layer)
// A chosen button writes its code into ScreenResult once every other object has left. Objects of
// your own (option choosers, labels) join in by having `group` = 0 and an exitBehaviour that ends
// them; StartMenuSlide / StepMenuSlide give them the same slide and fade as the buttons, and
// MenuAppearDelay / MenuExitDelay the same order.
#include <cstdint>

#include "gfx/object_layer.h"
#include "gfx/screen_object.h"
#include "gfx/text_object.h"
#include "input/key_code.h"

namespace z3 {

// One activation per page: the first button chosen sets it, the controller clears it again once
// it has sent every object of the page away.
extern std::uint32_t pageLock;

inline constexpr std::int32_t kMenuTickMs = 30;    // one tick of the delays, slides and glow
inline constexpr std::int32_t kMenuGlowRate = 10;  // glow units per tick

// One row of a page's list: a title row has code 0 and no hotkey and only shows.
struct MenuRow {
    const char* label;
    std::uint32_t code;
    KeyCode hotkey;
};

// Delays in ticks for object i of n: the list appears from the top down, leaves from the bottom up.
constexpr std::int32_t MenuAppearDelay(std::int32_t i, std::int32_t n) { return (8 / n) * i + 3; }
constexpr std::int32_t MenuExitDelay(std::int32_t i, std::int32_t n) { return (n - i - 1) * (8 / n) + 1; }

// The height of one text line of the menu font ("FONT-2"), 31 when it is not loaded.
std::int32_t MenuLineHeight();
// Row i of n is centred at x = 320 and at this y: the list sits 20 pixels above the screen's
// bottom, one pixel between lines.
std::int32_t MenuRowY(std::int32_t row, std::int32_t rowCount);

// A text button on a "CADRE-MENU" frame. Its position is its centre; its hit box 114 x 26.
class MenuButton : public ScreenObject {
public:
    void Draw() override;

    TextObject label;           // "FONT-2", centred; mesh "BOUTON_MENU_TEXT<n>"
    std::uint32_t code = 0;     // raised into ScreenResult; 0 for a title row
    KeyCode hotkey = 0;
    bool clickable = true;
    bool isReturn = false;      // a ReturnButton: dims instead of lighting up
    bool exitLook = false;      // a ReturnButton that shows EXIT
    bool hovered = false;       // the pointer was over it last frame
    bool hotkeyPending = false; // its hotkey came while it was still appearing
    std::int32_t glowTarget = 0;
    std::int32_t glow = 0;
    std::int32_t frameWidth = 0; // the "CADRE-MENU" frame is stretched to this width
    std::int32_t appearDelay = 0; // ticks
    std::int32_t exitDelay = 0;
    std::int32_t homeX = 0, homeY = 0; // where it stands while it can be chosen
    std::int32_t awayX = 0, awayY = 0; // where it comes from and leaves to
};

// The round button at the bottom right (600, 440), "RETURN-BUTTON" frames 0 and 1 (pressed), or
// 2 and 3 for EXIT; hit box 57 x 57. Dimmed unless the pointer is over it.
class ReturnButton : public MenuButton {
public:
    ReturnButton() { isReturn = true; }
    void Draw() override;
};

void BeginMenuPage();
MenuButton* AddMenuButton(ObjectLayer& layer, const MenuRow& row, std::int32_t index, std::int32_t rowCount,
                          std::int32_t buttonWidth);
ReturnButton* AddReturnButton(ObjectLayer& layer, std::uint32_t code, bool exitLook = false);
ScreenObject* AddPageController(ObjectLayer& layer);

// The slide and fade of menu objects: StartMenuSlide places the object at `from`, sets its
// position targets to `to` and its opacity target (100 coming in, 0 going out) after `delayTicks`;
// StepMenuSlide moves it one frame on and is true once it has arrived.
void StartMenuSlide(ScreenObject& object, std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
                    bool comingIn, std::int32_t delayTicks);
bool StepMenuSlide(ScreenObject& object);

} // namespace z3
