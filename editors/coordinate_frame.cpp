#include "editors/coordinate_frame.h"

#include "edit/session.h"
#include "formats/dat_reader.h"
#include "geo/field_checks.h"
#include "geo/typed_position.h"
#include "platform/file_io.h"
#include "platform/utf8_paths.h"
#include "toolkit/busy_pointer.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_helpers.h"

#include <algorithm>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zeb {
namespace {

const char* const field_names[] = {"degrees", "minutes", "seconds", "decim"};

}  // namespace

coordinate_frame::coordinate_frame(session& s, toolkit& tk, const QString& object_name, QWidget* parent)
    : QGroupBox(parent), session_(s), tk_(tk)
{
    setObjectName(object_name);
    // The caption's three words stand over their columns as headings.
    setAccessibleName(caption());
    auto* grid = new QGridLayout(this);
    const char* const headings[] = {"Degrees", "Minutes", "Seconds"};
    for (int kind = 0; kind < 3; ++kind) {
        auto* heading = new QLabel(headings[kind], this);
        heading->setObjectName(QString("heading(%1)").arg(kind));
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(heading, 0, 2 + kind);
    }
    auto* latitude = new QLabel("&Latitude ", this);
    auto* longitude = new QLabel("Lon&gitude ", this);
    grid->addWidget(latitude, 1, 0);
    grid->addWidget(longitude, 2, 0);
    ns_ = new QComboBox(this);
    ns_->setObjectName("NS(0)");
    ns_->addItems({"N", "S"});
    ns_->setAccessibleName("Latitude hemisphere");
    ew_ = new QComboBox(this);
    ew_->setObjectName("EW(0)");
    ew_->addItems({"E", "W"});
    ew_->setAccessibleName("Longitude hemisphere");
    latitude->setBuddy(ns_);
    longitude->setBuddy(ew_);
    grid->addWidget(ns_, 1, 1);
    grid->addWidget(ew_, 2, 1);
    for (int kind = 0; kind < 4; ++kind) {
        for (int row = 0; row < 2; ++row) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString("%1(%2)").arg(field_names[kind]).arg(row));
            static const char* const spoken[] = {"degrees", "minutes", "seconds", "ten-thousandths of a second"};
            edit->setAccessibleName(QString(row == 0 ? "Latitude " : "Longitude ") + spoken[kind]);
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaximumWidth(kind == 3 ? 70 : 56);
            edit->installEventFilter(this);
            fields_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(row)] = edit;
            grid->addWidget(edit, 1 + row, 2 + kind);
        }
    }
    read_dat_ = new QPushButton("Read DAT f&ile", this);
    read_dat_->setObjectName("SSCommand1");
    read_dat_->setAutoDefault(false);
    grid->addWidget(read_dat_, 3, 2, 1, 4);
    connect(read_dat_, &QPushButton::clicked, this, &coordinate_frame::read_dat_file);
    // Tab runs along the rows: the latitude, then the longitude, then the button.
    set_tab_chain({ns_, field(0, 0), field(1, 0), field(2, 0), field(3, 0), ew_, field(0, 1), field(1, 1),
                   field(2, 1), field(3, 1), read_dat_});
}

QWidget* coordinate_frame::first_control() const
{
    return ns_;
}

QWidget* coordinate_frame::last_control() const
{
    return read_dat_;
}

QString coordinate_frame::caption()
{
    return QStringLiteral("Degrees     Minutes      Seconds");
}

void coordinate_frame::show_position()
{
    const airport_entry& transfer = session_.table.transfer();
    show_rows(fields_from_position(transfer.latitude, transfer.longitude));
}

void coordinate_frame::show_rows(const position_rows& rows)
{
    ns_->setCurrentIndex(rows.latitude.hemisphere);
    ew_->setCurrentIndex(rows.longitude.hemisphere);
    const position_row* both[] = {&rows.latitude, &rows.longitude};
    for (int row = 0; row < 2; ++row) {
        const position_row& r = *both[row];
        field(0, row)->setText(from_cp1252(r.degrees));
        field(1, row)->setText(from_cp1252(r.minutes));
        field(2, row)->setText(from_cp1252(r.seconds));
        field(3, row)->setText(from_cp1252(r.decim));
    }
}

