/*
 * Translates the game's messages and the opening hello between structures and bytes. Both
 * directions of a message switch on its type, so a new field has to be added to each in the same
 * position, and to the size table that the parser consults before reading. Parsing rejects what is
 * too short or out of range, while encoding clamps or cuts values to fit. The hello is handled
 * apart, with its own type byte and an exact size.
 */
#include "net/wire_messages.h"

#include <algorithm>

#include "data/byte_order.h"
#include "net/net_text.h"

namespace z3 {

namespace {
// Outside the game's catalogue, so a game that does not know it ignores it.
constexpr std::uint8_t kHelloKind = 0x80;
constexpr int kCharacterCount = 19;
constexpr int kMostStages = 20;

// Saturates instead of wrapping: 300 is sent as 255, where a plain cast would send 44.
std::uint8_t ClampByte(std::uint32_t v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(v, 255)); }
} // namespace

std::uint8_t PackKeyFlags(const KeySamples& samples) {
    std::uint8_t flags = 0;
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::size_t key = 0; key < 4; ++key) {
            // The first sample's PERMUTE lands in bit 3 and its RIGHT in bit 0; the second sample
            // sits four bits higher, from bit 7 down to bit 4.
            if (samples[half][key]) flags |= static_cast<std::uint8_t>(1u << (4 * half + 3 - key));
        }
    }
    return flags;
}

KeySamples UnpackKeyFlags(std::uint8_t flags) {
    KeySamples samples{};
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::size_t key = 0; key < 4; ++key) samples[half][key] = flags >> (4 * half + 3 - key) & 1u;
    }
    return samples;
}

std::optional<NetMessage> ParseNetMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    NetMessage m;
    m.type = static_cast<NetMessageType>(bytes[0]);
    const std::size_t size = MessageSize(m.type);
    // The size is a minimum: a longer message is accepted and its extra bytes are not read. Size 0
    // marks a type that does not exist, such as 5.
    if (size == 0 || bytes.size() < size) return std::nullopt;
    // The reader starts after the type byte, so the cases below read only the payload.
    ByteReader in(bytes.data() + 1, bytes.size() - 1);
    switch (m.type) {
    case NetMessageType::Chat: {
        const auto text = bytes.subspan(1);
        const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
        // Without a NUL, find returns the end of the data, and the limit then cuts the text at 256
        // characters.
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - text.begin()), kChatTextLimit);
        m.text.assign(reinterpret_cast<const char*>(text.data()), length);
        break;
    }
    case NetMessageType::Input: {
        std::uint8_t frameMs = 0, latency = 0;
        in.U8(frameMs);
        in.U8(latency);
        in.U8(m.keyFlags);
        m.frameMs = frameMs;
        m.latency = latency;
        break;
    }
    case NetMessageType::Seed:
        in.U32(m.seed);
        break;
    case NetMessageType::Character:
    case NetMessageType::Stage:
        in.U8(m.index);
        // Checked here so that an index from the peer cannot leave the parser beyond 18 for a
        // character or 19 for a stage.
        if (m.index >= (m.type == NetMessageType::Character ? kCharacterCount : kMostStages)) return std::nullopt;
        break;
    case NetMessageType::StateHash: {
        std::uint32_t low = 0, high = 0;
        in.U32(m.turn);
        in.U32(low);
        in.U32(high);
        // Widened to 64 bits before the shift; a 32-bit value cannot be shifted by 32. The low
        // half travels first, as the encoder writes it.
        m.hash = std::uint64_t(high) << 32 | low;
        break;
    }
    case NetMessageType::Forfeit:
        // The frame came later: a quit without it is still a quit.
        if (!in.U32(m.frame)) m.frame = 0;
        break;
    // The remaining known types consist of their type byte alone.
    default:
        break;
    }
    return m;
}

std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& m) {
    ByteWriter out;
    out.U8(static_cast<std::uint8_t>(m.type));
    switch (m.type) {
    case NetMessageType::Chat: {
        // find gives npos when the text has no NUL, so the minimum falls back to the 256-character
        // limit. The padding below then adds at least one NUL, even to a text of full length.
        const std::string_view text = std::string_view(m.text).substr(0, std::min(m.text.find('\0'), kChatTextLimit));
        out.Bytes(text.data(), text.size());
        while (out.bytes().size() < kMaxMessageSize) out.U8(0);
        break;
    }
    case NetMessageType::Input:
        out.U8(ClampByte(m.frameMs));
        out.U8(ClampByte(m.latency));
        out.U8(m.keyFlags);
        break;
    case NetMessageType::Seed:
        out.U32(m.seed);
        break;
    case NetMessageType::Character:
    case NetMessageType::Stage:
        out.U8(m.index);
        break;
    case NetMessageType::StateHash:
        out.U32(m.turn);
        out.U32(static_cast<std::uint32_t>(m.hash));
        out.U32(static_cast<std::uint32_t>(m.hash >> 32));
        break;
    case NetMessageType::Forfeit:
        out.U32(m.frame);
        break;
    default:
        break;
    }
    return out.Take();
}

std::vector<std::uint8_t> EncodeHello(const PlayerHello& hello) {
    ByteWriter out;
    out.U8(kHelloKind);
    out.U32(hello.version);
    out.U8(hello.host ? 1 : 0);
    // One character larger than the longest copied name and zero-filled, so the field always ends
    // in a NUL and keeps a fixed width.
    std::array<char, kHelloNameLimit + 1> name{};
    std::copy_n(hello.name.begin(), std::min(hello.name.size(), kHelloNameLimit), name.begin());
    out.Bytes(name.data(), name.size());
    const auto options = SessionOptionsBytes(hello.options);
    out.Bytes(options.data(), options.size());
    return out.Take();
}

std::optional<PlayerHello> ParseHello(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kHelloSize || bytes[0] != kHelloKind) return std::nullopt;
    ByteReader in(bytes.data() + 1, bytes.size() - 1);
    PlayerHello hello;
    std::uint8_t host = 0;
    std::string name;
    in.U32(hello.version);
    in.U8(host);
    in.Text(name, kHelloNameLimit + 1);
    hello.host = host != 0;
    hello.name = DrawableText(name, kHelloNameLimit);
    // Position counts from after the type byte, hence the + 1: the version, host flag and name
    // take 4 + 1 + 32 = 37 bytes, so the options start at byte 38 and fill the last 16 of 54.
    hello.options = SessionOptionsFromBytes(bytes.subspan(in.Position() + 1));
    return hello;
}

} // namespace z3
