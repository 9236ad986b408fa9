#pragma once
#include <string>
#include <vector>

namespace z3 {

enum class DialogResult { Failed = 0, Ok = 1, Cancel = 2 };

struct ModeDialogRequest {
    std::vector<std::string> screenLines; // "Screen" list
    std::size_t selectedScreen = 0;
    std::vector<std::string> languages{"English"};
    std::size_t selectedLanguage = 0;
    // Tests: answer OK by itself after this many drawn frames (0 = wait for the player).
    int autoOkAfterFrames = 0;
};

// The display-mode dialog, in a small window of its own centred on the screen: the two lists, OK
// and Cancel. Closing the window or Escape is Cancel, Enter is OK. On OK the chosen entries are
// left in `request.selectedScreen` / `selectedLanguage`. Needs the video subsystem.
DialogResult RunModeDialog(ModeDialogRequest& request);

} // namespace z3
