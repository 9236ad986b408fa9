// The story screens: which lines they show, and how a line flies.
#include <algorithm>

#include "presentation/scene_test_fixture.h"
#include "presentation/story_screen.h"

namespace z3 {
namespace {

class StoryScreenTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Every part of every character's story names its teller; character 4's second part is
        // empty.
        for (std::size_t part = 0; part < kStoryParts; ++part) {
            for (std::size_t c = 0; c < kCharacterCount; ++c) {
                const std::size_t row = part * kCharacterCount + c;
                const int count = c == 4 && part == 1 ? 0 : 3;
                for (int i = 0; i < count; ++i) {
                    g_tables.storyLine[row][std::size_t(i)] = "TOLD BY " + std::to_string(c) + " PART " + std::to_string(part);
                }
                g_tables.storyLineCount[row] = count;
            }
        }
        g_tables.endingLine[2] = {"THE END", "", "OF IT ALL"};
        g_tables.endingLineCount[2] = 3;
    }
};

TEST_F(StoryScreenTest, StoryLinesAreFollowedByTheClosingLines) {
    const std::vector<std::string> stage = StageStoryLines(6, 2);
    const std::vector<std::string> want{"TOLD BY 6 PART 2", "TOLD BY 6 PART 2", "TOLD BY 6 PART 2", "", "", "",
                                        "PREPARE TO", "FIGHT!", "", "PRESS ANY KEY", "TO CONTINUE..."};
    EXPECT_EQ(stage, want) << "a stage story has its count + 8 lines";
    const std::vector<std::string> final = FinalStoryLines(2);
    const std::vector<std::string> wantFinal{"THE END", "", "OF IT ALL", "", "", "", "PRESS ANY KEY", "TO CONTINUE..."};
    EXPECT_EQ(final, wantFinal) << "a final story has its count + 5 lines, empty lines keeping their place";
    // An empty part shows only the closing lines.
    EXPECT_EQ(StageStoryLines(4, 1).size(), 8u);
    EXPECT_EQ(StageStoryLines(4, 1)[6], "PRESS ANY KEY");
}

TEST_F(StoryScreenTest, TheStoryShownIsTheStageOpponents) {
    for (int opponent : {0, 9, 18}) {
        SCOPED_TRACE(opponent);
        BuildStageStory(opponent);
        const std::vector<std::string> texts = TextsOf(g_layers.overlay);
        const std::string teller = "TOLD BY " + std::to_string(opponent) + " PART ";
        const auto told = std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(teller, 0) == 0; });
        EXPECT_EQ(told, 3);
        EXPECT_EQ(texts.size(), 3u + 8u);
        g_layers.overlay.Clear();
        g_layers.main.Clear();
    }
}

TEST_F(StoryScreenTest, ALineWaitsItsTurnCrossesTheScreenAndComesRoundAgain) {
    BuildFinalStory(2);
    // Made from the last line to the first: the first line is the last object.
    ObjectLayer& layer = g_layers.overlay;
    ScreenObject& first = *layer.GetAt(layer.size() - 1);
    ScreenObject& second = *layer.GetAt(layer.size() - 2);
    Run(500);
    EXPECT_TRUE(first.visible);
    EXPECT_FALSE(second.visible) << "the second line leaves one second after the first";
    EXPECT_LT(first.posZ.current, 8000);
    EXPECT_LT(first.opacity.current, 40);
    Run(3400);
    // Out of the vortex at depth 500, fully opaque, rising from just below the screen.
    EXPECT_EQ(first.posZ.current, 500);
    EXPECT_EQ(first.opacity.current, 100);
    EXPECT_GT(first.posY.current, 400);
    EXPECT_EQ(first.rotZ.current, 0) << "upright once it is out";
    Run(5600);
    EXPECT_LT(first.posY.current, 0) << "it has crossed the screen and goes back";
    EXPECT_GT(first.posZ.current, 500);
    // Every line is done some 13 s after the last (the eighth) one started.
    Run(10800);
    EXPECT_TRUE(layer.AllFinished());
    EXPECT_FALSE(first.visible);
    // The flow sends them round again.
    layer.SwitchToExit();
    Run(100);
    EXPECT_TRUE(first.visible);
    EXPECT_FALSE(second.visible);
}

} // namespace
} // namespace z3
