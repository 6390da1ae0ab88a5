#pragma once
// The file system's rule for the case of names.

#include <filesystem>

namespace zeb {

// Whether two names in `folder` that differ only in case name two files.
// Linux's file systems tell them apart; Windows's (NTFS, FAT) do not, so
// there "myapt.zeb" and "MYAPT.ZEB" are one file.
bool names_differ_by_case(const std::filesystem::path& folder);

}  // namespace zeb
