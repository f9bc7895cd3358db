/*
 * Tests the selection list dialog in every chooser mode by driving its widgets, found by object
 * name, and checking what it writes back into the shared project, list state and report. The
 * fixture replaces the platform seams with a fixed 1024x768 screen, a message box that records its
 * text, and a modal show that only shows the dialog and returns at once. Each test therefore acts
 * on the open form and ends it itself with OK, Escape or close(). The archives are filled with
 * predictable names and zeta values, and a few slots are altered to give a special, an overlong
 * and an empty name.
 */
#include "input/selection_list.h"

#include "platform/seams.h"

#include "form_child.h"
#include "seam_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using enum chooser_mode;

using strings = std::vector<std::string>;
using words = std::vector<word>;

class selection_list_test : public testing::Test {
protected:
    // Declared first, so it is constructed before and destroyed after every other member, the form
    // included.
    seam_script script;
    void SetUp() override
    {
        seams().screen_size = [] { return QSize(1024, 768); };
        // Captures each message box text so tests can count and inspect what the user was told.
        seams().message_box = [this](const QString&, const QString& text) { messages.push_back(text); };
        // Returns at once with result 0 instead of blocking, which leaves the form open for the
        // test to click in.
        seams().show_modal = [](QDialog& shown) {
            shown.setResult(0);
            shown.show();
            return shown.result();
        };
        // Slot k holds "disc k" with zeta 0.01 * k, so slot 3 is "disc 3" with 0.03; slot 0 is
        // left alone because rows start at 1.
        for (int k = 1; k <= DISCONTINUITY_ARCHIVE_SIZE; ++k)
            archives.discontinuity_archive[k] = {"disc " + std::to_string(k), 0.01 * k};
        // Slot 2 gets a zeta of 0.5 so that sums like 3 * 0.5 + 1.2 are easy to check.
        archives.discontinuity_archive[2] = {"curva 90\xB0", 0.5};
        // This name is longer than fifty characters, so the summary must cut it to fit its column.
        archives.discontinuity_archive[5] = {"T a 45\xB0 con un nome molto lungo che supera i cinquanta caratteri", 1.2};
        // An empty name with zeta 0 checks an empty list line and a slot that adds nothing to a
        // sum.
        archives.discontinuity_archive[7] = {"", 0};
        // The rectangular modes list slots 101 to 200 of this same table, so every slot gets a
        // name.
        for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k)
            archives.flue_archive[k].name = "sezione " + std::to_string(k);
    }

    // Shows the list in a mode as a caller does; the test then acts and closes it.
    void show(chooser_mode mode)
    {
        // Set before showing because the form builds its caption, lines and controls from the mode
        // at that moment.
        list.list_mode = mode;
        seams().show_modal(form);
        // A failing ASSERT here only leaves this helper, and the test that called it goes on.
        ASSERT_TRUE(form.isVisible());
    }

    // A click on a list line (row k is line k - 1), with the keyboard modifiers held.
    void click_row(int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QListWidgetItem* item = child<QListWidget>(form, "choice_list")->item(row - 1);
        // With 100 lines on a 768-pixel screen, the lower rows lie outside the viewport until
        // scrolled to, and their rectangle would miss the click.
        child<QListWidget>(form, "choice_list")->scrollToItem(item);
        // Mouse events go to the viewport, at the centre of the item's rectangle, as a real click
        // would.
        QTest::mouseClick(child<QListWidget>(form, "choice_list")->viewport(), Qt::LeftButton, keys,
                          child<QListWidget>(form, "choice_list")->visualItemRect(item).center());
    }

    // setText puts the number in without key events; the keyboard tests type it instead.
    void type_count(const QString& text) { child<QLineEdit>(form, "count_field")->setText(text); }

    // Rows are returned from 1, matching archive slots and click_row.
    std::vector<int> selected_rows() const
    {
        std::vector<int> rows;
        for (int line = 0; line < child<QListWidget>(form, "choice_list")->count(); ++line)
            if (child<QListWidget>(form, "choice_list")->item(line)->isSelected())
                rows.push_back(line + 1);
        return rows;
    }

    strings summary() const
    {
        strings lines;
        for (const report_line& line : report.lines)
            lines.push_back(line.text);
        return lines;
    }

    // Slot 0 is skipped, so each result has ten entries and compares against ten-word vectors.
    words choices(int section) const
    {
        return {std::begin(project.discontinuity_choice[section]) + 1, std::end(project.discontinuity_choice[section])};
    }
    words counts(int section) const
    {
        return {std::begin(project.discontinuity_count[section]) + 1, std::end(project.discontinuity_count[section])};
    }

    project_variables project;
    archive_tables archives;
    list_state list;
    report_document report;
    std::vector<QString> captions;
    std::vector<QString> messages;
    selection_list form{project, archives, list, report,
                        [this](const QString& caption) { captions.push_back(caption); }};
};

