/*
 * Computes the flue-gas state of a two-section flue, a flue pipe feeding a chimney, and stores
 * every intermediate value in the caller's project_variables. calculate first refuses non-finite
 * or physically meaningless inputs, checks the fuel, completes the CO2/excess-air pair and copies
 * the chosen archive rows into both sections. It then starts both sections at the assumed gas
 * temperature and repeats an iteration. Each iteration runs the pipe steps before the chimney
 * steps, because the chimney reads the pipe's velocity and outlet temperature. The mean
 * temperatures found become the next iteration's estimates. Any failure throws calculation_error
 * through stop, with an Italian message.
 */
#include "calc/calculation.h"

#include "calc/fuels.h"
#include "calc/properties.h"
#include "calc/sections.h"
#include "method_base/calculation_error.h"
#include "platform/text.h"

#include <cmath>
#include <string>

// Floating-point faults do not stop C++ by themselves: every step checks the
// divisors that a user's input can make zero, and its result for infinity or
// NaN, before it stores anything, so a failing step leaves the values of the
// steps before it and names what went wrong.

namespace {

// Used only in the static draught: (air density − gas density) × effective height × GRAVITY.
constexpr double GRAVITY = 9.81;      // m/s2
// Used only for the area and perimeter of round sections in apply_flue_row.
constexpr double PI = 3.14;           // as the section geometry has always used
// The fixed coefficient passed to cap_loss in chimney_steps for every project.
constexpr double CAP_ZETA = 0.5;      // the cap chosen in the grid does not enter
// The loop in calculate ends at the tenth iteration even if the temperatures have not settled;
// p.iteration then reads 10.
constexpr int MAX_ITERATIONS = 10;
// The threshold in °C on the summed |delta_t| of both sections. The loop continues only while the
// change is strictly greater: 0.6 + 0.3 = 0.9 stops it.
constexpr double CONVERGED_CHANGE = 1; // C

// How the messages name a section: "la sezione ... scelta per il camino",
// "nel calcolo ... nel camino".
struct section_names {
    // Completes phrases such as "per il " + name in archive-row messages.
    const char* name;
    // Starts with a space so it can be appended directly after a quantity, as in "nel calcolo
    // della velocità dei fumi nel camino".
    const char* where;
};

constexpr section_names PIPE_NAMES{.name = "canale da fumo", .where = " nel canale da fumo"};
constexpr section_names CHIMNEY_NAMES{.name = "camino", .where = " nel camino"};

// Every refusal and failed step ends here. The message gets the "Calcolo interrotto: " prefix, and
// nothing after the throwing point of a step is stored.
[[noreturn, gnu::cold]] void stop(const std::string& message)
{
    throw calculation_error("Calcolo interrotto: " + message);
}

[[noreturn, gnu::cold]] void stop_not_finite(double value, const char* quantity, const char* where)
{
    // A NaN gets the "undefined" wording; either infinity gets the "infinite" wording.
    const char* cause = std::isnan(value)
                            ? " il risultato non è definito (logaritmo di un numero non positivo o divisione 0/0)."
                            : " il risultato è infinito (numero troppo grande o divisione per zero).";
    stop(std::string("nel calcolo ") + quantity + where + cause);
}

// The value of a step, if it is a finite number. quantity: "della velocità dei fumi".
double checked(double value, const char* quantity, const char* where = "")
{
    // isfinite rejects NaN and both infinities. Callers assign the returned value, so a failing
    // step never overwrites its target.
    if (!std::isfinite(value)) [[unlikely]]
        stop_not_finite(value, quantity, where);
    return value;
}

// Stops before a step that would divide by a zero divisor.
void require_divisor(double divisor, const char* divisor_name, const char* quantity, const char* where = "")
{
    // Only an exact zero is caught here. A tiny divisor passes, and any overflow it causes is then
    // caught by checked.
    if (divisor == 0) [[unlikely]]
        stop(std::string("divisione per zero nel calcolo ") + quantity + where + ": " + divisor_name + " vale 0.");
}

[[noreturn, gnu::cold]] void refuse_not_finite(double value, const std::string& quantity)
{
    // The message says "non è un numero" for NaN and "è infinito" otherwise.
    stop("il dato \"" + quantity + "\" " + (std::isnan(value) ? "non è un numero" : "è infinito") +
         ": correggere il dato.");
}

// Infinity or NaN read from a file would pass through the steps that only
// check what they compute and reach the report, so the inputs are checked
// before the first step. The name is made into text only for a refusal:
// this runs before every calculation of a sizing.
void require_finite_input(double value, const char* quantity)
{
    if (!std::isfinite(value)) [[unlikely]]
        refuse_not_finite(value, quantity);
}

// The same for a value of the flue archive's row, named with the row.
void require_finite_row_value(double value, const char* quantity, int row)
{
    // The row suffix is built only on refusal, for example "rugosità della sezione n. 12
    // dell'archivio" for row 12.
    if (!std::isfinite(value)) [[unlikely]]
        refuse_not_finite(value, quantity + (" della sezione n. " + std::to_string(row) + " dell'archivio"));
}

// Pairs a project_number, read with of(p), with the name used in the refusal message. The table
// below builds it either from a project member pointer or from a section pointer plus a field
// pointer.
struct input_quantity {
    project_number value;
    const char* name;
};

// Checked in this order, so when several inputs are non-finite the message names the first one in
// this list.
constexpr input_quantity always_read_inputs[] = {
    {&project_variables::altitude, "altezza s.l.m."},
    {&project_variables::assumed_gas_temperature, "temperatura fumi assunta"},
    {{&project_variables::pipe, &section_state::zeta_sum}, "coefficiente perdite concentrate canale di fumo"},
    {{&project_variables::chimney, &section_state::zeta_sum}, "coefficiente perdite concentrate camino"},
    {&project_variables::generator_pressure, "pressione alimentazione generatore"},
    {&project_variables::combustion_air_pressure, "pressione alimentazione aria comburente"},
    {{&project_variables::pipe, &section_state::length}, "lunghezza canale di fumo"},
    {{&project_variables::chimney, &section_state::length}, "lunghezza camino"},
    {{&project_variables::chimney, &section_state::effective_height}, "altezza efficace camino"},
    {{&project_variables::pipe, &section_state::effective_height}, "altezza efficace canale di fumo"},
    {&project_variables::outdoor_temperature, "temperatura esterna"},
    {{&project_variables::pipe, &section_state::surrounding_temperature}, "temperatura esterna canale di fumo"},
    {{&project_variables::chimney, &section_state::surrounding_temperature}, "temperatura esterna camino"},
    {&project_variables::safety_factor_sh, "fattore di sicurezza SH"},
    {&project_variables::safety_factor_se, "fattore di sicurezza SE"},
    {{&project_variables::pipe, &section_state::outdoor_share}, "frazione canale fumo esterna"},
    {{&project_variables::chimney, &section_state::outdoor_share}, "frazione camino esterna"},
    {&project_variables::generator_outlet_area, "sezione netta uscita dal generatore"},
};

// Only the inputs the calculation reads: of each pair, the other is computed.
void check_inputs_finite(const project_variables& p)
{
    for (const input_quantity& q : always_read_inputs)
        require_finite_input(q.value.of(p), q.name);
    // mass_flow_given equal to 1 selects the kg/h flow and any other value selects the heat input,
    // the same test iterate uses.
    if (p.mass_flow_given == 1)
        require_finite_input(p.mass_flow_kgh, "portata massica fumi");
    else
        require_finite_input(p.heat_input, "potenza al focolare");
    // co2_given equal to 0 selects the excess air and any other value selects CO2, the same test
    // complete_co2_pair uses.
    if (p.co2_given == 0)
        require_finite_input(p.excess_air, "eccesso aria");
    else
        require_finite_input(p.co2, "CO2");
}

// The value's figure never reads as lying on the right side of the limits it is refused against.
[[noreturn, gnu::cold]] void refuse_input(const char* quantity, double value, std::initializer_list<double> limits,
                                          const std::string& rule)
{
    // The message reads: il dato "quantity" vale figure: rule Correggere il dato. The figure has
    // two decimals and keeps trailing zeros.
    stop(std::string("il dato \"") + quantity + "\" vale " + figure_text(value, 2, trailing_zeros::kept, limits) +
         ": " + rule + " Correggere il dato.");
}

void require_positive(double value, const char* quantity)
{
    // Written as !(value > 0), so zero, negatives and NaN are all refused.
    if (!(value > 0)) [[unlikely]]
        refuse_input(quantity, value, {0}, "deve essere maggiore di 0.");
}

void require_share(double value, const char* quantity)
{
    // Both bounds are accepted: 0 and 100 pass, and 100.01 is refused. NaN would pass this test,
    // which is why the finite checks run first.
    if (value < 0 || value > 100) [[unlikely]]
        refuse_input(quantity, value, {0, 100}, "deve essere compreso fra 0 e 100 %.");
}

struct height_and_length {
    double height;
    const char* height_name;
    double length;
    const char* length_name;
};

// A section cannot rise or fall by more than its own length.
void require_height_within_length(const height_and_length& s)
{
    // With length 5, a height of −6 is refused with limits −5 and 5. A height equal to the length,
    // a fully vertical section, is accepted.
    if (std::abs(s.height) > s.length) [[unlikely]]
        refuse_input(s.height_name, s.height, {-s.length, s.length},
                     std::string("in valore assoluto non può superare il dato \"") + s.length_name + "\" (" +
                         figure_text(s.length, 2, trailing_zeros::kept) + ").");
}

// Values with no physical reading are refused before the first step, so no
// caller (window, command line, sizing) gets a report computed from them.
void check_inputs_physical(const project_variables& p)
{
    if (p.mass_flow_given == 1)
        require_positive(p.mass_flow_kgh, "portata massica fumi");
    else
        require_positive(p.heat_input, "potenza al focolare");
    if (p.co2_given == 0) {
        // Unlike the other quantities, zero excess air is accepted; only negatives are refused.
        if (p.excess_air < 0) [[unlikely]]
            refuse_input("eccesso aria", p.excess_air, {0}, "non può essere negativo.");
    } else {
        require_positive(p.co2, "CO2");
    }
    // The checks run in this order, so the first failing input is the one reported.
    require_positive(p.pipe.length, "lunghezza canale di fumo");
    require_positive(p.chimney.length, "lunghezza camino");
    require_height_within_length({.height = p.pipe.effective_height,
                                  .height_name = "altezza efficace canale di fumo",
                                  .length = p.pipe.length,
                                  .length_name = "lunghezza canale di fumo"});
    require_height_within_length({.height = p.chimney.effective_height,
                                  .height_name = "altezza efficace camino",
                                  .length = p.chimney.length,
                                  .length_name = "lunghezza camino"});
    require_share(p.pipe.outdoor_share, "frazione canale fumo esterna");
    require_share(p.chimney.outdoor_share, "frazione camino esterna");
    // This positivity check is what keeps the division by generator_outlet_area in pipe_steps
    // finite; that division has no require_divisor.
    require_positive(p.generator_outlet_area, "sezione netta uscita dal generatore");
    require_positive(p.safety_factor_sh, "fattore di sicurezza SH");
    require_positive(p.safety_factor_se, "fattore di sicurezza SE");
}

void check_fuel(word fuel)
{
    // fuel is 1-based: 0 means none was chosen, and FUEL_COUNT is the last valid value. calculate
    // turns it into fuel_index = fuel − 1.
    if (fuel == 0)
        stop("nessun combustibile scelto: scegliere un combustibile.");
    if (fuel > FUEL_COUNT)
        stop("il combustibile n. " + std::to_string(fuel) + " non esiste: i combustibili vanno da 1 a " +
             std::to_string(FUEL_COUNT) + ".");
}

void complete_co2_pair(project_variables& p)
{
    // pipe_steps recomputes co2 from excess_air on every iteration, so in both branches the co2
    // used later comes from excess_air.
    if (p.co2_given == 0) {
        p.co2 = checked(co2_from_excess_air(p.fuel_index, p.excess_air), "del CO2");
    } else {
        p.excess_air = checked(excess_air_from_co2(p.fuel_index, p.co2), "dell'eccesso d'aria");
    }
}

// Steps shared by both sections, in the order both follow; `where` names the
// section in their messages.

void gas_density_step(const project_variables& p, section_state& s, const char* where)
{
    // Uses calc_temperature, the section's current estimate, which each iteration replaces with
    // the mean temperature just found.
    s.gas_density = checked(flue_gas_density(p.fuel_index, p.air_pressure, s.calc_temperature),
                            "della massa volumica dei fumi", where);
}

void specific_heat_step(project_variables& p, const section_state& s, const char* where)
{
    // Stored in p rather than in the section, so the chimney's call overwrites the pipe's value.
    // Each section's cooling_factor reads the value set earlier in its own steps.
    p.gas_specific_heat = checked(flue_gas_specific_heat(p.fuel_index, s.calc_temperature, p.co2),
                                  "del calore specifico dei fumi", where);
}

void static_draught_step(const project_variables& p, section_state& s, const char* where)
{
    // With densities 1.20 and 0.70 and effective height 6: 0.5 × 6 × 9.81 = 29.43. A negative
    // effective height gives a negative draught.
    s.static_draught = checked((p.outdoor_air_density - s.gas_density) * s.effective_height * GRAVITY,
                               "della pressione statica", where);
}

void velocity_step(const project_variables& p, section_state& s, const char* where)
{
    require_divisor(s.area, "la sezione interna", "della velocità dei fumi", where);
    // With mass flow 0.01, density 0.8 and area 12500: 0.01 / 0.8 × 1000000 / 12500 = 1.0.
    s.velocity = checked(p.mass_flow_kgs / s.gas_density * 1000000 / s.area, "della velocità dei fumi", where);
}

// Loss of the change from the velocity upstream to the section's own:
// (1 - (v_up/v)^2) v^2 rho/2, that is rho/2 (v^2 - v_up^2), from the energy
// balance of the gas; the same form for the flue pipe (from the generator
// outlet) and for the chimney (from the flue pipe).
void velocity_change_step(double upstream_velocity, section_state& s, const char* velocity_name, const char* where)
{
    const char* quantity = "della perdita per variazione di velocità";
    require_divisor(s.velocity, velocity_name, quantity, where);
    // With v_up 2, v 4 and density 0.8, the ratio is 0.5 and the loss is 0.75 × 16 × 0.4 = 4.8. A
    // faster upstream flow gives a negative loss.
    const double ratio = upstream_velocity / s.velocity;
    s.velocity_loss = checked((1 - ratio * ratio) * s.velocity * s.velocity * s.gas_density * 0.5, quantity, where);
}

void losses_step(const project_variables& p, section_state& s, const char* where)
{
    // The friction factor raises the Reynolds number to real powers through a logarithm.
    if (s.velocity * s.size_a < 0) [[unlikely]]
        stop(std::string("logaritmo di un numero non positivo nel calcolo delle perdite distribuite") + where +
             ": il numero di Reynolds è negativo.");
    const section_loss_values losses = section_losses(p.fuel_index, s.velocity, s.size_a, s.length, s.roughness,
                                                      s.calc_temperature, s.zeta_sum, p.air_pressure);
    const char* quantity = "delle perdite distribuite e concentrate";
    // All four results are checked before any is stored, so a failure leaves the section's
    // previous loss values untouched.
    const double friction_loss = checked(losses.friction_loss, quantity, where);
    const double local_loss = checked(losses.local_loss, quantity, where);
    const double viscosity = checked(losses.viscosity, quantity, where);
    s.friction_coefficient = checked(losses.friction_coefficient, quantity, where);
    s.friction_loss = friction_loss;
    s.local_loss = local_loss;
    s.viscosity = viscosity;
}

void heat_transfer_steps(project_variables& p, section_state& s, const char* where)
{
    // Nusselt gets size_a divided by 1000 and roughness divided by 1000000, while the inner
    // coefficient on the next line gets both undivided.
    s.nusselt = checked(nusselt_number(s.velocity, s.size_a / 1000, s.calc_temperature, s.roughness / 1000000),
                        "del numero di Nusselt", where);
    s.alpha_inner = checked(inner_heat_transfer_coefficient(s.velocity, s.size_a, s.calc_temperature, s.roughness),
                            "del coefficiente liminare interno", where);
    // It depends only on the outdoor share and is stored in p, so the chimney's value replaces the
    // pipe's.
    p.alpha_outer_base = checked(outer_heat_transfer_coefficient(s.outdoor_share),
                                 "del coefficiente liminare esterno", where);
    // size_b is not guarded as a divisor; a zero gives infinity, which checked stops.
    s.alpha_outer = checked(p.alpha_outer_base * s.size_a / s.size_b, "del coefficiente liminare esterno", where);

    const char* transmittance = "della trasmittanza della parete";
    require_divisor(s.alpha_inner, "il coefficiente liminare interno", transmittance, where);
    s.transmittance = checked(wall_transmittance(s.alpha_inner, p.alpha_outer_base, s.size_a, s.size_b,
                                                 s.thermal_resistance, p.safety_factor_sh),
                              transmittance, where);
    // cooling_factor is the dimensionless exponent k used by both temperature steps below.
    s.cooling_factor = checked(cooling_factor(s.perimeter, s.transmittance, s.length, p.mass_flow_kgs,
                                              p.gas_specific_heat),
                               "del fattore di raffreddamento", where);
}

// Outlet temperature of a section whose gas enters at inlet_temperature.
void outlet_temperature_step(section_state& s, double inlet_temperature, const char* where)
{
    const double t_u = s.surrounding_temperature;
    // With t_u 10, inlet 200 and k 0.1: 10 + 190 × e^(−0.1) = 10 + 190 × 0.9048 ≈ 181.9.
    s.outlet_temperature = checked(t_u + (inlet_temperature - t_u) * std::exp(-s.cooling_factor),
                                   "della temperatura dei fumi in uscita", where);
}

void mean_temperature_step(section_state& s, double inlet_temperature, const char* where)
{
    const char* quantity = "della temperatura media dei fumi";
    require_divisor(s.cooling_factor, "il fattore di raffreddamento", quantity, where);
    const double t_u = s.surrounding_temperature;
    const double k = s.cooling_factor;
    // This is the average of the exponential profile along the section. With the same numbers: 10
    // + 190 × 0.09516 / 0.1 ≈ 190.8. At k = 0 the formula is 0/0, hence the divisor check.
    s.mean_temperature = checked(t_u + (inlet_temperature - t_u) * (1 - std::exp(-k)) / k, quantity, where);
}

void conductivity_step(section_state& s, const char* where)
{
    s.conductivity = checked(flue_gas_conductivity(s.calc_temperature), "della conduttività dei fumi", where);
}

void delta_t_step(section_state& s, const char* where)
{
    // Its absolute value, summed over both sections, is the change that iterate returns for the
    // convergence test.
    s.delta_t = checked(s.mean_temperature - s.calc_temperature, "della differenza di temperatura", where);
}

void pipe_steps(project_variables& p)
{
    section_state& s = p.pipe;
    const char* where = PIPE_NAMES.where;
    gas_density_step(p, s, where);
    // Refreshed before specific_heat_step, which reads p.co2.
    p.co2 = checked(co2_from_excess_air(p.fuel_index, p.excess_air), "del CO2");
    specific_heat_step(p, s, where);
    static_draught_step(p, s, where);
    velocity_step(p, s, where);
    p.generator_outlet_velocity = checked(p.mass_flow_kgs / s.gas_density / p.generator_outlet_area,
                                          "della velocità dei fumi all'uscita del generatore");
    velocity_change_step(p.generator_outlet_velocity, s, "la velocità dei fumi nel canale da fumo", where);
    losses_step(p, s, where);
    s.total_loss = checked(s.friction_loss + s.local_loss + s.velocity_loss, "delle perdite totali", where);
    heat_transfer_steps(p, s, where);
    // The pipe's inlet is always the assumed gas temperature, on every iteration.
    outlet_temperature_step(s, p.assumed_gas_temperature, where);
    mean_temperature_step(s, p.assumed_gas_temperature, where);
    delta_t_step(s, where);
    conductivity_step(s, where);
}

// Unlike the pipe, the draught comes after the losses, co2 is not recomputed, and the cap loss is
// added. Both the inlet temperature and the upstream velocity are the pipe's from this same
// iteration, so pipe_steps must run first.
void chimney_steps(project_variables& p)
{
    section_state& s = p.chimney;
    const char* where = CHIMNEY_NAMES.where;
    gas_density_step(p, s, where);
    specific_heat_step(p, s, where);
    velocity_step(p, s, where);
    p.cap_pressure_loss = checked(cap_loss(p.fuel_index, s.velocity, s.calc_temperature, CAP_ZETA),
                                  "della perdita del comignolo");
    velocity_change_step(p.pipe.velocity, s, "la velocità dei fumi nel camino", where);
    losses_step(p, s, where);
    s.total_loss = checked(s.friction_loss + s.local_loss + s.velocity_loss + p.cap_pressure_loss,
                           "delle perdite totali", where);
    static_draught_step(p, s, where);
    heat_transfer_steps(p, s, where);
    const double t_in = p.pipe.outlet_temperature; // the chimney starts where the flue pipe ends
    outlet_temperature_step(s, t_in, where);
    // With t_out 150, t_u 10 and transmittance/alpha_inner 0.2: 150 − 140 × 0.2 = 122. alpha_inner
    // is non-zero here because heat_transfer_steps required it.
    p.chimney_wall_temperature = checked(s.outlet_temperature - (s.outlet_temperature - s.surrounding_temperature) *
                                                                    s.transmittance / s.alpha_inner,
                                         "della temperatura della parete interna", where);
    // Uses the co2 refreshed in pipe_steps during this iteration.
    p.dew_point_temperature = checked(dew_point(p.fuel_index, p.co2), "della temperatura di rugiada");
    mean_temperature_step(s, t_in, where);
    conductivity_step(s, where);
    delta_t_step(s, where);
}

// One iteration; returns the change of the mean temperatures.
double iterate(project_variables& p)
{
    // Incremented first, so after calculate resets it to 0 the first iteration reads 1.
    ++p.iteration;
    if (p.mass_flow_given == 1) {
        // 36 kg/h gives 0.01 kg/s.
        p.mass_flow_kgs = checked(p.mass_flow_kgh / 3600, "della portata fumi");
    } else {
        // The excess air is passed as a fraction (percent / 100). The kg/h member is written back,
        // so both flow members hold the derived value.
        p.mass_flow_kgs =
            checked(flue_gas_mass_flow(p.fuel_index, p.heat_input, p.excess_air / 100) * 0.001, "della portata fumi");
        p.mass_flow_kgh = checked(p.mass_flow_kgs * 3600, "della portata fumi");
    }
    p.min_velocity = checked(minimum_velocity(p.chimney.effective_height, p.mass_flow_kgs),
                             "della velocità minima consentita");
    // Pressure and density are recomputed on every iteration from inputs that do not change.
    p.air_pressure = checked(outdoor_air_pressure(p.altitude), "della pressione dell'aria esterna");
    p.outdoor_air_density = checked(air_density(p.air_pressure, p.outdoor_temperature),
                                    "della massa volumica dell'aria esterna");
    pipe_steps(p);
    chimney_steps(p);

    // The new means become the estimates for the next iteration, so each section's delta_t
    // measures how far its estimate moved.
    p.pipe.calc_temperature = p.pipe.mean_temperature;
    p.chimney.calc_temperature = p.chimney.mean_temperature;
    // Pze is the chimney's draught minus all its losses. Pz adds the generator pressure, the pipe
    // losses and the combustion-air pressure, then subtracts the pipe's draught.
    p.pze = checked(p.chimney.static_draught - p.chimney.total_loss, "di Pze");
    p.pz = checked(p.generator_pressure + p.pipe.total_loss + p.combustion_air_pressure - p.pipe.static_draught,
                   "di Pz");
    // Pipe delta_t −3 and chimney 1.5 give 4.5, which keeps the loop running.
    return std::abs(p.pipe.delta_t) + std::abs(p.chimney.delta_t);
}

} // namespace

