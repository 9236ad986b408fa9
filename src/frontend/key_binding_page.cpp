// The KEYS page of the options: each player's four bindings, caught from whatever the player
// presses next, their auto-repeat DELAY and the mouse speed.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/settings_file.h"
#include "frontend/menu_button.h"
#include "frontend/option_chooser.h"
#include "frontend/options_grid.h"
#include "frontend/options_pages.h"
#include "gfx/screen_layers.h"
#include "input/binding_capture.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/key_bindings.h"

namespace z3 {

namespace {

constexpr std::uint32_t kKeysReturnCode = 23;
constexpr std::int32_t kRows = 7;
constexpr std::int32_t kBottomGap = 20;
constexpr std::int32_t kButtonPadding = 12;
constexpr std::int32_t kLongestKeyName = 11;

struct BindingRow {
    const char* label;
    PlayerKeyAction action;
};
constexpr BindingRow kBindingRows[] = {
    {"LEFT", kKeyLeft}, {"RIGHT", kKeyRight}, {"PERMUTE", kKeyPermute}, {"DOWN", kKeyDown}};
constexpr std::int32_t kFirstBindingRow = 1, kDelayRow = 5, kMouseSpeedRow = 6;

// The page's one capture, kept by an invisible object of the page so that leaving the page in any
// way (even the flow clearing the layer mid-capture) hands the mouse back.
class CaptureKeeper : public ScreenObject {
public:
    CaptureKeeper() : capture(g_input, g_devices.mouse) { visible = false; }
    ~CaptureKeeper() override {
        if (capture.state() == BindingCapture::State::Waiting) {
            g_devices.mouse.LeaveMouseSteering();
            g_input.ClearAllQueues();
        }
        if (current == this) current = nullptr;
    }
    BindingCapture capture;
    static inline CaptureKeeper* current = nullptr;
};

std::uint8_t& BindingOf(const ScreenObject& button) {
    const auto tag = static_cast<std::size_t>(button.tag - 1);
    return g_settings.playerKeys[tag / 4][tag % 4];
}

bool ButtonDown() { return g_input.IsPressed(keys::MouseB1); }

void BindingIdle(ScreenObject& object);

// After a capture the button rests until mouse button 1 is up, so that a click bound as a key
// does not start the next capture at once.
void BindingSettle(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    button.glowTarget = 0;
    StepCellGlow(button);
    if (!ButtonDown()) button.behaviour = &BindingIdle;
}

void BindingWaiting(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    // Blinks while it waits: the glow runs up to full and back down again.
    if (button.glow == button.glowTarget) button.glowTarget = button.glowTarget == 100 ? 0 : 100;
    StepCellGlow(button);
    CaptureKeeper* keeper = CaptureKeeper::current;
    if (!keeper) {
        button.behaviour = &BindingSettle;
        return;
    }
    switch (keeper->capture.Step()) {
    case BindingCapture::State::Bound:
        BindingOf(button) = keeper->capture.code();
        button.label.SetText(std::string(KeyName(keeper->capture.code())));
        button.behaviour = &BindingSettle;
        break;
    case BindingCapture::State::Cancelled: button.behaviour = &BindingSettle; break;
    default: break;
    }
}

void BindingPressed(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    StepCellGlow(button);
    if (!button.MouseOver()) {
        button.behaviour = &BindingIdle;
    } else if (!ButtonDown()) {
        CaptureKeeper* keeper = CaptureKeeper::current;
        if (!keeper || keeper->capture.state() == BindingCapture::State::Waiting) {
            button.behaviour = &BindingIdle;
            return;
        }
        keeper->capture.Start();
        button.glowTarget = 100;
        button.behaviour = &BindingWaiting;
    }
}

void BindingIdle(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    const bool over = button.MouseOver();
    button.glowTarget = over ? 100 : 0;
    StepCellGlow(button);
    if (over && ButtonDown()) button.behaviour = &BindingPressed;
}

void BindingAppear(ScreenObject& object) {
    if (StepMenuSlide(object)) object.behaviour = &BindingIdle;
}

template <std::size_t N> ChooserSpec NamedChoices(const std::array<NamedValue, N>& options, std::uint32_t current) {
    ChooserSpec spec{ChooserKind::Arrows, false, {}, {}, static_cast<std::int32_t>(current)};
    for (const NamedValue& option : options) {
        spec.labels.emplace_back(option.name);
        spec.values.push_back(static_cast<std::int32_t>(option.value));
    }
    return spec;
}

template <std::size_t N> std::int32_t WidestChoice(const std::array<NamedValue, N>& options) {
    std::int32_t widest = 0;
    for (const NamedValue& option : options) widest = std::max(widest, MenuTextWidth(option.name));
    return widest;
}

} // namespace

void BuildKeysOptionsPage() {
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    LoadOptionsPictures();
    AddTitleLabel(layer, "KEYS");
    CaptureKeeper::current = layer.Make<CaptureKeeper>();

    std::int32_t labelWidth = MenuTextWidth("MOUSE SP");
    for (const BindingRow& row : kBindingRows) labelWidth = std::max(labelWidth, MenuTextWidth(row.label));
    labelWidth += kLabelColumnPadding;
    const std::int32_t playerWidth = std::max({MenuTextWidth(std::string(kLongestKeyName, 'W')) + kButtonPadding,
                                               ChooserColumnWidth(ChooserKind::Arrows, WidestChoice(kDelayOptions)),
                                               ChooserColumnWidth(ChooserKind::Arrows, WidestChoice(kMouseSpeedOptions))});
    const std::array<std::int32_t, 3> widths{labelWidth, playerWidth, playerWidth};
    const GridLayout grid = LayOutGrid(widths, GridFirstRowY(kRows, kBottomGap));

    AddGridCell(layer, "PLAYER1", grid.columnX[1], grid.RowY(0), playerWidth, false, 0, kRows);
    AddGridCell(layer, "PLAYER2", grid.columnX[2], grid.RowY(0), playerWidth, false, 0, kRows);

    for (std::int32_t i = 0; i < std::int32_t(std::size(kBindingRows)); ++i) {
        const BindingRow& row = kBindingRows[i];
        const std::int32_t r = kFirstBindingRow + i, y = grid.RowY(r);
        AddGridCell(layer, row.label, grid.columnX[0], y, labelWidth, false, r, kRows);
        for (std::size_t player = 0; player < 2; ++player) {
            const std::string name(KeyName(g_settings.playerKeys[player][row.action]));
            MenuButton* button = AddGridCell(layer, name, grid.columnX[1 + player], y, playerWidth, true, r, kRows);
            button->tag = BindingTag(player, row.action);
            button->behaviour = &BindingAppear;
        }
    }

    AddGridCell(layer, "DELAY", grid.columnX[0], grid.RowY(kDelayRow), labelWidth, false, kDelayRow, kRows);
    for (std::size_t player = 0; player < 2; ++player) {
        OptionChooser* delay = AddOptionChooser(layer, NamedChoices(kDelayOptions, g_settings.playerDelay[player]),
                                                grid.columnX[1 + player], grid.RowY(kDelayRow), playerWidth, kDelayRow, kRows);
        delay->setter = [player](std::int32_t ms) { g_settings.playerDelay[player] = static_cast<std::uint32_t>(ms); };
    }

    AddGridCell(layer, "MOUSE SP", grid.columnX[0], grid.RowY(kMouseSpeedRow), labelWidth, false, kMouseSpeedRow, kRows);
    OptionChooser* speed = AddOptionChooser(layer, NamedChoices(kMouseSpeedOptions, g_settings.mouseSpeed),
                                            grid.columnX[1], grid.RowY(kMouseSpeedRow), playerWidth, kMouseSpeedRow, kRows);
    speed->setter = [](std::int32_t percent) {
        g_settings.mouseSpeed = static_cast<std::uint32_t>(percent);
        g_devices.mouse.SetSpeed(g_settings.mouseSpeed);
    };

    AddReturnButton(layer, kKeysReturnCode);
    AddPageController(layer);
}

} // namespace z3
