#include "match/rules/player_board.h"

#include "match/rules/board_effects.h"
#include "match/rules/match.h"

namespace z3 {

int PlayerBoard::GameLevel() const { return match->settings.gameLevel; }
std::uint32_t PlayerBoard::Delta() const { return match->frameDelta; }

void PlayerBoard::Update() {
    StepEffectTimer(*this, Delta());
    if (behaviour) behaviour(*this);
}

void ValueDisplay::Follow(int value, bool pulseAtMax, std::uint32_t delta) {
    changeMs = changeMs > delta ? changeMs - delta : 0;
    if (value != shown) {
        shown = value;
        ++changes;
        changeMs = kDisplayChangeMs;  // the old number fades out, the flash shows, the new one fades in
    }
    pulsing = pulseAtMax;
}

} // namespace z3
