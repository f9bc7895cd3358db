// The calculation driver: completes the CO2 / excess-air pair, derives the
// geometry of the flue pipe and the chimney from their archive rows, then
// iterates the mean flue-gas temperatures of both sections (at most 10
// iterations, until they change by 1 C or less), with draught, losses, heat
// transfer, outlet and wall temperatures, dew point, Pz and Pze. Results stay
// in the project. Inputs with no physical reading (a length of 0 or less, a
// share outside 0-100 %, ...) are refused before the first step, and a step
// that cannot be carried out throws calculation_error; what was computed
// before that step stays.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"

enum class flue_part { pipe, chimney };

// Fills the geometry of one section from row `row` of the flue archive,
// according to the section's shape (0 circular, 1 rectangular, any other
// value keeps the area and perimeter it had).
void apply_flue_row(project_variables& project, flue_part section, int row, const archive_tables& archives);

// The whole calculation on the project as it stands, without the report.
void calculate(project_variables& project, const archive_tables& archives);
