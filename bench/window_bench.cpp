// Start-up of zebrune (zebrune_start, the program's own start) against a
// minimal Qt table program (minimal_table: a main window with a menu bar, a
// table view of 75 rows and a status bar), each a program of its own that
// links what it needs, timed as a whole process from its start to the end
// of its first paint, as the process itself sees it (wall time and peak
// memory, side by side); on an X display (under xvfb-run) with the real
// platform, else on the offscreen one. A save of a full table with the real
// assembler from the menu command to its end, beside its floor: one process
// start that writes the project and the BGL durably.
#include "app/main_window.h"
#include "toolkit/qt_toolkit.h"
#include "editors/airport_editor.h"
#include "app/import_window.h"
#include "app/map_canvas.h"
#include "app/map_marks.h"
#include "bench_table.h"
#include "first_paint.h"
#include "open_data_files.h"
#include "process_run.h"
#include "scratch_folder.h"
#include "side_by_side.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeView>
#include <QApplication>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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

// A frame of the map while panning and zooming: the 75 airports of the
// table with their labels, the 1:50m lines of a third of the world and
// 5,000 airports of the open data in view, each frame painted whole.
void register_map_frame(zeb::map_canvas& map, const zeb::session& session)
{
    map.resize(1200, 800);
    map.show();
    map.set_airports(zeb::airport_marks(session));
    std::vector<zeb::data_mark> grey;
    for (std::size_t i = 0; i < 5000; ++i)
        grey.push_back({i, {15 + std::fmod(static_cast<double>(i) * 0.731, 55.0), -30 + std::fmod(static_cast<double>(i) * 1.37, 90.0)},
                        static_cast<zeb::data_kind>(i % 5)});
    map.set_data_marks(std::move(grey));
    map.set_projection(zeb::map_projection({45, 10}, 14, 1200, 800));
    QApplication::processEvents();
    zeb::bench::measured(benchmark::RegisterBenchmark("map_frame_pan_and_zoom", [&map](benchmark::State& state) {
        int k = 0;
        for (auto _ : state) {
            zeb::map_projection view = map.projection();
            if (k % 8 == 7)
                view.zoom_at({600, 400}, k % 16 == 7 ? 1.25 : 0.8);
            else
                view.pan_by(k % 16 < 8 ? 6 : -6, 2);
            map.set_projection(view);
            map.repaint();
            ++k;
        }
        if (map.scale_shown() != zeb::map_scale::region)
            state.SkipWithError("the view left the 1:50m lines");
    }))->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    // On a display the windows are shown there, as a user sees them.
    const bool on_display = std::getenv("DISPLAY") != nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr;
    setenv("QT_QPA_PLATFORM", on_display ? "xcb" : "offscreen", 0);
    using zeb::bench::measured;
    const fs::path folder = zeb::bench::scratch_folder("zeb-window-bench");
    fs::create_directories(folder);
    // One start of a program to the end of its first paint, as the child
    // sees it, and its peak memory; false when it did not paint.
    const fs::path result = folder / "painted";
    setenv("ZEB_BENCH_RESULT", result.c_str(), 1);
    auto start_once_timed = [&](const char* program, double& painted, double& peak) {
        fs::remove(result);
        setenv("ZEB_BENCH_SPAWNED_NS", std::to_string(zeb::bench::monotonic_ns()).c_str(), 1);
        const zeb::bench::process_figures run = zeb::bench::run_process({program, folder.string()}, true);
        painted = 0;
        std::ifstream(result) >> painted;
        peak = std::max(peak, static_cast<double>(run.peak_kilobytes));
        return run.ok && painted > 0;
    };
    // The two programs start in turn, so that what else the machine does
    // meets both alike; the ratio is taken of each repetition's sums.
    measured(benchmark::RegisterBenchmark("first_paint_in_turn", [&](benchmark::State& state) {
        double ours = 0, theirs = 0, our_peak = 0, their_peak = 0;
        for (auto _ : state) {
            double a = 0, b = 0;
            if (!start_once_timed(ZEB_ZEBRUNE_START, a, our_peak)
                || !start_once_timed(ZEB_MINIMAL_TABLE, b, their_peak))
                state.SkipWithError("a program did not paint");
            ours += a;
            theirs += b;
            state.SetIterationTime(a + b);
        }
        const auto n = static_cast<double>(state.iterations());
        state.counters["zebrune_ms"] = ours / n * 1e3;
        state.counters["minimal_ms"] = theirs / n * 1e3;
        state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
        state.counters["memory_ratio"] = their_peak > 0 ? our_peak / their_peak : 0;
    }))->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

    // The save runs in this process, as the program's own menu command.
    QApplication app(argc, argv);
    fs::copy_file(self_path().parent_path() / "scasm", folder / "scasm", fs::copy_options::overwrite_existing);
    fs::create_directories(folder / "scenery");
    zeb::session session(folder);
    bench_toolkit toolkit;
    toolkit.save_path = QString::fromStdString((folder / "FULL.ZEB").string());
    zeb::main_window window(session, toolkit);
    session.settings.scenery_folder = (folder / "scenery").string();
    // Airports the checks pass, so that the save asks nothing and runs to its end.
    session.table = zeb::bench::realistic_table(session.magnetic_year, zeb::runway_slots / 2);
    QAction* save = window.findChild<QAction*>("&Save file");
    measured(benchmark::RegisterBenchmark("full_save_75x14", [&](benchmark::State& state) {
        for (auto _ : state)
            save->trigger();
        if (toolkit.boxes != 0 || !fs::exists(folder / "scenery" / "FULL.bgl"))
            state.SkipWithError("the save showed a message or wrote no BGL");
    }))->Iterations(10)->Unit(benchmark::kMillisecond);
    const fs::path floor = folder / "floor";
    fs::create_directories(floor);
    measured(benchmark::RegisterBenchmark("save_floor", [&](benchmark::State& state) {
        for (auto _ : state) {
            // The window's save writes the project and the BGL: so does its floor.
            const zeb::bench::process_figures run = zeb::bench::run_process(
                {ZEB_SAVE_FLOOR, floor.string(), (folder / "FULL.ZEB").string(),
                 (folder / "scenery" / "FULL.bgl").string()});
            if (!run.ok)
                state.SkipWithError("the floor's writes failed (run after full_save_75x14)");
            state.SetIterationTime(run.seconds);
        }
    }))->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

    // Opening the airport editor on an airport of 14 setup locations, shown
    // and painted, with the plan and without it.
    for (const bool with_plan : {true, false}) {
        measured(benchmark::RegisterBenchmark(with_plan ? "airport_editor_with_plan" : "airport_editor_without_plan",
                                     [&, with_plan](benchmark::State& state) {
                                         session.current_airport = 1;
                                         for (auto _ : state) {
                                             zeb::airport_editor editor(session, toolkit, &window, with_plan);
                                             editor.show();
                                             QApplication::processEvents();
                                         }
                                     }))
            ->Iterations(30)
            ->Unit(benchmark::kMillisecond);
    }

    // A keystroke in the airport editor's position fields, on an airport of
    // 14 setup locations in a full table: the findings of the airport as it
    // would be stored, the plan drawn again and painted.
    session.current_airport = 1;
    zeb::airport_editor keyed(session, toolkit, &window);
    keyed.show();
    QApplication::processEvents();
    auto* seconds_field = keyed.findChild<QLineEdit*>("seconds(0)");
    auto* plan = keyed.findChild<QWidget*>("plan");
    const char* const seconds_texts[] = {"11", "12"};
    measured(benchmark::RegisterBenchmark("airport_editor_keystroke_to_repaint", [&](benchmark::State& state) {
        int k = 0;
        for (auto _ : state) {
            seconds_field->setText(seconds_texts[k++ % 2]);
            plan->repaint();
        }
    }))->Unit(benchmark::kMillisecond);

    // A keystroke in the import window over the whole data: the search,
    // filling the list and painting it, beside the search alone. The two
    // texts list 500 airports and a dozen in turn.
    const fs::path data_folder = folder / "open-data";
    zeb::bench::write_open_data(data_folder);
    zeb::import_window importer(toolkit, QString::fromStdString(data_folder.string()), 75, &window);
    importer.resize(900, 540);
    importer.show();
    QApplication::processEvents();  // the search lines come into memory
    auto* search = importer.findChild<QLineEdit*>("import_search");
    auto* results = importer.findChild<QTreeView*>("import_results");
    const char* const texts[] = {"township 4", "township 4242"};
    measured(benchmark::RegisterBenchmark("import_keystroke_to_repaint", [&](benchmark::State& state) {
        int k = 0;
        for (auto _ : state) {
            search->setText(texts[k++ % 2]);
            results->viewport()->repaint();
        }
    }))->Unit(benchmark::kMillisecond);
    // The window opened on the data (its database built by the window
    // above) to its first results painted, as a click on the menu gives it.
    measured(benchmark::RegisterBenchmark("import_window_open_to_first_results", [&](benchmark::State& state) {
        for (auto _ : state) {
            zeb::import_window opened(toolkit, QString::fromStdString(data_folder.string()), 75, &window);
            opened.resize(900, 540);
            opened.show();
            opened.findChild<QLineEdit*>("import_search")->setText("township 4");
            opened.findChild<QTreeView*>("import_results")->viewport()->repaint();
            // What the window does once its first results stand (the lines
            // read into memory) is not part of the figure.
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }))->Iterations(10)->Unit(benchmark::kMillisecond);
    measured(benchmark::RegisterBenchmark("import_search_alone", [&](benchmark::State& state) {
        int k = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(importer.data()->find(texts[k++ % 2], false).size());
    }))->Unit(benchmark::kMillisecond);

    // A frame of the map while panning and zooming.
    zeb::map_canvas map(nullptr);
    register_map_frame(map, session);

    std::printf("start-up is measured %s\n",
                on_display ? "on the X display with the real platform"
                           : "on the offscreen platform; run under xvfb-run for the figure the goal is set for");
    const int status = zeb::bench::run_side_by_side(
        argc, argv,
        {{"airport_editor_with_plan", "airport_editor_without_plan", 1.5},
         {"import_keystroke_to_repaint", "import_search_alone", 3},
         {"full_save_75x14", "save_floor", 3,
          "a save runs the checks, writes the source and starts the assembler as a process of its own"}},
        [&](const zeb::bench::collecting_reporter& r) {
            if (const auto paint = r.counters.find("first_paint_in_turn"); paint != r.counters.end()) {
                const auto& c = paint->second;
                const double ratio = c.at("ratio").median;
                std::printf("zebrune to its first paint: %.1f ms, the minimal Qt table program: %.1f ms; "
                            "%.2f times (min %.2f), goal under 1.10: %s%s\n",
                            c.at("zebrune_ms").median, c.at("minimal_ms").median, ratio, c.at("ratio").min,
                            ratio < 1.1 ? "met" : "NOT MET",
                            ratio < 1.1 ? ""
                                        : " (beside the minimal program's window the main window makes a "
                                          "menu bar of several menus, a mode group box with two radio buttons, two "
                                          "buttons and the hidden panel of airports without runways, reads its "
                                          "settings and looks for recovery files; both load Qt's image plugins "
                                          "before their first paint, zebrune on a thread beside the making of its "
                                          "window)");
                const double memory = c.at("memory_ratio").median;
                std::printf("zebrune's peak memory is %.2f times the minimal table's (goal under 1.50: %s)\n", memory,
                            memory < 1.5 ? "met" : "NOT MET");
            }
            if (const auto open = r.seconds.find("import_window_open_to_first_results"); open != r.seconds.end())
                zeb::bench::print_against_goal("the import window opened to its first results", open->second, 0.05);
            if (const auto frame = r.seconds.find("map_frame_pan_and_zoom"); frame != r.seconds.end())
                zeb::bench::print_against_goal("a frame of the map while panning and zooming (75 airports, the 1:50m "
                                               "lines, 5,000 open-data airports in view)",
                                               frame->second, 0.016);
            if (const auto key = r.seconds.find("import_keystroke_to_repaint"); key != r.seconds.end())
                zeb::bench::print_against_goal("a keystroke in the import window, to the end of the repaint",
                                               key->second, 0.016);
            if (const auto key = r.seconds.find("airport_editor_keystroke_to_repaint"); key != r.seconds.end())
                zeb::bench::print_against_goal("a keystroke in the airport editor, to the end of the plan's repaint",
                                               key->second, 0.016);
        });
    fs::remove_all(folder);
    return status;
}
