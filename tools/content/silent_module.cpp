#include "content/silent_module.h"

#include "data/byte_order.h"

#include <string_view>

namespace z3::content {

namespace {
void FixedText(ByteWriter& w, std::string_view text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) w.U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}
} // namespace

std::vector<std::uint8_t> SilentModuleBytes() {
    constexpr std::uint16_t kChannels = 2, kRows = 64;
    ByteWriter w;
    FixedText(w, "Extended Module: ", 17);
    FixedText(w, "SILENCE", 20);
    w.U8(0x1A);
    FixedText(w, "ZANDREL3 CONTENT", 20);
    w.U16(0x0104);
    w.U32(276);        // header size, counted from this field: 20 bytes of fields and the order table
    w.U16(1);          // song length
    w.U16(0);          // restart position
    w.U16(kChannels);
    w.U16(1);          // patterns
    w.U16(0);          // instruments
    w.U16(1);          // linear frequency table
    w.U16(6);          // tempo
    w.U16(125);        // BPM
    for (int i = 0; i < 256; ++i) w.U8(0);  // order table: pattern 0
    w.U32(9);          // pattern header length
    w.U8(0);           // packing type
    w.U16(kRows);
    w.U16(kRows * kChannels);
    // Every cell packed as "nothing follows".
    for (int i = 0; i < kRows * kChannels; ++i) w.U8(0x80);
    return w.Take();
}

} // namespace z3::content
