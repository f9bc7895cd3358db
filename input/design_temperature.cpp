/*
 * Counts whole 200 m altitude steps, sums the reduction flags and applies both to the reference
 * temperature.
 */
#include "input/design_temperature.h"

#include <cmath>

double altitude_steps(double reference_altitude, double site_altitude)
{
    // std::trunc cuts toward zero, so a 399 m difference gives 1 step and -399 m gives -1 step.
    return std::trunc((reference_altitude - site_altitude) / 200.0);
}

double reduction_degrees(const project_variables& project)
{
    double degrees = 0;
    degrees += project.reduction_settlement_1c ? 1 : 0;
    degrees += project.reduction_isolated_2c ? 2 : 0;
    degrees += project.reduction_height_1c ? 1 : 0;
    degrees += project.reduction_height_2c ? 2 : 0;
    return degrees;
}

double compute_design_temperature(const design_site& site)
{
    return site.reference_temperature + altitude_steps(site.reference_altitude, site.site_altitude) -
           site.reduction;
}
