/*
 * Tests the report viewer dialog over a four-line sample report. The tests cover its captions and
 * full-screen layout, the style each line is shown in, and the refilling of the text on each
 * showing. They also cover saving under names with and without an RTF extension, rejecting names
 * that are too short, a message when the file cannot be written, and a message when no printer is
 * available. The fixture scripts the screen size, collects messages, and answers the save question
 * with the answer field, so each test sets answer before it saves.
 */
#include "app/report_viewer.h"
#include "calc/report.h"
#include "method_base/report_rtf.h"

#include "form_child.h"
#include "seam_script.h"
#include "temp_folder.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Gives one line of each kind: a line starting with "$", a value line, a line starting with "&",
// and a line appended without a marker. The markers do not show, but they choose the style.
report_document sample_text()
{
    report_document text;
    add_report_line(text, "$            CALCOLO");
    // The value 1200 with width 8 and 1 decimal is shown as "  1200.0", two blanks and six
    // characters.
    add_report_value(text, "\xBBPotenza al focolare[kw]:", 8, 1, 1200);
    add_report_line(text, "&      CAMINO");
    append_line(text, "---DISC=curva 90\xB0 2 K= 0.70");
    return text;
}

class viewer : public testing::Test {
protected:
    void SetUp() override
    {
        script->screen_size = [] { return QSize(1000, 800); };
        script->message_box = [this](const QString&, const QString& t) { messages.push_back(t); };
        // Records each question asked and returns whatever answer the test has set.
        script->save_file_name = [this](const file_question& q) {
            asked.push_back(q);
            return answer;
        };
    }

    QStringList shown_lines() const { return child<QTextEdit>(form, "report_text")->toPlainText().split(QChar('\n')); }

    seam_script script;
    report_document text = sample_text();
    // The viewer is built over text, which is declared before it. Later changes to text show on
    // the next showing.
    report_viewer form{text};
    std::vector<QString> messages;
    std::vector<file_question> asked;
    QString answer;
};

} // namespace

