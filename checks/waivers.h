#pragma once
// Findings the designer accepted, each with a reason, kept beside the
// project in NAME.zebchecks: one line a finding, "RULE A03 R05 REASON"
// (R-- for the airport's own). An accepted finding is shown apart and not
// counted; a waiver whose finding is gone is stale.

#include "checks/project_checks.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zeb {

struct waiver {
    std::string rule;
    int airport = 0;
    int runway = 0;      // 0 for the airport's own finding
    std::string reason;  // Windows-1252
    friend bool operator==(const waiver&, const waiver&) = default;
};

// The waiver file of a project: MYAPT.ZEB gives MYAPT.zebchecks.
std::filesystem::path waiver_file_of(const std::filesystem::path& project);

// The text of a waiver file and back; lines that are no waiver are skipped.
std::string waivers_text(const std::vector<waiver>& waivers);
std::vector<waiver> read_waivers_text(std::string_view text);

// The file beside a project, read whole (none when missing), and written
// whole (removed when no waiver is left). Throw zeb::failure.
std::vector<waiver> read_waiver_file(const std::filesystem::path& project);
void write_waiver_file(const std::filesystem::path& project, const std::vector<waiver>& waivers);

struct accepted_finding {
    finding found;
    std::string reason;
};
struct judged_findings {
    std::vector<finding> open;                // to be seen to
    std::vector<accepted_finding> accepted;   // waived, with the reason
    std::vector<waiver> stale;                // waivers whose finding is gone
};
judged_findings judge(const std::vector<finding>& findings, const std::vector<waiver>& waivers);

// Whether a waiver is of a finding.
bool waives(const waiver& w, const finding& f);

}  // namespace zeb
