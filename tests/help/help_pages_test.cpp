#include "platform/file_io.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace zeb {
namespace {

const fs::path help_folder = fs::path(ZEB_FIXTURES).parent_path() / "help";
// The screenshots that the build lays beside the help pages.
const fs::path screenshot_folder = help_folder.parent_path() / "docs";

std::map<std::string, std::string> pages()
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(help_folder))
        if (entry.path().extension() == ".htm")
            found[entry.path().filename().string()] = test::file_bytes(entry.path());
    return found;
}

std::set<std::string> ids_of(const std::string& html)
{
    std::set<std::string> ids;
    const std::regex id(R"re(\bid="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    return ids;
}

TEST(HelpPages, PagesAreWrittenInTheCodePageTheyDeclare)
{
    // Every page declares Windows-1252; a two-byte UTF-8 sequence in one
    // ("\xC3\xB3" for an o with acute) would show as two wrong letters.
    for (const auto& [name, html] : pages()) {
        EXPECT_NE(html.find("<meta charset=\"windows-1252\">"), std::string::npos) << name;
        for (std::size_t i = 0; i + 1 < html.size(); ++i) {
            const auto lead = static_cast<unsigned char>(html[i]);
            const auto next = static_cast<unsigned char>(html[i + 1]);
            EXPECT_FALSE(lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF)
                << name << " holds UTF-8 at byte " << i;
        }
    }
}

TEST(HelpPages, EveryLinkReachesAPageOrAnchor)
{
    const auto all = pages();
    ASSERT_TRUE(all.count("zebindex.htm"));
    const std::regex link(R"re(\b(?:href|src)="([^"#]*)(?:#([^"]*))?")re");
    int anchors_checked = 0;
    for (const auto& [name, html] : all) {
        EXPECT_EQ(html.find("<script"), std::string::npos) << name;
        EXPECT_EQ(html.find("http:"), std::string::npos) << name;
        EXPECT_EQ(html.find("https:"), std::string::npos) << name;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str().empty() ? name : (*it)[1].str();
            EXPECT_TRUE(fs::exists(help_folder / target) || fs::exists(screenshot_folder / target))
                << name << " links to " << target;
            if ((*it)[2].matched && all.count(target)) {
                ++anchors_checked;
                EXPECT_TRUE(ids_of(all.at(target)).count((*it)[2])) << name << " links to " << target << "#" << (*it)[2];
            }
        }
    }
    EXPECT_GT(anchors_checked, 0);  // the pattern finds the links with anchors
}

TEST(HelpPages, TheIndexReachesEveryPage)
{
    const auto all = pages();
    const std::string& index = all.at("zebindex.htm");
    for (const auto& [name, html] : all) {
        if (name != "zebindex.htm") {
            EXPECT_NE(index.find("href=\"" + name + "\""), std::string::npos) << name;
        }
    }
}

// What a crash may leave is named where users look for it, by the names
// the programs give those files, with what becomes of it.
TEST(HelpPages, TroubleshootingNamesWhatACrashLeaves)
{
    const std::string page = pages().at("troubleshooting.htm");
    const std::string crash = page.substr(page.find("id=\"crash\""));
    for (const std::string& named : {std::string("scaerror-XXXXXX.log"), std::string("temp.&amp;&amp;&amp;"),
                                    ".NAME.bgl" + std::string(temporary_marker) + "XXXXXX",
                                    ".NAME.ZEB" + std::string(temporary_marker) + "XXXXXX", std::string("next save")})
        EXPECT_NE(crash.find(named), std::string::npos) << named;
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

TEST(ProgramFolder, HoldsTheHelpPagesAndTheLicence)
{
    const fs::path program_folder = fs::path(ZEB_SCASM).parent_path();
    EXPECT_TRUE(fs::exists(program_folder / "help" / "zebindex.htm"));
    EXPECT_EQ(test::file_bytes(program_folder / "help" / "main-window.png"),
              test::file_bytes(screenshot_folder / "main-window.png"));
    EXPECT_EQ(test::file_bytes(program_folder / "LICENSE"), test::file_bytes(help_folder.parent_path() / "LICENSE"));
}

}  // namespace
}  // namespace zeb
