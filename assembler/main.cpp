#include "assembler/assemble.h"
#include "data/program_folders.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The log goes where the editor that runs this program reads it: the
    // work folder of the program folder this program lies in.
    const zeb::program_folders folders = zeb::locate_program_folders(zeb::running_executable_folder(argv[0]));
    return zeb::scasm::run_scasm(std::vector<std::string>(argv + 1, argv + argc), folders.work, std::cout, std::cerr);
}
