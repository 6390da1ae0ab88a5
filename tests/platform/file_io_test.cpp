#include "base/failure.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/name_case.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <fstream>
#endif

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

// A folder read as a file is named as no regular file, by both readers,
// where Windows refuses to open it at all.
TEST(FileIo, AFolderReadAsAFileIsNoRegularFile)
{
    test::temp_folder folder;
    const fs::path sub = folder / "zeb.ini";
    fs::create_directory(sub);
    for (const bool side_by_side : {false, true}) {
        try {
            if (side_by_side)
                (void)read_whole_file_side_by_side(sub, 1u << 20);
            else
                (void)read_whole_file(sub);
            FAIL() << side_by_side;
        } catch (const failure& f) {
            EXPECT_EQ(f.number(), 75);
            EXPECT_EQ(f.detail(), sub.string() + " is not a regular file") << side_by_side;
        }
    }
}

// A large file is read in stretches side by side: the bytes are the
// file's, and what is refused or fails is as for a whole-file read.
TEST(FileIo, ALargeFileReadSideBySideIsTheFile)
{
    test::temp_folder folder;
    std::string content;
    for (int i = 0; content.size() < (9U << 20); ++i)
        content += "line " + std::to_string(i) + "\n";
    const fs::path path = folder.write("large.csv", content);
    const file_bytes read = read_whole_file_side_by_side(path);
    EXPECT_TRUE(std::string_view(read.data.get(), read.size) == content);
    auto refusal = [](const fs::path& p, std::size_t limit = read_limit) {
        try {
            read_whole_file_side_by_side(p, limit);
        } catch (const failure& f) {
            return f.number();
        }
        return 0;
    };
    fs::create_directory(folder / "sub");
    EXPECT_EQ(refusal(folder / "missing.csv"), failure_of_read(folder / "missing.csv"));
    EXPECT_EQ(refusal(folder / "sub"), 75);
    EXPECT_EQ(refusal(path, 1000), 75);
}

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIo, WriteReplacesWhole)
{
    test::temp_folder folder;
    const fs::path path = folder / "A.ZEB";
    write_whole_file(path, "first version, rather long");
    write_whole_file(path, "second");
    EXPECT_EQ(test::file_bytes(path), "second");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"A.ZEB"});  // no temporary file left
}

TEST(FileIo, FailedWriteKeepsThePreviousFile)
{
    test::temp_folder folder;
    const fs::path path = folder / "A.ZEB";
    write_whole_file(path, "good");
    {
        // A file size limit makes the write of the new content fail, also as root.
        const test::file_size_limit limit(8);
        try {
            write_whole_file(path, "new content, longer than the limit");
            FAIL() << "the write should fail";
        } catch (const failure& f) {
            EXPECT_EQ(f.number(), 75);
        }
    }
    EXPECT_EQ(test::file_bytes(path), "good");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"A.ZEB"});
}

TEST(FileIo, AFileWrittenInPiecesIsWholeOrNotAtAll)
{
    test::temp_folder folder;
    const fs::path path = folder / "A.BGL";
    write_whole_file_in_pieces(path, [](file_pieces& out) {
        out.append("head----");
        out.append("body");
        out.overwrite(4, "HEAD");
    });
    EXPECT_EQ(test::file_bytes(path), "headHEADbody");
    // A producer that fails half way, or sets bytes not yet written, leaves
    // the old file and no temporary one.
    EXPECT_THROW(write_whole_file_in_pieces(path,
                                            [](file_pieces& out) {
                                                out.append("new");
                                                throw failure(out_of_memory);
                                            }),
                 failure);
    EXPECT_THROW(write_whole_file_in_pieces(path, [](file_pieces& out) { out.overwrite(2, "xy"); }), failure);
    EXPECT_EQ(test::file_bytes(path), "headHEADbody");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"A.BGL"});
}

// A file of several megabytes, sent out to the disk while it is written,
// holds every piece in order, and its head set last.
TEST(FileIo, ALargeFileWrittenInPiecesHoldsEveryPiece)
{
    test::temp_folder folder;
    const fs::path path = folder / "LARGE.BGL";
    constexpr int pieces = 20;
    std::string expected;
    write_whole_file_in_pieces(path, [&](file_pieces& out) {
        for (int i = 0; i < pieces; ++i) {
            const std::string piece(512 << 10, static_cast<char>('a' + i));
            out.append(piece);
            expected += piece;
        }
        out.overwrite(0, "HEAD");
    });
    expected.replace(0, 4, "HEAD");
    EXPECT_TRUE(test::file_bytes(path) == expected);
}

#ifndef _WIN32  // symbolic links, permission bits, a FIFO and /dev/null
TEST(FileIo, ALinkKeepsItsPlaceAndItsFileIsReplaced)
{
    test::temp_folder folder;
    fs::create_directory(folder / "real");
    const fs::path real = folder.write("real/A.ZEB", "old");
    fs::create_symlink(real, folder / "A.ZEB");
    write_whole_file(folder / "A.ZEB", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "A.ZEB"));
    EXPECT_EQ(test::file_bytes(real), "new");
    EXPECT_EQ(names_in(folder / "real"), std::vector<std::string>{"A.ZEB"});
}

