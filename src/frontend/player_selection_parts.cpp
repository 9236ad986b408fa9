/*
 * Makes the objects of the player-selection screen and the step functions that keep them current.
 * The Add functions create an object, set its timers and animators, put its side into tag where it
 * shows one, and attach a step as its behaviour. The steps read the choices from g_game through
 * SideValue and SideKnown, so a changed choice needs no notice to the objects that show it.
 * ControllerStep brings the remote player's choices into g_game and handles the tester keys.
 * LoadArenaPreviews registers the sprite group that AddArenaPreview names.
 */
#include "frontend/player_selection_parts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/lookup_tables.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/player_selection_network.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_system.h"
#include "match/bonus/bonus_catalogue.h"
#include "match/computer/cpu_timing.h"
#include "sound/sound_system.h"
#include "widgets/scene_pictures.h"

namespace z3 {

namespace {

constexpr std::int32_t kHeadScale = 150;
constexpr std::int32_t kPreviewScale = 200;
constexpr std::uint32_t kFlashTickMs = 10;  // counters and lines flash at 100, fading 2 a tick
constexpr std::int32_t kFlashStep = 2;
// Indexed by the value of SelectionSide, like kNameSlot. The arena's entry only fills its place,
// since NameLineStep speaks no arena name.
constexpr std::uint32_t kFirstNameDelayMs[3] = {100, 0, 1100};  // the two names must not overlap
constexpr std::uint32_t kNameDelayMs = 800;
constexpr int kNameSlot[3] = {1, 0, 13};
constexpr std::int32_t kBarHalfWidth = 42;  // the fill starts this far left of its frame's centre
// At scale s the fill's centre lies 84 * s / 200 right of the frame's left end: 0 at scale 0, 21
// at 50, and 42, the frame's centre, at 100.
constexpr std::int32_t kBarFillWidth = 84;
constexpr std::int32_t kIconPitchX = 22, kIconPitchY = 24;
// Player 1's bonus icons take the ids from here up, in slot order, so that ControllerStep can find
// one by row and column.
constexpr std::int32_t kFirstIconId = 100;
constexpr std::uint32_t kIconFlashMs = 1200;

// Goes on counting from one visit of the screen to the next, so that a new text does not take the
// mesh name of an earlier one.
std::uint32_t g_textNumber = 0;

std::size_t Index(SelectionSide side) { return std::size_t(side); }
// The arena would also give 1, so call this for a player's side only.
int PlayerOf(SelectionSide side) { return side == SelectionSide::Player1 ? 0 : 1; }

// True while the host still waits for an opponent; SideKnown then treats player 2 as not chosen.
bool HostWithoutPeer() { return g_game.NetGame && g_game.NetHost && !SelectionPeerPresent(); }

TextObject* AddText(ObjectLayer& layer, const char* font, std::int32_t x, std::int32_t y, std::int32_t scaleX,
                    std::int32_t scaleY) {
    char meshName[40];
    std::snprintf(meshName, sizeof meshName, "%s%lu", "SELECTION-TEXT", static_cast<unsigned long>(g_textNumber++));
    TextObject* text = layer.Make<TextObject>();
    text->screenSpace = true;
    text->SetFont(font);
    text->SetMeshName(meshName);
    CreateTextMesh(meshName, font);
    text->centreX = text->centreY = true;
    text->separateScale = true;
    text->scale.Set(scaleX);
    text->scaleY.Set(scaleY);
    text->Place(x, y);
    return text;
}

ScreenObject* MakePicture(ObjectLayer& layer, const char* picture, std::int32_t x, std::int32_t y) {
    ScreenObject* o = layer.Make();
    o->screenSpace = true;
    o->SetImage(picture);
    o->Place(x, y);
    return o;
}

// An attribute that swings (PingPong) or wanders (Wander) between low and high.
void Swing(ValueAnimator& v, std::int32_t speed, std::int32_t low, std::int32_t high, std::int32_t firstTarget) {
    // The current value is left alone: a caller that needs a starting value calls Set itself, as
    // AddHead does for the scale.
    v.speed = speed;
    v.limitA = low;
    v.limitB = high;
    v.target = firstTarget;
}

// A new text flashes: full brightness, falling back by 2 a tick.
void ShowFlashing(TextObject& text, const std::string& s) {
    // The steps call this again and again with the same text. Without this return the flash would
    // restart each time and never fade.
    if (s == text.text) return;
    text.SetText(s);
    text.brightness.Set(100);
    // StepFlash does the fading: 100 at 2 a tick is 50 ticks, half a second with a 10 ms tick.
    text.brightness.target = 0;
}

void StepFlash(ScreenObject& o) { o.brightness.MoveToward(o.timer1.Step()); }

// ---- Decoration ----

// All the tiles of "DECOR" sway together; the first tile keeps the angle for all of them.
struct Sway {
    std::int32_t angle = 0;
    std::int32_t amplitude = 1;
};
// Shared by the leader, which writes it, and the followers, which read it; AddSwayingDecor resets
// it.
Sway g_sway;

void SwayLeader(ScreenObject& o) {
    // The result is false when the angle has passed a full turn, the moment for a new rhythm.
    const bool noTurn = ValueAnimator::AdvanceCyclic(g_sway.angle, o.timer1.Step(), 2, 0, 360);
    if (!noTurn) {
        // A full turn: new amplitude and speed.
        g_sway.amplitude = 1 + std::int32_t(MatchRandom.Next() % 2);
        // Between 15 and 19 ms a tick, so successive turns differ in speed.
        o.timer1.period = 15 + MatchRandom.Next() % 5;
    }
    // The sway moves the pivot around its middle position 0.5. A table entry of 32768 is one half,
    // so with amplitude 2 the pivot goes to 1.5.
    o.pivotOffset[0] = 0.5f + float(SinTable[std::size_t(g_sway.angle)]) / 65536.0f * float(g_sway.amplitude);
}

// Reads the angle without advancing it; if the followers advanced it too, the sway would run
// faster with more tiles.
void SwayFollower(ScreenObject& o) {
    o.pivotOffset[0] = 0.5f + float(SinTable[std::size_t(g_sway.angle)]) / 65536.0f * float(g_sway.amplitude);
}

void Turn(ScreenObject& o) {
    // A negative speed turns the other way, and the angle wraps within 0 to 360.
    ValueAnimator::AdvanceCyclic(o.rotZ.current, o.timer1.Step(), o.rotZ.speed, 0, 360);
    // The target follows the angle, so that the animator has no distance left to cover.
    o.rotZ.target = o.rotZ.current;
}

// ---- Heads, preview, marks ----

void HeadStep(ScreenObject& o) {
    const auto side = SelectionSide(o.tag);
    o.visible = SideKnown(side);
    // Set for a known side only, because an unknown value may be negative or past the last frame.
    if (o.visible) o.image.frame = SideValue(side);
}

void BorderStep(ScreenObject& o) {
    HeadStep(o);
    // One tick count drives both animators, so the brightness and the size run on the same timer.
    const std::uint32_t ticks = o.timer1.Step();
    o.brightness.PingPong(ticks);
    o.scale.Wander(ticks, LocalRandom);
}

void MarkStep(ScreenObject& o) {
    const auto side = SelectionSide(o.tag);
    // An undecided side shows the question mark. The picture is set again in both branches because
    // a side can become known and unknown while the screen is up.
    if (!SideKnown(side)) {
        o.SetImage("INTERO");
        o.visible = true;
        return;
    }
    const int c = SideValue(side);
    // The SideKnown test above also keeps this index within the characters.
    o.visible = g_game.beaten[std::size_t(PlayerOf(side))][std::size_t(c)];
    if (o.visible) o.SetImage("CROSS");
}

// ---- Counters and info lines ----

void CounterStep(ScreenObject& o) {
    // The cast holds because AddCounter attaches this step to a TextObject; the line and title
    // steps rely on the same rule.
    auto& text = static_cast<TextObject&>(o);
    ShowFlashing(text, CounterText(SelectionSide(o.tag)));
    StepFlash(o);
}

std::string InfoText(SelectionSide side, bool large) {
    if (!SideKnown(side)) return "?";
    const std::size_t value = std::size_t(SideValue(side));
    // Entry 0 of a table row is the large line, entry 1 the small one.
    const std::size_t which = large ? 0 : 1;
    // Checked against the table as well, because SideKnown compares with g_game.arenaCount, a
    // run-time number, and not with the table's size.
    if (side == SelectionSide::Arena) return value < kArenaCount ? g_tables.arenaInfo[value][which] : "?";
    return value < kCharacterCount ? g_tables.characterInfo[value][which] : "?";
}

void InfoLineStep(ScreenObject& o) {
    auto& text = static_cast<TextObject&>(o);
    ShowFlashing(text, InfoText(SelectionSide(o.tag), false));
    StepFlash(o);
}

// A character's large line speaks the name once it has stood still for the line's delay: quick
// changes give only the last name.
void NameLineStep(ScreenObject& o) {
    auto& text = static_cast<TextObject&>(o);
    const auto side = SelectionSide(o.tag);
    const std::string now = InfoText(side, true);
    // Must come before ShowFlashing, which stores the new text: afterwards the two would be equal
    // and no change would be seen.
    if (now != text.text && now != "?" && side != SelectionSide::Arena) {
        o.spare1 = 1;  // a name is asked for
        // Restarts the wait, so a player who steps through five characters within the delay hears
        // only the fifth name.
        o.timer2.accumulated = 0;
    }
    ShowFlashing(text, now);
    StepFlash(o);
    if (o.spare1 && o.timer2.Expired()) {
        o.spare1 = 0;
        // The staggered first delay has done its work; later names wait the same time on both
        // sides.
        o.timer2.period = kNameDelayMs;
        const int c = SideValue(side);
        // The choice may have changed since the name was asked for, so the index is checked again.
        if (c >= 0 && std::size_t(c) < kCharacterCount) {
            const int slot = kNameSlot[Index(side)];
            g_sound.playEffectTwice(g_tables.nameSfx[std::size_t(c)], slot, slot);
        }
    }
}

// ---- Title ----

// A network player's name fades in when it becomes known and out when it is gone.
void NameTitleStep(ScreenObject& o) {
    auto& text = static_cast<TextObject&>(o);
    // Here tag is the position of the name, 0 or 1, and not a SelectionSide.
    const std::string name = SelectionPlayerNames()[std::size_t(o.tag)];
    if (!name.empty()) {
        text.SetText(name);
        o.opacity.target = 80;
    } else {
        o.opacity.target = 0;
    }
    o.opacity.MoveToward(o.timer1.Step());
    // The old name stays in the text until the opacity reaches 0; clearing it earlier would cut
    // off the fading out.
    if (name.empty() && o.opacity.current == 0) text.SetText("");
}

// ---- Ratings ----

void BarFillStep(ScreenObject& o) {
    const int c = SideValue(SelectionSide(o.tag));
    // Without a valid character the target stays 0 and the bar runs empty.
    std::int32_t target = 0;
    if (c >= 0 && std::size_t(c) < kCharacterCount) {
        // Turns a rating into percent of a full bar: a brain of 6 gives 600 / 12 = 50, a speed of
        // 9 gives 900 / 9 = 100. AddRatings sets id 0 for BRAIN and 1 for SPEED.
        target = o.id == 0 ? kCharacterBrain[std::size_t(c)] * 100 / 12 : kCharacterSpeed[std::size_t(c)] * 100 / 9;
    }
    o.scale.target = target;
    o.scale.MoveToward(o.timer1.Step());
    o.brightness.PingPong(o.timer2.Step());
    // Anchored at its left end: the fill grows to the right.
    o.posX.Set(o.posX.start - kBarHalfWidth + kBarFillWidth * o.scale.current / 200);
}

// ---- Bonus panels ----

void IconStep(ScreenObject& o) {
    const auto side = SelectionSide(o.tag);
    const int c = SideValue(side);
    // Hidden until all the checks have passed, so an unknown side or an empty slot leaves no old
    // picture standing.
    o.visible = false;
    if (!SideKnown(side) || c < 0 || c >= kCharacters) return;
    const BonusPair pair = CharacterBonusTable(c)[std::size_t(o.spare1)];
    // Code 0 marks an empty slot, for which no picture is looked up.
    const std::uint8_t picture = pair.code ? BonusPicture(pair.code, pair.param) : kNoPicture;
    if (picture == kNoPicture) return;
    o.visible = true;
    o.image.frame = picture;
    // The launch flash (the tester's F7): the icon blinks brightly for a moment.
    if (o.user1.current > 0) {
        // The cap comes before the cast: a huge delta could otherwise turn negative and lengthen
        // the flash.
        o.user1.current -= std::int32_t(std::min<std::uint32_t>(g_clock.frameDelta, 1000000));
        o.brightness.PingPong(o.timer1.Step());
        if (o.user1.current <= 0) {
            // Exactly 0 means idle, and ControllerStep starts a new flash only from that value, so
            // an overshoot below 0 has to be corrected.
            o.user1.current = 0;
            // The swing can stop at any brightness, so the normal one is put back.
            o.brightness.Set(0);
        }
    }
}

// ---- The controller ----

bool TesterKey(KeyCode key) {
    // A true result has used up the press: ask once for a key and act on the answer.
    if (!g_input.IsPressed(key)) return false;
    g_input.Take(key);
    return true;
}

// Changes the table in g_game itself; MarkStep shows the result the next time it runs.
void FlipBeaten(SelectionSide side) {
    if (!SideKnown(side)) return;
    const int c = SideValue(side);
    auto& entry = g_game.beaten[std::size_t(PlayerOf(side))][std::size_t(c)];
    entry = !entry;
}

void ControllerStep(ScreenObject&) {
    // Comes first, so that the tester keys below act on the newest choice of the other side.
    TakeRemoteSelection();
    if (g_settings.DeveloperMarker || g_settings.TesterMarker) {
        if (TesterKey(keys::F1 + 3)) FlipBeaten(SelectionSide::Player1);  // F4
        if (TesterKey(keys::F5)) FlipBeaten(SelectionSide::Player2);
    }
    // The marker is tested before the key, so F7 is left untouched when the marker is off.
    if (g_settings.DeveloperMarker && TesterKey(keys::F7)) {
        const std::uint32_t column = MatchRandom.Next() & 3;
        const std::uint32_t row = MatchRandom.Next() % 7;
        // Row 0..6 and column 0..3 give ids 100 to 127: row 2, column 1 is 109. Only player 1's
        // icons have these ids.
        ScreenObject* icon = g_layers.main.FindById(kFirstIconId + std::int32_t(row * 4 + column));
        // A flash that is already running is not prolonged.
        if (icon && icon->user1.current == 0) icon->user1.current = kIconFlashMs;
    }
}

} // namespace

int SideValue(SelectionSide side) {
    switch (side) {
    case SelectionSide::Player1: return g_game.character[0];
    case SelectionSide::Player2: return g_game.character[1];
    case SelectionSide::Arena: break;
    }
    return g_game.arena;
}

// The arena total comes from g_game, while the character total is fixed.
int SideTotal(SelectionSide side) { return side == SelectionSide::Arena ? g_game.arenaCount : int(kCharacterCount); }

// The steps use this as their guard before indexing a table by SideValue. For a host without a
// peer, player 2 is unknown even when character[1] holds a valid number.
bool SideKnown(SelectionSide side) {
    const int value = SideValue(side);
    if (value < 0 || value >= SideTotal(side)) return false;
    return !(side == SelectionSide::Player2 && HostWithoutPeer());
}

std::string CounterText(SelectionSide side) {
    char text[16];
    if (SideKnown(side)) std::snprintf(text, sizeof text, "%02d/%2d", SideValue(side) + 1, SideTotal(side));
    else std::snprintf(text, sizeof text, "%s/%2d", "??", SideTotal(side));
    return text;
}

bool LoadArenaPreviews() {
    const std::string group = "MINI-BACKGROUND_ANIM";
    // The group outlives the screen, so a later visit finds it and loads nothing.
    if (FindSpriteGroup(group)) return true;
    ImageList frames;
    for (std::size_t a = 0; a < kArenaCount; ++a) {
        const auto& names = g_tables.miniBackgroundName[a];
        auto image = LoadImage(names[0], "TEXTURE/MINI/", "TEXTURE/MINI/", names[2], 0);
        // Every frame of one atlas has the first one's size; a preview that does not fit is left out.
        if (!image || (!frames.empty() && (image->width != frames[0].width || image->height != frames[0].height))) {
            // Without a first frame there is no size to compare with, so the whole load fails. A
            // later picture that is missing or of another size is replaced by the first, which
            // keeps frame number and arena number equal.
            if (frames.empty()) return false;
            image = frames[0];
        }
        frames.push_back(std::move(*image));
    }
    if (!BuildAtlas(group, frames, true, false)) return false;
    SpriteMeshOptions mesh;
    mesh.centred = true;
    if (!CreateSpriteMesh(group, group, mesh)) return false;
    // Registered last: after a failed step above, the group is not found by the next call, which
    // then tries again.
    RegisterSpriteGroup(group, group, std::int32_t(frames.size()), 0);
    return true;
}

void AddPicture(ObjectLayer& layer, const char* picture, std::int32_t x, std::int32_t y) {
    MakePicture(layer, picture, x, y);
}

void AddTurningVortex(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    ScreenObject* o = MakePicture(layer, "VORTEX", x, y);
    o->scale.Set(260);
    o->opacity.Set(70);
    o->timer1.period = 60;
    o->rotZ.speed = 1;
    o->behaviour = &Turn;
}

void AddSwayingDecor(ObjectLayer& layer) {
    // The sway is global and would otherwise go on from the angle of the previous visit.
    g_sway = Sway{};
    std::vector<ScreenObject*> tiles = AddPictureTiles(layer, "TEXTURE/MENU/DECOR", "DECOR");
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ScreenObject* tile = tiles[i];
        // Added light: the vortex behind shows through the stars.
        tile->blendMode = 2;
        tile->brightness.Set(-40);
        tile->timer1.period = 17;
        // Exactly one tile may advance the shared angle, and that is the first.
        tile->behaviour = i == 0 ? &SwayLeader : &SwayFollower;
    }
}

