// The Replays/ folder shared with the player: numbers of any width, files of his own, names that
// are taken, a folder that cannot be written, and the replays he deletes or unkeeps. No file is
// ever written over, and every readable replay is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "match/replay/replay_folder.h"
#include "match/replay/rules_version.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

namespace fs = std::filesystem;

ReplayFile Replay(std::uint64_t date, std::uint32_t seed = 1) {
    ReplayFile r;
    r.gameVersion = "test";
    r.rulesVersion = kRulesVersion;
    r.date = date;
    r.seed = seed;
    r.characters = {1, 2};
    r.deltas.assign(10, 16);
    r.presses.assign(10, 0);
    return r;
}

std::vector<std::uint8_t> Bytes(const ReplayFile& r) { return EncodeReplay(r); }

std::vector<std::string> Names(const std::vector<ReplayListEntry>& list) {
    std::vector<std::string> names;
    for (const ReplayListEntry& e : list) names.push_back((e.kept ? "Kept/" : "") + e.path.filename().string());
    return names;
}

// The file named is the one the folder held before: its bytes are those it was written with.
void ExpectUntouched(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(test::ReadAll(file), bytes) << file << " was written over";
}

// Whatever the folder holds, a save takes the number after the highest one of either folder,
// writes over nothing, and the list shows every readable replay, newest first.
TEST(ReplayFolderTest, NumbersOfAnyWidthAndNamesOfThePlayersOwn) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::uint64_t>> files;   // name under Replays/, date
        const char* saved;
        std::vector<std::string> listed;                            // newest first
    };
    const Case cases[] = {
        {"an empty folder starts at 1", {}, "000001.z3r", {"000001.z3r"}},
        {"nine digits go on to ten", {{"999999999.z3r", 10}}, "1000000000.z3r", {"1000000000.z3r", "999999999.z3r"}},
        {"ten digits go on", {{"1000000000.z3r", 10}, {"000007.z3r", 5}}, "1000000001.z3r",
         {"1000000001.z3r", "1000000000.z3r", "000007.z3r"}},
        {"a kept number counts as well", {{"Kept/000040.z3r", 10}, {"000003.z3r", 20}}, "000041.z3r",
         {"000041.z3r", "000003.z3r", "Kept/000040.z3r"}},
        {"a name of the player's own is listed and keeps its place by date",
         {{"best match.z3r", 30}, {"Kept/final.Z3R", 5}, {"000002.z3r", 20}}, "000003.z3r",
         {"000003.z3r", "best match.z3r", "000002.z3r", "Kept/final.Z3R"}},
        {"a number too wide for any count is a name like another", {{"123456789012345678901234.z3r", 10}}, "000001.z3r",
         {"000001.z3r", "123456789012345678901234.z3r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir user;
        std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> before;
        for (const auto& [name, date] : c.files) before.emplace_back(user.write(std::string("Replays/") + name, Bytes(Replay(date))), Bytes(Replay(date)));
        const ReplaySaveResult saved = SaveReplay(user.path(), Replay(100));
        ASSERT_TRUE(saved.path) << saved.error;
        EXPECT_EQ(saved.path->filename(), c.saved);
        EXPECT_EQ(Names(ListReplays(user.path())), c.listed);
        for (const auto& [file, bytes] : before) ExpectUntouched(file, bytes);
    }
}

// A name that is taken when the save writes (by something the scan does not count, or by a file
// that came in between) is never written over: the save takes the next number.
TEST(ReplayFolderTest, ANameThatIsTakenIsNeverWrittenOver) {
    test::TempDir user;
    const auto taken = user.write("Replays/000001.z3r", "not a replay, and not the game's to replace");
    const std::vector<std::uint8_t> was = test::ReadAll(taken);
    EXPECT_EQ(WriteNewFile(taken, Bytes(Replay(1))), EEXIST);
    ExpectUntouched(taken, was);
    EXPECT_FALSE(fs::exists(user / "Replays/000001.z3r.tmp")) << "no temporary file is left behind";

    // A folder of the next number's name: the scan counts no folder, the write finds it there.
    fs::create_directories(user / "Replays/000002.z3r");
    const ReplaySaveResult saved = SaveReplay(user.path(), Replay(1));
    ASSERT_TRUE(saved.path) << saved.error;
    EXPECT_EQ(saved.path->filename(), "000003.z3r");
    ExpectUntouched(taken, was);
    EXPECT_TRUE(fs::is_directory(user / "Replays/000002.z3r"));
}

// A save that fails says why in the player's words; the folder keeps what it had.
TEST(ReplayFolderTest, ASaveThatFailsSaysWhy) {
    struct Case {
        const char* what;
        void (*prepare)(const test::TempDir& user);
        NewFileWriter write;
        const char* error;
    };
    const Case cases[] = {
        {"the folder is a file", [](const test::TempDir& user) { user.write("Replays", "a file where the folder goes"); }, &WriteNewFile,
         "FOLDER NOT WRITABLE"},
        {"the user directory is a file", [](const test::TempDir& user) { user.write("user", "a file"); }, &WriteNewFile,
         "FOLDER NOT WRITABLE"},
        {"the disk is full", [](const test::TempDir&) {}, [](const fs::path&, std::span<const std::uint8_t>) { return ENOSPC; },
         "DISK FULL"},
        {"the folder refuses writing", [](const test::TempDir&) {}, [](const fs::path&, std::span<const std::uint8_t>) { return EACCES; },
         "FOLDER NOT WRITABLE"},
        {"an input/output error", [](const test::TempDir&) {}, [](const fs::path&, std::span<const std::uint8_t>) { return EIO; },
         "WRITE FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        c.prepare(dir);
        const fs::path user = std::string(c.what) == "the user directory is a file" ? dir / "user" : dir.path();
        const ReplaySaveResult saved = SaveReplay(user, Replay(1), c.write);
        EXPECT_FALSE(saved.path);
        EXPECT_EQ(saved.error, c.error);
        EXPECT_FALSE(saved.detail.empty());
    }
}

// Without root a folder without write permission refuses for real (root writes anyway).
TEST(ReplayFolderTest, AFolderWithoutWritePermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    test::TempDir user;
    fs::create_directories(user / "Replays");
    ::chmod((user / "Replays").c_str(), 0555);
    const ReplaySaveResult saved = SaveReplay(user.path(), Replay(1));
    ::chmod((user / "Replays").c_str(), 0755);
    EXPECT_FALSE(saved.path);
    EXPECT_EQ(saved.error, "FOLDER NOT WRITABLE");
}

// KEEP, UNKEEP and DELETE on files of the folder; a name taken at the other end gives a new
// number; files from elsewhere are never moved nor removed.
TEST(ReplayFolderTest, KeepUnkeepAndDelete) {
    test::TempDir user;
    const auto r1 = *SaveReplay(user.path(), Replay(1)).path;   // 000001
    const auto r2 = *SaveReplay(user.path(), Replay(2)).path;   // 000002
    // The player's own kept file of the same name as the recent 000002.
    const std::vector<std::uint8_t> own = Bytes(Replay(50, 9));
    const auto ownKept = user.write("Replays/Kept/000002.z3r", own);
    const auto elsewhere = user.write("elsewhere/000009.z3r", Bytes(Replay(3)));

    const auto kept = KeepReplay(user.path(), r2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent_path().filename(), "Kept");
    EXPECT_EQ(kept->filename(), "000003.z3r") << "the next free number";
    ExpectUntouched(ownKept, own);
    EXPECT_FALSE(fs::exists(r2));

    const auto unkept = UnkeepReplay(user.path(), ownKept);
    ASSERT_TRUE(unkept);
    EXPECT_EQ(*unkept, user / "Replays/000002.z3r") << "its name is free among the recent ones now";
    ExpectUntouched(*unkept, own);
    EXPECT_EQ(UnkeepReplay(user.path(), r1), r1) << "a recent replay stays where it is";

    EXPECT_FALSE(KeepReplay(user.path(), elsewhere));
    EXPECT_FALSE(UnkeepReplay(user.path(), elsewhere));
    EXPECT_FALSE(DeleteReplay(user.path(), elsewhere));
    EXPECT_TRUE(fs::exists(elsewhere));

    EXPECT_TRUE(DeleteReplay(user.path(), *kept));
    EXPECT_TRUE(DeleteReplay(user.path(), r1));
    EXPECT_FALSE(DeleteReplay(user.path(), r1)) << "already gone";
    EXPECT_EQ(Names(ListReplays(user.path())), std::vector<std::string>{"000002.z3r"});
}

// A replay of other rules, or of the first format (which did not say), is listed as such.
TEST(ReplayFolderTest, AReplayOfOtherRulesIsListedAsSuch) {
    test::TempDir user;
    ReplayFile other = Replay(3);
    other.rulesVersion = kRulesVersion + 1;
    user.write("Replays/000003.z3r", Bytes(other));
    ReplayFile unknown = Replay(2);
    unknown.rulesVersion = kUnknownRulesVersion;
    user.write("Replays/000002.z3r", Bytes(unknown));
    user.write("Replays/000001.z3r", Bytes(Replay(1)));
    const std::vector<ReplayListEntry> list = ListReplays(user.path());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].OtherRules());
    EXPECT_TRUE(list[1].OtherRules());
    EXPECT_FALSE(list[2].OtherRules());
}

} // namespace
} // namespace z3
