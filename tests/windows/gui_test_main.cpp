// Window tests run as real widgets on the offscreen platform.
#include "toolkit/guarded_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings the windows remember per user go to a folder of this run's
    // own, so runs side by side never share them.
    std::string config = (std::filesystem::temp_directory_path() / "zebtest-config-XXXXXX").string();
    if (mkdtemp(config.data()))
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    zeb::guarded_application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
    return status;
}
#else
#include "platform/utf8_paths.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        _putenv_s("QT_QPA_PLATFORM", "offscreen");
    // Settings the windows remember per user are in the registry here;
    // scripts/test-windows.sh starts each run in a Wine prefix without them.
    zeb::guarded_application app(argc, argv);
    // The offscreen platform has no system font here: the tests measure
    // with the one Linux's offscreen platform gives, from the folder that
    // ZEB_TEST_FONTS names (scripts/test-windows.sh names DejaVu's).
    if (const char* fonts = std::getenv("ZEB_TEST_FONTS")) {
        for (const auto& entry : std::filesystem::directory_iterator(zeb::path_from_utf8(fonts)))
            QFontDatabase::addApplicationFont(QString::fromStdWString(entry.path().wstring()));
    }
    QApplication::setFont(QFont("DejaVu Sans", 9));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
#endif
