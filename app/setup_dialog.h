#pragma once
// The program setup dialog: the simulator folder, the scenery folder, the
// credits line and the open airport data's folder, with a small folder
// browser.

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QLabel;
class QListWidget;
class QStackedWidget;

namespace zeb {

class folder_tree;
class path_label;
class main_window;
class session;
class toolkit;

class setup_dialog : public QDialog {
    Q_OBJECT

public:
    explicit setup_dialog(main_window& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    main_window& owner_;
    session& session_;
    toolkit& tk_;
    path_label* sim_folder_ = nullptr;      // Label1
    path_label* scenery_folder_ = nullptr;  // label2
    QLineEdit* credits_ = nullptr;      // Text1
    path_label* data_folder_ = nullptr;  // the open airport data
    QGroupBox* browser_ = nullptr;      // fr0
    QStackedWidget* pages_ = nullptr;   // the browser or the hint in its place
    QLabel* hint_ = nullptr;
    path_label* chosen_ = nullptr;      // Label6
    QComboBox* drives_ = nullptr;       // Drive1
    QLineEdit* typed_path_ = nullptr;   // a folder typed or pasted
    folder_tree* folders_ = nullptr;    // Dir1
    QListWidget* files_ = nullptr;      // File1
    // The three folders as they are stored (what the labels show of them
    // goes through the toolkit's shown_path), and the browser's folder.
    std::array<QString, 3> folders_chosen_;
    QString browsed_;
    int target_ = 1;
    QString pattern_;

    // 1 the simulator folder, 2 the scenery folder, 3 the open data's.
    void browse(int target);
    path_label* target_label(int target) const;
    QString& folder_of(int target);
    void set_folder(int target, const QString& folder);
    void list_files();
    void set_browser_shown(bool shown);
    void browser_ok();
    void browser_cancel();
    void save_defaults();
    void place_on_screen(const QWidget& owner);
};

// Opens the setup dialog over the main window.
void open_setup_dialog(main_window& owner);

}  // namespace zeb
