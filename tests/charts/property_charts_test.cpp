/*
 * Checks the property charts as they are drawn on a recording canvas of a 1024 x 768 screen page:
 * titles, axis captions, the windows the engine rounds outward, legend positions and colours,
 * curve segment counts and the numbers on the y ticks. Each case builds a drawn_chart, which
 * begins a page and then runs one chart definition for one fuel, leaving the canvas and the
 * chart_state to be inspected. The expected canvas x positions follow a plot 960 dots wide that
 * starts at x 54, with fractions of a dot dropped.
 */
#include "calc/fuels.h"
#include "charts/chart_engine.h"
#include "charts/property_charts.h"
#include "charts/recording_canvas.h"
#include "chart_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Fuel indices in the form the chart definitions take them; the last test also walks every index
// below FUEL_COUNT.
constexpr std::uint8_t CARBONE = 0;
constexpr std::uint8_t GAS_NATURALE = 3;

// One chart drawn on the screen page of a 1024 x 768 window.
struct drawn_chart {
    // The page is begun before the definition runs, so the definition draws into a started page;
    // canvas is declared before chart and so is built first.
    drawn_chart(chart_definition_function definition, std::uint8_t fuel)
    {
        begin_page(chart, canvas);
        definition(chart, fuel);
    }
    // Returns the first recorded text equal to t, leading spaces included, or null when none
    // matches.
    const canvas_text* text(const std::string& t) const
    {
        const auto& texts = canvas.texts();
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const canvas_text& c) { return c.text == t; });
        return it == texts.end() ? nullptr : &*it;
    }
    // Counts recorded segments of one colour; with one curve per colour, 199 means all 200 samples
    // are joined inside the window.
    std::size_t segments_in(rgb_colour colour) const
    {
        return static_cast<std::size_t>(std::count_if(canvas.segments().begin(), canvas.segments().end(),
                                                      [&](const canvas_segment& s) { return s.colour == colour; }));
    }

    recording_canvas canvas{screen_page(1024, 768)};
    chart_state chart;
};

} // namespace

TEST(property_charts, titles_captions_and_rounded_windows)
{
    // Windows by hand from the property tables: the bounds given by each
    // chart, rounded outward by the engine.
    const struct {
        chart_definition_function definition;
        std::uint8_t fuel;
        const char* title;
        const char* x_caption;
        const char* y_caption;
        double x_min, x_max, y_min, y_max, step_y;
    } cases[] = {
        // y 16.19 .. 327.1 kg/h and 31.07 .. 685.7 kg/h
        {mass_flow_chart, GAS_NATURALE, "portata in massa dei fumi per Gas naturale", " N[kw]", " [kg/h]", 10, 125, 10, 330, 10},
        {mass_flow_chart, CARBONE, "portata in massa dei fumi per Carbone", " N[kw]", " [kg/h]", 10, 125, 25, 700, 25},
        // y 5.97 .. 173.97 % and 87.53 .. 416.2 %
        {excess_air_chart, GAS_NATURALE, "Eccesso % in funzione co2% per Gas naturale", " CO2%", " e%", 4, 11.25, 5, 175, 5},
        {excess_air_chart, CARBONE, "Eccesso % in funzione co2% per Carbone", " CO2%", " e%", 4, 11.25, 80, 420, 10},
        // y 39 .. 54 C and 12 .. 20 C
        {dew_point_chart, GAS_NATURALE, "Temperatura di rugiada in funzione co2% per Gas naturale", " CO2%", " t rug[C]", 4, 10.25, 39, 54.5, 0.5},
        {dew_point_chart, CARBONE, "Temperatura di rugiada in funzione co2% per Carbone", " CO2%", " t rug[C]", 4, 10.25, 12, 20.25, 0.25},
        // y 75535 .. 97025 Pa
        {atmospheric_pressure_chart, CARBONE, "Pressione atmosferica in funzione della quota s.l.m.", " H[m]", " Pa", 0, 2100, 75000, 98000, 1000},
        {supply_pressure_chart, GAS_NATURALE, "Pressione alimentazione in funzione della potenza al focolare per Gas naturale", " N[kw]", " Pa", 0, 2500, 0, 82.5, 2.5},
        {supply_pressure_chart, CARBONE, "Pressione alimentazione in funzione della potenza al focolare per Carbone", " N[kw]", " Pa", 0, 2500, 0, 82.5, 2.5},
    };
    for (const auto& c : cases) {
        const drawn_chart d(c.definition, c.fuel);
        // Every case runs through the same expectations, so the trace names the failing case by
        // its title.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(d.chart.title, c.title);
        // Captions are only looked up, not placed: their exact text, leading space included, must
        // be among the canvas texts.
        EXPECT_NE(d.text(c.x_caption), nullptr);
        EXPECT_NE(d.text(c.y_caption), nullptr);
        EXPECT_DOUBLE_EQ(d.chart.x_min, c.x_min);
        EXPECT_DOUBLE_EQ(d.chart.x_max, c.x_max);
        EXPECT_DOUBLE_EQ(d.chart.y_min, c.y_min);
        EXPECT_DOUBLE_EQ(d.chart.y_max, c.y_max);
        EXPECT_DOUBLE_EQ(d.chart.step_y, c.step_y);
    }
}

