/*
 * Runs run_calculation against the shipped archives and the default project, with the seam
 * script's hooks replaced so that message boxes are collected and the modal report viewer is
 * shown, read and hidden without waiting for a user. The first test checks three things: a
 * previous report is replaced, the style in force goes to the first line, and the viewer shows the
 * whole calculation. The second test makes the calculation stop and checks that one message
 * appears, the viewer never opens and the report stays empty.
 */
#include "app/program_state.h"
#include "app/report_viewer.h"
#include "app/run_calculation.h"
#include "archives/archive_files.h"
#include "platform/guard.h"

#include "form_child.h"
#include "seam_script.h"

#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class calculation_flow : public testing::Test {
protected:
    // The hooks are set before any test body runs; a test may still replace show_modal afterwards,
    // as the stopped-calculation test does.
    void SetUp() override
    {
        const std::filesystem::path dir(SOVELO_ARCHIVE_DIR);
        load_discontinuity_archive(state->archives, dir / DISCONTINUITY_ARCHIVE_FILE);
        load_flue_archive(state->archives, dir / FLUE_ARCHIVE_FILE);
        set_default_project(state->project);
        script->screen_size = [] { return QSize(1024, 768); };
        script->message_box = [this](const QString&, const QString& text) { messages.push_back(text); };
        // The text is read between show and hide, while the form is visible as it would be under a
        // real exec(); Accepted is returned without entering an event loop.
        script->show_modal = [this](QDialog& form) {
            form.show(); // what exec() does first
            shown_text = child<QTextEdit>(viewer, "report_text")->toPlainText();
            form.hide();
            return int(QDialog::Accepted);
        };
    }

    seam_script script;
    // state is declared before viewer, so it is built first and viewer can be constructed from
    // state->report.
    std::unique_ptr<program_state> state = std::make_unique<program_state>();
    report_viewer viewer{state->report};
    std::vector<QString> messages;
    QString shown_text;
};

} // namespace

TEST_F(calculation_flow, calculates_writes_the_report_and_shows_the_viewer)
{
    append_line(state->report, "a previous summary");
    set_style_title(state->report);
    guarded([this] { run_calculation(*state, viewer); });
    EXPECT_TRUE(messages.empty());
    const QStringList lines = shown_text.split(QChar('\n'));
    ASSERT_GT(lines.size(), 90);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("data:")));
    EXPECT_EQ(state->report.lines[0].style, TITLE_STYLE) << "the style in force goes to the first line";
    EXPECT_EQ(lines[1], QStringLiteral("            CALCOLO"));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("differenza temperatura dei fumi assunta-effettiva camino        :")))
        << lines.back().toStdString();
    EXPECT_FALSE(shown_text.contains(QStringLiteral("a previous summary")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("About"));
    EXPECT_GE(state->project.iteration, 1);
}

TEST_F(calculation_flow, a_stopped_calculation_shows_its_message_and_no_report)
{
    // A pipe code of 0 makes the calculation stop before anything is written to the report.
    state->project.pipe.code = 0;
    bool shown = false;
    script->show_modal = [&](QDialog&) {
        shown = true;
        return int(QDialog::Accepted);
    };
    guarded([this] { run_calculation(*state, viewer); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Calcolo interrotto"))) << messages[0].toStdString();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(state->report.lines.empty());
    EXPECT_EQ(state->report.report_line_count, 0);
}