TEST_F(viewer, controls_captions_and_layout)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(child<QPushButton>(form, "ok_button")->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(child<QPushButton>(form, "ok_button")->isDefault());
    EXPECT_EQ(child<QPushButton>(form, "print_button")->text(), QStringLiteral("S&tampa"));
    EXPECT_EQ(child<QPushButton>(form, "save_button")->text(), QStringLiteral("&Salva"));
    EXPECT_EQ(child<QTextEdit>(form, "report_text")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(child<QTextEdit>(form, "report_text")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(1000, 800));
    // The text area is 680 high. The three 300-wide buttons sit at y 690, at x = 10 + 310 * i,
    // which gives 10, 320 and 630.
    EXPECT_EQ(child<QTextEdit>(form, "report_text")->geometry(), QRect(0, 0, 1000, 680));
    EXPECT_EQ(child<QPushButton>(form, "ok_button")->geometry(), QRect(10, 690, 300, 60));
    EXPECT_EQ(child<QPushButton>(form, "print_button")->geometry(), QRect(320, 690, 300, 60));
    EXPECT_EQ(child<QPushButton>(form, "save_button")->geometry(), QRect(630, 690, 300, 60));

    QTest::mouseClick(child<QPushButton>(form, "ok_button"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(viewer, shows_the_lines_in_their_styles)
{
    form.show();
    EXPECT_EQ(shown_lines(), QStringList({QStringLiteral("            CALCOLO"),
                                          QStringLiteral("»Potenza al focolare[kw]:  1200.0"),
                                          QStringLiteral("      CAMINO"),
                                          QStringLiteral("---DISC=curva 90° 2 K= 0.70")}));
    struct expected_style {
        double size;
        QColor colour;
        bool bold_italic;
    };
    // The "$" line is 14 pt, red, bold and italic. The "&" line is 12 pt, red, bold and italic.
    // The other lines are 12 pt black and not bold.
    const expected_style styles[] = {
        {14, Qt::red, true}, {12, Qt::black, false}, {12, Qt::red, true}, {12, Qt::black, false}};
    QTextBlock block = child<QTextEdit>(form, "report_text")->document()->firstBlock();
    for (const expected_style& s : styles) {
        // Only the format of each block's first fragment is checked.
        const QTextCharFormat f = block.begin().fragment().charFormat();
        EXPECT_EQ(f.fontPointSize(), s.size) << block.text().toStdString();
        EXPECT_EQ(f.foreground().color(), s.colour) << block.text().toStdString();
        EXPECT_EQ(f.fontWeight() == QFont::Bold, s.bold_italic) << block.text().toStdString();
        EXPECT_EQ(f.fontItalic(), s.bold_italic) << block.text().toStdString();
        EXPECT_TRUE(f.fontFamilies().toStringList().contains(QStringLiteral("Courier New")));
        block = block.next();
    }
}

TEST_F(viewer, showing_again_keeps_the_text_until_it_is_filled_again)
{
    form.show();
    form.hide();
    // Showing again with the text unchanged keeps the same four lines.
    form.show();
    EXPECT_EQ(shown_lines().size(), 4);
    form.hide();
    // The text is replaced while the viewer is hidden, and it must show only the new line on the
    // next showing.
    empty_text(text);
    add_report_line(text, "new");
    form.show();
    EXPECT_EQ(shown_lines(), QStringList({QStringLiteral("new")}));
}

TEST_F(viewer, save_appends_rtf_unless_the_name_ends_in_it)
{
    temp_folder folder;
    const QString dir = QString::fromStdString(folder.path().string()) + QChar('/');
    struct name_case {
        QString chosen;
        const char* written; // nullptr: nothing saved
    };
    // Only all-lower or all-upper "rtf" endings are kept as they are. "c.Rtf" and "d.txt" both
    // gain ".rtf".
    const name_case cases[] = {
        {QStringLiteral("report"), "report.rtf"}, {QStringLiteral("a.rtf"), "a.rtf"},
        {QStringLiteral("B.RTF"), "B.RTF"},       {QStringLiteral("c.Rtf"), "c.Rtf.rtf"},
        {QStringLiteral("d.txt"), "d.txt.rtf"},
    };
    for (const name_case& c : cases) {
        answer = dir + c.chosen;
        QTest::mouseClick(child<QPushButton>(form, "save_button"), Qt::LeftButton);
        EXPECT_EQ(folder.read(c.written), report_rtf(text)) << c.chosen.toStdString();
    }
    // The five cases write five different files, so no case overwrote another.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().filter, QStringLiteral("Documenti RTF (*.rtf)"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(viewer, names_of_two_characters_or_fewer_save_nothing)
{
    temp_folder folder;
    // Short names and "abc" have no folder, so they are placed relative to the working directory,
    // which is made the temporary folder here.
    current_directory here(folder.path());
    // An empty name, one character and two characters must each save nothing. Three characters,
    // "abc", saves "abc.rtf".
    for (const QString& chosen : {QString(), QStringLiteral("a"), QStringLiteral("ab")}) {
        answer = chosen;
        form.save_shown();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
    answer = QStringLiteral("abc");
    form.save_shown();
    EXPECT_TRUE(std::filesystem::exists(folder / "abc.rtf"));
}

TEST_F(viewer, a_file_that_cannot_be_written_gives_a_message_and_changes_nothing)
{
    temp_folder folder;
    // The chosen path lies in a folder that does not exist, so writing must fail.
    answer = QString::fromStdString((folder / "missing" / "report").string());
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "save_button"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the full path with ".rtf" added, and gives the reason the file could not
    // be written.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("missing/report.rtf"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("file o cartella inesistente"))) << messages[0].toStdString();
    // After the failure the viewer stays open, with its four shown lines and the report text
    // unchanged.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shown_lines().size(), 4);
    EXPECT_EQ(text.lines.size(), 4u);
}

TEST_F(viewer, printing_without_a_printer_gives_a_message)
{
    struct printer_case {
        QString name;
        const char* message_part;
    };
    const printer_case cases[] = {
        {QString(), "Nessuna stampante predefinita"},
        {QStringLiteral("no-such-printer-here"), "\"no-such-printer-here\" non è disponibile"},
    };
    for (const printer_case& c : cases) {
        messages.clear();
        // The lambda captures c by reference; c lives through the click that reads it.
        script->default_printer = [&] { return c.name; };
        QTest::mouseClick(child<QPushButton>(form, "print_button"), Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message_part))) << messages[0].toStdString();
    }
}