// Viscosity and conductivity depend only on temperature, so the fuel changes neither the window
// nor the number of segments; coal's chart is checked in full and gas only by its segment count.
TEST(property_charts, temperature_charts_are_the_same_for_every_fuel)
{
    const struct {
        chart_definition_function definition;
        const char* title;
        double y_min, step_y;
    } cases[] = {
        // 0.1175 x 100 + 11 = 22.75 .. 58 cSt
        {viscosity_chart, "viscosita cinematica in funzione della temperatura", 22, 1},
        // 0.0315 .. 0.057 W/(m K)
        {conductivity_chart, "conducibilità termica in funzione della temperatura", 0.031, 0.001},
    };
    for (const auto& c : cases) {
        const drawn_chart coal(c.definition, CARBONE);
        const drawn_chart gas(c.definition, GAS_NATURALE);
        EXPECT_EQ(coal.chart.title, c.title);
        EXPECT_DOUBLE_EQ(coal.chart.y_min, c.y_min);
        EXPECT_DOUBLE_EQ(coal.chart.step_y, c.step_y);
        // Both charts share the temperature window 100 .. 410.
        EXPECT_DOUBLE_EQ(coal.chart.x_min, 100);
        EXPECT_DOUBLE_EQ(coal.chart.x_max, 410);
        EXPECT_EQ(coal.canvas.segments().size(), gas.canvas.segments().size());
        EXPECT_EQ(coal.segments_in(BLUE), 199u) << c.title; // the whole curve inside the window
    }
}

TEST(property_charts, mass_flow_legends_stand_inside_the_plot_in_their_curves_colours)
{
    // Legends at (x lower + 15, 25, 35, 65; y lower + 15) in world units.
    const struct {
        std::uint8_t fuel;
        // Each row is 688 minus the height worked out beside its case, e.g. 688 - 67.98 gives 620
        // and 688 - 44.73 gives 643.
        int legend_y; // canvas
        const char* fuel_legend;
    } cases[] = {
        {GAS_NATURALE, 620, " Gas naturale"}, // y lower 16.19: (31.19 - 10) x 664 / 320 + 24 = 67.98
        {CARBONE, 643, " Carbone"},           // y lower 31.07: (46.07 - 25) x 664 / 675 + 24 = 44.73
    };
    for (const auto& c : cases) {
        const drawn_chart d(mass_flow_chart, c.fuel);
        // The offsets 15, 25, 35 and 65 are scaled by 960 / 115 over the window 10 .. 125 and
        // added to 54, dropping the fraction: 54 + 25 x 960 / 115 = 262.7 gives 262.
        const struct {
            const char* text;
            int x;
            rgb_colour colour;
        } legends[] = {{" co2%=6", 179, BLUE}, {" co2%=8", 262, GREEN}, {" co2%=10", 346, RED}, {c.fuel_legend, 596, BLACK}};
        for (const auto& l : legends) {
            const canvas_text* t = d.text(l.text);
            ASSERT_NE(t, nullptr) << l.text;
            EXPECT_EQ(t->at, (canvas_point{l.x, c.legend_y})) << l.text;
            EXPECT_EQ(t->colour, l.colour) << l.text;
        }
        // Each curve lies whole inside the window: 199 lines.
        EXPECT_EQ(d.segments_in(BLUE), 199u);
        EXPECT_EQ(d.segments_in(GREEN), 199u);
        EXPECT_EQ(d.segments_in(RED), 199u);
    }
}

