// Any file reads without a crash: it is refused with a message, or it is a replay whose image
// reads back to itself and whose frames play through the rules.
#include "match/replay/replay_file.h"
#include "match/replay/replay_player.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const z3::ReplayReadResult read = z3::DecodeReplay(std::span<const std::uint8_t>(data, size));
    if (!read.replay) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> image = z3::EncodeReplay(*read.replay);
    const z3::ReplayReadResult again = z3::DecodeReplay(image);
    if (!again.replay || z3::EncodeReplay(*again.replay) != image) std::abort();
    // Playing is the slow part: short matches only, so the fuzzer keeps its pace.
    if (read.replay->Frames() <= 4000) {
        z3::ReplayPlayer player(*read.replay);
        while (player.Step()) {
        }
        player.SeekTo(read.replay->Frames() / 2);
    }
    return 0;
}
