#pragma once
// Runs a menu page frame by frame as the title menu does, without a window: the mouse device moves
// the pointer and presses its buttons, the key records are updated, the menu layer is updated.
// The settings, the key records and the layers are put back afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/menu_button.h"
#include "frontend/option_chooser.h"
#include "gfx/hit_test.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/mouse_cursor.h"
#include "input/pad_menu.h"

namespace z3::testing_pages {

constexpr std::uint32_t kFrameMs = 10;

class PageDriver {
public:
    PageDriver() : saved_(g_settings) {
        ResetInputForScreen(g_input);
        g_input.SetTextEntryMode(false);
        g_layers.menu.Clear();
        ScreenResult = 0;
    }
    ~PageDriver() {
        g_layers.menu.Clear();
        g_layers.pauseMenu.reset();
        g_layers.infoPanel.reset();
        g_input.SetTextEntryMode(false);
        g_devices.mouse.LeaveMouseSteering();
        g_input.ResetAll();
        g_settings = saved_;
        ScreenResult = 0;
    }
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    // One screen frame of `ms`: the pointer as the frame sees it, the key records, then `layer`.
    void Frames(int count, ObjectLayer& layer = g_layers.menu, std::uint32_t ms = kFrameMs) {
        for (int i = 0; i < count; ++i) {
            g_clock.frameDelta = ms;
            g_framePointer = PointerForFrame(g_devices.mouse);
            g_input.UpdateScreen(ms);
            g_padMenu.Step(g_input, ms, g_framePointer, g_devices.mouse.steering() || g_input.textEntryMode());
            layer.Update();
        }
    }
    // Long enough for every object of a page to have slid into place.
    void Settle(ObjectLayer& layer = g_layers.menu) { Frames(150, layer); }

    static void PointAt(std::int32_t x, std::int32_t y) { g_devices.mouse.PlaceAt(x, y); }
    static void Button(bool down) { g_devices.mouse.Button(1, down); }
    // Press and release over (x, y), a frame each.
    void Click(std::int32_t x, std::int32_t y, ObjectLayer& layer = g_layers.menu) {
        PointAt(x, y);
        Button(true);
        Frames(1, layer);
        Button(false);
        Frames(2, layer);
    }
    void Tap(KeyCode code, ObjectLayer& layer = g_layers.menu) {
        g_input.Press(code, 0, 0);
        g_input.Release(code, 0, 0);
        Frames(2, layer);
    }

    // The objects of a kind in the layer, in creation order.
    template <class T> static std::vector<T*> All(ObjectLayer& layer = g_layers.menu) {
        std::vector<T*> found;
        for (std::size_t i = 0; i < layer.size(); ++i)
            if (auto* o = dynamic_cast<T*>(layer.GetAt(i))) found.push_back(o);
        return found;
    }
    // The menu button showing `text` (the first one).
    static MenuButton* Cell(const std::string& text) {
        for (MenuButton* b : All<MenuButton>())
            if (b->label.text == text) return b;
        return nullptr;
    }

private:
    GameSettings saved_;
};

} // namespace z3::testing_pages
