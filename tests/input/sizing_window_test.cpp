/*
 * Tests the sizing window, which searches the archive's sections for the project as soon as it is
 * shown and lists them in a table. The archive and project come from the shared fixture. The
 * window is opened with show() and driven through its table, buttons and check box by object name.
 * Usa or a double click writes the chosen line's chimney and pipe codes and shapes into the
 * project and accepts the dialog. Print and save hand a report to the two recording callbacks.
 */
#include "input/sizing_window.h"

#include "calc/sizing_report.h"

#include "form_child.h"
#include "seam_script.h"
#include "sizing_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class sizing_window_test : public testing::Test {
protected:
    void SetUp() override { script->screen_size = [] { return QSize(1024, 768); }; }

    // Opens the window as the data entry form does: it searches at its showing.
    void open()
    {
        form.show();
        ASSERT_TRUE(form.isVisible());
    }
    // Chimney codes from column 0, read top to bottom as the table shows them.
    std::vector<int> chimney_column() const
    {
        std::vector<int> rows;
        for (int r = 0; r < child<QTableWidget>(form, "section_table")->rowCount(); ++r)
            rows.push_back(child<QTableWidget>(form, "section_table")->item(r, 0)->text().toInt());
        return rows;
    }

    // Declared before the form, so it is constructed before it and destroyed after it.
    seam_script script;
    std::unique_ptr<archive_tables> archives = hand_made_archive();
    project_variables project = small_boiler();
    std::vector<report_document> printed, saved;
    // Declared last, so the project and archives it refers to already exist when it is built.
    sizing_window form{project, *archives, [this](const report_document& t) { printed.push_back(t); },
                     [this](const report_document& t) { saved.push_back(t); }};
};

} // namespace

TEST_F(sizing_window_test, shows_the_passing_sections_with_the_smallest_selected)
{
    open();
    EXPECT_EQ(form.windowTitle(), "Dimensionamento");
    // Seven sections tried, and only the three that pass are listed.
    EXPECT_EQ(child<QLabel>(form, "summary_label")->text(), "7 sezioni provate, 3 passano");
    // Smallest section first, and that first row is the current one.
    EXPECT_EQ(chimney_column(), (std::vector<int>{INSULATED_200, SQUARE_210, INSULATED_250}));
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->currentRow(), 0);
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->item(0, 1)->text(), "DN200");
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->item(1, 2)->text(), "rett");
    // Column 12 holds the verdict for the line.
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->item(0, 12)->text(), "passa");
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->horizontalHeaderItem(7)->text(), "Pze [Pa]");
}

TEST_F(sizing_window_test, usa_takes_the_selected_line_also_after_sorting)
{
    open();
    // Sorting by a number column orders by value, not by text ("101" after "7").
    child<QTableWidget>(form, "section_table")->sortItems(0, Qt::DescendingOrder);
    EXPECT_EQ(chimney_column(), (std::vector<int>{SQUARE_210, INSULATED_200, INSULATED_250}));
    child<QTableWidget>(form, "section_table")->selectRow(0);
    QTest::mouseClick(child<QPushButton>(form, "use_button"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(project.chimney.code, SQUARE_210);
    // The square section gives shape 1 and the insulated pipe shape 0.
    EXPECT_EQ(project.chimney.shape, 1);
    EXPECT_EQ(project.pipe.code, INSULATED_200);
    EXPECT_EQ(project.pipe.shape, 0);
}

TEST_F(sizing_window_test, a_double_click_takes_the_line_as_usa_does)
{
    open();
    QTableWidget& table = *child<QTableWidget>(form, "section_table");
    const QPoint third = table.visualItemRect(table.item(2, 1)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, third); // the first click of the two
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(project.chimney.code, INSULATED_250);
    EXPECT_EQ(project.chimney.shape, 0);
}

// Each Alt letter belongs to one control: with two, Alt toggles focus
// between them and presses neither ("&Usa" and an exit button "&Uscita").
TEST_F(sizing_window_test, every_alt_letter_is_taken_once)
{
    // Keyed by the Alt letter each button text gives; emplace fails for a letter already taken and
    // names both owners.
    std::map<QKeySequence, QString> owners;
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        if (letter.isEmpty())
            continue;
        const auto [owner, first] = owners.emplace(letter, button->text());
        EXPECT_TRUE(first) << button->text().toStdString() << " and " << owner->second.toStdString();
    }
    // Four buttons have an Alt letter.
    EXPECT_EQ(owners.size(), 4u);
}

TEST_F(sizing_window_test, the_check_box_tries_the_flue_pipe_sections_too)
{
    open();
    // Checking the box runs the search again at once, now with the flue pipe sections as well.
    child<QCheckBox>(form, "try_pipes_box")->setChecked(true);
    EXPECT_EQ(form.search_result().tried(), 49u);
    EXPECT_TRUE(child<QLabel>(form, "summary_label")->text().startsWith("49 sezioni provate, "))
        << child<QLabel>(form, "summary_label")->text().toStdString();
    ASSERT_GT(child<QTableWidget>(form, "section_table")->rowCount(), 3);
    // Each pipe shown against the smallest passing chimney, the smallest pipe first.
    child<QTableWidget>(form, "section_table")->selectRow(1);
    QTest::mouseClick(child<QPushButton>(form, "use_button"), Qt::LeftButton);
    EXPECT_EQ(project.chimney.code, INSULATED_200);
    // The table rows follow the order of passing(), so row 1 gives the pipe of passing()[1].
    EXPECT_EQ(project.pipe.code, form.search_result().passing()[1].pipe.row);
}

TEST_F(sizing_window_test, with_none_passing_it_says_so_and_shows_the_closest)
{
    // A pressure this high lets no section pass, so all seven are listed instead.
    project.generator_pressure = 5000;
    open();
    EXPECT_EQ(child<QLabel>(form, "summary_label")->text(), "7 sezioni provate, nessuna passa: le più vicine");
    ASSERT_EQ(child<QTableWidget>(form, "section_table")->rowCount(), 7);
    const double first_margin = child<QTableWidget>(form, "section_table")->item(0, 8)->text().toDouble();
    const double second_margin = child<QTableWidget>(form, "section_table")->item(1, 8)->text().toDouble();
    // Column 8 is ordered from the largest margin down.
    EXPECT_GE(first_margin, second_margin);
    // The widest section loses least, and is too wide for the velocity as well.
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->item(0, 0)->text(), "6");
    // The verdict lists every failed check, joined by a comma.
    EXPECT_EQ(child<QTableWidget>(form, "section_table")->item(0, 12)->text().toStdString(),
              "Pze<Pz, velocità sotto la minima");
}

TEST_F(sizing_window_test, print_and_save_hand_the_table_to_the_report_viewer)
{
    open();
    QTest::mouseClick(child<QPushButton>(form, "print_button"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(form, "save_button"), Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(saved.size(), 1u);
    const std::vector<report_line>& lines = printed[0].lines;
    ASSERT_EQ(lines.size(), 4u + 3u); // title, summary, legend, heads, three sections
    EXPECT_EQ(lines[0].text, "Dimensionamento");
    EXPECT_EQ(lines[1].text, "7 sezioni provate, 3 passano");
    EXPECT_TRUE(lines[4].text.starts_with("   7 DN200")) << lines[4].text;
    EXPECT_EQ(saved[0].lines.size(), lines.size());
    EXPECT_EQ(project.chimney.code, 0); // printing chooses nothing
}
