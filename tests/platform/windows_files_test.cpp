// What only Windows has of writing files: a file another program holds
// open without leave to replace it, and access lists in the place of
// permission bits.
#ifdef _WIN32

#include "base/failure.h"
#include "cli/cli_commands.h"
#include "formats/project_file.h"
#include "platform/file_io.h"
#include "platform/program_folders.h"
#include "platform/utf8_paths.h"
#include "support/example_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

#include <aclapi.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

// The file held open as the simulator holds its scenery: read, and shared
// for reading and writing but not for removal or renaming.
class held_open {
public:
    explicit held_open(const fs::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~held_open()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    held_open(const held_open&) = delete;
    held_open& operator=(const held_open&) = delete;
    bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

std::vector<std::string> temporary_files_in(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().native().find(L".zebtmp-") != std::wstring::npos)
            found.push_back(utf8_of_path(entry.path().filename()));
    return found;
}

std::string held_open_text(const fs::path& path)
{
    return "the simulator or another program has " + path_text(path) + " open: close it and save again";
}

TEST(WindowsFiles, AFileHeldOpenWithoutLeaveToReplaceItStaysAndIsNamed)
{
    test::temp_folder folder;
    const fs::path bgl = folder.write("MYAPT.bgl", "old bytes");
    const held_open simulator(bgl);
    ASSERT_TRUE(simulator.holds());
    try {
        write_whole_file(bgl, "new bytes");
        FAIL() << "the file was replaced";
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), path_file_access);
        EXPECT_EQ(f.detail(), held_open_text(bgl));
    }
    EXPECT_EQ(test::file_bytes(bgl), "old bytes");
    EXPECT_EQ(temporary_files_in(folder.path()), std::vector<std::string>{});
}

TEST(WindowsFiles, ABuildOverABglTheSimulatorHoldsSaysSoAndKeepsIt)
{
    test::temp_folder folder;
    fs::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
    const fs::path scenery = folder / "scenery";
    fs::create_directory(scenery);
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, folder / "MYAPT.ZEB");
    const fs::path bgl = folder.write("scenery/MYAPT.bgl", "the simulator's bytes");
    const held_open simulator(bgl);
    ASSERT_TRUE(simulator.holds());

    std::ostringstream out;
    std::ostringstream err;
    const int status = run_cli({"build", utf8_of_path(folder / "MYAPT.ZEB"), "--scenery", utf8_of_path(scenery)},
                               program_folders::beside(folder.path()), out, err);
    EXPECT_NE(status, 0);
    EXPECT_NE((out.str() + err.str()).find(held_open_text(scenery / "MYAPT.bgl")), std::string::npos)
        << out.str() << err.str();
    EXPECT_EQ(test::file_bytes(bgl), "the simulator's bytes");
    EXPECT_EQ(temporary_files_in(scenery), std::vector<std::string>{});
}

// A message names a path as Windows writes it, with "\" between its
// names, however the path was made.
TEST(WindowsFiles, AMessageNamesAPathWithTheSystemsSeparators)
{
    EXPECT_EQ(path_text(path_from_utf8("C:/Scenery/Zürich/MYAPT.bgl")), "C:\\Scenery\\Z\xFCrich\\MYAPT.bgl");
    test::temp_folder folder;
    const fs::path missing = path_from_utf8(utf8_of_path(folder.path()) + "/none/A.ZEB");
    try {
        read_whole_file(missing);
        FAIL() << "a missing file was read";
    } catch (const failure& f) {
        EXPECT_EQ(f.detail().find('/'), std::string::npos) << f.detail();
        EXPECT_NE(f.detail().find("\\none\\A.ZEB"), std::string::npos) << f.detail();
    }
}

// The access list of a file: whether it is protected from its folder's
// entries, and its entries as (SID, access) pairs of allowing entries; an
// entry of another kind gives an empty SID.
struct access_list {
    bool protected_list = false;
    std::vector<std::pair<std::string, ACCESS_MASK>> entries;
};

access_list access_list_of(const fs::path& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    access_list list;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                          &descriptor)
        == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ::GetSecurityDescriptorControl(descriptor, &control, &revision);
        list.protected_list = (control & SE_DACL_PROTECTED) != 0;
        for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
            void* entry = nullptr;
            ::GetAce(dacl, i, &entry);
            const auto* header = static_cast<const ACE_HEADER*>(entry);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
                list.entries.emplace_back(std::string(), 0);
                continue;
            }
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            const PSID sid = &allowed->SidStart;
            list.entries.emplace_back(std::string(static_cast<const char*>(sid), ::GetLengthSid(sid)), allowed->Mask);
        }
        ::LocalFree(descriptor);
    }
    ::CloseHandle(file);
    return list;
}

std::string token_user()
{
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    return std::string(static_cast<const char*>(sid), ::GetLengthSid(sid));
}

// Wine keeps no access lists of its own: it maps a file's list onto the
// Unix mode bits when the file is made, and reads back an entry for the
// owner, one for SYSTEM and one for Everyone when others may read, never
// protected.
bool under_wine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Whether a list is that of a private file: one entry, full control for
// the user who runs the program, protected from the folder's entries; or,
// under Wine, the user's and Wine's own SYSTEM entry and nobody else's.
bool for_the_user_alone(const access_list& list)
{
    const std::pair<std::string, ACCESS_MASK> user{token_user(), FILE_ALL_ACCESS};
    if (!under_wine())
        return list.protected_list && list.entries == std::vector{user};
    char system[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    ::CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size);
    const std::pair<std::string, ACCESS_MASK> wines_own{std::string(system, size), FILE_ALL_ACCESS};
    return list.entries == std::vector{wines_own, user};
}

TEST(WindowsFiles, APrivateFileGrantsItsUserAloneAndARewriteKeepsItsList)
{
    test::temp_folder folder;
    const private_file made = create_private_file(folder.path(), "recovery-", ".ZEB");
    EXPECT_TRUE(for_the_user_alone(access_list_of(made.path)));

    // A rewrite whole is a new file in the old one's place: it takes the
    // replaced file's list, not its folder's.
    held_file_lock rewritten = write_whole_file_held(made.path, "the work so far");
    EXPECT_EQ(test::file_bytes(made.path), "the work so far");
    EXPECT_TRUE(for_the_user_alone(access_list_of(made.path)));

    // A new file of no private kind has its folder's list, open to more.
    write_whole_file(folder / "MYAPT.ZEB", "a project");
    EXPECT_FALSE(for_the_user_alone(access_list_of(folder / "MYAPT.ZEB")));
}

}  // namespace
}  // namespace zeb

#endif
