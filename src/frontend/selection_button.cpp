/*
 * Runs the previous, random and next buttons beside each choice, and carries out what they choose.
 * Each button is a small state machine: its behaviour pointer moves between Idle, Pressed,
 * Spinning and SpinningPressed, and every state first asks Usable whether its row may be changed
 * now. Mouse, key and pad are merged into one press, which acts when it is let go.
 * RunSelectionAction then writes the choice into g_game and announces it. AddSelectionPads sets
 * the rows each pad may steer, which the buttons read through g_padRows.
 */
#include "frontend/selection_button.h"

#include <initializer_list>
#include <vector>

#include "core/random_generator.h"
#include "data/settings_file.h"
#include "frontend/player_selection_network.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "input/pad_names.h"
#include "widgets/go_button.h"

namespace z3 {

namespace {

constexpr std::uint32_t kGlowTickMs = 24;
constexpr std::int32_t kGlowStep = 4;
constexpr std::int32_t kGlowOver = 40;
constexpr std::uint32_t kPickMs = 100;
// Ten picks at 100 ms each make a spin last about one second.
constexpr std::int32_t kSpinPicks = 10;
// Offsets added to a button's base frame; the base frame itself is the normal look.
constexpr std::int32_t kPressedFrame = 1, kDisabledFrame = 2;
// Left, top, width and height around the button's position: this one reaches from x -18 to 16 and
// y -15 to 15.
constexpr ObjectRect kPlayerHitBox{-18, -15, 34, 30};
constexpr ObjectRect kArenaHitBox{-27, -15, 52, 30};

// One table row per button. The order of the rows is what ties an id to its meaning, so a row
// moved or inserted changes the buttons after it.
struct ButtonKind {
    SelectionTarget target;
    SelectionAction action;
    const char* picture;
};
// By id - 4.
constexpr ButtonKind kButtonKinds[] = {
    {SelectionTarget::Player1, SelectionAction::Previous, "PLAYER-BUTTON1"},
    {SelectionTarget::Player1, SelectionAction::Random, "PLAYER-BUTTON1"},
    {SelectionTarget::Player1, SelectionAction::Next, "PLAYER-BUTTON1"},
    {SelectionTarget::Player2, SelectionAction::Previous, "PLAYER-BUTTON2"},
    {SelectionTarget::Player2, SelectionAction::Random, "PLAYER-BUTTON2"},
    {SelectionTarget::Player2, SelectionAction::Next, "PLAYER-BUTTON2"},
    {SelectionTarget::Arena, SelectionAction::Previous, "BACKGROUND-BUTTON"},
    {SelectionTarget::Arena, SelectionAction::Random, "BACKGROUND-BUTTON"},
    {SelectionTarget::Arena, SelectionAction::Next, "BACKGROUND-BUTTON"},
};

// Signed, so that a choice of -1 compares correctly in the functions below.
constexpr int kCharacterTotal = int(kCharacterCount);

// Each action owns three frames in a row: normal, pressed, disabled. Random starts at 6, so its
// pressed frame is 7 and its disabled one 8.
constexpr std::int32_t BaseFrame(SelectionAction action) {
    return action == SelectionAction::Previous ? 0 : action == SelectionAction::Next ? 3 : 6;
}

// The cast is unchecked: these behaviours may only be set on objects made as SelectionButton.
SelectionButton& AsButton(ScreenObject& object) { return static_cast<SelectionButton&>(object); }

void StepGlow(SelectionButton& b) { b.brightness.MoveToward(b.timer2.Step()); }

// One entry per pad slot. AddSelectionPads fills it, FollowPadRows moves the current row, and
// PadSteers reads it.
std::array<SelectionPadRows, 2> g_padRows{};

// The pad's control for a button's action.
bool PadControlHeld(int slot, SelectionAction action) {
    switch (action) {
    case SelectionAction::Previous: return g_padMenu.HeldDown(slot, PadControl::Left);
    case SelectionAction::Next: return g_padMenu.HeldDown(slot, PadControl::Right);
    case SelectionAction::Random:
        return g_padMenu.HeldDown(slot, PadControl::X) || g_padMenu.HeldDown(slot, PadControl::Y);
    }
    return false;
}

// A plugged pad whose row is this button's.
bool PadSteers(const SelectionButton& b, int slot) {
    const SelectionPadRows& rows = g_padRows[std::size_t(slot)];
    // The count is tested first because a slot without rows still has a current index, which would
    // name a row nobody gave it.
    return rows.count > 0 && rows.rows[std::size_t(rows.current)] == b.target &&
           g_devices.joysticks[std::size_t(slot)].created();
}

bool PadHeld(const SelectionButton& b) {
    for (int slot = 0; slot < 2; ++slot) {
        if (PadSteers(b, slot) && PadControlHeld(slot, b.action)) return true;
    }
    return false;
}

bool MouseHeld() { return g_input.IsPressed(keys::MouseB1); }
// A key bound on a joystick is left to the pad's own keys above, which would otherwise choose
// twice (and A, a pad player's PERMUTE, is GO's here).
bool KeyHeld(const SelectionButton& b) {
    // A key of 0 means the button has none.
    return b.keyEnabled && b.key && JoystickSlotOf(b.key) < 0 && g_input.IsPressed(b.key);
}
// The current press still lasts, from where it came.
bool PressLasts(const SelectionButton& b) { return b.sourceMouse ? MouseHeld() : KeyHeld(b) || PadHeld(b); }

// A new press on the button: the mouse over it, or its key. False when none.
bool NewPress(SelectionButton& b, bool over) {
    // The mouse is tried first, and sourceMouse remembers the winner: PressLasts then watches only
    // that source, so a held key cannot prolong a mouse press.
    if (over && MouseHeld()) {
        b.sourceMouse = true;
        return true;
    }
    if (PadHeld(b)) {
        b.sourceMouse = false;
        return true;
    }
    if (KeyHeld(b)) {
        b.sourceMouse = false;
        // A latched key (the first two joystick buttons on every screen) shows its press until a
        // reader takes it, so its release would never come: the press counts as one tap.
        if (g_input.record(b.key).latched) g_input.Take(b.key);
        return true;
    }
    return false;
}

// Declared ahead because the states name one another and Usable names Idle.
void Idle(ScreenObject& object);
void Pressed(ScreenObject& object);
void Spinning(ScreenObject& object);
void SpinningPressed(ScreenObject& object);

// Tested first in every state: a disabled button shows so, ignores everything and stops a spin.
bool Usable(SelectionButton& b) {
    if (SelectionRowEnabled(b.target)) return true;
    b.image.frame = b.baseFrame + kDisabledFrame;
    b.brightness.target = 0;
    StepGlow(b);
    // Without this, a spin cut short would leave its remaining picks behind.
    b.picksLeft = 0;
    b.behaviour = &Idle;
    return false;
}

void StartSpin(SelectionButton& b) {
    b.picksLeft = kSpinPicks;
    // Time left over from an earlier spin must not count towards the first pick of this one.
    b.timer1.accumulated = 0;
    b.timer1.delay = 0;
    b.behaviour = &Spinning;
}

// One step of a running spin: true while picks are left.
bool StepSpin(SelectionButton& b) {
    const std::uint32_t periods = b.timer1.Step();
    if (periods == 0) return true;
    RunSelectionAction(b.target, SelectionAction::Random);
    // A slow frame uses up several picks but draws only once: with 3 periods elapsed, 10 picks
    // left become 7 after one random choice. The cap keeps a very long pause within the signed
    // count.
    b.picksLeft -= std::int32_t(std::min<std::uint32_t>(periods, kSpinPicks));
    return b.picksLeft > 0;
}

void Idle(ScreenObject& object) {
    SelectionButton& b = AsButton(object);
    if (!Usable(b)) return;
    b.image.frame = b.baseFrame;
    const bool over = b.MouseOver();
    // The row a pad steers stays lit as if the pointer were on it.
    if (over || (g_padMenu.active() && (PadSteers(b, 0) || PadSteers(b, 1)))) {
        // Setting current as well as target lights the button at once; when the pointer leaves,
        // only the target drops, so the light fades.
        b.brightness.current = kGlowOver;
        b.brightness.target = kGlowOver;
    } else {
        b.brightness.target = 0;
    }
    StepGlow(b);
    if (NewPress(b, over)) b.behaviour = &Pressed;
}

void Pressed(ScreenObject& object) {
    SelectionButton& b = AsButton(object);
    if (!Usable(b)) return;
    b.image.frame = b.baseFrame + kPressedFrame;
    StepGlow(b);
    // Sliding the mouse off cancels the press without acting. A key or pad press does not depend
    // on the pointer.
    if (b.sourceMouse && !b.MouseOver()) {
        b.behaviour = &Idle;
        return;
    }
    // The action waits for the release, so holding a button never repeats it.
    if (PressLasts(b)) return;
    if (b.action == SelectionAction::Random) {
        StartSpin(b);
        return;
    }
    RunSelectionAction(b.target, b.action);
    b.behaviour = &Idle;
}

void Spinning(ScreenObject& object) {
    SelectionButton& b = AsButton(object);
    if (!Usable(b)) return;
    b.image.frame = b.baseFrame;
    StepGlow(b);
    if (!StepSpin(b)) {
        b.behaviour = &Idle;
        return;
    }
    if (NewPress(b, b.MouseOver())) b.behaviour = &SpinningPressed;
}

// A press during a spin: letting go stops the spin where it is; holding on past its end makes the
// release start a new one.
void SpinningPressed(ScreenObject& object) {
    SelectionButton& b = AsButton(object);
    if (!Usable(b)) return;
    b.image.frame = b.baseFrame + kPressedFrame;
    StepGlow(b);
    if (!StepSpin(b)) {
        // The spin ran out under the held press, which carries on as an ordinary one; its release
        // reaches StartSpin.
        b.behaviour = &Pressed;
        return;
    }
    if (b.sourceMouse && !b.MouseOver()) {
        // Leaving with the mouse withdraws only the press: the spin goes on with the picks it has
        // left.
        b.behaviour = &Spinning;
        return;
    }
    if (!PressLasts(b)) {
        b.picksLeft = 0;
        b.behaviour = &Idle;
    }
}

// Returns a reference into g_game, so assigning to the result changes the selection itself.
int& ChoiceOf(SelectionTarget target) {
    switch (target) {
    case SelectionTarget::Player1: return g_game.character[0];
    case SelectionTarget::Player2: return g_game.character[1];
    case SelectionTarget::Arena: break;
    }
    return g_game.arena;
}

} // namespace

// Wraps from the first to the last; -1, no choice yet, also gives the last.
int PreviousCharacter(int character) { return character <= 0 ? kCharacterTotal - 1 : character - 1; }

// Wraps from the last to 0, where no choice yet (-1) and a value beyond the end also lead.
int NextCharacter(int character) { return character < 0 || character >= kCharacterTotal - 1 ? 0 : character + 1; }

// Collects the characters not yet beaten and draws one of them, so beaten ones never come up. With
// 2, 5 and 9 free, a draw of 7 gives 7 % 3 = 1, character 5. When all are beaten it returns 0 and
// draws nothing.
int RandomCharacter(const std::array<bool, kCharacterCount>& beaten, RandomGenerator& generator) {
    std::vector<int> free;
    for (int c = 0; c < kCharacterTotal; ++c) {
        if (!beaten[std::size_t(c)]) free.push_back(c);
    }
    if (free.empty()) return 0;
    return free[generator.Next() % free.size()];
}

int PreviousArena(int arena, int arenaCount) { return arena <= 0 ? arenaCount - 1 : arena - 1; }

int NextArena(int arena, int arenaCount) { return arena < 0 || arena >= arenaCount - 1 ? 0 : arena + 1; }

int RandomArena(int arenaCount, RandomGenerator& generator) {
    // Raising the count to at least 1 avoids a division by zero; with no arenas the result is 0.
    return int(generator.Next() % std::uint32_t(std::max(arenaCount, 1)));
}

// Decides who may change what: nobody once GO is clicked, the host everything but player 2, the
// joining machine only player 2, and a tournament only player 1.
bool SelectionRowEnabled(SelectionTarget target) {
    if (GoClicked) return false;
    const bool tournament = g_game.GameMode == kOnePlayerTournament;
    const bool host = g_game.NetGame && g_game.NetHost, joining = g_game.NetGame && g_game.NetClient;
    switch (target) {
    case SelectionTarget::Player1: return !joining;
    case SelectionTarget::Player2: return !tournament && !host;
    case SelectionTarget::Arena: return !tournament && !joining;
    }
    return false;
}

void RunSelectionAction(SelectionTarget target, SelectionAction action) {
    int& choice = ChoiceOf(target);
    // A copy is needed, since choice refers to the value about to be overwritten.
    const int before = choice;
    if (target == SelectionTarget::Arena) {
        switch (action) {
        case SelectionAction::Previous: choice = PreviousArena(choice, g_game.arenaCount); break;
        case SelectionAction::Next: choice = NextArena(choice, g_game.arenaCount); break;
        case SelectionAction::Random: choice = RandomArena(g_game.arenaCount, MatchRandom); break;
        }
    } else {
        // Each player has a separate beaten list, and only Random heeds it: Previous and Next can
        // stop on a beaten character.
        const auto& beaten = g_game.beaten[target == SelectionTarget::Player1 ? 0 : 1];
        switch (action) {
        case SelectionAction::Previous: choice = PreviousCharacter(choice); break;
        case SelectionAction::Next: choice = NextCharacter(choice); break;
        case SelectionAction::Random: choice = RandomCharacter(beaten, MatchRandom); break;
        }
    }
    // A random draw can land on the current value, and a single arena steps to itself; neither is
    // announced.
    if (choice != before) AnnounceSelection(target);
}

// Gives each pad slot the rows it can steer, top to bottom, starting at the first. Where one
// person chooses here, both pads get the same rows; otherwise each player's pad gets that
// player's, and the arena goes with player 1.
std::array<SelectionPadRows, 2> SelectionPadRowsFor(int gameMode, bool netGame, bool netHost,
                                                    const std::array<std::array<std::uint8_t, 4>, 2>& playerKeys) {
    using enum SelectionTarget;
    std::array<SelectionPadRows, 2> pads{};
    auto both = [&pads](std::initializer_list<SelectionTarget> rows) {
        for (SelectionPadRows& pad : pads) {
            for (SelectionTarget t : rows) pad.rows[std::size_t(pad.count++)] = t;
        }
    };
    if (netGame) {
        if (netHost) both({Player1, Arena});
        else both({Player2});
    } else if (gameMode == kOnePlayerTournament) {
        both({Player1});
    } else if (gameMode == kOnePlayerPractice) {
        both({Player1, Player2, Arena});
    } else {
        const int first = PlayerPadSlot(playerKeys, 0);
        int second = PlayerPadSlot(playerKeys, 1);
        // Two players bound to one pad would overwrite each other's rows, so player 2 gets the
        // other slot: first 1 makes second 0.
        if (second == first) second = 1 - first;
        pads[std::size_t(first)] = {{Player1, Arena}, 2, 0};
        pads[std::size_t(second)] = {{Player2}, 1, 0};
    }
    return pads;
}

namespace {
void FollowPadRows(ScreenObject&) {
    for (int slot = 0; slot < 2; ++slot) {
        SelectionPadRows& rows = g_padRows[std::size_t(slot)];
        // With one row there is nowhere to move, and with none the remainders below would divide
        // by zero.
        if (rows.count < 2) continue;
        if (g_padMenu.Pressed(slot, PadControl::Down)) rows.current = (rows.current + 1) % rows.count;
        // Adding count - 1 steps back without going negative: from row 0 of 3, (0 + 2) % 3 is 2.
        if (g_padMenu.Pressed(slot, PadControl::Up)) rows.current = (rows.current + rows.count - 1) % rows.count;
    }
}
} // namespace

// Works out the rows once from the current mode, so it must run after the mode and network role
// are set. The invisible object is there only to have FollowPadRows called.
void AddSelectionPads(ObjectLayer& layer) {
    g_padRows = SelectionPadRowsFor(g_game.GameMode, g_game.NetGame, g_game.NetGame && g_game.NetHost,
                                    g_settings.playerKeys);
    ScreenObject* follower = layer.Make();
    follower->visible = false;
    follower->behaviour = &FollowPadRows;
}

// The id must be 4 to 12, as the table lookup is unchecked. Id 8 is entry 4: player 2's Random,
// with base frame 6.
SelectionButton* AddSelectionButton(ObjectLayer& layer, std::int32_t id, std::int32_t x, std::int32_t y, KeyCode key,
                                    bool keyEnabled) {
    const ButtonKind& kind = kButtonKinds[std::size_t(id - 4)];
    SelectionButton* b = layer.Make<SelectionButton>();
    b->id = id;
    b->target = kind.target;
    b->action = kind.action;
    b->baseFrame = BaseFrame(kind.action);
    b->key = key;
    b->keyEnabled = keyEnabled;
    b->screenSpace = true;
    b->Place(x, y);
    b->SetImage(kind.picture, b->baseFrame);
    b->bounds = kind.target == SelectionTarget::Arena ? kArenaHitBox : kPlayerHitBox;
    b->boundsScaled = false;
    b->brightness.speed = kGlowStep;
    b->timer1.period = kPickMs;
    b->timer2.period = kGlowTickMs;
    b->behaviour = &Idle;
    // A demonstration starts with its characters and arena spinning.
    if (g_settings.DemoMode && kind.action == SelectionAction::Random) StartSpin(*b);
    return b;
}

} // namespace z3
