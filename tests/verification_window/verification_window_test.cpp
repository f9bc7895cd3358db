/*
 * Drives the verification window through its real widgets: it types into fields and grid cells,
 * clicks buttons, presses keys and triggers actions found by object name, then checks the plant
 * model, the check table, the verdict label, the status bar and the files written. Each gtest case
 * gets a fresh fixture. The fixture builds one window over a temporary folder, with QSettings
 * pointed inside that folder. It also supplies print and PDF outputs given as lambdas that count
 * their calls, and a seam_script whose callbacks answer the window's questions, file choices,
 * message boxes and modal dialogs. Most tests start from the example project loaded by
 * open_example and compare plants through their serialized JSON, so any edit that took or was
 * refused shows as a string difference. Helpers bring a control's tab page forward before typing,
 * because the tests check what a user can see and reach.
 */
#include "verification_window/verification_window.h"

#include "en13384/project_file.h"
#include "en13384/report.h"
#include "platform/text.h"
#include "en13384/sizing.h"
#include "en13384/sizing_report.h"
#include "en13384/verification.h"
#include "en13384/wall.h"
#include "platform/file_io.h"
#include "verification_window/field_text.h"
#include "verification_window/profile_pane.h"

#include "form_child.h"
#include "window_under_test.h"
#include "seam_script.h"
#include "temp_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QWhatsThis>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>

namespace {

// The example project read by open_example, and read again with read_project as the reference the
// window's plant must match; SOVELO_EXAMPLES_DIR comes from the build.
const std::filesystem::path EXAMPLE = std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json";

std::string json_of(const en13384::plant& p)
{
    // Serializes a plant the way the project file does and dumps it to one string, so two plants
    // can be compared with one EXPECT_EQ and a failure prints both forms in full.
    return en13384::project_json(p).dump();
}

// Fixture shared by every test below: one window per test, plus the counters and answers its
// callbacks read and write.
class verification_window_test : public testing::Test {
protected:
    // Runs before each test; the settings path must be set before the window exists, so anything
    // the window keeps in QSettings (recent files, dialog sizes) lands under this test's own
    // folder.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((folder / "settings").string()));
        // The print lambda counts calls and charts and returns the member printer, so a test can
        // change printer before triggering print to choose what the dialog answered; write_pdf
        // ignores its arguments.
        window = window_under_test(
            *archives, report_outputs{.print = [this](const en13384::verification_report&, profile_chart_list charts, QWidget*) {
                                          ++printed;
                                          printed_charts = charts.size();
                                          return printer;
                                      },
                                      .write_pdf = [](const en13384::verification_report&, profile_chart_list,
                                                      const std::filesystem::path&) {}});
        // The window must be shown and exposed before any mouse click or isVisible check means
        // anything; a failed wait is fatal to SetUp, so the test body does not run.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Closing a changed project is the unsaved-changes test's business.
        window->undo_stack().setClean();
        // undo_stack().setClean() marks the current state as saved, so this close asks no question
        // and leaves nothing for the script to answer.
        window->close();
    }

    void open_example()
    {
        // Goes through the same open path as the user; the assertion below makes sure the window
        // shows exactly what the file holds before a test relies on it.
        window->open_file(QString::fromStdString(EXAMPLE.string()));
        // A mismatch is a fatal failure inside this helper only; the calling test keeps running,
        // but gtest records the test as failed.
        ASSERT_EQ(json_of(window->current_plant()), json_of(en13384::read_project(EXAMPLE)));
    }
    // Brings up the page holding a control, as a click on its tab does.
    void show_page_of(QWidget* control)
    {
        // Checks the plant pages first, then the results tabs; for each tab widget whose page
        // holds the control, it clicks that page's tab at the centre of its rectangle, so the
        // window reacts as it does to a real tab click.
        for (const char* tabs : {"plant_pages", "results_tabs"}) {
            auto* pages = child<QTabWidget>(*window, tabs);
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(control))
                    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
        }
        // Fails when no page holds the control, or when the control stays hidden on its page, for
        // example a field the current pressure mode hides.
        ASSERT_TRUE(control->isVisible());
    }
    // Types into a field as a user does: click, select all, type.
    void type(const char* field, const QString& text)
    {
        // Text is typed key by key after a select-all, so the first keystroke replaces the whole
        // old text and every prefix passes through the field's edit handling, as it does for a
        // user.
        auto* edit = child<QLineEdit>(*window, field);
        show_page_of(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Edits a cell of a grid through its editor.
    void type_cell(const char* grid, int row, int column, const QString& text)
    {
        // Grid cells are edited through their own editor: F2 opens it on the current cell, focus
        // moves to the editor, and Return commits what was typed.
        auto* g = child<QTableWidget>(*window, grid);
        show_page_of(g);
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_F2);
        // Cells whose editor is not a line edit, such as a chooser cell, give null here and stop
        // the helper with a fatal failure.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits through the event queue
    }
    // The figure of one side of a check, "P_Z = 10,9 Pa".
    static double figure_of(const QString& side) { return side.section(u' ', 2, 2).replace(u',', u'.').toDouble(); }
    // Texts with the no-break spaces that keep a figure with its unit read as plain spaces.
    static QString plain(QString text) { return text.replace(QChar(0x00A0), u' '); }
    // The verdict label and the status bar message are compared after plain(), so expected texts
    // can be written with ordinary spaces.
    QString verdict() const { return plain(child<QLabel>(*window, "verdict_label")->text()); }
    QString told() const { return plain(window->statusBar()->currentMessage()); }
    // Gives an empty string for a cell with no item, so tests can read a row that holds no check
    // text without dereferencing null.
    QString check_cell(int row, int column) const
    {
        const QTableWidgetItem* item = child<QTableWidget>(*window, "check_table")->item(row, column);
        return item ? item->text() : QString();
    }
    // Actions are found by object name among the window's children; the names used in the tests
    // must match the names the window gives its actions.
    void trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }

    // Declared before window, so the script, folder and archives are built before the window and
    // destroyed after it.
    seam_script script;
    temp_folder folder;
    std::unique_ptr<archive_tables> archives = std::make_unique<archive_tables>();
    // printed and printed_charts are written only by the print lambda set up in SetUp.
    int printed = 0;
    QString printer = QStringLiteral("cups-pdf"); // chosen in the print dialog; empty: cancelled
    std::size_t printed_charts = 0;
    // Holds the window under test; every helper above reads it, so it must exist before any of
    // them runs.
    std::unique_ptr<verification_window> window;
};

} // namespace

