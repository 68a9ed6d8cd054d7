// Tests of whole-file atomic writes and bounded reads.
#include "engine/storage/DurableFile.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::DurableFile;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
using testing::HasSubstr;

TEST(DurableFileTest, WriteAtomicallyCreatesThenReplacesAndLeavesNoTemporary) {
    TempFolder folder;
    const auto file = folder / "data.json";
    std::string error;
    ASSERT_TRUE(DurableFile::WriteAtomically(file, "first", &error)) << error;
    EXPECT_EQ(ReadBytes(file), "first");
    // The length is given because building a string from the bare literal would stop at the zero
    // byte. All 6 bytes must reach the file.
    ASSERT_TRUE(DurableFile::WriteAtomically(file, std::string("sec\0nd", 6), &error)) << error;
    EXPECT_EQ(ReadBytes(file), std::string("sec\0nd", 6));
    // The temporary file lies beside the target while writing and must be gone after success.
    EXPECT_FALSE(std::filesystem::exists(DurableFile::TemporaryPathFor(file)));
}

TEST(DurableFileTest, FailedWriteKeepsTheOldContentAndNamesTheCause) {
    TempFolder folder;
    const auto file = folder / "data.json";
    WriteBytes(file, "old");
    // A folder where the temporary file belongs makes the write fail even for root.
    std::filesystem::create_directory(DurableFile::TemporaryPathFor(file));
    std::string error;
    EXPECT_FALSE(DurableFile::WriteAtomically(file, "new", &error));
    EXPECT_THAT(error, HasSubstr("data.json.tmp"));
    // Fails before the old file is moved aside: the content stays in place and no .bak appears.
    EXPECT_FALSE(DurableFile::ReplaceKeepingPrevious(file, "new", folder / "data.json.bak", &error));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "data.json.bak"));
}

TEST(DurableFileTest, WriteIntoMissingFolderFails) {
    TempFolder folder;
    std::string error;
    // The missing folder is not created on the caller's behalf; the write fails and the error
    // names the path.
    EXPECT_FALSE(DurableFile::WriteAtomically(folder / "absent" / "data.json", "x", &error));
    EXPECT_THAT(error, HasSubstr("absent"));
}

TEST(DurableFileTest, ReplaceKeepingPreviousMovesTheOldContentAside) {
    TempFolder folder;
    const auto file = folder / "data.json";
    const auto previous = folder / "data.json.bak";
    std::string error;
    ASSERT_TRUE(DurableFile::ReplaceKeepingPrevious(file, "one", previous, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(previous)) << "nothing to keep on the first write";
    ASSERT_TRUE(DurableFile::ReplaceKeepingPrevious(file, "two", previous, &error)) << error;
    // Only one earlier version is kept. After "two" the .bak holds "one"; this call replaces that
    // with "two" and puts "three" in the file.
    ASSERT_TRUE(DurableFile::ReplaceKeepingPrevious(file, "three", previous, &error)) << error;
    EXPECT_EQ(ReadBytes(file), "three");
    EXPECT_EQ(ReadBytes(previous), "two");
}

TEST(DurableFileTest, ReadBoundedAcceptsUpToTheBoundOnly) {
    TempFolder folder;
    const auto file = folder / "data.json";
    WriteBytes(file, std::string(100, 'x'));
    std::string error;
    // The bound is inclusive: 100 bytes pass a limit of 100. With 99 the read gives nothing at all
    // rather than the first 99 bytes.
    EXPECT_EQ(DurableFile::ReadBounded(file, 100, &error), std::string(100, 'x'));
    EXPECT_EQ(DurableFile::ReadBounded(file, 99, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("limit of 99 bytes"));
    WriteBytes(file, "");
    // An empty file is a successful read of an empty string, so callers must tell it from nullopt
    // by testing for a value, not for emptiness.
    EXPECT_EQ(DurableFile::ReadBounded(file, 99, &error), std::string());
}

TEST(DurableFileTest, ReadBoundedRefusesWhatIsNotARegularFile) {
    TempFolder folder;
    std::string error;
    EXPECT_EQ(DurableFile::ReadBounded(folder / "missing.json", 100, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("missing.json"));
    // A folder exists but cannot be read as a file, so it gets its own message, unlike the missing
    // path above.
    EXPECT_EQ(DurableFile::ReadBounded(folder.Path(), 100, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

} // namespace
