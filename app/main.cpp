#include "app/main_window.h"
#include "app/program_setup.h"
#include "app/qt_toolkit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zeb::session session(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
    zeb::qt_toolkit toolkit;
    zeb::main_window window(session, toolkit);
    zeb::install_windows(window);
    window.show();
    return QApplication::exec();
}
