#pragma once
// The about box: the program title, its version and the notices.

#include <QDialog>

namespace zeb {

class session;
class toolkit;

class about_dialog : public QDialog {
    Q_OBJECT

public:
    about_dialog(const session& s, const toolkit& tk, QWidget* parent);
};

}  // namespace zeb
