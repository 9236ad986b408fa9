#include "frontend/pad_notice.h"

#include <string>

#include "core/lookup_tables.h"
#include "frontend/menu_pictures.h"
#include "frontend/options_text.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"

namespace z3 {

namespace {

constexpr std::int32_t kCentreX = 320, kCentreY = 240;
constexpr const char* kFont = "FONT-3";
constexpr const char* kMeshPrefix = "PAD-NOTICE-TEXT";
// "FONT-3" cells are 16 x 23; at 60 % the longest line is about 220 pixels.
constexpr std::int32_t kTextScaleX = 60, kTextScaleY = 80;
// The exit menu's 124 x 124 panel, stretched to hold two lines.
constexpr std::int32_t kPanelScaleX = 210, kPanelScaleY = 60;
constexpr std::int32_t kLineOffset = 14;  // above and below the centre
constexpr std::size_t kShade = 6;
constexpr std::size_t kWarningRow = 0, kHintRow = 4;  // red for what is wrong, green for the way on
constexpr std::int32_t kModulate = 3;

constexpr ScreenPicture kPanelPicture{"EXIT-MENU-FOND", 93, nullptr};

void AddLine(ObjectLayer& layer, unsigned number, std::int32_t offsetY, std::size_t shadeRow,
                    const std::string& text) {
    auto* line = layer.Make<TextObject>();
    SetUpScreenText(*line, kFont, kMeshPrefix, number, kTextScaleX, kTextScaleY);
    line->screenSpace = true;
    line->centreX = true;
    line->centreY = true;
    line->Place(kCentreX, kCentreY + offsetY);
    line->colour = 0xFF000000u | ShadePalette[shadeRow][kShade];
    line->colourMode = kModulate;
    line->SetText(text);
}

} // namespace

void OpenPadNotice(int playerNumber, bool padBack) {
    LoadScreenPicture(kPanelPicture);
    ObjectLayer& layer = EnsureLayer(g_layers.pauseMenu);
    layer.Clear();

    ScreenObject* panel = layer.Make();
    panel->screenSpace = true;
    panel->SetImage(kPanelPicture.group);
    panel->Place(kCentreX, kCentreY);
    panel->separateScale = true;
    panel->scale.Set(kPanelScaleX);
    panel->scaleY.Set(kPanelScaleY);

    AddLine(layer, 0, -kLineOffset, kWarningRow, "Player " + std::to_string(playerNumber) + "'s pad is gone");
    AddLine(layer, 1, kLineOffset, kHintRow, padBack ? "Press a key to play on" : "Plug a pad in");
}

} // namespace z3
