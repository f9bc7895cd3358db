/*
 * Checks calculate against hand-computed values in two settings: the flue archive read from disk
 * with the default project, and a small in-memory archive with a project whose temperatures all
 * stay at 200 C. Further cases pin the stopping rule of the iteration: a change of mean
 * temperature of at most one degree, or ten iterations. Each stop is a calculation_error with a
 * fixed Italian message, and sentinel values planted in the project show which steps ran before
 * it. Inputs are checked for non-finite and impossible values before any step, but only the member
 * of each pair that the calculation uses.
 */
#include "calc/calculation.h"

#include "archives/archive_files.h"
#include "calc/fuels.h"
#include "calc/properties.h"
#include "calc/sections.h"
#include "method_base/calculation_error.h"

#include "error_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

std::unique_ptr<archive_tables> default_archives()
{
    auto tables = std::make_unique<archive_tables>();
    // Loads the flue archive file found in SOVELO_ARCHIVE_DIR.
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    return tables;
}

project_variables example_project()
{
    project_variables p;
    set_default_project(p);
    return p;
}

} // namespace

namespace {

// Small archive of our own: rows the tests compute by hand.
std::unique_ptr<archive_tables> test_archives()
{
    auto tables = std::make_unique<archive_tables>();
    auto& flue = tables->flue_archive;
    // Row 3 is left empty. Its zero sizes give a zero perimeter, which the setup-error test uses
    // to reach the division by zero in the hydraulic diameter.
    flue[1] = {.name = "tondo 200", .size_a = 200, .size_b = 250, .thermal_resistance = 0.5, .roughness = 1000};
    flue[2] = {.name = "tondo 250", .size_a = 250, .size_b = 300, .thermal_resistance = 0.5, .roughness = 1000};
    // Rows 4 and 5 carry a negative roughness and a negative inner size for the step-error cases.
    flue[4] = {.name = "tondo ruvido negativo", .size_a = 200, .size_b = 250, .thermal_resistance = 0.5,
               .roughness = -1000};
    flue[5] = {.name = "tondo rovesciato", .size_a = -200, .size_b = 250, .thermal_resistance = 0.5, .roughness = 1000};
    flue[101] = {.name = "rettangolare 200x300", .size_a = 200, .size_b = 300, .wall_thickness = 25,
                 .thermal_resistance = 0.4, .roughness = 1500};
    return tables;
}

// Gas oil at a given 0.5 kg/s, both sections surrounded by air as hot as the
// gas, so that every temperature stays at 200 C and one iteration suffices.
project_variables isothermal_project()
{
    project_variables p;
    // The test below expects fuel 2 to give fuel_index 1.
    p.fuel = 2;
    p.mass_flow_given = 1;
    // 1800 kg/h is 0.5 kg/s.
    p.mass_flow_kgh = 1800;
    p.heat_input = 12345; // must not matter with a given mass flow
    p.excess_air = 20;
    p.assumed_gas_temperature = 200;
    p.pipe.surrounding_temperature = 200;
    p.chimney.surrounding_temperature = 200;
    p.outdoor_temperature = 15;
    // With altitude 0 the test below expects an air pressure of 97000 Pa.
    p.altitude = 0;
    p.pipe.code = 1;
    p.chimney.code = 101;
    // Shape 1 makes row 101 a 200 x 300 rectangle; the pipe keeps shape 0, which is round.
    p.chimney.shape = 1;
    p.pipe.length = 3;
    p.pipe.effective_height = 1;
    p.pipe.zeta_sum = 1.5;
    p.pipe.outdoor_share = 0;
    p.chimney.length = 10;
    p.chimney.effective_height = 10;
    p.chimney.zeta_sum = 0.5;
    // The chimney is wholly outdoors and the pipe wholly indoors.
    p.chimney.outdoor_share = 100;
    p.generator_outlet_area = 0.05;
    p.generator_pressure = 10;
    p.combustion_air_pressure = 5;
    p.safety_factor_sh = 1;
    p.safety_factor_se = 1;
    p.cap_zeta = 3; // the calculation uses 0.5 whatever the grid chose
    return p;
}

project_number pipe_number(double section_state::* member)
{
    // Addresses a member of the flue-pipe section, so a test can read or plant it through of(p).
    return {&project_variables::pipe, member};
}

project_number chimney_number(double section_state::* member)
{
    return {&project_variables::chimney, member};
}

void expect_close(double actual, double expected)
{
    // The 1e-300 floor keeps the tolerance positive when the expected value is 0.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12 + 1e-300);
}

} // namespace

