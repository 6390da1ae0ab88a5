#include "platform/private_file_view.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace zeb {
namespace {

std::string pattern(std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i) + "\n";
    text.resize(size);
    return text;
}

// The view is the file's bytes; what was given back is not looked at
// again, and the rest still reads as the file.
TEST(PrivateFileView, ViewsTheFileAndGivesBackWhatWasRead)
{
    test::temp_folder folder;
    const std::string content = pattern(3U << 20);
    const fs::path path = folder.write("source.txt", content);
    private_file_view view(path, 4U << 20);
    ASSERT_TRUE(view.loaded());
    EXPECT_TRUE(view.text() == content);
    view.release(0, 2U << 20);
    EXPECT_TRUE(view.text().substr(2U << 20) == std::string_view(content).substr(2U << 20));
    EXPECT_FALSE(view.cut_short());
    // Too large, empty or no regular file: not viewed, and no problem told.
    for (const fs::path& refused : {path, folder.write("empty.txt", ""), folder.path()}) {
        const private_file_view none(refused, refused == path ? 1000 : 4U << 20);
        EXPECT_FALSE(none.loaded()) << refused;
        EXPECT_TRUE(none.problem().empty()) << refused;
    }
}

// A file that another program shortens while it is viewed does not end
// the program: what lay past its new end reads as zeros, and the view
// tells that it was cut short.
TEST(PrivateFileView, AFileShortenedMeanwhileReadsAsZerosPastItsEnd)
{
    test::temp_folder folder;
    const std::string content = pattern(1U << 20);
    const fs::path path = folder.write("source.txt", content);
    const private_file_view view(path, 2U << 20);
    ASSERT_TRUE(view.loaded());
    fs::resize_file(path, 4096);
    const std::string_view text = view.text();
    ASSERT_EQ(text.size(), content.size());
    EXPECT_TRUE(text.substr(0, 4096) == std::string_view(content).substr(0, 4096));
#ifdef _WIN32
    // Read whole into pages of the program's own: the bytes stay as they were.
    EXPECT_TRUE(text == content);
    EXPECT_FALSE(view.cut_short());
#else
    // First touched in the middle of a page, as a parser may.
    EXPECT_EQ(text[(512 << 10) + 100], '\0');
    EXPECT_TRUE(std::all_of(text.begin() + (512 << 10), text.end(), [](char c) { return c == '\0'; }));
    EXPECT_TRUE(view.cut_short());
#endif
}

}  // namespace
}  // namespace zeb
