#pragma once
// What a player types as a server's address: a dotted IPv4 address ("192.168.1.20", parts may be
// zero-padded as in "000.000.000.000") or a host name ("localhost", "server.home.arpa"). Names
// are looked up by the system's resolver (getaddrinfo: /etc/hosts, then DNS), IPv4 only, on a
// thread of their own, so that a slow name server never holds the frame loop: the caller polls
// HostLookup::Done() while it keeps drawing, and gives up after a time of its choosing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace z3 {

enum class AddressForm { Dotted, HostName, Bad };

// Sorts the text (spaces around it ignored) without looking anything up. For Dotted, `host` is
// the address in network byte order (as ENet keeps it). Text of digits and dots only is an
// address or nothing: "1.2.3" and "300.1.1.1" are Bad, never names.
AddressForm ClassifyAddress(std::string_view text, std::uint32_t& host);

enum class LookupOutcome {
    Pending,
    Found,       // `host` holds the first IPv4 address of the name
    NoSuchHost,  // the resolver knows no IPv4 address of that name
    NoAnswer,    // the resolver could not answer (no name server reached, the lookup failed)
    BadAddress,  // neither a dotted address nor a host name
};

// One lookup of a typed address. A dotted address is Found at once; a name is looked up on a
// thread that the lookup leaves behind when it is destroyed before the answer (the thread then
// drops the answer), so that giving up never waits for the resolver.
class HostLookup {
public:
    explicit HostLookup(std::string_view text);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    bool Done() const { return Outcome() != LookupOutcome::Pending; }
    LookupOutcome Outcome() const;
    std::uint32_t Host() const;   // network byte order; valid once Found

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace z3
