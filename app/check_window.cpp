#include "app/check_window.h"

#include "toolkit/toolkit.h"
#include "base/numbers.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zeb {
namespace {

QIcon icon_of(severity s, const QStyle* style)
{
    switch (s) {
    case severity::error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case severity::warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case severity::note: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}

}  // namespace

check_window::check_window(const std::vector<finding>& findings, QWidget* parent) : QDialog(parent)
{
    setObjectName("check");
    setWindowTitle("Check project");
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto* layout = new QVBoxLayout(this);
    int counts[3] = {0, 0, 0};
    for (const finding& f : findings)
        ++counts[static_cast<int>(f.severity)];
    auto* summary = new QLabel(findings.empty() ? QString("No findings: the project passes every check.")
                                                : QString("%1 errors, %2 warnings, %3 notes. Double-click a finding to "
                                                          "open its airport.")
                                                      .arg(counts[0])
                                                      .arg(counts[1])
                                                      .arg(counts[2]),
                               this);
    summary->setObjectName("check_summary");
    layout->addWidget(summary);

    list_ = new QTreeWidget(this);
    list_->setObjectName("check_list");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({"Severity", "Airport", "Runway", "Rule", "Message"});
    for (const finding& f : findings) {
        auto* item = new QTreeWidgetItem(list_);
        item->setIcon(0, icon_of(f.severity, style()));
        item->setText(0, severity_name(f.severity));
        item->setText(1, QString::fromStdString("A" + zero_padded(f.airport, 2)));
        item->setText(2, f.runway == 0 ? QString() : QString::fromStdString("R" + zero_padded(f.runway, 2)));
        item->setText(3, QString::fromStdString(f.rule));
        item->setText(4, from_cp1252(f.message));
        item->setToolTip(4, from_cp1252(f.message));
        item->setData(0, Qt::UserRole, f.airport);
        item->setData(0, Qt::UserRole + 1, f.runway);
    }
    for (int c = 0; c < 4; ++c)
        list_->resizeColumnToContents(c);
    layout->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int airport = item->data(0, Qt::UserRole).toInt();
        const int runway = item->data(0, Qt::UserRole + 1).toInt();
        accept();
        emit open_wanted(airport, runway);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("check_close");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 420);
}

}  // namespace zeb
