#include "checks/folder_airports.h"

#include "base/cp1252.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

namespace zeb {
namespace {

constexpr const char* duplicate_rule = "duplicate-in-folder";
constexpr const char* near_rule = "near-in-folder";
constexpr const char* order_unknown = "; which of them the simulator shows is not known";

// A degree of latitude is at least 110.5 km: two airports further apart
// in latitude than this are never within the limit.
constexpr double near_latitude_degrees = folder_nearest_metres / 110500.0;

// Whether two positions of nearly one latitude are surely further apart
// than the limit by their longitudes: a degree of longitude there is at
// least 111.3 km times the cosine of the latitude, less a margin.
bool surely_apart(const geo_position& a, const geo_position& b)
{
    double east = std::fabs(a.longitude - b.longitude);
    if (east > 180)
        east = 360 - east;
    const double shortest_degree = 111000.0 * std::cos((std::fabs(a.latitude) + near_latitude_degrees) * std::numbers::pi / 180);
    return east * shortest_degree > 2 * folder_nearest_metres;
}

struct placed {
    std::size_t file = 0, airport = 0;
    const listed_airport* a = nullptr;
};

std::vector<placed> every_airport(const std::vector<listed_file>& files)
{
    std::vector<placed> out;
    for (std::size_t f = 0; f < files.size(); ++f)
        for (std::size_t i = 0; i < files[f].airports.size(); ++i)
            out.push_back({f, i, &files[f].airports[i]});
    return out;
}

std::string metres_text(double metres)
{
    char text[32];
    if (metres < 1000)
        std::snprintf(text, sizeof text, "%.0f m", metres);
    else
        std::snprintf(text, sizeof text, "%.1f km", metres / 1000);
    return text;
}

// The file's name goes into the Windows-1252 text of the message from the
// UTF-8 of the file system, so that "Zürich.bgl" reads as itself.
std::string described(const listed_file& file, const listed_airport& a)
{
    return utf8_to_cp1252(file_name_of(file.path)) + " (container " + std::to_string(a.container)
        + (a.icao.empty() ? std::string() : ", " + a.icao) + (a.name.empty() ? std::string() : " \"" + a.name + "\"")
        + ")";
}

// Calls `meet(x, y, metres)` for each pair of airports of different
// files within the limit, once a pair: a sweep along the latitudes, so
// that the work grows with the airports, not with their pairs.
template <typename Meet>
void near_pairs(std::vector<placed> all, Meet meet)
{
    std::sort(all.begin(), all.end(), [](const placed& x, const placed& y) { return x.a->at.latitude < y.a->at.latitude; });
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size() && all[j].a->at.latitude - all[i].a->at.latitude <= near_latitude_degrees;
             ++j) {
            if (all[i].file == all[j].file || surely_apart(all[i].a->at, all[j].a->at))
                continue;
            const double metres = distance_metres(all[i].a->at, all[j].a->at);
            if (metres < folder_nearest_metres)
                meet(all[i], all[j], metres);
        }
}

void ordered(folder_conflict& c)
{
    if (std::tie(c.file_b, c.airport_b) < std::tie(c.file_a, c.airport_a)) {
        std::swap(c.file_a, c.file_b);
        std::swap(c.airport_a, c.airport_b);
    }
}

std::vector<folder_conflict> duplicates(const std::vector<listed_file>& files, std::vector<placed> all)
{
    std::erase_if(all, [](const placed& p) { return p.a->icao.empty(); });
    std::stable_sort(all.begin(), all.end(), [](const placed& x, const placed& y) { return x.a->icao < y.a->icao; });
    std::vector<folder_conflict> out;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i + 1;
        while (end < all.size() && all[end].a->icao == all[i].a->icao)
            ++end;
        // Each file with the ID against the first file that has it.
        for (std::size_t j = i + 1; j < end; ++j) {
            if (all[j].file == all[i].file)
                continue;
            const double metres = distance_metres(all[i].a->at, all[j].a->at);
            out.push_back({duplicate_rule, all[i].file, all[i].airport, all[j].file, all[j].airport, metres,
                           "ICAO ID " + all[i].a->icao + " is in " + described(files[all[i].file], *all[i].a) + " and "
                               + described(files[all[j].file], *all[j].a) + ", " + metres_text(metres) + " apart"
                               + order_unknown});
        }
        i = end;
    }
    return out;
}

bool same_file_name(const std::string& path, const std::string& name)
{
    return !name.empty() && ascii_uppered(file_name_of(path)) == ascii_uppered(name);
}

}  // namespace

std::string file_name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

