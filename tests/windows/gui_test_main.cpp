// Window tests run as real widgets on the offscreen platform.
#include "toolkit/guarded_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
