/*
 * Checks how queued presses and releases become the state a reader sees, frame by frame. Press and
 * Release queue events, an update makes one of them current, and Take marks a press as read so
 * that a latched key can move on. On top of that the tests cover auto-repeat, the mapping from
 * source keys to board actions, the resets that set latches and repeats, and AnyKey with its text
 * entry mode. Presses made before an update show in that update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/settings_file.h"
#include "input/board_keys.h"
#include "input/input_reset.h"
#include "input/input_system.h"

namespace z3 {
namespace {

// Two ordinary keys with kA below kB, an order the lowest-code test relies on.
constexpr KeyCode kA = 30;
constexpr KeyCode kB = 48;

TEST(KeyRecords, QuickPressBetweenFramesLatchedAgainstLevel) {
    InputSystem input;
    // Both keys get the same quick press, but kA alone is latched, so any difference below comes
    // from the latch.
    input.SetLatched(kA, true);
    for (KeyCode code : {kA, kB}) {
        input.Press(code, 0, 0);
        input.Release(code, 0, 0);
    }
    // Both events are already queued. One update brings out the press and leaves the release
    // waiting, so a press shorter than a frame is not lost.
    input.UpdateScreen(16);
    EXPECT_TRUE(input.IsPressed(kA));
    EXPECT_TRUE(input.IsPressed(kB));

    input.UpdateScreen(16);
    EXPECT_TRUE(input.IsPressed(kA)) << "a latched press waits for its reader";
    EXPECT_EQ(input.record(kB).current.type, kReleaseEvent) << "a level key shows the release next frame";

    // Once the press is read, the next update may show the release, and the one after that shows
    // nothing.
    input.Take(kA);
    input.UpdateScreen(16);
    EXPECT_EQ(input.record(kA).current.type, kReleaseEvent);
    input.UpdateScreen(16);
    EXPECT_EQ(input.record(kA).current.type, kNoEvent);
}

TEST(KeyRecords, MatchUpdateNeverHidesAWaitingPressBehindARelease) {
    InputSystem screen, match;
    for (InputSystem* input : {&screen, &match}) {
        input->SetLatched(kA, true);
        input->Press(kA, 0, 0);
        input->Release(kA, 0, 0);
        // The queue now holds press, release, press. After the first press is taken, the screen
        // update shows the release, while the match update goes past it to the second press, so a
        // fast double press loses no frame.
        input->Press(kA, 0, 0);
    }
    screen.UpdateScreen(10);
    match.UpdateMatch(10);
    screen.Take(kA);
    match.Take(kA);
    screen.UpdateScreen(10);
    match.UpdateMatch(10);
    EXPECT_EQ(screen.record(kA).current.type, kReleaseEvent);
    EXPECT_TRUE(match.IsPressed(kA));
}

TEST(KeyRecords, TapIfIdleWaitsForTheReader) {
    InputSystem input;
    input.SetLatched(keys::CpuLeft, true);
    EXPECT_TRUE(input.TapIfIdle(keys::CpuLeft));
    // Refused because the first tap is still queued. A source that taps faster than the reader
    // takes therefore builds up no backlog.
    EXPECT_FALSE(input.TapIfIdle(keys::CpuLeft));
    input.UpdateMatch(10); // press current, release still queued
    EXPECT_FALSE(input.TapIfIdle(keys::CpuLeft));
    input.Take(keys::CpuLeft);
    // The release is now current and the queue empty, which counts as idle.
    input.UpdateMatch(10);
    EXPECT_TRUE(input.TapIfIdle(keys::CpuLeft));
}

// The frames, in ms since LEFT went down, at which board 1's action LEFT shows a press.
std::vector<int> MovesWhileHoldingLeft(std::uint32_t delayMs, int holdMs) {
    InputSystem input;
    KeyBindings bindings;
    bindings.players[0].delayMs = delayMs;
    const BoardInput board1{HumanSourceKeys(bindings.players[0]), BoardActionKeys(0)};
    // Board 2 is run by the computer's keys, so the held LEFT cannot act there.
    const BoardInput board2{ComputerSourceKeys(1), BoardActionKeys(1)};
    ResetInputForMatch(input, bindings, board1, board2);
    input.Press(keys::Left, 0, 0);
    std::vector<int> moves;
    for (int t = 0; t < 1000; t += 10) {
        // The loop ends before 1000, so a holdMs of 1000 means the key is never released.
        if (t == holdMs) input.Release(keys::Left, 0, 0);
        MapMatchKeys(input, board1, board2, 10);
        if (input.IsPressed(keys::Board1Left)) {
            moves.push_back(t);
            // Actions are latched, so without Take the first press would stay and be counted in
            // each frame.
            input.Take(keys::Board1Left);
        }
    }
    return moves;
}

TEST(KeyRecords, AutoRepeatOfAHeldMove) {
    // The press comes before frame 0 and each action shows one frame after its source key: the
    // repeats fall 250 ms after the press and then every 250 ms.
    EXPECT_EQ(MovesWhileHoldingLeft(250, 1000), (std::vector<int>{10, 250, 500, 750}));
    // Released at 300, after the repeat seen at 250 and before the one due at 500.
    EXPECT_EQ(MovesWhileHoldingLeft(250, 300), (std::vector<int>{10, 250}));
    // A delay of 0 turns the repeat off and does not mean a repeat in each frame.
    EXPECT_EQ(MovesWhileHoldingLeft(0, 1000), (std::vector<int>{10}));
}

TEST(KeyRecords, MatchResetLatchesAndSetsRepeatOnMovingKeysOnly) {
    InputSystem input;
    KeyBindings bindings;
    bindings.players[0].delayMs = 300;
    bindings.players[1].delayMs = 200;
    const BoardInput board1{HumanSourceKeys(bindings.players[0]), BoardActionKeys(0)};
    const BoardInput board2{HumanSourceKeys(bindings.players[1]), BoardActionKeys(1)};
    // A latch left over from earlier, on a key that no board uses. The reset has to remove it.
    input.SetLatched(kA, true);
    ResetInputForMatch(input, bindings, board1, board2);
    for (KeyCode code : {keys::Escape, keys::F1, keys::F7, keys::F8, keys::F10, keys::Left, keys::MouseB1,
                         keys::Board1Left, keys::Board2Down, keys::Space, keys::MouseLeft, keys::JoyB1}) {
        EXPECT_TRUE(input.record(code).latched) << KeyName(code);
    }
    for (KeyCode code : {kA, keys::F11, keys::MouseB3, keys::WheelUp, keys::CpuUp}) {
        EXPECT_FALSE(input.record(code).latched) << KeyName(code);
    }
    // Each source key takes the delay of its own player: 300 for Left and Up of the first, 200 for
    // the mouse direction of the second. The keys for down, Down and MouseB2, stay at 0, so
    // holding them does not repeat.
    EXPECT_EQ(input.record(keys::Left).repeatInterval, 300u);
    EXPECT_EQ(input.record(keys::Up).repeatDelay, 300u);
    EXPECT_EQ(input.record(keys::MouseRight).repeatInterval, 200u);
    EXPECT_EQ(input.record(keys::Down).repeatInterval, 0u);
    EXPECT_EQ(input.record(keys::MouseB2).repeatInterval, 0u);

    // Outside a match the latches and repeats of the match keys have to go again. The reset at
    // start keeps Escape latched but not F1.
    ResetInputForScreen(input);
    EXPECT_FALSE(input.record(keys::F8).latched);
    EXPECT_FALSE(input.record(keys::Left).latched);
    EXPECT_EQ(input.record(keys::Left).repeatInterval, 0u);
    ResetInputAtStart(input);
    EXPECT_FALSE(input.record(keys::F1).latched);
    EXPECT_TRUE(input.record(keys::Escape).latched);
}

TEST(KeyRecords, BindingsComeFromTheSettings) {
    GameSettings settings;
    const KeyBindings defaults = BindingsFromSettings(settings);
    EXPECT_EQ(defaults.players[0].left, keys::Left);
    EXPECT_EQ(defaults.players[1].down, keys::MouseB2);
    // The four numbers are left, right, permute and down, in that order.
    settings.playerKeys[1] = {30, 31, 32, 33};
    settings.playerDelay = {250, 400};
    settings.pauseKey = 25;
    settings.mouseSpeed = 50;
    const KeyBindings changed = BindingsFromSettings(settings);
    EXPECT_EQ(changed.players[1].left, 30);
    EXPECT_EQ(changed.players[1].right, 31);
    EXPECT_EQ(changed.players[1].permute, 32);
    EXPECT_EQ(changed.players[1].down, 33);
    EXPECT_EQ(changed.players[0].delayMs, 250u);
    EXPECT_EQ(changed.players[1].delayMs, 400u);
    EXPECT_EQ(changed.pause, 25);
    EXPECT_EQ(changed.mouseSpeed, 50u);
    // Nothing above changed this key, so it still has its default.
    EXPECT_EQ(changed.screenshotKey, keys::F3);
}

TEST(KeyRecords, RemoteBoardIgnoresEverything) {
    InputSystem input;
    KeyBindings bindings;
    const BoardInput local{HumanSourceKeys(bindings.players[0]), BoardActionKeys(0)};
    const BoardInput remote{RemoteSourceKeys(), BoardActionKeys(1)};
    ResetInputForMatch(input, bindings, local, remote);
    // Of the two presses, on None and on Right, just the second may show, and just on board 1.
    input.Press(keys::None, 0, 0);
    input.Press(keys::Right, 0, 0);
    MapMatchKeys(input, local, remote, 10);
    // The second call is needed because an action shows one frame after its source key.
    MapMatchKeys(input, local, remote, 10);
    EXPECT_TRUE(input.IsPressed(keys::Board1Right));
    for (KeyCode code = keys::Board2Permute; code <= keys::Board2Right; ++code) EXPECT_FALSE(input.IsPressed(code));
}

TEST(AnyKey, LowestPressedCodeFilteredToKeysAndButtons) {
    // Without the filter the lowest pressed code wins, whatever its kind. With it, directions, the
    // wheel, computer keys, board actions and Unknown are passed over: MouseLeft with MouseB2
    // gives MouseLeft unfiltered and MouseB2 filtered.
    const struct { std::vector<KeyCode> pressed; KeyCode unfiltered; KeyCode filtered; } cases[] = {
        {{}, 0, 0},
        {{kB, kA}, kA, kA},
        {{keys::MouseLeft, keys::MouseB2}, keys::MouseLeft, keys::MouseB2},
        {{keys::CpuUp, keys::JoyUp, keys::JoyB1 + 31}, keys::CpuUp, keys::JoyB1 + 31},
        {{keys::Joy2Left, keys::Joy2B1}, keys::Joy2Left, keys::Joy2B1},
        {{keys::MouseB3 + 5, keys::WheelUp}, keys::MouseB3 + 5, keys::MouseB3 + 5},
        {{keys::Unknown, keys::WheelDown, keys::Board1Left}, keys::Unknown, 0},
    };
    for (const auto& c : cases) {
        InputSystem input;
        for (KeyCode code : c.pressed) input.Press(code, 0, 0);
        input.UpdateScreen(10);
        // Starts at a value no case expects, so the 0 below proves that AnyKey writes it.
        std::uint8_t character = 99;
        EXPECT_EQ(input.AnyKey(false, character), c.unfiltered);
        EXPECT_EQ(character, 0);
        EXPECT_EQ(input.AnyKey(true), c.filtered);
    }
}

TEST(AnyKey, TextEntryKeepsPressesAndCharactersInOrderAndFoldsCapitals) {
    InputSystem input;
    input.SetTextEntryMode(true);
    input.Press(keys::Return, 0, 0);
    input.Release(keys::Return, 0, 0);
    // The bytes are Latin-1 accented letters. Capitals fold to their plain letter, 0xC9 to E and
    // 0xC7 to C, while the small 0xE9 stays as it is.
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0xC9, 0xE9, 0xC0, 0xC7, 0xD9, 0xCE, 0xCF, 0xD4, 0xD6, 0xC8, 'z'}) input.PushCharacter(c);
    input.UpdateScreen(10);
    EXPECT_FALSE(input.IsPressed(keys::Return)) << "text entry keeps presses out of the records";

    std::uint8_t character = 0;
    // Return was pressed before the first character, so it comes out first, with character 0.
    EXPECT_EQ(input.AnyKey(false, character), keys::Return);
    EXPECT_EQ(character, 0);
    std::string typed;
    while (input.characterQueue().size()) {
        // Each call takes one character off the queue and returns code 0, so the loop ends when
        // the queue is empty.
        EXPECT_EQ(input.AnyKey(false, character), 0);
        typed += static_cast<char>(character);
    }
    // The literal is split because A and C are hex digits: joined, they would be read as part of
    // the \xE9 escape.
    EXPECT_EQ(typed, "E\xE9" "ACUIIOOEz");
    EXPECT_EQ(input.AnyKey(false, character), 0);

    input.PushCharacter('q');
    input.SetTextEntryMode(false);
    // Outside text entry a character is not queued at all.
    input.PushCharacter('r');
    EXPECT_TRUE(input.characterQueue().empty()) << "leaving text entry drops what was typed";
}

TEST(AnyKey, SwitchingTextEntryDropsHeldStateAndRepeat) {
    InputSystem input;
    input.SetRepeat(kA, 100, 100);
    input.Press(kA, 0, 0);
    input.UpdateScreen(10);
    // kA is now held with a repeat running and kB is still queued. Entering text entry has to drop
    // both.
    input.Press(kB, 0, 0);
    input.SetTextEntryMode(true);
    EXPECT_FALSE(input.IsPressed(kA));
    EXPECT_TRUE(input.record(kB).queue.empty());
    input.SetTextEntryMode(false);
    // 500 ms would be time for several repeats at 100 ms if kA still counted as held.
    input.UpdateScreen(500);
    EXPECT_TRUE(input.record(kA).queue.empty()) << "no repeat of a key pressed before text entry";
}

} // namespace
} // namespace z3