// Each accepted edit recalculates at once: the check table's text changes after every committed
// cell and after each valid keystroke in a field.
TEST_F(verification_window_test, typing_a_figure_changes_the_verdict_at_once)
{
    open_example();
    // Eight rows for the example: two loads, each a title row and three check rows.
    ASSERT_EQ(child<QTableWidget>(*window, "check_table")->rowCount(), 8);
    // Row 1, column 1 is the left side of the pressure check at nominal load, in the form "P_Z =
    // 10,9 Pa".
    const QString pressure = check_cell(1, 1);
    EXPECT_TRUE(pressure.startsWith("P_Z = ")) << pressure.toStdString();
    EXPECT_EQ(check_cell(0, 0), "Carico nominale");
    EXPECT_TRUE(check_cell(1, 4).contains("soddisfatta"));

    // A taller chimney gains draught: the left side of the pressure check grows.
    type_cell("chimney_segment_grid", 0, 0, "14");
    // Column 0 is the segment length; changing it leaves the size variant holding its double 0.1.
    EXPECT_EQ(std::get<double>(window->current_plant().chimney[0].size_m), 0.1);
    EXPECT_EQ(window->current_plant().chimney[0].length_m, 14);
    // The length alone already changes the pressure figure, before the rise is touched.
    EXPECT_NE(check_cell(1, 1), pressure);
    // Column 1 is the rise; with length and rise both 14 the chimney is taller, so the draught
    // must grow.
    type_cell("chimney_segment_grid", 0, 1, "14");
    // figure_of takes the third space-separated word and swaps the decimal comma: "P_Z = 10,9 Pa"
    // gives "10,9", then 10.9.
    const double draught_14 = figure_of(check_cell(1, 1));
    EXPECT_GT(draught_14, figure_of(pressure));

    // Typed with a decimal comma, key by key: each valid keystroke recalculates.
    type("altitude_field", "1200,5");
    // The decimal comma is parsed while typing: "1200,5" becomes 1200.5 in the plant.
    EXPECT_EQ(window->current_plant().site.altitude_m, 1200.5);
    EXPECT_NE(figure_of(check_cell(1, 1)), draught_14);
    // Any accepted edit marks the window modified, which puts the asterisk in its title.
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(verification_window_test, figures_show_a_decimal_comma_everywhere_and_typed_text_stays_as_typed)
{
    open_example();
    // Figures read from the file are shown with a decimal comma: the stored 8.5 shows as "8,5".
    EXPECT_EQ(child<QLineEdit>(*window, "nominal_co2_field")->text(), "8,5");
    EXPECT_EQ(child<QTableWidget>(*window, "connector_segment_grid")->item(0, 0)->text(), "0,8");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^P_Z = \\d+,\\d Pa$")).match(check_cell(1, 1)).hasMatch())
        << check_cell(1, 1).toStdString();

    // "8,50" parses to the same 8.5, yet the field keeps what was typed instead of rewriting it as
    // "8,5".
    type("nominal_co2_field", "8,50");
    EXPECT_EQ(window->current_plant().nominal.co2_percent, 8.5);
    EXPECT_EQ(child<QLineEdit>(*window, "nominal_co2_field")->text(), "8,50");
    // A decimal point is accepted too, and the field again keeps the text as typed.
    type("nominal_co2_field", "9.25");
    EXPECT_EQ(child<QLineEdit>(*window, "nominal_co2_field")->text(), "9.25");
    // Undo sets the field from the plant's value, so the text comes back formatted, "8,5", not as
    // it was typed earlier.
    trigger("undo_action");
    EXPECT_EQ(child<QLineEdit>(*window, "nominal_co2_field")->text(), "8,5");

    // The calculation's own messages too.
    type_cell("chimney_segment_grid", 0, 5, "0,5");
    // The calculation's stop message also uses the comma: the zones hold 0,5 m against the
    // segment's 9 m.
    EXPECT_EQ(verdict(), "⚠ Calcolo fermo: Camino, tratto 1, zone: le zone sommano a 0,5 m invece dei 9 m del tratto");
}

TEST_F(verification_window_test, zones_are_typed_in_metres_and_the_project_keeps_their_shares)
{
    open_example();
    // Length and rise both set to 10,5 m, so the zone columns below are measured against 10,5 m.
    type_cell("chimney_segment_grid", 0, 0, "10,5");
    type_cell("chimney_segment_grid", 0, 1, "10,5");
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    // Columns 5, 6 and 7 are the heated, unheated and outside zones in metres; the example is all
    // heated, so column 5 shows the full length.
    EXPECT_EQ(grid->item(0, 5)->text(), "10,5"); // all of it heated, as the example has it
    type_cell("chimney_segment_grid", 0, 5, "7");
    // A zone total unequal to the length stops the calculation: 7 m of 10,5 m.
    EXPECT_EQ(verdict().toStdString(), "⚠ Calcolo fermo: Camino, tratto 1, zone: le zone sommano a 7 m invece dei 10,5 m del tratto");
    type_cell("chimney_segment_grid", 0, 6, "2");
    type_cell("chimney_segment_grid", 0, 7, "1,5");
    // After 7 + 2 + 1,5 = 10,5 the zones add up and the stop clears.
    EXPECT_FALSE(verdict().startsWith("⚠")) << verdict().toStdString();
    const en13384::zone_shares& zones = window->current_plant().chimney[0].zones;
    // The project stores each zone as a share of the length: 7 / 10,5 ≈ 0.667, 2 / 10,5 ≈ 0.190,
    // 1,5 / 10,5 ≈ 0.143.
    EXPECT_DOUBLE_EQ(zones.heated, 7 / 10.5);
    EXPECT_DOUBLE_EQ(zones.unheated, 2 / 10.5);
    EXPECT_DOUBLE_EQ(zones.outside, 1.5 / 10.5);
    EXPECT_EQ(grid->item(0, 5)->text(), "7");
    EXPECT_EQ(grid->item(0, 7)->text(), "1,5");

    // The shares kept, a new length shows them to the millimetre.
    type_cell("chimney_segment_grid", 0, 0, "11");
    // The shares stay, so a new length of 11 m gives 0.667 × 11 = 7,333 m, 0.190 × 11 = 2,095 m
    // and 0.143 × 11 = 1,571 m, shown to three decimals.
    EXPECT_EQ(grid->item(0, 5)->text(), "7,333");
    EXPECT_EQ(grid->item(0, 6)->text(), "2,095");
    EXPECT_EQ(grid->item(0, 7)->text(), "1,571");
    // Changing the length rescales only what is shown; the stored share is still 7 / 10,5.
    EXPECT_DOUBLE_EQ(window->current_plant().chimney[0].zones.heated, 7 / 10.5);
}

TEST_F(verification_window_test, a_stop_names_the_field_the_segment_and_the_unit_the_window_shows)
{
    open_example();
    // A layer's thickness is typed in millimetres: the limits come in millimetres (the file holds metres).
    child<QTableWidget>(*window, "chimney_segment_grid")->setCurrentCell(1, 0);
    // Row 1 of the segment grid is current, so the layer grid shows the second segment's layers;
    // the old thickness text is kept to check the revert.
    const QString thickness = child<QTableWidget>(*window, "chimney_layer_grid")->item(0, 1)->text();
    // 20000 mm lies beyond the 10000 mm upper limit. The status bar names the section, the segment
    // and layer numbers counted from 1, the field, and the text the cell goes back to.
    type_cell("chimney_layer_grid", 0, 1, "20000");
    EXPECT_EQ(told(),
              "Non accettato: Camino, tratto 2, strato 1, spessore: lo spessore deve essere tra 0 mm e 10000 mm "
              "(è 20000 mm). Il campo torna a " + thickness + ".");
    EXPECT_EQ(child<QTableWidget>(*window, "chimney_layer_grid")->item(0, 1)->text(), thickness);
    // The refused thickness never reaches the plant, so the calculation is not stopped.
    EXPECT_FALSE(verdict().startsWith("⚠")) << verdict().toStdString();
    // The connector's second segment cannot rise 3 m: the rise is bounded by the segment's length,
    // here ±1,2 m, and the cell goes back to its previous 0,1.
    type_cell("connector_segment_grid", 1, 1, "3");
    EXPECT_EQ(told(),
              "Non accettato: Canale da fumo, tratto 2, dislivello: il dislivello (non oltre la lunghezza) "
              "deve essere tra -1,2 m e 1,2 m (è 3 m). Il campo torna a 0,1.");

}

namespace {

// What a chart view shows when it draws the chart given, at the size of another view.
QImage drawn_alone(const chart_procedure& draw, QSize size)
{
    // Draws the chart procedure in a separate view with no parent, sized like the view under test,
    // so a pixel-for-pixel match shows the window drew exactly that chart.
    profile_chart_view view(nullptr);
    view.resize(size);
    view.show_chart(draw);
    return view.grab().toImage();
}

} // namespace

TEST_F(verification_window_test, the_profile_charts_follow_each_edit_at_the_chosen_load_and_give_way_to_a_stop)
{
    open_example();
    // The pressure and temperature views sit on the same page; both are compared at each step.
    const auto views = std::array{child<QWidget>(*window, "pressure_profile_view"), child<QWidget>(*window, "temperature_profile_view")};
    window->resize(1280, 720); // a laptop's room: the test screen leaves the charts too small to tell apart
    show_page_of(views[0]);
    // profile_charts lists charts per load in pairs, pressure then temperature; first is 0 for the
    // nominal load and 2 for the next load in the list.
    const auto expect_charts_of = [&](const en13384::plant& p, std::size_t first) {
        const std::vector<profile_chart> charts = profile_charts(p, en13384::verify(p));
        for (std::size_t i = 0; i < views.size(); ++i) {
            ASSERT_TRUE(views[i]->isVisible());
            EXPECT_EQ(views[i]->grab().toImage(), drawn_alone(charts[first + i].draw, views[i]->size())) << charts[first + i].name;
        }
    };
    expect_charts_of(window->current_plant(), 0);
    // Kept to prove that switching the load changes what the pressure view draws.
    const QImage nominal = views[0]->grab().toImage();

    auto* load = child<QComboBox>(*window, "profile_load_choice");
    load->setFocus();
    // One step down in the load chooser selects the next load, so the views must show charts 2 and
    // 3.
    QTest::keyClick(load, Qt::Key_Down);
    expect_charts_of(window->current_plant(), 2);
    EXPECT_NE(views[0]->grab().toImage(), nominal);

    // Edits made while the second load is chosen keep that load in the views and redraw from the
    // edited plant.
    type_cell("chimney_segment_grid", 0, 0, "14");
    type_cell("chimney_segment_grid", 0, 1, "14");
    expect_charts_of(window->current_plant(), 2);

    // Zones that do not add up stop the calculation: no chart, but why.
    type_cell("chimney_segment_grid", 0, 5, "0,5");
    // The stop label takes the place of both views and says why no chart is drawn.
    auto* stop = child<QLabel>(*window, "profile_stop_label");
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(stop->text().startsWith("Grafici non disponibili: Camino, tratto 1, zone")) << stop->text().toStdString();
    // Neither chart view may stay visible while the calculation is stopped.
    EXPECT_FALSE(views[0]->isVisible() || views[1]->isVisible());
    // The charts page hides the checks, not the verdict.
    EXPECT_TRUE(child<QLabel>(*window, "verdict_label")->isVisible());
    EXPECT_TRUE(verdict().startsWith("⚠ Calcolo fermo: Camino, tratto 1, zone")) << verdict().toStdString();
    // Undoing the zone edit clears the stop: the label hides and the charts at the chosen load
    // come back.
    trigger("undo_action");
    EXPECT_FALSE(stop->isVisible());
    expect_charts_of(window->current_plant(), 2);
}

namespace {

// How the user leaves a field holding refused text.
enum class leaving { by_tab, by_clicking_another_field, by_editing_a_cell };

} // namespace

// Three ways of leaving a field whose text is refused; each case starts again from the example.
TEST_F(verification_window_test, a_refused_figure_never_enters_the_plant_and_leaving_its_field_brings_back_the_one_before)
{
    // Each case names the field, the full text typed, how the user leaves, the refusal text and
    // the text the field goes back to.
    const struct {
        const char* field;
        const char* typed;
        leaving way;
        const char* refusal; // at the field and in the banner while the user is in it
        const char* previous;
    } cases[] = {
        // Its valid beginnings ("12", "12345") went into the plant on the way.
        {"nominal_efficiency_field", "123", leaving::by_tab,
         "Rendimento (carico nominale): il rendimento deve essere maggiore di 0 % e al più 120 % (è 123 %)", "92"},
        {"nominal_heat_output_field", "123456,78", leaving::by_clicking_another_field,
         "Potenza utile (carico nominale): la potenza utile deve essere maggiore di 0 kW e al più 100000 kW "
         "(è 123456,78 kW)", "24"},
        {"altitude_field", "12a", leaving::by_editing_a_cell, "«Altitudine»: «12a» non è un numero", "250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reopening the example for each case throws away whatever the previous case left in the
        // plant.
        open_example();
        const std::string opened = json_of(window->current_plant());
        const QString verdict_opened = verdict();
        auto* field = child<QLineEdit>(*window, c.field);

        type(c.field, c.typed);
        // After the refused full text the plant matches the opened one and the undo stack holds no
        // command, even though its valid beginnings passed through on the way.
        EXPECT_EQ(json_of(window->current_plant()), opened);
        EXPECT_EQ(window->undo_stack().count(), 0);
        EXPECT_FALSE(window->isWindowModified());
        // While the user is still in the field, the refused text stays in it so it can be
        // corrected.
        EXPECT_EQ(field->text(), c.typed);
        // The refusal is shown on the field itself through its status tip and, marked with ⚠, at
        // the start of its tool tip.
        EXPECT_EQ(plain(field->statusTip()), c.refusal);
        EXPECT_TRUE(plain(field->toolTip()).startsWith(QStringLiteral("⚠ ") + c.refusal)) << field->toolTip().toStdString();
        // The verdict shows the stop with the same refusal and the check table empties: results
        // follow what the fields show, not only the plant.
        EXPECT_EQ(verdict(), QStringLiteral("⚠ Calcolo fermo: ") + c.refusal);
        EXPECT_EQ(child<QTableWidget>(*window, "check_table")->rowCount(), 0);

        // Usually leaving the field should leave the plant as opened; the cell case below also
        // commits a length of 10 m, so its expected plant is the example with that length.
        std::string expected = opened;
        switch (c.way) {
        // Tab moves focus on to the next widget.
        case leaving::by_tab: QTest::keyClick(field, Qt::Key_Tab); break;
        case leaving::by_clicking_another_field: {
            auto* other = child<QLineEdit>(*window, "nominal_co2_field");
            QTest::mouseClick(other, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), other);
            break;
        }
        case leaving::by_editing_a_cell:
            // Committing another cell takes focus from the field before the cell edit is applied.
            type_cell("chimney_segment_grid", 0, 0, "10");
            en13384::plant longer = en13384::read_project(EXAMPLE);
            longer.chimney[0].length_m = 10;
            expected = json_of(longer);
            break;
        }
        // Every way must really take focus away, or the field would still be holding the refused
        // text.
        EXPECT_NE(QApplication::focusWidget(), field);
        // On leaving, the field shows the plant's value again and its refusal marks are cleared.
        EXPECT_EQ(field->text(), c.previous);
        EXPECT_TRUE(field->statusTip().isEmpty());
        EXPECT_FALSE(field->toolTip().startsWith("⚠"));
        EXPECT_EQ(json_of(window->current_plant()), expected);
        // The status bar keeps the refusal and names the text the field went back to.
        EXPECT_EQ(told(),
                  QStringLiteral("Non accettato: %1. Il campo torna a %2.").arg(c.refusal, c.previous));
        // The verdict of the plant as the fields show it.
        EXPECT_FALSE(verdict().startsWith("⚠")) << verdict().toStdString();
        EXPECT_EQ(child<QTableWidget>(*window, "check_table")->rowCount(), 8);
        // The verdict is compared with the opened one only where the plant is unchanged; the cell
        // edit changes the length and so may change the verdict.
        if (c.way != leaving::by_editing_a_cell) {
            EXPECT_EQ(verdict(), verdict_opened);
        }
    }
}

TEST_F(verification_window_test, a_refused_cell_shows_again_what_the_plant_holds_and_the_banner_follows_the_plant)
{
    // A copy in the temporary folder, so the save below writes there and not over the shipped
    // example.
    std::filesystem::copy_file(EXAMPLE, folder / "impianto.json");
    window->open_file(QString::fromStdString((folder / "impianto.json").string()));
    const std::string opened = json_of(window->current_plant());
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    const auto expect_verdicts = [&](const char* step) {
        EXPECT_FALSE(verdict().startsWith("⚠")) << step << ": " << verdict().toStdString();
        EXPECT_EQ(child<QTableWidget>(*window, "check_table")->rowCount(), 8) << step;
    };

    // L 9 and rise 9: a length of 0,5 cannot hold the rise.
    type_cell("chimney_segment_grid", 0, 0, "0,5");
    // The length of 0,5 m is refused because the existing rise of 9 m exceeds it; the refusal is
    // worded against the rise, and the cell shows 9 again.
    EXPECT_EQ(grid->item(0, 0)->text(), "9");
    EXPECT_EQ(json_of(window->current_plant()), opened);
    EXPECT_EQ(told(),
              "Non accettato: Camino, tratto 1, dislivello: il dislivello (non oltre la lunghezza) deve essere tra "
              "-0,5 m e 0,5 m (è 9 m). Il campo torna a 9.");
    expect_verdicts("length refused");
    // A rise of 0,5 m fits the 9 m length and is taken, leaving the length alone.
    type_cell("chimney_segment_grid", 0, 1, "0,5");
    EXPECT_EQ(window->current_plant().chimney[0].height_m, 0.5);
    EXPECT_EQ(grid->item(0, 0)->text(), "9");
    expect_verdicts("rise taken");
    // The verdict and the eight check rows must survive undo, redo and save alike.
    trigger("undo_action");
    expect_verdicts("undone");
    trigger("redo_action");
    expect_verdicts("redone");
    trigger("save_action");
    expect_verdicts("saved");
    // The saved file holds the new rise.
    EXPECT_EQ(en13384::read_project(folder / "impianto.json").chimney[0].height_m, 0.5);

    // An outer size in millimetres the file would refuse: the cell stays blank, the message gives the unit.
    grid->setCurrentCell(0, 0);
    // The detail grid shows the details of the first segment, selected just above.
    auto* details = child<QTableWidget>(*window, "chimney_detail_grid");
    // The outer size column is found by its header prefix; when no header matches, outer ends at
    // columnCount.
    int outer = 0;
    while (outer < details->columnCount() && !details->horizontalHeaderItem(outer)->text().startsWith("Ø esterno"))
        ++outer;
    const std::string saved = json_of(window->current_plant());
    // A cell that was blank stays blank when its figure is refused, and the message ends with
    // "torna vuoto" instead of naming a value.
    type_cell("chimney_detail_grid", 0, outer, "123456,78");
    EXPECT_EQ(details->item(0, outer)->text(), "");
    EXPECT_EQ(json_of(window->current_plant()), saved);
    EXPECT_TRUE(told().contains("(è 123456,78 mm). Il campo torna vuoto.")) << told().toStdString();
    // A line that wraps never parts a figure from its unit.
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("123456,78\u00a0mm")));
    expect_verdicts("outer size refused");
    // An accepted edit after the refusal; one undo must then be enough to return to the saved
    // state.
    type_cell("chimney_segment_grid", 1, 0, "2");
    expect_verdicts("another cell edited");
    // The refused cell pushed no command, so a single undo reaches the saved plant and the window
    // is no longer modified.
    trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), saved);
    EXPECT_FALSE(window->isWindowModified());
    expect_verdicts("back to the saved state");
}

