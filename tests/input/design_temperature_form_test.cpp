/*
 * Drives the design temperature form through real Qt clicks and keys, using a fixed four-row
 * climate archive and a project whose outdoor temperature starts at -7.5. The fixture owns the
 * project and the archive and builds the form over them. It finds widgets by object name and
 * clicks list lines at their on-screen centre, so a choice goes through the list's own path. The
 * tests check what a click, key or typed altitude writes into the project at once, and what waits
 * for OK, Escape or close. They also check what carries into the next showing, and that an
 * unreadable number raises one message and leaves the project untouched.
 */
#include "input/design_temperature_form.h"

#include "platform/seams.h"

#include "form_child.h"
#include "seam_script.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each test gets a fresh fixture, so the archive rows, project values and form start over; within
// one test the same form is shown and closed several times.
class design_temperature_form_test : public testing::Test {
protected:
    seam_script script;
    void SetUp() override
    {
        // The form fills the screen from its top-left corner, so fixing the screen size pins its
        // expected geometry to 1024 by 768.
        seams().screen_size = [] { return QSize(1024, 768); };
        // Row 2 has an empty locality and never appears in the list. Row 3 has a name longer than
        // twenty characters, which the list cuts to twenty, and a winter temperature of -5.6,
        // which the list shows rounded to -6.
        archives.climate_archive[1] = {.locality = "Agrigento", .altitude = 230, .winter_temperature = 3};
        archives.climate_archive[2] = {.locality = "", .altitude = 0, .winter_temperature = 0};
        archives.climate_archive[3] = {
            .locality = "Forl\xEC di un nome oltre venti", .altitude = 34, .winter_temperature = -5.6};
        archives.climate_archive[4] = {.locality = "Bormio", .altitude = 1225, .winter_temperature = -15};
        // The value a showing must leave in place when nothing is computed or typed.
        project.outdoor_temperature = -7.5;
    }

    void show()
    {
        form.show();
        // An ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(form.isVisible());
    }

    // Collects every list line's text, header included, so a whole listing compares in one
    // expectation.
    QStringList lines() const
    {
        QStringList texts;
        for (int line = 0; line < child<QListWidget>(form, "locality_list")->count(); ++line)
            texts.push_back(child<QListWidget>(form, "locality_list")->item(line)->text());
        return texts;
    }

    // A click on the shown line that reads text.
    void click_line(const QString& starting)
    {
        // Matching by prefix keeps the test free of column padding, and requiring exactly one
        // match keeps the click off the wrong line.
        const auto found = child<QListWidget>(form, "locality_list")->findItems(starting, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << starting.toStdString();
        // A mouse press at the item's centre on the viewport goes through the list's own selection
        // handling rather than a direct setter.
        QTest::mouseClick(child<QListWidget>(form, "locality_list")->viewport(), Qt::LeftButton, Qt::NoModifier,
                          child<QListWidget>(form, "locality_list")->visualItemRect(found.front()).center());
    }

    // Index k follows findChildren order, which the item-text assertions treat as top to bottom: 0
    // is no reduction, and 1 and 2 are the one- and two-degree choices.
    static QRadioButton& item(QGroupBox& group, int k) { return *group.findChildren<QRadioButton*>()[k]; }

    static QStringList items(QGroupBox& group)
    {
        QStringList texts;
        for (QRadioButton* button : group.findChildren<QRadioButton*>())
            texts.push_back(button->text());
        return texts;
    }

    // The message boxes shown, to assert on.
    std::vector<QString> messages;
    void capture_messages()
    {
        // Replaces the message box seam so a refusal appends its text here instead of opening a
        // dialog; the title is dropped.
        seams().message_box = [this](const QString&, const QString& text) { messages.push_back(text); };
    }

    project_variables project;
    archive_tables archives;
    // Members are initialized in declaration order, so project and archives already exist when
    // form is built over them.
    design_temperature_form form{project, archives};
};

} // namespace

