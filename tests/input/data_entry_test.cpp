/*
 * Tests for the data entry form, driven the way a user drives it: a fixture builds the form over
 * one shared program state and scripts every seam, so each modal showing and each file question is
 * served in order from a queue the test fills beforehand. Tests click cells, send keys or set cell
 * text. They then check the grid texts, the info panel, the messages and the copy of the project
 * that the calculation callback records each time it runs. TearDown checks that every queued step
 * was used. typed_entry, further down, types through real cell editors instead of setting item
 * text, and so waits for the window to be active first.
 */
#include "calc/project_file.h"
#include "input/data_entry.h"
#include "input/design_temperature_form.h"
#include "input/selection_list.h"
#include "input/sizing_window.h"
#include "platform/binary.h"

#include "form_child.h"
#include "project_record.h"
#include "record_field_of.h"
#include "seam_script.h"
#include "sizing_fixture.h"
#include "temp_folder.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using enum chooser_mode;

using strings = std::vector<std::string>;

// The data entry form over a 1024 x 768 screen with strict seams: every modal
// showing and file question must be scripted by the test, in order; a modal
// showing runs the script instead of the form, as the chooser's effect.
class data_entry : public testing::Test {
protected:
    // The seams are installed before form.show(), so anything the form asks of them while showing
    // already has an answer.
    void SetUp() override
    {
        // A fixed 1024 x 768 screen is what the geometry expectations of the first test rest on;
        // the last typed test replaces this lambda for each screen size it tries.
        script->screen_size = [] { return QSize(1024, 768); };
        // Messages are recorded instead of shown, so tests can check their count and exact text,
        // and can check that a run produced none.
        script->message_box = [this](const QString&, const QString& text) { messages.push_back(text.toStdString()); };
        // A modal showing with no queued step fails the test and returns 0; with one, the step
        // runs against the shown dialog and 1 is returned.
        script->show_modal = [this](QDialog& shown) {
            if (modal_script.empty()) {
                ADD_FAILURE() << "unexpected modal showing of " << shown.objectName().toStdString();
                return 0;
            }
            // The step is copied out before pop_front, because popping destroys the front element
            // the reference would point at.
            const auto step = modal_script.front();
            modal_script.pop_front();
            step(shown);
            return 1;
        };
        // One function answers both open and save questions: it records title and filter in asked,
        // then hands out the next queued name. An empty name is how tests script a cancelled
        // dialog; an empty queue fails the test and also returns an empty name.
        const auto answer = [this](const file_question& q) {
            asked.push_back({q.title.toStdString(), q.filter.toStdString()});
            if (file_answers.empty()) {
                ADD_FAILURE() << "unexpected file question " << q.title.toStdString();
                return QString();
            }
            const QString name = QString::fromStdString(file_answers.front());
            file_answers.pop_front();
            return name;
        };
        script->open_file_name = answer;
        script->save_file_name = answer;
        form.show();
    }
    // The form is hidden before the queues are checked; a step left over means the form asked
    // fewer questions or showed fewer dialogs than the test scripted.
    void TearDown() override
    {
        form.hide();
        EXPECT_TRUE(modal_script.empty()) << "scripted modal showings left";
        EXPECT_TRUE(file_answers.empty()) << "scripted file names left";
    }

    // The grid is looked up by name on every call, through child, which throws if the name matches
    // zero controls, several controls, or one that is not a QTableWidget.
    QTableWidget& grid() { return *child<QTableWidget>(form, "project_grid"); }
    // Column 0 holds the label and column 1 the value; the item is assumed to exist for every row
    // below DATA_ENTRY_ROWS.
    std::string cell(int row, int column) { return grid().item(row, column)->text().toStdString(); }
    strings row_texts(int row) { return {cell(row, 0), cell(row, 1)}; }
    // The text is set on the item directly, with no editor opened, unlike typed_entry::type_keys,
    // which goes through the keyboard.
    void type(int row, const char* text) { grid().item(row, 1)->setText(QString::fromUtf8(text)); }
    std::string memo() { return child<QPlainTextEdit>(form, "info_panel")->toPlainText().toStdString(); }

    // visualItemRect is in viewport coordinates, which is why the click is sent to the viewport
    // and not to the table itself.
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell_rect = grid().visualItemRect(grid().item(row, column));
        QTest::mouseClick(grid().viewport(), button, {}, cell_rect.center());
    }
    // The value column of the row is made current first, so the key acts on that row, as it would
    // after a user selects the cell.
    void key(int row, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        grid().setCurrentCell(row, 1);
        QTest::keyClick(&grid(), k, modifiers);
    }

    // The chooser as the test scripts it: checks the mode it was shown in and
    // leaves the result it would leave.
    void expect_chooser(chooser_mode mode, std::uint16_t result, std::function<void()> effect = {})
    {
        // The queued step checks that the shown dialog is the fixture's chooser and that the form
        // set list_mode before showing it. It then writes list_result as the chooser would leave
        // it, with 0 standing for a chooser closed without a choice. The optional effect runs
        // last, so a test can change the project as a real choice would.
        modal_script.push_back([this, mode, result, effect](QDialog& shown) {
            EXPECT_EQ(&shown, static_cast<QDialog*>(&chooser));
            EXPECT_EQ(state.list.list_mode, mode);
            state.list.list_result = result;
            if (effect)
                effect();
        });
    }

    // Declared before every form, so it is built first and destroyed after all of them, in the
    // reverse of declaration order.
    seam_script script;
    // The four parts of program state are passed to the forms' constructors below; tests read and
    // write them directly to set up cases and to check results.
    struct program {
        project_variables project;
        archive_tables archives;
        list_state list;
        report_document report;
    } state;
    // The chooser, temperature form and sizing window are declared before form, because form takes
    // them in its constructor and members are built in declaration order.
    selection_list chooser{state.project, state.archives, state.list, state.report, [](const QString&) {}};
    design_temperature_form temperature_form{state.project, state.archives};
    std::vector<project_variables> calculated; // the project as each calculation saw it
    sizing_window sizing_form{state.project, state.archives, [](const report_document&) {},
                            [](const report_document&) {}};
    // The last argument is the calculation callback: it stores a copy of the project at each run,
    // so a test sees exactly what each calculation received, not the project as it is later.
    data_entry_form form{state.project, state.archives, state.list, chooser, temperature_form, sizing_form,
                       [this] { calculated.push_back(state.project); }};
    // Steps for modal showings, consumed front first by show_modal; expect_chooser is the usual
    // way to add one.
    std::deque<std::function<void(QDialog&)>> modal_script;
    std::deque<std::string> file_answers;
    std::vector<std::pair<std::string, std::string>> asked; // title, filter
    std::vector<std::string> messages;
    // Files the tests write and read live here; one test expects it to stay empty after every
    // refused action.
    temp_folder folder;
};