bool coordinate_frame::check_field(int kind, int row)
{
    const std::string text = to_cp1252(field(kind, row)->text());
    field_check result;
    switch (kind) {
    case 0: result = check_degrees(text, row); break;
    case 1: result = check_minutes(text); break;
    case 2: result = check_seconds(text); break;
    default: result = check_decim(text); break;
    }
    field(kind, row)->setText(from_cp1252(result.text));
    if (!result.passed) {
        showing_message_ = true;
        tk_.tell(this, from_cp1252(result.message));
        showing_message_ = false;
    }
    return result.passed;
}

bool coordinate_frame::check_all()
{
    for (int kind = 0; kind < 4; ++kind)
        for (int row = 0; row < 2; ++row)
            if (!check_field(kind, row))
                return false;
    return true;
}

position_row coordinate_frame::row_fields(int row) const
{
    const QComboBox* hemisphere = row == 0 ? ns_ : ew_;
    return {hemisphere->currentIndex() == 0 ? 0 : 1, to_cp1252(field(0, row)->text()),
            to_cp1252(field(1, row)->text()), to_cp1252(field(2, row)->text()), to_cp1252(field(3, row)->text())};
}

std::string coordinate_frame::latitude_text() const
{
    return latitude_from_fields(row_fields(0));
}

std::string coordinate_frame::longitude_text() const
{
    return longitude_from_fields(row_fields(1));
}

void coordinate_frame::focus_next(int kind, int row)
{
    if (kind < 3)
        field(kind + 1, row)->setFocus(Qt::TabFocusReason);
    else if (row == 0)
        ns_->setFocus(Qt::TabFocusReason);
    else
        field(0, 0)->setFocus(Qt::TabFocusReason);
}

bool coordinate_frame::paste_position(const QString& text)
{
    // Digits alone belong to the field they are pasted into.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const typed_position read = read_typed_position(trimmed.toStdString());
    if (!read.position) {
        tell_status(this, "The pasted text is no position: " + QString::fromStdString(read.problem) + ".");
        return true;
    }
    show_rows(fields_from_degrees(read.position->latitude, read.position->longitude));
    if (check_all())
        tell_status(this, "Pasted the position " + from_cp1252(latitude_text()) + " " + from_cp1252(longitude_text()));
    return true;
}

bool coordinate_frame::eventFilter(QObject* watched, QEvent* event)
{
    for (int kind = 0; kind < 4; ++kind) {
        for (int row = 0; row < 2; ++row) {
            if (watched != field(kind, row))
                continue;
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
                && paste_position(QGuiApplication::clipboard()->text()))
                return true;
            switch (classify_box_event(event, session_.busy)) {
            case box_event::enter:
                if (check_field(kind, row))
                    focus_next(kind, row);
                return true;
            case box_event::left:
                if (!showing_message_)
                    check_field(kind, row);
                break;
            case box_event::other:
                break;
            }
            return false;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void coordinate_frame::read_dat_file()
{
    file_dialog_setup setup;
    setup.title = "Read DAT file";
    setup.filter_description = "Recorded Data files (*.DAT )";
    setup.patterns = {"*.DAT", "*.dat", "*.Dat"};
    setup.folder = QString::fromStdString(session_.settings.sim_folder);
    const std::optional<chosen_file> chosen = tk_.open_file(this, setup);
    if (!chosen)
        return;
    const std::filesystem::path path = path_from_utf8(chosen->path.toStdString());
    dat_reading reading;
    {
        busy_pointer pointer(tk_);
        reading = zeb::read_dat_file(path);
    }
    if (!reading.ok) {
        tk_.tell(this, from_cp1252(reading.message));
        tk_.tell(this, from_cp1252(invalid_format_message(path_text(path))));
        return;
    }
    session_.table.transfer().latitude = reading.latitude;
    session_.table.transfer().longitude = reading.longitude;
    show_position();
}

}  // namespace zeb
