/*
 * Writes a small set of files both as one package and as loose files, then checks that the two
 * agree and that the package bytes do not depend on the order of adding.
 */
#include "content/pack_output.h"
#include "data/package_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3::content {
namespace {

TEST(PackOutput, PackageAndLooseTreeHoldTheSameFiles) {
    PackOutput out;
    out.AddText("TEXTE/b.ini", "B#");
    out.AddText("TABLE/Sin.tab", "1234");
    out.Add("TEXTURE/GAME/EMPTY.PNG", {});

    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(out.WriteAll(dir.path().string(), error)) << error;
    auto package = PackageReader::FromBytes(test::ReadAll(dir / "ZANDREL3.VF"));
    ASSERT_NE(package, nullptr);
    ASSERT_EQ(package->EntryCount(), 3u);
    for (const auto& [path, bytes] : out.files()) {
        auto index = package->Find(path);
        ASSERT_TRUE(index.has_value()) << path;
        EXPECT_EQ(test::ReadAll(dir / path), bytes) << path;
        // For the empty file only the lookup and the loose copy are checked, not what Read
        // returns.
        if (!bytes.empty()) {
            EXPECT_EQ(package->Read(*index), bytes) << path;
        }
    }
    // The game asks with its own spelling and slashes.
    EXPECT_TRUE(package->Find("table\\SIN.TAB").has_value());
}

// The names are added out of order in one and sorted in the other.
TEST(PackOutput, SameFilesGiveTheSamePackageWhateverTheOrderAdded) {
    PackOutput a, b;
    a.AddText("X/1", "one");
    a.AddText("A/2", "two");
    b.AddText("A/2", "two");
    b.AddText("X/1", "one");
    EXPECT_EQ(a.PackageBytes(), b.PackageBytes());
}

} // namespace
} // namespace z3::content
