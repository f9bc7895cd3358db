/*
 * Builds the real platform_seams from Qt dialogs, message boxes, screen geometry and printer
 * queries. seams() creates one process-wide instance on first use, and a test may overwrite it
 * through the returned reference. File dialogs share a folder kept in user_settings: each accepted
 * choice writes it and the next dialog reads it.
 */
#include "platform/seams.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

namespace {

// The window manager's frame (title bar and borders) as it stands around a
// window already on screen; none before the first one is shown.
QMargins known_frame()
{
    // The first visible window with non-null frame margins decides. With none, the screen size is
    // not shrunk.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->frameMargins().isNull())
            return window->frameMargins();
    return {};
}

const QString LAST_FOLDER_KEY = QStringLiteral("file_dialogs/last_folder");
const QString ALL_FILES_FILTER = QStringLiteral("Tutti i file (*)");

// Where a file dialog opens: the folder of the last file chosen, else the
// user's documents (the home folder when there is none).
QString start_folder()
{
    const QString last = user_settings().value(LAST_FOLDER_KEY).toString();
    // A remembered folder that has since been removed, or is no longer a folder, is ignored.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Asks for a file in a dialog offering the question's type of file beside all files,
// and remembers the folder of the chosen file for the next dialog.
QString ask_file_name(const file_question& q, QFileDialog::AcceptMode mode)
{
    // The question's own type is listed first: "Progetti (*.prj)" becomes "Progetti (*.prj);;Tutti
    // i file (*)".
    const QString filter = q.filter.isEmpty() ? ALL_FILES_FILTER : q.filter + QStringLiteral(";;") + ALL_FILES_FILTER;
    QFileDialog dialog(q.parent, q.title, start_folder(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !q.confirm_overwrite);
    // The proposed name is joined to the start folder, so the dialog opens there with the name
    // already filled in.
    if (!q.proposed_name.isEmpty())
        dialog.selectFile(QDir(start_folder()).filePath(q.proposed_name));
    // Cancelling, or accepting with no selection, gives an empty name and leaves the remembered
    // folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().front();
    user_settings().setValue(LAST_FOLDER_KEY, QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace

platform_seams real_seams()
{
    platform_seams s;
    s.show_modal = [](QDialog& form) { return form.exec(); };
    s.message_box = [](const QString& title, const QString& text) {
        // The box is parented to the active window so it sits over the form that raised it; with
        // no active window it is top-level.
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
    s.ask_yes_no = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
        // No is the default button, so a stray Enter does not confirm.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    s.ask_yes_no_cancel = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        box.setDefaultButton(QMessageBox::Yes);
        // Esc answers Cancel. Any result other than Yes or No, the close box included, maps to
        // cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        const int chosen = box.exec();
        return chosen == QMessageBox::Yes ? answer::yes : chosen == QMessageBox::No ? answer::no : answer::cancel;
    };
    s.open_file_name = [](const file_question& q) { return ask_file_name(q, QFileDialog::AcceptOpen); };
    s.save_file_name = [](const file_question& q) { return ask_file_name(q, QFileDialog::AcceptSave); };
    s.screen_size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, 1024×768 is assumed. Otherwise the frame margins are
        // subtracted from the available area: 1920×1040 less a 30-pixel title bar and 1-pixel
        // borders gives 1918×1009.
        return screen ? screen->availableGeometry().size().shrunkBy(known_frame()) : QSize(1024, 768);
    };
    s.default_printer = [] { return QPrinterInfo::defaultPrinterName(); };
    s.print_dialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Stampa"));
        return dialog.exec() == QDialog::Accepted;
    };
    return s;
}

QSettings user_settings()
{
    // The organisation and application names fix where QSettings keeps the values; each call
    // returns a fresh object over the same store.
    return QSettings(QStringLiteral("sovelo"), QStringLiteral("sovelo"));
}

platform_seams& seams()
{
    // A function-local static, built on the first call and shared afterwards; tests assign to the
    // returned reference.
    static platform_seams instance = real_seams();
    return instance;
}

void show_error(const QString& text, const QString& title)
{
    seams().message_box(title, text);
}

void cover_screen(QWidget& form)
{
    const QSize size = seams().screen_size();
    form.move(0, 0); // the window frame's corner, as the user sees the form
    form.resize(size);
}

int trunc_of(double factor, int size)
{
    // The cast truncates toward zero: 0.75 × 801 = 600.75 gives 600, and -0.5 × 3 = -1.5 gives -1.
    return static_cast<int>(factor * size);
}
