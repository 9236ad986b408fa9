// Input recordings come from the command line: any text must give events or a located error, and
// what parses must write back to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/input_recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = z3::ParseRecording(text, "fuzz.rec");
    if (!result.ok) {
        if (result.message.rfind("fuzz.rec:", 0) != 0 || !result.events.empty()) std::abort();
        return 0;
    }
    std::string written;
    for (const auto& recorded : result.events) {
        const auto line = z3::FormatRecordedEvent(recorded);
        if (!line) std::abort();
        written += *line + "\n";
    }
    const auto again = z3::ParseRecording(written, "fuzz.rec");
    if (!again.ok || again.events != result.events) std::abort();
    return 0;
}
