#include "widgets/edit_field.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "gfx/font.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "input/pad_text.h"

namespace z3 {

namespace {

constexpr const char* kBarPicture = "SAISIE-BARRE";
constexpr const char* kBarFolder = "TEXTURE/GAME/";
constexpr const char* kMenuFont = "FONT-2";
constexpr const char* kMeshPrefix = "EDIT-FIELD-TEXT";

// While a field edits, the mouse steers as in a binding capture, so that the pointer rests.
constexpr std::int32_t kSteeringThreshold = 50;
constexpr std::int32_t kSteeringHalfSize = 100;
constexpr std::uint32_t kTick = 10;        // ms
constexpr std::int32_t kBlinkStep = 10;    // brightness per tick while editing
constexpr std::int32_t kFadeStep = 10;     // opacity per tick when appearing and leaving
constexpr std::int32_t kTextPadding = 6;   // between the bar's ends and the text
constexpr std::int32_t kCaretWidth = 3;
constexpr std::int32_t kPadFocusLight = 60;
// Darker than the bar, as a desktop field's selection is, so the pale glyphs stand out on it while
// the bar glows.
constexpr std::int32_t kSelectionBrightness = -70;

std::uint32_t g_nextMeshNumber = 0;

} // namespace

// ---- EditBuffer ----

void EditBuffer::Begin(const std::string& initial) {
    text = initial.substr(0, rules.maxLength);
    remembered = text;
    caret = static_cast<int>(text.size()) - 1;
    allSelected = !text.empty() && text == rules.defaultText;
}

EditBuffer::Outcome EditBuffer::Type(std::uint8_t character, const Font& font) {
    // The menu font has capitals only: a lower-case letter typed without shift is taken as its
    // capital rather than refused without a word.
    if (character >= 'a' && character <= 'z' && !FontHasGlyph(font, static_cast<char>(character)))
        character = static_cast<std::uint8_t>(character - 'a' + 'A');
    const bool shown = character == ' ' || FontHasGlyph(font, static_cast<char>(character));
    const bool allowed = !rules.digitsOnly || (character >= '0' && character <= '9');
    if (!shown || !allowed) return Outcome::Editing;
    if (allSelected) {
        text.clear();
        caret = -1;
        allSelected = false;
    }
    if (text.size() >= rules.maxLength) return rules.commitWhenFull ? Outcome::Commit : Outcome::Editing;
    text.insert(text.begin() + (caret + 1), static_cast<char>(character));
    ++caret;
    return Outcome::Editing;
}

EditBuffer::Outcome EditBuffer::Apply(KeyCode code, std::uint8_t character, const Font& font) {
    constexpr KeyCode kBack = 14, kHome = 92, kEnd = 97, kDelete = 101, kPadEnter = 86;
    // A pad turns characters instead of typing them (input/pad_text.h); its other presses are keys.
    // A pad writes letter by letter from what the field shows, so a selected default is kept as
    // the text to turn rather than replaced.
    const auto shown = [&font](char c) { return FontHasGlyph(font, c); };
    const PadTextAction padAction = PadTextActionOf(code);
    if (padAction != PadTextAction::None) allSelected = false;
    switch (padAction) {
    case PadTextAction::None: break;
    case PadTextAction::Commit: code = keys::Return; break;
    case PadTextAction::Cancel: code = keys::Escape; break;
    case PadTextAction::CaretLeft: code = keys::Left; break;
    case PadTextAction::CaretRight:
        if (StartCharacter(text, caret, rules.maxLength, rules.digitsOnly, shown)) return Outcome::Editing;
        code = keys::Right;
        break;
    case PadTextAction::NextCharacter: TurnCharacter(text, caret, rules.digitsOnly, +1, shown); return Outcome::Editing;
    case PadTextAction::PreviousCharacter: TurnCharacter(text, caret, rules.digitsOnly, -1, shown); return Outcome::Editing;
    }
    if (code == 0) return Type(character, font);
    const bool moves = code == keys::Left || code == keys::Right || code == kHome || code == kEnd;
    if (allSelected && (moves || code == kBack || code == kDelete)) {
        // What a key does to a selection: the arrows and HOME/END drop it where they point,
        // BACKSPACE and DELETE take all of it; RETURN, ESCAPE and keys that do nothing here (a
        // SHIFT, a function key) leave it.
        allSelected = false;
        if (code == kBack || code == kDelete) {
            text.clear();
            caret = -1;
            return Outcome::Editing;
        }
        if (code == keys::Left) {
            caret = -1;
            return Outcome::Editing;
        }
    }
    const int last = static_cast<int>(text.size()) - 1;
    switch (code) {
    case keys::Left: caret = std::max(caret - 1, -1); break;
    case keys::Right: caret = std::min(caret + 1, last); break;
    case kHome: caret = -1; break;
    case kEnd: caret = last; break;
    case kBack:
        if (caret >= 0) {
            text.erase(static_cast<std::size_t>(caret), 1);
            --caret;
        }
        break;
    case kDelete:
        if (caret + 1 <= last) text.erase(static_cast<std::size_t>(caret + 1), 1);
        break;
    case keys::Return:
    case kPadEnter:
        if (text.empty()) text = remembered;
        return Outcome::Commit;
    case keys::Escape:
        text = remembered;
        return Outcome::Cancel;
    default: break;
    }
    return Outcome::Editing;
}

// ---- EditField ----

EditField::EditField() {
    screenSpace = true;
    boundsScaled = false;
    separateScale = true;
    SetImage(kBarPicture, kBarMiddle);

    for (BarFrame end : {kBarLeftEnd, kBarRightEnd}) {
        ScreenObject* cap = backLayer.Make<ScreenObject>();
        cap->screenSpace = true;
        cap->separateScale = true;
        cap->parent = this;
        cap->SetImage(kBarPicture, end);
        cap->id = end;
    }

    // The selection: the bar's middle slice, darkened, under the text.
    selection_ = frontLayer.Make<ScreenObject>();
    selection_->screenSpace = true;
    selection_->parent = this;
    selection_->separateScale = true;
    selection_->SetImage(kBarPicture, kBarMiddle);
    selection_->brightness.Set(kSelectionBrightness);
    selection_->visible = false;

    meshNumber_ = g_nextMeshNumber++;
    label_ = frontLayer.Make<TextObject>();
    label_->screenSpace = true;
    label_->parent = this;
    label_->centreY = true;
    label_->separateScale = true;
    label_->SetFont(kMenuFont);
    label_->SetMeshName(std::string(kMeshPrefix) + std::to_string(meshNumber_));
    CreateTextMesh(label_->meshName, kMenuFont);

    // The caret: a thin upright slice of the bar, lit up.
    caret_ = frontLayer.Make<ScreenObject>();
    caret_->screenSpace = true;
    caret_->parent = this;
    caret_->separateScale = true;
    caret_->SetImage(kBarPicture, kBarMiddle);
    caret_->brightness.Set(200);
    caret_->visible = false;

    opacity.Set(0);
    behaviour = &EditField::Appear;
    exitBehaviour = &EditField::Exit;
}

EditField::~EditField() {
    if (editing_) LeaveEntryModes();
}

void EditField::Configure(const EditRules& rules, const std::string& text, std::int32_t x, std::int32_t y,
                          std::int32_t width, std::int32_t height) {
    buffer_.rules = rules;
    buffer_.Begin(text);
    Place(x, y);
    width_ = std::max(width, 2);
    height_ = std::max(height, 2);
    bounds = {-width_ / 2, -height_ / 2, width_, height_};
    Layout();
}

void EditField::SetTextScale(std::int32_t percentX, std::int32_t percentY) {
    textScaleX_ = percentX;
    textScaleY_ = percentY;
    Layout();
}

void EditField::SetCentred(bool centred) {
    centred_ = centred;
    Layout();
}

// Sizes the bar to the field and places the text and the caret; runs whenever the text changes.
void EditField::Layout() {
    // The slices of the bar picture, as loaded (24 x 24 until it is).
    std::int32_t sliceWidth = 24, sliceHeight = 24;
    if (const TextureEntry* bar = FindTexture(kBarPicture); bar && bar->frameWidth && bar->frameHeight) {
        sliceWidth = bar->frameWidth;
        sliceHeight = bar->frameHeight;
    }
    const std::int32_t end = std::min(height_ * sliceWidth / sliceHeight, width_ / 2);
    scale.Set(std::max(width_ - 2 * end, 1) * 100 / sliceWidth);
    scaleY.Set(height_ * 100 / sliceHeight);
    for (std::size_t i = 0; i < backLayer.size(); ++i) {
        ScreenObject* cap = backLayer.GetAt(i);
        cap->attachment.ownScale[0] = end * 100 / sliceWidth;
        cap->attachment.ownScale[1] = height_ * 100 / sliceHeight;
        const std::int32_t offset = width_ / 2 - end / 2;
        cap->attachment.offsetX.Set(cap->id == kBarLeftEnd ? -offset : offset);
    }

    std::int32_t cellWidth = 35;
    if (const Font* font = FindFont(label_->fontName)) cellWidth = font->cellWidth;
    std::int32_t textScale = textScaleX_, textScaleY = textScaleY_;
    if (textScale <= 0) {
        const std::int32_t room = width_ - 2 * kTextPadding;
        const std::int32_t wanted = std::max<std::int32_t>(1, static_cast<std::int32_t>(buffer_.rules.maxLength) * cellWidth);
        textScale = textScaleY = std::clamp(room * 100 / wanted, 10, 100);
    }
    label_->attachment.ownScale[0] = label_->attachment.ownScale[2] = textScale;
    label_->attachment.ownScale[1] = textScaleY;
    label_->SetText(buffer_.text);

    const std::int32_t glyph = cellWidth * textScale / 100;
    const std::int32_t textWidth = glyph * static_cast<std::int32_t>(buffer_.text.size());
    const std::int32_t left = centred_ ? -textWidth / 2 : -width_ / 2 + kTextPadding;
    label_->attachment.offsetX.Set(left);
    caret_->attachment.offsetX.Set(left + glyph * (buffer_.caret + 1));
    caret_->attachment.ownScale[0] = kCaretWidth * 100 / sliceWidth;
    caret_->attachment.ownScale[1] = (height_ - 6) * 100 / sliceHeight;
    // The selection covers the text and the caret's place after it; the caret stays hidden.
    const bool selected = editing_ && buffer_.allSelected;
    selection_->visible = selected;
    selection_->attachment.offsetX.Set(left + (textWidth + kCaretWidth) / 2);
    selection_->attachment.ownScale[0] = std::max(textWidth + kCaretWidth, 1) * 100 / sliceWidth;
    selection_->attachment.ownScale[1] = (height_ - 6) * 100 / sliceHeight;
    if (selected) caret_->visible = false;
}

// The ends, the text and the caret fade with the bar.
void EditField::ShareOpacity() {
    for (ObjectLayer* layer : {&backLayer, &frontLayer})
        for (std::size_t i = 0; i < layer->size(); ++i) layer->GetAt(i)->opacity.Set(opacity.current);
}

void EditField::StartEditing() {
    if (editing_) return;
    g_devices.mouse.EnterMouseSteering(kSteeringThreshold, kSteeringHalfSize);
    g_input.SetTextEntryMode(true);
    buffer_.Begin(buffer_.text);
    editing_ = true;
    caret_->visible = true;
    brightness.current = 0;
    brightness.limitA = 0;
    brightness.limitB = 100;
    brightness.target = 100;
    brightness.speed = kBlinkStep;
    Layout();
    // A field still fading in starts taking keys once it is there.
    if (behaviour.fn != &EditField::Appear) behaviour = &EditField::Editing;
}

void EditField::LeaveEntryModes() {
    g_input.SetTextEntryMode(false);
    g_devices.mouse.LeaveMouseSteering();
}

void EditField::Finish(bool commit) {
    LeaveEntryModes();
    editing_ = false;
    caret_->visible = false;
    brightness.Set(0);
    Layout();
    if (commit && onCommit) onCommit(buffer_.text);
    behaviour = commit && plainAfterCommit ? &EditField::Plain : &EditField::Idle;
}

void EditField::EditStep() {
    const Font* font = FindFont(label_->fontName);
    static const Font kNoGlyphs;
    while (editing_ && !g_input.characterQueue().empty()) {
        std::uint8_t character = 0;
        const KeyCode code = g_input.AnyKey(true, character);
        switch (buffer_.Apply(code, character, font ? *font : kNoGlyphs)) {
        case EditBuffer::Outcome::Editing: break;
        case EditBuffer::Outcome::Commit: Finish(true); break;
        case EditBuffer::Outcome::Cancel: Finish(false); break;
        }
    }
    if (editing_) Layout();
}

// ---- Behaviours ----

void EditField::Appear(ScreenObject& self) {
    auto& field = static_cast<EditField&>(self);
    if (!field.delayArmed_) {
        self.timer1.period = kTick;
        self.timer1.delay = field.appearDelay * kTick;
        field.delayArmed_ = true;
    }
    const std::uint32_t ticks = self.timer1.Step();
    self.opacity.target = 100;
    self.opacity.speed = kFadeStep;
    if (!self.opacity.MoveToward(ticks)) self.behaviour = field.editing_ ? &EditField::Editing : &EditField::Idle;
    field.ShareOpacity();
}

void EditField::Idle(ScreenObject& self) {
    // A pad's focus and A open it as the pointer and a click do (input/pad_menu.h); the focus
    // lights the bar, the pointer never did.
    const bool over = OfferPointed(self);
    self.brightness.Set(g_padMenu.Focused(self) ? kPadFocusLight : 0);
    if (over && ClickHeld(self)) self.behaviour = &EditField::Pressed;
}

void EditField::Pressed(ScreenObject& self) {
    if (!OfferPointed(self)) {
        self.behaviour = &EditField::Idle;
    } else if (!ClickHeld(self)) {
        static_cast<EditField&>(self).StartEditing();
    }
}

void EditField::Editing(ScreenObject& self) {
    auto& field = static_cast<EditField&>(self);
    g_padMenu.Offer(self);
    self.timer2.period = kTick;
    self.brightness.PingPong(self.timer2.Step());
    field.caret_->visible = self.brightness.current >= 50 && !field.buffer_.allSelected;
    field.EditStep();
}

void EditField::Plain(ScreenObject&) {}

void EditField::Exit(ScreenObject& self) {
    auto& field = static_cast<EditField&>(self);
    if (field.editing_) field.Finish(false);
    self.timer1.period = kTick;
    self.timer1.delay = field.exitDelay * kTick;
    self.behaviour = &EditField::Leave;
}

void EditField::Leave(ScreenObject& self) {
    auto& field = static_cast<EditField&>(self);
    self.opacity.target = 0;
    self.opacity.speed = kFadeStep;
    const bool moving = self.opacity.MoveToward(self.timer1.Step());
    field.ShareOpacity();
    if (!moving) self.behaviour = nullptr;
}

bool LoadEditFieldPicture() { return LoadBarPicture(kBarFolder, kBarPicture, kBarPicture); }

bool LoadBarPicture(const std::string& folder, const std::string& name, const std::string& group) {
    if (FindSpriteGroup(group)) return true;
    bool hasAlpha = false;
    const std::optional<Image> picture = LoadImageFile(folder + name, hasAlpha);
    if (!picture || picture->width == 0 || picture->height == 0) return false;
    const std::uint32_t slice = std::max<std::uint32_t>(1, std::min(picture->height, picture->width / 3));
    SheetGrid grid;
    grid.columns = 3;
    grid.count = 3;
    grid.frameWidth = slice;
    grid.frameHeight = picture->height;
    grid.stepX = (picture->width - 3 * slice) / 2;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    return LoadSpriteSheet(folder, name, "", group, grid, options);
}

} // namespace z3
