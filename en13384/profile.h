// The verification's figures along the flue, for the profile charts: at both
// ends of every segment, from the air inlet through the connecting pipe to
// the chimney outlet, for one load in each draught state. Heights are taken
// from the appliance's flue outlet: the connecting pipe and the chimney rise
// from it, the air supply's duct reaches it by its own rises.
// Entry point: profile_of().
#pragma once

#include "en13384/verification.h"

#include <optional>
#include <vector>

namespace en13384 {

struct profile_point {
    double height_m = 0;
    double value = 0; // Pa or °C
};
using profile_line = std::vector<profile_point>;

struct state_profile {
    draught_state state = draught_state::minimum;
    // Summed from the air inlet: the static draught P_H gained, the resistance lost
    // (P_B of the air supply, then P_R with the P_G of each junction).
    profile_line static_draught_pa = {}, resistance_pa = {};
    // The pressure check of this state: its left side along the chimney, from 0
    // at the chimney's inlet, the wind P_L taken at the outlet; its right side is constant.
    check_result check = {};
    // In positive pressure at minimum draught, the chimney's pressure class
    // P_Zexcess the same left side must also meet, where the chimney has one.
    std::optional<check_result> excess = {};
    profile_line running_pa = {};
    // The combustion air along its duct at T_L (none without a duct), and apart
    // from it the flue gas from the appliance; the inner wall of the connecting
    // pipe and the chimney, at maximum draught ending at the outlet's T_iob of
    // the temperature check.
    profile_line air_c = {}, gas_c = {}, wall_c = {};
    double t_sp_c = 0, t_ig_c = 0;
};

struct load_profile {
    state_profile minimum, maximum;
};

// The profile of one load of the verification of p.
load_profile profile_of(const plant& p, const load_result& r);

} // namespace en13384
