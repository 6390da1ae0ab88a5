#include "support/window_fixture.h"

#include <QLineEdit>

namespace fs = std::filesystem;

namespace zeb::test {

void window_fixture::click_row(int slot) const
{
    click_grid_row(grid(), slot);
}

void window_fixture::stand_in_assembler(const std::string& script) const
{
    put_stand_in_assembler(folder.path(), script);
}

void window_fixture::real_assembler() const
{
    fs::copy_file(ZEB_SCASM, folder / program_folders::assembler_name, fs::copy_options::overwrite_existing);
}

void type_into(QWidget& window, const QString& name, const QString& text)
{
    auto* edit = in<QLineEdit>(window, name);
    edit->setText(text);
}

void click_in(QWidget& window, const QString& name)
{
    QTest::mouseClick(in<QWidget>(window, name), Qt::LeftButton);
}

void click_grid_row(QTableView* grid, int row)
{
    const QModelIndex cell = grid->model()->index(row - 1, 0);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}


}  // namespace zeb::test