// The report of this example is pinned line by line by the whole-report fixture;
// here, what the report's rounding cannot show.
TEST(calculation, example_by_hand_and_its_last_iteration)
{
    const auto archives = default_archives();
    project_variables p = example_project();

    calculate(p, *archives);

    // Hand calculation: gasolio, 1200 kW, 20 % excess air.
    EXPECT_NEAR(p.mass_flow_kgs, (0.570771 * 0.2 + 0.377866) * 1.2, 1e-12);
    // (0.570771 * 0.2 + 0.377866) * 1.2 = 0.59042424 kg/s, which times 3600 is about 2125.5 kg/h.
    EXPECT_NEAR(p.mass_flow_kgh, (0.570771 * 0.2 + 0.377866) * 1.2 * 3600, 1e-9);
    // 1/15.3 + 20/1515 = 0.065359 + 0.013201 = 0.078560, so the CO2 is about 12.73.
    EXPECT_NEAR(p.co2, 1 / (1 / 15.3 + 20.0 / 1515), 1e-12);
    EXPECT_NEAR(p.air_pressure, 94500, 1e-9);
    EXPECT_NEAR(p.outdoor_air_density, 94500 / (287.0 * 288), 1e-12);
    // Areas use 3.14 and mm²: 3.14 * 450² / 4 = 158962.5.
    EXPECT_NEAR(p.chimney.area, 3.14 * 450 * 450 / 4, 1e-6); // DN450
    EXPECT_NEAR(p.pipe.area, 3.14 * 500 * 500 / 4, 1e-6);    // DN500

    EXPECT_GE(p.iteration, 1);
    EXPECT_LE(p.iteration, 10);
    // The last iteration evaluated each section at its mean temperature of the one before.
    ASSERT_EQ(p.iteration, 2);
    // calc_temperature less delta_t is the mean temperature of the previous iteration. It differs
    // from the assumed gas temperature, so these values cannot be those of the first iteration.
    const double last_pipe_temperature = p.pipe.calc_temperature - p.pipe.delta_t;
    EXPECT_NE(last_pipe_temperature, p.assumed_gas_temperature);
    EXPECT_NEAR(p.pipe.gas_density, flue_gas_density(1, 94500, last_pipe_temperature), 1e-12);
}

TEST(calculation, co2_given_derives_the_excess_air_and_keeps_the_co2)
{
    const auto archives = default_archives();
    project_variables p = example_project();
    p.co2_given = 1;
    p.co2 = 10;
    p.excess_air = 99; // overwritten before the first iteration

    calculate(p, *archives);

    // 1515 * (0.1 - 0.0653595) is about 52.48 % excess air, which then drives the mass flow.
    EXPECT_NEAR(p.excess_air, 1515 * (1 / 10.0 - 1 / 15.3), 1e-12);
    EXPECT_NEAR(p.co2, 10, 1e-12);
    EXPECT_NEAR(p.mass_flow_kgs, (0.570771 * p.excess_air / 100 + 0.377866) * 1.2, 1e-12);
}

TEST(calculation, apply_flue_row_geometry_by_shape)
{
    const auto archives = test_archives();
    project_variables p;
    p.pipe.shape = 0;
    // For round row 1, the area is 3.14 * 200² / 4 = 31400 and the perimeter is 3.14 * 200 = 628.
    // The hydraulic diameter is then 4 * 31400 / 628 = 200.
    apply_flue_row(p, flue_part::pipe, 1, *archives);
    EXPECT_NEAR(p.pipe.area, 3.14 * 200 * 200 / 4, 1e-9);
    EXPECT_NEAR(p.pipe.perimeter, 628, 1e-9);
    EXPECT_NEAR(p.pipe.hydraulic_diameter, 200, 1e-9);
    EXPECT_EQ(p.pipe.size_b, 250);
    EXPECT_EQ(p.pipe.thermal_resistance, 0.5);
    EXPECT_EQ(p.pipe.roughness, 1000);

    p.chimney.shape = 1;
    // For the 200 x 300 rectangle, the area is 60000 and the perimeter is 2 * (200 + 300) = 1000.
    // The hydraulic diameter is then 4 * 60000 / 1000 = 240.
    apply_flue_row(p, flue_part::chimney, 101, *archives);
    EXPECT_EQ(p.chimney.size_a, 200);
    EXPECT_EQ(p.chimney.size_b, 300);
    EXPECT_EQ(p.chimney.area, 60000);
    EXPECT_EQ(p.chimney.perimeter, 1000);
    EXPECT_NEAR(p.chimney.hydraulic_diameter, 240, 1e-9);

    // Another shape keeps sizes, area and perimeter, but takes resistance and roughness.
    p.chimney.shape = 2;
    apply_flue_row(p, flue_part::chimney, 2, *archives);
    EXPECT_EQ(p.chimney.size_a, 200);
    EXPECT_EQ(p.chimney.area, 60000);
    EXPECT_NEAR(p.chimney.hydraulic_diameter, 240, 1e-9);
    EXPECT_EQ(p.chimney.thermal_resistance, 0.5);
    EXPECT_EQ(p.chimney.roughness, 1000);
}