folder_holdings::folder_holdings(const std::vector<listed_file>& files)
{
    for (std::size_t f = 0; f < files.size(); ++f) {
        names_.push_back(file_name_of(files[f].path));
        for (const listed_airport& a : files[f].airports) {
            if (!a.icao.empty())
                ids_.emplace_back(ascii_uppered(a.icao), f);
            places_.push_back({a.at, f});
        }
    }
    std::sort(ids_.begin(), ids_.end());
    std::sort(places_.begin(), places_.end(),
              [](const placed& x, const placed& y) { return x.at.latitude < y.at.latitude; });
}

std::string folder_holdings::holder(const std::vector<std::string>& codes, const std::optional<geo_position>& at) const
{
    for (const std::string& code : codes) {
        if (code.empty())
            continue;
        const auto found = std::lower_bound(ids_.begin(), ids_.end(), std::pair<std::string, std::size_t>{ascii_uppered(code), 0});
        if (found != ids_.end() && found->first == ascii_uppered(code))
            return names_[found->second];
    }
    if (!at)
        return {};
    auto it = std::lower_bound(places_.begin(), places_.end(), at->latitude - near_latitude_degrees,
                               [](const placed& p, double latitude) { return p.at.latitude < latitude; });
    for (; it != places_.end() && it->at.latitude <= at->latitude + near_latitude_degrees; ++it)
        if (!surely_apart(it->at, *at) && distance_metres(it->at, *at) < folder_nearest_metres)
            return names_[it->file];
    return {};
}

std::vector<finding> with_folder_findings(std::vector<finding> project, const std::vector<finding>& folder)
{
    project.insert(project.end(), folder.begin(), folder.end());
    std::stable_sort(project.begin(), project.end(), [](const finding& x, const finding& y) {
        return std::tie(x.airport, x.runway) < std::tie(y.airport, y.runway);
    });
    return project;
}

std::vector<folder_conflict> folder_conflicts(const std::vector<listed_file>& files)
{
    const std::vector<placed> all = every_airport(files);
    std::vector<folder_conflict> out = duplicates(files, all);
    std::vector<folder_conflict> near;
    near_pairs(all, [&](const placed& x, const placed& y, double metres) {
        // The same ICAO ID is a duplicate already, wherever the two stand.
        if (!x.a->icao.empty() && x.a->icao == y.a->icao)
            return;
        near.push_back({near_rule, x.file, x.airport, y.file, y.airport, metres, {}});
    });
    for (folder_conflict& c : near) {
        ordered(c);
        const listed_airport& a = files[c.file_a].airports[c.airport_a];
        const listed_airport& b = files[c.file_b].airports[c.airport_b];
        c.message = described(files[c.file_a], a) + " and " + described(files[c.file_b], b) + " are " + metres_text(c.metres)
            + " apart, less than " + metres_text(folder_nearest_metres) + order_unknown;
    }
    std::sort(near.begin(), near.end(), [](const folder_conflict& x, const folder_conflict& y) {
        return std::tie(x.file_a, x.airport_a, x.file_b, x.airport_b) < std::tie(y.file_a, y.airport_a, y.file_b, y.airport_b);
    });
    out.insert(out.end(), near.begin(), near.end());
    return out;
}

std::vector<finding> check_against_folder(const airport_table& table, const std::vector<listed_file>& files,
                                          const std::string& own_bgl)
{
    // The project's airports as a file of their own, last, whose airport
    // indexes are the slots less one.
    std::vector<listed_file> all;
    for (const listed_file& f : files)
        if (!same_file_name(f.path, own_bgl))
            all.push_back(f);
    const std::size_t project = all.size();
    listed_file own;
    for (int slot = 1; slot <= airport_slots; ++slot) {
        const airport_entry& a = table.airport(slot);
        listed_airport l;
        l.icao = std::string(trim_blanks(a.icao_id.str()));
        l.name = a.description;
        l.at = position_of(a.latitude.str(), a.longitude.str());
        if (!a.used())
            l.icao.clear(), l.at = {1000, 0};  // a free slot meets nothing
        own.airports.push_back(std::move(l));
    }
    all.push_back(std::move(own));
    std::vector<finding> out;
    for (const folder_conflict& c : folder_conflicts(all)) {
        if (c.file_b != project || c.file_a == project)
            continue;
        const listed_airport& other = all[c.file_a].airports[c.airport_a];
        const std::string where = described(all[c.file_a], other);
        const int slot = static_cast<int>(c.airport_b) + 1;
        if (c.rule == duplicate_rule)
            out.emplace_back(severity::warning, slot, 0, c.rule,
                             "ICAO ID " + other.icao + " is also in " + where + order_unknown);
        else
            out.emplace_back(severity::warning, slot, 0, c.rule,
                             metres_text(c.metres) + " from " + where + ", less than " + metres_text(folder_nearest_metres)
                                 + order_unknown,
                             finding_figure{c.metres, folder_nearest_metres, "m"});
    }
    std::stable_sort(out.begin(), out.end(), [](const finding& x, const finding& y) { return x.airport < y.airport; });
    return out;
}

}  // namespace zeb
