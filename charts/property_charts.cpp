/*
 * Draws the eight property charts through the chart engine, each from one fuel's calculations: a
 * single curve for one quantity, or a family of curves for several CO2 contents with a legend next
 * to each. Each definition sets up the axes and the title with start_chart before it plots, and
 * takes its y bounds from the curves' own values at the ends of the x range. for_fuel fixes a fuel
 * into a definition to make a chart_procedure, and draw_chart runs such a procedure on one page of
 * a device.
 */
#include "charts/property_charts.h"

#include "calc/fuels.h"
#include "calc/properties.h"
#include "charts/chart_engine.h"

#include <initializer_list>
#include <string>

namespace {

// Appends the fuel's name from fuel_table to a caption; fuel_index must be a valid row of that
// table.
std::string fuel_title(std::string_view text, std::uint8_t fuel_index)
{
    std::string title(text);
    title += fuel_table[fuel_index].name;
    return title;
}

// The captions and the world bounds of a chart, passed to chart_axes in the order x_min, y_min,
// x_max, y_max.
struct axes {
    std::string_view x_caption, y_caption;
    double x_min, y_min, x_max, y_max;
};

// y_axis_columns is set before the axes are drawn, and the title is set after them.
void start_chart(chart_state& chart, const axes& a, std::string title)
{
    chart.y_axis_columns = 1;
    chart_axes(chart, a.x_caption, a.y_caption, BLACK_PEN, a.x_min, a.y_min, a.x_max, a.y_max);
    chart.title = std::move(title);
}

// A chart of one blue curve over the x bounds, without legend.
template <class Function>
void single_curve_chart(chart_state& chart, const axes& a, std::string title, Function f)
{
    // The curve is plotted across exactly the x bounds of the axes, so the curve's values at x_min
    // and x_max are the ones a caller uses for its y bounds.
    start_chart(chart, a, std::move(title));
    plot_function(chart, f, BLUE_PEN, a.x_min, a.x_max);
}

// One curve of a family for a CO2 content, with its pen and its legend.
struct co2_curve {
    double co2;
    std::uint16_t pen;
    std::string_view text;
    // For example, with x_min 10 and legend_x 15, the legend starts at x = 25 in world units.
    double legend_x; // from the left of the x bounds
};

// The family's curve for each CO2 content over the x bounds, legends at one
// height above the bottom of the y bounds.
template <class Family>
void co2_curves(chart_state& chart, const axes& a, Family family, std::initializer_list<co2_curve> curves,
                double legend_y)
{
    // family(c.co2) returns a function of x alone, which plot_function draws with that curve's
    // pen; its legend follows straight after it.
    for (const co2_curve& c : curves) {
        plot_function(chart, family(c.co2), c.pen, a.x_min, a.x_max);
        chart_text(chart, units::world, c.text, a.x_min + c.legend_x, a.y_min + legend_y);
    }
}

} // namespace

// An empty definition gives an empty procedure, so draw_chart then draws only the page and the
// frame.
chart_procedure for_fuel(property_chart_procedure definition, std::uint8_t fuel_index)
{
    if (!definition)
        return {};
    // fuel_index is captured by value, so the procedure draws the same fuel on every call.
    return [definition = std::move(definition), fuel_index](chart_state& chart) { definition(chart, fuel_index); };
}

void draw_chart(chart_state& chart, chart_canvas& canvas, const chart_procedure& definition)
{
    // The page begins and the frame is drawn before the definition runs, so a chart always draws
    // over its frame.
    begin_page(chart, canvas);
    draw_frame(chart);
    if (definition)
        definition(chart);
}

void mass_flow_chart(chart_state& chart, std::uint8_t fuel_index)
{
    // flow(co2) gives the curve for one CO2 content as a function of the heat input.
    const auto flow = [fuel_index](double co2) {
        return [fuel_index, co2](double heat_input) {
            return flue_gas_mass_flow_from_co2(fuel_index, heat_input, co2) * 3.6; // kg/h
        };
    };
    // The y range runs from the 10% curve at 10 kW to the 6% curve at 120 kW, the lowest and
    // highest corners of the three curves drawn.
    const axes a{.x_caption = "N[kw]", .y_caption = "[kg/h]",
                 .x_min = 10, .y_min = flow(10)(10), .x_max = 120, .y_max = flow(6)(120)};
    start_chart(chart, a, fuel_title("portata in massa dei fumi per ", fuel_index));
    // Legends start at 25, 35 and 45 kW, all 15 units above y_min.
    co2_curves(chart, a, flow, {{6, BLUE_PEN, "co2%=6", 15}, {8, GREEN_PEN, "co2%=8", 25}, {10, RED_PEN, "co2%=10", 35}},
               15);
    // The pen goes back to black after the coloured curves, so the fuel's name is written in black
    // at 75 kW, at the legends' height.
    set_pen(chart, BLACK_PEN);
    chart_text(chart, units::world, fuel_table[fuel_index].name, a.x_min + 65, a.y_min + 15);
}

