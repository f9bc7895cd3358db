#include "platform/seams.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPrinterInfo>
#include <QScreen>
#include <QWindow>

namespace {

// The window manager's frame (title bar and borders) as it stands around a
// window already on screen; none before the first one is shown.
QMargins known_frame()
{
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->frameMargins().isNull())
            return window->frameMargins();
    return {};
}

} // namespace

platform_seams real_seams()
{
    platform_seams s;
    s.show_modal = [](QDialog& form) { return form.exec(); };
    s.message_box = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
    s.ask_yes_no = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    s.ask_yes_no_cancel = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int chosen = box.exec();
        return chosen == QMessageBox::Yes ? answer::yes : chosen == QMessageBox::No ? answer::no : answer::cancel;
    };
    s.open_file_name = [](const file_question& q) {
        return QFileDialog::getOpenFileName(q.parent, q.title, QString(), q.filter);
    };
    s.save_file_name = [](const file_question& q) {
        const QFileDialog::Options options =
            q.confirm_overwrite ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
        return QFileDialog::getSaveFileName(q.parent, q.title, QString(), q.filter, nullptr, options);
    };
    s.screen_size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().size().shrunkBy(known_frame()) : QSize(1024, 768);
    };
    s.default_printer = [] { return QPrinterInfo::defaultPrinterName(); };
    return s;
}

platform_seams& seams()
{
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
    return static_cast<int>(factor * size);
}