TEST_F(verification_window_test, no_on_close_discards_the_changes_and_the_window_opens_again_on_the_saved_project)
{
    std::filesystem::copy_file(EXAMPLE, folder / "impianto.json");
    window->open_file(QString::fromStdString((folder / "impianto.json").string()));
    const std::string opened = json_of(window->current_plant());
    // Every question about unsaved changes is answered "no", which discards them.
    script->ask_yes_no_cancel = [&](const QString&, const QString&) { return answer::no; };
    type("title_field", "Variante");
    type_cell("chimney_segment_grid", 0, 0, "12");
    trigger("undo_action"); // leaves a redo behind

    // Discarding makes close succeed.
    EXPECT_TRUE(window->close());
    // Shown again, the window holds the last saved contents of the project, with the same title
    // and an undo stack with nothing to undo or redo.
    window->show();
    EXPECT_EQ(json_of(window->current_plant()), opened);
    EXPECT_EQ(child<QLineEdit>(*window, "title_field")->text(), "Caldaia a gas con intubamento in acciaio");
    EXPECT_EQ(window->windowTitle(), "Verifica UNI EN 13384-1 - impianto.json[*]");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(window->undo_stack().canUndo());
    EXPECT_FALSE(window->undo_stack().canRedo());
    // Saving after reopening writes back exactly what was opened, so no discarded edit lingers in
    // the plant.
    trigger("save_action");
    EXPECT_EQ(json_of(en13384::read_project(folder / "impianto.json")), opened);

    // A project never saved opens again empty.
    trigger("new_action");
    // This title is typed into a new, never saved project before the window is closed and
    // discarded.
    type("title_field", "Bozza");
    EXPECT_TRUE(window->close());
    window->show();
    // The reopened window holds an empty untitled project, not the discarded draft.
    EXPECT_EQ(window->current_plant().project.title, "");
    EXPECT_EQ(window->windowTitle(), "Verifica UNI EN 13384-1 - Senza nome[*]");
    EXPECT_FALSE(window->undo_stack().canUndo() || window->undo_stack().canRedo());
}

TEST_F(verification_window_test, a_row_added_by_its_alt_key_from_a_field_takes_the_focus_and_the_next_figure)
{
    // Each case names the field focus starts in, the letter pressed with Alt, the grid that must
    // take focus, and the row and column it must land on.
    const struct {
        const char* from;  // the field the cursor is in
        Qt::Key key;       // with Alt
        const char* grid;  // that takes the focus
        int row, column;   // of the new row
    } cases[] = {
        {"chimney_designation_field", Qt::Key_T, "chimney_segment_grid", 1, 0},
        {"chimney_designation_field", Qt::Key_O, "chimney_layer_grid", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        open_example();
        // Current cells are set first, so a new segment lands after row 0 and a new layer lands
        // after row 0 in column 1.
        child<QTableWidget>(*window, "chimney_segment_grid")->setCurrentCell(0, 0);
        child<QTableWidget>(*window, "chimney_layer_grid")->setCurrentCell(0, 1);
        auto* from = child<QLineEdit>(*window, c.from);
        show_page_of(from);
        from->setFocus();
        // Pressing Alt with a letter from inside a field must reach the button's mnemonic, not
        // type the letter into the field.
        QTest::keyClick(from, c.key, Qt::AltModifier);
        auto* grid = child<QTableWidget>(*window, c.grid);
        // A button's Alt key clicks it after its pressed look is shown.
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; });
        ASSERT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentRow(), c.row);
        EXPECT_EQ(grid->currentColumn(), c.column);
        // Typing into the focused grid opens the cell's editor; Return is sent to whatever now has
        // focus, which is that editor.
        QTest::keyClicks(grid, "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // The Alt press typed nothing into the field it came from.
        EXPECT_EQ(from->text(), "");
        const en13384::plant& p = window->current_plant();
        // A new segment takes 5 as its length in metres; a new layer takes 5 as its thickness in
        // millimetres, stored as 0.005 m.
        if (c.column == 0) {
            EXPECT_EQ(p.chimney[1].length_m, 5);
        } else {
            EXPECT_EQ(en13384::layer_thickness(p.chimney[0].wall[1]), 0.005);
        }
    }
}

TEST_F(verification_window_test, undo_and_redo_take_back_field_and_segment_edits)
{
    open_example();
    const std::string original = json_of(window->current_plant());
    // Typed into the field in one visit, the three keystrokes make a single undo command.
    type("altitude_field", "900");  // three keystrokes, one edit
    type("title_field", "Variante");
    const std::string typed = json_of(window->current_plant());
    // One command for the altitude and one for the title.
    EXPECT_EQ(window->undo_stack().count(), 2);

    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // Insert adds a segment after the current row, so the new segment becomes index 1 and the
    // example's two segments become three.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(window->current_plant().chimney.size(), 3u);
    EXPECT_EQ(grid->currentRow(), 1);
    {
        // The new segment goes on as the one above: its size, wall, roughness and zones, none of its length.
        const en13384::segment& above = window->current_plant().chimney[0];
        // Length and rise start at zero, so the user must type them.
        const en13384::segment& added = window->current_plant().chimney[1];
        EXPECT_TRUE(added.size_m == above.size_m && added.roughness_m == above.roughness_m &&
                    added.wall.size() == above.wall.size() && added.zones.heated == above.zones.heated);
        EXPECT_EQ(added.length_m, 0);
        EXPECT_EQ(added.height_m, 0);
    }
    // Ctrl+Down moves the current segment down a row and the selection follows it.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(window->current_plant().chimney[1].zones.outside, 1); // the outside segment moved up
    // Delete removes the current row, the segment just moved, leaving two segments.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(window->current_plant().chimney.size(), 2u);
    // The layer is added to the second segment, now current, taking its wall from three layers to
    // four.
    QTest::mouseClick(child<QPushButton>(*window, "chimney_layer_add_button"), Qt::LeftButton);
    EXPECT_EQ(window->current_plant().chimney[1].wall.size(), 4u);
    const std::string edited = json_of(window->current_plant());

    // Four undos remove the layer, the deletion, the move and the insertion, in reverse order,
    // leaving the typed state.
    for (int i = 0; i < 4; ++i)
        trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), typed);
    EXPECT_EQ(grid->rowCount(), 2);
    // Two more undos take back the title and the altitude; the stack is back at its clean index,
    // so the window is not modified.
    trigger("undo_action");
    trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), original);
    EXPECT_EQ(child<QLineEdit>(*window, "altitude_field")->text(), "250");
    EXPECT_FALSE(window->isWindowModified());
    // Six redos replay all six commands in order.
    for (int i = 0; i < 6; ++i)
        trigger("redo_action");
    EXPECT_EQ(json_of(window->current_plant()), edited);
    EXPECT_EQ(child<QLineEdit>(*window, "title_field")->text(), "Variante");
}

TEST_F(verification_window_test, unsaved_changes_are_asked_about_before_they_go)
{
    std::filesystem::copy_file(EXAMPLE, folder / "impianto.json");
    const QString copy = QString::fromStdString((folder / "impianto.json").string());
    window->open_file(copy);
    type("title_field", "Variante");
    // The title keeps Qt's [*] placeholder; Qt draws it as an asterisk only while the window is
    // modified.
    EXPECT_EQ(window->windowTitle(), "Verifica UNI EN 13384-1 - impianto.json[*]");
    EXPECT_TRUE(window->isWindowModified());
    std::vector<QString> asked;
    // Captured by reference, so each step below can change the answer the next question gets.
    answer reply = answer::cancel;
    script->ask_yes_no_cancel = [&](const QString&, const QString& text) {
        asked.push_back(text);
        return reply;
    };
    // Cancel leaves the project and its edits in place.
    trigger("new_action");
    EXPECT_EQ(window->current_plant().project.title, "Variante"); // cancelled
    reply = answer::no;
    // No discards the edits and starts an untitled, unmodified project.
    trigger("new_action");
    EXPECT_EQ(window->current_plant().project.title, "");
    EXPECT_EQ(window->windowTitle(), "Verifica UNI EN 13384-1 - Senza nome[*]");
    EXPECT_FALSE(window->isWindowModified());
    // One question per new_action while the project was modified.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Il progetto è stato modificato. Salvare le modifiche?");

    // An unchanged project opens and closes without a question; "Sì" saves it where it came from.
    window->open_file(copy);
    type("title_field", "Nuovo");
    reply = answer::cancel;
    // Cancel refuses the close.
    EXPECT_FALSE(window->close());
    // Yes saves to the file the project was opened from, and then the close goes through.
    reply = answer::yes;
    EXPECT_TRUE(window->close());
    // Two more questions, one for each close attempt.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(en13384::read_project(folder / "impianto.json").project.title, "Nuovo");
}

