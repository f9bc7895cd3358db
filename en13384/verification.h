// The EN 13384-1 verification of one appliance: both loads, each in the
// minimum-draught state (pressure check) and the maximum-draught state
// (maximum-draught and temperature checks), with every segment's figures.
// Entry points: verify(), check_values(), check_plant(), with_defaults().
#pragma once

#include "en13384/check_table.h"
#include "en13384/designation.h"
#include "en13384/field_message.h"
#include "en13384/plant.h"
#include "platform/titled_error.h"

#include <string>
#include <vector>

namespace en13384 {

// An input that cannot be calculated; what() names its place in the file and
// the quantity (Italian); a refused or missing value also carries its message as data.
class input_error : public titled_error {
public:
    using titled_error::titled_error;
    input_error(const std::string& text, field_message message) : titled_error(text), message_(std::move(message)) {}
    const std::optional<field_message>& message() const { return message_; }

private:
    std::optional<field_message> message_;
};

// Refuses the first value out of its range with input_error: what a project
// file may not hold. A figure left empty passes.
void check_values(const plant& p);

// check_values, then refuses the first figure the calculation needs and
// lacks (the stop message of a partly entered plant).
void check_plant(const plant& p);

// The floors of the flow in the heat transfer (5.8.3.2) and the friction:
// below them the calculation takes these values.
inline constexpr double MIN_NU_VELOCITY = 0.5; // m/s
inline constexpr double MIN_REYNOLDS = 2300;

// The floors of the flue gas's flow a verification takes: the method's, or
// none ({0, 0}) to see whether they decide a result.
struct flow_floors {
    double velocity_m_s = MIN_NU_VELOCITY;
    double reynolds = MIN_REYNOLDS;
};

enum class draught_state { minimum, maximum };

struct segment_figures {
    section_kind section = section_kind::chimney;
    std::size_t index = 0;
    double t_in_c = 0, t_mean_c = 0, t_out_c = 0, t_surrounding_c = 0;
    double density_kg_m3 = 0, velocity_m_s = 0, reynolds = 0;
    double k_w_m2k = 0;
    // Inner wall where the gas enters and leaves (connecting pipe and chimney; the air supply's stay 0).
    double t_wall_in_c = 0, t_wall_out_c = 0;
    double p_h_pa = 0, p_r_pa = 0, p_g_pa = 0;
};

struct state_figures {
    draught_state state = draught_state::minimum;
    double t_l_c = 0, t_uo_c = 0;
    double air_pressure_pa = 0, air_density_kg_m3 = 0;
    double s_h = 0, s_e = 0;
    double p_l_pa = 0; // wind
    double p_h_pa = 0, p_r_pa = 0, p_hv_pa = 0, p_rv_pa = 0, p_fv_pa = 0, p_b_pa = 0;
    double t_ob_c = 0, t_iob_c = 0, t_sp_c = 0, t_ig_c = 0;
    double velocity_m_s = 0; // length-weighted mean over the chimney
    std::vector<segment_figures> segments;
};

// A load with every default of the method applied.
struct appliance_load {
    double heat_output_kw = 0; // 0 when not known (lowest load from thirds)
    double heat_input_kw = 0;
    double co2_percent = 0;
    double flue_gas_temperature_c = 0;
    double flue_gas_mass_flow_g_s = 0;
    double combustion_air_mass_flow_g_s = 0;
    double draught_pa = 0, max_draught_pa = 0;   // P_W (a negative one used as 0), P_Wmax
    double pressure_pa = 0, min_pressure_pa = 0; // P_WO, P_WOmin
};

// One inequality with both sides: left >= right, or left <= right; its
// symbols, name and unit are its kind's row of the check table.
struct check_result {
    check_kind kind = check_kind::pressure;
    std::string left_symbol;
    double left = 0;
    bool at_least = true;
    std::string right_symbol;
    double right = 0;
    bool ok = false;
    const char* name() const { return check_name(kind); }
};

struct load_result {
    appliance_load appliance;
    state_figures minimum, maximum;
    std::vector<check_result> checks;
    bool pressure_ok = false, max_pressure_ok = false, temperature_ok = false;
    bool passed() const { return pressure_ok && max_pressure_ok && temperature_ok; }
};

// passed() is the method's verdict; the products' designations are checked beside it.
struct verification {
    load_result nominal, lowest;
    designation_verdicts designation;
    std::vector<std::string> warnings; // Italian, UTF-8
    bool passed() const { return nominal.passed() && lowest.passed(); }
};

// Both loads with every default of the method.
appliance_load resolve_nominal(const plant& p);
appliance_load resolve_lowest(const plant& p);

// The plant with every default filled in: the lowest load, the mass flows.
plant with_defaults(const plant& p);

enum class warnings_wanted { yes, no };

// Checks the plant (input_error), then calculates; a step that cannot be
// carried out throws calculation_error with the quantity and the segment.
// Without warnings (a search over many plants) the warnings stay empty.
verification verify(const plant& p, warnings_wanted warnings = warnings_wanted::yes, flow_floors floors = {});

const char* section_name(section_kind section); // the file's name: "connector"...
// A segment as the report and its warnings name it: "camino, tratto 1".
std::string segment_words(section_kind section, std::size_t index);

// ψ of Colebrook (35) at a Reynolds number, for a roughness r in a duct of D_h.
double friction_factor(double reynolds, double roughness_m, double diameter_m);

} // namespace en13384