void AddHeadSwirl(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side) {
    ScreenObject* o = MakePicture(layer, "VORTEX-ZONE", x, y);
    o->blendMode = 2;
    o->timer1.period = 20;
    // The two swirls turn in opposite directions.
    o->rotZ.speed = side == SelectionSide::Player1 ? 1 : -1;
    o->behaviour = &Turn;
}

void AddHead(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side, bool border) {
    const std::string suffix = side == SelectionSide::Player1 ? "0_" : "1_";
    const std::string picture = (border ? "HEADS_BORDER_ANIM" : "HEADS_ANIM") + suffix;
    ScreenObject* o = MakePicture(layer, picture.c_str(), x, y);
    o->tag = std::int32_t(side);
    o->scale.Set(kHeadScale);
    o->behaviour = &HeadStep;
    if (border) {
        o->timer1.period = 20;
        Swing(o->brightness, 3, 0, 80, 80);
        // The size wanders between 145 and 162, heading for 156 first.
        Swing(o->scale, 1, kHeadScale - 5, kHeadScale + 12, kHeadScale + 6);
        o->behaviour = &BorderStep;
    }
    // Run once now, so that the frame and the visibility are right before the first regular step.
    HeadStep(*o);
}

void AddArenaPreview(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    ScreenObject* o = MakePicture(layer, "MINI-BACKGROUND_ANIM", x, y);
    o->tag = std::int32_t(SelectionSide::Arena);
    o->scale.Set(kPreviewScale);
    o->timer1.period = 40;
    // The scale wanders between 194 and 208. BorderStep serves here too: with the arena's tag,
    // HeadStep picks the arena as the frame.
    Swing(o->scale, 1, kPreviewScale - 6, kPreviewScale + 8, kPreviewScale + 4);
    o->behaviour = &BorderStep;
    HeadStep(*o);
}

