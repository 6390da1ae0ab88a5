#include "toolkit/desktop_exec.h"

#include <vector>

namespace zeb {
namespace {

// One character of an argument, and whether it stood inside quotes (where
// a percent sign is no field code).
struct piece {
    QChar c;
    bool quoted;
};
using word = std::vector<piece>;

// The key file's own escapes: \s \n \t \r and \\.
QString unescape_value(const QString& value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == 's')
            out += ' ';
        else if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else
            out += QString('\\') + next;
    }
    return out;
}

// Splits at unquoted blanks; inside double quotes a backslash escapes
// " ` $ and \ itself.
std::optional<std::vector<word>> split_words(const QString& line)
{
    std::vector<word> words;
    word current;
    bool in_word = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1])) {
                current.push_back({line[++i], true});
            } else {
                current.push_back({c, true});
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word)
                words.push_back(std::move(current));
            current.clear();
            in_word = false;
        } else if (c == '"') {
            quoted = true;
            in_word = true;
        } else {
            current.push_back({c, false});
            in_word = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (in_word)
        words.push_back(std::move(current));
    return words;
}

// A field code standing alone may expand to no argument or to several.
// True when the word was one and has been expanded.
bool expand_lone_code(const word& w, const desktop_entry& entry, const QString& file, QStringList& command,
                      bool& file_given)
{
    if (w.size() != 2 || w[0].c != '%' || w[0].quoted)
        return false;
    const char code = w[1].c.toLatin1();
    if (code == 'F' || code == 'U' || code == 'f' || code == 'u') {
        command << file;
        file_given = true;
        return true;
    }
    if (code == 'i') {
        if (!entry.icon.isEmpty())
            command << "--icon" << entry.icon;
        return true;
    }
    return QStringLiteral("dDnNvm").contains(w[1].c);
}

// A word with its field codes expanded inside it; nothing for a code that
// may not stand there (%F %U %i inside a word, or an unknown code).
std::optional<QString> expand_word(const word& w, const desktop_entry& entry, const QString& file, bool& file_given)
{
    QString argument;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i].c != '%' || w[i].quoted) {
            argument += w[i].c;
            continue;
        }
        if (i + 1 == w.size())
            return std::nullopt;
        switch (w[++i].c.toLatin1()) {
        case '%': argument += '%'; break;
        case 'f':
        case 'u':
            argument += file;
            file_given = true;
            break;
        case 'c': argument += entry.name; break;
        case 'k': argument += entry.location; break;
        case 'd': case 'D': case 'n': case 'N': case 'v': case 'm': break;
        default: return std::nullopt;
        }
    }
    return argument;
}

}  // namespace

std::optional<QStringList> expand_exec(const desktop_entry& entry, const QString& file)
{
    const auto words = split_words(unescape_value(entry.exec));
    if (!words)
        return std::nullopt;
    QStringList command;
    bool file_given = false;
    for (const word& w : *words) {
        if (expand_lone_code(w, entry, file, command, file_given))
            continue;
        const std::optional<QString> argument = expand_word(w, entry, file, file_given);
        if (!argument)
            return std::nullopt;
        command << *argument;
    }
    if (command.isEmpty() || command.front().isEmpty())
        return std::nullopt;
    if (!file_given)
        command << file;
    return command;
}

desktop_entry parse_desktop_entry(const QString& text, const QString& location)
{
    desktop_entry entry;
    entry.location = location;
    bool in_main_group = false;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!in_main_group || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == "Exec")
            entry.exec = value;
        else if (key == "Name")
            entry.name = value;
        else if (key == "Icon")
            entry.icon = value;
    }
    return entry;
}

}  // namespace zeb
