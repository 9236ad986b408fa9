/*
 * Reads and writes recordings as text, one device event per line: a frame number, the kind of
 * reading, then its values. ParseRecording cuts the text into lines and hands each to
 * ParseReading, which pulls words from a LineReader and checks them with Number;
 * FormatRecordedEvent writes the same grammar back. A complaint travels up as a string and gets
 * its file name and line number in ParseRecording. The wording here and in FormatRecordedEvent
 * must change together, or written recordings no longer load.
 */
#include <charconv>
#include <filesystem>
#include <system_error>

#include "data/memory_file.h"
#include "input/input_recorder.h"
#include "input/key_code.h"
#include "input/scan_code_map.h"

namespace z3 {

namespace {

constexpr int kMouseButtons = 8;
constexpr int kJoystickButtons = 32;

// Hands out the blank-separated words of one line. The words are views into the caller's text and
// must not outlive it.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> Word() {
        Skip();
        if (rest_.empty()) return std::nullopt;
        std::size_t end = 0;
        while (end < rest_.size() && rest_[end] != ' ' && rest_[end] != '\t') ++end;
        std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }

    bool AtEnd() { Skip(); return rest_.empty(); }

private:
    void Skip() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// Reads a whole number within low..high, both included. A missing word comes in as nullopt and
// fails like a bad one, so callers can pass Word() straight in.
template <typename T>
std::optional<T> Number(std::optional<std::string_view> word, T low, T high) {
    if (!word) return std::nullopt;
    T value{};
    const char* first = word->data();
    const char* last = first + word->size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The number has to fill the whole word: "12x" stops at the x and is refused, and from_chars
    // takes no leading plus sign, so "+5" fails as well.
    if (ec != std::errc{} || end != last || value < low || value > high) return std::nullopt;
    return value;
}

// Parses the reading after the frame number; on failure returns the complaint.
std::optional<std::string> ParseReading(LineReader& in, DeviceEvent& out) {
    const auto what = in.Word();
    if (!what) return "missing reading after the frame number";
    // Sets `down` only when the word fits. At the end of the line Word() gives nullopt, which
    // equals neither string, so a missing word is refused too.
    auto upDown = [&](bool& down) -> bool {
        const auto word = in.Word();
        if (word == "down") { down = true; return true; }
        if (word == "up") { down = false; return true; }
        return false;
    };
    bool down = false;
    if (*what == "key") {
        if (!upDown(down)) return "expected \"down\" or \"up\" after \"key\"";
        const auto name = in.Word();
        if (!name) return "missing key name";
        const auto code = KeyCodeFromName(*name);
        if (!code) return "unknown key name \"" + std::string(*name) + "\"";
        // The event carries a scan code while the file carries a key name, so the name is
        // translated back. Names of codes no keyboard key gives, such as joystick codes, stop
        // here.
        const auto scan = ScanCodeOf(*code);
        if (!scan) return "\"" + std::string(*name) + "\" is not a keyboard key";
        out = DeviceEvent::Key(*scan, down);
    } else if (*what == "motion") {
        const auto dx = Number<std::int32_t>(in.Word(), INT32_MIN, INT32_MAX);
        const auto dy = Number<std::int32_t>(in.Word(), INT32_MIN, INT32_MAX);
        if (!dx || !dy) return "\"motion\" needs two whole numbers";
        out = DeviceEvent::Motion(*dx, *dy);
    } else if (*what == "pointer") {
        const auto x = Number<std::int32_t>(in.Word(), 0, 639);
        const auto y = Number<std::int32_t>(in.Word(), 0, 479);
        if (!x || !y) return "\"pointer\" needs a position on the 640 x 480 screen";
        out = DeviceEvent::PointerAt(*x, *y);
    } else if (*what == "button") {
        if (!upDown(down)) return "expected \"down\" or \"up\" after \"button\"";
        const auto button = Number<int>(in.Word(), 1, kMouseButtons);
        if (!button) return "mouse button must be 1..8";
        out = DeviceEvent::MouseButton(*button, down);
    } else if (*what == "wheel") {
        const auto notches = Number<std::int32_t>(in.Word(), INT32_MIN, INT32_MAX);
        if (!notches || *notches == 0) return "\"wheel\" needs a whole number of notches other than 0";
        out = DeviceEvent::Wheel(*notches);
    } else if (*what == "joy") {
        const auto joystick = Number<int>(in.Word(), 1, 2);
        if (!joystick) return "joystick must be 1 or 2";
        // The file counts joysticks from 1, the events from 0: "joy 2" is slot 1.
        const int slot = *joystick - 1;
        const auto part = in.Word();
        if (part == "attach") {
            // "pad": a pad SDL knows, and then its kind when it has PlayStation or Nintendo labels;
            // older recordings have only raw sticks.
            bool pad = false;
            PadKind kind = PadKind::Standard;
            // The kind is optional at two depths: "attach" is a raw stick, "attach pad" a Standard
            // pad, "attach pad nintendo" a pad with its kind.
            if (!in.AtEnd()) {
                if (in.Word() != "pad") return "expected \"pad\" or nothing after \"attach\"";
                pad = true;
            }
            if (pad && !in.AtEnd()) {
                const auto word = in.Word();
                if (word == "playstation") kind = PadKind::PlayStation;
                else if (word == "nintendo") kind = PadKind::Nintendo;
                else return "expected \"playstation\", \"nintendo\" or nothing after \"pad\"";
            }
            out = DeviceEvent::JoyAttach(slot, pad, kind);
        } else if (part == "detach") {
            out = DeviceEvent::JoyDetach(slot);
        } else if (part == "x" || part == "y") {
            const auto value = Number<std::int32_t>(in.Word(), -32768, 32767);
            if (!value) return "axis value must be -32768..32767";
            out = DeviceEvent::JoyAxis(slot, part == "x" ? 0 : 1, *value);
        } else if (part == "hat") {
            const auto bits = Number<std::uint32_t>(in.Word(), 0, 15);
            if (!bits) return "hat value must be 0..15";
            out = DeviceEvent::JoyHat(slot, *bits);
        } else if (part == "button") {
            if (!upDown(down)) return "expected \"down\" or \"up\" after \"button\"";
            const auto button = Number<int>(in.Word(), 1, kJoystickButtons);
            if (!button) return "joystick button must be 1..32";
            out = DeviceEvent::JoyButton(slot, *button, down);
        } else {
            // With nothing after the joystick number, the complaint shows an empty pair of quotes.
            return "unknown joystick reading \"" + std::string(part.value_or("")) + "\"";
        }
    } else if (*what == "char") {
        const auto code = Number<int>(in.Word(), 0, 255);
        if (!code) return "character code must be 0..255";
        out = DeviceEvent::Character(static_cast<std::uint8_t>(*code));
    } else {
        return "unknown reading \"" + std::string(*what) + "\"";
    }
    // `out` may already be filled when this complaint is returned, so the caller must drop the
    // event on failure.
    if (!in.AtEnd()) return "unexpected text at the end of the line";
    return std::nullopt;
}

} // namespace

