// A peer's messages, as many as the input holds (each a little-endian u16 length and that many
// bytes), go
// through the session's receiver: nothing crashes, what is accepted stays in range, and
// every accepted message encodes and reads back the same.
#include <cstdlib>
#include <span>

#include "net/net_session.h"
#include "net/net_text.h"
#include "net/network_log.h"
#include "net/wire_messages.h"

namespace {

void CheckParsed(std::span<const std::uint8_t> bytes) {
    const auto m = z3::ParseNetMessage(bytes);
    if (!m) return;
    if (m->text.size() > z3::kChatTextLimit || m->text.find('\0') != std::string::npos) std::abort();
    if (m->type == z3::NetMessageType::Character && m->index > 18) std::abort();
    if (m->type == z3::NetMessageType::Stage && m->index > 19) std::abort();
    if (m->frameMs > 255 || m->latency > 255) std::abort();
    const auto again = z3::ParseNetMessage(z3::EncodeNetMessage(*m));
    if (!again || again->type != m->type || again->text != m->text || again->seed != m->seed ||
        again->index != m->index || again->keyFlags != m->keyFlags || again->hash != m->hash || again->turn != m->turn)
        std::abort();
    if (const auto hello = z3::ParseHello(bytes); hello && hello->name.size() > z3::kHelloNameLimit) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static z3::NetworkLog log;
    static z3::NetSession session(log);
    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        const std::size_t length = std::min<std::size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
        const auto message = rest.subspan(2, length);
        rest = rest.subspan(2 + length);
        CheckParsed(message);
        session.ReceiveForTest(message);
    }
    // Chat lines shown in the log are drawable and bounded.
    for (const std::string& line : log.Lines()) {
        if (line.size() > z3::kChatTextLimit || z3::DrawableText(line, z3::kChatTextLimit) != line) std::abort();
    }
    if (log.Lines().size() > z3::NetworkLog::kKeptLines) std::abort();
    while (session.queues.PopRemote()) {
    }
    session.TakeReceivedCharacter();
    session.TakeReceivedStage();
    session.TakeReceivedSeed();
    return 0;
}
