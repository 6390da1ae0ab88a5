#pragma once
// The operations that the windows ask of the windowing toolkit, in one
// place: message boxes, the beep, the busy pointer, the file dialogs and
// modal windows. The program uses the Qt implementation; tests script one.

#include "base/message_icon.h"

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QWidget;

namespace zeb {

// The program and its version, as the build numbers it.
inline const QString program_title = QStringLiteral("Zebrune v" ZEB_VERSION);

// Yes, No and Later: a question that may also be put off. Yes, No and
// Save: the question that guards unsaved work, which can save it first.
// Escape answers No.
enum class box_buttons { ok, yes_no, yes_no_later, yes_no_save };
enum class box_answer { ok, yes, no, later, save };

struct message_request {
    QString text;
    QString caption = program_title;
    box_buttons buttons = box_buttons::ok;
    message_icon icon = message_icon::none;
    bool yes_is_default = false;
    // A second paragraph under the question: what it is about.
    QString details = {};
    // A long list (one line each) that the box keeps in a scrollable
    // details area, so that the box itself stays small.
    QString listed = {};
};

struct file_dialog_setup {
    QString title;
    QString filter_description;  // as the user reads it
    QStringList patterns;        // the files it lists
    QString default_suffix;
    QString folder;
    QString proposed_name;
    bool overwrite_prompt = false;
};

struct chosen_file {
    QString path;   // the full path
    QString title;  // the name without its folder
};

// How opening a document with its associated program ended.
enum class document_opening { opened, no_program, failed };

class toolkit {
public:
    virtual ~toolkit() = default;
    virtual box_answer message_box(QWidget* owner, const message_request& request) = 0;
    virtual void beep() = 0;
    virtual void set_busy_pointer(bool busy) = 0;
    virtual std::optional<chosen_file> open_file(QWidget* owner, const file_dialog_setup& setup) = 0;
    virtual std::optional<chosen_file> save_file(QWidget* owner, const file_dialog_setup& setup) = 0;
    // A folder chosen in the folder dialog, or nothing when cancelled.
    virtual std::optional<QString> choose_folder(QWidget* owner, const QString& title, const QString& start) = 0;
    // Shows a window modally; returns when it has closed, with its result.
    virtual int show_modal(QDialog& dialog) = 0;
    // Starts a program on its own, without a shell; false when it cannot
    // start or ends at once with a failure.
    virtual bool start_program(const QString& program, const QStringList& arguments) = 0;
    // Opens a document with the program that the system associates with
    // its kind, as Windows's shell does (ShellExecuteW with the "open"
    // verb, the path as one wide argument, never a command line).
    virtual document_opening open_document(const QString& path) = 0;
    // A path as the windows show it, in the system's own form: "C:\Scenery"
    // on Windows, where Qt hands paths over with "/"; Linux's as they are.
    // Every path a window shows goes through this.
    virtual QString shown_path(const QString& path) const;

    // A plain box with an OK button.
    void tell(QWidget* owner, const QString& text, const QString& caption = program_title,
              message_icon icon = message_icon::none)
    {
        message_box(owner, {text, caption, box_buttons::ok, icon, false});
    }
    // The same with a long list in its scrollable details area.
    void tell_listed(QWidget* owner, const QString& text, const QString& listed, const QString& caption = program_title,
                     message_icon icon = message_icon::none)
    {
        message_box(owner, {text, caption, box_buttons::ok, icon, false, {}, listed});
    }
};

// Texts of the library (Windows-1252) and of the windows.
QString from_cp1252(const std::string& text);
std::string to_cp1252(const QString& text);

}  // namespace zeb
