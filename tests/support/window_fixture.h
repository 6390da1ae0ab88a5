#pragma once
// A main window in a program folder of the test's own, driven through its
// widgets with a scripted toolkit.

#include "app/main_window.h"
#include "support/scripted_toolkit.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zeb::test {

struct window_fixture {
    temp_folder folder;
    scripted_toolkit tk;
    session s{folder.path()};
    std::unique_ptr<main_window> window;

    void start()
    {
        window = std::make_unique<main_window>(s, tk);
        window->show();
    }

    template <typename Widget>
    Widget* find(const QString& name) const
    {
        auto* widget = window->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    QTableWidget* grid() const { return find<QTableWidget>("Grid1"); }
    QString cell(int slot, int column) const
    {
        const QTableWidgetItem* item = grid()->item(slot - 1, column - 1);
        return item ? item->text() : QString();
    }
    // Clicks row `slot` of the airport list.
    void click_row(int slot) const
    {
        QTableWidget* g = grid();
        g->scrollToItem(g->item(slot - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(slot - 1, 0)).center());
    }
    void click(const QString& name) const { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    void trigger(const QString& caption) const { find<QAction>(caption)->trigger(); }

    // A stand-in assembler in the program folder.
    void stand_in_assembler(const std::string& script) const;
    // The real assembler in the program folder.
    void real_assembler() const;
};

// Writes a stand-in that leaves a log with one line.
std::string log_writer(const std::string& line);

}  // namespace zeb::test
