#include "app/forms.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "charts/chart_window.h"
#include "input/selection_list.h"
#include "platform/seams.h"

#include "form_child.h"
#include "seam_script.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The fuel list comes first; its choice (or, closed without one, the fuel
// already set) is the fuel of all eight charts.
TEST(main_menu_charts, shows_the_fuel_list_then_the_eight_charts_for_the_chosen_fuel)
{
    struct fuel_case {
        int chosen_line; // 0: the list closed without a choice
        const char* fuel_name;
    };
    for (const fuel_case c : {fuel_case{2, "gasolio"}, fuel_case{0, "Legna"}}) {
        SCOPED_TRACE(c.fuel_name);
        seam_script script;
        script->screen_size = [] { return QSize(1024, 768); };
        std::vector<QString> messages;
        script->message_box = [&](const QString&, const QString& text) { messages.push_back(text); };
        auto state = std::make_unique<program_state>();
        state->project.fuel_index = 4; // Legna
        form_set forms;
        const auto menu = create_forms(*state, forms);
        std::vector<QString> titles;
        int lists_shown = 0;
        script->show_modal = [&](QDialog& form) {
            if (&form == forms.chooser) {
                ++lists_shown;
                EXPECT_EQ(state->list.list_mode, chooser_mode::fuels);
                // Writing list_result and returning Accepted stands for the user's choice, read
                // after the chooser returns.
                state->list.list_result = static_cast<std::uint16_t>(c.chosen_line);
                return int(QDialog::Accepted);
            }
            // Every other modal must be the chart window. The chooser is expected only once,
            // before the charts.
            EXPECT_EQ(&form, forms.charts);
            // The grab paints the chart, so its drawing runs for the current fuel.
            form.grab();
            titles.push_back(form.windowTitle());
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(child<QPushButton>(*menu, "charts_button"), Qt::LeftButton);

        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(lists_shown, 1);
        ASSERT_EQ(titles.size(), 8u);
        EXPECT_EQ(titles.front(), QStringLiteral("portata in massa dei fumi per ") + c.fuel_name);
        EXPECT_EQ(titles.back(),
                  QStringLiteral("Pressione alimentazione in funzione della potenza al focolare per ") + c.fuel_name);
    }
}
