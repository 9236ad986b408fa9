/*
 * Packs the host's match options into one word and lays the four session words out as 16 bytes,
 * with the reverse of each step. Unpacking accepts any word and checks no ranges, so a caller
 * handling a peer's options needs InRange. Adding an option means changing the packing and
 * unpacking together.
 */
#include "net/session_options.h"

#include <algorithm>

#include "data/byte_order.h"

namespace z3 {

NetMatchOptions SessionOptions::matchOptions() const { return UnpackMatchOptions(words[0]); }

std::uint32_t PackMatchOptions(const NetMatchOptions& o) {
    // The masks keep an oversized value from spilling into its neighbour's bits. Speed 5, level 2
    // and DELAY give 40 + 256 + 1024 = 1320.
    return (o.tournament ? 1u : 0u) | (o.levelLimit ? 2u : 0u) | (o.allBonus ? 4u : 0u) |
           (o.startSpeed & 0xFu) << 3 | (o.gameLevel & 0x7u) << 7 | (o.netcode == Netcode::Delay ? 1u << 10 : 0u);
}

NetMatchOptions UnpackMatchOptions(std::uint32_t word) {
    NetMatchOptions o;
    o.tournament = word & 1u;
    o.levelLimit = word & 2u;
    o.allBonus = word & 4u;
    o.startSpeed = word >> 3 & 0xFu;
    o.gameLevel = word >> 7 & 0x7u;
    o.netcode = word >> 10 & 1u ? Netcode::Delay : Netcode::Rollback;
    return o;
}

SessionOptions MakeSessionOptions(const NetMatchOptions& options, bool extraStage) {
    SessionOptions s;
    s.words = {PackMatchOptions(options), PROTOCOL_VERSION, extraStage ? 1u : 0u, 1u};
    return s;
}

std::array<std::uint8_t, kSessionOptionsSize> SessionOptionsBytes(const SessionOptions& options) {
    ByteWriter out;
    for (std::uint32_t word : options.words) out.U32(word);
    std::array<std::uint8_t, kSessionOptionsSize> bytes{};
    std::copy(out.bytes().begin(), out.bytes().end(), bytes.begin());
    return bytes;
}

SessionOptions SessionOptionsFromBytes(std::span<const std::uint8_t> bytes) {
    // Copying into a zeroed block lets all four reads below succeed whatever length arrived; bytes
    // past 16 are ignored.
    std::array<std::uint8_t, kSessionOptionsSize> padded{};
    for (std::size_t i = 0; i < padded.size() && i < bytes.size(); ++i) padded[i] = bytes[i];
    ByteReader in(padded.data(), padded.size());
    SessionOptions s;
    for (std::uint32_t& word : s.words) in.U32(word);
    return s;
}

std::string VersionText(std::uint32_t version) {
    // 31 gives "3.1"; 105 would give "10.5".
    return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

} // namespace z3