TEST_F(design_temperature_form_test, shows_the_localities_with_row_k_on_line_k)
{
    set_project_locality(project, "Sestriere");
    project.altitude = 2035.4;
    show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("temperatura esterna di progetto"));
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(1024, 768));
    EXPECT_EQ(child<QListWidget>(form, "locality_list")->font().family(), QStringLiteral("courier new"));
    EXPECT_EQ(child<QListWidget>(form, "locality_list")->font().pointSize(), 10);
    // Altitude and temperature are right-aligned in fixed columns, which the monospaced courier
    // font lines up under the header.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("     città             H slm  T inv"),
                                            QStringLiteral("Agrigento              230      3"),
                                            QStringLiteral("Forlì di un nome olt    34     -6"),
                                            QStringLiteral("Bormio                1225    -15")}));
    EXPECT_EQ(child<QLineEdit>(form, "locality_field")->text(), QStringLiteral("Sestriere"));
    // An altitude of 2035.4 shows rounded to a whole metre.
    EXPECT_EQ(child<QLineEdit>(form, "altitude_field")->text(), QStringLiteral("2035"));
    // The temperature field starts empty even though the project holds -7.5.
    EXPECT_TRUE(child<QLineEdit>(form, "temperature_field")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(form, "pressure_label")->text().isEmpty());
    EXPECT_EQ(child<QPushButton>(form, "calculate_button")->text(), QStringLiteral("CALCOLA T esterna"));
    EXPECT_EQ(child<QPushButton>(form, "ok_button")->text(), QStringLiteral("OK"));
    EXPECT_EQ(child<QGroupBox>(form, "settlement_group")->title(), QStringLiteral("diminuzione per edifici isolati"));
    EXPECT_EQ(items(*child<QGroupBox>(form, "settlement_group")), (QStringList{QStringLiteral("nessuna diminuzione"),
                                                     QStringLiteral("diminuzione 1'C per piccoli agglomerati"),
                                                     QStringLiteral("diminuzione di 2'C per edifici isolati")}));
    EXPECT_EQ(child<QGroupBox>(form, "height_group")->title(), QStringLiteral("diminuzione per altezza"));
    EXPECT_EQ(items(*child<QGroupBox>(form, "height_group")),
              (QStringList{QStringLiteral("nessuna diminuzione"),
                           QStringLiteral("diminuzione di 1'C per edifici di altezza > dei vicini"),
                           QStringLiteral("diminuzione di 2'C per edifici di altezza > dei vicini")}));

    click_line(QStringLiteral("Forl"));
    EXPECT_EQ(form.selected_locality, 3);
    EXPECT_EQ(project.altitude, 34.0);
    EXPECT_EQ(child<QLineEdit>(form, "altitude_field")->text(), QStringLiteral("2035")) << "a click changes no field";
    click_line(QStringLiteral("Bormio"));
    EXPECT_EQ(form.selected_locality, 4);
    // Clicking the header selects 0 and leaves the project altitude at Bormio's 1225.
    click_line(QStringLiteral("     citt"));
    EXPECT_EQ(form.selected_locality, 0);
    EXPECT_EQ(project.altitude, 1225.0);
}

TEST_F(design_temperature_form_test, computes_from_the_reference_altitude_and_reductions)
{
    // Each case gives the typed altitude, the radio item chosen in each group, the expected field
    // text, and the four project flags those items set.
    struct case_ {
        const char* altitude;
        int settlement, height;
        const char* shown;
        flag settlement_1c, isolated_2c, height_1c, height_2c;
    };
    // With Agrigento at 230 m and 3 degrees, 650 m gives trunc(-420/200) = -2 steps, so 1.0, and
    // the isolated 2 plus height 1 reductions bring that to -2.0. 1100.5 m gives -4 steps, so -1,
    // and removing 1 and 2 gives -4.0.
    const case_ cases[] = {
        {"650", 0, 0, "    1.0", 0, 0, 0, 0},
        {"650", 2, 1, "   -2.0", 0, 1, 1, 0},
        {"80", 0, 0, "    3.0", 0, 0, 0, 0},
        {"1100.5", 1, 2, "   -4.0", 1, 0, 0, 1},
    };
    show();
    click_line(QStringLiteral("Agrigento"));
    for (const case_& c : cases) {
        SCOPED_TRACE(c.altitude);
        item(*child<QGroupBox>(form, "settlement_group"), c.settlement).click();
        item(*child<QGroupBox>(form, "height_group"), c.height).click();
        child<QLineEdit>(form, "altitude_field")->clear();
        // A change to the altitude text recomputes while a locality is chosen, so the field and
        // the project below follow the last keystroke.
        QTest::keyClicks(child<QLineEdit>(form, "altitude_field"), QString::fromLatin1(c.altitude));
        EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QString::fromLatin1(c.shown));
        // The project takes the computed temperature as it is shown, without waiting for OK.
        EXPECT_EQ(project.outdoor_temperature, read_number(c.shown));
        EXPECT_EQ(project.altitude, read_number(c.altitude));
        EXPECT_EQ((std::vector<int>{project.reduction_settlement_1c, project.reduction_isolated_2c,
                                    project.reduction_height_1c, project.reduction_height_2c}),
                  (std::vector<int>{c.settlement_1c, c.isolated_2c, c.height_1c, c.height_2c}));
    }
    // 97025 - 11.563 x 650 + 0.000409 x 650^2 = 89681.85 Pa
    child<QLineEdit>(form, "altitude_field")->setText(QStringLiteral("650"));
    // The computed 89681.85 rounds to 89682 in the label.
    EXPECT_EQ(child<QLabel>(form, "pressure_label")->text(), QStringLiteral("Pressione aria esterna[pa]: 89682"));

    item(*child<QGroupBox>(form, "settlement_group"), 0).click();
    item(*child<QGroupBox>(form, "height_group"), 0).click();
    // With both groups back on item 0, the button gives Agrigento's uncorrected 650 m value again.
    child<QPushButton>(form, "calculate_button")->click();
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("    1.0"))
        << "the button recomputes";
    // OK stores the temperature that the field shows.
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(project.outdoor_temperature, 1.0);
}

