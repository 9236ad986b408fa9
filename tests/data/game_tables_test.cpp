/*
 * Checks how text tables become game data and how the package file that can hold them is searched
 * and validated. The table tests write small tables into a temporary current directory, or build a
 * package in memory, then call Load and look at single cells. DataDirFixture must come first in
 * each of them, because the loader takes its paths from the current directory and its package from
 * the global g_package. The package tests build images with BuildPackage, damage copies of them
 * and expect the reader to refuse each one.
 */
#include "data/game_tables.h"
#include "data/memory_file.h"
#include "data/package_file.h"
#include "data_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace z3 {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Hands back the tables even when LoadTextTables reports that the set is incomplete, as most tests
// here write just the few tables they look at; complete receives that report.
std::unique_ptr<GameTables> Load(bool* complete = nullptr) {
    auto tables = std::make_unique<GameTables>();
    bool all = LoadTextTables(*tables);
    if (complete) *complete = all;
    return tables;
}

TEST(GameTables, MissingAndEmptyTablesGiveDefaults) {
    test::DataDirFixture fixture;
    // An empty file must act like a missing one: priorities stay 0 and speeds stay 50.
    fixture.dir.write("TEXTE/SfxPriority.ini", "");
    fixture.dir.write("TEXTE/ExplosionsSpeed.ini", "");
    bool complete = true;
    auto t = Load(&complete);
    EXPECT_FALSE(complete);
    for (auto p : t->sfxPriority) EXPECT_EQ(p, 0);
    for (auto s : t->explosionSpeed) EXPECT_EQ(s, 50);
    for (const auto& row : t->blockSpeed)
        for (auto s : row) EXPECT_EQ(s, 50);
    EXPECT_EQ(t->sfxFileName[85], "");
    EXPECT_EQ(t->headPartCount[0], 0);
    EXPECT_EQ(t->StoryLineCount(2, 18), 0);
}

TEST(GameTables, ColumnsLandInTheirArrays) {
    test::DataDirFixture fixture;
    // The line starting with a slash takes no row, so SHOT.WAV is row 0 and BOOM.MP3 row 1.
    fixture.dir.write("TEXTE/SfxFileName.ini", "/ effects\r\nSHOT.WAV#\r\nBOOM.MP3#\r\n");
    fixture.dir.write("TEXTE/SfxPriority.ini", "3#\r\n-1#\r\n");
    fixture.dir.write("TEXTE/PersoInfo.ini", "A LINE#B LINE#KHORA#\r\n");
    fixture.dir.write("TEXTE/PersoDialogColor.ini", "255#128#1#\r\n300#-5#16#\r\n");
    fixture.dir.write("TEXTE/BlocsSpeed.ini", "1#2#3#4#5#6#7#8#9#10#11#12#13#14#\r\n70#\r\n");
    fixture.dir.write("TEXTE/TextureFileName.ini", "TEXTURE/#GEMS.PNG#GEMS-MASK.PNG#\r\nTEXTURE/#BACK.JPG#\r\n");
    fixture.dir.write("TEXTE/HeadAnimFileName.ini", "LAUGH#1#CRY#2##0#WINK#3#\r\n");
    fixture.dir.write("TEXTE/PersoDialog.ini", std::string(22, '\n') + "SECOND CHARACTER#\r\n");
    auto t = Load();
    EXPECT_EQ(t->sfxFileName[1], "BOOM.MP3");
    EXPECT_EQ(t->sfxPriority[1], -1);
    EXPECT_EQ(t->sfxPriority[2], 0);
    EXPECT_EQ(t->characterInfo[0][1], "B LINE");
    EXPECT_EQ(t->characterName[0], "KHORA");
    // The first column goes into the highest byte: 255, 128 and 1 pack to FF, 80 and 01.
    EXPECT_EQ(t->dialogueColour[0], 0xFF8001u);
    EXPECT_EQ(t->dialogueColour[1], 0xFF0010u);  // channels held to 0..255
    // The line holds 1 to 14, so each value is its column plus one. (2, 1) is column 5, that is 2
    // * 2 + 1, but the pairs for 5 and 6 are swapped: (5, 0) is column 12 and (6, 1) is column 11.
    EXPECT_EQ(t->blockSpeed[0][GameTables::BlockSpeedColumn(5, 0)], 13);
    EXPECT_EQ(t->blockSpeed[0][GameTables::BlockSpeedColumn(6, 1)], 12);
    EXPECT_EQ(t->blockSpeed[0][GameTables::BlockSpeedColumn(2, 1)], 6);
    EXPECT_EQ(t->blockSpeed[1][0], 70);
    // A line that ends early leaves its remaining columns at the default.
    EXPECT_EQ(t->blockSpeed[1][1], 50);
    EXPECT_EQ(t->textureMaskFileName[0], "GEMS-MASK.PNG");
    EXPECT_EQ(t->textureMaskFileName[1], "");
    EXPECT_EQ(t->headAnimCount[0], 2);  // names up to the first empty one
    // WINK, after the empty name, is still stored at its own index; it is just not counted.
    EXPECT_EQ(t->headAnimKind[0][3], 3);
    // Blank lines are skipped, so the 23rd line is banter row 0, not row 22.
    EXPECT_EQ(t->Banter(0, 0), "SECOND CHARACTER");
}

