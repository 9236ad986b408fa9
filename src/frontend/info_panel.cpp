#include "frontend/info_panel.h"

#include <algorithm>
#include <memory>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/lookup_tables.h"
#include "data/settings_file.h"
#include "frontend/menu_pictures.h"
#include "frontend/options_text.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "net/net_screens.h"
#include "widgets/edit_field.h"

namespace z3 {

namespace {

constexpr const char* kFont = "FONT-3";
constexpr const char* kMeshPrefix = "GAME-INFO-TEXT";
constexpr const char* kBarGroup = "GAME-INFO-FOND";
constexpr const char* kBarFolder = "TEXTURE/GAME/";
constexpr const char* kZoneGroup = "GAME-INFO-ZONE-FOND";

// The bar hangs from above the screen's top edge and is wider than the screen, so its ends never
// show; the items sit on its visible part.
constexpr std::int32_t kBarWidth = 660, kBarHeight = 59;
constexpr std::int32_t kBarCentreY = 12;
constexpr std::int32_t kItemY = 13;
constexpr std::int32_t kZoneBeforeValue = 6;
// "FONT-3" cells are 16 x 23; the items are drawn smaller to fit their places.
constexpr std::int32_t kTextScaleX = 60, kTextScaleY = 70;
constexpr std::int32_t kDimmed = 40;          // opacity of "Demo (F2)" where F2 does nothing
constexpr std::uint32_t kLargestFps = 999;
constexpr std::uint32_t kLargestMs = 9999;
constexpr std::int32_t kModulate = 3;
constexpr std::uint32_t kLabelColour = 0xFF000000u; // | a pale blue from the shade palette
constexpr std::size_t kLabelHue = 7, kLabelShade = 7, kValueHue = 2, kValueShade = 6;

enum class Item { Label, NetLabel, Demo, Fps, Ping, Latency };

struct InfoItem {
    std::int32_t x;
    const char* text;  // the fixed text; values start empty
    Item kind;
};

// The network figures and their labels show only in a network match: elsewhere they would be
// names without values.
constexpr InfoItem kItems[] = {
    {10, "Demo (F2)", Item::Demo},   {103, "-", Item::Label},       {116, "ScreenShot (F3)", Item::Label},
    {269, "-", Item::Label},         {282, "Fps", Item::Label},     {317, "", Item::Fps},
    {352, "-", Item::NetLabel},      {365, "Ping", Item::NetLabel}, {410, "", Item::Ping},
    {455, "Ms", Item::NetLabel},     {478, "-", Item::NetLabel},    {491, "Latency", Item::NetLabel},
    {566, "", Item::Latency},        {611, "Ms", Item::NetLabel},
};

bool IsValue(Item kind) { return kind == Item::Fps || kind == Item::Ping || kind == Item::Latency; }

// Every item is a text of the panel's layer; its tag says which item it is.
void Refresh(ScreenObject& object) {
    auto& text = static_cast<TextObject&>(object);
    const NetInfoFigures net = NetInfoPanelFigures();
    const bool figures = net.networkMatch && net.figures.published;
    switch (static_cast<Item>(text.tag)) {
    case Item::Demo:
        // A network match whose machines disagree says so in the place of the demo key it lacks.
        if (net.networkMatch && net.desync) {
            text.SetText("DESYNC");
            text.opacity.Set(100);
        } else {
            text.SetText("Demo (F2)");
            text.opacity.Set(g_game.menuActive && !g_settings.DemoMode ? 100 : kDimmed);
        }
        break;
    case Item::Fps: text.SetText(InfoPanelFpsText(g_clock.fps, g_gfx.displayMode.refreshRate)); break;
    case Item::Ping: text.SetText(figures ? InfoPanelMsText(net.figures.pingMs) : ""); break;
    case Item::Latency: text.SetText(figures ? InfoPanelMsText(net.figures.latencyMs) : ""); break;
    case Item::NetLabel: text.visible = net.networkMatch; break;
    case Item::Label: break;
    }
}

void ShowInNetworkMatch(ScreenObject& object) { object.visible = NetInfoPanelFigures().networkMatch; }

ScreenObject* AddPicture(ObjectLayer& layer, const char* group, std::int32_t frame, std::int32_t x, std::int32_t y) {
    ScreenObject* picture = layer.Make();
    picture->screenSpace = true;
    picture->SetImage(group, frame);
    picture->Place(x, y);
    return picture;
}

} // namespace

std::string InfoPanelFpsText(std::uint32_t fps, std::uint32_t refreshRate) {
    if (refreshRate > 0) fps = std::min(fps, refreshRate);
    fps = std::min(fps, kLargestFps);
    return fps == 0 ? std::string() : std::to_string(fps);
}

std::string InfoPanelMsText(std::uint32_t ms) {
    return ms >= 1 && ms <= kLargestMs ? std::to_string(ms) : std::string();
}

void BuildInfoPanel() {
    LoadBarPicture(kBarFolder, kBarGroup, kBarGroup);
    LoadScreenPicture({kZoneGroup, 82, nullptr});
    ObjectLayer& layer = EnsureLayer(g_layers.infoPanel);
    layer.Clear();

    ScreenObject* bar = AddPicture(layer, kBarGroup, kBarMiddle, 320, kBarCentreY);
    if (const TextureEntry* slices = FindTexture(kBarGroup); slices && slices->frameWidth && slices->frameHeight) {
        bar->separateScale = true;
        bar->scale.Set(kBarWidth * 100 / slices->frameWidth);
        bar->scaleY.Set(kBarHeight * 100 / slices->frameHeight);
    }

    unsigned number = 0;
    for (const InfoItem& item : kItems) {
        if (IsValue(item.kind)) {
            ScreenObject* zone = AddPicture(layer, kZoneGroup, 0, item.x - kZoneBeforeValue, kItemY);
            if (item.kind != Item::Fps) zone->behaviour = &ShowInNetworkMatch;
        }
        auto* text = layer.Make<TextObject>();
        SetUpScreenText(*text, kFont, kMeshPrefix, number++, kTextScaleX, kTextScaleY);
        const bool value = IsValue(item.kind);
        text->colour = kLabelColour | (value ? ShadePalette[kValueHue][kValueShade] : ShadePalette[kLabelHue][kLabelShade]);
        text->colourMode = kModulate;
        text->Place(item.x, kItemY);
        text->tag = static_cast<std::int32_t>(item.kind);
        text->SetText(item.text);
        text->behaviour = &Refresh;
    }
}

void InfoPanelStep() {
    if (g_input.IsPressed(keys::F1)) {
        g_input.Take(keys::F1);
        g_game.InfoPanelVisible = !g_game.InfoPanelVisible;
    }
    if (g_layers.infoPanel) g_layers.infoPanel->Update();
}

} // namespace z3