// The user's own folder links are followed as the system follows them: a
// ".." after a link leads to the parent of the folder it points to.
TEST(FileIo, OwnFolderLinksOnTheWayAreFollowed)
{
    test::temp_folder folder;
    fs::create_directories(folder / "deep" / "real");
    fs::create_directory(folder / "side");
    fs::create_directory_symlink(folder / "deep" / "real", folder / "to-real");
    fs::create_directory_symlink("deep/real", folder / "relative");
    write_whole_file(folder / "to-real" / "A.ZEB", "a");
    write_whole_file(folder / "relative" / ".." / ".." / "side" / "B.ZEB", "b");
    fs::create_symlink("../to-real/A.ZEB", folder / "side" / "C.ZEB");  // a file link through a folder link
    write_whole_file(folder / "side" / "C.ZEB", "c");
    EXPECT_EQ(names_in(folder / "deep" / "real"), std::vector<std::string>{"A.ZEB"});
    EXPECT_EQ(test::file_bytes(folder / "deep" / "real" / "A.ZEB"), "c");
    EXPECT_EQ(test::file_bytes(folder / "side" / "B.ZEB"), "b");
    EXPECT_TRUE(fs::is_symlink(folder / "side" / "C.ZEB"));
}

// The bits that any new file gets: 0666 less the umask.
fs::perms new_file_bits()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

TEST(FileIo, ANewFileHasTheBitsOfAnyNewFileAndTheUsersOwnKeepsItsBits)
{
    test::temp_folder folder;
    write_whole_file(folder / "B.ZEB", "fresh");
    EXPECT_EQ(fs::status(folder / "B.ZEB").permissions(), new_file_bits());
    // A file the user closed to others, or opened to all, stays so; a file
    // another user planted gets the bits of a new one (a test run as root).
    for (const fs::perms own : {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                    | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write}) {
        const fs::path path = folder.write("A.ZEB", "old");
        fs::permissions(path, own);
        write_whole_file(path, "new");
        EXPECT_EQ(fs::status(path).permissions(), own) << static_cast<int>(own);
        EXPECT_EQ(test::file_bytes(path), "new");
    }
}

TEST(FileIo, TargetsThatAreNoRegularFileAreRefused)
{
    test::temp_folder folder;
    const fs::path fifo = folder / "pipe.bgl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder / "dir.bgl");
    for (const fs::path& target : {fifo, folder / "dir.bgl", fs::path("/dev/null")}) {
        try {
            write_whole_file(target, "x");
            FAIL() << target;
        } catch (const failure& f) {
            EXPECT_EQ(f.number(), 75);
            EXPECT_EQ(f.detail(), target.string() + " is not a regular file");
            EXPECT_NE(report_error_text(f).find(" is not a regular file\r\nNumber: 75"), std::string::npos);
        }
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder / "dir.bgl"));
}
#endif

TEST(FileIo, LeftoversOfAKilledWriteGoButNotAWriteInProgress)
{
    test::temp_folder folder;
    const fs::path old_leftover = folder.write(".A.ZEB.zebtmp-abc123", "half");
    const fs::path fresh_leftover = folder.write(".A.ZEB.zebtmp-xyz789", "half, just now");
    const fs::path in_progress = folder.write(".A.ZEB.zebtmp-def456", "being written");
    const fs::path other = folder.write(".B.ZEB.zebtmp-abc123", "another target's");
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(old_leftover, long_ago);
    fs::last_write_time(in_progress, long_ago);
    fs::last_write_time(other, long_ago);
    // A write under way holds its file's lock, however old the file is; a
    // killed one holds none, however young.
    const std::optional<held_file_lock> writer = held_file_lock::try_take(in_progress);
    ASSERT_TRUE(writer);
    write_whole_file(folder / "A.ZEB", "new");
    EXPECT_FALSE(fs::exists(old_leftover));
    EXPECT_FALSE(fs::exists(fresh_leftover));
    EXPECT_TRUE(fs::exists(in_progress));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(is_temporary_of(in_progress, folder / "A.ZEB"));
    EXPECT_FALSE(is_temporary_of(other, folder / "A.ZEB"));
}

// A file rewritten whole is a new file each time: the lock that the write
// hands back holds the new one, and the old one's goes with it.
TEST(FileIo, AFileWrittenWholeAndHeldStaysLockedAcrossRewrites)
{
    test::temp_folder folder;
    const fs::path path = folder / "recovery-1.ZEB";
    held_file_lock first = write_whole_file_held(path, "one");
    EXPECT_TRUE(file_is_locked(path));
    held_file_lock second = write_whole_file_held(path, "two");
    first.release();
    EXPECT_TRUE(file_is_locked(path));
    EXPECT_EQ(test::file_bytes(path), "two");
    second.release();
    EXPECT_FALSE(file_is_locked(path));
    write_whole_file(path, "three");
    EXPECT_FALSE(file_is_locked(path));
}

