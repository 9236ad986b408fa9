// Any bytes parse into a table; reading every column of every row stays inside the table.
#include "data/text_table.h"

#include <array>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto table = z3::TextTable::Parse(std::span<const std::uint8_t>(data, size));
    std::size_t fields = 0;
    for (const auto& row : table.rows()) {
        if (row.empty()) std::abort();  // a kept row always has a field
        fields += row.size();
        for (const auto& field : row) {
            // Terminators never end up inside a field, nor spaces at its ends.
            if (field.find_first_of("#\r\n") != std::string::npos) std::abort();
            if (!field.empty() && (field.front() == ' ' || field.back() == ' ')) std::abort();
        }
    }
    if (fields > size + 1) std::abort();
    std::array<std::string, 8> text;
    std::array<std::int32_t, 8> numbers{};
    for (std::size_t column = 0; column < 4; ++column) {
        table.ReadTextColumn(column, text, "default");
        table.ReadIntegerColumn(column, numbers, 50);
    }
    return 0;
}
