#pragma once
// A setting chosen from a list of values on an options page: the value shown in a menu frame,
// stepped by two arrows beside it (holding an arrow repeats) or, in the click variant, by clicking
// the value itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/menu_button.h"
#include "gfx/object_layer.h"
#include "gfx/screen_object.h"

namespace z3 {

// Value labels in order with the current index. With wrap, stepping past either end comes round;
// without, it stops at the end and reports no change.
class ValueList {
public:
    void Add(std::string label) { labels_.push_back(std::move(label)); }
    // Makes the entry with this label current; false (index unchanged) when there is none.
    bool Select(std::string_view label);
    // Steps by n; true when the index changed.
    bool Previous(std::uint32_t n = 1);
    bool Next(std::uint32_t n = 1);

    std::size_t size() const { return labels_.size(); }
    const std::string& Label() const;

    std::uint32_t index = 0;
    bool wrap = false;

private:
    std::vector<std::string> labels_;
};

enum class ChooserKind { Arrows, Click };

// How the arrows repeat while held: the first repeat after this long, then every interval.
inline constexpr std::uint32_t kArrowRepeatDelayMs = 720;
inline constexpr std::uint32_t kArrowRepeatMs = 48;

// The control. Its own object is invisible: it reads the pointer and the button and drives the
// value field (a menu button that cannot be chosen) and the two arrows, which slide in and out
// with the rest of the page.
class OptionChooser : public ScreenObject {
public:
    OptionChooser();

    ChooserKind kind = ChooserKind::Arrows;
    ValueList values;
    std::vector<std::int32_t> programValues;           // the value each label stands for
    std::function<void(std::int32_t)> setter;           // whenever the index changes
    std::function<void(std::int32_t)> apply;            // when the value field is clicked

    MenuButton* field = nullptr;
    ScreenObject* leftArrow = nullptr;
    ScreenObject* rightArrow = nullptr;

    std::int32_t Value() const;
    // Shows the current label, scaled down when it is wider than the field.
    void ShowValue();

    // The arrow or field being held down: -1 left arrow, +1 right arrow, 0 none; 2 the field.
    std::int32_t held = 0;

private:
    std::int32_t labelScaleX = 0, labelScaleY = 0; // the menu's, before any shrinking
};

struct ChooserSpec {
    ChooserKind kind;
    bool wrap;
    std::vector<std::string> labels;
    std::vector<std::int32_t> values;
    std::int32_t current;  // the program value to start at; the first entry when none matches
};

// Adds the chooser centred at (x, y) in a column `width` wide (the arrows take the ends of it in
// the arrow variant), appearing as cell appearIndex of appearCount.
OptionChooser* AddOptionChooser(ObjectLayer& layer, const ChooserSpec& spec, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t appearIndex, std::int32_t appearCount);

// Room an arrow takes beside the value field.
inline constexpr std::int32_t kArrowRoom = 28;

// The column width a chooser needs to show values up to `widestValue` pixels wide: a field no
// narrower than its hit box, and the arrows beside it.
std::int32_t ChooserColumnWidth(ChooserKind kind, std::int32_t widestValue);

} // namespace z3
