/*
 * Drives the windowed program's data entry form through scripted user steps and checks that a
 * project entered, saved and loaded back gives the same report, in the form and from the
 * command-line program. The fixture sets up the seam script: message boxes fail the test, file
 * questions answer with fixed paths in the temporary folder, and each modal showing takes the
 * front step from the queue and runs it while the form is open. Steps must be queued in the order
 * the program opens its modals. A nested form's step is queued from inside the outer step, before
 * the action that opens that form. TearDown checks that every queued step was used.
 */
#include "app/forms.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "app/report_viewer.h"
#include "archives/archive_files.h"
#include "input/data_entry.h"
#include "input/selection_list.h"

#include "command_output.h"
#include "form_child.h"
#include "seam_script.h"
#include "temp_folder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

// The windowed program from its main menu, in a folder with the default
// archives; every modal showing runs the next scripted step, which plays the
// user's part while the form is open.
class data_entry_flow : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {DISCONTINUITY_ARCHIVE_FILE, CLIMATE_ARCHIVE_FILE, FLUE_ARCHIVE_FILE})
            std::filesystem::copy_file(std::filesystem::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
        script->screen_size = [] { return QSize(1024, 768); };
        script->message_box = [](const QString&, const QString& text) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
        };
        // Setting the result to 0 first makes a form that the step closes without accepting return
        // 0, and a form left open is closed before its result is returned.
        script->show_modal = [this](QDialog& form) {
            if (steps.empty()) {
                ADD_FAILURE() << "unexpected modal showing of " << form.objectName().toStdString();
                return 0;
            }
            // The step is removed before it runs, so a modal it opens takes the next queued step,
            // not this one again.
            const auto step = steps.front();
            steps.pop_front();
            form.setResult(0);
            form.show();
            step(form);
            if (form.isVisible())
                form.close();
            return form.result();
        };
        // The save answer has no extension, yet the test later expects PROGETTO.SVL, the same file
        // the open answer names.
        script->save_file_name = [this](const file_question&) {
            return QString::fromStdString((folder / "progetto").string());
        };
        script->open_file_name = [this](const file_question&) {
            return QString::fromStdString((folder / "PROGETTO.SVL").string());
        };
        // The start-up runs once, before any test action, with all the seams in place.
        menu->start_up_once();
    }
    void TearDown() override
    {
        EXPECT_TRUE(steps.empty());
    }

    data_entry_form& entry() { return *forms.data_entry; }
    selection_list& chooser() { return *forms.chooser; }

    void click_cell(int row, int column)
    {
        QTableWidget& grid = *child<QTableWidget>(entry(), "project_grid");
        // The click lands at the centre of the cell's visual rectangle, in viewport coordinates,
        // as a mouse would.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, column)).center());
    }
    // The chooser's step: pick the lines (counted from 0) and press OK.
    void pick(std::vector<int> lines, const char* count = nullptr)
    {
        // Control is held so that each click adds a line to the selection instead of replacing it,
        // and the count is typed before the lines are picked.
        steps.push_back([this, lines, count](QDialog&) {
            QListWidget& list = *child<QListWidget>(chooser(), "choice_list");
            if (count)
                child<QLineEdit>(chooser(), "count_field")->setText(QString::fromLatin1(count));
            for (int line : lines)
                QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list.visualItemRect(list.item(line)).center());
            child<QPushButton>(chooser(), "ok_button")->click();
        });
    }
    void expect_viewer(strings& shown)
    {
        // The report lines are stored through a reference, so the caller's variable must outlive
        // the step; the tests' locals do.
        steps.push_back([this, &shown](QDialog&) {
            shown = split_lines(child<QTextEdit>(*forms.viewer, "report_text")->toPlainText().toStdString());
            child<QPushButton>(*forms.viewer, "ok_button")->click();
        });
    }
    // The data entry form's step: what the user does in it, then "&Uscita".
    void in_data_entry(std::function<void()> actions)
    {
        steps.push_back([this, actions](QDialog&) {
            actions();
            child<QPushButton>(entry(), "exit_button")->click();
        });
    }

    seam_script script;
    temp_folder folder;
    // Members are built in declaration order: the folder exists before the working directory moves
    // into it, and state and forms exist before create_forms uses them.
    current_directory here{folder.path()};
    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    form_set forms;
    std::unique_ptr<main_menu> menu = create_forms(*state, forms);
    std::deque<std::function<void(QDialog&)>> steps;
};

