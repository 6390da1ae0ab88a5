#pragma once
// The end of a started program's first paint, as the program itself sees
// it: once a widget of its main window has painted for the first time, the
// rest of that paint pass runs, then the time since the benchmark started
// the process (ZEB_BENCH_SPAWNED_NS, steady clock) goes to the file
// ZEB_BENCH_RESULT names and the program quits. Both programs of the
// start-up comparison watch their first paint with this one filter.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zeb::bench {

inline long long monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class quit_after_first_paint : public QObject {
public:
    // Installed on the application; a program that never paints ends with
    // status 1 after 20 s.
    quit_after_first_paint()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(20000, qApp, [] { QApplication::exit(1); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()) != nullptr) {
            done_ = true;
            QTimer::singleShot(0, qApp, [] {
                const char* spawned = std::getenv("ZEB_BENCH_SPAWNED_NS");
                const char* result = std::getenv("ZEB_BENCH_RESULT");
                if (spawned != nullptr && result != nullptr)
                    std::ofstream(result) << static_cast<double>(monotonic_ns() - std::stoll(spawned)) / 1e9;
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace zeb::bench