TEST(calculation, isothermal_project_by_hand)
{
    const auto archives = test_archives();
    project_variables p = isothermal_project();

    calculate(p, *archives);

    const double co2 = 1 / (1 / 15.3 + 20.0 / 1515);
    const double cp = flue_gas_specific_heat(1, 200, co2);
    const double air_rho = 97000 / (287.0 * 288);
    // The gas constant 290 at 200 + 273 K gives 97000 / 137170, about 0.7072 kg/m³. Air at 288 K
    // gives 97000 / 82656, about 1.1735.
    const double rho = 97000 / (290.0 * 473);
    // The volume flow 0.5 / rho is divided by the area in mm², converted to m² by the factor 1e6,
    // giving m/s.
    const double pv = 0.5 / rho * 1000000 / (3.14 * 200 * 200 / 4);
    const double gv = 0.5 / rho / 0.05;
    const double cv = 0.5 / rho * 1000000 / 60000;

    // Nothing cools, so the first iteration already meets the stopping rule.
    EXPECT_EQ(p.iteration, 1);
    EXPECT_EQ(p.fuel_index, 1);
    expect_close(p.co2, co2);
    expect_close(p.mass_flow_kgs, 0.5);
    EXPECT_EQ(p.mass_flow_kgh, 1800);
    expect_close(p.min_velocity, minimum_velocity(10, 0.5));
    EXPECT_EQ(p.air_pressure, 97000);
    expect_close(p.outdoor_air_density, air_rho);
    expect_close(p.gas_specific_heat, cp);

    // Flue pipe
    expect_close(p.pipe.gas_density, rho);
    expect_close(p.pipe.static_draught, (air_rho - rho) * 1 * 9.81);
    expect_close(p.pipe.velocity, pv);
    expect_close(p.generator_outlet_velocity, gv);
    expect_close(p.pipe.velocity_loss, (1 - (gv / pv) * (gv / pv)) * pv * pv * rho * 0.5);
    const section_loss_values pipe = section_losses(1, pv, 200, 3, 1000, 200, 1.5, 97000);
    expect_close(p.pipe.friction_loss, pipe.friction_loss);
    expect_close(p.pipe.local_loss, pipe.local_loss);
    expect_close(p.pipe.viscosity, 34.5e-6);
    expect_close(p.pipe.friction_coefficient, pipe.friction_coefficient);
    expect_close(p.pipe.total_loss, pipe.friction_loss + pipe.local_loss + p.pipe.velocity_loss);
    expect_close(p.pipe.nusselt, nusselt_number(pv, 0.2, 200, 0.001));
    const double pipe_alpha = inner_heat_transfer_coefficient(pv, 200, 200, 1000);
    expect_close(p.pipe.alpha_inner, pipe_alpha);
    // Indoors the outer coefficient of 8 is scaled by inner over outer size: 8 * 200 / 250 = 6.4.
    expect_close(p.pipe.alpha_outer, 8.0 * 200 / 250);
    const double pipe_u = wall_transmittance(pipe_alpha, 8, 200, 250, 0.5, 1);
    expect_close(p.pipe.transmittance, pipe_u);
    // 0.628 m is the pipe perimeter, 3 m its length and 0.5 kg/s the mass flow.
    expect_close(p.pipe.cooling_factor, 0.628 * pipe_u * 3 / (0.5 * cp));
    EXPECT_EQ(p.pipe.outlet_temperature, 200);
    EXPECT_EQ(p.pipe.mean_temperature, 200);
    EXPECT_EQ(p.pipe.delta_t, 0);
    expect_close(p.pipe.conductivity, 0.04);

    // Chimney: rectangular 200 x 300, outdoors
    expect_close(p.chimney.gas_density, rho);
    expect_close(p.chimney.velocity, cv);
    // The cap takes a coefficient of 0.5 rather than the project's 3, and a density at 94500 Pa
    // rather than the section's 97000.
    expect_close(p.cap_pressure_loss, 0.5 * 94500 / (290.0 * 473) * cv * cv / 2);
    // The energy balance of the gas, as in the flue pipe: rho/2 (cv^2 - pv^2).
    expect_close(p.chimney.velocity_loss, rho * 0.5 * (cv * cv - pv * pv));
    const section_loss_values chimney = section_losses(1, cv, 200, 10, 1500, 200, 0.5, 97000);
    expect_close(p.chimney.friction_loss, chimney.friction_loss);
    expect_close(p.chimney.local_loss, chimney.local_loss);
    expect_close(p.chimney.total_loss,
                 chimney.friction_loss + chimney.local_loss + p.chimney.velocity_loss + p.cap_pressure_loss);
    expect_close(p.chimney.static_draught, (air_rho - rho) * 10 * 9.81);
    const double chimney_alpha = inner_heat_transfer_coefficient(cv, 200, 200, 1500);
    expect_close(p.chimney.alpha_inner, chimney_alpha);
    expect_close(p.alpha_outer_base, 23);
    // Outdoors the base coefficient is 23, scaled by 200 / 300 to about 15.33.
    expect_close(p.chimney.alpha_outer, 23.0 * 200 / 300);
    const double chimney_u = wall_transmittance(chimney_alpha, 23, 200, 300, 0.4, 1);
    expect_close(p.chimney.transmittance, chimney_u);
    // The chimney perimeter of 1000 mm is 1 m, over a length of 10 m.
    expect_close(p.chimney.cooling_factor, 1.0 * chimney_u * 10 / (0.5 * cp));
    EXPECT_EQ(p.chimney.outlet_temperature, 200);
    EXPECT_EQ(p.chimney_wall_temperature, 200);
    EXPECT_EQ(p.chimney.mean_temperature, 200);
    EXPECT_EQ(p.chimney.delta_t, 0);
    expect_close(p.dew_point_temperature, dew_point(1, co2));

    expect_close(p.pze, p.chimney.static_draught - p.chimney.total_loss);
    // The required pressure is the generator pressure 10, plus the pipe losses and the
    // combustion-air pressure 5, less the pipe draught.
    expect_close(p.pz, 10 + p.pipe.total_loss + 5 - p.pipe.static_draught);
}