// Label and value texts of all 23 rows as every opening shows them, compared character for
// character, spacing and case included. Values are right aligned by leading spaces, as "  1200" in
// a field of six. Rows 3 to 5 (fuel, flue pipe and chimney section) are the chosen rows.
const strings example_rows[DATA_ENTRY_ROWS] = {
    {"potenza al focolare   [kw] :", "  1200"},
    {"eccesso aria %             :", "20.0"},
    {"temperatura fumi [°C]   :", "210.0"},
    {"Combustibile     :", "gasolio"},
    {"tipo canale da fumo[circ] ", "  4"},
    {"tipo camino        [circ]       ", "  3"},
    {"pressione alimentazione generatore     [pa]:", "10.0"},
    {"Pressione alimentazione aria comburente[pa] :", " 10.0"},
    {"altezza efficace canale di fumo[m]:", "  1"},
    {"altezza efficace camino        [m]:", "  16.0"},
    {"Lunghezza canale di fumo       [m]:", "   3.4"},
    {"Lunghezza camino               [m]:", "  16.0"},
    {"coefficiente perd conc canale fumo:", "  0.0"},
    {"coefficiente perd conc camino    :", "  0.0"},
    {"COEFFICIENTE PERDITA COMIGNOLO:", "  2.0"},
    {"Temperatura esterna               [°C]:", " 15.0"},
    {"Temperatura esterna canale di fumo[°C]:", " 15.0"},
    {"Temperatura esterna camino        [°C]:", " 15.0"},
    {"Fattore di sicurezza SE:", "  1.0"},
    {"Fattore di sicurezza SH:", "  1.0"},
    {"Frazione canale fumo esterna %:", "    0"},
    {"Frazione camino      esterna %:", "  100"},
    {"Sezione netta uscita dal generatore m²:", "  0.1960"},
};

// The panel text after each opening; left clicks that only toggle a row leave it unchanged.
const std::string PANEL = "cliccando sule righe con il tasto destro del mouse :informazioni";

} // namespace

// The same checks run on two openings, and the second follows a round of edits, so any change the
// first opening leaves behind shows up as a failure.
TEST_F(data_entry, every_opening_lays_out_the_form_and_shows_the_example_project)
{
    for (int opening = 1; opening <= 2; ++opening) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("IMMISSIONE DATI"));
        EXPECT_EQ(form.geometry().size(), QSize(1024, 768));
        EXPECT_EQ(grid().geometry(), QRect(1, 1, 716, 698));
        EXPECT_EQ(grid().columnWidth(0), 512);
        EXPECT_EQ(grid().columnWidth(1), grid().viewport()->width() - 512); // what the labels leave
        EXPECT_EQ(grid().rowHeight(22), 24);
        // The buttons stand in a column at x 721 with 5 px gaps: the panel ends at 5 + 307 = 312
        // and Calcola starts at 317, then 317 + 40 + 5 = 362 for Salva and 407 for Leggi. Uscita
        // is 39 px high and ends at 658.
        EXPECT_EQ(child<QPlainTextEdit>(form, "info_panel")->geometry(), QRect(721, 5, 256, 307));
        EXPECT_EQ(child<QPushButton>(form, "calculate_button")->geometry(), QRect(721, 317, 256, 40));
        EXPECT_EQ(child<QPushButton>(form, "save_button")->geometry(), QRect(721, 362, 256, 40));
        EXPECT_EQ(child<QPushButton>(form, "load_button")->geometry(), QRect(721, 407, 256, 40));
        EXPECT_EQ(child<QPushButton>(form, "exit_button")->geometry(), QRect(721, 619, 256, 39));
        const strings captions = {child<QPushButton>(form, "calculate_button")->text().toStdString(),
                                  child<QPushButton>(form, "save_button")->text().toStdString(),
                                  child<QPushButton>(form, "load_button")->text().toStdString(),
                                  child<QPushButton>(form, "exit_button")->text().toStdString()};
        EXPECT_EQ(captions, (strings{"&Calcola", "&Salva i dati", "&Leggi i dati", "&Uscita"}));
        EXPECT_EQ(memo(), PANEL);
        for (int row = 0; row < DATA_ENTRY_ROWS; ++row)
            EXPECT_EQ(row_texts(row), example_rows[row]) << "opening " << opening << " row " << row;
        for (int row = 0; row < DATA_ENTRY_ROWS; ++row) {
            EXPECT_FALSE(grid().item(row, 0)->flags() & Qt::ItemIsEditable) << row;
            // Fuel and sections are chosen, never typed.
            const bool chosen = row >= 3 && row <= 5;
            EXPECT_EQ(bool(grid().item(row, 1)->flags() & Qt::ItemIsEditable), !chosen) << row;
        }

        // What the first opening changes is gone at the next.
        type(2, "999");
        click(0, 0);
        click(1, 0);
        state.project.pipe.code = 150;
        // After these edits, leaving asks yes/no/cancel; "no" lets the form close without saving,
        // so no file question needs a scripted answer.
        script->ask_yes_no_cancel = [](const QString&, const QString&) { return answer::no; };
        child<QPushButton>(form, "exit_button")->click();
        EXPECT_FALSE(form.isVisible());
        form.show();
    }
}

