#pragma once
// Which file a save writes for the path chosen in the save dialog.

#include <QString>

namespace zeb {

struct save_target {
    QString path;  // the file to write, in the system's own form
    bool ask = false;  // it stands already and the dialog did not ask about it
};

// The upper-case title in the chosen folder. Where the folder tells names
// apart by case (`names_differ_by_case`), a file already there whose name
// differs from the title only in case is written instead, so the result
// matches a case-blind file system; the dialog asked only about the name
// as typed, so a replace of that other file is to be asked about. Where
// the folder does not tell case apart, every such name is the title's own
// file, the one the dialog asked about.
save_target save_target_for(const QString& chosen_path, const QString& upper_title, bool names_differ_by_case);

}  // namespace zeb
