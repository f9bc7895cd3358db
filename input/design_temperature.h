// The outdoor design temperature of a site: the winter design temperature of
// a reference locality, corrected by 1 C per whole 200 m of altitude
// difference (truncated toward zero) and lowered by the chosen reductions.
#pragma once

#include "calc/project.h"

// Whole 200 m steps from the site up to the reference, truncated toward zero:
// a site 450 m above the reference gives -2, 450 m below gives +2.
double altitude_steps(double reference_altitude, double site_altitude);

// Degrees taken off for the four reduction flags of the project (1, 2, 1, 2).
double reduction_degrees(const project_variables& project);

struct design_site {
    double reference_altitude = 0;    // m
    double reference_temperature = 0; // C
    double site_altitude = 0;         // m
    double reduction = 0;             // C, taken off
};

// Outdoor design temperature in C.
double compute_design_temperature(const design_site& site);
