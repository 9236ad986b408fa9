#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

// One parsed content table: rows of text fields. Fields are separated by '#'; a row ends at a
// line end that follows a field's terminator, so "A#B\r\n" is one row of two fields while bare
// line feeds without a trailing '#' let the row run on into the next line. A '/' where a row or
// a field would start begins a comment that runs to the end of the line.
class TextTable {
public:
    using Row = std::vector<std::string>;

    // Parses bytes as they come from a file; never fails (garbage gives odd rows, not errors).
    static TextTable Parse(std::span<const std::uint8_t> bytes);
    static TextTable Parse(std::string_view text);
    // Reads a table through MemoryFile (the package when one is open); a missing or empty file
    // gives an empty table.
    static TextTable Read(std::string_view path);

    std::size_t RowCount() const { return rows_.size(); }
    const std::vector<Row>& rows() const { return rows_; }
    // The field, or nullptr when the row or the column does not exist.
    const std::string* Field(std::size_t row, std::size_t column) const;

    std::string Text(std::size_t row, std::size_t column, std::string_view fallback = {}) const;
    std::int32_t Integer(std::size_t row, std::size_t column, std::int32_t fallback = 0) const;

    // Rows 0..destination.size()-1 of one column, the fallback where the field is missing.
    void ReadTextColumn(std::size_t column, std::span<std::string> destination, std::string_view fallback = {}) const;
    void ReadIntegerColumn(std::size_t column, std::span<std::int32_t> destination, std::int32_t fallback = 0) const;

private:
    std::vector<Row> rows_;
};

// C's decimal conversion as the tables rely on it: leading white space, an optional sign, digits
// up to the first other byte; no digits give 0. Values beyond 32 bits saturate.
std::int32_t ParseTableInteger(std::string_view field);

} // namespace z3
