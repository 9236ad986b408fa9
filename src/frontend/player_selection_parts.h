#pragma once
// The pieces of the player selection, each an object (or a few) with the behaviour that keeps it
// in step with the selection state in g_game: heads, preview, counters, info lines with the
// spoken names, beaten marks, ratings, bonus panels, the decoration and the screen's controller.
#include <cstdint>
#include <string>

#include "gfx/object_layer.h"

namespace z3 {

// The three columns of the screen.
enum class SelectionSide : std::int32_t { Player1 = 0, Arena = 1, Player2 = 2 };

// The side's current value: a character, or the arena; -1 for none.
int SideValue(SelectionSide side);
// Its total: 19 characters, or the arena count.
int SideTotal(SelectionSide side);
// A value is shown when there is one; on the host, player 2's only once the joining player is here.
bool SideKnown(SelectionSide side);
// "07/19", or "??/19" while the value is unknown.
std::string CounterText(SelectionSide side);

// The twenty arena previews, one frame each, from the names of "MiniBackgroundFileName.ini", as
// the group "MINI-BACKGROUND_ANIM".
bool LoadArenaPreviews();

void AddPicture(ObjectLayer& layer, const char* picture, std::int32_t x, std::int32_t y);
void AddTurningVortex(ObjectLayer& layer, std::int32_t x, std::int32_t y);
void AddSwayingDecor(ObjectLayer& layer);
void AddHeadSwirl(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side);
void AddHead(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side, bool border);
void AddArenaPreview(ObjectLayer& layer, std::int32_t x, std::int32_t y);
void AddCounter(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side);
void AddInfoPlate(ObjectLayer& layer, std::int32_t x, std::int32_t y);
// The large line shows a character's or the arena's first text, the small one the second; a
// character's large line also speaks the name when it changes.
void AddInfoLine(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side, bool large);
void AddBeatenMark(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side);
void AddTitlePlate(ObjectLayer& layer, std::int32_t x, std::int32_t y);
void AddTitle(ObjectLayer& layer, std::int32_t x, std::int32_t y);
void AddRatings(ObjectLayer& layer, std::int32_t x, SelectionSide side);
void AddBonusPanel(ObjectLayer& layer, std::int32_t left, std::int32_t top, SelectionSide side);
// The invisible controller: the other machine's choices, and the tester keys F4, F5 and F7.
void AddSelectionController(ObjectLayer& layer);

} // namespace z3
