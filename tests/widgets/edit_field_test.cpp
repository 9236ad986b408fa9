/*
 * Tests text entry at two levels. A table of cases drives EditBuffer alone: Script() turns a
 * string into entries, Apply() takes them one by one, and the text, caret and last outcome are
 * compared. The EditField tests send the same scripts through the shared input system and check
 * the commit callback, and that text-entry mode and mouse steering last only as long as the
 * editing. Those tests work on global objects, so their fixture resets them around each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/font.h"
#include "gfx/texture_bank.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "widgets/edit_field.h"

namespace z3 {
namespace {

constexpr KeyCode kBack = 14, kHome = 92, kEnd = 97, kDelete = 101, kPadEnter = 86;

// The menu font's characters (capitals, digits, a few signs) and the small font's (lower case too).
Font MakeFont(std::string_view characters) {
    // Only the characters given here get a glyph, and that decides what a buffer using the font
    // accepts.
    Font font;
    MapGlyphs(font, "TEST", characters, 0);
    font.cellWidth = font.nominalWidth = 35;
    font.cellHeight = font.nominalHeight = 31;
    return font;
}
// Without lower case, '#' or accented letters, so the cases can show both folding to capitals and
// refusal.
const Font kMenuFont = MakeFont("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.&!?,/;:<>");
const Font kSmallFont = MakeFont("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

// A key has its code and character 0; a typed character has code 0, which is what Feed() tells
// them apart by.
struct Entry {
    KeyCode code;
    std::uint8_t character;
};

// A script of text entry: characters are typed as they stand, keys are written in braces:
// {L} {R} {UP} {HOME} {END} {BACK} {DEL} {RET} {ENTER} {ESC}, {xNN} types Latin-1 byte NN (hex).
std::vector<Entry> Script(std::string_view s) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            entries.push_back({0, static_cast<std::uint8_t>(s[i])});
            continue;
        }
        // Each opening brace needs a closing one, and a brace itself cannot be typed by a script.
        // For "{L}" at index 0, close is 2 and the name is the one character between.
        const std::size_t close = s.find('}', i);
        const std::string_view key = s.substr(i + 1, close - i - 1);
        // The loop's own increment then steps past the closing brace.
        i = close;
        if (key[0] == 'x') {
            // "xE9" loses its x and is read as hexadecimal, giving byte 233.
            entries.push_back({0, static_cast<std::uint8_t>(std::stoi(std::string(key.substr(1)), nullptr, 16))});
            continue;
        }
        // A name not listed falls through to Escape, so a misspelt key in a script acts as {ESC}.
        const KeyCode code = key == "L"      ? keys::Left
                             : key == "R"    ? keys::Right
                             : key == "HOME" ? kHome
                             : key == "END"  ? kEnd
                             : key == "BACK" ? kBack
                             : key == "DEL"  ? kDelete
                             : key == "RET"  ? keys::Return
                             : key == "ENTER" ? kPadEnter
                             : key == "UP"   ? keys::Up
                                              : keys::Escape;
        entries.push_back({code, 0});
    }
    return entries;
}

struct BufferCase {
    const char* what;
    EditRules rules;
    const char* initial;
    const char* script;
    const char* text;
    // Index of the character the caret stands on, with -1 before the first. Typing inserts after
    // it, BACK deletes the character it is on and DELETE the one after it.
    int caret;
    EditBuffer::Outcome outcome; // after the last entry
};

using Outcome = EditBuffer::Outcome;
// In order: the longest text, digits only, commit when a further character meets a full field, and
// the default text that starts out selected.
const EditRules kName{3, false, false};
const EditRules kAddress{27, false, false, "000.000.000.000"};

// Worked through, "AC" with "{L}B" starts with the caret at 1, moves it to 0, and puts B at index
// 1, giving "ABC" with the caret at 1. Escape and an empty commit bring back the remembered text
// but leave the caret where editing had put it: "XYZ" emptied and committed ends at -1, and
// "12{ESC}" over the default address ends at 1.
const BufferCase kBufferCases[] = {
    {"typing appends after the caret", kName, "", "AB", "AB", 1, Outcome::Editing},
    {"a fourth letter is refused", kName, "", "ABCD", "ABC", 2, Outcome::Editing},
    {"a full field commits when asked to", {3, false, true}, "", "ABCD", "ABC", 2, Outcome::Commit},
    {"the caret starts after the text", kName, "AB", "C", "ABC", 2, Outcome::Editing},
    {"insertion at the caret", kName, "AC", "{L}B", "ABC", 1, Outcome::Editing},
    {"HOME inserts in front", kName, "BC", "{HOME}A", "ABC", 0, Outcome::Editing},
    {"LEFT stops before the first character", kName, "AB", "{L}{L}{L}{L}", "AB", -1, Outcome::Editing},
    {"RIGHT stops after the last", kName, "AB", "{HOME}{R}{R}{R}", "AB", 1, Outcome::Editing},
    {"END goes after the last", kName, "AB", "{HOME}{END}", "AB", 1, Outcome::Editing},
    {"BACK deletes the character at the caret", kName, "ABC", "{L}{BACK}", "AC", 0, Outcome::Editing},
    {"BACK before the first character does nothing", kName, "AB", "{HOME}{BACK}", "AB", -1, Outcome::Editing},
    {"DELETE deletes the one after the caret", kName, "ABC", "{HOME}{DEL}", "BC", -1, Outcome::Editing},
    {"DELETE at the end does nothing", kName, "AB", "{DEL}", "AB", 1, Outcome::Editing},
    {"a space is always accepted", kName, "", "A B", "A B", 2, Outcome::Editing},
    {"a character the font cannot show is refused", kName, "", "A\x7f{xE9}#", "A", 0, Outcome::Editing},
    {"lower case becomes capital in a capitals-only font", kName, "", "zo1", "ZO1", 2, Outcome::Editing},
    {"digits only refuses letters and spaces", {5, true, false}, "", "1A 2", "12", 1, Outcome::Editing},
    {"RETURN commits", kName, "", "AB{RET}", "AB", 1, Outcome::Commit},
    {"keypad ENTER commits", kName, "", "AB{ENTER}", "AB", 1, Outcome::Commit},
    {"an empty commit keeps the remembered text", kName, "XYZ", "{BACK}{BACK}{BACK}{RET}", "XYZ", -1, Outcome::Commit},
    {"an empty commit of a new entry stays empty", kName, "", "{RET}", "", -1, Outcome::Commit},
    {"ESCAPE restores the remembered text", kName, "XY", "{BACK}Q{ESC}", "XY", 1, Outcome::Cancel},
    {"other keys change nothing", kName, "AB", "{UP}{x00}", "AB", 1, Outcome::Editing},
    // A field that still shows its default starts with all of it selected.
    {"typing replaces the default", kAddress, "000.000.000.000", "127.0.0.1", "127.0.0.1", 8, Outcome::Editing},
    {"a refused character keeps the selection", kAddress, "000.000.000.000", "#1", "1", 0, Outcome::Editing},
    {"a key that does nothing here keeps the selection", kAddress, "000.000.000.000", "{UP}7", "7", 0, Outcome::Editing},
    {"BACK clears the default", kAddress, "000.000.000.000", "{BACK}", "", -1, Outcome::Editing},
    {"DELETE clears the default", kAddress, "000.000.000.000", "{DEL}9", "9", 0, Outcome::Editing},
    {"END keeps the default and types after it", kAddress, "000.000.000.000", "{END}1", "000.000.000.0001", 15, Outcome::Editing},
    {"HOME keeps the default and types before it", kAddress, "000.000.000.000", "{HOME}1", "1000.000.000.000", 0, Outcome::Editing},
    {"LEFT drops the selection at the start", kAddress, "000.000.000.000", "{L}{DEL}", "00.000.000.000", -1, Outcome::Editing},
    {"RETURN commits the default as it is", kAddress, "000.000.000.000", "{RET}", "000.000.000.000", 14, Outcome::Commit},
    {"ESCAPE keeps the default", kAddress, "000.000.000.000", "12{ESC}", "000.000.000.000", 1, Outcome::Cancel},
    {"a text of the player's own is not selected", kAddress, "10.0.0.1", "2", "10.0.0.12", 8, Outcome::Editing},
};

TEST(EditBufferTest, KeyRulesOfTextEntry) {
    for (const BufferCase& c : kBufferCases) {
        EditBuffer buffer;
        // Set before Begin(), which already applies them: it cuts a text that is too long and
        // selects one equal to the default.
        buffer.rules = c.rules;
        buffer.Begin(c.initial);
        Outcome outcome = Outcome::Editing;
        // Each result replaces the one before, so only the outcome of the script's last entry is
        // compared.
        for (const Entry& e : Script(c.script)) outcome = buffer.Apply(e.code, e.character, kMenuFont);
        EXPECT_EQ(buffer.text, c.text) << c.what;
        EXPECT_EQ(buffer.caret, c.caret) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
    }
}

TEST(EditBufferTest, AFontWithLowerCaseKeepsIt) {
    EditBuffer buffer;
    buffer.rules = {14, false, false};
    buffer.Begin("");
    // The capitals-only font would turn this into "BOB"; folding happens only when the font lacks
    // the lower-case letter.
    for (const Entry& e : Script("Bob")) buffer.Apply(e.code, e.character, kSmallFont);
    EXPECT_EQ(buffer.text, "Bob");
}

TEST(EditBufferTest, AStartingTextLongerThanTheFieldIsCut) {
    EditBuffer buffer;
    buffer.rules = kName;
    buffer.Begin("ABCDE");
    EXPECT_EQ(buffer.text, "ABC");
    // The caret lands on the last character kept, not where the uncut text would have ended.
    EXPECT_EQ(buffer.caret, 2);
}

// The field itself: text-entry mode and mouse steering while it edits, and what reaches the
// commit callback, fed through the key records as the game feeds them.
class EditFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // None of the tests hands the field a font, so a copy of the capitals-only one is placed
        // in the shared bank.
        g_fontBank.Insert("FONT-2", std::make_unique<Font>(kMenuFont));
        g_input.ResetAll();
        g_input.SetTextEntryMode(false);
    }
    // Undoes the global state even when a test stops halfway, so a mode left on cannot spill into
    // the next one.
    void TearDown() override {
        g_fontBank.Clear();
        g_input.SetTextEntryMode(false);
        g_devices.mouse.LeaveMouseSteering();
    }
    // Presses keys and types characters as the devices would, then runs one editing frame.
    static void Feed(EditField& field, std::string_view script) {
        // The whole script is queued before the single editing step, so one frame has to deal with
        // all of it. Each press is followed by its release, which leaves no key held for a later
        // Feed().
        for (const Entry& e : Script(script)) {
            if (e.code == 0) {
                g_input.PushCharacter(e.character);
            } else {
                g_input.Press(e.code, 0, 0);
                g_input.Release(e.code, 0, 0);
            }
        }
        field.EditStep();
    }
};

TEST_F(EditFieldTest, EditingTurnsTextEntryAndSteeringOnUntilCommitted) {
    EditField field;
    field.Configure(kName, "", 320, 240, 114, 26);
    // Collects each call, so the comparison below also fails if the field commits twice.
    std::vector<std::string> commits;
    field.onCommit = [&](const std::string& text) { commits.push_back(text); };

    field.StartEditing();
    EXPECT_TRUE(field.editing());
    EXPECT_TRUE(g_input.textEntryMode());
    EXPECT_TRUE(g_devices.mouse.steering());

    // An accented capital arrives folded; the lower-case accented letter has no glyph.
    Feed(field, "{xC9}{xE9}vaN");
    // E comes from the accented capital, the next letter is refused, and v and a become capitals.
    // That fills the three places, so N is refused, and as these rules do not commit on a full
    // field, editing goes on.
    EXPECT_EQ(field.text(), "EVA");
    EXPECT_TRUE(commits.empty());

    // X waits in the same frame behind RETURN, so it tests that the step stops taking characters
    // once committed.
    Feed(field, "{RET}X");
    EXPECT_FALSE(field.editing());
    EXPECT_FALSE(g_input.textEntryMode());
    EXPECT_FALSE(g_devices.mouse.steering());
    EXPECT_EQ(commits, std::vector<std::string>{"EVA"});
    EXPECT_EQ(field.text(), "EVA") << "nothing is typed once the field has committed";
}

TEST_F(EditFieldTest, EscapeLeavesANewNameEmptyWithoutCommitting) {
    EditField field;
    field.Configure(kName, "", 320, 240, 114, 26);
    bool committed = false;
    field.onCommit = [&](const std::string&) { committed = true; };
    field.StartEditing();
    Feed(field, "AB{ESC}");
    // The remembered text was empty, so that is what Escape restores.
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(committed);
    EXPECT_FALSE(g_input.textEntryMode());
    EXPECT_FALSE(g_devices.mouse.steering());
}

TEST_F(EditFieldTest, RemovingAFieldWhileItEditsEndsTextEntry) {
    // Held by pointer so that the test can destroy the field in the middle of editing.
    auto field = std::make_unique<EditField>();
    field->Configure(kName, "", 320, 240, 114, 26);
    field->StartEditing();
    // Confirms the mode was on; otherwise the checks after the reset would pass without the
    // destructor doing anything.
    ASSERT_TRUE(g_input.textEntryMode());
    field.reset();
    EXPECT_FALSE(g_input.textEntryMode());
    EXPECT_FALSE(g_devices.mouse.steering());
}

} // namespace
} // namespace z3