void AddCounter(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side) {
    TextObject* text = AddText(layer, "FONT-1", x, y, 55, 60);
    text->tag = std::int32_t(side);
    text->timer1.period = kFlashTickMs;
    text->brightness.speed = kFlashStep;
    text->behaviour = &CounterStep;
}

void AddInfoPlate(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    ScreenObject* o = MakePicture(layer, "FOND-NUMBER", x, y);
    o->separateScale = true;
    o->scale.Set(340);
    o->scaleY.Set(140);
}

void AddInfoLine(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side, bool large) {
    TextObject* text = large ? AddText(layer, "FONT-1", x, y, 58, 62) : AddText(layer, "FONT-2", x, y, 44, 48);
    text->tag = std::int32_t(side);
    text->timer1.period = kFlashTickMs;
    text->brightness.speed = kFlashStep;
    text->behaviour = &InfoLineStep;
    if (large) {
        text->timer2.period = kFirstNameDelayMs[Index(side)];
        // Replaces the plain step set above: the large line also has to speak the name.
        text->behaviour = &NameLineStep;
    }
}

void AddBeatenMark(ObjectLayer& layer, std::int32_t x, std::int32_t y, SelectionSide side) {
    ScreenObject* o = MakePicture(layer, "INTERO", x, y);
    o->tag = std::int32_t(side);
    o->behaviour = &MarkStep;
    MarkStep(*o);
}

