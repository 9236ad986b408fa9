/*
 * Checks that device input written to a text recording comes back unchanged. One scripted session
 * is fed through InputRecorder into real devices and key records, then replayed from the file, and
 * the two runs are compared frame by frame, both in the events delivered and in the state they
 * leave. The other tests take the text format by itself: formatting and parsing are inverses, a
 * malformed line is refused with its file and line, and a failed start leaves the recorder idle.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "input/input_devices.h"
#include "input/input_recorder.h"
#include "input/input_system.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// Everything a frame leaves visible: every record's current event and queue length, the typed
// characters and the pointer.
std::vector<std::int64_t> Snapshot(InputSystem& input, const MouseDevice& mouse) {
    // Everything is flattened into plain integers so that two frames compare with one ==. The 256
    // key records come first with four numbers each, 1024 in all, then two numbers for each
    // waiting character, then the pointer's x and y.
    std::vector<std::int64_t> state;
    for (int code = 0; code < 256; ++code) {
        const auto& record = input.record(static_cast<KeyCode>(code));
        state.insert(state.end(), {record.current.type, record.current.x, record.current.y,
                                   static_cast<std::int64_t>(record.queue.size())});
    }
    for (const auto& entry : input.characterQueue()) state.insert(state.end(), {entry.code, entry.character});
    state.insert(state.end(), {mouse.x(), mouse.y()});
    return state;
}

// A session touching every kind of reading, by frame.
std::map<std::uint32_t, std::vector<DeviceEvent>> Session() {
    // Frames 3, 7, 10 and 11 have no entry, so a replay must also deliver nothing where nothing
    // was recorded. One character arrives in frame 6 and another in frame 8, on either side of the
    // switch to text entry in frame 7.
    return {
        {0, {DeviceEvent::JoyAttach(0), DeviceEvent::JoyAttach(1)}},
        {1, {DeviceEvent::Key(0x1E, true), DeviceEvent::Motion(-12, 7), DeviceEvent::Key(0x99, true)}},
        {2, {DeviceEvent::Key(0x1E, false), DeviceEvent::MouseButton(1, true), DeviceEvent::Wheel(2)}},
        {4, {DeviceEvent::MouseButton(1, false), DeviceEvent::MouseButton(8, true), DeviceEvent::Wheel(-1)}},
        {5, {DeviceEvent::JoyAxis(0, 0, -30000), DeviceEvent::JoyAxis(1, 1, 32767), DeviceEvent::JoyHat(0, 9)}},
        {6, {DeviceEvent::JoyButton(1, 32, true), DeviceEvent::JoyButton(0, 1, true), DeviceEvent::Character(0xE9)}},
        {8, {DeviceEvent::JoyDetach(1), DeviceEvent::Character('x'), DeviceEvent::Key(0xD3, true)}},
        {9, {DeviceEvent::Motion(2000, -2000), DeviceEvent::Key(0xD3, false)}},
    };
}

TEST(Recording, ReplayGivesTheSameEventsAndStateFrameByFrame) {
    test::TempDir dir;
    const std::string file = (dir / "session.rec").string();
    const auto session = Session();
    constexpr std::uint32_t kFrames = 12;

    // Each run builds its own input system, devices and recorder, so nothing but the events can
    // make the states of the two runs agree.
    auto run = [&](bool record) {
        InputSystem input;
        InputDevices devices(input);
        devices.mouse.SetScreenSize(640, 480);
        InputRecorder recorder;
        const auto started = record ? recorder.StartRecording(file) : recorder.StartReplay(file);
        EXPECT_TRUE(started.ok) << started.message;
        std::vector<std::vector<DeviceEvent>> fed;
        std::vector<std::vector<std::int64_t>> states;
        for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
            // The mode is set by the test in both runs because it is not among the device events
            // passed to the recorder; set in one run only, the typed characters could leave
            // different states.
            if (frame == 7) input.SetTextEntryMode(true);
            recorder.BeginFrame(frame);
            std::vector<DeviceEvent> events;
            if (record) {
                if (auto it = session.find(frame); it != session.end()) events = it->second;
            } else {
                events = {DeviceEvent::Key(0x01, true), DeviceEvent::Motion(5, 5)}; // the real devices, ignored
            }
            recorder.Pass(events);
            devices.ApplyPoll(events);
            input.UpdateScreen(16);
            fed.push_back(events);
            states.push_back(Snapshot(input, devices.mouse));
        }
        recorder.Stop();
        return std::pair(fed, states);
    };

    // The recording run has to come first, since it writes the file that the second run reads.
    const auto [recordedEvents, recordedStates] = run(true);
    const auto [replayedEvents, replayedStates] = run(false);
    ASSERT_EQ(replayedEvents.size(), recordedEvents.size());
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
        auto expected = recordedEvents[frame];
        // The recording run still handed this key to the devices, so its list holds it while the
        // replayed one does not. The states below are compared without such an allowance, which
        // requires the key to leave no trace in Snapshot.
        std::erase(expected, DeviceEvent::Key(0x99, true)); // a key the game has no name for stays out
        EXPECT_EQ(replayedEvents[frame], expected) << "frame " << frame;
        EXPECT_EQ(replayedStates[frame], recordedStates[frame]) << "frame " << frame;
    }
}

TEST(Recording, EveryReadingSurvivesFormatAndParse) {
    std::vector<RecordedEvent> all;
    for (const auto& [frame, events] : Session()) {
        for (const auto& event : events) {
            // FormatRecordedEvent gives no text for a key without a name, so that event is left
            // out of the expected list as well. The map hands out frames in ascending order, the
            // order ParseRecording insists on.
            if (FormatRecordedEvent({frame, event})) all.push_back({frame, event});
        }
    }
    // A comment, an empty line and a line of blanks must be skipped, with CRLF and LF endings
    // mixed in one file.
    std::string text = "# comment\r\n\n   \n";
    for (const auto& recorded : all) text += *FormatRecordedEvent(recorded) + "\r\n";
    const auto parsed = ParseRecording(text, "x.rec");
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(parsed.events, all);
    EXPECT_EQ(*FormatRecordedEvent({3, DeviceEvent::Key(0xCB, true)}), "3 key down LEFT");
    // Joystick slots count from 0 in the event and from 1 in the text, so slot 1 is written as
    // "joy 2".
    EXPECT_EQ(*FormatRecordedEvent({4, DeviceEvent::JoyHat(1, 6)}), "4 joy 2 hat 6");
}

TEST(Recording, PadsAttachWithTheirOwnWordAndOldStickLinesStayRaw) {
    EXPECT_EQ(*FormatRecordedEvent({2, DeviceEvent::JoyAttach(0, true)}), "2 joy 1 attach pad");
    EXPECT_EQ(*FormatRecordedEvent({2, DeviceEvent::JoyAttach(1)}), "2 joy 2 attach");
    // A pad with PlayStation or Nintendo labels says so.
    EXPECT_EQ(*FormatRecordedEvent({2, DeviceEvent::JoyAttach(0, true, PadKind::PlayStation)}),
              "2 joy 1 attach pad playstation");
    const auto parsed =
        ParseRecording("0 joy 1 attach\n3 joy 2 attach pad\n4 joy 1 attach pad nintendo\n5 joy 2 attach pad playstation\n",
                       "x.rec");
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(parsed.events, (std::vector<RecordedEvent>{{0, DeviceEvent::JoyAttach(0, false)},
                                                         {3, DeviceEvent::JoyAttach(1, true)},
                                                         {4, DeviceEvent::JoyAttach(0, true, PadKind::Nintendo)},
                                                         {5, DeviceEvent::JoyAttach(1, true, PadKind::PlayStation)}}));
}

TEST(Recording, MalformedLinesNameFileAndLine) {
    const struct { const char* text; const char* message; } cases[] = {
        {"1 key down A\nx key down A\n", "bad.rec:2: expected a frame number, found \"x\""},
        {"\n\n5 key down LEFTT\n", "bad.rec:3: unknown key name \"LEFTT\""},
        {"5 key down MOUSEB1", "bad.rec:1: \"MOUSEB1\" is not a keyboard key"},
        {"5 key press A", "bad.rec:1: expected \"down\" or \"up\" after \"key\""},
        {"5 key down", "bad.rec:1: missing key name"},
        {"5", "bad.rec:1: missing reading after the frame number"},
        {"# a\n5 motion 1", "bad.rec:2: \"motion\" needs two whole numbers"},
        {"5 motion 1 2 3", "bad.rec:1: unexpected text at the end of the line"},
        {"5 button down 9", "bad.rec:1: mouse button must be 1..8"},
        {"5 wheel 0", "bad.rec:1: \"wheel\" needs a whole number of notches other than 0"},
        {"5 joy 3 attach", "bad.rec:1: joystick must be 1 or 2"},
        {"5 joy 1 x 40000", "bad.rec:1: axis value must be -32768..32767"},
        {"5 joy 1 hat 16", "bad.rec:1: hat value must be 0..15"},
        {"5 joy 1 button down 33", "bad.rec:1: joystick button must be 1..32"},
        {"5 joy 1 z 3", "bad.rec:1: unknown joystick reading \"z\""},
        {"5 joy 1 attach stick", "bad.rec:1: expected \"pad\" or nothing after \"attach\""},
        {"5 joy 1 attach pad pad", "bad.rec:1: expected \"playstation\", \"nintendo\" or nothing after \"pad\""},
        {"5 joy 1 attach pad nintendo pad", "bad.rec:1: unexpected text at the end of the line"},
        {"5 char 256", "bad.rec:1: character code must be 0..255"},
        {"5 jump", "bad.rec:1: unknown reading \"jump\""},
        {"7 wheel 1\n6 wheel 1", "bad.rec:2: frame 6 comes after frame 7"},
        {"-1 wheel 1", "bad.rec:1: expected a frame number, found \"-1\""},
        {"99999999999 wheel 1", "bad.rec:1: expected a frame number, found \"99999999999\""},
    };
    for (const auto& c : cases) {
        const auto result = ParseRecording(c.text, "bad.rec");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message);
        // One bad line discards the whole recording, including good lines before it, such as "7
        // wheel 1" ahead of the misplaced frame 6.
        EXPECT_TRUE(result.events.empty());
    }
}

TEST(Recording, FilesThatCannotBeUsed) {
    test::TempDir dir;
    InputRecorder recorder;
    const auto missing = recorder.StartReplay((dir / "none.rec").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("none.rec"), std::string::npos);
    EXPECT_FALSE(recorder.replaying());

    const auto bad = recorder.StartReplay(dir.write("bad.rec", "1 wheel 1\n2 wheel x\n").string());
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find("bad.rec:2: "), std::string::npos);
    EXPECT_FALSE(recorder.replaying());

    const auto empty = recorder.StartReplay(dir.write("empty.rec", "").string());
    EXPECT_TRUE(empty.ok) << empty.message;
    // An empty file is a valid recording with no events, so its replay is finished at once, before
    // any BeginFrame.
    EXPECT_TRUE(recorder.replayFinished());

    // The parent directories do not exist and are not created, so the start fails and recording()
    // must stay false.
    const auto unwritable = recorder.StartRecording((dir / "no/such/dir/x.rec").string());
    EXPECT_FALSE(unwritable.ok);
    EXPECT_FALSE(recorder.recording());
}

} // namespace
} // namespace z3