TEST_F(verification_window_test, a_file_that_cannot_be_read_changes_nothing_and_says_why)
{
    open_example();
    type("title_field", "Variante");
    const std::string shown = json_of(window->current_plant());
    // A file with the project's format tag whose contents read_project does not accept.
    folder.write("rotto.json", R"({"format": "sovelo-en13384", "version": 1, "fuel": 3})");
    std::vector<QString> messages;
    // Every message box text is collected, so the test can check that each failure was reported.
    script->message_box = [&](const QString&, const QString& text) { messages.push_back(text); };
    // One unreadable file and one that does not exist; the second is never written.
    for (const char* name : {"rotto.json", "assente.json"}) {
        window->open_file(QString::fromStdString((folder / name).string()));
        // Each failed open must leave the current plant, its modified mark and its one undo
        // command as they were.
        EXPECT_EQ(json_of(window->current_plant()), shown);
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_EQ(window->undo_stack().count(), 1);
    }
    // One message per failed file, each naming its file.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].contains("rotto.json")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("assente.json")) << messages[1].toStdString();
}

TEST_F(verification_window_test, a_saved_project_reopens_from_the_recent_files_as_it_was)
{
    open_example();
    type("altitude_field", "640");
    // ζ is among the chosen segment's details, below the segments.
    show_page_of(child<QTableWidget>(*window, "connector_segment_grid"));
    child<QTableWidget>(*window, "connector_segment_grid")->setCurrentCell(1, 0);
    // A ζ cell takes several values separated by a semicolon, each with a decimal comma; this one
    // becomes {0.3, 0.5}.
    type_cell("connector_detail_grid", 0, 1, "0,3; 0,5");
    // The name given has no extension; the window saves it as variante.json.
    script->save_file_name = [&](const file_question& q) {
        EXPECT_EQ(q.title, "Salva con nome");
        return QString::fromStdString((folder / "variante").string());
    };
    // Saving as makes the window unmodified and adds the file to the recent files.
    trigger("save_as_action");
    EXPECT_FALSE(window->isWindowModified());
    const std::string saved = json_of(window->current_plant());
    EXPECT_EQ(window->current_plant().connector[1].zetas, (std::vector<double>{0.3, 0.5}));

    // A new project, so the reopening below has to change the plant.
    trigger("new_action");
    ASSERT_NE(json_of(window->current_plant()), saved);
    // The first recent-files action is the file saved last.
    auto* recent = window->findChild<QAction*>("recent_action_1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().endsWith("variante.json"));
    recent->trigger();
    // Reopened from the recent list, the plant equals what was saved, field by field.
    EXPECT_EQ(json_of(window->current_plant()), saved);
    EXPECT_EQ(child<QLineEdit>(*window, "altitude_field")->text(), "640");
    EXPECT_EQ(json_of(en13384::read_project(folder / "variante.json")), saved);
}

TEST_F(verification_window_test, a_partly_entered_project_saves_and_reopens_with_its_stop)
{
    // Starts from the empty project the fixture opens with, not from the example.
    type("title_field", "Bozza");
    type("nominal_efficiency_field", "92");
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    grid->setFocus();
    // Insert on an empty segment grid adds its first segment, at row 0.
    QTest::keyClick(grid, Qt::Key_Insert);
    type_cell("chimney_segment_grid", 0, 0, "7");
    type_cell("chimney_segment_grid", 0, 1, "7");
    type_cell("chimney_segment_grid", 0, 2, "130");
    // With the heat output still empty the calculation stops, and the stop names the missing
    // field.
    EXPECT_EQ(verdict(), "⚠ Calcolo fermo: Potenza utile (carico nominale): manca la potenza utile");
    // An untitled project asks for a name even on a plain save.
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "bozza").string()); };
    // A stopped project still saves, so partial work can be kept.
    trigger("save_action");
    const std::string saved = json_of(window->current_plant());

    trigger("new_action");
    ASSERT_NE(json_of(window->current_plant()), saved);
    // Reopened, the project shows the same title, figures and stop as before it was saved.
    window->findChild<QAction*>("recent_action_1")->trigger();
    EXPECT_EQ(json_of(window->current_plant()), saved);
    EXPECT_EQ(window->windowTitle(), "Verifica UNI EN 13384-1 - bozza.json[*]");
    EXPECT_EQ(child<QLineEdit>(*window, "nominal_efficiency_field")->text(), "92");
    EXPECT_EQ(verdict(), "⚠ Calcolo fermo: Potenza utile (carico nominale): manca la potenza utile");
}

TEST_F(verification_window_test, sizing_puts_the_chosen_pair_into_the_project_as_one_edit)
{
    open_example();
    const std::string before = json_of(window->current_plant());
    QString first_chimney;
    // The modal callback gets the sizing dialog before it runs, checks it, clicks "use" on the
    // first candidate and returns the dialog's result to the window.
    script->show_modal = [&](QDialog& dialog) {
        auto* table = child<QTableWidget>(dialog, "candidate_table");
        EXPECT_GT(table->rowCount(), 0);
        EXPECT_TRUE(child<QLabel>(dialog, "summary_label")->text().contains("superano ogni verifica"));
        EXPECT_TRUE(child<QLabel>(dialog, "summary_label")->text().contains("\nCamino: intubamento: "));
        EXPECT_EQ(table->item(0, 5)->text(), "✔ supera ogni verifica");
        // The first column begins with the archive row number followed by a colon; it is parsed
        // below.
        first_chimney = table->item(0, 0)->text();
        // The use button closes the dialog with its result, which the callback passes back.
        QTest::mouseClick(child<QPushButton>(dialog, "use_button"), Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(child<QPushButton>(*window, "sizing_button"), Qt::LeftButton);
    // For example, a first column reading "12: …" gives row 12; zero would mean the text did not
    // parse.
    const int row = first_chimney.section(':', 0, 0).toInt();
    ASSERT_GT(row, 0);
    const en13384::plant project = en13384::read_project(EXAMPLE);
    // with_sections builds the expected plant from the example and the same archive row, so the
    // test compares the whole project rather than single fields.
    const en13384::plant used = en13384::with_sections(project, *archives, row, 0).value();
    EXPECT_EQ(json_of(window->current_plant()), json_of(used));
    // A liner in a masonry shaft: the row takes the liner's place, the air gap and the brick stay.
    for (const en13384::segment& s : window->current_plant().chimney) {
        // Each segment keeps three layers: the archive row fills the first, while the air gap and
        // the brick with its 0.16 m²·K/W stay.
        ASSERT_EQ(s.wall.size(), 3u);
        EXPECT_TRUE(std::holds_alternative<en13384::air_gap_layer>(s.wall[1]));
        EXPECT_EQ(std::get<en13384::resistance_layer>(s.wall[2]).resistance_m2k_w, 0.16);
    }
    EXPECT_TRUE(verdict().startsWith("✔")) << verdict().toStdString();
    // One undo takes back the whole sizing, so it was pushed as a single command.
    trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), before);
}

TEST_F(verification_window_test, a_suggestion_used_goes_into_the_project_as_one_edit)
{
    open_example();
    // Dry, the example's liner is too cold at the outlet; wet it passes.
    auto* wet = child<QCheckBox>(*window, "wet_box");
    show_page_of(wet);
    // The example is wet; one click clears the box.
    QTest::mouseClick(wet, Qt::LeftButton);
    // The plant must really be dry before the suggestions are asked for.
    ASSERT_FALSE(window->current_plant().site.wet);
    const std::string dry = json_of(window->current_plant());
    QString chosen;
    // The modal callback finds the wet-operation suggestion by its text, selects it and uses it.
    script->show_modal = [&](QDialog& dialog) {
        auto* table = child<QTableWidget>(dialog, "suggestion_table");
        EXPECT_TRUE(child<QLabel>(dialog, "summary_label")->text().startsWith("Il camino non supera ogni verifica"));
        EXPECT_TRUE(child<QLabel>(dialog, "margins_label")->text().contains("92,8/31,1: 92,8 al nominale, 31,1 al minimo"));
        int row = 0;
        // Searches the first column; if the text is missing, row ends at rowCount and the EXPECT
        // below fails.
        while (row < table->rowCount() && table->item(row, 0)->text() != "funzionamento a umido (camino W)")
            ++row;
        EXPECT_LT(row, table->rowCount());
        table->selectRow(row);
        chosen = table->item(row, 1)->text();
        QTest::mouseClick(child<QPushButton>(dialog, "use_button"), Qt::LeftButton);
        return dialog.result();
    };
    // The chosen change comes in as one edit and makes the chimney pass.
    trigger("suggestion_action");
    EXPECT_TRUE(chosen.startsWith("da no a sì")) << chosen.toStdString();
    EXPECT_TRUE(window->current_plant().site.wet);
    EXPECT_TRUE(verdict().startsWith("✔")) << verdict().toStdString();
    // A single undo returns the plant to its dry state.
    trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), dry);
}

