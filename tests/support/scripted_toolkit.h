#pragma once
// A toolkit for window tests: answers from queues the test fills and
// records everything shown. A box or dialog the test did not expect fails
// the test with what was shown.

#include "toolkit/toolkit.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zeb::test {

class scripted_toolkit : public toolkit {
public:
    ~scripted_toolkit() override;

    // The next box: its text (checked unless empty) and the button pressed.
    void expect_box(const QString& text, box_answer answer = box_answer::ok);
    // The next open or save dialog: the file chosen, or cancel.
    void expect_open(std::optional<chosen_file> choice);
    void expect_save(std::optional<chosen_file> choice);
    // The next modal window: what the test does inside it.
    void expect_modal(std::function<void(QDialog&)> inside);
    // The next folder dialog: the folder chosen, or cancel.
    void expect_folder(const std::optional<QString>& choice);
    std::optional<QString> choose_folder(QWidget* owner, const QString& title, const QString& start) override;

    box_answer message_box(QWidget* owner, const message_request& request) override;
    void beep() override { ++beeps; }
    void set_busy_pointer(bool busy) override { busy_depth += busy ? 1 : -1; }
    std::optional<chosen_file> open_file(QWidget* owner, const file_dialog_setup& setup) override;
    std::optional<chosen_file> save_file(QWidget* owner, const file_dialog_setup& setup) override;
    int show_modal(QDialog& dialog) override;
    // Runs the program for real to its end and records it; true when it
    // ended with status 0.
    bool start_program(const QString& program, const QStringList& arguments) override;
    // Records the document and answers with `document_answer`.
    document_opening open_document(const QString& path) override;
    // Every "/" becomes `shown_separator`: a test of a system whose form
    // differs from Linux's sets it and sees which paths went through here.
    QString shown_path(const QString& path) const override;

    std::vector<message_request> boxes;           // every box shown, in order
    std::vector<file_dialog_setup> open_dialogs;  // every open dialog shown
    std::vector<file_dialog_setup> save_dialogs;  // every save dialog shown
    std::vector<QString> modal_windows;           // object names of the modal windows shown
    std::vector<QStringList> started;             // every program started, then its arguments
    std::vector<QString> opened_documents;        // every document given to open_document
    document_opening document_answer = document_opening::opened;
    QChar shown_separator = '/';
    int beeps = 0;
    int busy_depth = 0;

    // Fails the test when something expected was not shown.
    void verify_all_shown();

private:
    struct box_step {
        QString text;
        box_answer answer;
    };
    std::deque<box_step> box_steps_;
    std::deque<std::optional<chosen_file>> open_steps_;
    std::deque<std::optional<chosen_file>> save_steps_;
    std::deque<std::function<void(QDialog&)>> modal_steps_;
    std::deque<std::pair<bool, QString>> folder_steps_;  // chosen, and the folder
};

}  // namespace zeb::test
