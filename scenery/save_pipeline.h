#pragma once
// The save: project file, scenery source, assembler run, log judgement and
// the list of airports without runways. The windows and the command-line
// companion share it; they show the messages it returns.

#include "base/message_icon.h"
#include "platform/folder_lock.h"
#include "edit/session.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zeb {

struct save_message {
    std::string text;
    std::string caption;  // empty: the program title
    message_icon icon = message_icon::none;
    friend bool operator==(const save_message&, const save_message&) = default;
};

struct build_outcome {
    bool started = false;   // the assembler could be started
    bool compiled = false;  // its log holds the success line
    std::vector<save_message> messages;     // in the order they are shown
    std::vector<std::string> warning_list;  // airports without runways
    std::vector<std::string> name_list;     // the source's NameEntry texts
    std::filesystem::path bgl_path;
    std::string command_line;               // the padded command text
    std::string folder_problem;             // why no BGL could be built; empty when one could
};

// Why the scenery folder setting cannot receive a BGL ("No scenery folder
// is set."), or empty when it names an existing folder. The text is in
// Windows-1252, like every message.
std::string scenery_folder_problem(const std::string& scenery_folder);

// "Sequence: 03 - Description: ..." for every airport in use without runways.
std::vector<std::string> airports_without_runways(const airport_table& table);

// The BGL path for a project title (MYAPT.ZEB gives MYAPT.bgl in the
// scenery folder). The folder and the title are paths as the file system
// gives them (UTF-8 here), and so is the result.
std::filesystem::path bgl_path_for(const std::string& scenery_folder, const std::string& filename);

// The build steps of a save: source, assembler run with a log of its own,
// log judgement, killl. The compile succeeded when the run's log holds the
// success line and the BGL file exists. Without a usable scenery folder
// nothing is built and `folder_problem` says why. Waits for another save
// of the work folder as `patience` says. Throws zeb::failure when the
// source or the log cannot be written or removed, or the wait gives up.
// Leaves `dirty` alone.
build_outcome build_scenery(const session& s, const std::string& filename, const lock_patience& patience = {});

// The whole save: the project file first, then the build. Once the
// project file is written the work is marked saved and `project_written`
// is told, whatever the build does after. Throws zeb::failure like
// build_scenery; a wait that gives up has written nothing. Without a usable
// scenery folder the project file is still written, and the one message
// says so.
build_outcome save_file(session& s, const std::string& filename, const std::filesystem::path& fileandpath,
                        const lock_patience& patience = {}, const std::function<void()>& project_written = {});

}  // namespace zeb
