/*
 * Builds and checks the two fixed-size datagrams of a session search. Request and answer share one
 * header, which WriteHeader lays down and HeaderIs tests, so a change to one has to be matched in
 * the other. The answer's encoder and parser walk the same fields in the same order, and a
 * compile-time sum ties that layout to the packet size.
 */
#include "net/enum_packets.h"

#include <algorithm>

#include "data/byte_order.h"
#include "net/net_text.h"

namespace z3 {

namespace {

constexpr std::uint8_t kRequestKind = 1;
constexpr std::uint8_t kAnswerKind = 2;
// The layout of these datagrams; a later one gets another number and older games drop it.
constexpr std::uint8_t kPacketFormat = 1;

void WriteHeader(ByteWriter& out, std::uint8_t kind) {
    out.Bytes(kEnumMagic.data(), kEnumMagic.size());
    out.U8(kind);
    out.U8(kPacketFormat);
    out.U16(0);
    out.Bytes(kApplicationGuid.data(), kApplicationGuid.size());
}

// The exact length is tested first, because the later tests read at fixed offsets up to byte 23.
// Bytes 6 and 7, written as zero, are not compared.
bool HeaderIs(std::span<const std::uint8_t> bytes, std::uint8_t kind) {
    if (bytes.size() != kEnumPacketSize) return false;
    if (!std::equal(kEnumMagic.begin(), kEnumMagic.end(), bytes.begin())) return false;
    if (bytes[4] != kind || bytes[5] != kPacketFormat) return false;
    return std::equal(kApplicationGuid.begin(), kApplicationGuid.end(), bytes.begin() + 8);
}

constexpr std::size_t kHeaderSize = 8 + 16;

} // namespace

std::vector<std::uint8_t> EncodeEnumRequest() {
    ByteWriter out;
    WriteHeader(out, kRequestKind);
    std::vector<std::uint8_t> bytes = out.Take();
    // The header fills 24 bytes; zeros make up the other 140.
    bytes.resize(kEnumPacketSize, 0);
    return bytes;
}

bool IsEnumRequest(std::span<const std::uint8_t> bytes) { return HeaderIs(bytes, kRequestKind); }

std::vector<std::uint8_t> EncodeEnumAnswer(const EnumAnswer& answer) {
    ByteWriter out;
    WriteHeader(out, kAnswerKind);
    out.Bytes(answer.instance.data(), answer.instance.size());
    const auto options = SessionOptionsBytes(answer.options);
    out.Bytes(options.data(), options.size());
    out.U32(answer.players);
    out.U32(answer.maxPlayers);
    // The array starts zeroed and takes at most 99 characters, so a zero byte follows even the
    // longest name.
    std::array<char, kSessionNameLimit + 1> name{};
    std::copy_n(answer.sessionName.begin(), std::min(answer.sessionName.size(), kSessionNameLimit), name.begin());
    out.Bytes(name.data(), name.size());
    return out.Take();
}

std::optional<EnumAnswer> ParseEnumAnswer(std::span<const std::uint8_t> bytes) {
    if (!HeaderIs(bytes, kAnswerKind)) return std::nullopt;
    // HeaderIs has fixed the length at 164, so exactly 140 bytes remain for the fields below.
    ByteReader in(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    EnumAnswer answer;
    std::array<std::uint8_t, kSessionOptionsSize> options{};
    std::string name;
    in.Bytes(answer.instance.data(), answer.instance.size());
    in.Bytes(options.data(), options.size());
    in.U32(answer.players);
    in.U32(answer.maxPlayers);
    in.Text(name, kSessionNameLimit + 1);
    answer.options = SessionOptionsFromBytes(options);
    answer.sessionName = DrawableText(name, kSessionNameLimit);
    return answer;
}

static_assert(kHeaderSize + 16 + kSessionOptionsSize + 4 + 4 + kSessionNameLimit + 1 == kEnumPacketSize);

} // namespace z3
