/*
 * Checks that the standard Qt buttons of message boxes and button rows switch from English to
 * Italian once load_qt_translations has run. The button texts are read from fresh widgets before
 * and after loading, so each reading picks up the translator in force at that moment.
 */
#include "app/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Texts of four standard buttons: yes, no and cancel from a message box, and save from a button
// row.
struct button_texts {
    QString yes, no, cancel, save;
};

// The texts Qt gives the standard buttons of a message box and of a dialog's button row.
button_texts standard_button_texts()
{
    // New widgets are built on each call so their texts come from the translators installed at
    // that moment.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QDialogButtonBox row(QDialogButtonBox::Save);
    return {.yes = box.button(QMessageBox::Yes)->text(),
            .no = box.button(QMessageBox::No)->text(),
            .cancel = box.button(QMessageBox::Cancel)->text(),
            .save = row.button(QDialogButtonBox::Save)->text()};
}

} // namespace

TEST(qt_translations, standard_buttons_speak_italian_after_start_up)
{
    const button_texts before = standard_button_texts();
    EXPECT_EQ(before.yes, "&Yes");
    EXPECT_EQ(before.cancel, "Cancel");

    // Loading must report success, or the Italian checks below would have no meaning.
    ASSERT_TRUE(load_qt_translations(*QCoreApplication::instance()));
    const button_texts after = standard_button_texts();
    EXPECT_EQ(after.yes, "&Sì");
    EXPECT_EQ(after.no, "&No");
    EXPECT_EQ(after.cancel, "Annulla");
    EXPECT_EQ(after.save, "Salva");
}
