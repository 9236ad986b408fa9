/*
 * Holds the newest 200 lines, oldest first, and hands readers copies, so later appends never
 * disturb what they hold.
 */
#include "net/network_log.h"

namespace z3 {

NetworkLog g_networkLog;

void NetworkLog::Append(std::string line, LogSource source) {
    std::lock_guard guard(lock_);
    if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin());
    lines_.push_back({std::move(line), source});
}

void NetworkLog::Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
}

std::vector<std::string> NetworkLog::Lines() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) texts.push_back(line.text);
    return texts;
}

std::vector<LogLine> NetworkLog::LastEntries(std::size_t count) const {
    std::lock_guard guard(lock_);
    // Avoids unsigned wrap: 10 lines with a count of 6 start at index 4, 3 lines at 0.
    const std::size_t first = lines_.size() > count ? lines_.size() - count : 0;
    return {lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.end()};
}

std::vector<std::string> NetworkLog::LastLines(std::size_t count) const {
    std::vector<std::string> texts;
    // LastEntries locks for itself; taking the non-recursive mutex here too would deadlock.
    for (LogLine& line : LastEntries(count)) texts.push_back(std::move(line.text));
    return texts;
}

} // namespace z3
