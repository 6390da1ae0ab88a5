// The windows as a keyboard user walks them: Tab and Shift+Tab go from
// widget to widget, and out of every list.
#include "support/example_table.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zeb {
namespace {

using test::in;
using test::window_fixture;

// The names of the widgets that Tab (or Shift+Tab) visits from `start`,
// until it comes back to it or 60 presses were made.
QStringList tab_walk(QWidget& window, QWidget* start, bool backwards = false)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    start->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        visited << now->objectName();
    }
    return visited;
}

TEST(Keyboard, TabLeavesTheAirportListAndComesBack)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    auto* grid = f.find<QTableWidget>("Grid1");
    const QStringList forward = tab_walk(*f.window, grid);
    EXPECT_FALSE(forward.isEmpty());
    EXPECT_TRUE(forward.contains("Command1")) << forward.join(' ').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Tab does not come round to the list";
    EXPECT_FALSE(tab_walk(*f.window, grid, true).isEmpty());
    // The arrows still move within the list.
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST(Keyboard, TabReachesEveryButtonOfTheAirportEditorFromItsRunwayList)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    f.tk.expect_modal([](QDialog& d) {
        const QStringList forward = tab_walk(d, in<QTableWidget>(d, "Grid1"));
        for (const char* name : {"plan_fit", "SSCommand2(0)", "SSCommand2(1)"})
            EXPECT_TRUE(forward.contains(name)) << name << " in " << forward.join(' ').toStdString();
        d.reject();
    });
    f.click_row(1);
}

}  // namespace
}  // namespace zeb