// Every row is right clicked in both columns, and each click replaces the panel text.
TEST_F(data_entry, a_right_click_shows_the_row_help_and_changes_nothing)
{
    const std::map<int, std::string> help = {
        {0, "cliccando sulla 1 colonna:commuta fra potenza al focolare e portata massica dei fumi"},
        {1, "cliccando sulla 1 colonna:commuta tra CO2% ed eccesso aria"},
        {3, "cliccando sulla 1 o 2 colonnna:scelta combustibile"},
        {4, "cliccando sulla 1 colonna:scelta tipologia canale di fumo[a sezione circolare o rettangolare], "
            "cliccando sulla 2 colonna:scelta archivio canne fumarie"},
        {5, "cliccando sulla 1 colonna:scelta tipologia camino[a sezione circolare o rettangolare], cliccando "
            "sulla 2 colonna:scelta archivio canne fumarie"},
        {6, "cliccando sulla 1 colonna:calcolo pressione alimentazione generatore in base ai grafici"},
        {7, "scelta pressione alimentazione aria"},
        {12, "cliccando sulla 1 colonna:scelta discontinuita canale di fumo"},
        {13, "cliccando sulla 1 colonna:scelta discontinuita camino"},
        {14, "cliccando sulla 1 colonna:scelta discontinuita comignolo"},
        {15, "scelta temperatura esterna(cliccando sulla prima colonna)"},
    };
    // Rows without an entry in help must show a text longer than 40 characters that contains '['.
    for (int row = 0; row < DATA_ENTRY_ROWS; ++row)
        for (int column : {0, 1}) {
            click(row, column, Qt::RightButton);
            if (help.contains(row))
                EXPECT_EQ(memo(), help.at(row)) << row << "," << column;
            else // the other rows explain themselves with their unit
                EXPECT_TRUE(memo().find('[') != std::string::npos && memo().size() > 40) << row << ": " << memo();
        }
    // The right clicks must leave every cell as filled and must not switch row 0 to mass flow or
    // row 1 to CO2.
    for (int row = 0; row < DATA_ENTRY_ROWS; ++row)
        EXPECT_EQ(row_texts(row), example_rows[row]) << row;
    EXPECT_EQ(state.project.mass_flow_given, 0);
    EXPECT_EQ(state.project.co2_given, 0);
}

// Each step left clicks a label and checks the four rows that can toggle. Row 0 swaps heat input
// and mass flow, shown rounded: 1850.4 becomes "  1850". Row 1 swaps excess air and CO2, and the
// value shown after the round trip is 50.0, not the typed 33. Rows 4 and 5 swap only the shape tag
// in the label, not the code.
TEST_F(data_entry, label_clicks_toggle_what_a_row_means)
{
    state.project.mass_flow_kgh = 1850.4;
    type(0, "999");
    type(1, "33");
    struct toggle_step {
        int row;
        strings row0, row1, row4, row5;
    };
    const toggle_step steps[] = {
        {0, {"portata massica fumi[kg/h] :", "  1850"}, {"eccesso aria %             :", "33"},
         {"tipo canale da fumo[circ] ", "  4"}, {"tipo camino        [circ]       ", "  3"}},
        {0, {"potenza al focolare   [kw] :", "   999"}, {"eccesso aria %             :", "33"},
         {"tipo canale da fumo[circ] ", "  4"}, {"tipo camino        [circ]       ", "  3"}},
        {1, {"potenza al focolare   [kw] :", "   999"}, {"CO2  %          :", "7.0"},
         {"tipo canale da fumo[circ] ", "  4"}, {"tipo camino        [circ]       ", "  3"}},
        {1, {"potenza al focolare   [kw] :", "   999"}, {"eccesso aria %          :", "50.0"},
         {"tipo canale da fumo[circ] ", "  4"}, {"tipo camino        [circ]       ", "  3"}},
        {4, {"potenza al focolare   [kw] :", "   999"}, {"eccesso aria %          :", "50.0"},
         {"tipo canale da fumo[rett] ", "  4"}, {"tipo camino        [circ]       ", "  3"}},
        {5, {"potenza al focolare   [kw] :", "   999"}, {"eccesso aria %          :", "50.0"},
         {"tipo canale da fumo[rett] ", "  4"}, {"tipo camino        [rett]       ", "  3"}},
    };
    for (const toggle_step& s : steps) {
        click(s.row, 0);
        EXPECT_EQ(row_texts(0), s.row0) << "after row " << s.row;
        EXPECT_EQ(row_texts(1), s.row1) << "after row " << s.row;
        EXPECT_EQ(row_texts(4), s.row4) << "after row " << s.row;
        EXPECT_EQ(row_texts(5), s.row5) << "after row " << s.row;
        EXPECT_EQ(memo(), PANEL);
    }
    // Rows 0 and 1 were toggled twice and are back to their first meaning; rows 4 and 5 were
    // toggled once and are now rectangular.
    EXPECT_EQ(state.project.mass_flow_given, 0);
    EXPECT_EQ(state.project.co2_given, 0);
    EXPECT_EQ(state.project.pipe.shape, 1);
    EXPECT_EQ(state.project.chimney.shape, 1);
    EXPECT_EQ(state.project.heat_input, 999); // the typed 999 stays with the heat input
    // read_grid stores what row 1 shows, so excess_air becomes 50 and not the 33 typed before the
    // toggles.
    form.read_grid();
    EXPECT_EQ(state.project.excess_air, 50);
}

