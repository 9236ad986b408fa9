#pragma once
#include <string_view>

namespace z3 {

enum class MessageIcon { Information, Warning, Error };

// A modal message box. The text always goes to stderr too; the box itself is shown only when a
// real display is available, so that a run without one never waits for a click.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon = MessageIcon::Warning);

// Set by the shell when the video driver cannot show windows (offscreen, dummy, or no display).
void SetMessageBoxesHeadless(bool headless);

} // namespace z3