TEST_F(verification_window_test, undo_and_redo_keys_typed_in_a_field_or_a_cell_act_on_the_windows_edits)
{
    open_example();
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    // Each case starts typing 14, then reads back the plant's value, the text shown, and the redo
    // keys for that place.
    const struct {
        const char* what;
        std::function<void()> start_typing; // "14", the caret left in the field
        std::function<double(const en13384::plant&)> value;
        std::function<QString()> shown;
        QKeyCombination redo;
    } cases[] = {
        {"a field", [&] { type("altitude_field", "14"); }, [](const en13384::plant& p) { return p.site.altitude_m; },
         [&] { return child<QLineEdit>(*window, "altitude_field")->text(); }, Qt::CTRL | Qt::Key_Y},
        // Typed but not yet entered: the keys commit it first, so redo brings it back.
        {"a cell being typed",
         [&] {
             // F2 opens the cell editor, and the digits stay uncommitted in it until the undo keys
             // below.
             show_page_of(grid);
             grid->setFocus();
             grid->setCurrentCell(0, 0);
             QTest::keyClick(grid, Qt::Key_F2);
             QTest::keyClicks(QApplication::focusWidget(), "14");
         },
         [](const en13384::plant& p) { return p.chimney[0].length_m; }, [&] { return grid->item(0, 0)->text(); },
         Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before typing; the second case starts from the state the first case left.
        const en13384::plant before = window->current_plant();
        // The value must differ from 14 beforehand, or undo could not be told from doing nothing.
        ASSERT_NE(c.value(before), 14);
        c.start_typing();
        // The undo index once typing has started, before the undo keys.
        const int typed_at = window->undo_stack().index();
        // Ctrl+Z is sent to the field or the cell editor, yet it acts on the window's undo stack,
        // not on the editor's own text history.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(json_of(window->current_plant()), json_of(before));
        // The shown text is the plant's earlier value written as number_text writes it.
        EXPECT_EQ(c.shown(), number_text(c.value(before)));
        // The index must not rise: the key took a command back instead of pushing a new one.
        EXPECT_LE(window->undo_stack().index(), typed_at); // taken back, not a new edit
        ASSERT_TRUE(window->undo_stack().canRedo());
        // Ctrl+Y in a field and Ctrl+Shift+Z in a cell editor both redo the window's command,
        // bringing 14 back.
        QTest::keyClick(QApplication::focusWidget(), c.redo.key(), c.redo.keyboardModifiers());
        EXPECT_EQ(c.value(window->current_plant()), 14);
        EXPECT_EQ(c.shown(), "14");
    }
}

TEST_F(verification_window_test, the_sizing_dialog_opens_showing_every_column_and_keeps_the_size_it_was_given)
{
    open_example();
    // The available area excludes taskbars and docks; the limits below are taken from it.
    const QSize screen = window->screen()->availableGeometry().size();
    QSize given;
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        auto* table = child<QTableWidget>(dialog, "candidate_table");
        // Every column, or as many as 90 % of the screen holds (this test screen is small).
        const int most = screen.width() * 9 / 10;
        // Either every column fits without a horizontal scroll bar, or the dialog has reached the
        // 90 % cap, with one pixel allowed for rounding.
        EXPECT_TRUE(!table->horizontalScrollBar()->isVisible() || dialog.frameGeometry().width() >= most - 1)
            << dialog.frameGeometry().width() << " of " << screen.width();
        // The table shows at least ten rows without scrolling.
        EXPECT_GE(table->viewport()->height(), 10 * table->rowHeight(0));
        EXPECT_LE(dialog.frameGeometry().width(), most + 1);
        EXPECT_LE(dialog.frameGeometry().height(), screen.height() * 9 / 10 + 1);
        // Shrinking by 30 × 40 gives a size the dialog would not pick itself, so seeing it again
        // shows that it was kept.
        dialog.resize(dialog.size() - QSize(30, 40));
        given = dialog.size();
        // Escape rejects the dialog; the size it had must still be kept.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    };
    trigger("sizing_action");
    QSize reopened;
    // The second opening only records the size the dialog opens with and rejects it.
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        reopened = dialog.size();
        dialog.reject();
        return dialog.result();
    };
    trigger("sizing_action");
    // The dialog reopens at the size the user left it.
    EXPECT_EQ(reopened, given);
}

TEST_F(verification_window_test, the_sizing_dialog_heads_the_margins_by_the_plants_pressure)
{
    // Each example plant, with the headings its pressure mode gives the two margin columns.
    const struct {
        const char* example;
        const char* pressure;
        const char* max_pressure;
    } cases[] = {
        {"gas_boiler_masonry.json", "P_Z − P_Ze [Pa]", "P_Zemax − P_Zmax [Pa]"},
        {"pellet_stove_outdoor.json", "P_ZOe − P_ZO [Pa]", "P_ZOmin − P_ZOemin [Pa]"}, // positive pressure
    };
    for (const auto& c : cases) {
        // Opens each example directly, since the plants differ in their pressure mode.
        window->open_file(QString::fromStdString((std::filesystem::path(SOVELO_EXAMPLES_DIR) / c.example).string()));
        QStringList heads;
        // Collects every column heading and rejects the dialog without choosing anything.
        script->show_modal = [&](QDialog& dialog) {
            auto* table = child<QTableWidget>(dialog, "candidate_table");
            for (int i = 0; i < table->columnCount(); ++i)
                heads << table->horizontalHeaderItem(i)->text();
            dialog.reject();
            return dialog.result();
        };
        trigger("sizing_action");
        // Six columns in both modes; only the two margin headings differ.
        ASSERT_EQ(heads.size(), 6) << c.example;
        EXPECT_EQ(heads[2], c.pressure);
        EXPECT_EQ(heads[3], c.max_pressure);
    }
}

TEST_F(verification_window_test, the_archive_choosers_find_a_row_by_a_typed_part_of_its_name_and_take_it_as_one_edit)
{
    open_example();
    // The second chimney segment before any choice, against which the parts a choice must keep are
    // checked.
    const en13384::segment shown = window->current_plant().chimney[1];
    // Each case names a chooser button, the text typed in its search, the one row that text must
    // leave, and a check of the segment taken.
    const struct {
        const char* button;
        const char* typed;
        const char* row_shown; // the one row left to choose
        std::function<void(const en13384::segment&)> expect_taken;
    } cases[] = {
        {"chimney_archive_section_button", "flessibile DN13", "Inox flessibile DN130",
         [&](const en13384::segment& s) {
             // The row's 130 mm bore, 5000 µm roughness, 3 mm wall of no resistance; the rest of the segment kept.
             EXPECT_EQ(std::get<double>(s.size_m), 0.13);
             EXPECT_EQ(s.roughness_m, 0.005);
             ASSERT_EQ(s.wall.size(), 1u);
             const auto& layer = std::get<en13384::resistance_layer>(s.wall[0]);
             EXPECT_DOUBLE_EQ(layer.thickness_m, 0.003);
             EXPECT_EQ(layer.resistance_m2k_w, 0);
             EXPECT_EQ(s.length_m, shown.length_m);
             EXPECT_EQ(s.zetas, shown.zetas);
         }},
        {"chimney_archive_zeta_button", "45° r/d=1.5", "curva 45° r/d=1.5",
         [&](const en13384::segment& s) {
             // The fitting's ζ of 0.16 joins the list, which ends as {1.0, 0.16}, and the
             // segment's size is untouched.
             EXPECT_EQ(s.zetas, (std::vector<double>{1.0, 0.16}));
             EXPECT_TRUE(s.size_m == shown.size_m);
         }},
    };
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The second segment is made current, so the choosers act on chimney[1].
        grid->setCurrentCell(1, 0);
        const std::string before = json_of(window->current_plant());
        // The undo index before the chooser, to count commands.
        const int edits = window->undo_stack().index();
        // Esc after typing changes nothing.
        script->show_modal = [&](QDialog& dialog) {
            dialog.show();
            QTest::keyClicks(child<QLineEdit>(dialog, "search_field"), c.typed);
            // Escape in the search field rejects the dialog even with text typed.
            QTest::keyClick(child<QLineEdit>(dialog, "search_field"), Qt::Key_Escape);
            return dialog.result();
        };
        QTest::mouseClick(child<QPushButton>(*window, c.button), Qt::LeftButton);
        // Rejecting changes neither the plant nor the undo stack.
        EXPECT_EQ(json_of(window->current_plant()), before);
        EXPECT_EQ(window->undo_stack().index(), edits);

        // Second opening: typing filters the list, the only row left is current, and Return takes
        // it.
        script->show_modal = [&](QDialog& dialog) {
            dialog.show();
            auto* search = child<QLineEdit>(dialog, "search_field");
            QTest::keyClicks(search, c.typed);
            const QListWidgetItem* current = child<QListWidget>(dialog, "row_list")->currentItem();
            EXPECT_TRUE(current != nullptr && current->text().contains(c.row_shown))
                << (current ? current->text().toStdString() : "no row");
            // Return from the search field accepts the current row.
            QTest::keyClick(search, Qt::Key_Return);
            return dialog.result();
        };
        QTest::mouseClick(child<QPushButton>(*window, c.button), Qt::LeftButton);
        c.expect_taken(window->current_plant().chimney[1]);
        // Taking a row pushes exactly one command.
        EXPECT_EQ(window->undo_stack().index(), edits + 1);
        trigger("undo_action");
        // Undoing that command restores the whole plant.
        EXPECT_EQ(json_of(window->current_plant()), before);
    }
}

TEST_F(verification_window_test, the_arrow_keys_in_a_choosers_search_field_move_the_highlight_and_enter_takes_it)
{
    open_example();
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    // The second segment is made current, so the chosen section goes into chimney[1].
    grid->setCurrentCell(1, 0);
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        auto* search = child<QLineEdit>(dialog, "search_field");
        // The filter leaves the flexible sections, and the first one is current.
        QTest::keyClicks(search, "flessibile");
        // Each line tells the sections apart: size, thermal resistance, roughness.
        EXPECT_TRUE(child<QListWidget>(dialog, "row_list")->currentItem()->text().endsWith(
            "Inox flessibile DN80 — Ø 80 mm, R 0 m²·K/W, scabrezza 5 mm"))
            << child<QListWidget>(dialog, "row_list")->currentItem()->text().toStdString();
        // Down, Down, Up, Down moves the current row two places in all, from the first match to
        // the third.
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Up);
        QTest::keyClick(search, Qt::Key_Down);
        // Arrow keys in the search field move the highlight without touching the text.
        EXPECT_EQ(search->text(), "flessibile");
        // Return takes the highlighted row, DN110 here.
        QTest::keyClick(search, Qt::Key_Return);
        // The title is never cut.
        EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
        return dialog.result();
    };
    QTest::mouseClick(child<QPushButton>(*window, "chimney_archive_section_button"), Qt::LeftButton);
    EXPECT_EQ(std::get<double>(window->current_plant().chimney[1].size_m), 0.11); // the third shown: DN110
}

TEST_F(verification_window_test, the_locality_chosen_is_kept_in_the_file_and_the_report_and_t_uo_is_stated)
{
    open_example();
    // The locality chooser is given "Bergamo" and Return takes the first match.
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(dialog, "search_field"), "Bergamo");
        QTest::keyClick(child<QLineEdit>(dialog, "search_field"), Qt::Key_Return);
        return dialog.result();
    };
    // The chosen locality goes into the plant and into the field that shows it.
    QTest::mouseClick(child<QPushButton>(*window, "locality_button"), Qt::LeftButton);
    EXPECT_EQ(window->current_plant().site.locality, "Bergamo");
    EXPECT_EQ(child<QLineEdit>(*window, "locality_field")->text(), "Bergamo");
    // The label says which outdoor temperature the calculation uses for T_iob.
    EXPECT_EQ(child<QLabel>(*window, "outdoor_temperature_label")->text(),
              "T_iob è calcolata con la temperatura esterna T_uo = -15,0 °C del metodo, non con la temperatura di "
              "progetto del sito.");

    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "bergamo").string()); };
    trigger("save_as_action");
    // The raw JSON is parsed, so the key's place in the file is checked and not only what
    // read_project gives back.
    const nlohmann::json saved = nlohmann::json::parse(folder.read("bergamo.json"));
    EXPECT_EQ(saved["site"]["locality"], "Bergamo");
    EXPECT_EQ(en13384::read_project(folder / "bergamo.json").site.locality, "Bergamo");
    // The report is built from the current plant and its verification, as the window's own report
    // would be.
    en13384::verification_report report;
    en13384::write_verification_report(report, window->current_plant(), en13384::verify(window->current_plant()));
    const std::vector<std::string> lines = en13384::report_lines(report);
    // Some line of the report starts with the locality heading and ends with its name.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Località") && line.ends_with("Bergamo");
    }));
}

