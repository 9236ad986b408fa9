// A peer's rollback presses datagrams, as many as the input holds (each a little-endian u16 length
// and that many bytes), go through the inbox the service thread fills and then to our side of the
// exchange, as the match takes them: nothing crashes, what is accepted is exactly such a datagram
// (reads back the same, at most 64 frames, frame 0 never carried), the inbox stays bounded, and
// no acknowledgement makes the outbox forget a frame it never gave.
#include <cstdlib>
#include <span>

#include "net/rollback_link.h"
#include "net/rollback_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::RollbackInbox inbox;
    z3::RollbackOutbox outbox;
    std::uint32_t given = 0;
    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        const std::size_t length = std::min<std::size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
        const auto bytes = rest.subspan(2, length);
        rest = rest.subspan(2 + length);
        if (const auto m = z3::ParseRollbackPresses(bytes)) {
            if (m->presses.size() > z3::kMostFramesPerDatagram) std::abort();
            if (!m->presses.empty() && m->firstFrame == 0) std::abort();
            const auto again = z3::ParseRollbackPresses(z3::EncodeRollbackPresses(*m));
            if (!again || again->match != m->match || again->ack != m->ack || again->firstFrame != m->firstFrame ||
                again->senderFrame != m->senderFrame || again->advantage != m->advantage || again->presses != m->presses)
                std::abort();
        }
        inbox.Push(bytes);
        // Our own frames go on between the peer's datagrams, one each.
        ++given;
        outbox.Add(given, static_cast<std::uint8_t>(given));
    }
    if (inbox.TakeAll().size() > z3::RollbackInbox::kMostWaiting) std::abort();
    // Whatever the peer acknowledged, every frame given and not truly acknowledged is still there.
    z3::RollbackInbox again;
    rest = std::span<const std::uint8_t>(data, size);
    std::uint32_t acknowledged = 0;
    while (rest.size() >= 2) {
        const std::size_t length = std::min<std::size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
        again.Push(rest.subspan(2, length));
        rest = rest.subspan(2 + length);
        for (const z3::RollbackPresses& m : again.TakeAll()) {
            const bool taken = outbox.Acknowledged(m.ack);
            if (taken != (m.ack <= given)) std::abort();
            if (taken && m.ack > acknowledged) acknowledged = m.ack;
        }
    }
    if (outbox.LastGiven() != given || outbox.Waiting() != given - acknowledged) std::abort();
    const z3::RollbackPresses out = outbox.Datagram(1, 0, given, 0);
    if (out.presses.size() > z3::kMostFramesPerDatagram) std::abort();
    if (!out.presses.empty() && out.firstFrame != acknowledged + 1) std::abort();
    return 0;
}
