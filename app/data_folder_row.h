#pragma once
// The top of the windows over the open airport data: the data folder with
// its Browse button and a line for what reading it gave.

#include "opendata/airport_data.h"

#include <QString>

#include <memory>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zeb {

class path_label;
class toolkit;

struct data_folder_row {
    path_label* folder = nullptr;
    QPushButton* browse = nullptr;
    QLabel* status = nullptr;
};

// Adds the row and the status line to `layout`; their object names start
// with `prefix` ("data" gives data_folder, data_browse; the status line is
// `status_name`).
data_folder_row add_data_folder_row(QDialog& window, QVBoxLayout& layout, const QString& prefix,
                                    const QString& status_name);

// Shows the folder in the row and reads its data; nothing, with what to do
// or why in the row's status line, when there is none.
std::unique_ptr<airport_data> show_data_folder(const toolkit& tk, const data_folder_row& row, const QString& folder);

// The open data of a folder, or nothing with the reason in `problem`.
std::unique_ptr<airport_data> read_airport_data(const QString& folder, QString& problem);

}  // namespace zeb
