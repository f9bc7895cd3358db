// The interaction seams of the form tests. The test programs start with the
// strict seams: a message box, question, modal form or file question that a test did
// not script fails the test at once with what was asked, and never waits for
// a user. A seam_script scripts seams for one test and puts the strict ones
// back when it goes out of scope, also after a failed assertion.
#pragma once

#include "platform/seams.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

inline platform_seams strict_seams()
{
    platform_seams s = real_seams(); // the printer look-up asks nobody
    // The test screen's whole available area: figures do not depend on the frames the platform reports.
    s.screen_size = [] { return QGuiApplication::primaryScreen()->availableGeometry().size(); };
    s.show_modal = [](QDialog& form) {
        ADD_FAILURE() << "unscripted modal form " << form.metaObject()->className() << " \""
                      << form.windowTitle().toStdString() << '"';
        return int(QDialog::Rejected);
    };
    s.message_box = [](const QString& title, const QString& text) {
        ADD_FAILURE() << "unscripted message box \"" << title.toStdString() << "\": " << text.toStdString();
    };
    s.ask_yes_no = [](const QString& title, const QString& text) {
        ADD_FAILURE() << "unscripted question \"" << title.toStdString() << "\": " << text.toStdString();
        return false;
    };
    s.ask_yes_no_cancel = [](const QString& title, const QString& text) {
        ADD_FAILURE() << "unscripted question \"" << title.toStdString() << "\": " << text.toStdString();
        return answer::cancel;
    };
    s.open_file_name = [](const file_question& q) {
        ADD_FAILURE() << "unscripted question for a file to open: \"" << q.title.toStdString() << '"';
        return QString();
    };
    s.save_file_name = [](const file_question& q) {
        ADD_FAILURE() << "unscripted question for a file to save: \"" << q.title.toStdString() << '"';
        return QString();
    };
    s.print_dialog = [](QPrinter&, QWidget*) {
        ADD_FAILURE() << "unscripted print dialog";
        return false;
    };
    return s;
}

class seam_script {
public:
    seam_script() { seams() = strict_seams(); }
    ~seam_script() { seams() = strict_seams(); }
    seam_script(const seam_script&) = delete;
    seam_script& operator=(const seam_script&) = delete;

    platform_seams* operator->() const { return &seams(); }
};
