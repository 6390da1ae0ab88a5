#include "support/window_fixture.h"

namespace fs = std::filesystem;

namespace zeb::test {

void window_fixture::stand_in_assembler(const std::string& script) const
{
    const fs::path path = folder.write("scasm", "#!/bin/sh\n" + script);
    fs::permissions(path, fs::perms::owner_all);
}

void window_fixture::real_assembler() const
{
    fs::copy_file(ZEB_SCASM, folder / "scasm", fs::copy_options::overwrite_existing);
}

std::string log_writer(const std::string& line)
{
    return "printf '" + line + "\\r\\n' > \"$(dirname \"$0\")/scaerror.log\"\n";
}

}  // namespace zeb::test
