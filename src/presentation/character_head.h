#pragma once
#include <cstdint>
#include <string>

#include "gfx/screen_object.h"

namespace z3 {

class ObjectLayer;

// The animated head of a character outside the match: its animations "PERSO%1_ANIM_%2" (the
// character, the animation number) from "HeadAnimFileName.ini", each a sheet of four frames.
// Animation 0 is the rest pose it loops between grimaces.
class CharacterHead : public ScreenObject {
public:
    enum class Mood {
        Grimacing,  // rests, grimaces now and then, and on request (the title scene)
        Restless,   // plays one animation after the other, each chosen at random (the versus screen)
    };

    // Plays animation `animation` once when the head rests; false (and nothing happens) when it is
    // busy or has no such animation.
    bool Play(std::int32_t animation);
    bool resting() const { return resting_; }

    std::int32_t character = 0;
    std::int32_t animationCount = 0;
    std::int32_t animation = 0;
    Mood mood = Mood::Grimacing;
    // Rest-pose bobbing: an angle and its speed in degrees per 20-ms step.
    std::int32_t phase = 0;
    std::int32_t phaseSpeed = 1;
    std::int32_t restY = 0;
    // Set by the title menu's EXIT button (g_game.titleHeadWake); read by the head that listens.
    bool listensToWake = false;

    // Behaviours: the rest pose (with the grimace timer), one animation playing.
    static void Rest(ScreenObject& self);
    static void Playing(ScreenObject& self);

private:
    void Bob();
    void StartRest();
    void DrawReactionPeriod();

    bool resting_ = true;
    std::int32_t framesLeft = 0;
};

// The sprite group of one head animation.
std::string HeadAnimationName(std::int32_t character, std::int32_t animation);
// Loads every animation of a character (with its alpha boost); the number loaded.
std::int32_t LoadHeadAnimations(std::int32_t character);

// A head at (x, y, depth) at the back of `layer`, its animations loaded. Its first frame, bobbing
// phase and speed are drawn from MatchRandom.
CharacterHead* AddCharacterHead(ObjectLayer& layer, std::int32_t character, CharacterHead::Mood mood, std::int32_t x,
                                std::int32_t y, std::int32_t depth);

} // namespace z3
