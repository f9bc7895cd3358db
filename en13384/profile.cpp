#include "en13384/profile.h"

#include <algorithm>
#include <stdexcept>
#include <span>
#include <variant>

namespace en13384 {

namespace {

std::span<const segment> segments_of(const plant& p, section_kind section)
{
    switch (section) {
    case section_kind::air_supply:
        if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
            return *duct;
        return {};
    case section_kind::connector: return p.connector;
    case section_kind::chimney: return p.chimney;
    }
    return {};
}

// A point equal to the line's last one (a junction) adds nothing.
void extend(profile_line& line, double height_m, double value)
{
    if (line.empty() || line.back().height_m != height_m || line.back().value != value)
        line.push_back({.height_m = height_m, .value = value});
}

// At minimum draught the pressure check (P_Z or P_ZO, before any P_Zexcess),
// at maximum draught the check of the maximum draught or the minimum pressure.
const check_result& check_of(const load_result& r, draught_state state)
{
    const check_group group = state == draught_state::minimum ? check_group::pressure : check_group::max_pressure;
    const auto found =
        std::find_if(r.checks.begin(), r.checks.end(), [&](const check_result& c) { return group_of(c.kind) == group; });
    // Every verified load has both checks: a missing one is a fault of the program.
    if (found == r.checks.end())
        throw std::logic_error("profili: la verifica del carico manca dei risultati di pressione");
    return *found;
}

// Walks the state's segments in the order the gas meets them.
class profile_walk {
public:
    profile_walk(const plant& p, const state_figures& s, state_profile& out) : p_(p), s_(s), out_(out)
    {
        for (const segment& duct : segments_of(p, section_kind::air_supply))
            height_ -= duct.height_m;
        mark_pressures();
    }

    void through(const segment_figures& f)
    {
        if (f.section != section_kind::air_supply && !past_appliance_) {
            past_appliance_ = true;
            // A fixed P_B stands for the whole air supply, met at the appliance.
            if (std::holds_alternative<double>(p_.supply)) {
                lost_ += s_.p_b_pa;
                mark_pressures();
            }
        }
        if (f.section == section_kind::chimney && out_.running_pa.empty())
            extend(out_.running_pa, height_, 0);
        profile_line& gas = f.section == section_kind::air_supply ? out_.air_c : out_.gas_c;
        extend(gas, height_, f.t_in_c);
        if (f.section != section_kind::air_supply)
            extend(out_.wall_c, height_, f.t_wall_in_c);

        height_ += segments_of(p_, f.section)[f.index].height_m;
        gained_ += f.p_h_pa;
        lost_ += f.p_r_pa;
        mark_pressures();
        extend(gas, height_, f.t_out_c);
        if (f.section != section_kind::air_supply)
            extend(out_.wall_c, height_, f.t_wall_out_c);
        if (f.section == section_kind::chimney) {
            running_ += draught_sign() * (f.p_h_pa - f.p_r_pa);
            extend(out_.running_pa, height_, running_);
        }
    }

    // The wind at the outlet; at maximum draught the wall there as the temperature check takes it.
    void outlet()
    {
        extend(out_.running_pa, height_, running_ - draught_sign() * s_.p_l_pa);
        if (s_.state == draught_state::maximum)
            extend(out_.wall_c, height_, s_.t_iob_c);
    }

private:
    // P_Z grows with the draught, P_ZO with the resistance.
    double draught_sign() const { return p_.pressure == pressure_mode::negative ? 1 : -1; }

    void mark_pressures()
    {
        extend(out_.static_draught_pa, height_, gained_);
        extend(out_.resistance_pa, height_, lost_);
    }

    const plant& p_;
    const state_figures& s_;
    state_profile& out_;
    double height_ = 0, gained_ = 0, lost_ = 0, running_ = 0;
    bool past_appliance_ = false;
};

// P_ZO against the chimney's pressure class, drawn with the pressure check.
std::optional<check_result> excess_of(const load_result& r, draught_state state)
{
    if (state != draught_state::minimum)
        return std::nullopt;
    const auto found = std::find_if(r.checks.begin(), r.checks.end(),
                                    [](const check_result& c) { return c.kind == check_kind::excess_pressure; });
    return found == r.checks.end() ? std::nullopt : std::optional<check_result>(*found);
}

state_profile state_profile_of(const plant& p, const state_figures& s, const load_result& r)
{
    state_profile out{.state = s.state, .check = check_of(r, s.state), .excess = excess_of(r, s.state),
                      .t_sp_c = s.t_sp_c, .t_ig_c = s.t_ig_c};
    profile_walk walk(p, s, out);
    for (const segment_figures& f : s.segments)
        walk.through(f);
    walk.outlet();
    return out;
}

} // namespace

load_profile profile_of(const plant& p, const load_result& r)
{
    return {.minimum = state_profile_of(p, r.minimum, r), .maximum = state_profile_of(p, r.maximum, r)};
}

} // namespace en13384
