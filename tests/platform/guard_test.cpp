/*
 * Checks that guarded turns anything thrown into exactly one message box, shown through the
 * scripted message_box seam, and that on_opening runs its action only for a real opening, not for
 * a restore from minimized.
 */
#include "platform/guard.h"
#include "platform/titled_error.h"

#include "seam_script.h"

#include <gtest/gtest.h>

#include <QShowEvent>
#include <QWidget>

#include <stdexcept>
#include <vector>

struct message { QString title, text; };

TEST(guarded, turns_every_exception_into_one_message_box)
{
    seam_script script;
    std::vector<message> shown;
    // Records each box instead of showing it.
    script->message_box = [&](const QString& title, const QString& text) { shown.push_back({title, text}); };

    guarded([] { throw std::runtime_error("Divisione per zero"); });
    // The first argument becomes the box's text and the second its title; with a single argument
    // the title is MESSAGE_TITLE.
    guarded([] { throw titled_error("   -5.0", "Temperatura fumi inferiore a zero"); });
    guarded([] { throw titled_error("Calcolo interrotto: manca il camino"); });
    // Even a thrown int, not an exception class, gets a box with some text; the call that throws
    // nothing adds none, hence four boxes.
    guarded([] { throw 42; });
    guarded([] {});

    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Divisione per zero"));
    EXPECT_EQ(shown[0].title, MESSAGE_TITLE);
    EXPECT_EQ(shown[1].title, QStringLiteral("Temperatura fumi inferiore a zero"));
    EXPECT_EQ(shown[1].text, QStringLiteral("   -5.0"));
    EXPECT_EQ(shown[2].title, MESSAGE_TITLE);
    EXPECT_EQ(shown[2].text, QStringLiteral("Calcolo interrotto: manca il camino"));
    EXPECT_FALSE(shown[3].text.isEmpty());
}

// A restore from minimized sends a spontaneous show event: the form must not start afresh.
struct counting_form : QWidget {
    int openings = 0;
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        on_opening(*e, [this] { ++openings; });
    }
};

TEST(on_opening, starts_afresh_on_a_real_opening_only)
{
    counting_form form;
    form.show();
    EXPECT_EQ(form.openings, 1);
    // Minimizing and restoring is not a new opening; hiding and showing again is.
    form.showMinimized();
    form.showNormal();
    EXPECT_EQ(form.openings, 1);
    form.hide();
    form.show();
    EXPECT_EQ(form.openings, 2);
}
