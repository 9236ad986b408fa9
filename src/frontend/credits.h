#pragma once

namespace z3 {

// One credits page into g_layers.main and g_layers.overlay (its letters and heads). The page
// writes ScreenResult 5 when it is done and 4 when the player leaves the credits.
void BuildCreditsPage(int page);
// The page after `page`: the next whose entry in the credits page table is not empty, past 19
// back to 0 (and then `allSeen` is set).
int CreditsPageAfter(int page, bool& allSeen);

} // namespace z3
