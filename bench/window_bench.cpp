// Start-up of the main window against a minimal Qt program that shows a
// 76 x 7 table, each a whole process that quits once its window shows
// (wall time and peak memory, side by side), and a save of a full table
// with the real assembler from the menu command to its end.
//
// window_bench            runs the comparison and the save
// window_bench zebrune    one start of the main window (child process)
// window_bench minimal    one start of the minimal program (child process)
#include "app/main_window.h"
#include "bench/bench_table.h"
#include "app/qt_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

// A toolkit that answers the save dialog with one path and counts boxes.
class bench_toolkit : public zeb::qt_toolkit {
public:
    QString save_path;
    int boxes = 0;
    std::optional<zeb::chosen_file> save_file(QWidget*, const zeb::file_dialog_setup&) override
    {
        return zeb::chosen_file{save_path, "FULL.ZEB"};
    }
    zeb::box_answer message_box(QWidget*, const zeb::message_request&) override
    {
        ++boxes;
        return zeb::box_answer::ok;
    }
};

fs::path self_path()
{
    return fs::read_symlink("/proc/self/exe");
}

struct run_result {
    double milliseconds;
    long peak_kilobytes;
};

run_result run_child(const char* mode, const fs::path& folder)
{
    const std::string self = self_path().string();
    const std::string where = folder.string();
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(mode),
                               const_cast<char*>(where.c_str()), nullptr};
    const auto start = clock_type::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        std::exit(1);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(clock_type::now() - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int start_once(int argc, char** argv, bool zebrune)
{
    QApplication app(argc, argv);
    QWidget* shown = nullptr;
    std::unique_ptr<zeb::session> session;
    zeb::qt_toolkit toolkit;
    std::unique_ptr<zeb::main_window> window;
    std::unique_ptr<QTableWidget> table;
    if (zebrune) {
        session = std::make_unique<zeb::session>(fs::path(argv[2]));
        window = std::make_unique<zeb::main_window>(*session, toolkit);
        shown = window.get();
    } else {
        table = std::make_unique<QTableWidget>(76, 7);
        shown = table.get();
    }
    shown->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}

int time_saves(int argc, char** argv, const fs::path& folder)
{
    QApplication app(argc, argv);
    fs::copy_file(self_path().parent_path() / "scasm", folder / "scasm", fs::copy_options::overwrite_existing);
    fs::create_directories(folder / "scenery");
    zeb::session session(folder);
    bench_toolkit toolkit;
    toolkit.save_path = QString::fromStdString((folder / "FULL.ZEB").string());
    zeb::main_window window(session, toolkit);
    session.settings.scenery_folder = (folder / "scenery").string();
    session.table = zeb::bench::full_table();
    QAction* save = window.findChild<QAction*>("&Save file");
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = clock_type::now();
        save->trigger();
        times.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
    }
    std::printf("save of a full table (75 x 14) with the real assembler: median %.1f ms, best %.1f ms "
                "(%s 50 ms), %d message boxes, BGL %s\n",
                median(times), *std::min_element(times.begin(), times.end()), median(times) < 50 ? "under" : "OVER",
                toolkit.boxes, fs::exists(folder / "scenery" / "FULL.bgl") ? "written" : "MISSING");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "zebrune") == 0)
        return start_once(argc, argv, true);
    if (argc >= 3 && std::strcmp(argv[1], "minimal") == 0)
        return start_once(argc, argv, false);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path folder = fs::temp_directory_path() / "zeb-window-bench";
    fs::create_directories(folder);
    std::vector<double> ours_ms, plain_ms, ours_kb, plain_kb;
    for (int i = 0; i < 15; ++i) {
        const run_result ours = run_child("zebrune", folder);
        const run_result plain = run_child("minimal", folder);
        ours_ms.push_back(ours.milliseconds);
        plain_ms.push_back(plain.milliseconds);
        ours_kb.push_back(static_cast<double>(ours.peak_kilobytes));
        plain_kb.push_back(static_cast<double>(plain.peak_kilobytes));
    }
    const double time_ratio = median(ours_ms) / median(plain_ms);
    const double memory_ratio = median(ours_kb) / median(plain_kb);
    std::printf("start-up to the shown window: zebrune %.1f ms, minimal Qt table %.1f ms, ratio %.2f (%s 1.5)\n",
                median(ours_ms), median(plain_ms), time_ratio, time_ratio < 1.5 ? "under" : "OVER");
    std::printf("peak memory: zebrune %.0f KiB, minimal Qt table %.0f KiB, ratio %.2f (%s 1.5)\n", median(ours_kb),
                median(plain_kb), memory_ratio, memory_ratio < 1.5 ? "under" : "OVER");
    const int status = time_saves(argc, argv, folder);
    fs::remove_all(folder);
    return status;
}