TEST(calculation, cooling_from_hand_computed_factors)
{
    // The flue pipe of the isothermal project, with air at 15 C around it.
    const auto archives = test_archives();
    project_variables p = isothermal_project();
    p.pipe.surrounding_temperature = 15;
    p.chimney.surrounding_temperature = 15;

    calculate(p, *archives);

    // The first iteration ran at 200 C; the values left are those of the last one.
    const double k = p.pipe.cooling_factor;
    // Cooling toward 15 C from 200 C gives outlet = 15 + 185·e^-k and mean = 15 + 185·(1 -
    // e^-k)/k.
    EXPECT_NEAR(p.pipe.outlet_temperature, 15 + 185 * std::exp(-k), 1e-9);
    EXPECT_NEAR(p.pipe.mean_temperature, 15 + 185 * (1 - std::exp(-k)) / k, 1e-9);
    const double t_in = p.pipe.outlet_temperature;
    const double kc = p.chimney.cooling_factor;
    // The chimney starts from the pipe outlet temperature.
    EXPECT_NEAR(p.chimney.outlet_temperature, 15 + (t_in - 15) * std::exp(-kc), 1e-9);
    EXPECT_NEAR(p.chimney.mean_temperature, 15 + (t_in - 15) * (1 - std::exp(-kc)) / kc, 1e-9);
    EXPECT_NEAR(p.chimney_wall_temperature,
                p.chimney.outlet_temperature -
                    (p.chimney.outlet_temperature - 15) * p.chimney.transmittance / p.chimney.alpha_inner,
                1e-9);
    // The inner wall lies between the gas and the surroundings, so it must be cooler than the gas
    // at the outlet.
    EXPECT_LT(p.chimney_wall_temperature, p.chimney.outlet_temperature);
}

