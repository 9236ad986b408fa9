/*
 * Checks how game paths, written with either slash and in any letter case, are matched to real
 * files, and how paths are normalised and compared. The fixture moves the process into a temporary
 * folder holding two mixed-case files, so relative lookups meet known spellings.
 */
#include "platform/path_resolver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("TEXTE/SfxInfo.ini", "x");
        dir.write("Texture/Background/Fond1.JPG", "y");
        start = std::filesystem::current_path();
        // The current folder belongs to the whole process, so the old one is saved first and
        // restored in TearDown, before the temporary folder is destroyed.
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(start); }

    test::TempDir dir;
    std::filesystem::path start;
};

TEST_F(PathResolverTest, MatchesEveryComponentWithoutRegardToCaseAndEitherSlash) {
    struct Case { const char* asked; const char* found; };
    for (auto c : {Case{".\\TEXTE\\SfxInfo.ini", "TEXTE/SfxInfo.ini"},
                   Case{"texte/sfxinfo.INI", "TEXTE/SfxInfo.ini"},
                   Case{"./TEXTURE\\BACKGROUND/fond1.jpg", "Texture/Background/Fond1.JPG"},
                   Case{"TEXTE//SFXINFO.INI", "TEXTE/SfxInfo.ini"}}) {
        auto r = ResolveExisting(c.asked);
        ASSERT_TRUE(r) << c.asked;
        EXPECT_EQ(r->generic_string(), c.found) << c.asked;
    }
    // An empty path and "." name no file and must fail too.
    for (const char* missing : {"TEXTE/Nothing.ini", "NOWHERE/SfxInfo.ini", "", "."}) {
        EXPECT_FALSE(ResolveExisting(missing)) << missing;
    }
}

TEST_F(PathResolverTest, WritingKeepsExistingFoldersAndNamesTheRestAsAsked) {
    // The existing folder takes its spelling from disk; the new file keeps the one asked for.
    EXPECT_EQ(ResolveForWrite("texte\\New.ini").generic_string(), "TEXTE/New.ini");
    EXPECT_EQ(ResolveForWrite("settings/Zandrel3.cfg").generic_string(), "settings/Zandrel3.cfg");
    EXPECT_EQ(ResolveForWrite("TEXTE/sfxinfo.ini").generic_string(), "TEXTE/SfxInfo.ini");
}

TEST(PathNames, NormaliseAndCompare) {
    EXPECT_EQ(NormaliseGamePath(".\\TEXTE\\A.ini"), "TEXTE/A.ini");
    EXPECT_EQ(NormaliseGamePath("/abs/./x"), "/abs/x");
    EXPECT_TRUE(EqualsNoCase("Fond1.JPG", "fond1.jpg"));
    // A matching beginning is not enough: the lengths must agree.
    EXPECT_FALSE(EqualsNoCase("Fond1.JPG", "fond1.jp"));
}

} // namespace
} // namespace z3