// The cases run in order on one form, so each starts from what the previous ones left. F4 or
// Alt+Down on row 0 toggles it to mass flow, showing "     0", and Ctrl+T on row 0 later keeps it.
// Ctrl+T on row 5 makes it rectangular, so the F4 after it opens the rectangular chooser, and
// result 3 shows as "103". Row 8 takes no key action.
TEST_F(data_entry, keys_do_what_the_left_click_on_the_row_does)
{
    struct key_case {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        chooser_mode chooser; // none: no chooser
        strings row_after;
    };
    const key_case cases[] = {
        {0, Qt::Key_F4, Qt::NoModifier, none, {"portata massica fumi[kg/h] :", "     0"}},
        {1, Qt::Key_Down, Qt::AltModifier, none, {"CO2  %          :", "7.0"}},
        {3, Qt::Key_F4, Qt::NoModifier, fuels, {"Combustibile     :", "Gpl"}},
        {4, Qt::Key_Down, Qt::AltModifier, round_pipe_sections, {"tipo canale da fumo[circ] ", "  3"}},
        {4, Qt::Key_T, Qt::ControlModifier, none, {"tipo canale da fumo[rett] ", "  3"}},
        {5, Qt::Key_T, Qt::ControlModifier, none, {"tipo camino        [rett]       ", "  3"}},
        {5, Qt::Key_F4, Qt::NoModifier, rectangular_chimney_sections, {"tipo camino        [rett]       ", "103"}},
        {12, Qt::Key_F4, Qt::NoModifier, pipe_discontinuities, {"coefficiente perd conc canale fumo:", "    0.0"}},
        {13, Qt::Key_Down, Qt::AltModifier, chimney_discontinuities, {"coefficiente perd conc camino    :", "    0.0"}},
        {14, Qt::Key_F4, Qt::NoModifier, caps, {"COEFFICIENTE PERDITA COMIGNOLO:", "    0.0"}},
        {8, Qt::Key_F4, Qt::NoModifier, none, {"altezza efficace canale di fumo[m]:", "  1"}},
        {0, Qt::Key_T, Qt::ControlModifier, none, {"portata massica fumi[kg/h] :", "     0"}},
    };
    for (const key_case& c : cases) {
        if (c.chooser != none)
            expect_chooser(c.chooser, 3);
        key(c.row, c.key, c.modifiers);
        // An empty queue proves that the expected chooser was shown, and only that one.
        EXPECT_TRUE(modal_script.empty()) << "row " << c.row;
        EXPECT_EQ(row_texts(c.row), c.row_after) << "row " << c.row;
    }
    // F4 on row 15 shows the temperature form; TearDown checks that this step was used.
    modal_script.push_back([this](QDialog& shown) { EXPECT_EQ(&shown, static_cast<QDialog*>(&temperature_form)); });
    key(15, Qt::Key_F4);
}

// Each case reopens the form, which brings back the example project (pipe 4, chimney 3, fuel 2,
// "gasolio"); the shape is then set so the chooser opens in the expected mode. Result 3 gives code
// 3 in a round mode and 103 in a rectangular one, while 0 keeps the code already held. Fuel 4
// shows as "Gas naturale". Row 3 opens the fuel chooser from either column.
TEST_F(data_entry, choices_set_the_project_and_a_chooser_closed_without_a_choice_keeps_it)
{
    struct choice_case {
        int row, column;
        bool rectangular;
        chooser_mode mode;
        std::uint16_t result;
        word pipe_code, chimney_code, fuel;
        std::string shown;
    };
    const choice_case cases[] = {
        {4, 1, false, round_pipe_sections, 3, 3, 3, 2, "  3"},
        {4, 1, true, rectangular_pipe_sections, 3, 103, 3, 2, "103"},
        {4, 1, true, rectangular_pipe_sections, 0, 4, 3, 2, "  4"},
        {4, 1, false, round_pipe_sections, 0, 4, 3, 2, "  4"},
        {5, 1, true, rectangular_chimney_sections, 3, 4, 103, 2, "103"},
        {5, 1, false, round_chimney_sections, 0, 4, 3, 2, "  3"},
        {5, 1, true, rectangular_chimney_sections, 0, 4, 3, 2, "  3"},
        {3, 0, false, fuels, 4, 4, 3, 4, "Gas naturale"},
        {3, 1, false, fuels, 0, 4, 3, 2, "gasolio"},
    };
    for (const choice_case& c : cases) {
        form.hide();
        form.show();
        state.project.pipe.shape = state.project.chimney.shape = c.rectangular ? 1 : 0;
        expect_chooser(c.mode, c.result);
        click(c.row, c.column);
        EXPECT_EQ(state.project.pipe.code, c.pipe_code) << c.row << " mode " << static_cast<int>(c.mode) << " result " << c.result;
        EXPECT_EQ(state.project.chimney.code, c.chimney_code) << c.row << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(state.project.fuel, c.fuel) << c.row << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(cell(c.row, 1), c.shown) << c.row << " mode " << static_cast<int>(c.mode);
    }
}

// Exact values written by the choosers and the temperature form are shown rounded to one decimal,
// 2.75 as "    2.8" and -3.25 as " -3.3", yet the calculation must receive the exact values, not
// the rounded text of the unedited cells.
TEST_F(data_entry, chosen_sums_and_temperatures_reach_the_calculation_exactly)
{
    expect_chooser(pipe_discontinuities, 2, [this] { state.project.pipe.zeta_sum = 2.75; });
    click(12, 0);
    expect_chooser(chimney_discontinuities, 5, [this] { state.project.chimney.zeta_sum = 0.05; });
    click(13, 0);
    expect_chooser(caps, 9, [this] {
        state.project.cap_zeta = 1.25;
        state.project.cap_pressure_loss = 9;
    });
    click(14, 0);
    // Row 15 opens the temperature form, and the step sets the temperature as that form would.
    modal_script.push_back([this](QDialog&) { state.project.outdoor_temperature = -3.25; });
    click(15, 0);
    EXPECT_EQ(row_texts(12), (strings{"coefficiente perd conc canale fumo:", "    2.8"}));
    EXPECT_EQ(row_texts(13), (strings{"coefficiente perd conc camino    :", "    0.1"}));
    EXPECT_EQ(row_texts(14), (strings{"COEFFICIENTE PERDITA COMIGNOLO:", "    1.3"}));
    EXPECT_EQ(row_texts(15), (strings{"Temperatura esterna               [°C]:", " -3.3"}));
    child<QPushButton>(form, "calculate_button")->click();
    ASSERT_EQ(calculated.size(), 1u);
    EXPECT_EQ(calculated[0].pipe.zeta_sum, 2.75);
    EXPECT_EQ(calculated[0].chimney.zeta_sum, 0.05);
    // The calculation receives cap_pressure_loss equal to the 1.25 of the cap row, not the 9 the
    // chooser effect wrote into cap_pressure_loss.
    EXPECT_EQ(calculated[0].cap_pressure_loss, 1.25);
    EXPECT_EQ(calculated[0].outdoor_temperature, -3.25);
}