// The fuel changes only the ending of the title; the captions and the legend columns are the same
// for both fuels.
TEST(property_charts, specific_heat_legends_in_their_curves_colours)
{
    for (const std::uint8_t fuel : {GAS_NATURALE, CARBONE}) {
        const drawn_chart d(specific_heat_chart, fuel);
        EXPECT_EQ(d.chart.title, std::string("calore specifico dei fumi per ") + (fuel == CARBONE ? "Carbone" : "Gas naturale"));
        EXPECT_NE(d.text(" t[C]"), nullptr);
        EXPECT_NE(d.text(" j/(kg K)"), nullptr);
        // x 100..410: 960 / 310 dots per degree from x 54.
        const struct {
            const char* text;
            int x;
            rgb_colour colour;
        } legends[] = {{" co2%=4%", 208, BLUE}, {" co2%=6%", 518, GREEN}, {" co2%=10%", 673, RED}};
        for (const auto& l : legends) {
            const canvas_text* t = d.text(l.text);
            ASSERT_NE(t, nullptr) << l.text;
            EXPECT_EQ(t->at.x, l.x) << l.text;
            EXPECT_EQ(t->colour, l.colour);
            // The row follows the curve, so the test only checks that it lies inside the plot's
            // band from 0 to 664.
            EXPECT_GT(t->at.y, 0);
            EXPECT_LT(t->at.y, 664);
        }
    }
}

TEST(property_charts, coal_dew_point_is_flat_at_the_window_foot_up_to_co2_6)
{
    // Segments that end left of the CO2 6 column must all lie on row 664, the window's foot, while
    // the curve as a whole still stays inside the window.
    const drawn_chart d(dew_point_chart, CARBONE);
    // x 4..10.25: 960 / 6.25 dots per %; CO2 6 at x 361.2. y 12 is the window's foot.
    int flat = 0;
    for (const canvas_segment& s : d.canvas.segments())
        if (s.colour == BLUE && s.to.x <= 361) {
            EXPECT_EQ(s.to.y, 664);
            ++flat;
        }
    EXPECT_EQ(flat, 66); // samples 2 to 67 of 200 lie at CO2 4.03 .. 5.99
    EXPECT_EQ(d.segments_in(BLUE), 199u);
}

TEST(property_charts, drawing_twice_gives_the_same_picture)
{
    // Clearing the canvas and beginning the page again on the same chart_state must give equal
    // segment and text counts, so a definition must carry nothing from its first run into the
    // second.
    for (const property_chart& c : property_charts) {
        drawn_chart d(c.draw, GAS_NATURALE);
        const std::size_t segments = d.canvas.segments().size();
        const std::size_t texts = d.canvas.texts().size();
        d.canvas.clear();
        begin_page(d.chart, d.canvas);
        c.draw(d.chart, GAS_NATURALE);
        EXPECT_EQ(d.canvas.segments().size(), segments) << c.name;
        EXPECT_EQ(d.canvas.texts().size(), texts) << c.name;
    }
}

TEST(property_charts, every_even_tick_below_the_top_carries_its_number)
{
    // The top numbers by hand: supply pressure 0..82.5 in steps of 2.5 for
    // every fuel, Carbone's mass flow 25..700 in steps of 25.
    for (std::uint8_t fuel = 0; fuel < FUEL_COUNT; ++fuel)
        EXPECT_NE(drawn_chart(supply_pressure_chart, fuel).text("      80"), nullptr) << int{fuel};
    // For Carbone's mass flow, 25 .. 700 in steps of 25 gives n = 27; the last even i is 26, which
    // reads 25 + 26 x 25 = 675.
    EXPECT_NE(drawn_chart(mass_flow_chart, CARBONE).text("     675"), nullptr);

    // In all 40 charts: numbers at i = 0, 2, ... below n, all in the column
    // left of the axis (x 6 on this page).
    for (const property_chart& c : property_charts)
        for (std::uint8_t fuel = 0; fuel < FUEL_COUNT; ++fuel) {
            const drawn_chart d(c.draw, fuel);
            // n counts whole steps in the window: supply pressure 0 .. 82.5 in steps of 2.5 gives
            // n = 33, so numbers stand at i = 0, 2, ... 32, the last being 80, and there are (33 +
            // 1) / 2 = 17 of them.
            const int n = static_cast<int>(std::trunc((d.chart.y_max - d.chart.y_min) / d.chart.step_y));
            // Tick numbers are told apart from other texts only by their column, x 6.
            const auto numbers = std::count_if(d.canvas.texts().begin(), d.canvas.texts().end(),
                                               [](const canvas_text& t) { return t.at.x == 6; });
            EXPECT_EQ(numbers, (n + 1) / 2) << c.name << " fuel " << int{fuel};
        }
}
