#include "app/about_dialog.h"

#include "app/shown_path.h"
#include "toolkit/toolkit.h"
#include "edit/session.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

namespace zeb {

about_dialog::about_dialog(const session& s, const toolkit& tk, QWidget* parent) : QDialog(parent)
{
    setObjectName("about");
    setWindowTitle("About Zebrune");
    // Closed only through its own button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The program's name and its one version.
    auto* title = new QLabel(program_title, this);
    title->setObjectName("about_title");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    auto* notices = new QListWidget(this);
    notices->setObjectName("about_notices");
    notices->setAccessibleName("Notices");
    notices->addItem(QString("This program uses Qt %1, (c) The Qt Company Ltd., used under the terms of the "
                             "GNU Lesser General Public License version 3.")
                         .arg(qVersion()));
    notices->addItem("Zebrune is free software under the MIT License; see the file LICENSE in "
                     + shown_path(tk, s.folders.data) + ".");
    notices->addItem("Credits: " + from_cp1252(s.settings.credits));
    notices->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("about_ok");
    buttons->button(QDialogButtonBox::Ok)->setText("&OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(notices, 1);
    layout->addWidget(buttons);
    resize(460, 260);
}

}  // namespace zeb
