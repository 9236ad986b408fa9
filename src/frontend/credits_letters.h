#pragma once
#include <cstdint>

#include "gfx/text_object.h"

namespace z3 {

class ObjectLayer;

inline constexpr std::int32_t kCreditsLetterId = 1207;
inline constexpr int kCreditsEntranceEffects = 17;
inline constexpr int kCreditsExitEffects = 9;

// One letter of a credits page, an object of its own: it comes in with one of seventeen entrance
// effects, flashes, rests with a slight jitter while the page is read, and leaves with one of
// nine exit effects (its exit behaviour). Every chance it takes comes from MatchRandom.
class CreditsLetter : public TextObject {
public:
    static void Enter(ScreenObject& self);
    static void Flash(ScreenObject& self);
    static void Rest(ScreenObject& self);
    static void StartExit(ScreenObject& self);
    static void Leave(ScreenObject& self);

    bool rests() const { return resting; }

    char character = ' ';
    std::int32_t targetX = 0, targetY = 0;
    std::int32_t index = 0;       // in reading order, or shuffled for entrances 14 and 16
    std::int32_t slot = 0;        // the page's line slot
    std::int32_t column = 0, lineLength = 0;
    std::int32_t entrance = 0, exit = 0;

    // The effect under way, in 10-ms ticks.
    std::int32_t tick = 0, ticks = 0;
    std::int32_t startX = 0, startY = 0;
    std::int32_t angle = 0, turn = 0;
    std::int32_t radius = 0, radiusStart = 0, radiusStep = 0;
    std::int32_t velocityX = 0, velocityY = 0;
    std::int32_t jitterY = 0;
    bool entered = false;
    bool resting = false;

    // Puts the letter at the start of its entrance.
    void SetUpEntrance();

private:
    void EnterTick();
    void SetUpExit();
    bool LeaveTick();  // false once the letter has gone
    void Jitter();
    void ShowRandomCharacter();
    void ShowOwnCharacter();
};

// A letter of the credits font at its place (x, y in screen pixels, depth 500) in `layer`, its
// entrance under way.
CreditsLetter* AddCreditsLetter(ObjectLayer& layer, char character, std::int32_t x, std::int32_t y,
                                std::int32_t slot, std::int32_t column, std::int32_t lineLength, std::int32_t index,
                                std::int32_t entrance, std::int32_t exit);

// A letter that rests, or any object whose behaviour has ended: the page may start counting.
bool RestsOrFinished(const ScreenObject& object);

} // namespace z3
