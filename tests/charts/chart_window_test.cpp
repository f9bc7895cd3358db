/*
 * Exercises the chart dialog with the platform seams scripted: the screen size, modal showing,
 * message boxes and default printer come from seam_script lambdas. A fixture gives every test a
 * 1024 x 768 screen, fuel index 3 and a fresh window. painted() grabs the window, which paints the
 * current chart definition and sets the title from it. The tests cover layout and fixed size after
 * start_afresh, agreement of the painted pixels with the recording canvas, the eight charts shown
 * in turn by show_property_charts, the error for an out-of-range fuel, closing with continua, and
 * printing without a printer.
 */
#include "calc/fuels.h"
#include "charts/chart_window.h"
#include "charts/recording_canvas.h"
#include "platform/seams.h"

#include "error_text.h"
#include "form_child.h"
#include "seam_script.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class chart_window_test : public testing::Test {
protected:
    // This runs after the members are built, so the window exists before the screen size is
    // scripted; the window takes its size at start_afresh, as the first test shows by changing the
    // screen and calling start_afresh again.
    void SetUp() override
    {
        script->screen_size = [] { return QSize(1024, 768); };
        project.fuel_index = 3; // Gas naturale
    }

    QImage painted() { return form->grab().toImage(); }

    seam_script script;
    project_variables project;
    std::unique_ptr<chart_window> form = std::make_unique<chart_window>(project);
};

// Near-white counts as white: every channel above 240, so faint pixels at a line's edge do not
// pass as ink.
bool white(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

} // namespace

TEST_F(chart_window_test, covers_the_screen_with_the_buttons_above_its_foot)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("GRAFICO"));
    EXPECT_EQ(child<QPushButton>(*form, "continue_button")->text(), QStringLiteral("continua"));
    EXPECT_EQ(child<QPushButton>(*form, "print_button")->text(), QStringLiteral("STAMPA"));
    EXPECT_FALSE(child<QPushButton>(*form, "print_button")->icon().isNull());
    form->start_afresh();
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form->size(), QSize(1024, 768));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()); // not resizable
    EXPECT_EQ(child<QPushButton>(*form, "continue_button")->geometry(), QRect(224, 705, 145, 33));
    EXPECT_EQ(child<QPushButton>(*form, "print_button")->geometry(), QRect(392, 705, 129, 33));

    script->screen_size = [] { return QSize(800, 600); };
    form->start_afresh();
    EXPECT_EQ(form->size(), QSize(800, 600));
    // At 800 x 600 the buttons move up to y 537, which leaves 63 pixels below them as at 1024 x
    // 768 (768 - 705 = 600 - 537 = 63).
    EXPECT_EQ(child<QPushButton>(*form, "continue_button")->y(), 537);
}

TEST_F(chart_window_test, every_painting_draws_the_chart_as_the_recording_device_sees_it)
{
    form->start_afresh();
    const QImage empty = painted();
    // Before any chart definition is set, the picture at (54, 300) is white.
    EXPECT_TRUE(white(empty.pixel(54, 300)));

    form->chart_definition = mass_flow_chart;
    const QImage image = painted();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("portata in massa dei fumi per Gas naturale"));
    // The same chart drawn again on a recording canvas of the screen's page gives the end points
    // to probe in the painted picture.
    recording_canvas canvas(screen_page(1024, 768));
    chart_state chart;
    draw_chart(chart, canvas, for_fuel(mass_flow_chart, 3));
    int inked = 0;
    // Every segment's end must be inked; the ends of red segments are also counted where the pixel
    // reads strongly red, so the curve keeps its colour when painted.
    for (const canvas_segment& s : canvas.segments()) {
        const QRgb pixel = image.pixel(s.to.x, s.to.y);
        EXPECT_FALSE(white(pixel)) << s.to.x << "," << s.to.y;
        if (s.colour == rgb_colour{255, 0, 0})
            inked += qRed(pixel) > 200 && qGreen(pixel) < 100 ? 1 : 0;
    }
    EXPECT_EQ(inked, 199); // the red curve in red

    // A window covered and uncovered is painted again: the same picture.
    EXPECT_EQ(painted(), image);
    // Changing only the definition changes the next painting and the title, without calling
    // start_afresh.
    form->chart_definition = dew_point_chart;
    EXPECT_NE(painted(), image);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Temperatura di rugiada in funzione co2% per Gas naturale"));
}

TEST_F(chart_window_test, the_eight_charts_one_after_another_for_the_fuel)
{
    std::vector<QString> shown;
    // Replaces the modal loop: each chart's dialog is grabbed so it paints and takes its title,
    // the title is kept, and Accepted is returned so the next chart follows.
    script->show_modal = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, form.get());
        dialog.grab(); // the window paints as it opens
        shown.push_back(dialog.windowTitle());
        return int(QDialog::Accepted);
    };
    // Index 2 gives titles ending "per Gpl"; the two temperature-only property charts carry no
    // fuel name.
    project.fuel_index = 2;
    show_property_charts(*form, project);
    EXPECT_EQ(shown, (std::vector<QString>{
                         "portata in massa dei fumi per Gpl",
                         "Eccesso % in funzione co2% per Gpl",
                         "Temperatura di rugiada in funzione co2% per Gpl",
                         "calore specifico dei fumi per Gpl",
                         "viscosita cinematica in funzione della temperatura",
                         QStringLiteral("conducibilità termica in funzione della temperatura"),
                         "Pressione atmosferica in funzione della quota s.l.m.",
                         "Pressione alimentazione in funzione della potenza al focolare per Gpl",
                     }));
}

TEST_F(chart_window_test, a_fuel_outside_the_five_stops_before_any_chart)
{
    // One past the last index: the expected message counts fuels from one, so it names fuel 6 and
    // the range 1 to 5.
    project.fuel_index = FUEL_COUNT;
    EXPECT_EQ(error_text<std::runtime_error>([&] { show_property_charts(*form, project); }),
              "Combustibile n. 6 inesistente: scegliere un combustibile da 1 a 5.");
}

TEST_F(chart_window_test, continua_closes_the_window)
{
    // The real modal loop runs here. The zero-delay timer fires inside it, after the dialog is
    // shown, and clicks continua, which ends exec with Accepted.
    script->show_modal = [](QDialog& dialog) { return dialog.exec(); };
    form->chart_definition = supply_pressure_chart;
    QTimer::singleShot(0, form.get(),
                       [this] { QTest::mouseClick(child<QPushButton>(*form, "continue_button"), Qt::LeftButton); });
    form->show_chart();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(chart_window_test, printing_without_a_default_printer_says_so)
{
    std::vector<QString> messages;
    script->message_box = [&](const QString&, const QString& text) { messages.push_back(text); };
    // An empty printer name means there is no default printer; the click must produce exactly this
    // one message.
    script->default_printer = [] { return QString(); };
    form->chart_definition = mass_flow_chart;
    QTest::mouseClick(child<QPushButton>(*form, "print_button"), Qt::LeftButton);
    EXPECT_EQ(messages, (std::vector<QString>{"Nessuna stampante predefinita: impossibile stampare il grafico."}));
}
