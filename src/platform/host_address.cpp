/*
 * Turns typed text into an IPv4 address in two steps: a textual sort into dotted, name or bad,
 * then, for names alone, a blocking getaddrinfo call on a detached thread. The constructor settles
 * bad text, dotted text and reserved names by itself, so no thread starts for them. Constructor,
 * thread and accessors meet in the Shared block, whose two atomics carry the answer. The address
 * is stored before the outcome, so a caller who has seen Found can read the address.
 */
#include "platform/host_address.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace z3 {

namespace {

// The DNS limits in characters: a whole name without its closing dot, and one label between dots.
constexpr std::size_t kLongestName = 253;
constexpr std::size_t kLongestLabel = 63;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Four decimal parts of one to three digits, each at most 255; leading zeros are padding, never
// octal.
bool ParseDotted(std::string_view text, std::uint32_t& host) {
    std::array<std::uint8_t, 4> parts{};
    std::size_t part = 0, digits = 0;
    unsigned value = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            // No digits means a leading, doubled or trailing dot. The part count is tested before
            // the store, so a fifth part cannot write past the array.
            if (digits == 0 || value > 255 || part >= 4) return false;
            parts[part++] = static_cast<std::uint8_t>(value);
            digits = 0;
            value = 0;
        } else if (IsDigit(text[i]) && digits < 3) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++digits;
        } else {
            return false;
        }
    }
    if (part != 4) return false;
    // Network byte order: the first part in the lowest byte of memory.
    std::memcpy(&host, parts.data(), 4);
    return true;
}

// Labels of letters, digits and inner hyphens, dot-separated, as host names are written.
bool IsHostName(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    if (name.empty() || name.size() > kLongestName) return false;
    std::size_t start = 0;
    // The bound includes size() so that an empty last label is seen: "a.." loses one dot above,
    // and the second pass then finds nothing after the other and refuses it.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' || label.back() == '-') return false;
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        if (!std::all_of(label.begin(), label.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }))
            return false;
        start = end + 1;
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Dropping the root dot lets "invalid." match the reserved name just as "invalid" does.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// Names under the reserved "invalid" domain never resolve; no name server is asked about them.
bool IsReservedInvalid(const std::string& name) {
    constexpr std::string_view kInvalid = "invalid";
    // The dot test keeps to whole labels: "server.invalid" matches, "notinvalid" does not.
    return name == kInvalid || (name.size() > kInvalid.size() && name.ends_with(kInvalid) && name[name.size() - kInvalid.size() - 1] == '.');
}

} // namespace

AddressForm ClassifyAddress(std::string_view text, std::uint32_t& host) {
    text = Trimmed(text);
    if (text.empty()) return AddressForm::Bad;
    if (std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; }))
        return ParseDotted(text, host) ? AddressForm::Dotted : AddressForm::Bad;
    return IsHostName(text) ? AddressForm::HostName : AddressForm::Bad;
}

struct HostLookup::Shared {
    std::atomic<LookupOutcome> outcome{LookupOutcome::Pending};
    std::atomic<std::uint32_t> host{0};
};

HostLookup::HostLookup(std::string_view text) : shared_(std::make_shared<Shared>()) {
    std::uint32_t host = 0;
    switch (ClassifyAddress(text, host)) {
    case AddressForm::Bad: shared_->outcome = LookupOutcome::BadAddress; return;
    case AddressForm::Dotted:
        shared_->host = host;
        shared_->outcome = LookupOutcome::Found;
        return;
    case AddressForm::HostName: break;
    }
    // ClassifyAddress trimmed its own view of the text, so the spaces have to come off again here.
    std::string name = Lower(Trimmed(text));
    if (IsReservedInvalid(name)) {
        shared_->outcome = LookupOutcome::NoSuchHost;
        return;
    }
    // The thread holds its own share of the answer: a lookup given up on leaves it behind.
    std::thread([shared = shared_, name = std::move(name)] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // Naming one socket type keeps the resolver from listing the same address once per type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
        if (status == 0 && found && found->ai_family == AF_INET) {
            // s_addr is already in network byte order, the same form ParseDotted produces.
            shared->host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
            shared->outcome = LookupOutcome::Found;
        } else if (status == 0 || status == EAI_NONAME || status == EAI_NODATA || status == EAI_ADDRFAMILY) {
            shared->outcome = LookupOutcome::NoSuchHost;
        } else {
            // Other statuses, such as EAI_AGAIN, say nothing about whether the name exists.
            shared->outcome = LookupOutcome::NoAnswer;
        }
        if (found) ::freeaddrinfo(found);
    }).detach();
}

HostLookup::~HostLookup() = default;

LookupOutcome HostLookup::Outcome() const { return shared_->outcome.load(); }

std::uint32_t HostLookup::Host() const { return shared_->host.load(); }

} // namespace z3
