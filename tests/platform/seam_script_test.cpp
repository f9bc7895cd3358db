/*
 * Checks the test seams. Without a script, each message box, modal form and file question records
 * a non-fatal failure that quotes what was asked, and gives back a refusal: Rejected or an empty
 * file name. A seam_script puts those strict seams back even when a fatal assertion ends its
 * scope. The real screen size shrinks by the frame of a shown window and grows back once the
 * window is hidden.
 */
#include "seam_script.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest-spi.h>

namespace {

// FAIL() returns from the enclosing void function, so this scope ends early and the script's
// destructor runs during that return. The second test then shows the strict seams are back.
void script_then_fail_an_assertion()
{
    seam_script script;
    script->message_box = [](const QString&, const QString&) {};
    script->show_modal = [](QDialog&) { return int(QDialog::Accepted); };
    FAIL() << "assertion failed while scripted";
}

} // namespace

TEST(strict_seams, an_unscripted_question_fails_the_test_at_once_with_what_was_asked)
{
    QDialog form;
    form.setWindowTitle(QStringLiteral("Archivio canne fumarie"));
    // The failure text shows the second argument as the box's title, ahead of the message.
    EXPECT_NONFATAL_FAILURE(show_error(QStringLiteral("File cannefumarie.dat illeggibile"), QStringLiteral("Avviso")),
                            "unscripted message box \"Avviso\": File cannefumarie.dat illeggibile");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(seams().show_modal(form), QDialog::Rejected),
                            "unscripted modal form QDialog \"Archivio canne fumarie\"");
    // The strict modal seam only reports and returns Rejected, so the form is never shown.
    EXPECT_FALSE(form.isVisible());
    const file_question question{nullptr, QStringLiteral("Salva la relazione"), QString()};
    // EXPECT_NONFATAL_FAILURE matches a substring, so this fragment finds the longer "unscripted
    // question for a file to save" message.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(seams().save_file_name(question).isEmpty()),
                            "file to save: \"Salva la relazione\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(seams().open_file_name(question).isEmpty()),
                            "file to open: \"Salva la relazione\"");
}

TEST(seam_script, puts_the_strict_seams_back_even_after_a_failed_assertion)
{
    // The failing helper is kept in its own function because FAIL() needs a void function to
    // return from.
    EXPECT_FATAL_FAILURE(script_then_fail_an_assertion(), "assertion failed while scripted");
    QDialog form;
    EXPECT_NONFATAL_FAILURE(show_error(QStringLiteral("dopo lo script")), "dopo lo script");
    EXPECT_NONFATAL_FAILURE(seams().show_modal(form), "unscripted modal form");
}

// A covering form's frame fits the available area: the real screen size
// leaves room for the frame of a window already shown.
TEST(real_seams, the_screen_size_leaves_room_for_a_shown_window_frame)
{
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    QDialog shown;
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    const QMargins frame = shown.windowHandle()->frameMargins();
    // With zero margins the two sizes below would be equal, and the test could not tell a shown
    // window from none.
    ASSERT_FALSE(frame.isNull()) << "the platform reports no frame to leave room for";
    // shrunkBy takes the side margins from the width and the top and bottom from the height. For
    // example, 1920x1040 with margins 1, 30, 1, 1 gives 1918x1009.
    EXPECT_EQ(real_seams().screen_size(), available.shrunkBy(frame));
    shown.hide();
    EXPECT_EQ(real_seams().screen_size(), available);
}