TEST(GameTables, HeadTableKeepsSixtyRowsAndDerivesOffsets) {
    test::DataDirFixture fixture;
    fixture.dir.write("TEXTE/HeadFileName.ini", "HEAD-A.INI#100#50#\r\n#0#0#\r\n");
    std::string head = "EYE#EYE-2#90#40#\r\nHAT#HAT-2#110#40#\r\nCHIN#CHIN-2#100#60#\r\n";
    // This makes 70 rows, ten more than the table keeps; the surplus is dropped without failing
    // the load.
    for (int i = 3; i < 70; ++i) head += "P#Q#0#0#\r\n";
    fixture.dir.write("TEXTE/HEAD-A.INI", head);
    fixture.dir.write("TEXTE/BlobsFileName.ini", "BLOB.INI#10#10#\r\n");
    // Six rows against a limit of five, in a file whose name differs in case from the BLOB.INI
    // that the list asks for.
    fixture.dir.write("TEXTE/blob.ini", "B1#B2#4#6#\r\nB1#B2#4#6#\r\nB1#B2#4#6#\r\nB1#B2#4#6#\r\nB1#B2#4#6#\r\nB1#B2#4#6#\r\n");
    auto t = Load();
    EXPECT_EQ(t->headPartCount[0], 60);
    // The second head has an empty file name and so gets no parts.
    EXPECT_EQ(t->headPartCount[1], 0);
    const auto& parts = t->headParts[0];
    EXPECT_EQ(parts[0].secondName, "EYE-2");
    // An offset is the head's reference point minus the part's position: 100 - 90 and 50 - 40. HAT
    // at 110 would give -10, and its vertical 10 is dropped along with it.
    EXPECT_EQ(std::make_pair(parts[0].offsetX, parts[0].offsetY), std::make_pair(10, 10));
    EXPECT_EQ(std::make_pair(parts[1].offsetX, parts[1].offsetY), std::make_pair(0, 0));  // right of the reference
    EXPECT_EQ(std::make_pair(parts[2].offsetX, parts[2].offsetY), std::make_pair(0, 0));  // below it
    EXPECT_EQ(std::make_pair(parts[59].offsetX, parts[59].offsetY), std::make_pair(100, 50));
    EXPECT_EQ(t->blobPartCount[0], 5);
    EXPECT_EQ(t->blobParts[0][4].offsetY, 4);
}

TEST(GameTables, StoryLineCountsEndAtTheLastNonEmptyLine) {
    test::DataDirFixture fixture;
    std::string story = "ONE#TWO#\r\n";             // part 0, character 0
    story += "A#####F#\r\n";                      // part 0, character 1: a gap, six lines
    for (int i = 2; i < 19; ++i) story += "#\r\n";
    story += std::string(39, '#') + "LAST#\r\n";  // part 1, character 0: all forty
    fixture.dir.write("TEXTE/PersoStory.ini", story);
    fixture.dir.write("TEXTE/EndGame.ini", "#\r\nX#Y#Z#\r\n");
    auto t = Load();
    EXPECT_EQ(t->StoryLineCount(0, 0), 2);
    EXPECT_EQ(t->StoryLineCount(0, 1), 6);
    EXPECT_EQ(t->StoryLineCount(0, 2), 0);
    EXPECT_EQ(t->StoryLineCount(1, 0), 40);
    EXPECT_EQ(t->endingLineCount[0], 0);
    EXPECT_EQ(t->endingLineCount[1], 3);
}

