// Sizing over the flue archive: every row of cannefumarie.dat tried as the
// chimney, and with connector_search::every_row every row as the connecting
// pipe too, each pair verified at both loads (verify()). The project is not
// changed. Entry points: size_plant(), with_sections().
//
// A row replaces, in every segment of its section, the size, the roughness
// and the wall: the row's thermal resistance is the 1/Λ of a flue product
// (liner, insulation, casing), one declared layer relative to the inner D_h
// whose thickness is half the difference of the diameters of a round row,
// the wall thickness of a rectangular one. How it goes in is one rule,
// fitted(): a wall with an air gap outside its first layer is a liner in a
// shaft (relining): the row takes the place of the layers inside the first
// air gap, the gap grows or shrinks by half the difference of the liners'
// outer D_h, so the shaft stays as it is, and the layers outside stay; a
// row whose outside does not fit in the shaft's opening is no candidate.
// Any other wall, of one layer or of several (a factory-made insulated
// chimney), is a product the row replaces whole. Length, rise, zones, ζ and
// 1/Λ_o stay.
//
// A pair whose connecting pipe is wider (inner area) than the chimney it
// enters is no candidate either. A passing candidate whose flue gas runs
// below the method's floors (velocity 0.5 m/s, Re 2300) at either load, and
// that fails or cannot be calculated on its flow's own velocity and Re, is
// oversized: it passes on the floors' figures alone.
//
// Every row keeps the section's designation (an archive row has none): a
// pair passes when the designations fit the plant too.
//
// Smallest: the chimney's inner area, then the connecting pipe's, then the
// row numbers; the sound ones first, then the oversized ones. Closest, when
// a pair fails: the least shortfall of its worst check (Pa for pressures, K
// for the wall temperature, on one scale).
#pragma once

#include "archives/archive_tables.h"
#include "en13384/verification.h"
#include "method_base/sizing_search.h"

#include <optional>
#include <string>
#include <vector>

namespace en13384 {

enum class connector_search { keep, every_row };

// How a row of the flue archive goes into a segment.
enum class row_fitting {
    whole_wall, // the row replaces the wall whole: one layer, or a product of several with no air gap
    relining,   // a liner in a shaft: the row replaces the layers inside the first air gap, the rest stays
};

// Each check's margin, positive when it passes, the smaller of its
// inequalities where the kind has two (P_ZO against P_ZOe and P_Zexcess):
// P_Z − P_Ze, P_Zemax − P_Zmax, T_iob − T_ig (positive pressure:
// P_ZOe − P_ZO, P_ZOmin − P_ZOemin).
struct check_margins {
    double pressure_pa = 0;
    double max_pressure_pa = 0;
    double temperature_k = 0;
};

// The margins of a load's checks, the least of each kind.
check_margins margins_of(const load_result& r);

// How a plant fares: each check's margins at both loads and the failing
// designation checks, or why the calculation stopped.
struct check_outcome {
    check_margins nominal, lowest;
    std::string message;             // why the calculation stopped (Italian, UTF-8); empty when it ended
    std::string designation_failure; // the designations' checks that fail ("designazione del camino: ..."), or empty
    bool passes() const;
    // The least margin of any check at either load; negative: the worst shortfall.
    double worst_margin() const;
};

struct sizing_candidate : check_outcome {
    int chimney_row = 0;
    int connector_row = 0;          // 0: the project's own connecting pipe
    double chimney_area_m2 = 0;
    double connector_area_m2 = 0;   // 0 when the project's pipe is kept
    std::string oversized;          // why the floors decide a check (Italian, UTF-8); empty for a sound one
};

// The sound passing candidates, smallest first, then the oversized ones,
// smallest first, then the failing ones, closest first; those whose
// calculation stopped last. Excluded: a liner that does not fit, a pipe
// wider than its chimney.
struct sizing_result : sizing_list<sizing_candidate> {
    connector_search connectors = connector_search::keep; // every_row only where the plant has a connecting pipe
    // How the rows went into each segment; the connecting pipe's empty when it is kept.
    std::vector<row_fitting> chimney_fitting = {}, connector_fitting = {};
};

// The outside of a liner, or the opening of a shaft: a diameter, or two sides.
using outline = std::variant<double, std::array<double, 2>>;

// The outline with a layer of this thickness all round.
outline grown(const outline& o, double thickness);

// Whether a liner of this outside goes into the opening (a rectangle's
// corners touch a round opening).
bool fits_in(const outline& liner, const outline& opening);

// A segment with the size, roughness and whole wall of a row of the flue archive.
segment with_flue_row(segment s, const archive_tables& archives, int row);

// The first air gap outside the wall's first layer, or the wall's end.
std::vector<wall_layer>::const_iterator first_gap(const std::vector<wall_layer>& wall);

// Relining where an air gap lies outside the wall's first layer; else the whole wall.
row_fitting fitting_of(const segment& s);

// A segment with a row of the flue archive put in as fitting_of() says;
// empty when the row, as a liner, does not fit in the shaft.
std::optional<segment> fitted(segment s, const archive_tables& archives, int row);

// The plant with the archive's rows as its chimney and, when connector_row is
// not 0, as its connecting pipe, each segment fitted(); empty when a row does
// not fit in a segment's shaft.
std::optional<plant> with_sections(const plant& p, const archive_tables& archives, int chimney_row,
                                   int connector_row);

sizing_result size_plant(const plant& p, const archive_tables& archives, connector_search connectors);

// What fails, in Italian: the calculation's message, or each failing check
// with its load ("pressione al carico minimo"), then the designations'
// failing checks, joined by ", ".
std::string failure_text(const check_outcome& c, pressure_mode mode);

// The outcome of a verification that ended.
void take_verdicts(check_outcome& out, const verification& v);

// A passing plant whose flow runs below the floors decides on them when,
// on the flow's own velocity and Re, a check fails or the calculation
// cannot be made: why, or empty.
std::string oversized_reason(const plant& candidate, const verification& v, pressure_mode mode);

// A plant verified: its outcome (a calculation that stops is caught).
check_outcome outcome_of(const plant& p, flow_floors floors = {});

// That every row tried keeps the project's designations, then each of them
// on a line of its own; empty when the project gives none.
std::vector<std::string> kept_designations_text(const plant& p);

} // namespace en13384
