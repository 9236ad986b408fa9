/*
 * Converts a press datagram to bytes and back, in one fixed field order that both functions must
 * share. The parser accepts nothing longer or shorter than its count announces.
 */
#include "net/rollback_wire.h"

#include "data/byte_order.h"

namespace z3 {

std::vector<std::uint8_t> EncodeRollbackPresses(const RollbackPresses& m) {
    // The count byte and the loop below both use this capped value, so they agree even when more
    // presses are passed in.
    const std::size_t count = m.presses.size() < kMostFramesPerDatagram ? m.presses.size() : kMostFramesPerDatagram;
    ByteWriter out;
    out.U8(kRollbackPressesType);
    out.U32(m.match);
    out.U32(m.ack);
    out.U32(m.firstFrame);
    out.U32(m.senderFrame);
    out.U8(static_cast<std::uint8_t>(m.advantage));
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) out.U8(m.presses[i]);
    return out.bytes();
}

std::optional<RollbackPresses> ParseRollbackPresses(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRollbackHeaderSize || bytes[0] != kRollbackPressesType) return std::nullopt;
    ByteReader in(bytes.data(), bytes.size());
    RollbackPresses m;
    std::uint8_t type = 0, advantage = 0, count = 0;
    in.U8(type);
    in.U32(m.match);
    in.U32(m.ack);
    in.U32(m.firstFrame);
    in.U32(m.senderFrame);
    in.U8(advantage);
    in.U8(count);
    m.advantage = static_cast<std::int8_t>(advantage);
    // After the 19-byte header, a count of 3 requires exactly 22 bytes in total.
    if (count > kMostFramesPerDatagram || in.Remaining() != count) return std::nullopt;
    // Frames are numbered from 1; an empty datagram may carry any first frame, since it only
    // brings the acknowledgement.
    if (count > 0 && m.firstFrame == 0) return std::nullopt;
    m.presses.resize(count);
    if (count > 0 && !in.Bytes(m.presses.data(), count)) return std::nullopt;
    return m;
}

} // namespace z3
