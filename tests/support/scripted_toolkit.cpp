#include "support/scripted_toolkit.h"

#include <QDialog>
#include <QProcess>

#include <gtest/gtest.h>

namespace zeb::test {

scripted_toolkit::~scripted_toolkit()
{
    verify_all_shown();
}

void scripted_toolkit::verify_all_shown()
{
    for (const box_step& step : box_steps_)
        ADD_FAILURE() << "expected box not shown: " << step.text.toStdString();
    if (!open_steps_.empty())
        ADD_FAILURE() << open_steps_.size() << " expected open dialog(s) not shown";
    if (!save_steps_.empty())
        ADD_FAILURE() << save_steps_.size() << " expected save dialog(s) not shown";
    if (!modal_steps_.empty())
        ADD_FAILURE() << modal_steps_.size() << " expected modal window(s) not shown";
    if (!folder_steps_.empty())
        ADD_FAILURE() << folder_steps_.size() << " expected folder dialog(s) not shown";
    folder_steps_.clear();
    box_steps_.clear();
    open_steps_.clear();
    save_steps_.clear();
    modal_steps_.clear();
}

void scripted_toolkit::expect_box(const QString& text, box_answer answer)
{
    box_steps_.push_back({text, answer});
}

void scripted_toolkit::expect_open(std::optional<chosen_file> choice)
{
    open_steps_.push_back(std::move(choice));
}

void scripted_toolkit::expect_save(std::optional<chosen_file> choice)
{
    save_steps_.push_back(std::move(choice));
}

void scripted_toolkit::expect_modal(std::function<void(QDialog&)> inside)
{
    modal_steps_.push_back(std::move(inside));
}

box_answer scripted_toolkit::message_box(QWidget*, const message_request& request)
{
    boxes.push_back(request);
    if (box_steps_.empty()) {
        ADD_FAILURE() << "unexpected box: \"" << request.text.toStdString() << "\" (" << request.caption.toStdString()
                      << ")";
        return request.buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
    }
    const box_step step = box_steps_.front();
    box_steps_.pop_front();
    if (!step.text.isEmpty()) {
        EXPECT_EQ(request.text.toStdString(), step.text.toStdString());
    }
    return step.answer;
}

std::optional<chosen_file> scripted_toolkit::open_file(QWidget*, const file_dialog_setup& setup)
{
    open_dialogs.push_back(setup);
    if (open_steps_.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << setup.title.toStdString();
        return std::nullopt;
    }
    auto choice = open_steps_.front();
    open_steps_.pop_front();
    return choice;
}

std::optional<chosen_file> scripted_toolkit::save_file(QWidget*, const file_dialog_setup& setup)
{
    save_dialogs.push_back(setup);
    if (save_steps_.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << setup.title.toStdString();
        return std::nullopt;
    }
    auto choice = save_steps_.front();
    save_steps_.pop_front();
    return choice;
}

void scripted_toolkit::expect_folder(const std::optional<QString>& choice)
{
    folder_steps_.emplace_back(choice.has_value(), choice.value_or(QString()));
}

std::optional<QString> scripted_toolkit::choose_folder(QWidget*, const QString& title, const QString&)
{
    if (folder_steps_.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << title.toStdString();
        return std::nullopt;
    }
    const auto [chosen, folder] = folder_steps_.front();
    folder_steps_.pop_front();
    if (!chosen)
        return std::nullopt;
    return folder;
}

bool scripted_toolkit::start_program(const QString& program, const QStringList& arguments)
{
    // Runs the program to its end, so tests see what it did and how it ended.
    started.push_back(QStringList{program} + arguments);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

document_opening scripted_toolkit::open_document(const QString& path)
{
    opened_documents.push_back(path);
    return document_answer;
}

QString scripted_toolkit::shown_path(const QString& path) const
{
    QString shown = path;
    return shown.replace('/', shown_separator);
}

int scripted_toolkit::show_modal(QDialog& dialog)
{
    modal_windows.push_back(dialog.objectName());
    if (modal_steps_.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog.objectName().toStdString() << " \""
                      << dialog.windowTitle().toStdString() << "\"";
        return QDialog::Rejected;
    }
    auto inside = modal_steps_.front();
    modal_steps_.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    inside(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "modal window left open: " << dialog.objectName().toStdString();
        dialog.hide();
    }
    return dialog.result();
}

}  // namespace zeb::test