TEST_F(design_temperature_form_test, without_a_locality_only_the_altitude_and_reductions_are_taken)
{
    show();
    // With no locality chosen there is no reference to compute from, so the typed -4.5 stays and
    // no pressure is shown, yet the altitude and the height flag are still written.
    child<QLineEdit>(form, "temperature_field")->setText(QStringLiteral("-4.5"));
    item(*child<QGroupBox>(form, "height_group"), 2).click();
    child<QLineEdit>(form, "altitude_field")->setText(QStringLiteral("700"));
    child<QPushButton>(form, "calculate_button")->click();
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("-4.5"));
    EXPECT_TRUE(child<QLabel>(form, "pressure_label")->text().isEmpty());
    EXPECT_EQ(project.altitude, 700.0);
    EXPECT_EQ(project.reduction_height_2c, 1);
    // A typed temperature reaches the project only when the form closes.
    EXPECT_EQ(project.outdoor_temperature, -7.5);
}

TEST_F(design_temperature_form_test, closing_takes_the_typed_temperature_or_keeps_the_project_one)
{
    // Empty or all-blank text keeps the project value; anything that reads as a number, a leading
    // space included, replaces it.
    const std::pair<const char*, double> cases[] = {{"", -7.5}, {"   ", -7.5}, {"-4.5", -4.5}, {" 0", 0.0}};
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        project.outdoor_temperature = -7.5;
        show();
        child<QLineEdit>(form, "temperature_field")->setText(QString::fromLatin1(typed));
        // A locality longer than thirty characters is stored cut to thirty single-byte characters.
        child<QLineEdit>(form, "locality_field")
            ->setText(QStringLiteral("Località con un nome di più di trenta caratteri"));
        child<QPushButton>(form, "ok_button")->click();
        EXPECT_EQ(project.outdoor_temperature, kept);
        EXPECT_EQ(project.project_locality, "Localit\xE0 con un nome di pi\xF9 di");
    }
}

TEST_F(design_temperature_form_test, ok_with_nothing_changed_keeps_an_altitude_the_field_shows_rounded)
{
    // 249.5 shows as 250; OK must not read the rounded text back while the field is left alone.
    project.altitude = 249.5;
    show();
    EXPECT_EQ(child<QLineEdit>(form, "altitude_field")->text(), QStringLiteral("250"));
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(project.altitude, 249.5);

    show();
    child<QLineEdit>(form, "altitude_field")->clear();
    // Once the field is edited, its value is the one taken.
    QTest::keyClicks(child<QLineEdit>(form, "altitude_field"), QStringLiteral("260"));
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(project.altitude, 260.0);
}