TEST_F(verification_window_test, several_fittings_ticked_in_the_zeta_chooser_are_added_as_one_edit)
{
    open_example();
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    // Fittings go into the first segment.
    grid->setCurrentCell(0, 0);
    // The undo index before the chooser, to count commands.
    const int edits = window->undo_stack().index();
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(dialog, "search_field"), "raccordo a T");
        auto* list = child<QListWidget>(dialog, "row_list");
        // Space in the list ticks the current row, so focus is moved there first.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space); // T 90°, ζ 1.2
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space); // T 45°, ζ 0.5
        // Return accepts with both rows ticked.
        QTest::keyClick(list, Qt::Key_Return);
        return dialog.result();
    };
    QTest::mouseClick(child<QPushButton>(*window, "chimney_archive_zeta_button"), Qt::LeftButton);
    // Two ticked rows make one command, and their ζ values append in order: {1.2, 0.5}.
    EXPECT_EQ(window->current_plant().chimney[0].zetas, (std::vector<double>{1.2, 0.5}));
    EXPECT_EQ(window->undo_stack().index(), edits + 1);

    // From the search field: a space typed is part of the name, Space after the arrows ticks.
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        auto* search = child<QLineEdit>(dialog, "search_field");
        // In the search field, a typed space is part of the search text.
        QTest::keyClicks(search, "curva 45");
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Down);
        // After the arrows, Space ticks the highlighted row and does not type.
        QTest::keyClick(search, Qt::Key_Space); // r/d=1, ζ 0.16
        QTest::keyClick(search, Qt::Key_Up);
        QTest::keyClick(search, Qt::Key_Space); // r/d=0.75, ζ 0.24
        // The ticking keys left the search text as it was.
        EXPECT_EQ(search->text(), "curva 45");
        QTest::keyClick(search, Qt::Key_Return);
        return dialog.result();
    };
    QTest::mouseClick(child<QPushButton>(*window, "chimney_archive_zeta_button"), Qt::LeftButton);
    // The new ζ values follow the list's order, not the order ticked: r/d=0.75 sits above r/d=1,
    // so 0.24 comes before 0.16 although 0.16 was ticked first.
    EXPECT_EQ(window->current_plant().chimney[0].zetas, (std::vector<double>{1.2, 0.5, 0.24, 0.16}));
}

TEST_F(verification_window_test, a_layers_lambda_is_taken_from_the_materials_list_by_keyboard_as_one_undoable_edit)
{
    // The program looks for the list in its working folder first, as for every archive.
    const current_directory shipped(SOVELO_ARCHIVE_DIR);
    // Opened after the working folder has changed, so the materials list is read from the shipped
    // archive folder.
    open_example();
    const std::string opened = json_of(window->current_plant());
    auto* grid = child<QTableWidget>(*window, "chimney_segment_grid");
    show_page_of(grid);
    grid->setCurrentCell(0, 0);
    // The masonry's declared resistance, 120 mm thick, becomes a conducting layer of solid brick.
    child<QTableWidget>(*window, "chimney_layer_grid")->setCurrentCell(2, 1);
    // The modal callback searches for solid brick, checks the text of the current line, and takes
    // it with Return.
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        auto* search = child<QLineEdit>(dialog, "search_field");
        QTest::keyClicks(search, "mattoni");
        // Each line names the figure's source.
        const QString line = child<QListWidget>(dialog, "row_list")->currentItem()->text();
        EXPECT_TRUE(line.startsWith("Muratura di mattoni pieni con malta — λ 0,8 W/(m·K) — stima")) << line.toStdString();
        QTest::keyClick(search, Qt::Key_Return);
        return dialog.result();
    };
    auto* button = child<QPushButton>(*window, "chimney_layer_material_button");
    QTest::mouseClick(button, Qt::LeftButton);
    // The layer turns into a conducting layer: its 120 mm thickness is kept and λ is taken from
    // the list.
    const auto& brick = std::get<en13384::conducting_layer>(window->current_plant().chimney[0].wall[2]);
    EXPECT_EQ(brick.thickness_m, 0.12);
    EXPECT_EQ(brick.conductivity_w_mk, 0.8);
    // Column 2 of the layer grid shows λ with a decimal comma.
    EXPECT_EQ(child<QTableWidget>(*window, "chimney_layer_grid")->item(2, 2)->text(), "0,8");

    // The steel liner: austenitic stainless steel, 17 W/(m·K) in EN ISO 10456.
    child<QTableWidget>(*window, "chimney_layer_grid")->setCurrentCell(0, 1);
    // A second pick replaces the steel liner's λ, layer 0, with the stainless steel row.
    script->show_modal = [&](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(dialog, "search_field"), "austenitico");
        QTest::keyClick(child<QLineEdit>(dialog, "search_field"), Qt::Key_Return);
        return dialog.result();
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(std::get<en13384::conducting_layer>(window->current_plant().chimney[0].wall[0]).conductivity_w_mk, 17);
    // Two undos for the two picks bring back the plant as opened.
    trigger("undo_action");
    trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), opened);

    // A list that cannot be read is named with the line at fault, and nothing changes.
    const current_directory broken(folder.path());
    folder.write("materiali_parete.csv", "name,conductivity_w_mk,source\nAcciaio,cinquanta,EN ISO 10456\n");
    std::vector<QString> messages;
    script->message_box = [&](const QString&, const QString& text) { messages.push_back(text); };
    // The chooser reports the list's fault instead of opening.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("materiali_parete.csv\", riga 2")) << messages[0].toStdString();
    // A list that cannot be read changes nothing in the plant.
    EXPECT_EQ(json_of(window->current_plant()), opened);
}

TEST_F(verification_window_test, a_tabled_fuel_user_coefficients_and_the_air_supply_change_the_verdicts_and_undo)
{
    open_example();
    const std::string opened = json_of(window->current_plant());
    // The user's coefficients start from the fuel shown; a changed one counts.
    auto* fuel = child<QComboBox>(*window, "fuel_choice");
    // The fuel chooser sits on a page of its own; that page must be brought forward before the
    // keys below.
    show_page_of(fuel);
    const QString pressure = check_cell(1, 1);
    fuel->setFocus();
    // End selects the last entry, the user's own coefficients: no table key, and the coefficient
    // fields unlock, starting from the fuel shown.
    QTest::keyClick(fuel, Qt::Key_End);
    // An empty key means the fuel row is the user's.
    EXPECT_TRUE(window->current_plant().fuel.key.empty());
    EXPECT_TRUE(child<QLineEdit>(*window, "f_m1_field")->isEnabled());
    // Changing f_m1 from the table's figure changes the pressure check.
    type("f_m1_field", "4");
    EXPECT_EQ(window->current_plant().fuel.row.f_m1_g_percent_kw_s, 4);
    const QString user_pressure = check_cell(1, 1);
    EXPECT_NE(user_pressure, pressure);
    // Another row of the table: its own coefficients, the fields locked.
    const auto& tabled = en13384::tabled_fuels();
    // At least two tabled fuels are needed to tell a table row from the user's entry.
    ASSERT_GE(tabled.size(), 2u);
    fuel->setFocus();
    // Home selects the first tabled fuel: its key and coefficients are copied into the plant and
    // the fields lock again.
    QTest::keyClick(fuel, Qt::Key_Home);
    EXPECT_EQ(window->current_plant().fuel.key, tabled[0].key);
    EXPECT_EQ(window->current_plant().fuel.row.f_m1_g_percent_kw_s, tabled[0].row.f_m1_g_percent_kw_s);
    EXPECT_FALSE(child<QLineEdit>(*window, "f_m1_field")->isEnabled());
    EXPECT_NE(check_cell(1, 1), user_pressure);

    // A resistance of the air supply raises the limit of the pressure check.
    const QString limit = check_cell(1, 3);
    // A fixed supply resistance of 5 Pa goes into the supply variant as a double and changes the
    // limit column of the pressure check.
    type("fixed_supply_field", "5");
    EXPECT_EQ(std::get<double>(window->current_plant().supply), 5);
    EXPECT_NE(check_cell(1, 3), limit);
    auto* supply = child<QComboBox>(*window, "supply_choice");
    supply->setFocus();
    // Home selects the first supply choice: the variant holds nothing and the figure field locks.
    QTest::keyClick(supply, Qt::Key_Home);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(window->current_plant().supply));
    EXPECT_FALSE(child<QLineEdit>(*window, "fixed_supply_field")->isEnabled());

    // Undoes every command, so the fuel, the supply and the pressure figure must all return to
    // what the example holds.
    while (window->undo_stack().canUndo())
        trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), opened);
    EXPECT_EQ(fuel->currentText().toStdString(), en13384::find_fuel("natural_gas")->row.name);
    // The supply chooser returns to the example's entry, the second one.
    EXPECT_EQ(supply->currentIndex(), 1);
    EXPECT_EQ(check_cell(1, 1), pressure);
}

TEST_F(verification_window_test, the_appliance_page_shows_the_fields_of_its_pressure_mode_and_warns_of_condensation)
{
    open_example();
    auto* draught = child<QLineEdit>(*window, "nominal_draught_field");
    auto* pressure = child<QLineEdit>(*window, "lowest_pressure_field");
    show_page_of(draught);
    // The example is in negative pressure, so the lowest-pressure field is hidden.
    EXPECT_FALSE(pressure->isVisible());
    auto* mode = child<QComboBox>(*window, "pressure_choice");
    mode->setFocus();
    // One step down in the mode chooser switches to positive pressure, which swaps the draught
    // fields for the pressure fields.
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_EQ(window->current_plant().pressure, en13384::pressure_mode::positive);
    EXPECT_FALSE(draught->isVisible());
    EXPECT_TRUE(pressure->isVisible());
    // One name per check, as the report has it: the least pressure in positive pressure.
    type("nominal_pressure_field", "50");
    // A negative least pressure; the check row below takes the name "Pressione minima".
    type("nominal_min_pressure_field", "-20");
    // The third row's check name follows the mode, as the report names it.
    EXPECT_EQ(check_cell(2, 0), "Pressione minima");
    EXPECT_TRUE(child<QLineEdit>(*window, "nominal_min_pressure_field")->toolTip().contains("verifica «Pressione minima»"));
    // Three undos: the least pressure, the pressure and the mode, back to negative pressure.
    for (int edit = 0; edit < 3; ++edit)
        trigger("undo_action");
    EXPECT_TRUE(draught->isVisible());
    EXPECT_EQ(check_cell(2, 0), "Tiraggio massimo");
    // A help text says what its field needs, at each load.
    EXPECT_TRUE(child<QLineEdit>(*window, "nominal_efficiency_field")->toolTip().endsWith(
        "Obbligatorio: la norma non ne dà un valore."));
    // Each tool tip ends by saying whether the field is required or what an empty field stands
    // for.
    EXPECT_TRUE(child<QLineEdit>(*window, "lowest_co2_field")->toolTip().endsWith("Vuoto: il valore del carico nominale."));

    // Dry, with flue gas at 60 °C and a dew point near 55 °C: the hint says so; wet, it has nothing to say.
    auto* wet = child<QCheckBox>(*window, "wet_box");
    // The hint sits next to the wet box and shows only when a dry chimney runs close to
    // condensation.
    auto* hint = child<QLabel>(*window, "wet_hint_label");
    // The example is wet.
    ASSERT_TRUE(wet->isChecked());
    // The box is on the appliance's page, together with the draught field.
    EXPECT_TRUE(draught->parentWidget()->isAncestorOf(wet)); // on the appliance's page
    // Clicks 8 pixels from the left edge, on the box itself and not on its text.
    QTest::mouseClick(wet, Qt::LeftButton, {}, QPoint(8, wet->height() / 2));
    ASSERT_FALSE(window->current_plant().site.wet);
    EXPECT_FALSE(hint->isVisible());
    // At 60 °C the flue gas is within 10 K of its dew point, so the hint appears.
    type("nominal_flue_gas_temperature_field", "60");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains("entro 10 K dal punto di rugiada")) << hint->text().toStdString();
    // Wet again, the hint hides.
    QTest::mouseClick(wet, Qt::LeftButton, {}, QPoint(8, wet->height() / 2));
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(verification_window_test, the_report_is_printed_and_exported)
{
    open_example();
    // One print with four charts sent after the text; the status bar names the printer the dialog
    // returned.
    trigger("print_action");
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printed_charts, 4u); // pressure and temperature at both loads, after the text
    EXPECT_EQ(told(), "Relazione inviata alla stampante cups-pdf.");
    // Clearing the message first makes sure an empty message below comes from this second print,
    // not the first.
    window->statusBar()->clearMessage();
    // An empty printer name is a cancelled print dialog, so nothing is reported.
    printer.clear();
    trigger("print_action");
    EXPECT_EQ(told(), "");

    // The files are offered under the project's title, less what a file name cannot hold.
    type("title_field", "Caldaia 24 kW: via Tigli 4/B");
    // Collects the proposed name of each save question and answers each with the same base name;
    // each action adds its own extension.
    QStringList proposed;
    script->save_file_name = [&](const file_question& q) {
        proposed << q.proposed_name;
        return QString::fromStdString((folder / "relazione").string());
    };
    // The RTF export writes a real file; the PDF export goes through the write_pdf lambda, which
    // writes nothing.
    trigger("export_rtf_action");
    trigger("export_pdf_action");
    trigger("save_as_action");
    // The title loses what a file name cannot hold: "kW:" becomes "kW" and "4/B" becomes "4 B";
    // each action then adds its own extension.
    EXPECT_EQ(proposed, QStringList({"Caldaia 24 kW via Tigli 4 B.rtf", "Caldaia 24 kW via Tigli 4 B.pdf",
                                     "Caldaia 24 kW via Tigli 4 B.json"}));
    const std::string rtf = folder.read("relazione.rtf");
    // The file begins with the RTF header and mentions the standard.
    EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
    EXPECT_NE(rtf.find("13384"), std::string::npos);
    EXPECT_NE(rtf.find("Nota: i grafici dei profili"), std::string::npos); // says where the charts are
}