// A left click on the row 6 label fills in the supply pressure from the fuel shown in row 3 and
// the heat input in row 0. Oil at 1200 kW gives 14, so 1400 / 22 = 63.636, shown as " 63.6".
// read_grid must then store the unrounded quotient, which EXPECT_DOUBLE_EQ checks.
TEST_F(data_entry, the_supply_pressure_proposal_uses_the_fuel_shown)
{
    struct proposal_case {
        std::uint16_t fuel; // chosen in row 3
        const char* heat;   // typed in row 0, nullptr: left as filled
        double mass_flow_shown; // kg/h shown in row 0, 0: the heat input is shown
        std::string shown;
        double pressure;    // Pa, from the supply table by hand
        double heat_input;  // what heat_input holds afterwards
    };
    const proposal_case cases[] = {
        {1, nullptr, 0, " 77.3", 1700.0 / 22, 1200}, // solid fuels: 17 at 1200 kW
        {2, nullptr, 0, " 63.6", 1400.0 / 22, 1200}, // oil: 14 at 1200 kW
        {4, "600", 0, " 54.5", 1200.0 / 22, 600},    // gas: 12 at 600 kW
        {5, nullptr, 120, " 31.8", 700.0 / 22, 120}, // the mass flow taken as heat input: 7 at 120 kW
    };
    // Reopening restores the example project between cases, so each case chooses its fuel afresh.
    for (const proposal_case& c : cases) {
        form.hide();
        form.show();
        expect_chooser(fuels, c.fuel);
        click(3, 1);
        // With row 0 toggled to mass flow, the 120 kg/h shown is the value the proposal takes as
        // heat input.
        if (c.mass_flow_shown != 0) {
            state.project.mass_flow_kgh = c.mass_flow_shown;
            click(0, 0);
        }
        if (c.heat)
            type(0, c.heat);
        click(6, 0);
        EXPECT_EQ(row_texts(6), (strings{"pressione alimentazione generatore     [pa]:", c.shown})) << c.fuel;
        EXPECT_EQ(state.project.heat_input, c.heat_input) << c.fuel;
        form.read_grid();
        EXPECT_DOUBLE_EQ(state.project.generator_pressure, c.pressure) << c.fuel;
    }
}

// P.SVL is loaded with no yes/no/cancel scripted, since nothing was edited yet. Unedited cells
// must pass the loaded values through exactly: 1.4 shows as "  1" and 1234.56 as "  1235", yet the
// first calculation's record bytes equal the stored ones. Edited cells are read as typed, and the
// empty row 22 reads as 0. The third calculation, with nothing new typed, must match the second
// byte for byte.
TEST_F(data_entry, unchanged_cells_keep_the_loaded_values_and_edited_cells_are_read_as_typed)
{
    project_variables stored;
    set_default_project(stored);
    stored.pipe.effective_height = 1.4;
    stored.heat_input = 1234.56;
    stored.excess_air = 17.25;
    stored.chimney.length = 1.0 / 3;
    stored.generator_outlet_area = 0.123456;
    stored.cap_pressure_loss = 2.0;
    folder.write("P.SVL", project_record(stored));
    file_answers.push_back((folder / "P.SVL").string());
    child<QPushButton>(form, "load_button")->click();
    EXPECT_EQ(cell(8, 1), "  1");
    EXPECT_EQ(cell(0, 1), "  1235");

    child<QPushButton>(form, "calculate_button")->click();
    type(8, " 2.5");
    type(22, "");
    child<QPushButton>(form, "calculate_button")->click();
    child<QPushButton>(form, "calculate_button")->click();
    ASSERT_EQ(calculated.size(), 3u);
    EXPECT_EQ(project_record_bytes(calculated[0]), project_record_bytes(stored));
    EXPECT_EQ(calculated[1].pipe.effective_height, 2.5);
    EXPECT_EQ(calculated[1].generator_outlet_area, 0);
    EXPECT_EQ(calculated[1].heat_input, 1234.56);
    EXPECT_EQ(project_record_bytes(calculated[2]), project_record_bytes(calculated[1]));
    EXPECT_TRUE(messages.empty());
}

// The name "prova" is given without an extension, and the file appears as PROVA.SVL, upper case
// with .SVL added.
TEST_F(data_entry, save_reads_the_grid_and_writes_the_named_file)
{
    type(18, "1.5");
    type(19, "1.2");
    file_answers.push_back((folder / "prova").string());
    child<QPushButton>(form, "save_button")->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "il nome del file non deve avere l'estensione");
    EXPECT_EQ(asked[0].second, "progetti sovelo (*.svl)");
    const std::string record = folder.read("PROVA.SVL");
    ASSERT_EQ(record.size(), PROJECT_RECORD_SIZE);
    project_variables saved;
    read_project_record(saved, record, "PROVA.SVL");
    EXPECT_EQ(saved.safety_factor_se, 1.5);
    EXPECT_EQ(saved.safety_factor_sh, 1.2);
    // Row 14, the cap row, is read into cap_pressure_loss.
    EXPECT_EQ(saved.cap_pressure_loss, 2.0); // the cap row
    EXPECT_TRUE(messages.empty());
}

