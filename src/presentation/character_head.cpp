/*
 * Shows a character's head that bobs gently and switches between a looping rest pose and short
 * animations. AddCharacterHead loads the pictures, draws the random starting values and sets Rest
 * as the behaviour. Rest decides when to call Play, which hands over to Playing; Playing counts
 * frames down and returns through StartRest. Both behaviours call Bob, so the movement carries on
 * across the change.
 */
#include "presentation/character_head.h"

#include <algorithm>

#include "core/angle_math.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/object_layer.h"
#include "widgets/scene_pictures.h"

namespace z3 {

namespace {

constexpr const char* kHeadFolder = "TEXTURE/HEADS/";
constexpr PictureCut kHeadSheet{4, 96, 96, 2};
constexpr std::int32_t kHeadFrames = 4;
constexpr std::uint32_t kRestFrameMs = 500;   // the rest pose breathes slowly
constexpr std::uint32_t kGrimaceFrameMs = 150;
constexpr std::int32_t kGrimaceRounds = 2;    // a grimace runs through its frames twice
constexpr std::uint32_t kBobStepMs = 20;
constexpr std::int32_t kBobPixels = 3;

// The cast is unchecked, so the behaviours below may only be set on objects made as CharacterHead.
CharacterHead& AsHead(ScreenObject& o) { return static_cast<CharacterHead&>(o); }

// A range of 0 gives 0 without a draw, which also avoids a modulo by zero. Other calls advance
// MatchRandom, so adding or reordering them changes every later result.
std::uint32_t Roll(std::uint32_t range) { return range ? MatchRandom.Next() % range : 0; }

} // namespace

std::string HeadAnimationName(std::int32_t character, std::int32_t animation) {
    return "PERSO" + std::to_string(character) + "_ANIM_" + std::to_string(animation);
}

// An unknown character loads nothing. A negative boost in the table counts as 0, since it would
// turn into a huge number when made unsigned.
std::int32_t LoadHeadAnimations(std::int32_t character) {
    if (character < 0 || static_cast<std::size_t>(character) >= kCharacterCount) return 0;
    const auto c = static_cast<std::size_t>(character);
    const auto boost = static_cast<std::uint32_t>(std::max(g_tables.headAlphaBoost[c], 0));
    std::int32_t loaded = 0;
    for (std::int32_t a = 0; a < g_tables.headAnimCount[c]; ++a) {
        const std::string& file = g_tables.headAnimName[c][static_cast<std::size_t>(a)];
        // Head animations are stored without alpha, their mask NAMEM.PCX beside them.
        if (LoadFolderPicture(kHeadFolder, file, file + "M.PCX", HeadAnimationName(character, a), kHeadSheet, boost)) {
            ++loaded;
        }
    }
    return loaded;
}

CharacterHead* AddCharacterHead(ObjectLayer& layer, std::int32_t character, CharacterHead::Mood mood, std::int32_t x,
                                std::int32_t y, std::int32_t depth) {
    LoadHeadAnimations(character);
    auto* head = layer.Make<CharacterHead>();
    head->character = character;
    // An unknown character gets a count of 0, so Play refuses every request.
    head->animationCount = character >= 0 && static_cast<std::size_t>(character) < kCharacterCount
                               ? g_tables.headAnimCount[static_cast<std::size_t>(character)]
                               : 0;
    head->mood = mood;
    head->Place(x, y, depth);
    head->restY = y;
    head->phase = static_cast<std::int32_t>(Roll(360));
    head->phaseSpeed = 1 + static_cast<std::int32_t>(Roll(2));
    // Roll(5) gives 0 to 4 and 4 wraps to 0, so frame 0 comes up about twice as often as each
    // other frame.
    head->SetImage(HeadAnimationName(character, 0), static_cast<std::int32_t>(Roll(5)) % kHeadFrames);
    head->frameTimer.period = kRestFrameMs;
    head->timer2.period = kBobStepMs;
    head->behaviour = &CharacterHead::Rest;
    if (mood == CharacterHead::Mood::Grimacing) {
        head->timer3.period = 2000 + Roll(10000);
    } else {
        // Restless heads start their first animation at once.
        head->timer3.period = 0;
    }
    return head;
}

bool CharacterHead::Play(std::int32_t which) {
    if (!resting_ || which < 0 || which >= animationCount) return false;
    resting_ = false;
    animation = which;
    SetImage(HeadAnimationName(character, which), 0);
    frameTimer.period = kGrimaceFrameMs;
    // Frame 0 is already showing, so 4 * 2 - 1 = 7 changes remain. The eighth step ends the
    // animation, after about 8 * 150 = 1200 ms.
    framesLeft = kHeadFrames * kGrimaceRounds - 1;
    behaviour = &CharacterHead::Playing;
    return true;
}

void CharacterHead::Bob() {
    const std::uint32_t steps = timer2.Step();
    if (steps == 0) return;
    ValueAnimator::AdvanceCyclic(phase, steps, phaseSpeed, 0, 360);
    // Measured from restY rather than from the current position, so the rounding of each step
    // cannot add up to a drift.
    posY.current = restY + RotateY(kBobPixels, phase);
}

void CharacterHead::StartRest() {
    resting_ = true;
    animation = 0;
    SetImage(HeadAnimationName(character, 0), 0);
    frameTimer.period = kRestFrameMs;
    behaviour = &CharacterHead::Rest;
}

// Starts a new wait of 2000 to 11999 ms from zero.
void CharacterHead::DrawReactionPeriod() {
    timer3.accumulated = 0;
    timer3.period = 2000 + Roll(10000);
}

void CharacterHead::Rest(ScreenObject& self) {
    CharacterHead& head = AsHead(self);
    head.Bob();
    head.AnimateFrames();
    // Clearing the flag makes one request give one animation; it is used up even if the head has
    // no animation 2. Playing does not read it, so a request made meanwhile waits for the next
    // rest.
    if (head.listensToWake && g_game.titleHeadWake) {
        g_game.titleHeadWake = false;
        head.Play(2);
        return;
    }
    if (!head.timer3.Expired()) return;
    // A restless head may also draw animation 0, which then runs at the faster grimace pace.
    if (head.mood == Mood::Restless) {
        head.Play(static_cast<std::int32_t>(Roll(static_cast<std::uint32_t>(head.animationCount))));
        return;
    }
    // Now and then a grimace: any animation but the rest pose.
    if (head.animationCount > 1) head.Play(1 + static_cast<std::int32_t>(Roll(static_cast<std::uint32_t>(head.animationCount - 1))));
    head.DrawReactionPeriod();
}

void CharacterHead::Playing(ScreenObject& self) {
    CharacterHead& head = AsHead(self);
    head.Bob();
    const std::uint32_t steps = head.frameTimer.Step();
    // Steps are taken one by one, so a long frame still ends the animation at the right count;
    // steps left over after that are dropped.
    for (std::uint32_t i = 0; i < steps; ++i) {
        if (head.framesLeft-- <= 0) {
            head.StartRest();
            return;
        }
        head.NextFrame();
    }
}

} // namespace z3
