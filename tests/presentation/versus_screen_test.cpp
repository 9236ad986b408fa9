// The versus screen: who says what, the result and score lines, the music, and the chat box.
#include <algorithm>

#include "net/network_log.h"
#include "presentation/scene_test_fixture.h"
#include "presentation/versus_screen.h"
#include "widgets/wrap_text.h"

namespace z3 {
namespace {

// Fills the tables with texts and colours made from their indices, so that an expected string
// shows which character and row it came from. The network log is global and is cleared on both
// sides of each test.
class VersusScreenTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (std::size_t c = 0; c < kCharacterCount; ++c) {
            g_tables.characterName[c] = "NAME " + std::to_string(c);
            // The 0x20 keeps even character 0 off pure black, which SpokenLines takes for a
            // shadow; character 3 gets 0x030020.
            g_tables.dialogueColour[c] = 0x010000u * c + 0x20;
            for (std::size_t k = 0; k < kBanterLinesPerCharacter; ++k) {
                // Longer than the wrap width of 22, so a banter line breaks. The word "says" is
                // what the chat test searches for to prove that no banter is shown.
                g_tables.banterLine[c * kBanterLinesPerCharacter + k] =
                    "character " + std::to_string(c) + " says line " + std::to_string(k) + " of the table";
            }
        }
        g_networkLog.Clear();
    }
    void TearDown() override {
        g_networkLog.Clear();
        SceneTest::TearDown();
    }
    // The coloured copies of the texts in the dialogue font (the shadows are black).
    static std::vector<TextObject*> SpokenLines() {
        std::vector<TextObject*> lines;
        for (TextObject* t : Texts(g_layers.main)) {
            // The shadows use the same font, so the colour has to tell them apart. The order of
            // Texts is kept, because the screen test indexes by it.
            if (t->fontName == "FONT-3" && t->colour != 0xFF000000u) lines.push_back(t);
        }
        return lines;
    }
};

struct SidesCase {
    const char* what;
    // 0 is nobody, 1 the left side and 2 the right.
    int winner;
    bool afterMatch;
    const char* leftTitle;
    const char* rightTitle;
    std::size_t leftRow, rightRow;
};

TEST_F(VersusScreenTest, TitlesAndBanterRowsBeforeAndAfterAMatch) {
    // Character 3 on the left, 7 on the right: row = speaker x 22 + k.
    const SidesCase cases[] = {
        {"before: each speaks to the other", 0, false, "NAME 3", "NAME 7", 3 * 22 + 7, 7 * 22 + 3},
        {"left won", 1, true, "WINNER!", "LOSER", 3 * 22 + 19, 7 * 22 + 20},
        {"right won", 2, true, "LOSER", "WINNER!", 3 * 22 + 20, 7 * 22 + 19},
        {"nobody won", 0, true, "LOSER", "LOSER", 3 * 22 + 21, 7 * 22 + 21},
    };
    for (const SidesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Before a match k is the opponent's number, giving rows 73 and 157. Afterwards k is 19
        // for the winner, 20 for the loser and 21 on both sides when nobody won, so a left win
        // gives 85 and 174.
        const VersusSides sides = VersusSideTexts(c.winner, c.afterMatch, 3, 7);
        EXPECT_EQ(sides.title[0], c.leftTitle);
        EXPECT_EQ(sides.title[1], c.rightTitle);
        EXPECT_EQ(sides.banterRow[0], c.leftRow);
        EXPECT_EQ(sides.banterRow[1], c.rightRow);
    }
}

TEST_F(VersusScreenTest, ScoreLinesFaceTheEdgesAndStopAtEightDigits) {
    EXPECT_EQ(LeftScoreLine(1234, 3), "SCORE 00001234 WON 003");
    EXPECT_EQ(RightScoreLine(1234, 3), "003 WON 00001234 SCORE");
    // The score is held at 99999999, while the wins are only padded to three digits, so 1000 is
    // shown in full.
    EXPECT_EQ(LeftScoreLine(123456789, 1000), "SCORE 99999999 WON 1000");
    EXPECT_EQ(RightScoreLine(0, 0), "000 WON 00000000 SCORE");
}

