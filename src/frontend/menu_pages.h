#pragma once

namespace z3 {

// The five pages of the title menu, built into g_layers.menu (the flow clears it first).
enum class MenuPage { Title, OnePlayer, TwoPlayers, Options, Network };

void BuildMenuPage(MenuPage page);

} // namespace z3