void AddTitlePlate(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    ScreenObject* o = MakePicture(layer, "FOND-TITRE", x, y);
    o->separateScale = true;
    o->scale.Set(250);
    o->scaleY.Set(100);
}

void AddTitle(ObjectLayer& layer, std::int32_t x, std::int32_t y) {
    if (!g_game.NetGame) {
        AddText(layer, "FONT-2", x, y, 100, 80)->SetText("PLAYERS SELECTION");
        return;
    }
    const std::int32_t sizes[2] = {55, 53};
    for (std::int32_t i = 0; i < 2; ++i) {
        // Centres the names on the two halves of the screen: x = 320 gives 160 and 480.
        TextObject* name = AddText(layer, "FONT-2", i == 0 ? x / 2 : x * 3 / 2, y, sizes[i], sizes[i]);
        name->tag = i;
        // Starts invisible; NameTitleStep fades the name in once it is known.
        name->opacity.Set(0);
        name->opacity.speed = 1;
        name->timer1.period = 50;
        name->behaviour = &NameTitleStep;
    }
}

void AddRatings(ObjectLayer& layer, std::int32_t x, SelectionSide side) {
    struct Rating {
        const char* label;
        std::int32_t labelY, barY;
    };
    constexpr Rating kRatings[2] = {{"BRAIN", 81, 98}, {"SPEED", 222, 205}};
    for (std::int32_t which = 0; which < 2; ++which) {
        const Rating& r = kRatings[which];
        ScreenObject* plate = MakePicture(layer, "FOND-NUMBER", x, r.labelY);
        plate->separateScale = true;
        plate->scale.Set(80);
        plate->scaleY.Set(75);
        AddText(layer, "FONT-2", x, r.labelY, 38, 38)->SetText(r.label);
        MakePicture(layer, "IA-BARRE", x, r.barY);
        ScreenObject* fill = MakePicture(layer, "IA-BARRE-CENTER", x, r.barY);
        // Tells BarFillStep which rating to show.
        fill->id = which;
        fill->tag = std::int32_t(side);
        fill->separateScale = true;
        // Starts empty, so the bar grows to its rating when the screen opens.
        fill->scale.Set(0);
        fill->scale.speed = 1;
        fill->timer1.period = 12;
        fill->timer2.period = 20;
        Swing(fill->brightness, 2, 0, 40, 40);
        fill->behaviour = &BarFillStep;
    }
}

