/*
 * Checks how the forms made by create_forms work together once their modal showings are scripted
 * through the seam_script. A discontinuity choice is made in the chooser, and the choice's summary
 * must appear in the report viewer. The sizing window must save its table as RTF while the
 * calculation's report stays as it was. The locality picked by keyboard in the outdoor temperature
 * form must become the one written to the saved project record. Each test replaces show_modal or
 * save_file_name with a lambda, so it can act on a form while that form is open and then return
 * its result.
 */
#include "app/forms.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "app/report_viewer.h"
#include "input/data_entry.h"
#include "input/design_temperature_form.h"
#include "input/selection_list.h"
#include "input/sizing_window.h"

#include "form_child.h"
#include "seam_script.h"
#include "sizing_fixture.h"
#include "temp_folder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds one program state and form set per test. Members are built in declaration order, so state
// and forms must come before menu, whose initializer passes them to create_forms.
class forms_test : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs after the member initializers, so this screen size is scripted only after
        // create_forms has already built the forms.
        script->screen_size = [] { return QSize(1024, 768); };
    }

    seam_script script;
    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    form_set forms;
    std::unique_ptr<main_menu> menu = create_forms(*state, forms);
};

} // namespace

TEST_F(forms_test, a_discontinuity_choice_shows_its_summary_in_the_report_viewer)
{
    // Archive entry 4 holds a zeta of 0.75. The report must later show that code, and the
    // chimney's zeta sum must take that value.
    state->archives.discontinuity_archive[4] = {"gomito", 0.75};
    QStringList shown;
    // This handler is entered again while it runs: closing the chooser with a selection opens the
    // viewer, so the shown list grows in the order chooser title, viewer title, viewer text.
    seams().show_modal = [&](QDialog& form) {
        form.show();
        shown.push_back(form.windowTitle());
        if (&form == forms.chooser) {
            // Zero-based row 3 is picked; the expected report shows it as code 4, the entry filled
            // above.
            child<QListWidget>(*forms.chooser, "choice_list")->item(3)->setSelected(true);
            form.close();
        } else {
            shown.push_back(child<QTextEdit>(*forms.viewer, "report_text")->toPlainText());
            form.close();
        }
        return 0;
    };
    state->list.list_mode = chooser_mode::chimney_discontinuities;
    // The chooser is opened by calling the seam directly, as the menu would, after the list mode
    // has been set to chimney discontinuities.
    seams().show_modal(*forms.chooser);

    // The total prints 0.75 with one decimal as 0.8, while the stored zeta_sum at the end keeps
    // the exact 0.75.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("scelta discontinuità CAMINO"),
                                  QStringLiteral("Discontinuità selezionate CAMINO"),
                                  QStringLiteral("Progr....Cod.......descrizione......................................Numero\n"
                                                 "      1     4 gomito                                                1\n"
                                                 "Totale:   0.8")}));
    EXPECT_EQ(state->project.chimney.zeta_sum, 0.75);
}

// The sizing table is saved by the viewer's own saving, and the viewer keeps the calculation's report.
TEST_F(forms_test, the_sizing_table_is_saved_as_rtf_and_the_report_stays)
{
    state->archives = *hand_made_archive();
    state->report.lines = {{.text = "relazione del calcolo", .style = {}}};
    temp_folder folder;
    // The answer has no extension, so the saved file's name must gain ".rtf", which is the name
    // read back below.
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "tabella").string()); };
    forms.sizing->show();
    child<QPushButton>(*forms.sizing, "save_button")->click();

    // On failure, the first 40 characters are streamed so the wrong header can be seen.
    const std::string saved = folder.read("tabella.rtf");
    EXPECT_TRUE(saved.starts_with("{\\rtf1")) << saved.substr(0, 40);
    EXPECT_NE(saved.find("Dimensionamento"), std::string::npos);
    ASSERT_EQ(state->report.lines.size(), 1u);
    EXPECT_EQ(state->report.lines[0].text, "relazione del calcolo");
}

// Opened from the data entry grid, the outdoor temperature form chooses a locality by keyboard; the project saves it.
TEST_F(forms_test, the_locality_chosen_for_the_outdoor_temperature_is_the_one_saved)
{
    state->archives.climate_archive[1] = {"Agrigento", 230, 3};
    state->archives.climate_archive[2] = {"Milano", 122, -5};
    temp_folder folder;
    // Every modal shown during this test must be the temperature form, because the data-entry
    // click opens only that one.
    script->show_modal = [&](QDialog& form) {
        form.show();
        EXPECT_EQ(&form, static_cast<QDialog*>(forms.temperature));
        // Typing "Mil" and then Return picks Milano from the two localities. The form must stay
        // open, with the picked name copied into the locality field.
        QTest::keyClicks(child<QListWidget>(*forms.temperature, "locality_list"), QStringLiteral("Mil"));
        QTest::keyClick(child<QListWidget>(*forms.temperature, "locality_list"), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(child<QLineEdit>(*forms.temperature, "locality_field")->text(), QStringLiteral("Milano"));
        child<QPushButton>(*forms.temperature, "calculate_button")->click();
        child<QPushButton>(*forms.temperature, "ok_button")->click();
        // Returning the form's own result lets the data-entry form see whether the OK click
        // accepted it.
        return form.result();
    };
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "prova").string()); };
    forms.data_entry->show();
    // Before the choice the locality is Agrigento, so the saved record must show that the choice
    // replaced it.
    EXPECT_EQ(state->project.project_locality, "Agrigento");
    QTableWidget& grid = *child<QTableWidget>(*forms.data_entry, "project_grid");
    // A click on the cell at row 15, column 0 of the grid is what opens the temperature form
    // through show_modal.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(15, 0)).center());
    // Milano -5 C at 122 m, the example's site at 200 m (no whole 200 m step), less 2 + 2 C of reductions
    EXPECT_EQ(state->project.outdoor_temperature, -9.0);
    child<QPushButton>(*forms.data_entry, "save_button")->click();

    // The answer was "prova", but the file is read back as "PROVA.SVL", so saving upper-cases the
    // name and adds that extension.
    const std::string record = folder.read("PROVA.SVL");
    ASSERT_EQ(record.size(), 384u);
    // The leading byte 6 is the length of "Milano", which follows it.
    EXPECT_EQ(record.substr(240, 7), "\x06Milano") << "the locality, length first";
}
