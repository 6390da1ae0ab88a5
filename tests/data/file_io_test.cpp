#include "data/failure.h"
#include "data/file_io.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

int failure_of_read(const fs::path& path)
{
    try {
        read_whole_file(path);
    } catch (const failure& f) {
        return f.number();
    }
    return 0;
}

TEST(FileIo, ReadFailuresAreNumbered)
{
    test::temp_folder folder;
    fs::create_directory(folder / "sub");
    EXPECT_EQ(failure_of_read(folder / "missing.ZEB"), 53);
    EXPECT_EQ(failure_of_read(folder / "nofolder" / "missing.ZEB"), 76);
    EXPECT_EQ(failure_of_read(""), 52);
    EXPECT_EQ(failure_of_read(folder / "sub"), 75);
}

TEST(FileIo, WriteReplacesWhole)
{
    test::temp_folder folder;
    const fs::path path = folder / "A.ZEB";
    write_whole_file(path, "first version, rather long");
    write_whole_file(path, "second");
    EXPECT_EQ(test::file_bytes(path), "second");
    EXPECT_FALSE(fs::exists(temporary_path_for(path)));
}

TEST(FileIo, FailedWriteKeepsThePreviousFile)
{
    test::temp_folder folder;
    const fs::path path = folder / "A.ZEB";
    write_whole_file(path, "good");
    // A folder where the temporary file must go makes the write fail.
    fs::create_directory(temporary_path_for(path));
    try {
        write_whole_file(path, "new content");
        FAIL() << "the write should fail";
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 75);
    }
    EXPECT_EQ(test::file_bytes(path), "good");
}

TEST(FileIo, ReadOnlyFileIsNotReplaced)
{
    test::temp_folder folder;
    const fs::path path = folder.write("zeb.ini", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    try {
        write_whole_file(path, "new");
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 75);
    }
    EXPECT_EQ(test::file_bytes(path), "old");
}

TEST(FileIo, WriteIntoAMissingFolder)
{
    test::temp_folder folder;
    try {
        write_whole_file(folder / "none" / "A.ZEB", "x");
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 76);
    }
}

TEST(FileIo, RemoveFile)
{
    test::temp_folder folder;
    const fs::path path = folder.write("x.log", "x");
    remove_file(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NO_THROW(remove_file(path));
}

TEST(Failure, ReportErrorText)
{
    EXPECT_EQ(report_error_text(failure(53)), "The following Error occurred:\r\n\r\nFile not found\r\nNumber: 53");
    EXPECT_EQ(failure(9).description(), "Subscript out of range");
}

}  // namespace
}  // namespace zeb