// A cancelled load after edits leaves the typed cell. The two broken records are then the current
// project with the chimney shape word set to 300 at its offset in the record layout, and the same
// bytes one short of PROJECT_RECORD_SIZE. Each must give exactly one message naming the file and
// leave both project bytes and grid untouched.
TEST_F(data_entry, load_refills_the_grid_and_a_failing_load_keeps_project_and_grid)
{
    type(2, "333");
    script->ask_yes_no_cancel = [](const QString&, const QString&) { return answer::no; };
    file_answers.push_back(""); // cancelled: nothing changes
    child<QPushButton>(form, "load_button")->click();
    EXPECT_EQ(cell(2, 1), "333");

    std::string bad = project_record(state.project);
    put_word(bad.data() + field_of(project_record_layout(), &project_variables::chimney, &section_state::shape).offset, 300);
    folder.write("BAD.SVL", bad);
    folder.write("SHORT.SVL", bad.substr(0, PROJECT_RECORD_SIZE - 1));
    for (const char* name : {"BAD.SVL", "SHORT.SVL"}) {
        type(2, "333");
        const std::string before = project_record_bytes(state.project);
        file_answers.push_back((folder / name).string());
        child<QPushButton>(form, "load_button")->click();
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_NE(messages[0].find(name), std::string::npos) << messages[0];
        messages.clear();
        EXPECT_EQ(project_record_bytes(state.project), before) << name;
        EXPECT_EQ(cell(2, 1), "333") << name;
    }
}

// The sizing button stands 5 px under Leggi, at 407 + 40 + 5 = 452, and the exit button does not
// move. Its help comes from a context menu event sent straight to the button, not from a grid
// cell.
TEST_F(data_entry, dimensiona_reads_the_grid_and_usa_sets_rows_4_and_5)
{
    EXPECT_EQ(child<QPushButton>(form, "sizing_button")->text(), "&Dimensiona");
    // Under "&Leggi i dati", 5 px apart.
    EXPECT_EQ(child<QPushButton>(form, "sizing_button")->geometry(), QRect(721, 452, 256, 40));
    EXPECT_EQ(child<QPushButton>(form, "exit_button")->geometry(), QRect(721, 619, 256, 39));

    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  child<QPushButton>(form, "sizing_button")->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(child<QPushButton>(form, "sizing_button"), &right_click);
    EXPECT_TRUE(memo().starts_with("Dimensiona: prova come camino ogni sezione")) << memo();

    // The step casts the shown dialog to sizing_window, and dynamic_cast on a reference throws if
    // another dialog is shown. It then selects the row whose first column reads "101" and presses
    // use. An ASSERT inside the lambda ends only the lambda, so a missing row skips the click and
    // the checks below fail.
    state.archives = *hand_made_archive();
    type(9, "30"); // chimney effective height
    modal_script.push_back([this](QDialog& shown) {
        auto& sizing = dynamic_cast<sizing_window&>(shown);
        EXPECT_EQ(state.project.chimney.effective_height, 30); // the search sees the grid as typed
        sizing.show();
        QTableWidget& table = *child<QTableWidget>(sizing, "section_table");
        for (int r = 0; r < table.rowCount(); ++r)
            if (table.item(r, 0)->text() == "101")
                table.selectRow(r);
        ASSERT_EQ(table.item(table.currentRow(), 0)->text(), "101");
        child<QPushButton>(sizing, "use_button")->click();
    });
    child<QPushButton>(form, "sizing_button")->click();

    // Using the section sets the chimney code and rectangular shape; row 5 shows "101", while row
    // 4 and the typed row 9 keep what they showed.
    EXPECT_EQ(state.project.chimney.code, SQUARE_210);
    EXPECT_EQ(state.project.chimney.shape, 1);
    EXPECT_EQ(row_texts(5), (strings{"tipo camino        [rett]       ", "101"}));
    EXPECT_EQ(row_texts(4), (strings{"tipo canale da fumo[circ] ", "  4"})); // the flue pipe kept
    EXPECT_EQ(cell(9, 1), "30"); // what was typed stays
    EXPECT_TRUE(messages.empty());
}