// The first summary line written for the discontinuity modes.
const std::string HEADING = "Progr....Cod.......descrizione......................................Numero";

} // namespace

TEST_F(selection_list_test, each_mode_shows_its_caption_list_and_controls)
{
    struct mode_case {
        chooser_mode mode;
        const char* caption;
        const char* first_line;
        const char* last_line;
        int lines;
        QAbstractItemView::SelectionMode selection;
        bool count_controls;
        int font_size;
    };
    using enum QAbstractItemView::SelectionMode;
    const mode_case cases[] = {
        {fuels, "scelta combustibile", "Carbone", "Legna", 5, SingleSelection, false, 14},
        {round_pipe_sections, "scelta sezione canale di fumo[circolare]", "sezione 1", "sezione 100", 100, SingleSelection, false, 14},
        {pipe_discontinuities, "scelta discontinuità CANALE DI FUMO", "disc 1", "disc 100", 100, ExtendedSelection, true, 12},
        {round_chimney_sections, "scelta sezione camino[circolare]", "sezione 1", "sezione 100", 100, SingleSelection, false, 12},
        {chimney_discontinuities, "scelta discontinuità CAMINO", "disc 1", "disc 100", 100, ExtendedSelection, true, 12},
        {caps, "scelta tipo comignolo", "disc 1", "disc 100", 100, ExtendedSelection, false, 12},
        {rectangular_pipe_sections, "scelta sezione canale di fumo[rettangolare]", "sezione 101", "sezione 200", 100, SingleSelection, false, 12},
        {rectangular_chimney_sections, "scelta sezione camino[rettangolare]", "sezione 101", "sezione 200", 100, SingleSelection, false, 12},
    };
    // Every mode reuses the same form, so each showing must rebuild the lines, font and controls
    // left by the one before.
    for (const mode_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        show(c.mode);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->count(), c.lines);
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->item(0)->text(), QString::fromUtf8(c.first_line));
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->item(c.lines - 1)->text(), QString::fromUtf8(c.last_line));
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->selectionMode(), c.selection);
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->font().pointSize(), c.font_size);
        EXPECT_EQ(child<QListWidget>(form, "choice_list")->font().family(), QStringLiteral("Courier New"));
        // The number field, its label and the hint are shown only in the two discontinuity modes;
        // caps keep multiple selection but hide them.
        for (const char* name : {"count_field", "count_label", "cap_hint"})
            EXPECT_EQ(child<QWidget>(form, name)->isVisible(), c.count_controls) << name;
        // The form fills the screen size the seam reports, placed at the top left.
        EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(form.size(), QSize(1024, 768));
        child<QPushButton>(form, "ok_button")->click();
        EXPECT_FALSE(form.isVisible());
    }
    // These texts are checked while the form is hidden, so they do not depend on the mode last
    // shown.
    EXPECT_EQ(child<QLabel>(form, "count_label")->text(), QStringLiteral("Numero"));
    EXPECT_EQ(child<QPushButton>(form, "ok_button")->text(), QStringLiteral("OK"));
    EXPECT_EQ(child<QPlainTextEdit>(form, "cap_hint")->toPlainText(),
              QStringLiteral("L=distanza \ncappello-terminale\nD=diametro interno \nterminale"));
    show(pipe_discontinuities);
    // Slot 7 has an empty name, which becomes item 6 in the list.
    EXPECT_EQ(child<QListWidget>(form, "choice_list")->item(6)->text(), QString())
        << "an empty archive name is an empty line";
    form.close();
}