TEST(FileIo, NamesOfTemporaryAndPrivateFiles)
{
    struct name_case {
        const char* name;
        bool temporary;
        bool log;
    };
    for (const name_case c : {name_case{".P1.bgl.zebtmp-aB3xY9", true, false},
                              {".temp.&&&.zebtmp-000000", true, false},
                              {".a.zebtmp-b.zebtmp-abcdef", true, false},
                              {"P1.bgl.zebtmp-aB3xY9", false, false},
                              {".P1.bgl.zebtmp-aB3xY", false, false},
                              {".P1.bgl.zebtmp-aB3xY9z", false, false},
                              {".P1.bgl.zebtmp-aB3-Y9", false, false},
                              {"..zebtmp-abcdef", false, false},
                              {"P1.bgl", false, false},
                              {"scaerror-Q1w2E3.log", false, true},
                              {"scaerror.log", false, false},
                              {"scaerror-Q1w2E.log", false, false},
                              {"scaerror-Q1w2E3.log.old", false, false},
                              {"scaerror-Q1w2/3.log", false, false}}) {
        EXPECT_EQ(is_temporary_file(fs::path("/w") / c.name), c.temporary) << c.name;
        EXPECT_EQ(is_private_file_named(fs::path("/w") / c.name, "scaerror-", ".log"), c.log) << c.name;
    }
}

TEST(FileIo, APrivateFileIsHeldByItsRunAndIsALeftoverAfterIt)
{
    test::temp_folder folder;
    auto logs = [](const fs::path& p) { return is_private_file_named(p, "scaerror-", ".log"); };
    private_file live = create_private_file(folder.path(), "scaerror-", ".log");
    EXPECT_TRUE(logs(live.path));
    EXPECT_EQ(fs::status(live.path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    private_file ended = create_private_file(folder.path(), "scaerror-", ".log");
    ended.lock.release();
    const fs::path unrelated = folder.write("scaerror.log", "a hand run's");
    remove_dead_leftovers(folder.path(), logs);
    EXPECT_TRUE(fs::exists(live.path));
    EXPECT_FALSE(fs::exists(ended.path));
    EXPECT_TRUE(fs::exists(unrelated));
}

#ifdef __linux__
// The bytes of this process's written pages that were dropped before they
// went to the disk; none where the system does not count them.
std::optional<long long> dropped_unwritten_bytes()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "cancelled_write_bytes:")
            return value;
    return std::nullopt;
}

// Whether a scratch write of a log, removed at once, never went to the
// disk; `target` gives the path to write before each write. A few tries: a
// sync of the whole system in between writes any page.
template <typename Target>
bool scratch_log_stays_in_the_cache(Target target)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const fs::path path = target();
        const std::optional<long long> before = dropped_unwritten_bytes();
        write_whole_file(path, "Compilation status: OK\r\n", durability::scratch);
        EXPECT_EQ(test::file_bytes(path), "Compilation status: OK\r\n");
        remove_file(path);
        if (before && dropped_unwritten_bytes() > before)
            return true;
    }
    return false;
}

// A scratch file is left to the system's cache also where it takes the
// place of another file, as the assembler's log takes the place of the
// empty file that a save creates and holds for it.
TEST(FileIo, AScratchFileThatReplacesAnotherStaysInTheCache)
{
    test::temp_folder folder;
    if (!scratch_log_stays_in_the_cache([&] { return folder / "alone.log"; }))
        GTEST_SKIP() << "this file system counts no pages dropped unwritten";
    std::optional<private_file> held;
    EXPECT_TRUE(scratch_log_stays_in_the_cache([&] {
        held = create_private_file(folder.path(), "scaerror-", ".log");
        return held->path;
    }));
    held.reset();
    EXPECT_TRUE(names_in(folder.path()).empty());  // neither the replaced file nor a temporary one is left
}
#endif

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

// The answer that the save's case rule asks for is the file system's own:
// a name in another case is another file, or the same one.
TEST(NameCase, TheAnswerIsWhatTheFileSystemDoes)
{
    test::temp_folder folder;
    folder.write("myapt.zeb", "lower");
    folder.write("MYAPT.ZEB", "upper");
    const bool two_files = test::file_bytes(folder / "myapt.zeb") == "lower";
    EXPECT_EQ(names_differ_by_case(folder.path()), two_files);
}

TEST(Failure, ReportErrorText)
{
    EXPECT_EQ(report_error_text(failure(53)), "The following Error occurred:\r\n\r\nFile not found\r\nNumber: 53");
    EXPECT_EQ(failure(9).description(), "Subscript out of range");
}

}  // namespace
}  // namespace zeb
