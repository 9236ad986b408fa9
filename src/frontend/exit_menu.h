#pragma once

namespace z3 {

// The exit menu over player selection, the versus screen or a match, built into
// g_layers.pauseMenu (made when missing). It writes ScreenResult 2 ("Return to Game") or 3 (quit).
enum class ExitMenuKind { Setup, Versus, Match };

void OpenExitMenu(ExitMenuKind kind);

} // namespace z3
