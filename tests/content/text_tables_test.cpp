// The hand-written tables as the game loads them from the generated package.
#include "content/font_layouts.h"
#include "data/game_tables.h"
#include "data/package_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

namespace z3::content {
namespace {

class PackTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_package = PackageReader::Open(ZANDREL_PACK_DIR "/ZANDREL3.VF");
        ASSERT_NE(g_package, nullptr);
        tables_ = std::make_unique<GameTables>();
        complete_ = LoadTextTables(*tables_);
        g_package.reset();
    }
    static void TearDownTestSuite() { tables_.reset(); }
    static std::unique_ptr<GameTables> tables_;
    static bool complete_;
};
std::unique_ptr<GameTables> PackTables::tables_;
bool PackTables::complete_ = false;

// Every text of the tables must be drawable in the font of the screen that shows it, and short
// enough for the width that screen gives it (large fonts: 18 cells across 640 pixels).
TEST_F(PackTables, EveryTextFitsTheFontOfItsScreen) {
    const GameTables& t = *tables_;
    ASSERT_TRUE(complete_) << "a catalogue table is missing from the pack";
    auto check = [](const std::string& text, std::string_view glyphs, std::size_t maxLength, const char* what) {
        EXPECT_TRUE(Drawable(text, glyphs)) << what << ": '" << text << "'";
        EXPECT_LE(text.size(), maxLength) << what << ": '" << text << "'";
    };
    for (std::size_t c = 0; c < kCharacterCount; ++c) {
        check(t.characterInfo[c][0], kLargeFontGlyphs, 16, "selection name");
        check(t.characterInfo[c][1], kLargeFontGlyphs, 22, "selection line");
        check(t.characterName[c], kLargeFontGlyphs, 16, "versus name");
        for (std::size_t k = 0; k < kBanterLinesPerCharacter; ++k) check(t.Banter(c, k), kSmallFontGlyphs, 90, "banter");
    }
    for (std::size_t a = 0; a < kArenaCount; ++a) {
        check(t.arenaInfo[a][0], kLargeFontGlyphs, 16, "arena name");
        check(t.arenaInfo[a][1], kLargeFontGlyphs, 22, "arena line");
    }
    for (const auto& row : t.storyLine) for (const auto& line : row) check(line, kLargeFontGlyphs, 18, "story");
    for (const auto& row : t.endingLine) for (const auto& line : row) check(line, kLargeFontGlyphs, 18, "ending");
    // Credits are shown in upper case in the credits font.
    auto upper = [](std::string s) { for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); return s; };
    for (const auto& page : t.difficultyCredit) for (const auto& line : page) check(upper(line), kLargeFontGlyphs, 18, "credits");
    for (const auto& page : t.characterCredit) for (const auto& line : page) check(upper(line), kLargeFontGlyphs, 18, "credits");
    for (const auto& name : t.musicName) check(name, kLargeFontGlyphs, 22, "music title");
    for (const auto& name : t.sfxDisplayName) check(name, kLargeFontGlyphs, 22, "effect name");
}

TEST_F(PackTables, EveryRowTheGameIndexesIsWritten) {
    const GameTables& t = *tables_;
    for (std::size_t i = 0; i < kBanterLineCount; ++i) EXPECT_FALSE(t.banterLine[i].empty()) << "banter " << i;
    for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
        EXPECT_FALSE(t.sfxFileName[i].empty()) << i;
        EXPECT_FALSE(t.sfxDisplayName[i].empty()) << i;
    }
    for (std::size_t i = 0; i < kMusicTrackCount; ++i) EXPECT_FALSE(t.musicFileName[i].empty()) << i;
    for (std::size_t r = 0; r < kStoryRows; ++r) EXPECT_GT(t.storyLineCount[r], 0) << "story row " << r;
    for (std::size_t e = 0; e < kEndingCount; ++e) EXPECT_GT(t.endingLineCount[e], 0) << e;
    for (std::size_t c = 0; c < kCharacterCount; ++c) {
        EXPECT_FALSE(t.characterName[c].empty());
        EXPECT_GT(t.headPartCount[c], 0) << "head table of " << t.characterName[c];
        // The head reactions need a laughing, a sad and the other kinds.
        for (int kind = 1; kind <= 5; ++kind) {
            bool found = false;
            for (std::int32_t a = 0; a < t.headAnimCount[c]; ++a) found |= t.headAnimKind[c][a] == kind;
            EXPECT_TRUE(found) << t.characterName[c] << " has no animation of kind " << kind;
        }
        // The voice effects point at this character's own recordings.
        EXPECT_NE(t.sfxFileName[t.nameSfx[c]].find("NAME_"), std::string::npos);
        EXPECT_NE(t.sfxFileName[t.laughSfx[c]].find("LAUGH_"), std::string::npos);
        EXPECT_NE(t.sfxFileName[t.sadSfx[c]].find("SAD_"), std::string::npos);
        // Six credits pages each, the first never empty.
        EXPECT_FALSE(t.characterCredit[c * kCreditPagesPerCharacter][0].empty());
    }
    // Each level's first and last pages are written; pages 1 to 6 come from the character, so a
    // text there would mean the rows have slipped.
    for (std::size_t level = 0; level < kGameLevelCount; ++level) {
        EXPECT_FALSE(t.difficultyCredit[level * kCreditPagesPerLevel][0].empty()) << level;
        EXPECT_FALSE(t.difficultyCredit[level * kCreditPagesPerLevel + 19][0].empty()) << level;
        for (std::size_t page = 1; page <= 6; ++page) {
            for (const auto& line : t.difficultyCredit[level * kCreditPagesPerLevel + page]) EXPECT_TRUE(line.empty()) << level << "/" << page;
        }
    }
    EXPECT_FALSE(t.textureFileName[10].empty());
    for (std::size_t i : {16u, 17u, 18u, 19u, 96u, 97u, 98u, 99u, 101u, 102u}) EXPECT_FALSE(t.textureFileName[i].empty()) << i;
}

} // namespace
} // namespace z3::content