namespace {

// Typing through the keyboard: the first key opens the cell's editor, the
// others go to the editor, as they do for a user.
class typed_entry : public data_entry {
protected:
    // Key clicks reach the cell editor only in an active window; an ASSERT failing in SetUp skips
    // the test body.
    void SetUp() override
    {
        data_entry::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The visible QLineEdit under the viewport is the open cell editor; nullptr means no cell is
    // being edited.
    QLineEdit* editor()
    {
        for (QLineEdit* e : grid().viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // The editor is looked up again for every character: the first key goes to the grid, which
    // opens the editor, and the rest must go to that editor. No Enter is sent, so the editor is
    // normally still open afterwards.
    void type_keys(int row, const QString& text)
    {
        grid().setCurrentCell(row, 1);
        grid().setFocus();
        for (const QChar c : text) {
            QWidget* target = editor() ? static_cast<QWidget*>(editor()) : &grid();
            QTest::keyClicks(target, QString(c));
        }
    }
    // Sent to the open editor when there is one, otherwise to the grid.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = editor() ? static_cast<QWidget*>(editor()) : &grid();
        QTest::keyClick(target, k, modifiers);
        // The editor confirms Enter through the event queue.
        QCoreApplication::processEvents();
    }
    // Hide and show give a fresh opening; waiting for activation again keeps the next keys from
    // being lost.
    void reopen()
    {
        form.hide();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

} // namespace

// "24" is typed into row 0 and the editor is left open; each way of leaving must commit it to the
// cell and to the project that the next calculation sees.
TEST_F(typed_entry, a_typed_row_keeps_its_value_however_the_cell_is_left)
{
    struct leaving {
        const char* how;
        std::function<void()> leave;
    };
    const leaving ways[] = {
        {"click on another cell", [&] { click(2, 1); }},
        {"Enter, then a click on another cell", [&] { press(Qt::Key_Return); click(9, 1); }},
        {"Tab, then a toggle of row 1", [&] { press(Qt::Key_Tab); click(1, 0); }},
        {"the fuel chooser opened", [&] { expect_chooser(fuels, 4); click(3, 1); }},
        {"a section chosen by F4", [&] { press(Qt::Key_Return); expect_chooser(round_chimney_sections, 2); key(5, Qt::Key_F4); }},
        {"the outdoor temperature form", [&] { press(Qt::Key_Return); modal_script.push_back([](QDialog&) {}); click(15, 0); }},
        {"the Alt key of a button", [&] {
             // Alt+C triggers the "&Calcola" mnemonic while the editor has focus, so this way
             // itself runs a calculation before the test clicks the button; calculated.back()
             // checks the last one.
             QTest::keyClick(editor(), Qt::Key_C, Qt::AltModifier);
             QTest::qWait(300); // the button's click shows after its animation
         }},
    };
    for (const leaving& w : ways) {
        reopen();
        type_keys(0, "24");
        w.leave();
        EXPECT_EQ(cell(0, 1), "24") << w.how;
        child<QPushButton>(form, "calculate_button")->click();
        ASSERT_FALSE(calculated.empty()) << w.how;
        EXPECT_EQ(calculated.back().heat_input, 24) << w.how;
        EXPECT_TRUE(messages.empty()) << w.how;
    }
}

TEST_F(typed_entry, the_supply_pressure_proposal_uses_the_heat_input_typed)
{
    type_keys(0, "24");
    press(Qt::Key_Return);
    expect_chooser(fuels, 4); // natural gas
    click(3, 1);
    // The proposal must read the "24" committed by Enter, not the 1200 the example filled in.
    click(6, 0);
    EXPECT_EQ(state.project.heat_input, 24);
    EXPECT_EQ(cell(0, 1), "24");
    // Gas at 24 kW, by hand: (2.8 + (24 - 12) / (120 - 12) x (6 - 2.8)) x 100 / 22 = 14.34 Pa (63.6 at 1200 kW).
    EXPECT_EQ(row_texts(6), (strings{"pressione alimentazione generatore     [pa]:", " 14.3"}));
}

// "9,5" stays in an open editor while a chooser is used and the window is minimized and restored;
// both typed rows must survive, and the comma must read as a decimal separator.
TEST_F(typed_entry, a_minimize_and_restore_keeps_what_was_typed)
{
    type_keys(0, "24");
    press(Qt::Key_Return);
    type_keys(11, "9,5");
    expect_chooser(round_pipe_sections, 2);
    click(4, 1);
    form.showMinimized();
    QCoreApplication::processEvents();
    form.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, 1), "24");
    EXPECT_EQ(cell(11, 1), "9,5");
    EXPECT_EQ(state.project.pipe.code, 2);
    child<QPushButton>(form, "calculate_button")->click();
    ASSERT_EQ(calculated.size(), 1u);
    EXPECT_EQ(calculated[0].heat_input, 24);
    EXPECT_EQ(calculated[0].chimney.length, 9.5);
}

// Typing into rows 3 to 5 changes neither the text nor the unsaved-edits state.
TEST_F(typed_entry, the_chosen_rows_take_no_typing)
{
    for (int row : {3, 4, 5}) {
        const std::string before = cell(row, 1);
        type_keys(row, "7");
        press(Qt::Key_Return);
        EXPECT_EQ(cell(row, 1), before) << row;
    }
    EXPECT_FALSE(form.has_unsaved_edits());
}

// Each refusal quotes the label with runs of spaces collapsed and without the colon, and quotes
// the typed text trimmed, so " nove " appears as "nove". Moving the current cell to row 2 before
// the action shows that the refusal itself selects the refused cell. No file question, chooser or
// sizing window is scripted, so the refused action must stop before any of them.
TEST_F(typed_entry, a_number_is_read_with_either_separator_and_other_text_is_refused)
{
    type_keys(11, "9,5");
    press(Qt::Key_Return);
    child<QPushButton>(form, "calculate_button")->click();
    ASSERT_EQ(calculated.size(), 1u);
    EXPECT_EQ(calculated[0].chimney.length, 9.5);

    struct refusal {
        int row;
        const char* typed;
        std::function<void()> action;
        std::string message;
    };
    const refusal cases[] = {
        {11, " nove ", [&] { child<QPushButton>(form, "calculate_button")->click(); },
         "Valore non numerico nella riga \"Lunghezza camino [m]\": \"nove\""},
        {18, "1.5x", [&] { child<QPushButton>(form, "save_button")->click(); },
         "Valore non numerico nella riga \"Fattore di sicurezza SE\": \"1.5x\""},
        {0, "ventiquattro", [&] { click(6, 0); },
         "Valore non numerico nella riga \"potenza al focolare [kw]\": \"ventiquattro\""},
        {22, "0,1,2", [&] { child<QPushButton>(form, "sizing_button")->click(); },
         "Valore non numerico nella riga \"Sezione netta uscita dal generatore m²\": \"0,1,2\""},
    };
    for (const refusal& c : cases) {
        reopen();
        const std::string project_before = project_record_bytes(state.project);
        type_keys(c.row, c.typed);
        press(Qt::Key_Return);
        grid().setCurrentCell(2, 1);
        c.action(); // nothing scripted: no file, no chooser, no sizing window
        ASSERT_EQ(messages.size(), 1u) << c.typed;
        EXPECT_EQ(messages[0], c.message);
        messages.clear();
        EXPECT_EQ(grid().currentRow(), c.row) << "the refused cell is selected";
        EXPECT_EQ(grid().currentColumn(), 1);
        EXPECT_EQ(project_record_bytes(state.project), project_before) << c.typed;
    }
    // Only the valid "9,5" run reached the calculation, and no refused save wrote a file.
    EXPECT_EQ(calculated.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Every way of leaving is tried with each answer to the save question. With nothing typed, leaving
// asks nothing and closes the form. Cancel keeps the form; no closes it. Yes followed by a
// cancelled save dialog keeps it, and yes with "kept" writes KEPT.SVL and closes.
TEST_F(typed_entry, leaving_with_unsaved_edits_asks_to_save_them)
{
    struct leave_case {
        const char* how;
        std::function<void()> leave;
    };
    const leave_case ways[] = {
        {"Uscita", [&] { child<QPushButton>(form, "exit_button")->click(); }},
        {"Esc", [&] { QTest::keyClick(&grid(), Qt::Key_Escape); }},
        {"close box", [&] { form.close(); }},
    };
    struct answer_case {
        answer given;
        const char* file; // the name given to the save question, nullptr: not asked
        bool leaves;
    };
    const answer_case answers[] = {
        {answer::cancel, nullptr, false},
        {answer::no, nullptr, true},
        {answer::yes, "", false}, // the save dialog cancelled: nothing saved, the form stays
        {answer::yes, "kept", true},
    };
    std::vector<std::string> asked_questions;
    script->ask_yes_no_cancel = [&](const QString&, const QString& text) {
        asked_questions.push_back(text.toStdString());
        return answer::cancel;
    };
    for (const leave_case& w : ways) {
        reopen();
        w.leave(); // nothing typed: no question
        EXPECT_FALSE(form.isVisible()) << w.how;
        EXPECT_TRUE(asked_questions.empty()) << w.how;
        for (const answer_case& a : answers) {
            reopen();
            type_keys(2, "180");
            press(Qt::Key_Return);
            script->ask_yes_no_cancel = [&](const QString&, const QString& text) {
                asked_questions.push_back(text.toStdString());
                return a.given;
            };
            // An empty file string in the table stands for a save dialog that is cancelled.
            if (a.file)
                file_answers.push_back(a.file[0] ? (folder / a.file).string() : "");
            w.leave();
            EXPECT_EQ(asked_questions, std::vector<std::string>{"Salvare le modifiche al progetto?"}) << w.how;
            asked_questions.clear();
            EXPECT_EQ(form.isVisible(), !a.leaves) << w.how << " " << int(a.given);
            EXPECT_TRUE(file_answers.empty());
        }
        // Only the last answer saves, and the file is checked for row 2's 180 and then removed, so
        // the next way of leaving starts without it.
        ASSERT_EQ(folder.read("KEPT.SVL").size(), PROJECT_RECORD_SIZE);
        project_variables kept;
        read_project_file(kept, folder / "KEPT.SVL");
        EXPECT_EQ(kept.assumed_gas_temperature, 180);
        std::filesystem::remove(folder / "KEPT.SVL");
    }
    // A choice is an edit too; a save makes the form clean again.
    reopen();
    expect_chooser(fuels, 5);
    click(3, 1);
    EXPECT_TRUE(form.has_unsaved_edits());
    file_answers.push_back((folder / "scelta").string());
    child<QPushButton>(form, "save_button")->click();
    child<QPushButton>(form, "exit_button")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(asked_questions.empty());
}

// After cancel at the question, no file question may follow. After no plus a cancelled dialog, the
// typed "24" and the edited state remain. Loading P.SVL then shows its 35 as "    35" and clears
// the edited state.
TEST_F(typed_entry, reading_a_project_asks_first_and_a_cancelled_read_changes_nothing)
{
    project_variables stored;
    set_default_project(stored);
    stored.heat_input = 35;
    folder.write("P.SVL", project_record(stored));
    type_keys(0, "24");
    press(Qt::Key_Return);
    script->ask_yes_no_cancel = [](const QString&, const QString&) { return answer::cancel; };
    child<QPushButton>(form, "load_button")->click(); // stays: no file question
    EXPECT_EQ(cell(0, 1), "24");

    script->ask_yes_no_cancel = [](const QString&, const QString&) { return answer::no; };
    file_answers.push_back("");
    child<QPushButton>(form, "load_button")->click();
    EXPECT_EQ(cell(0, 1), "24");
    EXPECT_TRUE(form.has_unsaved_edits());

    file_answers.push_back((folder / "P.SVL").string());
    child<QPushButton>(form, "load_button")->click();
    EXPECT_EQ(cell(0, 1), "    35");
    EXPECT_FALSE(form.has_unsaved_edits());
    file_answers.push_back("");
    child<QPushButton>(form, "load_button")->click(); // clean now: no question
}

// The three queued names are the refused short name "ab", an existing name whose overwrite is
// declined, and a cancel. The save dialog opens again after each refusal, and the overwrite
// question names the file in upper case. The old content must survive; a yes answer then replaces
// it with a full record.
TEST_F(typed_entry, saving_over_a_file_asks_with_the_name_written_and_a_short_name_is_refused_aloud)
{
    folder.write("PROVA.SVL", "old");
    std::vector<std::string> questions;
    script->ask_yes_no = [&](const QString&, const QString& text) {
        questions.push_back(text.toStdString());
        return false;
    };
    file_answers = {(folder / "ab").string(), (folder / "prova").string(), ""};
    child<QPushButton>(form, "save_button")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("almeno 3 caratteri"), std::string::npos) << messages[0];
    EXPECT_EQ(questions, std::vector<std::string>{"Il file PROVA.SVL esiste già. Sostituirlo?"});
    EXPECT_EQ(asked.size(), 3u) << "the dialog again after each refusal";
    EXPECT_EQ(folder.read("PROVA.SVL"), "old");

    script->ask_yes_no = [](const QString&, const QString&) { return true; };
    file_answers = {(folder / "prova").string()};
    child<QPushButton>(form, "save_button")->click();
    EXPECT_EQ(folder.read("PROVA.SVL").size(), PROJECT_RECORD_SIZE);
}

// On each screen size the grid must have no horizontal scroll range, even with editors open in
// rows 0 and 22. Every label must be narrower than column 0, and column 1 must fit ten zeros.
TEST_F(typed_entry, the_grid_never_scrolls_sideways_and_no_label_is_cut)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080), QSize(1024, 600)}) {
        script->screen_size = [screen] { return screen; };
        reopen();
        type_keys(0, "24");
        type_keys(22, "0.25");
        QCoreApplication::processEvents();
        EXPECT_EQ(grid().horizontalScrollBar()->maximum(), 0) << screen.width() << "x" << screen.height();
        EXPECT_EQ(grid().horizontalScrollBar()->value(), 0);
        press(Qt::Key_Return);
        const QFontMetrics metrics(grid().font());
        for (int row = 0; row < DATA_ENTRY_ROWS; ++row)
            EXPECT_LT(metrics.horizontalAdvance(grid().item(row, 0)->text()), grid().columnWidth(0)) << row;
        EXPECT_GE(grid().columnWidth(1), metrics.horizontalAdvance(QStringLiteral("0000000000")));
    }
}
