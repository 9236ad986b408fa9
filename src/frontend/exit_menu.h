#pragma once
#include "gfx/screen_object.h"
#include "gfx/text_object.h"

namespace z3 {

// The exit menu over player selection, the versus screen or a match, built into
// g_layers.pauseMenu (made when missing, emptied first). It writes ScreenResult 2 ("Return to
// Game") or 3 (quit); its other rows switch the sound effects and the music and restart the music.
enum class ExitMenuKind { Setup, Versus, Match };

void OpenExitMenu(ExitMenuKind kind);

// The menu's plate ("EXIT-MENU-FOND", centred on the screen) holds the five rows (from 63 above the
// centre to 61 below) and their longest texts with a margin all round; the dimming of the scene
// behind it covers more than the screen.
inline constexpr std::int32_t kExitMenuPlateWidth = 152, kExitMenuPlateHeight = 150;
inline constexpr std::int32_t kExitMenuDimWidth = 680, kExitMenuDimHeight = 520;

enum class ExitMenuAction { Return, ToggleEffects, ToggleMusic, RestartMusic, Quit };

// One line of the menu: its zone lights up under the pointer; a click on it (press and release
// over it) runs its action. The two switches show their state as it is every frame.
class ExitMenuRow : public ScreenObject {
public:
    void Draw() override;

    TextObject text;  // "FONT-3", mesh "EXIT-MENU-TEXT<row>"
    ExitMenuAction action = ExitMenuAction::Return;
    ExitMenuKind kind = ExitMenuKind::Match;
    bool hovered = false;
};

} // namespace z3