RecordingResult ParseRecording(std::string_view text, std::string_view fileName) {
    RecordingResult result;
    std::uint32_t lastFrame = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Blank and comment lines count as well, so the number in a complaint matches what an
        // editor shows.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then everything left is consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines ending in CR LF would otherwise leave the CR stuck to their last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        LineReader in(line);
        if (in.AtEnd()) continue;
        const auto first = in.Word();
        // AtEnd was false, so there is a first word with at least one character. A # starts a
        // comment only here; after a reading it is refused as unexpected text.
        if (first->front() == '#') continue;

        // Events read before the bad line are dropped, so a failed result holds the message and no
        // partial recording.
        auto fail = [&](const std::string& why) {
            result.events.clear();
            result.message = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why;
            return result;
        };
        const auto frame = Number<std::uint32_t>(first, 0, UINT32_MAX);
        if (!frame) return fail("expected a frame number, found \"" + std::string(*first) + "\"");
        // Equal frames are allowed, since several events can fall in one frame: 10, 10, 12 passes,
        // while 10, 9 is refused.
        if (*frame < lastFrame) {
            return fail("frame " + std::to_string(*frame) + " comes after frame " + std::to_string(lastFrame));
        }
        RecordedEvent recorded;
        recorded.frame = *frame;
        if (auto complaint = ParseReading(in, recorded.event)) return fail(*complaint);
        lastFrame = *frame;
        result.events.push_back(recorded);
    }
    result.ok = true;
    return result;
}

RecordingResult LoadRecording(const std::string& path) {
    MemoryFile file;
    if (!file.OpenLoose(path)) {
        std::error_code ec;
        // A session in which nothing was touched leaves an empty file; that replays fine.
        if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
            return ParseRecording({}, path);
        }
        RecordingResult result;
        result.message = path + ": cannot read the recording";
        return result;
    }
    // The text views the bytes held by `file`, so parsing has to finish before `file` goes out of
    // scope.
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    return ParseRecording(text, path);
}

// Writes one event as a line without its newline, or gives nullopt when it has no text form.
// `upDown` and `joy` are prepared for every kind and used by those that need them.
std::optional<std::string> FormatRecordedEvent(const RecordedEvent& recorded) {
    const DeviceEvent& e = recorded.event;
    std::string line = std::to_string(recorded.frame) + " ";
    const char* upDown = e.value ? "down " : "up ";
    const std::string joy = "joy " + std::to_string(e.slot + 1) + " ";
    switch (e.kind) {
    case DeviceEventKind::Key: {
        // ScanCodeMap has 256 entries, so a larger code must not reach the index below.
        if (e.code > 255) return std::nullopt;
        const auto code = static_cast<KeyCode>(ScanCodeMap[e.code]);
        // A scan code without a key has no name that ParseReading could turn back into it.
        if (code == keys::None || code == keys::Unknown) return std::nullopt;
        return line + "key " + upDown + std::string(KeyName(code));
    }
    case DeviceEventKind::MouseMotion:
        return line + "motion " + std::to_string(e.value) + " " + std::to_string(e.value2);
    case DeviceEventKind::PointerPlace:
        return line + "pointer " + std::to_string(e.value) + " " + std::to_string(e.value2);
    case DeviceEventKind::MouseButton: return line + "button " + upDown + std::to_string(e.code);
    case DeviceEventKind::MouseWheel: return line + "wheel " + std::to_string(e.value);
    case DeviceEventKind::JoyAttach:
        if (!e.value) return line + joy + "attach";
        if (e.value2 == static_cast<std::int32_t>(PadKind::PlayStation)) return line + joy + "attach pad playstation";
        if (e.value2 == static_cast<std::int32_t>(PadKind::Nintendo)) return line + joy + "attach pad nintendo";
        // Every other kind is written without a word, which ParseReading reads back as Standard.
        return line + joy + "attach pad";
    case DeviceEventKind::JoyDetach: return line + joy + "detach";
    case DeviceEventKind::JoyAxis: return line + joy + (e.code == 0 ? "x " : "y ") + std::to_string(e.value);
    case DeviceEventKind::JoyHat: return line + joy + "hat " + std::to_string(e.value);
    case DeviceEventKind::JoyButton: return line + joy + "button " + upDown + std::to_string(e.code);
    case DeviceEventKind::Character: return line + "char " + std::to_string(e.code);
    }
    return std::nullopt;
}

} // namespace z3
