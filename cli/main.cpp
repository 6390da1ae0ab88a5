#include "cli/cli_commands.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zeb::program_folders folders = zeb::locate_program_folders(zeb::running_executable_folder(argv[0]));
    return zeb::run_cli(args, folders, std::cout, std::cerr);
}