TEST_F(verification_window_test, a_field_explains_itself_on_f1_and_on_a_right_click_on_its_label)
{
    // Qt shows What's This text in a top-level popup of class QWhatsThat; a visible one means help
    // is on screen.
    const auto help_shown = [] {
        const QWidgetList shown = QApplication::topLevelWidgets();
        return std::any_of(shown.begin(), shown.end(), [](QWidget* w) { return w->inherits("QWhatsThat") && w->isVisible(); });
    };
    auto* altitude = child<QLineEdit>(*window, "altitude_field");
    show_page_of(altitude);
    ASSERT_FALSE(altitude->whatsThis().isEmpty());
    altitude->setFocus();
    // F1 on the focused field shows its What's This text.
    QTest::keyClick(altitude, Qt::Key_F1);
    EXPECT_TRUE(help_shown());
    // Hidden again, so the right click below must bring it back on its own.
    QWhatsThis::hideText();
    ASSERT_FALSE(help_shown());

    // Finds the field's label through its buddy; if several match, the last one found is used.
    QWidget* label = nullptr;
    for (QLabel* each : window->findChildren<QLabel*>())
        if (each->buddy() == altitude)
            label = each;
    ASSERT_NE(label, nullptr);
    // A mouse context-menu event at the label's centre, with local and global positions; sendEvent
    // delivers it at once.
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, label->rect().center(), label->mapToGlobal(label->rect().center()));
    QApplication::sendEvent(label, &right_click);
    EXPECT_TRUE(help_shown());
    QWhatsThis::hideText();
}

// The letter after a single "&" in a caption, or none.
QChar mnemonic_of(const QString& caption)
{
    // A doubled "&&" is a literal ampersand, so the search resumes two places on; a trailing "&"
    // has no letter. "Save && &exit" gives 'e', and the letter is lowered so 'N' and 'n' clash.
    for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size(); i = caption.indexOf(u'&', i + 2))
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
    // A null QChar when the caption has no mnemonic.
    return {};
}

TEST_F(verification_window_test, no_two_captions_in_sight_share_an_alt_key_on_any_page)
{
    open_example();
    // Every page of the plant tabs is made current in turn, so only the widgets visible together
    // are compared.
    auto* pages = child<QTabWidget>(*window, "plant_pages");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // A fresh map per page: the same letter may appear on two different pages.
        std::map<QChar, QString> taken;
        const auto take = [&](const QString& caption) {
            const QChar key = mnemonic_of(caption);
            if (key.isNull())
                return;
            // emplace does nothing when the letter is already taken and returns false with the
            // first caption that took it, which the message names.
            const auto [it, fresh] = taken.emplace(key, caption);
            EXPECT_TRUE(fresh) << pages->tabText(page).toStdString() << ": \"" << caption.toStdString() << "\" and \""
                               << it->second.toStdString() << "\" share Alt+" << QString(key).toStdString();
        };
        // Menu titles count on every page, since Alt reaches them from anywhere.
        for (const QAction* menu : window->menuBar()->actions())
            take(menu->text());
        // Hidden widgets are skipped; among the rest only buttons, labels with a buddy and tab
        // bars carry an Alt key.
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                take(button->text());
            else if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->buddy() != nullptr)
                take(label->text());
            else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    take(tabs->tabText(i));
        }
        // Guards the walk itself: finding twelve captions or fewer means it missed the page's
        // widgets.
        EXPECT_GT(taken.size(), 12U) << "the walk found too few captions to mean anything";
    }
    // Within each menu too ("Nuovo" and "Salva con nome…" once shared N).
    for (const QAction* menu : window->menuBar()->actions()) {
        std::map<QChar, QString> taken;
        // Items inside each menu are compared among themselves; separators have no text and so no
        // key.
        for (const QAction* item : menu->menu()->actions()) {
            const QChar key = mnemonic_of(item->text());
            if (key.isNull())
                continue;
            const auto [it, fresh] = taken.emplace(key, item->text());
            EXPECT_TRUE(fresh) << menu->text().toStdString() << ": \"" << item->text().toStdString() << "\" and \""
                               << it->second.toStdString() << "\" share " << QString(key).toStdString();
        }
    }
}

TEST_F(verification_window_test, opens_within_most_of_the_screen)
{
    const QSize screen = window->screen()->availableGeometry().size();
    // Within 90 % of the available area in each direction, with one pixel allowed for rounding.
    EXPECT_LE(window->frameGeometry().width(), screen.width() * 9 / 10 + 1);
    EXPECT_LE(window->frameGeometry().height(), screen.height() * 9 / 10 + 1);
    // Yet wider than half the screen, so the window is not opened cramped.
    EXPECT_GT(window->width(), screen.width() / 2);
}

TEST_F(verification_window_test, every_state_the_edits_reach_saves_and_opens_again)
{
    // Every save below writes to stato.json in the temporary folder.
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "stato").string()); };
    // Saves the current plant and reads the file back; both must serialize the same. A read that
    // throws is recorded with the step's name, so the walk goes on.
    const auto saves_and_opens = [&](const std::string& step) {
        trigger("save_as_action");
        try {
            EXPECT_EQ(json_of(en13384::read_project(folder / "stato.json")), json_of(window->current_plant())) << step;
        } catch (const std::exception& e) {
            ADD_FAILURE() << step << ": " << e.what();
        }
    };
    // Brings the button's page forward, then clicks it as a user does.
    const auto press = [&](const std::string& button) {
        auto* b = child<QPushButton>(*window, button.c_str());
        show_page_of(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // Empties one cell through its editor: select all, Delete, Return.
    const auto clear_cell = [&](QTableWidget* g, int row, int column) {
        show_page_of(g);
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A cell with no line editor, such as a layer's kind chooser, is left as it is.
        if (editor == nullptr)
            return; // a cell the user does not type in
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };

    // From an empty project: a fresh segment in each section, a fresh layer of each kind in it.
    trigger("new_action");
    // A fresh segment in each section, saved, then a fresh layer of each kind in it.
    for (const std::string section : {"connector", "chimney"}) {
        press(section + "_segment_add_button");
        saves_and_opens("a fresh segment of the " + section);
        auto* layers = child<QTableWidget>(*window, (section + "_layer_grid").c_str());
        // Kinds from 2 down to 0; each kind is set on the layer just added, through the chooser in
        // its first cell.
        for (int kind = 2; kind >= 0; --kind) {
            press(section + "_layer_add_button");
            saves_and_opens("a fresh layer of the " + section);
            auto* chooser = qobject_cast<QComboBox*>(layers->cellWidget(layers->currentRow(), 0));
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentIndex(kind);
            // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so
            // it is emitted here for the window to apply the kind.
            emit chooser->activated(kind);
            saves_and_opens("a fresh layer of kind " + std::to_string(kind));
        }
    }

    // From the example: every field and every cell emptied, one at a time.
    open_example();
    // Every non-empty field whose name ends in "_field" is emptied in turn; the list is taken
    // once, before any edit.
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->objectName().endsWith("_field") || field->text().isEmpty())
            continue;
        show_page_of(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        saves_and_opens(field->objectName().toStdString() + " emptied");
    }
    // Column by column, the first row of each grid is emptied, and the state saved and read back
    // after each.
    for (const char* name : {"connector_segment_grid", "chimney_segment_grid", "chimney_detail_grid", "chimney_layer_grid"}) {
        auto* g = child<QTableWidget>(*window, name);
        for (int column = 0; column < g->columnCount(); ++column) {
            clear_cell(g, 0, column);
            saves_and_opens(std::string(name) + " column " + std::to_string(column) + " emptied");
        }
    }

    // A figure the file would refuse is not taken: the plant keeps what it had.
    open_example();
    // Kept to show that the refused roughness leaves the plant alone.
    const std::string before = json_of(window->current_plant());
    child<QTableWidget>(*window, "chimney_segment_grid")->setCurrentCell(0, 0);
    auto* details = child<QTableWidget>(*window, "chimney_detail_grid");
    // The roughness column is found by its header prefix, as the outer size was earlier.
    int roughness = 0;
    while (roughness < details->columnCount() && !details->horizontalHeaderItem(roughness)->text().startsWith("Scabrezza"))
        ++roughness;
    type_cell("chimney_detail_grid", 0, roughness, "500"); // beyond half the flue's size
    EXPECT_EQ(json_of(window->current_plant()), before);
    EXPECT_TRUE(told().contains("Camino, tratto 1, scabrezza: "))
        << told().toStdString();
    // Even after a refusal, what is saved still reads back as the plant.
    saves_and_opens("a refused roughness");
}

