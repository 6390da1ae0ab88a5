// The minimal Qt table program that the start-up of zebrune is measured
// against: a main window with a menu bar of one menu, a table view of 75
// rows and 7 named columns over a standard item model, and a status bar;
// it quits at the end of its first paint (first_paint.h).
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Table");
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addAction("&Save");
    file->addAction("E&xit");
    QStandardItemModel model(75, 7);
    model.setHorizontalHeaderLabels({"Name", "Code", "Latitude", "Longitude", "Elevation", "Runways", "Notes"});
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);
    window.statusBar()->showMessage("Ready");
    window.resize(760, 580);  // as zebrune's main window
    const zeb::bench::quit_after_first_paint watcher;
    window.show();
    return QApplication::exec();
}
