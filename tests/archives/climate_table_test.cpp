/*
 * Opens the climate-archive form through the main-menu button with three archive rows filled.
 * While the form is shown, the test checks its title, layout, headings, column widths and cell
 * texts, and that no cell can be edited. Clicking OK must accept the form without changing the
 * archive or raising a message.
 */
#include "archives/climate_table.h"

#include "archive_form_fixture.h"

#include <QLineEdit>

TEST_F(archive_form_test, climate_table_shows_the_archive_read_only)
{
    auto& climate = state->archives.climate_archive;
    climate[1] = {.locality = "Agrigento", .altitude = 230, .winter_temperature = 3};
    climate[2] = {.locality = "Forl\xEC", .altitude = 34, .winter_temperature = -5.6};
    climate[200] = {.locality = "Ultima", .altitude = 1000, .winter_temperature = -12.4};
    QTableWidget& grid = *child<QTableWidget>(*forms.climate, "climate_grid");

    while_shown = [&](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Immissione dati temperature esterne di progetto"));
        expect_grid_form_layout(form, grid, *child<QPushButton>(*forms.climate, "ok_button"));
        EXPECT_EQ(grid.rowCount(), 200);
        EXPECT_EQ(headings(grid), (strings{"cod", "Città", "Alt s.l.m[m]", "T esterna [C]"}));
        EXPECT_EQ(column_widths(grid), (std::vector<int>{40, 256, 102, 102}));
        // Numbers are right-aligned in six characters and rounded to whole units, so -5.6 shows as
        // -6 and -12.4 as -12.
        EXPECT_EQ(row_texts(grid, 0), (strings{" 1", "Agrigento", "   230", "     3"}));
        EXPECT_EQ(row_texts(grid, 1), (strings{" 2", "Forlì", "    34", "    -6"}));
        // Row 3 was never set, so it shows an empty locality and zeros.
        EXPECT_EQ(row_texts(grid, 2), (strings{" 3", "", "     0", "     0"}));
        EXPECT_EQ(row_texts(grid, 199), (strings{"200", "Ultima", "  1000", "   -12"}));

        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                ASSERT_FALSE(grid.item(row, column)->flags() & Qt::ItemIsEditable) << row << "," << column;
        // Asking to edit a cell must open no line editor.
        grid.editItem(grid.item(1, 1));
        EXPECT_TRUE(grid.findChildren<QLineEdit*>().empty());

        child<QPushButton>(*forms.climate, "ok_button")->click();
    };
    click("climate_archive_button");

    EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
    EXPECT_EQ(climate[2].locality, "Forl\xEC");
    EXPECT_EQ(climate[2].winter_temperature, -5.6);
    EXPECT_TRUE(messages.empty());
}
