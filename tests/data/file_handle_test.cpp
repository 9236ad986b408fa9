/*
 * Runs FileHandle against real files in a temporary directory: which flags create, keep or empty a
 * file, how reading ends, and which paths and modes Open refuses. The tests reuse one handle for
 * several opens and close it before Content reads the bytes back, so that what is compared is what
 * reached the file.
 */
#include "data/file_handle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

std::string Content(const std::filesystem::path& file) {
    auto bytes = test::ReadAll(file);
    return {bytes.begin(), bytes.end()};
}

TEST(FileHandle, CreationFlagsDecideAboutExistingContent) {
    test::TempDir dir;
    auto file = dir.write("old.bin", "OLD CONTENT");
    FileHandle handle;
    EXPECT_FALSE(handle.Open(dir / "missing.bin", FileHandle::kRead));
    EXPECT_FALSE(handle.Open(dir / "missing.bin", FileHandle::kWrite));  // writing alone does not create

    // Keeping the 11 old bytes and writing from offset 0, three new bytes replace just OLD.
    ASSERT_TRUE(handle.Open(file, FileHandle::kWrite | FileHandle::kCreate | FileHandle::kKeepExisting));
    EXPECT_EQ(handle.Size(), 11u);
    ASSERT_TRUE(handle.Write("NEW", 3));
    handle.Close();
    EXPECT_EQ(Content(file), "NEW CONTENT");

    // Without kKeepExisting the same open empties the file before anything is written.
    ASSERT_TRUE(handle.Open(file, FileHandle::kWrite | FileHandle::kCreate | FileHandle::kBinary));
    EXPECT_EQ(handle.Size(), 0u);
    handle.Close();
    EXPECT_EQ(Content(file), "");

    ASSERT_TRUE(handle.Open(dir / "new.bin", FileHandle::kReadWrite | FileHandle::kCreate | FileHandle::kNoInherit));
    EXPECT_TRUE(handle.Write("abc", 3));
}

TEST(FileHandle, ReadSeekAndSize) {
    test::TempDir dir;
    dir.write("Data/Table.BIN", "0123456789");
    FileHandle handle;
    // The path differs in case from Data/Table.BIN on disk and must still be found.
    ASSERT_TRUE(handle.Open((dir / "DATA/table.bin").native(), FileHandle::kRead | FileHandle::kBinary));
    EXPECT_EQ(handle.Size(), 10u);
    ASSERT_TRUE(handle.Seek(7));
    char buffer[8] = {};
    EXPECT_EQ(handle.Read(buffer, sizeof buffer), 3u);  // short at the end of the file
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(handle.Read(buffer, 1), 0u);
    EXPECT_FALSE(handle.Write("x", 1));  // opened for reading
}

TEST(FileHandle, RefusesWhatIsNotARegularFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    FileHandle handle;
    EXPECT_FALSE(handle.Open(dir / "folder", FileHandle::kRead));
    EXPECT_FALSE(handle.Open(dir / "folder", FileHandle::kWrite | FileHandle::kCreate));
    EXPECT_FALSE(handle.Open(std::filesystem::path("/dev/null"), FileHandle::kRead));
    dir.write("file", "x");
    EXPECT_FALSE(handle.Open(dir / "file", 3));  // no such access mode
    EXPECT_FALSE(handle.IsOpen());
    // Read returns a byte count, so false means 0 from a handle that is not open.
    EXPECT_FALSE(handle.Read(nullptr, 0));
}

} // namespace
} // namespace z3
