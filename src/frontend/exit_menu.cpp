#include "frontend/exit_menu.h"

#include "gfx/screen_layers.h"

namespace z3 {

void OpenExitMenu(ExitMenuKind) { EnsureLayer(g_layers.pauseMenu); }

} // namespace z3
