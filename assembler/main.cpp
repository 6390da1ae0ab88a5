#include "assembler/assemble.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::error_code ec;
    fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec)
        folder = fs::absolute(fs::path(argv[0]), ec).parent_path();
    return zeb::scasm::run_scasm(std::vector<std::string>(argv + 1, argv + argc), folder, std::cout, std::cerr);
}