TEST_F(VersusScreenTest, MusicByResultAndSide) {
    struct Case {
        int winner;
        bool afterMatch, joining;
        int track;
    };
    const Case cases[] = {
        {0, false, false, 18}, {1, false, true, 18}, {0, true, false, 14}, {0, true, true, 14},
        {1, true, false, 16},  {2, true, false, 15}, {1, true, true, 15},  {2, true, true, 16},
    };
    for (const Case& c : cases) {
        // The joining player is side 2, so the same winner gives the other track there: 16 when
        // the player's own side won, 15 when it lost. A match nobody won and the screen before a
        // match give the same track on both sides.
        g_game.NetClient = c.joining;
        EXPECT_EQ(VersusMusicTrack(c.winner, c.afterMatch), c.track)
            << "winner " << c.winner << (c.afterMatch ? " after" : " before") << (c.joining ? ", joining side" : "");
    }
}

TEST_F(VersusScreenTest, ScreenShowsTheBanterOfTheRightRowsInTheSpeakersColours) {
    g_game.character = {3, 7};
    BuildVersusScreen(2, true);
    const std::vector<std::string> left = WrapText(g_tables.banterLine[3 * 22 + 20], 22);
    const std::vector<std::string> right = WrapText(g_tables.banterLine[7 * 22 + 19], 22);
    // spoken[1] is read further down as the second left line, so a text that fits on one line
    // would not do.
    ASSERT_GT(left.size(), 1u) << "a line long enough to wrap";
    const std::vector<TextObject*> spoken = SpokenLines();
    // Every wrapped line, then the name, on each side.
    ASSERT_EQ(spoken.size(), left.size() + right.size() + 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(spoken[i]->text, left[i]);
        EXPECT_EQ(spoken[i]->colour, 0xFF000000u | g_tables.dialogueColour[3]);
        EXPECT_EQ(spoken[i]->posX.current, 162);
    }
    // The left name follows its lines, so the right block starts at left.size() + 1.
    EXPECT_EQ(spoken[left.size()]->text, "NAME 3");
    EXPECT_EQ(spoken[left.size()]->posY.current, 469);
    EXPECT_EQ(spoken[left.size() + 1]->text, right[0]);
    EXPECT_EQ(spoken[left.size() + 1]->colour, 0xFF000000u | g_tables.dialogueColour[7]);
    EXPECT_EQ(spoken[left.size() + 1]->posX.current, 479);
    // The block is centred on y 360, lines 19 apart.
    const auto n = static_cast<std::int32_t>(left.size());
    // With two lines the offset is (19 + 1) / 2 = 10, which puts them at 350 and 369.
    EXPECT_EQ(spoken[0]->posY.current, 360 - ((n - 1) * 19 + 1) / 2);
    EXPECT_EQ(spoken[1]->posY.current - spoken[0]->posY.current, 19);
    // The panels carry the result and the running scores.
    const std::vector<std::string> texts = TextsOf(g_layers.main);
    for (const char* shown : {"LOSER", "WINNER!", "PLAYER1", "COMPUTER"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    }
}

TEST_F(VersusScreenTest, ChatBoxShowsTheNewestEightLinesInTheirSpeakersColours) {
    g_game.NetGame = g_game.NetHost = true;
    g_game.character = {2, 5};
    BuildVersusScreen(0, false);
    for (int i = 0; i < 9; ++i) g_networkLog.Append("<SYS> LINE " + std::to_string(i));
    g_networkLog.Append("<YOU> hello \x01there", LogSource::Own);
    // The colour is the writer's: the peer's line, whatever it starts with.
    g_networkLog.Append("<YOU> hi", LogSource::Peer);
    // The lines came in after the screen was built, so an update has to bring them into the box.
    Run(10);
    std::vector<TextObject*> lines = SpokenLines();
    // Only the texts at x 21 belong to the chat box; erasing the others keeps the rest in order.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](TextObject* t) { return t->posX.current != 21; }), lines.end());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0]->text, "<SYS> LINE 3");
    EXPECT_EQ(lines[0]->colour, 0xFF960A6Du);
    // A character the chat font cannot draw is left out.
    EXPECT_EQ(lines[6]->text, "<YOU> hello there");
    EXPECT_EQ(lines[6]->colour, 0xFF000000u | g_tables.dialogueColour[2]);
    EXPECT_EQ(lines[7]->colour, 0xFF000000u | g_tables.dialogueColour[5]);
    EXPECT_EQ(lines[7]->posY.current, 297 + 7 * 19);
    // No banter in a network game.
    for (TextObject* t : SpokenLines()) EXPECT_EQ(t->text.find("says"), std::string::npos);
}

} // namespace
} // namespace z3
