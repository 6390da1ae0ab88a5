// zebrune's own start (app/program_start.h), in a program folder named on
// the command line, that quits at the end of its first paint
// (first_paint.h): `zebrune_start FOLDER`.
#include "app/program_start.h"
#include "first_paint.h"
#include "toolkit/guarded_application.h"

#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // The folder is not a project for the program to open.
    int program_only = 1;
    zeb::guarded_application app(program_only, argv);
    const zeb::bench::quit_after_first_paint watcher;
    return zeb::run_program(app, zeb::locate_program_folders(std::filesystem::path(argv[1])));
}
