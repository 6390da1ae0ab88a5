#include "platform/program_folders.h"

#include <cstdlib>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

// An XDG base folder: the variable when it is an absolute path, else the
// default below the home folder.
fs::path base_folder(const std::string& variable, const std::string& home, const char* default_below_home)
{
    if (!variable.empty() && fs::path(variable).is_absolute())
        return fs::path(variable);
    if (home.empty())
        return {};
    return fs::path(home) / default_below_home;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool present(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

program_folders program_folders::beside(const fs::path& folder)
{
    return {folder, folder, folder, folder, folder, false};
}

program_folders decide_program_folders(const folder_facts& facts)
{
    const fs::path& program = facts.executable_folder;
    program_folders folders = program_folders::beside(program);
    const bool installed = !facts.help_beside && facts.installed_data;
    if (installed)
        folders.data = (program.parent_path() / "share" / "zebrune").lexically_normal();
    if (!installed && facts.program_folder_writable)
        return folders;
    const fs::path config = base_folder(facts.config_home, facts.home, ".config");
    const fs::path state = base_folder(facts.state_home, facts.home, ".local/state");
    if (config.empty() || state.empty())
        return folders;  // no home to go to: the program folder it is
    folders.settings = config / "zebrune";
    folders.work = state / "zebrune";
    folders.projects = fs::path(facts.home.empty() ? folders.settings : fs::path(facts.home));
    folders.per_user = true;
    return folders;
}

bool folder_writable(const fs::path& folder)
{
#if defined(_WIN32)
    return ::_waccess(folder.c_str(), 2) == 0;
#else
    // AT_EACCESS: the rights this process acts with; a read-only mount
    // fails here even for the superuser.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
#endif
}

program_folders locate_program_folders(const fs::path& executable_folder)
{
    folder_facts facts;
    facts.executable_folder = executable_folder;
    facts.config_home = environment("XDG_CONFIG_HOME");
    facts.state_home = environment("XDG_STATE_HOME");
    facts.home = environment("HOME");
    facts.program_folder_writable = folder_writable(executable_folder);
    facts.help_beside = present(executable_folder / "help" / "zebindex.htm");
    facts.installed_data = present(executable_folder.parent_path() / "share" / "zebrune" / "help" / "zebindex.htm");
    program_folders folders = decide_program_folders(facts);
    if (folders.per_user) {
        std::error_code ec;
        fs::create_directories(folders.settings, ec);
        fs::create_directories(folders.work, ec);
    }
    return folders;
}

fs::path running_executable_folder(const char* argv0)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(fs::path(argv0 ? argv0 : ""), ec).parent_path();
}

}  // namespace zeb
