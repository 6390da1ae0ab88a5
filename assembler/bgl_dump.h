#pragma once
// Prints a BGL file's content as source commands: every field shown, the
// records that no command reproduces exactly as RawRecord in hexadecimal.
// Assembling the text gives the same file again.

#include "assembler/bgl_reader.h"

#include <string>

namespace zeb::scasm {

std::string dump_text(const bgl_reading& reading);

}  // namespace zeb::scasm
