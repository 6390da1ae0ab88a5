#include "checks/waivers.h"

#include "base/failure.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/file_io.h"

#include <algorithm>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace zeb {
namespace {

// "A03" or "R05" to 3 or 5, "R--" to 0; -1 for anything else.
int slot_of(std::string_view word, char letter, int slots)
{
    if (word.size() != 3 || word[0] != letter)
        return -1;
    if (letter == 'R' && word == "R--")
        return 0;
    if (word[1] < '0' || word[1] > '9' || word[2] < '0' || word[2] > '9')
        return -1;
    const int slot = (word[1] - '0') * 10 + (word[2] - '0');
    return slot >= 1 && slot <= slots ? slot : -1;
}

}  // namespace

fs::path waiver_file_of(const fs::path& project)
{
    fs::path file = project;
    file.replace_extension(".zebchecks");
    return file;
}

std::string waivers_text(const std::vector<waiver>& waivers)
{
    std::string text;
    for (const waiver& w : waivers) {
        std::string reason = w.reason;
        std::replace_if(reason.begin(), reason.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        text += w.rule + " A" + zero_padded(w.airport, 2) + " " + (w.runway == 0 ? "R--" : "R" + zero_padded(w.runway, 2))
            + " " + reason + "\r\n";
    }
    return text;
}

std::vector<waiver> read_waivers_text(std::string_view text)
{
    std::vector<waiver> waivers;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string rule, airport, runway;
        if (!(words >> rule >> airport >> runway))
            continue;
        waiver w{rule, slot_of(airport, 'A', airport_slots), slot_of(runway, 'R', runway_slots), {}};
        if (w.airport < 1 || w.runway < 0)
            continue;
        std::getline(words, w.reason);
        w.reason = std::string(trim_blanks(w.reason));
        waivers.push_back(w);
    }
    return waivers;
}

std::vector<waiver> read_waiver_file(const fs::path& project)
{
    const fs::path file = waiver_file_of(project);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    return read_waivers_text(read_whole_file(file));
}

void write_waiver_file(const fs::path& project, const std::vector<waiver>& waivers)
{
    const fs::path file = waiver_file_of(project);
    if (waivers.empty()) {
        std::error_code ec;
        fs::remove(file, ec);
        return;
    }
    write_whole_file(file, waivers_text(waivers));
}

bool waives(const waiver& w, const finding& f)
{
    return w.rule == f.rule && w.airport == f.airport && w.runway == f.runway;
}

judged_findings judge(const std::vector<finding>& findings, const std::vector<waiver>& waivers)
{
    judged_findings judged;
    std::vector<bool> used(waivers.size(), false);
    for (const finding& f : findings) {
        const auto w = std::find_if(waivers.begin(), waivers.end(), [&f](const waiver& x) { return waives(x, f); });
        if (w == waivers.end()) {
            judged.open.push_back(f);
            continue;
        }
        used[static_cast<std::size_t>(w - waivers.begin())] = true;
        judged.accepted.push_back({f, w->reason});
    }
    for (std::size_t i = 0; i < waivers.size(); ++i)
        if (!used[i])
            judged.stale.push_back(waivers[i]);
    return judged;
}

}  // namespace zeb
