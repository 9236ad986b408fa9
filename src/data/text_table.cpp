/*
 * Cuts the bytes of a content table into rows of trimmed strings and looks cells up by row and
 * column. Parse drives a scanner whose position moves forward through the bytes, skipping filler
 * before a row and then reading fields until the row ends. Lookups go through Field, whose nullptr
 * for a missing cell becomes the caller's fallback. Numbers are converted at lookup time, so the
 * stored cells stay text.
 */
#include "data/text_table.h"
#include "data/memory_file.h"

#include <limits>

namespace z3 {

namespace {

class TableScanner {
public:
    explicit TableScanner(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // Has no bounds check, so callers must test AtEnd first.
    char Peek() const { return static_cast<char>(bytes_[pos_]); }
    void Advance() { ++pos_; }

    void SkipToLineEnd() {
        while (!AtEnd() && Peek() != '\r' && Peek() != '\n') Advance();
    }

    // Between rows: blanks, line ends and whole comment lines.
    void SkipBetweenRows() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\r' || c == '\n') {
                Advance();
            } else if (c == '/') {
                SkipToLineEnd();
            } else {
                return;
            }
        }
    }

    // A '/' inside a field is ordinary text, since '#', CR and LF are what end it. Trimming
    // removes spaces but leaves tabs.
    std::string ReadField() {
        std::size_t start = pos_;
        while (!AtEnd() && Peek() != '#' && Peek() != '\r' && Peek() != '\n') Advance();
        std::size_t end = pos_;
        // One byte is eaten, and that decides where rows end. In "A\r\n" the CR goes here and
        // RowContinues then meets the LF, which ends the row. In "A\nB#\n" the LF goes here,
        // RowContinues sees 'B', and both fields land in one row.
        if (!AtEnd()) Advance();  // the terminator belongs to the field
        while (start < end && bytes_[start] == ' ') ++start;
        while (end > start && bytes_[end - 1] == ' ') --end;
        return std::string(reinterpret_cast<const char*>(bytes_.data() + start), end - start);
    }

    // After a field: true when the row goes on with another field.
    bool RowContinues() {
        while (!AtEnd() && Peek() == ' ') Advance();
        if (AtEnd()) return false;
        char c = Peek();
        if (c == '/') {
            SkipToLineEnd();
            return false;
        }
        if (c == '\r' || c == '\n') {
            Advance();
            return false;
        }
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

TextTable TextTable::Parse(std::span<const std::uint8_t> bytes) {
    TextTable table;
    TableScanner scan(bytes);
    for (;;) {
        scan.SkipBetweenRows();
        if (scan.AtEnd()) break;
        Row row;
        // SkipBetweenRows stopped on a real byte, so the first ReadField consumes at least that
        // byte and the outer loop always moves on.
        do {
            row.push_back(scan.ReadField());
        } while (scan.RowContinues());
        table.rows_.push_back(std::move(row));
    }
    return table;
}

TextTable TextTable::Parse(std::string_view text) {
    return Parse(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TextTable TextTable::Read(std::string_view path) {
    MemoryFile file;
    if (!file.Open(path)) return {};
    return Parse(std::span<const std::uint8_t>(file.data(), file.size()));
}

const std::string* TextTable::Field(std::size_t row, std::size_t column) const {
    if (row >= rows_.size() || column >= rows_[row].size()) return nullptr;
    return &rows_[row][column];
}

std::string TextTable::Text(std::size_t row, std::size_t column, std::string_view fallback) const {
    const std::string* field = Field(row, column);
    return field ? *field : std::string(fallback);
}

// The fallback covers a missing cell; one that exists but is empty or has no leading number gives
// 0.
std::int32_t TextTable::Integer(std::size_t row, std::size_t column, std::int32_t fallback) const {
    const std::string* field = Field(row, column);
    return field ? ParseTableInteger(*field) : fallback;
}

void TextTable::ReadTextColumn(std::size_t column, std::span<std::string> destination, std::string_view fallback) const {
    for (std::size_t row = 0; row < destination.size(); ++row) destination[row] = Text(row, column, fallback);
}

void TextTable::ReadIntegerColumn(std::size_t column, std::span<std::int32_t> destination, std::int32_t fallback) const {
    for (std::size_t row = 0; row < destination.size(); ++row) destination[row] = Integer(row, column, fallback);
}

std::int32_t ParseTableInteger(std::string_view field) {
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < field.size() && isBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    // Accumulate in 64 bits and stop growing once past the 32-bit range, as strtol saturates.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits. The cap is
        // 2147483648, one above the positive maximum, so that "-2147483648" converts exactly,
        // while the same digits without the sign are cut to 2147483647 below.
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace z3
