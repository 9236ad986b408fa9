// The KEYS page of the options: each player's four bindings, caught from whatever the player
// presses next, their auto-repeat DELAY, the mouse speed, a pad's standard keys for a player and
// whether pads rumble. A binding on a pad SDL knows shows the pad's own name ("A", "LB").
#include <algorithm>
#include <array>
#include <string>
#include <mutex>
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
#include "input/pad_menu.h"
#include "input/pad_names.h"

namespace z3 {

namespace {

constexpr std::uint32_t kKeysReturnCode = 23;
constexpr std::int32_t kRows = 9;
constexpr std::int32_t kBottomGap = 20;
constexpr std::int32_t kButtonPadding = 12;
// Key names have up to 11 characters, pad names up to 13 ("R STICK RIGHT"), the widest a "W".
constexpr std::int32_t kLongestKeyName = 11;

struct BindingRow {
    const char* label;
    PlayerKeyAction action;
};
constexpr BindingRow kBindingRows[] = {
    {"LEFT", kKeyLeft}, {"RIGHT", kKeyRight}, {"PERMUTE", kKeyPermute}, {"DOWN", kKeyDown}};
constexpr std::int32_t kFirstBindingRow = 1, kDelayRow = 5, kMouseSpeedRow = 6, kPadRow = 7, kRumbleRow = 8;
constexpr std::array<const char*, 2> kPadButtonLabels{"USE PAD 1", "USE PAD 2"};
constexpr std::int32_t kUsePadTag = 100;  // past the binding buttons' tags

// The binding buttons of the page by [player][action], so the pad keys can relabel them.
std::array<std::array<MenuButton*, 4>, 2> g_bindingButtons{};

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
    g_padMenu.Offer(button);
    button.glowTarget = 0;
    StepCellGlow(button);
    if (!ButtonDown()) button.behaviour = &BindingIdle;
}

void BindingWaiting(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    g_padMenu.Offer(button);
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
        button.label.SetText(BindingName(keeper->capture.code()));
        button.behaviour = &BindingSettle;
        break;
    case BindingCapture::State::Cancelled: button.behaviour = &BindingSettle; break;
    default: break;
    }
}

void BindingPressed(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    StepCellGlow(button);
    if (!OfferPointed(button)) {
        button.behaviour = &BindingIdle;
    } else if (!ClickHeld(button)) {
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

// The glow follows the pointer (or a pad's focus); true once mouse button 1 (or the pad's A) goes
// down over the button.
bool PressedOver(MenuButton& button) {
    const bool over = OfferPointed(button);
    button.glowTarget = over ? 100 : 0;
    StepCellGlow(button);
    return over && ClickHeld(button);
}

void BindingIdle(ScreenObject& object) {
    if (PressedOver(static_cast<MenuButton&>(object))) object.behaviour = &BindingPressed;
}

void BindingAppear(ScreenObject& object) {
    if (StepMenuSlide(object)) object.behaviour = &BindingIdle;
}

// A click on a player's USE PAD button gives him the pad's standard keys: the pad of joystick 1
// for player 1, of joystick 2 for player 2. A pad plugged into the other joystick that the other
// player does not play with moves to his at once.
void UsePadIdle(ScreenObject& object);

void UsePadPressed(ScreenObject& object) {
    auto& button = static_cast<MenuButton&>(object);
    StepCellGlow(button);
    if (!OfferPointed(button)) {
        button.behaviour = &UsePadIdle;
        return;
    }
    if (ClickHeld(button)) return;
    const auto player = static_cast<std::size_t>(button.tag - kUsePadTag);
    // A pad already plugged in that nobody else plays with becomes this player's at once.
    {
        std::lock_guard lock(inputLock);
        MovePadToSlot(g_devices, g_settings, static_cast<int>(player));
    }
    const PlayerKeys keys = PadDefaultKeys(static_cast<int>(player));
    const std::array<KeyCode, 4> codes{keys.left, keys.right, keys.permute, keys.down};
    for (std::size_t action = 0; action < codes.size(); ++action) {
        g_settings.playerKeys[player][action] = codes[action];
        if (MenuButton* binding = g_bindingButtons[player][action]) binding->label.SetText(BindingName(codes[action]));
    }
    button.behaviour = &UsePadIdle;
}

void UsePadIdle(ScreenObject& object) {
    if (PressedOver(static_cast<MenuButton&>(object))) object.behaviour = &UsePadPressed;
}

void UsePadAppear(ScreenObject& object) {
    if (StepMenuSlide(object)) object.behaviour = &UsePadIdle;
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
    g_bindingButtons = {};

    std::int32_t labelWidth = std::max({MenuTextWidth("MOUSE SP"), MenuTextWidth("PAD KEYS"), MenuTextWidth("RUMBLE")});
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
            const std::string name = BindingName(g_settings.playerKeys[player][row.action]);
            MenuButton* button = AddGridCell(layer, name, grid.columnX[1 + player], y, playerWidth, true, r, kRows);
            button->tag = BindingTag(player, row.action);
            button->behaviour = &BindingAppear;
            g_bindingButtons[player][row.action] = button;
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

    AddGridCell(layer, "PAD KEYS", grid.columnX[0], grid.RowY(kPadRow), labelWidth, false, kPadRow, kRows);
    for (std::size_t player = 0; player < 2; ++player) {
        MenuButton* use = AddGridCell(layer, kPadButtonLabels[player], grid.columnX[1 + player], grid.RowY(kPadRow),
                                      playerWidth, true, kPadRow, kRows);
        use->tag = kUsePadTag + static_cast<std::int32_t>(player);
        use->behaviour = &UsePadAppear;
    }

    AddGridCell(layer, "RUMBLE", grid.columnX[0], grid.RowY(kRumbleRow), labelWidth, false, kRumbleRow, kRows);
    ChooserSpec rumbleSpec{ChooserKind::Click, true, {"ON", "OFF"}, {0, 1}, g_settings.rumbleOff};
    OptionChooser* rumble = AddOptionChooser(layer, std::move(rumbleSpec), grid.columnX[1], grid.RowY(kRumbleRow),
                                             playerWidth, kRumbleRow, kRows);
    rumble->setter = [](std::int32_t off) { g_settings.rumbleOff = static_cast<std::uint16_t>(off); };

    AddReturnButton(layer, kKeysReturnCode);
    AddPageController(layer);
}

} // namespace z3
