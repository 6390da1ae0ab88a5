#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace zeb::test {

temp_folder::temp_folder()
{
    std::random_device random;
    for (;;) {
        path_ = fs::temp_directory_path() / ("zebtest-" + std::to_string(random()));
        if (fs::create_directory(path_))
            break;
    }
}

temp_folder::~temp_folder()
{
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path temp_folder::write(std::string_view name, std::string_view bytes) const
{
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

fs::path fixture(std::string_view relative)
{
    return fs::path(ZEB_FIXTURES) / relative;
}

}  // namespace zeb::test
