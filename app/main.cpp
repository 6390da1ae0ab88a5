#include "app/program_start.h"
#include "platform/utf8_paths.h"
#include "toolkit/guarded_application.h"

int main(int argc, char** argv)
{
    zeb::guarded_application app(argc, argv);
    return zeb::run_program(app, zeb::locate_program_folders(
                                     zeb::path_from_utf8(QCoreApplication::applicationDirPath().toStdString())));
}
