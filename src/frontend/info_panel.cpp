#include "frontend/info_panel.h"

#include "core/game_state.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "input/key_code.h"

namespace z3 {

void BuildInfoPanel() { EnsureLayer(g_layers.infoPanel); }

void InfoPanelStep() {
    if (g_input.IsPressed(keys::F1)) {
        g_input.Take(keys::F1);
        g_game.InfoPanelVisible = !g_game.InfoPanelVisible;
    }
    if (g_layers.infoPanel) g_layers.infoPanel->Update();
}

} // namespace z3
