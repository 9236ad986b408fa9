#include "frontend/player_selection.h"

namespace z3 {

void BuildPlayerSelection() {}

} // namespace z3