TEST(GameTables, WithAPackageOnlyItsEntriesCount) {
    test::DataDirFixture fixture;
    fixture.dir.write("TEXTE/MusicName.ini", "LOOSE TITLE#\r\n");
    fixture.dir.write("TEXTE/SfxFileName.ini", "LOOSE.WAV#\r\n");
    // Once g_package is set, loose files are no fallback. H.INI, which the head list names, must
    // come from the package too.
    g_package = PackageReader::FromBytes(BuildPackage({
        {".\\TEXTE\\SfxFileName.ini", Bytes("PACKED.WAV#\r\n")},
        {".\\texte\\headfilename.INI", Bytes("H.INI#5#5#\r\n")},
        {".\\TEXTE\\H.INI", Bytes("P#Q#1#2#\r\n")},
    }));
    ASSERT_TRUE(g_package);
    auto t = Load();
    EXPECT_EQ(t->sfxFileName[0], "PACKED.WAV");
    EXPECT_EQ(t->musicName[0], "");  // in the folder but not in the package
    EXPECT_EQ(t->headPartCount[0], 1);
    // The reference 5 minus the part's 1.
    EXPECT_EQ(t->headParts[0][0].offsetX, 4);
}

TEST(PackageFile, LookupIgnoresCaseAndSlashesButNotLength) {
    auto pkg = PackageReader::FromBytes(BuildPackage({{".\\TEXTE\\A.ini", Bytes("1")}, {"TEXTE/EMPTY.INI", {}}}));
    ASSERT_TRUE(pkg);
    // The stored name begins with a dot and a backslash, which the lookup ignores as well.
    EXPECT_EQ(pkg->Find("texte/a.INI"), 0u);
    EXPECT_EQ(pkg->Find(".\\TEXTE\\A.ini"), 0u);
    EXPECT_FALSE(pkg->Find("TEXTE/A.ini2"));
    EXPECT_FALSE(pkg->Find("TEXTE/A"));
    MemoryFile file;
    EXPECT_TRUE(file.Open("TEXTE/A.INI", pkg.get()));
    EXPECT_EQ(file.name(), "TEXTE/A.INI");
    MemoryFile empty;
    EXPECT_FALSE(empty.Open("TEXTE/EMPTY.INI", pkg.get()));  // an entry of size 0 fails
    EXPECT_EQ(empty.name(), "UNKNOWN");
}

// A package whose directory does not fit the file is refused whole, never half read.
TEST(PackageFile, DamagedDirectoriesAreRefused) {
    const auto good = BuildPackage({{"TEXTE/A.INI", Bytes("AB")}, {"TEXTE/B.INI", Bytes("CD")}});
    // The undamaged image must load, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(PackageReader::FromBytes(good));
    auto patched = [&](std::size_t at, std::uint32_t value) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    // The header is 8 bytes, version and count. An entry is size, offset and name length, 4 bytes
    // each, then the name, here 11 letters, so the second entry starts at 31.
    const std::size_t second = 8 + 12 + 11;  // the second directory entry
    // Offset 0xFFFFFFFF plus size 2 wraps to 1 in 32 bits, so a check of the sum alone would let
    // that row through.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"version", patched(0, 11)},
        {"count beyond the file", patched(4, 0xFFFFFFFF)},
        {"count one too many", patched(4, 3)},
        {"size beyond the file", patched(8, 1000)},
        {"offset beyond the file", patched(second + 4, 0xFFFFFFF0)},
        {"offset plus size wrapping", patched(second + 4, 0xFFFFFFFF)},
        {"name length beyond the file", patched(second + 8, 0x7FFFFFFF)},
        {"truncated header", {0x0A, 0, 0, 0}},
        {"truncated directory", std::vector<std::uint8_t>(good.begin(), good.begin() + second + 6)},
    };
    for (const auto& c : cases) EXPECT_FALSE(PackageReader::FromBytes(c.bytes)) << c.what;
}

TEST(PackageFile, OpenFindsThePackageWithoutRegardToCase) {
    test::DataDirFixture fixture;
    fixture.dir.write("zandrel3.vf", BuildPackage({{"TEXTE/A.INI", Bytes("AB")}}));
    auto pkg = PackageReader::Open(".\\ZANDREL3.VF");
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->EntryCount(), 1u);
    EXPECT_FALSE(PackageReader::Open("MISSING.VF"));
}

} // namespace
} // namespace z3
