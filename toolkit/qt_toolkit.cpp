#include "toolkit/qt_toolkit.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>

#ifdef _WIN32
#include <QDir>

#include <windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace zeb {
namespace {

QMessageBox::Icon qt_icon(message_icon icon)
{
    switch (icon) {
    case message_icon::information: return QMessageBox::Information;
    case message_icon::exclamation: return QMessageBox::Warning;
    case message_icon::question: return QMessageBox::Question;
    case message_icon::none: break;
    }
    return QMessageBox::NoIcon;
}

// Qt's filter text: the description, then the patterns it lists.
QString qt_filter(const file_dialog_setup& setup)
{
    return setup.filter_description + " (" + setup.patterns.join(' ') + ")";
}

std::optional<chosen_file> run_file_dialog(QWidget* owner, const file_dialog_setup& setup, bool save)
{
    QFileDialog dialog(owner, setup.title, setup.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(qt_filter(setup));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.overwrite_prompt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!setup.default_suffix.isEmpty())
        dialog.setDefaultSuffix(setup.default_suffix);
    if (!setup.proposed_name.isEmpty())
        dialog.selectFile(setup.proposed_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    return chosen_file{path, QFileInfo(path).fileName()};
}

}  // namespace

box_answer qt_toolkit::message_box(QWidget* owner, const message_request& request)
{
    QString text = request.text;
    text.replace("\r\n", "\n");
    QMessageBox box(qt_icon(request.icon), request.caption, text, QMessageBox::NoButton, owner);
    box.setInformativeText(request.details);
    if (!request.listed.isEmpty())
        box.setDetailedText(request.listed);
    // Paths and names in a message can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* later = nullptr;
    if (request.buttons != box_buttons::ok) {
        box.setStandardButtons(request.buttons == box_buttons::yes_no_save
                                   ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Save
                                   : QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.yes_is_default ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (request.buttons == box_buttons::yes_no_later)
            later = box.addButton("&Later", QMessageBox::RejectRole);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Each answer has a letter of its own: Alt+Y, Alt+N, Alt+S, Alt+O.
    const std::pair<QMessageBox::StandardButton, const char*> letters[] = {
        {QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}, {QMessageBox::Save, "&Save"}, {QMessageBox::Ok, "&OK"}};
    for (const auto& [which, caption] : letters)
        if (QAbstractButton* button = box.button(which))
            button->setText(caption);
    // The busy pointer never covers a question.
    const bool was_busy = busy_depth_ > 0;
    if (was_busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    if (was_busy)
        QApplication::restoreOverrideCursor();
    if (request.buttons == box_buttons::ok)
        return box_answer::ok;
    if (later && box.clickedButton() == later)
        return box_answer::later;
    if (pressed == QMessageBox::Save)
        return box_answer::save;
    return pressed == QMessageBox::Yes ? box_answer::yes : box_answer::no;
}

void qt_toolkit::beep()
{
    QApplication::beep();
}

void qt_toolkit::set_busy_pointer(bool busy)
{
    if (busy) {
        if (busy_depth_++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busy_depth_ > 0 && --busy_depth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

std::optional<chosen_file> qt_toolkit::open_file(QWidget* owner, const file_dialog_setup& setup)
{
    return run_file_dialog(owner, setup, false);
}

std::optional<chosen_file> qt_toolkit::save_file(QWidget* owner, const file_dialog_setup& setup)
{
    return run_file_dialog(owner, setup, true);
}

std::optional<QString> qt_toolkit::choose_folder(QWidget* owner, const QString& title, const QString& start)
{
    const QString folder = QFileDialog::getExistingDirectory(owner, title, start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

int qt_toolkit::show_modal(QDialog& dialog)
{
    return dialog.exec();
}

bool qt_toolkit::start_program(const QString& program, const QStringList& arguments)
{
    // Wrappers such as xdg-open or a browser handing over to its running
    // window end quickly; their exit status tells whether the page opened.
    // A program still running after the short wait is left to run on: its
    // QProcess is let go, so quitting this program does not end it.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    constexpr int quick_end_ms = 1500;
    if (process->waitForFinished(quick_end_ms)) {
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return ok;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

document_opening qt_toolkit::open_document(const QString& path)
{
#ifdef _WIN32
    // The path goes to the shell as one wide argument: no command line is
    // built or parsed, so blanks and any other characters reach it as they are.
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(  // NOLINT(performance-no-int-to-ptr)
        ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return document_opening::opened;
    return result == SE_ERR_NOASSOC ? document_opening::no_program : document_opening::failed;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? document_opening::opened : document_opening::failed;
#endif
}

}  // namespace zeb
