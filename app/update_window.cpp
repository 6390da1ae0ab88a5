#include "app/update_window.h"

#include "opendata/open_data_schema.h"
#include "toolkit/toolkit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb {
namespace {

constexpr int steps_per_file = 1000;

QString megabytes(std::uint64_t bytes)
{
    return QString::number(static_cast<double>(bytes) / 1e6, 'f', 1) + " MB";
}

}  // namespace

update_window::update_window(const QString& folder, const QString& from, QWidget* parent)
    : QDialog(parent), folder_(folder), from_(from)
{
    setObjectName("update");
    setWindowTitle("Update open data");
    auto* layout = new QVBoxLayout(this);
    auto* where = new QLabel("From " + from + "\ninto " + folder, this);
    where->setObjectName("update_where");
    layout->addWidget(where);
    what_ = new QLabel(this);
    what_->setObjectName("update_what");
    layout->addWidget(what_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("update_progress");
    bar_->setAccessibleName("Files fetched");
    bar_->setRange(0, static_cast<int>(open_data_file_names.size()) * steps_per_file);
    layout->addWidget(bar_);
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("update_cancel");
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_asked_ = true;
        cancel_->setEnabled(false);
    });
    resize(520, 160);
}

bool update_window::told(const update_progress& p)
{
    const double part = p.expected > 0 ? std::min(1.0, static_cast<double>(p.bytes) / static_cast<double>(p.expected)) : 0;
    bar_->setValue(static_cast<int>(p.file) * steps_per_file + static_cast<int>(part * steps_per_file));
    what_->setText(QString("%1 (file %2 of %3): %4%5, %6 in all")
                       .arg(p.file_name)
                       .arg(p.file + 1)
                       .arg(p.files)
                       .arg(megabytes(p.bytes))
                       .arg(p.expected > 0 ? " of " + megabytes(p.expected) : QString())
                       .arg(megabytes(p.bytes_before + p.bytes)));
    emit progress_told(static_cast<int>(p.file), static_cast<qint64>(p.bytes));
    // Between the pieces the window takes its events: a repaint, a click on Cancel.
    QCoreApplication::processEvents();
    return !cancel_asked_;
}

update_result update_window::run()
{
    show();
    update_result result = update_open_data(folder_.toStdString(), from_.toStdString(),
                                            [this](const update_progress& p) { return told(p); });
    hide();
    return result;
}

std::optional<QString> update_open_data_shown(toolkit& tk, QWidget* owner, const QString& folder, const QString& from)
{
    QString into = folder;
    if (into.isEmpty()) {
        const std::optional<QString> chosen = tk.choose_folder(owner, "Folder for the airport data", folder);
        if (!chosen)
            return std::nullopt;
        into = *chosen;
    }
    update_window window(into, from, owner);
    const update_result result = window.run();
    if (result.updated)
        return into;
    tk.tell(owner,
            "The open data was not updated: " + QString::fromStdString(result.problem) + ".\r\nThe files in " + tk.shown_path(into)
                + " stay as they were.",
            "Update open data", result.cancelled ? message_icon::information : message_icon::exclamation);
    return std::nullopt;
}

QString data_date_text(std::size_t airports, const QString& folder)
{
    const QDateTime when = QFileInfo(folder + "/airports.csv").lastModified();
    return QString("%1 airports, airports.csv of %2.").arg(airports).arg(when.date().toString(Qt::ISODate));
}

}  // namespace zeb