strings without_date(strings lines)
{
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        // rfind with position 0 tests only whether the line starts with "data:".
        EXPECT_EQ(lines[0].rfind("data:", 0), 0u) << lines[0];
        lines.erase(lines.begin());
    }
    return lines;
}

} // namespace

TEST_F(data_entry_flow, a_project_entered_saved_and_loaded_again_gives_the_same_report)
{
    strings summary, first_report, second_report;
    in_data_entry([&] {
        // Five steps are queued in the order their modals open: fuel chooser, section chooser,
        // discontinuity chooser with count 2, summary viewer, then report viewer; save opens no
        // modal.
        pick({3});
        click_cell(3, 1); // "Gas naturale"
        pick({1});
        click_cell(5, 1); // the 2nd circular section
        pick({0, 4}, "2");
        expect_viewer(summary);
        click_cell(13, 0); // two discontinuities of the chimney
        expect_viewer(first_report);
        child<QPushButton>(entry(), "calculate_button")->click();
        child<QPushButton>(entry(), "save_button")->click();
    });
    // The whole scripted session above runs inside this click, which shows the data entry form
    // modally.
    child<QPushButton>(*menu, "data_entry_button")->click();
    ASSERT_TRUE(std::filesystem::exists(folder / "PROGETTO.SVL"));
    EXPECT_EQ(state->project.fuel, 4);
    EXPECT_EQ(state->project.chimney.code, 2);
    EXPECT_EQ(state->project.discontinuity_choice[CHIMNEY_ROW][1], 1);
    EXPECT_EQ(state->project.discontinuity_choice[CHIMNEY_ROW][2], 5);
    ASSERT_GE(summary.size(), 4u);
    EXPECT_EQ(summary.back().rfind("Totale:", 0), 0u) << summary.back();

    in_data_entry([&] {
        // A new form shows the project still in memory, gasolio, until load reads the saved file.
        EXPECT_EQ(child<QTableWidget>(entry(), "project_grid")->item(3, 1)->text(), QStringLiteral("gasolio"));
        child<QPushButton>(entry(), "load_button")->click();
        EXPECT_EQ(child<QTableWidget>(entry(), "project_grid")->item(3, 1)->text(), QStringLiteral("Gas naturale"));
        expect_viewer(second_report);
        child<QPushButton>(entry(), "calculate_button")->click();
    });
    child<QPushButton>(*menu, "data_entry_button")->click();

    ASSERT_GT(first_report.size(), 90u);
    EXPECT_EQ(without_date(second_report), without_date(first_report));
    const auto discontinuity_line = [](const std::string& line) { return line.rfind("---DISC=", 0) == 0; };
    // Two chimney discontinuities, each listed twice, give 4 lines.
    EXPECT_EQ(std::count_if(first_report.begin(), first_report.end(), discontinuity_line), 4)
        << "the chimney's two discontinuities, listed twice";

    // The command-line companion reads the saved file to the same report,
    // except the discontinuity counts, which project files do not store.
    strings cli = split_lines(command_output(std::string(SOVELO_CLI) + " report " +
                                             shell_quoted((folder / "PROGETTO.SVL").string())));
    strings shown = without_date(first_report);
    cli = without_date(cli);
    std::erase_if(shown, discontinuity_line);
    EXPECT_EQ(std::count_if(cli.begin(), cli.end(), discontinuity_line), 4);
    std::erase_if(cli, discontinuity_line);
    EXPECT_EQ(cli, shown);
}

