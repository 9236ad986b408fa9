#pragma once

namespace z3 {

// SIGTERM, SIGINT and SIGHUP ask the game to close, exactly as the window's close button does, so
// that a logout or a Ctrl+C still saves the settings and high scores. Installed first thing in
// main, before the single-instance lock, so that no signal can end a starting game abruptly.
void InstallTerminationHandler();
bool TerminationRequested();

} // namespace z3