TEST_F(verification_window_test, the_chimneys_designation_gives_p_zexcess_and_a_typed_figure_overrides_it)
{
    // Positive pressure, 200 Pa typed and no designation.
    const std::filesystem::path pellet = std::filesystem::path(SOVELO_EXAMPLES_DIR) / "pellet_stove_outdoor.json";
    // The pellet example is in positive pressure, with 200 Pa typed and no designation.
    window->open_file(QString::fromStdString(pellet.string()));
    const std::string opened = json_of(window->current_plant());
    // Returns the limit side of the check whose limit is P_Zexcess, or an empty string when no
    // check has one.
    const auto p_zexcess = [&] {
        auto* table = child<QTableWidget>(*window, "check_table");
        for (int row = 0; row < table->rowCount(); ++row)
            if (check_cell(row, 3).startsWith("P_Zexcess = "))
                return check_cell(row, 3);
        return QString();
    };
    auto* override_field = child<QLineEdit>(*window, "pressure_override_field");
    auto* hint = child<QLabel>(*window, "pressure_override_hint");
    auto* designation = child<QLineEdit>(*window, "chimney_designation_field");
    show_page_of(designation);
    // Beside the designation, not among the appliance's figures.
    EXPECT_TRUE(override_field->isVisible());
    EXPECT_FALSE(child<QWidget>(*window, "pressure_choice")->isVisible());
    // The typed figure from the file is shown, and it is the limit the check uses.
    EXPECT_EQ(override_field->text(), "200");
    EXPECT_EQ(p_zexcess(), "P_Zexcess = 200,0 Pa");

    // Each case gives the designation typed, the override typed, the hint expected, the figure
    // kept in the project and the limit the check uses.
    const struct {
        const char* designation;
        const char* override_typed;
        const char* hint;
        std::optional<double> kept; // in the project
        const char* used;           // by the check
    } cases[] = {
        {"", "", "vuoto: nessun limite, il camino non ha designazione", std::nullopt, ""},
        {"T400 H1 W V3 G(50)", "", "vuoto: 5000 Pa dalla classe H1 della designazione", std::nullopt, "P_Zexcess = 5000,0 Pa"},
        {"T400 P1 W V3 G(50)", "", "vuoto: 200 Pa dalla classe P1 della designazione", std::nullopt, "P_Zexcess = 200,0 Pa"},
        {"T400 P1 W V3 G(50)", "150", "vuoto: 200 Pa dalla classe P1 della designazione", 150, "P_Zexcess = 150,0 Pa"},
        {"T400 N1 W V3 G(50)", "", "vuoto: 0 Pa dalla classe N1 della designazione", std::nullopt, "P_Zexcess = 0,0 Pa"},
    };
    // What the field held goes first, so an empty text is typed too.
    const auto retype = [&](const char* field, const char* text) {
        // type(field, "") only selects all; the Delete below empties the field, so an empty text
        // is entered as well.
        type(field, "");
        QTest::keyClick(child<QLineEdit>(*window, field), Qt::Key_Delete);
        QTest::keyClicks(child<QLineEdit>(*window, field), text);
    };
    // Cases run in order on one plant. With no designation and no override there is no check; H1
    // gives 5000 Pa, P1 gives 200 Pa, a typed 150 overrides P1 while the hint still names 200, and
    // N1 gives 0 Pa.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designation + std::string(" / ") + c.override_typed);
        retype("chimney_designation_field", c.designation);
        retype("pressure_override_field", c.override_typed);
        EXPECT_EQ(hint->text(), c.hint);
        // The project stores only a typed override; a figure taken from the designation stays out
        // of it.
        EXPECT_EQ(window->current_plant().chimney_pressure_class_pa, c.kept);
        EXPECT_EQ(p_zexcess(), c.used);
    }

    // The file keeps the figure as before, in its version 1.
    retype("pressure_override_field", "150");
    // The file keeps the override and the designation last typed, N1.
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "pellet").string()); };
    trigger("save_as_action");
    const nlohmann::json saved = nlohmann::json::parse(read_file(folder / "pellet.json"));
    // The format version stays 1 with the new fields.
    EXPECT_EQ(saved["version"], 1);
    EXPECT_EQ(saved["chimney_pressure_class_pa"], 150);
    EXPECT_EQ(saved["designation"]["chimney"], "T400 N1 W V3 G(50)");

    // In negative pressure the chimney allows no positive pressure to check.
    auto* mode = child<QComboBox>(*window, "pressure_choice");
    show_page_of(mode);
    mode->setFocus();
    // One step up in the mode chooser switches to negative pressure, which hides the override and
    // its hint.
    QTest::keyClick(mode, Qt::Key_Up);
    ASSERT_EQ(window->current_plant().pressure, en13384::pressure_mode::negative);
    show_page_of(designation);
    EXPECT_FALSE(override_field->isVisible());
    EXPECT_FALSE(hint->isVisible());
    // Undoes every command of this test, so each retype must have been undoable.
    while (window->undo_stack().canUndo())
        trigger("undo_action");
    EXPECT_EQ(json_of(window->current_plant()), opened);
}

TEST_F(verification_window_test, a_designation_is_kept_as_typed_checked_beside_the_verdicts_and_undone)
{
    // The example starts with eight rows, no designation and a flue gas temperature T_W of 140 °C.
    open_example(); // a wet gas boiler, T_W 140 °C
    auto* table = child<QTableWidget>(*window, "check_table");
    ASSERT_EQ(table->rowCount(), 8);
    auto* chimney = child<QLineEdit>(*window, "chimney_designation_field");
    EXPECT_FALSE(chimney->whatsThis().isEmpty());

    // A label that cannot be read is kept and fails as a check of its own, beside the method's.
    const int edits = window->undo_stack().count();
    // An unknown temperature class keeps the text in the plant and adds a title row and a failing
    // reading row: ten rows.
    type("chimney_designation_field", "T190 N1 W 1 O(50)");
    EXPECT_EQ(window->current_plant().designation.chimney, "T190 N1 W 1 O(50)");
    // Row 8 is the designation's title and row 9 says why it cannot be read.
    ASSERT_EQ(table->rowCount(), 10);
    EXPECT_EQ(check_cell(9, 0), "Lettura della designazione");
    EXPECT_EQ(check_cell(9, 1), "non leggibile\n(classe di temperatura T190 sconosciuta (T080, T100, T120, T140, T160, "
                                "T200, T250, T300, T400, T450, T600))");
    EXPECT_EQ(check_cell(9, 4), "✘ NON idonea");
    EXPECT_TRUE(verdict().startsWith("✘ Non verificato")) << verdict().toStdString();
    // Takes the unreadable label back before the readable one is typed.
    trigger("undo_action");

    // Typed key by key in one visit, the label is still a single command.
    type("chimney_designation_field", "T120 N1 D 1 O(50)");
    EXPECT_EQ(window->current_plant().designation.chimney, "T120 N1 D 1 O(50)");
    EXPECT_EQ(window->undo_stack().count(), edits + 1); // the keystrokes of one visit, one edit
    EXPECT_FALSE(chimney->toolTip().startsWith("⚠"));
    // The method's two loads, each a title and three checks, then the designation's title and five checks.
    ASSERT_EQ(table->rowCount(), 14);
    // Row 8 heads the designation's checks with the label as typed.
    EXPECT_EQ(check_cell(8, 0), "Designazione del camino: T120 N1 D 1 O(50)");
    // Finds a row by its check name, or -1.
    const auto row_of = [&](const QString& check) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (check_cell(row, 0) == check)
                return row;
        return -1;
    };
    // The temperature class check is the first row after the designation's title.
    const int temperature = row_of("Classe di temperatura");
    ASSERT_EQ(temperature, 9);
    // What a side stands for goes on a second line, so the pane keeps a laptop's width.
    EXPECT_EQ(check_cell(temperature, 1), "T120\n(120 °C)");
    // T120 permits 120 °C, below the 140 °C the plant reaches at nominal load, so the class fails.
    EXPECT_EQ(check_cell(temperature, 3), "T_W = 140,0 °C\n(carico nominale)");
    EXPECT_EQ(check_cell(temperature, 4), "✘ NON idonea");
    EXPECT_EQ(check_cell(row_of("Resistenza alla condensa"), 4), "✘ NON idonea");
    EXPECT_EQ(check_cell(row_of("Resistenza alla corrosione"), 4), "✔ idonea");
    EXPECT_TRUE(verdict().contains("Designazione dei prodotti non idonea")) << verdict().toStdString();
    EXPECT_TRUE(verdict().startsWith("✘ Non verificato")) << verdict().toStdString();

    // Undo empties both the plant's designation and the field, and the designation's rows
    // disappear.
    trigger("undo_action");
    EXPECT_TRUE(window->current_plant().designation.chimney.empty());
    EXPECT_EQ(chimney->text(), "");
    EXPECT_EQ(table->rowCount(), 8);
    // Redo brings the label back into the field.
    trigger("redo_action");
    EXPECT_EQ(chimney->text(), "T120 N1 D 1 O(50)");

    // A fitting connecting pipe, saved with the project; sizing says it keeps both.
    type("connector_designation_field", "T200 N1 W 1 O(30)");
    // The connecting pipe's designation comes first at row 8, and its own title and five checks
    // bring the table to twenty rows.
    EXPECT_EQ(check_cell(8, 0), "Designazione del canale da fumo: T200 N1 W 1 O(30)");
    // Fourteen rows so far plus the connecting pipe's title and five checks.
    EXPECT_EQ(table->rowCount(), 20);
    script->save_file_name = [&](const file_question&) { return QString::fromStdString((folder / "designata").string()); };
    trigger("save_as_action");
    const nlohmann::json saved = nlohmann::json::parse(read_file(folder / "designata.json"));
    // Both labels are saved under the "designation" key, as typed.
    EXPECT_EQ(saved["designation"], (nlohmann::json{{"connector", "T200 N1 W 1 O(30)"}, {"chimney", "T120 N1 D 1 O(50)"}}));
    // The sizing dialog keeps both labels; with the chimney's T120, no candidate passes and the
    // closest fails on its temperature class.
    script->show_modal = [&](QDialog& dialog) {
        const QString summary = child<QLabel>(dialog, "summary_label")->text();
        EXPECT_TRUE(summary.contains("Ogni sezione provata mantiene la designazione del progetto")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("camino: T120 N1 D 1 O(50)")) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QString::fromUtf8(en13384::NONE_PASSES_TEXT))) << summary.toStdString();
        const QString closest = child<QTableWidget>(dialog, "candidate_table")->item(0, 5)->text();
        EXPECT_TRUE(closest.startsWith("✘ designazione del camino: classe di temperatura")) << closest.toStdString();
        // Returns Rejected without showing the dialog, so nothing is used.
        return QDialog::Rejected;
    };
    QTest::mouseClick(child<QPushButton>(*window, "sizing_button"), Qt::LeftButton);

    // A chimney that fits: the row used comes in with both designations kept.
    type("chimney_designation_field", "T200 N1 W 1 O(50)");
    // With T200 the first candidate passes its designation checks too and is used.
    script->show_modal = [&](QDialog& dialog) {
        auto* candidates = child<QTableWidget>(dialog, "candidate_table");
        EXPECT_EQ(candidates->item(0, 5)->text(), "✔ supera ogni verifica (designazione idonea)");
        QTest::mouseClick(child<QPushButton>(dialog, "use_button"), Qt::LeftButton);
        return dialog.result();
    };
    // Kept to prove that the sizing below really changed the plant.
    const std::string designated = json_of(window->current_plant());
    QTest::mouseClick(child<QPushButton>(*window, "sizing_button"), Qt::LeftButton);
    // The row used replaced the sections while both designations, and the field's text, stayed as
    // typed.
    ASSERT_NE(json_of(window->current_plant()), designated);
    EXPECT_EQ(window->current_plant().designation.chimney, "T200 N1 W 1 O(50)");
    EXPECT_EQ(window->current_plant().designation.connector, "T200 N1 W 1 O(30)");
    EXPECT_EQ(chimney->text(), "T200 N1 W 1 O(50)");
    EXPECT_TRUE(verdict().startsWith("✔")) << verdict().toStdString();
}
