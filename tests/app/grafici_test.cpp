/*
 * Clicks the menu's chart button with wood set as the fuel, and expects eight chart showings with
 * no message box. Every modal must be form8. Each showing is grabbed, so it is painted, and its
 * title is recorded. The first and last titles must name the fuel.
 */
#include "app/forms.h"
#include "app/principmenu.h"
#include "app/program_state.h"
#include "charts/grafgen.h"
#include "platform/seams.h"

#include "seam_script.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

TEST(grafici, shows_the_eight_charts_in_the_chart_window_for_the_current_fuel)
{
    seam_script script;
    script->screen_size = [] { return QSize(1024, 768); };
    std::vector<QString> messages;
    script->message_box = [&](const QString&, const QString& text) { messages.push_back(text); };
    auto state = std::make_unique<program_state>();
    state->project.fuel_index = 4; // Legna
    form_set forms;
    const auto menu = create_forms(*state, forms);
    std::vector<QString> titles;
    script->show_modal = [&](QDialog& form) {
        EXPECT_EQ(&form, forms.form8);
        // Grabbing paints the window offscreen, so the chart drawing code runs even though nothing
        // is shown.
        form.grab();
        titles.push_back(form.windowTitle());
        return int(QDialog::Accepted);
    };
    // A click on BitBtn7 must lead to exactly the eight showings counted below.
    QTest::mouseClick(menu->BitBtn7, Qt::LeftButton);

    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(titles.size(), 8u);
    EXPECT_EQ(titles.front(), QStringLiteral("portata in massa dei fumi per Legna"));
    EXPECT_EQ(titles.back(), QStringLiteral("Pressione alimentazione in funzione della potenza al focolare per Legna"));
}
