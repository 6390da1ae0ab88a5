#include "app/compare_window.h"

#include "app/data_folder_row.h"

#include "base/failure.h"
#include "base/numbers.h"
#include "base/text.h"
#include "edit/session.h"
#include "toolkit/path_label.h"
#include "toolkit/toolkit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zeb {

compare_window::compare_window(session& s, toolkit& tk, const QString& folder, QWidget* parent)
    : QDialog(parent), session_(s), tk_(tk)
{
    setObjectName("compare");
    setWindowTitle("Compare with open data");
    auto* layout = new QVBoxLayout(this);
    const data_folder_row row = add_data_folder_row(*this, *layout, "compare", "compare_status");
    folder_label_ = row.folder;
    QPushButton* browse = row.browse;
    status_ = row.status;
    list_ = new QTreeWidget(this);
    list_->setObjectName("compare_list");
    list_->setAccessibleName("Differences from the open data");
    list_->setHeaderHidden(true);
    list_->setUniformRowHeights(true);
    layout->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton("&Accept update", QDialogButtonBox::ActionRole);
    accept_->setObjectName("compare_accept");
    accept_all_ = buttons->addButton("Accept a&ll", QDialogButtonBox::ActionRole);
    accept_all_->setObjectName("compare_accept_all");
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("compare_close");
    close->setText("&Close");
    for (QPushButton* button : {accept_, accept_all_, close})
        button->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = tk_.choose_folder(this, "Folder of the airport data", folder_)) {
            load(*chosen);
            emit folder_chosen(folder_);
        }
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, &compare_window::show_buttons);
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (const int index = current_index(); index >= 0)
            accept_updates({static_cast<std::size_t>(index)});
    });
    connect(accept_all_, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> all;
        for (std::size_t i = 0; i < compared_.size(); ++i)
            all.push_back(i);
        accept_updates(all);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 520);
    load(folder);
}

void compare_window::load(const QString& folder)
{
    folder_ = folder;
    data_ = show_data_folder(tk_, {folder_label_, nullptr, status_}, folder);
    refresh();
}

void compare_window::refresh()
{
    list_->clear();
    compared_ = data_ ? compare_with_data(session_.table, *data_) : std::vector<airport_comparison>();
    if (!data_)
        return;
    int differing = 0;
    int unknown = 0;
    for (const airport_comparison& c : compared_) {
        const airport_entry& a = session_.table.airport(c.slot);
        const std::string icao(trim_blanks(a.icao_id.str()));
        QString line = "A" + QString::fromStdString(zero_padded(c.slot, 2)) + " "
            + from_cp1252((icao.empty() ? "" : icao + " ") + a.description) + ": ";
        if (!c.matched)
            line += "matches nothing in the data";
        else if (c.changes.empty())
            line += "as in the data";
        else
            line += QString("%1 %2").arg(c.changes.size()).arg(c.changes.size() == 1 ? "change" : "changes");
        if (c.matched && !c.matched_by.starts_with("by ident"))
            line += " (matched " + QString::fromStdString(c.matched_by) + ")";
        auto* item = new QTreeWidgetItem(list_, {line});
        for (const std::string& change : c.changes)
            new QTreeWidgetItem(item, {from_cp1252(change)});
        for (const std::string& kept : c.unusable)
            new QTreeWidgetItem(item, {"not taken: " + from_cp1252(kept)});
        item->setExpanded(true);
        differing += c.changes.empty() ? 0 : 1;
        unknown += c.matched ? 0 : 1;
    }
    status_->setText(QString("%1 of %2 airports differ from the data; %3 match nothing in it.")
                         .arg(differing)
                         .arg(compared_.size())
                         .arg(unknown));
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    show_buttons();
}

int compare_window::current_index() const
{
    QTreeWidgetItem* item = list_->currentItem();
    while (item && item->parent())
        item = item->parent();
    return item ? list_->indexOfTopLevelItem(item) : -1;
}

void compare_window::show_buttons()
{
    const int index = current_index();
    accept_->setEnabled(index >= 0 && !compared_[static_cast<std::size_t>(index)].changes.empty());
    accept_all_->setEnabled(std::any_of(compared_.begin(), compared_.end(),
                                        [](const airport_comparison& c) { return !c.changes.empty(); }));
}

void compare_window::accept_updates(const std::vector<std::size_t>& which)
{
    std::vector<airport_update> updates;
    for (const std::size_t i : which)
        if (i < compared_.size() && !compared_[i].changes.empty())
            updates.push_back({compared_[i].slot, compared_[i].updated, compared_[i].ends_now});
    if (updates.empty())
        return;
    emit updates_accepted(updates);
    refresh();
}

}  // namespace zeb