// Refuses row 0, a missing row or non-finite row values before storing anything. It then copies
// the row into the chosen section and derives area, perimeter and hydraulic diameter. A round row
// with a = 200 gives area 31400, perimeter 628 and diameter 200; a rectangle 200 × 100 gives
// 20000, 600 and 133.33.
void apply_flue_row(project_variables& project, flue_part part, int row, const archive_tables& archives)
{
    const bool pipe = part == flue_part::pipe;
    section_state& s = pipe ? project.pipe : project.chimney;
    const section_names& names = pipe ? PIPE_NAMES : CHIMNEY_NAMES;
    // Row 0 means that no section was chosen.
    if (row == 0)
        stop(std::string("nessuna sezione scelta per il ") + names.name + ": scegliere una sezione dall'archivio.");
    if (!archives.flue_archive.contains(row))
        stop("la sezione n. " + std::to_string(row) + " scelta per il " + names.name +
             " non esiste: i codici vanno da 1 a " + std::to_string(FLUE_ARCHIVE_SIZE) + ".");
    const flue_section_record& r = archives.flue_archive[row];
    // All four values are checked before any is stored, so a refused row leaves the section as it
    // was.
    require_finite_row_value(r.size_a, "diametro interno o lato a", row);
    require_finite_row_value(r.size_b, "diametro esterno o lato b", row);
    require_finite_row_value(r.thermal_resistance, "resistenza termica", row);
    require_finite_row_value(r.roughness, "rugosità", row);
    s.thermal_resistance = r.thermal_resistance;
    s.roughness = r.roughness;
    // Shape 0 is round and 1 is rectangular; any other shape leaves size_a, size_b, area and
    // perimeter as they were.
    if (s.shape == 0) {
        s.size_a = r.size_a;
        s.size_b = r.size_b;
        s.area = PI * r.size_a * r.size_a / 4;
        s.perimeter = PI * r.size_a;
    } else if (s.shape == 1) {
        s.size_a = r.size_a;
        s.size_b = r.size_b;
        s.area = r.size_a * r.size_b;
        s.perimeter = 2 * (r.size_a + r.size_b);
    }
    // A finite row can still have size a = 0 (or a + b = 0), giving a zero perimeter.
    if (s.perimeter == 0)
        stop("divisione per zero nel calcolo del diametro idraulico" + std::string(names.where) +
             ": il perimetro interno vale 0 (sezione n. " + std::to_string(row) + " dell'archivio).");
    s.hydraulic_diameter = checked(4 * s.area / s.perimeter, "del diametro idraulico", names.where);
}

void calculate(project_variables& p, const archive_tables& archives)
{
    // The finite checks come first because NaN fails every comparison and would slip through
    // require_share and the height limit.
    check_inputs_finite(p);
    check_inputs_physical(p);
    check_fuel(p.fuel);
    p.fuel_index = static_cast<byte>(p.fuel - 1);
    complete_co2_pair(p);
    // The chimney row is checked before the pipe row, so its error is the one reported when both
    // are invalid.
    apply_flue_row(p, flue_part::chimney, p.chimney.code, archives);
    apply_flue_row(p, flue_part::pipe, p.pipe.code, archives);
    p.pipe.calc_temperature = p.assumed_gas_temperature;
    p.chimney.calc_temperature = p.assumed_gas_temperature;
    // Reset so that MAX_ITERATIONS limits only this call.
    p.iteration = 0;

    double change;
    // At least one iteration always runs. Changes of 30, 5 and 0.8 stop the loop after three;
    // otherwise it stops after ten.
    do {
        change = iterate(p);
    } while (change > CONVERGED_CHANGE && p.iteration < MAX_ITERATIONS);
}