TEST_F(selection_list_test, chosen_discontinuities_are_stored_summed_and_summarised)
{
    // Slot 3 lies beyond the two choices made below, so storing must zero the slots after the last
    // choice.
    project.discontinuity_choice[PIPE_ROW][3] = 9; // an older choice beyond the new ones is cleared
    project.discontinuity_count[PIPE_ROW][3] = 4;
    show(pipe_discontinuities);
    type_count(QStringLiteral("3"));
    click_row(2);
    // An empty field gives the next clicked line a count of 1, so row 5 counts 1 and the total is
    // 3 * 0.5 + 1 * 1.2 = 2.7.
    type_count(QString());
    click_row(5, Qt::ControlModifier);
    child<QPushButton>(form, "ok_button")->click();

    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Discontinuità selezionate CANALE DI FUMO")});
    // Each line is the program number in seven columns, the slot in six, the name padded or cut to
    // fifty characters, then the count in five; the total has one decimal.
    EXPECT_EQ(summary(), (strings{HEADING,
                                  "      1     2 curva 90\xB0" + std::string(41, ' ') + "    3",
                                  "      2     5 T a 45\xB0 con un nome molto lungo che supera i cinqu    1",
                                  "Totale:   2.7"}));
    EXPECT_DOUBLE_EQ(project.pipe.zeta_sum, 2.7);
    EXPECT_EQ(choices(PIPE_ROW), (words{2, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(counts(PIPE_ROW), (words{3, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.list_result, 5) << "the line clicked last";
    // Only the pipe row is written in this mode; the chimney row keeps its zeros.
    EXPECT_EQ(choices(CHIMNEY_ROW), words(10, 0));
    EXPECT_TRUE(messages.empty());
}

TEST_F(selection_list_test, a_new_showing_restores_the_choice_with_counts_back_to_one)
{
    show(pipe_discontinuities);
    type_count(QStringLiteral("3"));
    click_row(2);
    click_row(5, Qt::ControlModifier);
    child<QPushButton>(form, "ok_button")->click();
    // Both lines were clicked while the field held 3, so both count 3.
    EXPECT_EQ(counts(PIPE_ROW), (words{3, 3, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A new showing selects again the stored choices and empties the number field.
    show(pipe_discontinuities);
    EXPECT_EQ(selected_rows(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(child<QLineEdit>(form, "count_field")->text().isEmpty());
    form.close();
    // Closing without OK still stores, and the restored lines have gone back to a count of 1, so
    // the sum becomes 0.5 + 1.2 = 1.7.
    EXPECT_EQ(counts(PIPE_ROW), (words{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(project.pipe.zeta_sum, 1.7);
    EXPECT_EQ(summary().back(), "Totale:   1.7");
    EXPECT_EQ(list.list_result, 1) << "the focus stays on the first line when nothing was clicked";

    show(pipe_discontinuities);
    // A Ctrl click on a selected line deselects it, and that line still becomes the result.
    click_row(5, Qt::ControlModifier);
    form.close();
    EXPECT_EQ(choices(PIPE_ROW), (words{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.list_result, 5) << "the focus line, selected or not";

    show(pipe_discontinuities);
    EXPECT_EQ(selected_rows(), std::vector<int>{2});
    form.close();
    // One caption for each of the four closings, whether by OK or by close().
    EXPECT_EQ(captions.size(), 4u);
}

TEST_F(selection_list_test, chimney_choice_is_its_own_and_may_be_empty)
{
    project.discontinuity_choice[PIPE_ROW][1] = 2;
    // The chimney keeps its own choice, separate from the pipe's, and it is restored here as the
    // one selected row.
    project.discontinuity_choice[CHIMNEY_ROW][1] = 4;
    project.discontinuity_count[CHIMNEY_ROW][1] = 2;
    project.chimney.zeta_sum = 0.08;
    show(chimney_discontinuities);
    EXPECT_EQ(selected_rows(), std::vector<int>{4});
    // Deselecting the only line leaves an empty choice, which clears the sum, the choices and the
    // counts.
    click_row(4, Qt::ControlModifier);
    child<QPushButton>(form, "ok_button")->click();

    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Discontinuità selezionate CAMINO")});
    // An empty choice still writes the heading and a total of zero.
    EXPECT_EQ(summary(), (strings{HEADING, "Totale:   0.0"}));
    EXPECT_EQ(project.chimney.zeta_sum, 0.0);
    EXPECT_EQ(choices(CHIMNEY_ROW), words(10, 0));
    EXPECT_EQ(counts(CHIMNEY_ROW), words(10, 0));
    EXPECT_EQ(choices(PIPE_ROW), (words{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(selection_list_test, at_most_ten_discontinuities_are_kept_and_the_user_is_told)
{
    show(pipe_discontinuities);
    // A plain click on row 12 followed by a Shift click on row 1 selects rows 1 to 12.
    click_row(12);
    click_row(1, Qt::ShiftModifier);
    ASSERT_EQ(selected_rows().size(), 12u);
    child<QPushButton>(form, "ok_button")->click();

    // Only the first ten rows in list order are kept, each with a count of 1 because the field is
    // empty.
    EXPECT_EQ(choices(PIPE_ROW), (words{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(counts(PIPE_ROW), words(10, 1));
    // 0.01 + 0.5 + 0.03 + 0.04 + 1.2 + 0.06 + 0 + 0.08 + 0.09 + 0.10
    EXPECT_NEAR(project.pipe.zeta_sum, 2.11, 1e-12);
    // Heading, ten lines and the total: twelve lines.
    EXPECT_EQ(summary().size(), 12u);
    EXPECT_EQ(summary().back(), "Totale:   2.1");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("10"))) << messages[0].toStdString();
    EXPECT_EQ(captions.size(), 1u);

    show(pipe_discontinuities);
    EXPECT_EQ(selected_rows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    form.close();
    // Restoring ten choices does not warn again.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(selection_list_test, the_typed_number_becomes_a_count_of_one_to_65535)
{
    // Leading blanks are accepted, a decimal point or comma is truncated, exponents are read,
    // anything at or below zero or not a number gives 1, and anything above 65535 is capped at
    // 65535.
    const std::pair<const char*, int> cases[] = {
        {"", 1},  {"0", 1},   {"-4", 1},        {"abc", 1},       {"7", 7},          {" 12", 12},
        {"2.9", 2}, {"2,9", 2}, {"1,5e1", 15}, {"3 pezzi", 1},
        {"65535", 65535}, {"65536", 65535}, {"1e9", 65535}, {"99999999999999999999", 65535},
    };
    show(chimney_discontinuities);
    for (const auto& [typed, count] : cases) {
        type_count(QString::fromLatin1(typed));
        // Each plain click on row 8 takes the number then in the field, replacing the count row 8
        // had before.
        click_row(8);
        EXPECT_EQ(list.item_count[8], count) << '"' << typed << '"';
    }
    form.close();
    // The last case left 65535 on row 8, whose zeta is 0.08.
    EXPECT_EQ(counts(CHIMNEY_ROW)[0], 65535);
    EXPECT_NEAR(project.chimney.zeta_sum, 65535 * 0.08, 1e-9);
}

TEST_F(selection_list_test, single_choice_modes_give_the_selected_line_or_zero)
{
    struct single_case {
        chooser_mode mode;
        int row; // 0: nothing selected
        int result;
    };
    const single_case cases[] = {{fuels, 0, 0}, {fuels, 3, 3}, {round_pipe_sections, 100, 100}, {round_chimney_sections, 1, 1}, {rectangular_pipe_sections, 3, 3}, {rectangular_chimney_sections, 0, 0}};
    for (const single_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " row " << c.row);
        // Preset to a value no case expects, so a result that was not written would show up.
        list.list_result = 77;
        show(c.mode);
        if (c.row)
            click_row(c.row);
        child<QPushButton>(form, "ok_button")->click();
        EXPECT_EQ(list.list_result, c.result);
    }
    // Single-choice modes write neither a caption nor report lines.
    EXPECT_TRUE(captions.empty());
    EXPECT_TRUE(report.lines.empty());
}

TEST_F(selection_list_test, the_cap_is_the_focus_line_and_the_first_row_when_nothing_was_clicked)
{
    show(caps);
    form.close();
    // With nothing clicked, the focus line, row 1, gives the cap: zeta 0.01 from slot 1.
    EXPECT_EQ(list.list_result, 1);
    EXPECT_EQ(project.cap_zeta, 0.01);
    EXPECT_EQ(project.cap_pressure_loss, 1.0);

    show(caps);
    click_row(5);
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(list.list_result, 5);
    // Row 5 is the slot whose zeta was set to 1.2.
    EXPECT_EQ(project.cap_zeta, 1.2);
    EXPECT_EQ(project.cap_pressure_loss, 5.0);
    EXPECT_TRUE(captions.empty());
    // Choosing a cap leaves the discontinuity choices untouched.
    EXPECT_EQ(choices(PIPE_ROW), words(10, 0));
}

TEST_F(selection_list_test, enter_on_a_line_acts_like_a_click_and_leaves_the_form_open_in_every_mode)
{
    for (const chooser_mode mode : EVERY_CHOOSER_MODE) {
        SCOPED_TRACE(static_cast<int>(mode));
        show(mode);
        QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Down);
        QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << "Enter chose a line and closed the form";
        EXPECT_EQ(selected_rows(), std::vector<int>{2});
        // Escape closes, and the line chosen by Enter becomes the result.
        QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(list.list_result, 2);
    }
}

TEST_F(selection_list_test, a_keyboard_user_gives_each_chosen_discontinuity_its_count)
{
    show(chimney_discontinuities);
    // Typed through key events into the field, as a keyboard user would.
    QTest::keyClicks(child<QLineEdit>(form, "count_field"), QStringLiteral("3"));
    QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Down);
    QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Enter);
    child<QLineEdit>(form, "count_field")->clear();
    QTest::keyClicks(child<QLineEdit>(form, "count_field"), QStringLiteral("2"));
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(child<QListWidget>(form, "choice_list"), Qt::Key_Return);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(selected_rows(), (std::vector<int>{2, 5}));
    child<QPushButton>(form, "ok_button")->click();

    EXPECT_EQ(choices(CHIMNEY_ROW), (words{2, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(counts(CHIMNEY_ROW), (words{3, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(project.chimney.zeta_sum, 3 * 0.5 + 2 * 1.2);
}

TEST_F(selection_list_test, a_restore_from_minimized_keeps_the_choice_the_counts_and_the_number)
{
    show(pipe_discontinuities);
    QTest::keyClicks(child<QLineEdit>(form, "count_field"), QStringLiteral("4"));
    click_row(2);
    click_row(5, Qt::ControlModifier);
    // Restoring from minimized must not redo the reset of a new showing, which would empty the
    // field and set the counts back to 1.
    form.showMinimized();
    form.showNormal();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "count_field")->text(), QStringLiteral("4"));
    EXPECT_EQ(selected_rows(), (std::vector<int>{2, 5}));
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(counts(PIPE_ROW), (words{4, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.list_result, 5);
}
