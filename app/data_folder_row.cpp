#include "app/data_folder_row.h"

#include "base/failure.h"
#include "platform/utf8_paths.h"
#include "toolkit/path_label.h"
#include "toolkit/toolkit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zeb {

data_folder_row add_data_folder_row(QDialog& window, QVBoxLayout& layout, const QString& prefix,
                                    const QString& status_name)
{
    data_folder_row row;
    auto* line = new QHBoxLayout;
    auto* label = new QLabel("Data &folder", &window);
    line->addWidget(label);
    row.folder = new path_label(&window);
    row.folder->setObjectName(prefix + "_folder");
    row.folder->setAccessibleName("Data folder");
    line->addWidget(row.folder, 1);
    row.browse = new QPushButton("&Browse", &window);
    row.browse->setObjectName(prefix + "_browse");
    row.browse->setAccessibleName("Data folder: Browse");
    label->setBuddy(row.browse);
    row.browse->setAutoDefault(false);
    line->addWidget(row.browse);
    layout.addLayout(line);
    row.status = new QLabel(&window);
    row.status->setObjectName(status_name);
    row.status->setWordWrap(true);
    layout.addWidget(row.status);
    return row;
}

std::unique_ptr<airport_data> read_airport_data(const QString& folder, QString& problem)
{
    try {
        return std::make_unique<airport_data>(path_from_utf8(folder.toStdString()));
    } catch (const failure& f) {
        problem = from_cp1252(f.said());
    } catch (const std::bad_alloc&) {
        problem = "There is not enough memory to read the open data in " + folder + ".";
    }
    return nullptr;
}

std::unique_ptr<airport_data> show_data_folder(const toolkit& tk, const data_folder_row& row, const QString& folder)
{
    row.folder->set_path(tk.shown_path(folder));
    if (folder.isEmpty()) {
        row.status->setText("Choose the folder of the OurAirports open data with Browse.");
        return nullptr;
    }
    QString problem;
    std::unique_ptr<airport_data> data = read_airport_data(folder, problem);
    if (!data)
        row.status->setText(problem);
    return data;
}

}  // namespace zeb
