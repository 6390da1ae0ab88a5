#pragma once
// "&Check project": the findings of the project checks in a modal list.
// A double click on a finding asks for the editors on its airport (and
// runway) through `open_wanted`.

#include "checks/project_checks.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

namespace zeb {

class check_window : public QDialog {
    Q_OBJECT

public:
    check_window(const std::vector<finding>& findings, QWidget* parent);

signals:
    // The user asked for the airport slot (and runway slot, 0 for none).
    void open_wanted(int airport, int runway);

private:
    QTreeWidget* list_ = nullptr;
};

}  // namespace zeb
