#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "gfx/composite_object.h"
#include "input/key_code.h"

namespace z3 {

struct Font;
class TextObject;

// What a field accepts. maxLength counts characters; a full field ignores further characters
// unless commitWhenFull, which then commits it.
struct EditRules {
    std::size_t maxLength = 3;
    bool digitsOnly = false;
    bool commitWhenFull = false;
    // The text a field shows until the player gives it his own ("000.000.000.000"). Editing it
    // starts with all of it selected, as a desktop field selects its text: the first character
    // typed replaces it, BACKSPACE or DELETE clear it, an arrow key keeps it and puts the caret
    // at that end.
    std::string defaultText;
};

// The text being edited and its caret, with the key rules of text entry and nothing else (no
// input devices, no drawing), so that the rules can be checked on their own.
// caret: -1 = before the first character, i = after character i.
class EditBuffer {
public:
    enum class Outcome { Editing, Commit, Cancel };

    // Remembers the text as it is (Escape brings it back; an empty commit keeps it) and puts the
    // caret after the last character; a text that is still the default is all selected.
    void Begin(const std::string& initial);
    // One text-entry entry: a typed character (code 0, its Latin-1 byte in `character`) or a key.
    // `font` decides which characters can be shown (a space always can).
    Outcome Apply(KeyCode code, std::uint8_t character, const Font& font);

    EditRules rules;
    std::string text;
    std::string remembered;
    int caret = -1;
    bool allSelected = false;

private:
    Outcome Type(std::uint8_t character, const Font& font);
};

// A one-line text field on the bar picture "SAISIE-BARRE": the HIGHS page's name entry and the
// network lobby's name, port and address fields.
//
//     LoadEditFieldPicture();                     // in the screen's build, after the fonts
//     auto* field = g_layers.menu.Make<EditField>();
//     field->Configure({.maxLength = 14}, g_settings.playerName, 320, 290, 219, 25);
//     field->onCommit = [](const std::string& text) { g_settings.playerName = text; };
//     field->StartEditing();                      // at once; otherwise a click on it starts
//
// While it edits, text-entry mode and mouse steering are on (so no menu hotkey fires and the
// pointer points at nothing); RETURN or keypad ENTER commits (an empty text falls back to the one
// it started with), ESCAPE restores the old text. Removing the field while it edits switches both
// modes off again. Its exit behaviour fades it out, so a menu page can wait for it like for its
// buttons.
class EditField : public CompositeObject {
public:
    EditField();
    ~EditField() override;

    // Rules, starting text, centre position and size in screen pixels.
    void Configure(const EditRules& rules, const std::string& text, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height);
    void StartEditing();

    const std::string& text() const { return buffer_.text; }
    bool editing() const { return editing_; }
    // The text's look: font (the menu font "FONT-2" by default), scale in percent (by default the
    // largest, at most 100, that fits maxLength characters into the field), colour and colour mode.
    TextObject& label() { return *label_; }
    void SetTextScale(std::int32_t percentX, std::int32_t percentY);
    // Text centred in the field instead of starting at its left edge.
    void SetCentred(bool centred);

    std::function<void(const std::string&)> onCommit;
    // A field that only takes its text once: after the first commit it is a plain label.
    bool plainAfterCommit = false;
    // Appear and exit delays in 10-ms ticks, as for the page's buttons.
    std::uint32_t appearDelay = 0;
    std::uint32_t exitDelay = 0;

    // One frame of editing: every queued text-entry entry in order. Called by the field's own
    // behaviour; public so that a test can drive it.
    void EditStep();

private:
    static void Appear(ScreenObject& self);
    static void Idle(ScreenObject& self);
    static void Pressed(ScreenObject& self);
    static void Editing(ScreenObject& self);
    static void Plain(ScreenObject& self);
    static void Exit(ScreenObject& self);
    static void Leave(ScreenObject& self);
    void ShareOpacity();
    void Finish(bool commit);
    void LeaveEntryModes();
    void Layout();

    EditBuffer buffer_;
    TextObject* label_ = nullptr;
    ScreenObject* caret_ = nullptr;
    ScreenObject* selection_ = nullptr;   // behind the text while it is all selected
    std::int32_t width_ = 114;
    std::int32_t height_ = 26;
    std::int32_t textScaleX_ = 0; // 0 = fit
    std::int32_t textScaleY_ = 0;
    bool centred_ = false;
    bool editing_ = false;
    bool delayArmed_ = false;
    std::uint32_t meshNumber_ = 0;
};

// Loads the bar picture the fields draw on (a screen's build step, after EmptyAllBanks).
bool LoadEditFieldPicture();

// A bar picture of any width as three frames of the group `group`: its left end, a slice of its
// middle and its right end, each as wide as the picture is high (at most a third of its width), so
// that bars of any width are drawn from one picture of any width: the ends as they are, the middle
// slice stretched. `folder` ends with a slash; `name` has no extension. False when it is missing.
enum BarFrame : std::int32_t { kBarLeftEnd = 0, kBarMiddle = 1, kBarRightEnd = 2 };
bool LoadBarPicture(const std::string& folder, const std::string& name, const std::string& group);

} // namespace z3
