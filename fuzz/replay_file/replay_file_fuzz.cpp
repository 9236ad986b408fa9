// Any file reads without a crash: it is refused with a message, or it is a replay whose image
// reads back to itself and whose frames play through the rules.
#include "match/replay/replay_file.h"
#include "match/replay/replay_player.h"

#include <cstdlib>
#include <vector>

namespace {

// The file's checksum (FNV-1a over everything before it). Nearly every change the fuzzer makes
// breaks it, and the reader stops there; each input is therefore read a second time with its
// checksum made right, so that the sections behind it are reached too.
std::vector<std::uint8_t> Resealed(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> b(data, data + size - 4);
    std::uint32_t h = 2166136261u;
    for (std::uint8_t x : b) h = (h ^ x) * 16777619u;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    return b;
}

void ReadAndPlay(std::span<const std::uint8_t> bytes) {
    const z3::ReplayReadResult read = z3::DecodeReplay(bytes);
    if (!read.replay) {
        if (read.error.empty()) std::abort();
        return;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAndPlay(std::span<const std::uint8_t>(data, size));
    if (size >= 4) {
        const std::vector<std::uint8_t> resealed = Resealed(data, size);
        ReadAndPlay(resealed);
    }
    return 0;
}