TEST_F(design_temperature_form_test, the_locality_and_reductions_carry_over_to_the_next_showing)
{
    // The isolated 2C flag maps to settlement item 2 and the height 1C flag to height item 1.
    project.reduction_isolated_2c = 1;
    project.reduction_height_1c = 1;
    show();
    EXPECT_TRUE(item(*child<QGroupBox>(form, "settlement_group"), 2).isChecked());
    EXPECT_TRUE(item(*child<QGroupBox>(form, "height_group"), 1).isChecked());
    click_line(QStringLiteral("Bormio"));
    form.close();
    EXPECT_EQ(project.outdoor_temperature, -7.5) << "opened and closed at once";

    // Altitude set to Bormio's own 1225 so the recompute below has zero steps and shows only the
    // reductions.
    project.reduction_isolated_2c = 0;
    project.reduction_height_1c = 0;
    project.altitude = 1225;
    show();
    EXPECT_TRUE(item(*child<QGroupBox>(form, "settlement_group"), 2).isChecked())
        << "a group with both flags 0 keeps its item";
    EXPECT_TRUE(child<QLineEdit>(form, "temperature_field")->text().isEmpty());
    child<QPushButton>(form, "calculate_button")->click();
    // Bormio gives -15 with zero steps, minus 2 for isolated and 1 for height, which is -18.0 and
    // shows that both groups kept their items.
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("  -18.0"));
    EXPECT_EQ(form.selected_locality, 4);
    form.close();
    EXPECT_EQ(project.outdoor_temperature, -18.0);

    project.outdoor_temperature = 5;
    show();
    // Each showing empties the temperature field, so the -18.0 shown before does not come back.
    EXPECT_TRUE(child<QLineEdit>(form, "temperature_field")->text().isEmpty());
    form.close();
    EXPECT_EQ(project.outdoor_temperature, 5.0) << "nothing computed or typed while the form was shown";
}

TEST_F(design_temperature_form_test, the_locality_chosen_is_the_one_shown_and_kept)
{
    // Each way chooses Bormio, and each must update the field, the project altitude and the
    // selection alike while leaving the form open.
    struct way {
        const char* how;
        std::function<void()> choose;
    };
    const way ways[] = {
        {"click", [this] { click_line(QStringLiteral("Bormio")); }},
        {"typed search",
         [this] { QTest::keyClicks(child<QListWidget>(form, "locality_list"), QStringLiteral("Bor")); }},
        {"arrow keys", [this] { QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_End); }},
        {"Enter on the focus line",
         [this] {
             // NoUpdate moves the focus line to Bormio without selecting it, so only Return makes
             // the choice.
             child<QListWidget>(form, "locality_list")->setCurrentRow(3, QItemSelectionModel::NoUpdate);
             QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_Return);
         }},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.how);
        // Reset before each showing so the stored locality proves that OK took Bormio.
        set_project_locality(project, "Agrigento");
        show();
        w.choose();
        ASSERT_TRUE(form.isVisible()) << "choosing a line must not close the form";
        EXPECT_EQ(form.selected_locality, 4);
        EXPECT_EQ(child<QLineEdit>(form, "locality_field")->text(), QStringLiteral("Bormio"));
        EXPECT_EQ(project.altitude, 1225.0);
        child<QPushButton>(form, "ok_button")->click();
        EXPECT_EQ(project.project_locality, "Bormio");
    }
}

TEST_F(design_temperature_form_test, enter_on_a_locality_leaves_the_form_open_to_compute)
{
    show();
    QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_Down);
    QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_Down);
    // Enter on the list chooses the focus line without closing the form.
    QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_Enter);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.selected_locality, 1);
    child<QLineEdit>(form, "altitude_field")->setText(QStringLiteral("650"));
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("    1.0"));
    // Escape sent to the list closes the form, keeping the computed temperature and chosen
    // locality as OK would.
    QTest::keyClick(child<QListWidget>(form, "locality_list"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(project.outdoor_temperature, 1.0);
    EXPECT_EQ(project.project_locality, "Agrigento");
}

TEST_F(design_temperature_form_test, a_restore_from_minimized_keeps_every_field)
{
    show();
    click_line(QStringLiteral("Agrigento"));
    item(*child<QGroupBox>(form, "settlement_group"), 1).click();
    child<QLineEdit>(form, "altitude_field")->clear();
    QTest::keyClicks(child<QLineEdit>(form, "altitude_field"), QStringLiteral("650"));
    QTest::keyClicks(child<QLineEdit>(form, "locality_field"), QStringLiteral(" centro"));
    // Unlike a close and a new show, a restore from minimized must not empty the temperature field
    // or reset any input.
    form.showMinimized();
    form.showNormal();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "locality_field")->text(), QStringLiteral("Agrigento centro"));
    EXPECT_EQ(child<QLineEdit>(form, "altitude_field")->text(), QStringLiteral("650"));
    // Agrigento at 650 m gives 1.0, minus 1 for the small-settlement item.
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("    0.0"));
    EXPECT_EQ(child<QLabel>(form, "pressure_label")->text(), QStringLiteral("Pressione aria esterna[pa]: 89682"));
    EXPECT_TRUE(item(*child<QGroupBox>(form, "settlement_group"), 1).isChecked());
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_EQ(project.outdoor_temperature, 0.0);
    EXPECT_EQ(project.project_locality, "Agrigento centro");
}

