// Any datagram that reaches a search: only answers of this game in this format are read, their
// names are drawable and bounded, and an answer read encodes and reads back the same.
#include <cstdlib>
#include <span>

#include "net/enum_packets.h"
#include "net/net_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    z3::IsEnumRequest(bytes);
    const auto answer = z3::ParseEnumAnswer(bytes);
    if (!answer) return 0;
    if (size != z3::kEnumPacketSize) std::abort();
    if (answer->sessionName.size() > z3::kSessionNameLimit ||
        z3::DrawableText(answer->sessionName, z3::kSessionNameLimit) != answer->sessionName)
        std::abort();
    const auto again = z3::ParseEnumAnswer(z3::EncodeEnumAnswer(*answer));
    if (!again || again->instance != answer->instance || again->options.words != answer->options.words ||
        again->sessionName != answer->sessionName || again->players != answer->players)
        std::abort();
    return 0;
}