void excess_air_chart(chart_state& chart, std::uint8_t fuel_index)
{
    // x runs from 4 to 11% CO2, and y from the value at 11% up to the value at 4%.
    const auto f = [fuel_index](double co2) { return excess_air_from_co2(fuel_index, co2); };
    single_curve_chart(chart, {.x_caption = "CO2%", .y_caption = "e%", .x_min = 4, .y_min = f(11), .x_max = 11, .y_max = f(4)},
                       fuel_title("Eccesso % in funzione co2% per ", fuel_index), f);
}

void dew_point_chart(chart_state& chart, std::uint8_t fuel_index)
{
    // Unlike the excess air chart, y_min is the value at 4% CO2 and y_max the value at 10%.
    const auto f = [fuel_index](double co2) { return dew_point(fuel_index, co2); };
    single_curve_chart(chart, {.x_caption = "CO2%", .y_caption = "t rug[C]", .x_min = 4, .y_min = f(4), .x_max = 10, .y_max = f(10)},
                       fuel_title("Temperatura di rugiada in funzione co2% per ", fuel_index), f);
}

void specific_heat_chart(chart_state& chart, std::uint8_t fuel_index)
{
    // heat(co2) is the specific heat curve for one CO2 content as a function of the temperature,
    // from 100 to 400 °C.
    const auto heat = [fuel_index](double co2) {
        return [fuel_index, co2](double t) { return flue_gas_specific_heat(fuel_index, t, co2); };
    };
    const axes a{.x_caption = "t[C]", .y_caption = "j/(kg K)",
                 .x_min = 100, .y_min = heat(4)(100), .x_max = 400, .y_max = heat(10)(400)};
    start_chart(chart, a, fuel_title("calore specifico dei fumi per ", fuel_index));
    co2_curves(chart, a, heat,
               {{4, BLUE_PEN, "co2%=4%", 50}, {6, GREEN_PEN, "co2%=6%", 150}, {10, RED_PEN, "co2%=10%", 200}}, 50);
}

// The fuel is not used, so this chart is the same for every fuel; the parameter keeps the shape
// the chart table needs.
void viscosity_chart(chart_state& chart, std::uint8_t)
{
    // The factor 1e6 turns m²/s into cSt, since 1 cSt is 1e-6 m²/s.
    const auto f = [](double t) { return kinematic_viscosity(t) * 1000000; }; // cSt
    single_curve_chart(chart, {.x_caption = "t[C]", .y_caption = "cst", .x_min = 100, .y_min = f(100), .x_max = 400, .y_max = f(400)},
                       "viscosita cinematica in funzione della temperatura", f);
}

void conductivity_chart(chart_state& chart, std::uint8_t)
{
    // Does not depend on the fuel either; the curve spans 100 to 400 °C.
    const auto f = [](double t) { return flue_gas_conductivity(t); };
    single_curve_chart(chart, {.x_caption = "t[C]", .y_caption = "w/(m K)", .x_min = 100, .y_min = f(100), .x_max = 400, .y_max = f(400)},
                       "conducibilità termica in funzione della temperatura", f);
}

void atmospheric_pressure_chart(chart_state& chart, std::uint8_t)
{
    // y_min is the pressure at 2000 m and y_max the pressure at 0 m, the opposite ends of the x
    // range.
    const auto f = [](double h) { return atmospheric_pressure_at_altitude(h); };
    single_curve_chart(chart, {.x_caption = "H[m]", .y_caption = "Pa", .x_min = 0, .y_min = f(2000), .x_max = 2000, .y_max = f(0)},
                       "Pressione atmosferica in funzione della quota s.l.m.", f);
}

void supply_pressure_chart(chart_state& chart, std::uint8_t fuel_index)
{
    const auto f = [fuel_index](double heat_input) { return generator_supply_pressure(fuel_index, heat_input); };
    // Here the y bounds are fixed at 0 to 80 Pa rather than read from the curve, over heat inputs
    // from 12 to 2400 kW.
    single_curve_chart(chart, {.x_caption = "N[kw]", .y_caption = "Pa", .x_min = 12, .y_min = 0, .x_max = 2400, .y_max = 80},
                       fuel_title("Pressione alimentazione in funzione della potenza al focolare per ", fuel_index), f);
}
