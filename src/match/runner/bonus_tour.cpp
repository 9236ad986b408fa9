/*
 * Plays a row of matches in which both boards take every bonus, and adds up how often each code
 * was launched. RunBonusTour fills the result match by match; the other result methods only read
 * it, to find codes that never came up or to compare two tours by one number.
 */
#include "match/runner/bonus_tour.h"

#include "match/runner/match_runner.h"
#include "match/runner/match_trace.h"

namespace z3 {

std::vector<int> BonusTourResult::Missing() const {
    std::vector<int> codes;
    for (int code = 1; code <= kMaxBonusCode; ++code)
        if (launched[static_cast<std::size_t>(code)] == 0) codes.push_back(code);
    return codes;
}

// Runs FNV-1a over the hashes, low byte first. The order counts, so the same matches in another
// order give another number.
std::uint64_t BonusTourResult::CombinedTraceHash() const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint64_t t : traceHashes)
        for (int i = 0; i < 8; ++i) {
            h ^= (t >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    return h;
}

// With 19 characters, index 3 gives 3 and (21 + 5) % 19 = 7. The index must not be negative, or
// the remainders would be too.
std::array<int, 2> TourCharacters(int index) {
    // Board 2 steps by 7 (prime to 19): every pairing order differs from board 1's for 19 matches.
    return {index % kCharacters, (index * 7 + 5) % kCharacters};
}

BonusTourResult RunBonusTour(const MatchRunConfig& base, int first, int count) {
    BonusTourResult tour;
    for (int i = first; i < first + count; ++i) {
        MatchRunConfig config = base;   // a copy: the scripts advance as they are fed
        // Depends on the match's number in the tour, not on where this call began, so first 5 with
        // count 1 plays match 5 of a longer run again.
        config.seed = base.seed + static_cast<std::uint32_t>(i);
        config.setup.characters = TourCharacters(i);
        config.setup.settings.allBonusAtStart = true;
        config.takeEveryBonus = {true, true};
        MatchTrace trace;
        config.trace = &trace;
        const MatchRunResult r = RunMatch(config);
        ++tour.matches;
        if (!r.finished) ++tour.unfinished;
        for (std::size_t code = 1; code < tour.launched.size() && code < r.bonusLaunched.size(); ++code)
            tour.launched[code] += r.bonusLaunched[code];
        tour.traceHashes.push_back(trace.TraceHash());
    }
    return tour;
}

} // namespace z3