TEST(calculation, stops_when_the_change_is_one_degree_or_less)
{
    // Absurd lengths make the cooling complete: each mean temperature equals
    // its surrounding temperature exactly, so the change is known exactly.
    const auto archives = test_archives();
    const struct {
        double pipe_surrounding;
        int iterations;
    } cases[] = {{199, 1}, {198.99, 2}, {200, 1}};
    for (const auto& c : cases) {
        project_variables p = isothermal_project();
        p.pipe.length = 1e18;
        p.chimney.length = 1e18;
        p.pipe.surrounding_temperature = c.pipe_surrounding;
        calculate(p, *archives);
        EXPECT_EQ(p.iteration, c.iterations) << c.pipe_surrounding;
        EXPECT_EQ(p.pipe.mean_temperature, c.pipe_surrounding);
        EXPECT_EQ(p.chimney.mean_temperature, 200);
    }

    // The second iteration evaluates the flue pipe at its first mean temperature.
    project_variables p = isothermal_project();
    p.pipe.length = 1e18;
    p.chimney.length = 1e18;
    p.pipe.surrounding_temperature = 198.99;
    calculate(p, *archives);
    // 198.99 + 273 = 471.99 K, the first mean temperature. delta_t is 0 because the second mean is
    // again 198.99.
    EXPECT_NEAR(p.pipe.gas_density, 97000 / (290.0 * (198.99 + 273)), 1e-15);
    EXPECT_EQ(p.pipe.delta_t, 0);
}

TEST(calculation, stops_after_ten_iterations_without_convergence)
{
    // A tiny flow in wide sections: negative Nusselt numbers, no settling.
    const auto archives = test_archives();
    project_variables p = isothermal_project();
    p.chimney.code = 2;
    p.chimney.shape = 0;
    // 17 kg/h through the 250 round chimney of row 2.
    p.mass_flow_kgh = 17;
    p.assumed_gas_temperature = 400;
    p.pipe.surrounding_temperature = 15;
    p.chimney.surrounding_temperature = 15;
    p.pipe.outdoor_share = 70;
    p.chimney.outdoor_share = 50;
    p.pipe.length = 9.5;
    p.chimney.length = 43;

    calculate(p, *archives);

    // The run stops at the tenth iteration while the summed change is still above one degree.
    EXPECT_EQ(p.iteration, 10);
    EXPECT_GT(std::abs(p.pipe.delta_t) + std::abs(p.chimney.delta_t), 1);
}

