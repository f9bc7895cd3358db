// The interaction seams: every modal showing, message box, file-name question,
// screen-size and printer look-up of the forms goes through here, so a test
// can script them. Forms never call QDialog::exec, QMessageBox or QFileDialog.
#pragma once

#include <QSettings>
#include <QSize>
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

struct file_question {
    QWidget* parent = nullptr;
    QString title;
    QString filter; // Qt filter text of the type of file asked for, empty for none
    // Off where the caller asks itself: the name written is not always the one typed.
    bool confirm_overwrite = true;
    // The file name the dialog offers first (no folder), empty for none.
    QString proposed_name = QString();
};

enum class answer { yes, no, cancel };

struct platform_seams {
    // Shows a form modally and returns its dialog result.
    std::function<int(QDialog& form)> show_modal;
    // An error or information message box with a plain text.
    std::function<void(const QString& title, const QString& text)> message_box;
    // A question answered "Sì" (true) or "No" (false).
    std::function<bool(const QString& title, const QString& text)> ask_yes_no;
    // A question answered "Sì", "No" or "Annulla" (also Esc or the close box).
    std::function<answer(const QString& title, const QString& text)> ask_yes_no_cancel;
    // The chosen file name, empty when the user cancels. The dialogs offer
    // all files beside the question's filter and open in the folder of the
    // last file chosen, at first in the user's documents.
    std::function<QString(const file_question&)> open_file_name;
    std::function<QString(const file_question&)> save_file_name;
    // Largest client area of a form whose frame fits the screen's available
    // area (without the desktop's panels): the frame is that of a window
    // already shown, since the window manager draws the same on each.
    std::function<QSize()> screen_size;
    // Name of the default printer, empty when there is none.
    std::function<QString()> default_printer;
    // The print dialog for printer: true when the user prints, false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> print_dialog;
};

// The seams in force: the real ones unless a test replaced them.
platform_seams& seams();

// The real implementations, for a test that wants to restore them.
platform_seams real_seams();

// The user's settings of the program (dialog folders, window places, recent files).
QSettings user_settings();

// Title of the program's message boxes.
inline const QString MESSAGE_TITLE = QStringLiteral("Sovelo");

// Shows an error message through the seam.
void show_error(const QString& text, const QString& title = MESSAGE_TITLE);

// Places a form over the screen's available area: the window's frame from the
// area's corner, and the client area what the frame leaves of it once the
// window manager has framed the form.
void cover_screen(QWidget& form);

// Trunc(factor x size): truncation toward zero.
int trunc_of(double factor, int size);
