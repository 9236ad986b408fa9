/*
 * Builds the screen that asks the player to confirm a new display mode: a backdrop, the mode in
 * large type, a wrapped message and the GO button. Both texts are wrapped and stacked around a
 * fixed height, one TextObject for each line. The message line with the countdown gets a behaviour
 * that works out the seconds afresh from g_game.stateTimer and the clock. That behaviour only
 * shows the time; nothing here acts when it runs out.
 */
#include "frontend/display_check.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/menu_pictures.h"
#include "frontend/options_text.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "widgets/go_button.h"
#include "widgets/wrap_text.h"

namespace z3 {

namespace {

// The flow gives the player this long to confirm.
constexpr std::uint32_t kConfirmMs = 15000;
constexpr const char* kFont = "FONT-3";
constexpr std::size_t kLineLength = 40;
constexpr std::int32_t kLineStep = 19;

// The "00" must occur just once and stay the same as kCountdownMark. The countdown line is found
// by searching for it after wrapping, so the wording may change freely around it.
constexpr const char* kMessage =
    "Please click the GO button to confirm the resolution. Otherwise, it will be canceled in 00 sec.";
constexpr std::string_view kCountdownMark = "00";

// The mode line: large, centred at the top, lit in a violet blue added to the font's white.
constexpr std::int32_t kModeX = 320, kModeFirstY = 28;
constexpr std::int32_t kModeScaleX = 115, kModeScaleY = 130;
constexpr std::uint32_t kModeColour = 0xFF6464B4u;
constexpr std::int32_t kAddColour = 2;
// The message: small, from the left, near the bottom beside the GO button.
constexpr std::int32_t kMessageX = 40, kMessageFirstY = 410;
constexpr std::int32_t kMessageScale = 80;
constexpr std::int32_t kGoX = 578, kGoY = 413;

// Keeps counting when the screen is built again, so its lines get new mesh numbers each time.
unsigned g_meshNumber = 0;

// Centres a block of lines on `centre`. Three lines around 410 start at 410 - 39 / 2 = 391 and
// stand at 391, 410 and 429; a single line stands on the centre itself.
std::int32_t FirstLineY(std::int32_t centre, std::size_t lines) {
    return centre - ((static_cast<std::int32_t>(lines) - 1) * kLineStep + 1) / 2;
}

TextObject* AddLine(const std::string& text, std::int32_t x, std::int32_t y, std::int32_t scaleX, std::int32_t scaleY) {
    auto* line = g_layers.main.Make<TextObject>();
    SetUpScreenText(*line, kFont, "DISPLAY-CHECK-TEXT", g_meshNumber++, scaleX, scaleY);
    line->Place(x, y);
    line->SetText(text);
    return line;
}

// The line that holds "00" keeps its template in spareName and shows the seconds left in its place.
void Countdown(ScreenObject& object) {
    auto& line = static_cast<TextObject&>(object);
    // Starts from the template each time: once the digits are in, the shown text no longer holds
    // the mark to replace.
    std::string text = line.spareName;
    const std::size_t at = text.find(kCountdownMark);
    if (at != std::string::npos) {
        char seconds[12];
        // Printed without a leading zero, so the line becomes one character shorter below 10
        // seconds.
        std::snprintf(seconds, sizeof seconds, "%lu",
                      static_cast<unsigned long>(DisplayCountdownSeconds(g_game.stateTimer, ClockNow())));
        text.replace(at, kCountdownMark.size(), seconds);
    }
    line.SetText(text);
}

} // namespace

// 1024, 768 and 60 give "Displaying: 1024 x 768 - 60 Hz". Even three ten-digit numbers fit the
// buffer.
std::string DisplayModeLine(std::uint32_t width, std::uint32_t height, std::uint32_t refreshRate) {
    char mode[64];
    // A display that does not tell its rate (0) shows no rate rather than "0 Hz".
    if (refreshRate == 0)
        std::snprintf(mode, sizeof mode, "%lu x %lu", static_cast<unsigned long>(width), static_cast<unsigned long>(height));
    else
        std::snprintf(mode, sizeof mode, "%lu x %lu - %lu Hz", static_cast<unsigned long>(width),
                      static_cast<unsigned long>(height), static_cast<unsigned long>(refreshRate));
    return std::string("Displaying: ") + mode;
}

std::uint32_t DisplayCountdownSeconds(std::uint32_t stateTimer, std::uint32_t now) {
    // 32-bit millisecond times wrap; the difference does not.
    const std::int64_t remaining = std::int64_t(kConfirmMs) - std::int64_t(std::uint32_t(now - stateTimer));
    // Whole seconds left plus one, at most 15. At 0 ms that is 15 + 1, cut to 15; at 1001 ms,
    // 13999 left gives 14; at 14500 ms, 500 left gives 1. Past the end the remainder is negative,
    // which is why it is signed, and the result stays 1.
    const std::uint32_t seconds = remaining >= 1000 ? static_cast<std::uint32_t>(remaining / 1000) : 0;
    return std::min<std::uint32_t>(seconds + 1, kConfirmMs / 1000);
}

void BuildDisplayCheckScreen() {
    AddFullScreenPicture(g_layers.main, "TEXTURE/MENU/DECOR-DISPLAY", "DECOR-DISPLAY");

    const std::vector<std::string> mode = WrapText(
        DisplayModeLine(g_settings.displayWidth, g_settings.displayHeight, g_settings.displayRefresh), kLineLength);
    // The first line's height depends on how many lines the wrapping gave, so it can only be
    // worked out afterwards.
    std::int32_t y = FirstLineY(kModeFirstY, mode.size());
    for (const std::string& text : mode) {
        TextObject* line = AddLine(text, kModeX, y, kModeScaleX, kModeScaleY);
        line->centreX = true;
        line->colour = kModeColour;
        line->colourMode = kAddColour;
        y += kLineStep;
    }

    const std::vector<std::string> message = WrapText(kMessage, kLineLength);
    y = FirstLineY(kMessageFirstY, message.size());
    for (const std::string& text : message) {
        TextObject* line = AddLine(text, kMessageX, y, kMessageScale, kMessageScale);
        if (text.find(kCountdownMark) != std::string::npos) {
            // The template has to be stored before Countdown runs, as it reads spareName. The
            // direct call puts the real seconds in at once, so "00" is not seen before the
            // behaviour first runs.
            line->spareName = text;
            line->behaviour = &Countdown;
            Countdown(*line);
        }
        y += kLineStep;
    }

    GoButton* go = CreateGoButton(1, kGoX, kGoY, GoButtonMode::DisplayCheck);
    go->opacity.Set(100);
}

} // namespace z3
