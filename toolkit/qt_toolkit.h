#pragma once
// The toolkit operations realised with Qt's own widgets and dialogs.

#include "toolkit/toolkit.h"

namespace zeb {

class qt_toolkit : public toolkit {
public:
    box_answer message_box(QWidget* owner, const message_request& request) override;
    void beep() override;
    void set_busy_pointer(bool busy) override;
    std::optional<chosen_file> open_file(QWidget* owner, const file_dialog_setup& setup) override;
    std::optional<chosen_file> save_file(QWidget* owner, const file_dialog_setup& setup) override;
    std::optional<QString> choose_folder(QWidget* owner, const QString& title, const QString& start) override;
    int show_modal(QDialog& dialog) override;
    bool start_program(const QString& program, const QStringList& arguments) override;
    document_opening open_document(const QString& path) override;

private:
    int busy_depth_ = 0;
};

}  // namespace zeb
