#pragma once
// The command line that a desktop entry's Exec value gives for one file,
// expanded the way freedesktop.org's desktop entry standard says:
// string escapes, double-quoted arguments with their backslash escapes,
// and the field codes (%f %F %u %U the file, %i the icon, %c the name,
// %k the entry's own file, %% a percent sign; the deprecated codes dropped).

#include <QString>
#include <QStringList>

#include <optional>

namespace zeb {

struct desktop_entry {
    QString exec;      // the Exec value as the file holds it
    QString name;      // Name
    QString icon;      // Icon
    QString location;  // the entry's own file
};

// The program and its arguments for opening `file`, or nothing when the
// Exec value is malformed (an open quote, an unknown field code, no program).
// A value without a file field code gets the file as its last argument.
std::optional<QStringList> expand_exec(const desktop_entry& entry, const QString& file);

// The main group of a desktop entry file's text.
desktop_entry parse_desktop_entry(const QString& text, const QString& location);

}  // namespace zeb
