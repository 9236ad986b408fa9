/*
 * Runs a setting control by polling pointer and pad and turning presses into steps through a list
 * of values. AddOptionChooser builds the field and arrows as grid cells, then the invisible object
 * whose behaviour, Interactive, drives them. A change goes from ValueList through ShowValue to the
 * field and then to `setter`; `apply` instead gets the current value when the field of an arrow
 * variant is clicked. `held` carries a press from one run of Interactive to the next.
 */
#include "frontend/option_chooser.h"

#include <algorithm>

#include "frontend/options_grid.h"
#include "input/input_system.h"
#include "input/pad_menu.h"

namespace z3 {

namespace {

constexpr const char* kArrowPicture = "V-ARROW-MENU";
constexpr std::int32_t kArrowSize = 24;
constexpr std::int32_t kArrowNormal = 0, kArrowPressed = 1;
// The arrow picture points down; turned a quarter either way it points left or right.
constexpr std::int32_t kLeftTurn = -90, kRightTurn = 90;
// Kept apart from -1 and +1, which serve both as `held` states and as step directions.
constexpr std::int32_t kHeldField = 2;

// Hit boxes of the value field: the click variant's is a whole button; the arrow variant's is
// narrower, so that the arrows beside it stay easy to hit.
constexpr ObjectRect kClickFieldBox{-57, -13, 114, 26};
constexpr ObjectRect kNarrowFieldBox{-30, -13, 60, 26};
constexpr ObjectRect kWideFieldBox{-45, -13, 90, 26};
// Arrow-variant fields at least this wide get the 90-pixel hit box instead of the 60-pixel one.
constexpr std::int32_t kWideField = 200;
constexpr std::int32_t kFieldTextMargin = 8;

OptionChooser& AsChooser(ScreenObject& object) { return static_cast<OptionChooser&>(object); }

// The field and the arrows answer only once they have slid into place.
bool InPlace(const MenuButton& cell) {
    return cell.posX.current == cell.homeX && cell.posY.current == cell.homeY && cell.opacity.current >= 100;
}

// A step that leaves the index alone, at the end of a list without wrap or in a list of one,
// neither redraws nor calls `setter`.
void Step(OptionChooser& c, std::int32_t direction) {
    const bool changed = direction < 0 ? c.values.Previous() : c.values.Next();
    if (!changed) return;
    c.ShowValue();
    if (c.setter) c.setter(c.Value());
}

// Works with nothing held too; the click variant has no arrows, hence the null test.
void Release(OptionChooser& c) {
    c.held = 0;
    for (ScreenObject* arrow : {c.leftArrow, c.rightArrow})
        if (arrow) arrow->image.frame = kArrowNormal;
}

// Steps at once, so a short press counts as one step, and then sets up the repeat that Interactive
// reads from timer3.
void PressArrow(OptionChooser& c, std::int32_t direction) {
    c.held = direction;
    (direction < 0 ? c.leftArrow : c.rightArrow)->image.frame = kArrowPressed;
    Step(c, direction);
    // The repeat counts from the press: the first after the delay, then every interval.
    c.timer3.accumulated = 0;
    c.timer3.period = kArrowRepeatMs;
    // The first period is part of the wait: 720 - 48 = 672 ms of delay plus 48 ms of period.
    c.timer3.delay = kArrowRepeatDelayMs - kArrowRepeatMs;
    c.timer3.skipNext = false;
}

void Interactive(ScreenObject& object) {
    OptionChooser& c = AsChooser(object);
    if (!InPlace(*c.field)) return;
    // In an arrow variant without `apply` the field only displays: it is not offered to the pad,
    // does not glow and takes no press.
    const bool fieldActs = c.kind == ChooserKind::Click || bool(c.apply);
    // A pad reaches the arrows and the field one by one, each as the pointer would.
    for (ScreenObject* part : {static_cast<ScreenObject*>(c.leftArrow), static_cast<ScreenObject*>(c.field),
                               static_cast<ScreenObject*>(c.rightArrow)}) {
        if (part && (part != c.field || fieldActs)) g_padMenu.Offer(*part);
    }
    for (MenuButton* arrow : {static_cast<MenuButton*>(c.leftArrow), static_cast<MenuButton*>(c.rightArrow)})
        if (arrow) arrow->glowTarget = g_padMenu.Focused(*arrow) ? 100 : 0;
    const bool overField = PointedAt(*c.field);
    c.field->glowTarget = fieldActs && overField ? 100 : 0;

    // A press in progress is handled first and returns, so no second press can start beside it.
    if (c.held == -1 || c.held == 1) {
        ScreenObject* arrow = c.held < 0 ? c.leftArrow : c.rightArrow;
        if (!ClickHeld(*arrow) || !PointedAt(*arrow)) {
            Release(c);
            return;
        }
        // The timer returns a count of steps due, and each one is made singly, with its own
        // `setter` call.
        for (std::uint32_t n = c.timer3.Step(); n > 0; --n) Step(c, c.held);
        return;
    }
    if (c.held == kHeldField) {
        // The field acts on release, unlike the arrows: moving off it while pressed cancels,
        // letting go over it steps or applies.
        if (!overField) {
            Release(c);
        } else if (!ClickHeld(*c.field)) {
            Release(c);
            if (c.kind == ChooserKind::Click) Step(c, +1);
            else if (c.apply) c.apply(c.Value());
        }
        return;
    }
    if (c.leftArrow && PointedAt(*c.leftArrow) && ClickHeld(*c.leftArrow)) PressArrow(c, -1);
    else if (c.rightArrow && PointedAt(*c.rightArrow) && ClickHeld(*c.rightArrow)) PressArrow(c, +1);
    else if (overField && fieldActs && ClickHeld(*c.field)) c.held = kHeldField;
}

// Drops any press and stops Interactive, so the setting can't change while the field and arrows,
// separate objects of the layer, slide out.
void Leave(ScreenObject& object) {
    Release(AsChooser(object));
    object.behaviour = nullptr;
}

MenuButton* AddArrow(ObjectLayer& layer, std::int32_t x, std::int32_t y, std::int32_t turn, std::int32_t appearIndex,
                     std::int32_t appearCount) {
    // Made as a grid cell to share the page's slide and delays; the picture, scale and hit box of
    // a text button are then replaced.
    MenuButton* arrow = AddGridCell(layer, "", x, y, kArrowSize, true, appearIndex, appearCount);
    arrow->SetImage(kArrowPicture, kArrowNormal);
    arrow->separateScale = false;
    arrow->scale.Set(100);
    arrow->rotZ.Set(turn);
    arrow->bounds = {-kArrowSize / 2, -kArrowSize / 2, kArrowSize, kArrowSize};
    return arrow;
}

} // namespace

bool ValueList::Select(std::string_view label) {
    auto it = std::find(labels_.begin(), labels_.end(), label);
    if (it == labels_.end()) return false;
    index = static_cast<std::uint32_t>(it - labels_.begin());
    return true;
}

bool ValueList::Previous(std::uint32_t n) {
    if (labels_.empty()) return false;
    const std::uint32_t count = static_cast<std::uint32_t>(labels_.size());
    const std::uint32_t before = index;
    // Adding count first keeps the unsigned index from going below zero: of 5 entries, 3 back from
    // index 1 is (1 + 5 - 3) % 5 = 3.
    if (wrap) index = (index + count - n % count) % count;
    else index = index > n ? index - n : 0;
    return index != before;
}

bool ValueList::Next(std::uint32_t n) {
    if (labels_.empty()) return false;
    const std::uint32_t count = static_cast<std::uint32_t>(labels_.size());
    const std::uint32_t before = index;
    if (wrap) index = (index + n % count) % count;
    else index = std::min(index + n, count - 1);
    return index != before;
}

const std::string& ValueList::Label() const {
    // Static, so that the returned reference stays valid when the list is empty or the index is
    // past its end.
    static const std::string kNone;
    return index < labels_.size() ? labels_[index] : kNone;
}

OptionChooser::OptionChooser() {
    visible = false;
    behaviour = &Interactive;
    exitBehaviour = &Leave;
}

std::int32_t OptionChooser::Value() const {
    // An index without a program value also gives 0, which a caller can't tell from a real 0.
    return values.index < programValues.size() ? programValues[values.index] : 0;
}

void OptionChooser::ShowValue() {
    const std::string& label = values.Label();
    field->label.SetText(label);
    // Labels keep the menu's scale unless they would spill out of the frame.
    const std::int32_t room = field->frameWidth - kFieldTextMargin;
    const std::int32_t natural = MenuTextWidth(label);
    // Zero means not recorded yet. Later calls start from these first scales, so shrinking never
    // builds up from label to label.
    if (!labelScaleX) {
        labelScaleX = field->label.scale.current;
        labelScaleY = field->label.scaleY.current;
    }
    const bool shrink = natural > room && natural > 0;
    // Both axes shrink by the same ratio: with room 92 and a natural width of 115, a scale of 40
    // becomes 40 * 92 / 115 = 32. The floor of 1 keeps it from reaching zero.
    field->label.scale.Set(shrink ? std::max(1, labelScaleX * room / natural) : labelScaleX);
    field->label.scaleY.Set(shrink ? std::max(1, labelScaleY * room / natural) : labelScaleY);
}

// The counterpart of the field width worked out in AddOptionChooser. A widest value of 70 needs a
// field of 78: the arrow variant returns 78 + 56 = 134, the click variant its minimum of 114.
std::int32_t ChooserColumnWidth(ChooserKind kind, std::int32_t widestValue) {
    const std::int32_t field = widestValue + kFieldTextMargin;
    if (kind == ChooserKind::Click) return std::max(field, kClickFieldBox.width);
    return std::max(field, kNarrowFieldBox.width) + 2 * kArrowRoom;
}

OptionChooser* AddOptionChooser(ObjectLayer& layer, const ChooserSpec& spec, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t appearIndex, std::int32_t appearCount) {
    const bool arrows = spec.kind == ChooserKind::Arrows;
    const std::int32_t fieldWidth = arrows ? width - 2 * kArrowRoom : width;

    auto chooser = std::make_unique<OptionChooser>();
    OptionChooser& c = *chooser;
    c.kind = spec.kind;
    c.values.wrap = spec.wrap;
    for (const std::string& label : spec.labels) c.values.Add(label);
    c.programValues = spec.values;
    // `labels` and `values` run in parallel, so the position found here also picks the label; the
    // first of equal values wins.
    const auto match = std::find(spec.values.begin(), spec.values.end(), spec.current);
    c.values.index = match == spec.values.end() ? 0 : static_cast<std::uint32_t>(match - spec.values.begin());

    c.field = AddGridCell(layer, c.values.Label(), x, y, fieldWidth, true, appearIndex, appearCount);
    c.field->bounds = !arrows ? kClickFieldBox : fieldWidth < kWideField ? kNarrowFieldBox : kWideFieldBox;
    if (arrows) {
        // Centres each arrow in its 28-pixel room: a column of 134 leaves a field of 78 and puts
        // the arrows 39 + 14 = 53 from the centre.
        const std::int32_t offset = fieldWidth / 2 + kArrowRoom / 2;
        c.leftArrow = AddArrow(layer, x - offset, y, kLeftTurn, appearIndex, appearCount);
        c.rightArrow = AddArrow(layer, x + offset, y, kRightTurn, appearIndex, appearCount);
    }
    // `setter` and `apply` are still empty here, so showing the start value calls neither; the
    // caller sets them on the returned object.
    c.ShowValue();
    // The layer takes ownership; the returned pointer is only borrowed.
    return layer.AddBack(std::move(chooser));
}

} // namespace z3
