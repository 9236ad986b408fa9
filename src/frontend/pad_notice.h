#pragma once

namespace z3 {

// The match's pause while a player's pad is unplugged, built into g_layers.pauseMenu (made when
// missing, emptied first): a panel with "Player N's pad is gone" and "Plug a pad in", or, once a
// pad is back (`padBack`), "Press a key to play on".
void OpenPadNotice(int playerNumber, bool padBack);

} // namespace z3