namespace {

// Runs the calculation expecting it to stop; returns the message.
std::string stop_message(project_variables& p, const archive_tables& archives)
{
    // Returns the message of the calculation_error. If nothing is thrown, a failure is recorded
    // and an empty string returned.
    try {
        calculate(p, archives);
    } catch (const calculation_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "the calculation did not stop";
    return {};
}

// A value planted before a run, to tell whether a step wrote the member.
constexpr double UNTOUCHED = -777;

} // namespace

TEST(calculation, setup_errors_name_the_fuel_or_the_section)
{
    const auto archives = test_archives();
    struct {
        std::function<void(project_variables&)> change;
        const char* message;
    } const cases[] = {
        {[](project_variables& p) { p.fuel = 0; }, "Calcolo interrotto: nessun combustibile scelto: scegliere un combustibile."},
        {[](project_variables& p) { p.fuel = 6; },
         "Calcolo interrotto: il combustibile n. 6 non esiste: i combustibili vanno da 1 a 5."},
        {[](project_variables& p) { p.chimney.code = 0; },
         "Calcolo interrotto: nessuna sezione scelta per il camino: scegliere una sezione dall'archivio."},
        {[](project_variables& p) { p.pipe.code = 0; },
         "Calcolo interrotto: nessuna sezione scelta per il canale da fumo: scegliere una sezione dall'archivio."},
        {[](project_variables& p) { p.pipe.code = 201; },
         "Calcolo interrotto: la sezione n. 201 scelta per il canale da fumo non esiste: i codici vanno da 1 a 200."},
        {[](project_variables& p) { p.pipe.code = 3; },
         "Calcolo interrotto: divisione per zero nel calcolo del diametro idraulico nel canale da fumo: il perimetro "
         "interno vale 0 (sezione n. 3 dell'archivio)."},
    };
    for (const auto& c : cases) {
        project_variables p = isothermal_project();
        c.change(p);
        p.pipe.hydraulic_diameter = UNTOUCHED;
        EXPECT_EQ(stop_message(p, *archives), c.message);
        // The flue pipe is set up after the fuel and the chimney, so any setup error leaves its
        // hydraulic diameter as planted and the iteration count at 0.
        EXPECT_EQ(p.pipe.hydraulic_diameter, UNTOUCHED) << c.message; // the flue pipe comes last
        EXPECT_EQ(p.iteration, 0) << c.message;
    }

    // What came before the failing step stays: the pair CO2 / excess air and the chimney.
    project_variables p = isothermal_project();
    // Code 250 fails on the pipe, after the fuel, the CO2 and excess-air pair and the chimney have
    // been set up.
    p.pipe.code = 250;
    stop_message(p, *archives);
    EXPECT_EQ(p.fuel_index, 1);
    EXPECT_NEAR(p.co2, 1 / (1 / 15.3 + 20.0 / 1515), 1e-12);
    EXPECT_EQ(p.chimney.area, 60000);
}

TEST(calculation, step_errors_keep_the_values_before_the_failing_step)
{
    const auto archives = test_archives();
    struct {
        std::function<void(project_variables&)> change;
        const char* message;
        project_number computed; // a step before the failing one
        project_number failed;   // the failing step
    } const cases[] = {
        {[](project_variables& p) { p.generator_outlet_area = 5e-324; },
         "Calcolo interrotto: nel calcolo della velocità dei fumi all'uscita del generatore il risultato è infinito "
         "(numero troppo grande o divisione per zero).",
         pipe_number(&section_state::velocity), &project_variables::generator_outlet_velocity},
        {[](project_variables& p) { p.mass_flow_kgh = 5e-324; }, // positive, but 0 kg/s
         "Calcolo interrotto: divisione per zero nel calcolo della perdita per variazione di velocità nel canale da "
         "fumo: la velocità dei fumi nel canale da fumo vale 0.",
         &project_variables::generator_outlet_velocity, pipe_number(&section_state::velocity_loss)},
        {[](project_variables& p) { p.pipe.length = 5e-324; p.pipe.effective_height = 0; },
         "Calcolo interrotto: divisione per zero nel calcolo della temperatura media dei fumi nel canale da fumo: il "
         "fattore di raffreddamento vale 0.",
         pipe_number(&section_state::outlet_temperature), pipe_number(&section_state::mean_temperature)},
        {[](project_variables& p) { p.chimney.length = 5e-324; p.chimney.effective_height = 0; },
         "Calcolo interrotto: divisione per zero nel calcolo della temperatura media dei fumi nel camino: il "
         "fattore di raffreddamento vale 0.",
         &project_variables::dew_point_temperature, chimney_number(&section_state::mean_temperature)},
        {[](project_variables& p) { p.pipe.code = 5; }, // negative inner diameter in the archive row
         "Calcolo interrotto: logaritmo di un numero non positivo nel calcolo delle perdite distribuite nel canale "
         "da fumo: il numero di Reynolds è negativo.",
         pipe_number(&section_state::velocity_loss), pipe_number(&section_state::friction_loss)},
        {[](project_variables& p) { p.pipe.code = 4; }, // negative roughness in the archive row
         "Calcolo interrotto: nel calcolo delle perdite distribuite e concentrate nel canale da fumo il risultato non "
         "è definito (logaritmo di un numero non positivo o divisione 0/0).",
         pipe_number(&section_state::velocity_loss), pipe_number(&section_state::friction_loss)},
        {[](project_variables& p) { p.mass_flow_given = 0; p.heat_input = 1e300; },
         "Calcolo interrotto: nel calcolo della perdita per variazione di velocità nel canale da fumo il risultato è "
         "infinito (numero troppo grande o divisione per zero).",
         &project_variables::generator_outlet_velocity, pipe_number(&section_state::velocity_loss)},
    };
    // 5e-324 is the smallest positive double. As an area it makes the velocity overflow; as kg/h
    // it becomes 0 kg/s after division by 3600; as a length with zero height it gives a cooling
    // factor of 0.
    for (const auto& c : cases) {
        project_variables p = isothermal_project();
        c.change(p);
        // Both members are planted: the earlier step must overwrite its sentinel and the failing
        // step must not.
        c.computed.of(p) = UNTOUCHED;
        c.failed.of(p) = UNTOUCHED;
        EXPECT_EQ(stop_message(p, *archives), c.message);
        EXPECT_NE(c.computed.of(p), UNTOUCHED) << c.message;
        EXPECT_EQ(c.failed.of(p), UNTOUCHED) << c.message;
        // Every one of these stops falls in the first iteration.
        EXPECT_EQ(p.iteration, 1) << c.message;
    }
}

TEST(calculation, gas_below_zero_stops_with_the_temperature_as_text)
{
    const auto archives = test_archives();
    project_variables p = isothermal_project();
    p.assumed_gas_temperature = -5;
    p.pipe.friction_loss = UNTOUCHED;
    try {
        calculate(p, *archives);
        ADD_FAILURE() << "the calculation did not stop";
    } catch (const calculation_error& e) {
        // The message is the temperature, right-aligned in seven characters with one decimal, and
        // the title names the problem.
        EXPECT_STREQ(e.what(), "   -5.0");
        EXPECT_EQ(e.title(), "Temperatura dei fumi sotto zero");
    }
    EXPECT_NE(p.pipe.velocity_loss, 0); // computed before the friction losses
    // The stop falls at the friction losses, so their planted value survives.
    EXPECT_EQ(p.pipe.friction_loss, UNTOUCHED);
}

TEST(calculation, non_finite_inputs_stop_before_the_first_step_naming_the_input)
{
    const auto archives = test_archives();
    using change = std::function<void(project_variables&, archive_tables&, double)>;
    struct input_case {
        change set;
        const char* quantity;
    };
    const input_case cases[] = {
        {[](project_variables& p, archive_tables&, double v) { p.altitude = v; }, "\"altezza s.l.m.\""},
        {[](project_variables& p, archive_tables&, double v) { p.mass_flow_kgh = v; }, "\"portata massica fumi\""},
        {[](project_variables& p, archive_tables&, double v) { p.mass_flow_given = 0; p.heat_input = v; },
         "\"potenza al focolare\""},
        {[](project_variables& p, archive_tables&, double v) { p.excess_air = v; }, "\"eccesso aria\""},
        {[](project_variables& p, archive_tables&, double v) { p.co2_given = 1; p.co2 = v; }, "\"CO2\""},
        {[](project_variables& p, archive_tables&, double v) { p.outdoor_temperature = v; }, "\"temperatura esterna\""},
        {[](project_variables& p, archive_tables&, double v) { p.chimney.zeta_sum = v; },
         "\"coefficiente perdite concentrate camino\""},
        {[](project_variables& p, archive_tables&, double v) { p.safety_factor_se = v; }, "\"fattore di sicurezza SE\""},
        {[](project_variables& p, archive_tables&, double v) { p.generator_outlet_area = v; },
         "\"sezione netta uscita dal generatore\""},
        {[](project_variables&, archive_tables& a, double v) { a.flue_archive[101].roughness = v; },
         "\"rugosità della sezione n. 101 dell'archivio\""},
        {[](project_variables&, archive_tables& a, double v) { a.flue_archive[1].size_b = v; },
         "\"diametro esterno o lato b della sezione n. 1 dell'archivio\""},
    };
    for (const input_case& c : cases) {
        // Each input gets +∞, -∞ and NaN in turn.
        for (const double value : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
            archive_tables& a = *archives;
            // archives is shared by every case, so the rows a case changes are copied before the
            // run and restored after it.
            const archive_tables kept = a;
            project_variables p = isothermal_project();
            p.iteration = 99;
            c.set(p, a, value);
            const std::string error = error_text<calculation_error>([&] { calculate(p, a); });
            a = kept;
            EXPECT_NE(error.find(c.quantity), std::string::npos) << c.quantity << ": " << error;
            EXPECT_NE(error.find(std::isnan(value) ? "non è un numero" : "è infinito"), std::string::npos) << error;
            // The iteration count stays at 99, which shows the check runs before the first step.
            EXPECT_EQ(p.iteration, 99) << c.quantity;
        }
    }
}

// Of each pair, the input the calculation computes may hold anything.
TEST(calculation, the_computed_member_of_a_pair_is_not_an_input)
{
    const auto archives = test_archives();
    project_variables p = isothermal_project(); // mass flow given, excess air given
    // Mass flow and excess air are given, so heat input and CO2 are the computed members of their
    // pairs. NaN or infinity in them must not stop the run, and the CO2 is recomputed as a finite
    // value.
    p.heat_input = std::nan("");
    p.co2 = HUGE_VAL;
    calculate(p, *archives);
    EXPECT_TRUE(std::isfinite(p.co2));
    EXPECT_GT(p.iteration, 0);
}

TEST(calculation, physically_impossible_inputs_stop_before_the_first_step)
{
    const auto archives = test_archives();
    using change = std::function<void(project_variables&)>;
    struct {
        change set;
        const char* message;
    } const refused[] = {
        {[](project_variables& p) { p.mass_flow_kgh = 0; },
         "Calcolo interrotto: il dato \"portata massica fumi\" vale 0.00: deve essere maggiore di 0. Correggere il dato."},
        {[](project_variables& p) { p.mass_flow_given = 0; p.heat_input = -24; },
         "Calcolo interrotto: il dato \"potenza al focolare\" vale -24.00: deve essere maggiore di 0. Correggere il "
         "dato."},
        {[](project_variables& p) { p.pipe.length = -3; p.pipe.effective_height = 0; },
         "Calcolo interrotto: il dato \"lunghezza canale di fumo\" vale -3.00: deve essere maggiore di 0. Correggere "
         "il dato."},
        {[](project_variables& p) { p.chimney.length = 0; },
         "Calcolo interrotto: il dato \"lunghezza camino\" vale 0.00: deve essere maggiore di 0. Correggere il dato."},
        {[](project_variables& p) { p.chimney.effective_height = 10.5; },
         "Calcolo interrotto: il dato \"altezza efficace camino\" vale 10.50: in valore assoluto non può superare il "
         "dato \"lunghezza camino\" (10.00). Correggere il dato."},
        {[](project_variables& p) { p.pipe.effective_height = -3.25; },
         "Calcolo interrotto: il dato \"altezza efficace canale di fumo\" vale -3.25: in valore assoluto non può "
         "superare il dato \"lunghezza canale di fumo\" (3.00). Correggere il dato."},
        {[](project_variables& p) { p.pipe.outdoor_share = -800.0 / 15; },
         "Calcolo interrotto: il dato \"frazione canale fumo esterna\" vale -53.33: deve essere compreso fra 0 e 100 %. "
         "Correggere il dato."},
        {[](project_variables& p) { p.chimney.outdoor_share = 100.5; },
         "Calcolo interrotto: il dato \"frazione camino esterna\" vale 100.50: deve essere compreso fra 0 e 100 %. "
         "Correggere il dato."},
        {[](project_variables& p) { p.generator_outlet_area = 0; },
         "Calcolo interrotto: il dato \"sezione netta uscita dal generatore\" vale 0.00: deve essere maggiore di 0. "
         "Correggere il dato."},
        {[](project_variables& p) { p.safety_factor_sh = -1; },
         "Calcolo interrotto: il dato \"fattore di sicurezza SH\" vale -1.00: deve essere maggiore di 0. Correggere il "
         "dato."},
        {[](project_variables& p) { p.safety_factor_se = 0; },
         "Calcolo interrotto: il dato \"fattore di sicurezza SE\" vale 0.00: deve essere maggiore di 0. Correggere il "
         "dato."},
        {[](project_variables& p) { p.excess_air = -0.5; },
         "Calcolo interrotto: il dato \"eccesso aria\" vale -0.50: non può essere negativo. Correggere il dato."},
        {[](project_variables& p) { p.co2_given = 1; p.co2 = 0; },
         "Calcolo interrotto: il dato \"CO2\" vale 0.00: deve essere maggiore di 0. Correggere il dato."},
    };
    // Values in the messages carry two decimals, so -800 / 15 shows as -53.33.
    for (const auto& c : refused) {
        project_variables p = isothermal_project();
        c.set(p);
        p.iteration = 99;
        // Neither the iteration count nor the fuel index is written, so keeping 99 and 4 shows
        // that no step ran.
        p.fuel_index = 4;
        EXPECT_EQ(stop_message(p, *archives), c.message);
        EXPECT_EQ(p.iteration, 99) << c.message;
        EXPECT_EQ(p.fuel_index, 4) << c.message; // nothing computed
    }

    // The limits themselves, and the member of a pair that is computed, pass.
    const change accepted[] = {
        [](project_variables& p) { p.chimney.effective_height = -10; },
        [](project_variables& p) { p.pipe.effective_height = 3; p.pipe.outdoor_share = 100; },
        [](project_variables& p) { p.chimney.outdoor_share = 0; p.excess_air = 0; },
        [](project_variables& p) { p.heat_input = -1; p.co2_given = 1; p.co2 = 10; p.excess_air = -5; },
        [](project_variables& p) { p.mass_flow_given = 0; p.heat_input = 300; p.mass_flow_kgh = -1; },
    };
    // These cases sit on the limits: |-10| equals the chimney length of 10, 3 equals the pipe
    // length, and the shares are 0 and 100. The negative heat input, excess air or mass flow each
    // belong to the member of a pair that the calculation computes.
    for (const change& set : accepted) {
        project_variables p = isothermal_project();
        set(p);
        EXPECT_NO_THROW(calculate(p, *archives));
        EXPECT_GE(p.iteration, 1);
    }
}