void AddBonusPanel(ObjectLayer& layer, std::int32_t left, std::int32_t top, SelectionSide side) {
    ScreenObject* back = MakePicture(layer, "GAME-BONUS-FOND", left + 48, top + 90);
    back->separateScale = true;
    back->scale.Set(100);
    back->scaleY.Set(87);
    for (std::int32_t slot = 0; slot < kBonusSlots; ++slot) {
        // With four columns, slot 9 is family 2, column 1. Player 2 sees it mirrored in column 2,
        // at left + 59 and top + 66.
        const std::int32_t family = slot / kBonusColumns, column = slot % kBonusColumns;
        // Player 2's panel is the mirror of player 1's.
        const std::int32_t shown = side == SelectionSide::Player1 ? column : kBonusColumns - 1 - column;
        ScreenObject* icon = MakePicture(layer, "GAME-BONUS-ICONS", left + 15 + shown * kIconPitchX,
                                         top + 18 + family * kIconPitchY);
        // Player 2's icons get 0, so that the flash's search by id cannot meet them.
        icon->id = side == SelectionSide::Player1 ? kFirstIconId + slot : 0;
        icon->tag = std::int32_t(side);
        // The true slot and not the mirrored column, because IconStep uses it to index the bonus
        // table.
        icon->spare1 = slot;
        icon->timer1.period = 20;
        Swing(icon->brightness, 20, 0, 120, 120);
        icon->behaviour = &IconStep;
        IconStep(*icon);
    }
}

void AddSelectionController(ObjectLayer& layer) {
    ScreenObject* controller = layer.Make();
    // Nothing to draw: the object exists so that ControllerStep runs with the layer.
    controller->visible = false;
    controller->behaviour = &ControllerStep;
}

} // namespace z3