namespace {

// Types into a value cell as a user does: the first key opens the cell's
// editor, the others go to it, Enter confirms through the event queue.
QWidget& key_target(QTableWidget& grid)
{
    // Once a cell is being edited, its editor is a visible QLineEdit in the viewport; before that,
    // keys go to the grid, where the first key opens the editor.
    for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return *editor;
    return grid;
}

void type_cell(QTableWidget& grid, int row, const QString& text)
{
    // Column 1 holds the value of each project row.
    grid.setCurrentCell(row, 1);
    // Keys go one at a time because the target is looked up again after each key, once the first
    // key has opened the editor.
    for (const QChar c : text)
        QTest::keyClicks(&key_target(grid), QString(c));
    // Return commits the edit through the event queue, and processEvents lets that commit reach
    // the form before the next step.
    QTest::keyClick(&key_target(grid), Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(data_entry_flow, a_project_typed_saved_and_read_in_a_fresh_program_and_by_the_cli_gives_the_same_report)
{
    strings summary, first_report, second_report;
    QString report_caption;
    const auto viewer_step = [this](strings& shown, QString* caption) {
        steps.push_back([this, &shown, caption](QDialog&) {
            shown = split_lines(child<QTextEdit>(*forms.viewer, "report_text")->toPlainText().toStdString());
            if (caption)
                *caption = forms.viewer->windowTitle();
            child<QPushButton>(*forms.viewer, "ok_button")->click();
        });
    };
    in_data_entry([&] {
        QTableWidget& grid = *child<QTableWidget>(entry(), "project_grid");
        // Key events need the form to be the active window, so the test waits for it first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry()));
        type_cell(grid, 0, QStringLiteral("24"));
        pick({3});
        grid.setCurrentCell(3, 1);
        // F4 on the current cell opens the same chooser that a click would, and takes the pick
        // queued just before.
        QTest::keyClick(&grid, Qt::Key_F4); // "Gas naturale"
        // The length is typed with a decimal comma; the report later shows it as 9.5.
        type_cell(grid, 10, QStringLiteral("2,5"));
        type_cell(grid, 11, QStringLiteral("9,5"));
        type_cell(grid, 9, QStringLiteral("9"));
        pick({1}, "1");
        viewer_step(summary, nullptr);
        grid.setCurrentCell(12, 1);
        QTest::keyClick(&grid, Qt::Key_F4); // one discontinuity of the flue pipe, counted once
        viewer_step(first_report, &report_caption);
        QTest::mouseClick(child<QPushButton>(entry(), "calculate_button"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(entry(), "save_button"), Qt::LeftButton);
    });
    child<QPushButton>(*menu, "data_entry_button")->click();
    ASSERT_TRUE(std::filesystem::exists(folder / "PROGETTO.SVL"));
    EXPECT_EQ(forms.viewer->windowTitle(), REPORT_CAPTION);
    // The caption is read while the report is showing, so a caption left over from the summary
    // viewer would show up here.
    EXPECT_EQ(report_caption, QStringLiteral("About")) << "not the caption the summary left";
    const auto has_line = [&](const std::string& line) {
        return std::find(first_report.begin(), first_report.end(), line) != first_report.end();
    };
    EXPECT_TRUE(has_line("»Potenza al focolare[kw]:    24.0")) << "the typed heat input";
    EXPECT_TRUE(has_line("»Lunghezza         [m]:     9.5")) << "the chimney length typed with a comma";

    // A fresh program reads the file back.
    menu.reset();
    forms = {};
    state = std::make_unique<program_state>();
    menu = create_forms(*state, forms);
    menu->start_up_once();
    in_data_entry([&] {
        child<QPushButton>(entry(), "load_button")->click();
        viewer_step(second_report, nullptr);
        child<QPushButton>(entry(), "calculate_button")->click();
    });
    child<QPushButton>(*menu, "data_entry_button")->click();
    ASSERT_GT(first_report.size(), 90u);
    EXPECT_EQ(without_date(second_report), without_date(first_report));
    // Unlike the first test, no discontinuity lines are removed here, so the whole report must
    // match apart from the date.
    const strings cli = split_lines(command_output(std::string(SOVELO_CLI) + " report " +
                                                   shell_quoted((folder / "PROGETTO.SVL").string())));
    EXPECT_EQ(without_date(cli), without_date(first_report));
}