TEST_F(design_temperature_form_test, numbers_read_a_decimal_comma)
{
    show();
    click_line(QStringLiteral("Agrigento"));
    child<QLineEdit>(form, "altitude_field")->clear();
    // A decimal comma reads as a point; 1100.5 m gives -4 steps, so 3 - 4 = -1.0.
    QTest::keyClicks(child<QLineEdit>(form, "altitude_field"), QStringLiteral("1100,5"));
    EXPECT_EQ(project.altitude, 1100.5);
    EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), QStringLiteral("   -1.0"));
    child<QLineEdit>(form, "temperature_field")->clear();
    QTest::keyClicks(child<QLineEdit>(form, "temperature_field"), QStringLiteral("-4,5"));
    child<QPushButton>(form, "ok_button")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(project.outdoor_temperature, -4.5);
}

TEST_F(design_temperature_form_test, text_that_is_not_a_number_is_refused_by_field_and_nothing_is_stored)
{
    capture_messages();
    struct refusal {
        const char* field; // object name of the line edit
        const char* typed;
        std::function<void(design_temperature_form&)> read;
        const char* message;
    };
    const auto press_ok = [](design_temperature_form& f) { child<QPushButton>(f, "ok_button")->click(); };
    const auto press_esc = [](design_temperature_form& f) { QTest::keyClick(&f, Qt::Key_Escape); };
    // Each case types bad text into one field and triggers a read by Calculate, OK or Escape; the
    // message quotes the field label and the text without leading blanks.
    const refusal cases[] = {
        {"altitude_field", "nove",
         [](design_temperature_form& f) { child<QPushButton>(f, "calculate_button")->click(); },
         "Valore non numerico nel campo \"ALTEZZA slm\": \"nove\""},
        {"altitude_field", "1.200,5", press_ok, "Valore non numerico nel campo \"ALTEZZA slm\": \"1.200,5\""},
        {"temperature_field", " -4 gradi", press_ok,
         "Valore non numerico nel campo \"temperatura esterna\": \"-4 gradi\""},
        {"temperature_field", "meno due", press_esc,
         "Valore non numerico nel campo \"temperatura esterna\": \"meno due\""},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        set_project_locality(project, "Agrigento");
        project.altitude = 230;
        // The height group keeps its item across showings, so it goes back to item 0 before each
        // show.
        project.reduction_height_2c = 0;
        item(*child<QGroupBox>(form, "height_group"), 0).click();
        show();
        click_line(QStringLiteral("Bormio"));
        // Choosing item 2 does not yet write reduction_height_2c, as the check on before confirms.
        item(*child<QGroupBox>(form, "height_group"), 2).click();
        QLineEdit& field = *child<QLineEdit>(form, c.field);
        field.setText(QString::fromLatin1(c.typed));
        const QString shown = child<QLineEdit>(form, "temperature_field")->text();
        // A copy taken before the refused read, to compare against after it.
        const project_variables before = project;
        c.read(form);
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(field.selectedText(), field.text()) << "the field is selected";
        EXPECT_EQ(child<QLineEdit>(form, "temperature_field")->text(), shown) << "nothing computed";
        EXPECT_EQ(project.project_locality, before.project_locality);
        EXPECT_EQ(project.outdoor_temperature, before.outdoor_temperature);
        EXPECT_EQ(project.reduction_height_2c, before.reduction_height_2c);
        EXPECT_EQ(before.reduction_height_2c, 0) << "the reduction is taken on computing or closing only";

        // Once the field holds a number, the same OK closes the form and stores Bormio.
        field.setText(QStringLiteral("1225"));
        child<QPushButton>(form, "ok_button")->click();
        EXPECT_FALSE(form.isVisible()) << "once mended the form closes";
        EXPECT_EQ(project.project_locality, "Bormio");
    }
}
