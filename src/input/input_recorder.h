#pragma once
// Input recordings: --record FILE writes every device reading with its frame number, --replay FILE
// feeds them back at the same frames while the real devices are ignored (closing the window still
// works). End-to-end tests are replays.
//
// The file is plain text, one reading per line, in the order the readings came:
//
//     FRAME READING
//
// FRAME is a decimal frame number, never lower than the one on the line before. READING is one of
//
//     key down NAME            a keyboard key went down; NAME is its key name: A, RETURN, LEFT,
//     key up NAME              NUMPAD7, F1, ... (keys without a scan code, such as PAUSE, are refused)
//     motion DX DY             relative mouse motion as the device gave it, before MOUSE SP scaling
//     button down N            mouse button N, 1..8 (1 left, 2 right, 3 middle, 4..8 extra)
//     button up N
//     wheel N                  N wheel notches, positive forward, negative backward, never 0
//     joy J attach             joystick J (1 or 2) plugged in; readings of an absent stick are ignored
//     joy J attach pad         the same for a pad SDL knows: its buttons have pad names, START and
//                              BACK act as ESCAPE (the D-pad comes as hat, the left stick as x, y)
//     joy J attach pad playstation, joy J attach pad nintendo
//                              a pad whose buttons carry PlayStation or Nintendo labels
//     joy J detach             joystick J unplugged (whatever it held is released)
//     joy J x VALUE            stick axis position, -32768..32767; beyond half the travel it steers
//     joy J y VALUE
//     joy J hat BITS           hat switch, 0..15: 1 up, 2 right, 4 down, 8 left
//     joy J button down N      joystick button N, 1..32
//     joy J button up N
//     char CODE                a typed character, its Latin-1 code 0..255 in decimal
//
// Words are separated by spaces or tabs. Blank lines and lines starting with '#' are ignored; a
// line ending in CR LF is read as if it ended in LF. Anything else is an error that names the file
// and the line ("demo.rec:12: unknown key name \"LEFTT\""), and the replay does not start.
//
//     # Zandrel3 input recording
//     0 joy 1 attach
//     12 key down RETURN
//     15 key up RETURN
//     40 motion -12 3
//     41 button down 1
//     44 button up 1
//     50 wheel -1
//     60 char 233
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl_input.h"

namespace z3 {

struct RecordedEvent {
    std::uint32_t frame = 0;
    DeviceEvent event;
    bool operator==(const RecordedEvent&) const = default;
};

// The outcome of reading a recording or opening one for writing: on failure `message` says what
// and where ("FILE:LINE: ..."), ready to print.
struct RecordingResult {
    bool ok = false;
    std::string message;
    std::vector<RecordedEvent> events;
};

RecordingResult ParseRecording(std::string_view text, std::string_view fileName);
RecordingResult LoadRecording(const std::string& path);

// The line for one reading, without the newline; nullopt for a reading no recording can hold
// (a key the game has no name for).
std::optional<std::string> FormatRecordedEvent(const RecordedEvent& recorded);

// Records or replays the device readings. The shell calls BeginFrame once per frame with the frame
// number; every device poll passes its readings through Pass.
class InputRecorder {
public:
    // Opens FILE for writing at once (call before the working directory changes).
    RecordingResult StartRecording(const std::string& path);
    // Loads the whole recording at once; on failure nothing is replayed.
    RecordingResult StartReplay(const std::string& path);
    void StartReplay(std::vector<RecordedEvent> events);
    // Flushes and closes a recording; ends a replay.
    void Stop();

    void BeginFrame(std::uint32_t frame) { frame_ = frame; }
    // Recording: writes the readings down. Replaying: replaces them with the recorded readings of
    // this frame and any earlier frame not yet fed.
    void Pass(std::vector<DeviceEvent>& events);

    bool recording() const { return out_ != nullptr; }
    bool replaying() const { return replaying_; }
    // Every recorded reading has been fed.
    bool replayFinished() const { return replaying_ && next_ >= replay_.size(); }

private:
    std::unique_ptr<std::ofstream> out_;
    std::string outPath_;
    bool replaying_ = false;
    std::vector<RecordedEvent> replay_;
    std::size_t next_ = 0;
    std::uint32_t frame_ = 0;
};

extern InputRecorder g_inputRecorder;

} // namespace z3
