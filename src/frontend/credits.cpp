#include "frontend/credits.h"

#include "core/game_state.h"

namespace z3 {

void BuildCreditsPage(int) { ScreenResult = 4; }

int CreditsPageAfter(int page, bool& allSeen) {
    if (++page > 19) {
        page = 0;
        allSeen = true;
    }
    return page;
}

} // namespace z3
