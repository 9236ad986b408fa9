/*
 * Animates single letters of a credits page, each an object whose current phase is held in its
 * behaviour pointer. AddCreditsLetter fills in the place and the effect numbers, then
 * SetUpEntrance picks start values. Enter runs the entrance, Flash lets a burst of brightness die
 * away, and Rest lasts until StartExit, stored as exitBehaviour, hands over to Leave, which ends
 * with a null behaviour. Motion advances in 10 ms steps of timer1, scrambling runs on timer2 and
 * recolouring on timer3. The fields tick, ticks, angle, turn and radius are reused by entrance and
 * exit, so each set-up must run before its first tick.
 */
#include "frontend/credits_letters.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/angle_math.h"
#include "core/lookup_tables.h"
#include "core/random_generator.h"
#include "gfx/object_layer.h"
#include "gfx/text_mesh.h"

namespace z3 {

namespace {

constexpr std::int32_t kW = 640, kH = 480;
constexpr std::int32_t kCentreX = kW / 2, kCentreY = kH / 2;
constexpr std::int32_t kDepth = 500;
constexpr std::int32_t kOutside = 50;        // how far beyond an edge letters start or end
constexpr std::uint32_t kTickMs = 10;
constexpr const char* kFont = "FONT-CREDITSPAGE-1";
constexpr const char* kMeshPrefix = "CREDITS-TEXT";
constexpr std::string_view kScramble = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
// Counted in steps of timer2, whose period is random for each letter, so the same 50 steps last
// between 0.5 s and about 1.5 s.
constexpr std::int32_t kScrambleTicks = 50;
// 200 falling by 10 a tick takes 20 ticks, so the flash lasts 0.2 s.
constexpr std::int32_t kFlashBrightness = 200, kFlashFall = 10;
constexpr std::int32_t kSpinTicks = 20;      // the orbit's spin in place

// Grows with each letter made and is not reset between pages, so a new letter does not take over
// the mesh name of an earlier one.
std::uint32_t g_meshNumber = 0;

// Gives 0 to range - 1. A zero range returns 0 without drawing a number, which also avoids a
// division by zero.
std::int32_t Roll(std::uint32_t range) { return range ? static_cast<std::int32_t>(MatchRandom.Next() % range) : 0; }

// The cast is unchecked, so the behaviours below may only be installed on a CreditsLetter.
CreditsLetter& AsLetter(ScreenObject& o) { return static_cast<CreditsLetter&>(o); }

// A point at `distance` from (cx, cy) in direction `degrees`, screen y growing downwards.
void PlaceAround(ScreenObject& o, std::int32_t cx, std::int32_t cy, std::int32_t distance, std::int32_t degrees) {
    o.posX.current = cx + RotateX(distance, degrees);
    o.posY.current = cy - RotateY(distance, degrees);
}

// Value for tick t of T, from `from` to `to`. The lower bound of 1 on T keeps the interval from
// being empty when ticks is 0.
std::int32_t Lerp(std::int32_t t, std::int32_t T, std::int32_t from, std::int32_t to) {
    return LerpClamped(t, 0, std::max(T, 1), from, to);
}

// The effects that share one motion, a straight line from (startX, startY) to the target with a
// fade-in; they differ only in where they start and how long they take.
bool Linear(int effect) { return effect <= 4 || effect == 8 || effect == 15; }
bool Spiral(int effect) { return effect == 5 || effect == 6 || effect == 10; }
bool Orbit(int effect) { return effect == 12 || effect == 14; }

} // namespace

// Effect numbers outside the tables are clamped, so entrance 20 plays as 16. SetUpEntrance has to
// come last: it reads the target, slot, column, line length and index stored before it, and it
// replaces the position given by Place with the effect's starting point.
CreditsLetter* AddCreditsLetter(ObjectLayer& layer, char character, std::int32_t x, std::int32_t y, std::int32_t slot,
                                std::int32_t column, std::int32_t lineLength, std::int32_t index, std::int32_t entrance,
                                std::int32_t exit) {
    auto* letter = layer.Make<CreditsLetter>();
    letter->id = kCreditsLetterId;
    char mesh[40];
    std::snprintf(mesh, sizeof mesh, "%s%lu", kMeshPrefix, static_cast<unsigned long>(g_meshNumber++));
    letter->SetFont(kFont);
    letter->SetMeshName(mesh);
    CreateTextMesh(mesh, kFont);
    letter->centreX = letter->centreY = true;
    letter->character = character;
    letter->targetX = x;
    letter->targetY = y;
    letter->slot = slot;
    letter->column = column;
    letter->lineLength = lineLength;
    letter->index = index;
    letter->entrance = std::clamp(entrance, 0, kCreditsEntranceEffects - 1);
    letter->exit = std::clamp(exit, 0, kCreditsExitEffects - 1);
    letter->Place(x, y, kDepth);
    letter->timer1.period = kTickMs;
    // A period of 100 to 199 ms, different from letter to letter, so that the letters do not
    // change colour in step.
    letter->timer3.period = 100 + static_cast<std::uint32_t>(Roll(100));
    letter->exitBehaviour = &CreditsLetter::StartExit;
    letter->SetText(std::string(1, character));
    letter->behaviour = &CreditsLetter::Enter;
    letter->SetUpEntrance();
    return letter;
}

// A letter that has left also counts, through its null behaviour. For an object that is not a
// letter the cast gives null, so it holds the answer at false until its behaviour ends.
bool RestsOrFinished(const ScreenObject& object) {
    if (!object.behaviour) return true;
    const auto* letter = dynamic_cast<const CreditsLetter*>(&object);
    return letter && letter->rests();
}

void CreditsLetter::ShowRandomCharacter() { SetText(std::string(1, kScramble[static_cast<std::size_t>(Roll(kScramble.size()))])); }
void CreditsLetter::ShowOwnCharacter() { SetText(std::string(1, character)); }

// ---- Entrances ----

void CreditsLetter::SetUpEntrance() {
    tick = 0;
    startX = targetX;
    startY = targetY;
    opacity.Set(0);
    switch (entrance) {
    case 0: {
        // From a random point just outside a random edge, growing.
        const std::int32_t edge = static_cast<std::int32_t>(MatchRandom.Next() & 3);
        // Edges 0 to 3 are top, left, bottom and right; the odd ones run along the height. Edge 3
        // with along 200 starts the letter at (690, 200).
        const std::int32_t along = Roll(edge % 2 ? kH : kW);
        startX = edge == 1 ? -kOutside : edge == 3 ? kW + kOutside : along;
        startY = edge == 0 ? -kOutside : edge == 2 ? kH + kOutside : along;
        scale.Set(0);
        ticks = 150;
        break;
    }
    case 1:
    case 15:
        startX = Roll(2) ? kW + kOutside : -kOutside;
        ticks = 80;
        break;
    case 2:
        startY = kH + kOutside;
        ticks = 80;
        break;
    case 3:
        // Even line slots come from the left, odd ones from the right, so neighbouring slots
        // cross.
        startX = slot % 2 ? kW + kOutside : -kOutside;
        ticks = 80;
        break;
    case 4: {
        // Successive letters come from above, the left, below and the right, each shifted by a
        // whole screen plus 50 pixels so that it starts outside wherever its target lies.
        static constexpr std::int32_t kDx[4] = {0, -(kW + kOutside), 0, kW + kOutside};
        static constexpr std::int32_t kDy[4] = {-(kH + kOutside), 0, kH + kOutside, 0};
        startX += kDx[index % 4];
        startY += kDy[index % 4];
        ticks = 80;
        break;
    }
    case 8:
        // Splits the line in the middle. With five letters, columns 0 to 2 come from the left and
        // columns 3 and 4 from the right.
        startX += column * 2 >= lineLength ? kW / 2 + kOutside : -(kW / 2 + kOutside);
        ticks = 80;
        break;
    case 5:
    case 6:
        // The radius shrinks from 160 by one pixel a tick, which is why ticks is 160 as well. The
        // turn is 3 to 10 degrees a tick; entrance 6 also picks the sense of rotation and the
        // starting quarter at random.
        radiusStart = kW / 4;
        radiusStep = 1;
        turn = 3 + Roll(8);
        angle = 0;
        if (entrance == 6) {
            if (Roll(2)) turn = -turn;
            angle = 90 * Roll(4);
        }
        ticks = kW / 4;
        break;
    case 10:
        // 320 pixels at 3 a tick: after the 106 ticks 2 pixels are still left, and Enter closes
        // that gap when it sets the final position.
        radiusStart = kW / 2;
        radiusStep = 3;
        turn = 4;
        angle = 0;
        ticks = kW / 6;
        break;
    case 7:
    case 16:
        // Hidden until its turn comes, then forward out of the depth.
        visible = false;
        // The delay grows with the index, so the letters appear one after another: index 0 waits
        // 1, index 3 waits 361. EnterTick makes the letter visible on its first tick.
        timer1.delay = static_cast<std::uint32_t>(index) * 120 + 1;
        posZ.current = -kDepth;
        ticks = 50;
        break;
    case 9:
        scale.Set(5000);
        ticks = 150;
        break;
    case 11:
        opacity.Set(100);
        // Each scramble step takes 10 to 29 ms, so the letters settle at different moments.
        timer2.period = 10 + static_cast<std::uint32_t>(Roll(20));
        ShowRandomCharacter();
        ticks = kScrambleTicks;
        break;
    case 12:
    case 14:
        // Two turns round the screen centre, closing in on the letter's place.
        angle = AngleOf({static_cast<std::int16_t>(kCentreX), static_cast<std::int16_t>(kCentreY)},
                        {static_cast<std::int16_t>(targetX), static_cast<std::int16_t>(targetY)});
        radius = Distance(targetX - kCentreX, targetY - kCentreY);
        // Later letters circle longer and land later: index 0 takes 100 ticks, index 10 takes 200.
        // The spin in place comes on top of this.
        ticks = (index * 5 + 50) * 2;
        break;
    case 13:
        separateScale = true;
        scaleY.Set(5000);
        opacity.Set(100);
        ticks = 150;
        break;
    default:
        break;
    }
    if (Linear(entrance) || entrance == 7 || entrance == 16 || entrance == 9) opacity.Set(0);
    if (Spiral(entrance)) opacity.Set(100);
    posX.current = startX;
    posY.current = startY;
    // Has to follow the general placing above, which would otherwise put the letter on its target
    // instead of on the outer ring of 448 pixels.
    if (Orbit(entrance)) {
        opacity.Set(100);
        PlaceAround(*this, kCentreX, kCentreY, kW * 7 / 10, angle + 720);
    }
}

// One 10 ms step of every entrance but 11, which Enter handles itself. It only moves the letter;
// Enter decides from tick when the entrance is over.
void CreditsLetter::EnterTick() {
    ++tick;
    if (Linear(entrance)) {
        posX.current = Lerp(tick, ticks, startX, targetX);
        posY.current = Lerp(tick, ticks, startY, targetY);
        opacity.current = Lerp(tick, ticks, 0, 100);
        if (entrance == 0) scale.current = Lerp(tick, ticks, 0, 100);
    } else if (Spiral(entrance)) {
        // Size and brightness follow the radius, not the tick. For entrance 5 at tick 80 the
        // radius is 80, half of 160, which gives scale 50 and brightness 75.
        const std::int32_t r = std::max(radiusStart - radiusStep * tick, 0);
        // Adding 360 keeps the angle from going negative when entrance 6 turns backwards: 0 with a
        // turn of -5 becomes 355.
        angle = (angle + turn + 360) % 360;
        PlaceAround(*this, targetX, targetY, r, angle);
        scale.current = LerpClamped(r, radiusStart, 0, 0, 100);
        brightness.current = LerpClamped(r, radiusStart, 0, 150, 0);
        if (r == 0) tick = ticks;
    } else if (entrance == 7 || entrance == 16) {
        visible = true;
        posZ.current = Lerp(tick, ticks, -kDepth, kDepth);
        opacity.current = Lerp(tick, ticks, 0, 100);
    } else if (entrance == 9) {
        scale.current = Lerp(tick, ticks, 5000, 100);
        opacity.current = Lerp(tick, ticks, 0, 100);
    } else if (entrance == 13) {
        scaleY.current = Lerp(tick, ticks, 5000, 100);
    } else if (Orbit(entrance)) {
        // The extra angle runs from 720 down to 0, so the letter arrives exactly on its own
        // bearing and distance. The 20 ticks after that spin it 18 degrees each, and the remainder
        // turns the final 360 into 0.
        if (tick <= ticks) {
            PlaceAround(*this, kCentreX, kCentreY, Lerp(tick, ticks, kW * 7 / 10, radius), angle + Lerp(tick, ticks, 720, 0));
        } else {
            rotZ.current = LerpClamped(tick - ticks, 0, kSpinTicks, 0, 360) % 360;
        }
    }
}

void CreditsLetter::Enter(ScreenObject& self) {
    CreditsLetter& letter = AsLetter(self);
    letter.Jitter();
    if (letter.entrance == 11) {
        // The scramble runs on its own random tick.
        for (std::uint32_t n = letter.timer2.Step(); n > 0 && letter.tick < letter.ticks; --n) {
            ++letter.tick;
            letter.ShowRandomCharacter();
        }
    } else {
        // Catches up on all the steps that have passed since the last call; the bound stops a long
        // frame from running beyond the end of the effect.
        for (std::uint32_t n = letter.timer1.Step(); n > 0 && letter.tick < letter.ticks + (Orbit(letter.entrance) ? kSpinTicks : 0); --n) {
            letter.EnterTick();
        }
    }
    const std::int32_t last = letter.ticks + (Orbit(letter.entrance) ? kSpinTicks : 0);
    if (letter.tick < last) return;
    // At its place: a flash, then rest.
    letter.ShowOwnCharacter();
    letter.visible = true;
    // Sets the exact resting state whatever the effect left behind, such as a random character, a
    // rounded position or a remaining rotation.
    letter.posX.current = letter.targetX;
    letter.posY.current = letter.targetY;
    letter.posZ.current = kDepth;
    letter.opacity.current = 100;
    letter.scale.current = letter.scaleY.current = 100;
    letter.rotZ.current = 0;
    letter.brightness.current = kFlashBrightness;
    letter.brightness.target = 0;
    letter.brightness.speed = kFlashFall;
    letter.entered = true;
    // From here on width and height are scaled separately, as Jitter gives them different values.
    letter.separateScale = true;
    letter.behaviour = &CreditsLetter::Flash;
}

void CreditsLetter::Flash(ScreenObject& self) {
    CreditsLetter& letter = AsLetter(self);
    letter.Jitter();
    if (letter.brightness.MoveToward(letter.timer1.Step())) return;
    // Only now does RestsOrFinished accept the letter, and only now may Jitter move it.
    letter.resting = true;
    letter.behaviour = &CreditsLetter::Rest;
}

void CreditsLetter::Rest(ScreenObject& self) { AsLetter(self).Jitter(); }

// Before the letter rests, only the colour changes, because the entrance still drives position and
// scale. At rest, width and height vary from 80 to 120, the height on the screen by up to 5 pixels
// and the tilt by up to 10 degrees.
void CreditsLetter::Jitter() {
    if (!timer3.Expired()) return;
    colour = 0x80000000u | HueWheel[static_cast<std::size_t>(Roll(360))];
    colourMode = 1;
    if (entered && resting) {
        scale.current = 80 + Roll(41);
        scaleY.current = 80 + Roll(41);
        jitterY = Roll(11) - 5;
        // Measured from targetY and not from the current position, so the offsets do not add up
        // and the letter stays near its line.
        posY.current = targetY + jitterY;
        rotZ.current = Roll(21) - 10;
    }
    timer3.period = 100 + static_cast<std::uint32_t>(Roll(100));
}

// ---- Exits ----

void CreditsLetter::StartExit(ScreenObject& self) {
    // Only prepares the exit; the first tick of movement comes with the next call of the
    // behaviour, which is then Leave.
    CreditsLetter& letter = AsLetter(self);
    letter.SetUpExit();
    letter.behaviour = &CreditsLetter::Leave;
}

// Restores the plain resting pose first, since the letter may be jittered or still on its way in
// when the exit begins. The exits that leave ticks alone end by position, brightness or opacity
// instead.
void CreditsLetter::SetUpExit() {
    resting = false;
    tick = 0;
    ShowOwnCharacter();
    visible = true;
    posX.current = targetX;
    posY.current = targetY;
    posZ.current = kDepth;
    scale.current = scaleY.current = 100;
    rotZ.current = 0;
    opacity.current = 100;
    brightness.current = 0;
    switch (exit) {
    case 0:
        turn = 3 + Roll(8);
        angle = 0;
        ticks = 150;
        break;
    case 2:
    case 3:
        angle = AngleOf({static_cast<std::int16_t>(kCentreX), static_cast<std::int16_t>(kCentreY)},
                        {static_cast<std::int16_t>(targetX), static_cast<std::int16_t>(targetY)});
        // The spiral starts from the letter's own distance and bearing, so it leaves its place
        // without a jump. Exit 2 begins with the larger radius step and so gets away sooner than
        // exit 3.
        radius = Distance(targetX - kCentreX, targetY - kCentreY);
        turn = 5 + Roll(6);
        radiusStep = exit == 2 ? 5 : 2;
        break;
    case 4:
        timer2.period = 10 + static_cast<std::uint32_t>(Roll(20));
        ticks = kScrambleTicks;
        break;
    case 5:
        velocityX = targetX < kCentreX ? -6 : 6;
        velocityY = 0;
        break;
    case 7:
    case 8:
        ticks = 150;
        break;
    default:
        break;
    }
}

// One 10 ms step, true while the letter is still going. Exit 4 does not come through here, as
// Leave runs its scramble on timer2.
bool CreditsLetter::LeaveTick() {
    ++tick;
    switch (exit) {
    case 0:
        angle = (angle + turn) % 360;
        PlaceAround(*this, targetX, targetY, Lerp(tick, ticks, 1, kW / 4), angle);
        scale.current = scaleY.current = Lerp(tick, ticks, 100, 0);
        brightness.current = Lerp(tick, ticks, 0, 150);
        return tick < ticks;
    case 1:
        opacity.current = std::max(opacity.current - 1, 0);
        return opacity.current > 0;
    case 2:
    case 3:
        angle = (angle + turn) % 360;
        // The radius grows on every sixth tick, each time by one pixel more, up to 15. Exit 2 adds
        // 5 at tick 6, 6 at tick 12 and 7 at tick 18.
        if (tick % 6 == 0) {
            radius += radiusStep;
            radiusStep = std::min(radiusStep + 1, 15);
        }
        PlaceAround(*this, kCentreX, kCentreY, radius, angle);
        // The limit is 576 pixels; a screen corner is 400 from the centre, so the letter is well
        // outside by then.
        return radius < kW * 9 / 10;
    case 5: {
        // Towards the nearer side, falling faster and faster, bouncing off the bottom, shrinking.
        constexpr std::int32_t kFloor = kH - 20;
        posX.current += velocityX;
        velocityY += 1;
        posY.current += velocityY;
        if (posY.current > kFloor) {
            posY.current = kFloor;
            // Each bounce keeps two thirds of the speed: hitting the bottom at 12 sends the letter
            // up at 8. The exit ends only sideways; from x 320, at 6 pixels a tick, that takes 62
            // ticks.
            velocityY = -velocityY * 2 / 3;
        }
        scale.current = scaleY.current = std::max(scale.current - 1, 10);
        return posX.current > -kOutside && posX.current < kW + kOutside;
    }
    case 6:
        // Two stages: 38 ticks to brighten to 150, then 25 ticks to fade from 100 to 0. The early
        // return keeps the fade from starting too soon.
        if (brightness.current < 150) {
            brightness.current = std::min(brightness.current + 4, 150);
            return true;
        }
        opacity.current = std::max(opacity.current - 4, 0);
        return opacity.current > 0;
    case 7:
        scale.current = Lerp(tick, ticks, 100, 5000);
        opacity.current = Lerp(tick, ticks, 100, 0);
        return tick < ticks;
    case 8:
        scaleY.current = Lerp(tick, ticks, 100, 5000);
        opacity.current = Lerp(tick, ticks, 100, 0);
        return tick < ticks;
    default:
        return false;
    }
}

void CreditsLetter::Leave(ScreenObject& self) {
    CreditsLetter& letter = AsLetter(self);
    bool going = true;
    if (letter.exit == 4) {
        // Spaces vanish at once, the others scramble first.
        if (letter.character == ' ') {
            going = false;
        } else {
            for (std::uint32_t n = letter.timer2.Step(); n > 0 && going; --n) {
                letter.ShowRandomCharacter();
                going = ++letter.tick < letter.ticks;
            }
        }
    } else {
        for (std::uint32_t n = letter.timer1.Step(); n > 0 && going; --n) going = letter.LeaveTick();
    }
    if (going) return;
    // The letter is hidden but not removed from its layer here; the null behaviour is what marks
    // it as finished.
    letter.visible = false;
    letter.behaviour = nullptr;
}

} // namespace z3
