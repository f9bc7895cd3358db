// Automatic sizing: every non-empty row of the flue archive is tried as the
// chimney section, the flue pipe either kept as the project has it or tried
// over every non-empty row as well, with all other inputs as entered. A
// candidate passes when the calculation ends without an error, Pze > Pz, the
// inner wall at the chimney top stays above the dew point and the chimney
// velocity reaches the minimum allowed velocity. The project is not changed.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"

#include <span>
#include <string>
#include <vector>

enum class pipe_search { keep, every_row };

// Checks a candidate can fail, as bits of sizing_candidate::failed_checks.
enum sizing_check : unsigned {
    CHECK_PRESSURE = 1,     // Pze <= Pz
    CHECK_CONDENSATION = 2, // inner wall at the chimney top not above the dew point
    CHECK_VELOCITY = 4,     // chimney velocity below the minimum allowed
};

// A section by its flue archive row; its name is that row's name.
struct sizing_section {
    int row = 0;     // the section code
    byte shape = 0;  // 0 circular, 1 rectangular
    double area = 0; // mm2, inner section
};

struct sizing_candidate {
    sizing_section chimney;
    sizing_section pipe;
    double pz = 0;                   // Pa
    double pze = 0;                  // Pa
    double margin = 0;               // Pa, Pze - Pz
    double chimney_velocity = 0;     // m/s
    double min_velocity = 0;         // m/s
    double wall_above_dew_point = 0; // C, inner wall temperature at the top minus dew point
    unsigned failed_checks = 0;      // sizing_check bits
    std::string message;             // UTF-8: why the calculation stopped; empty when it ended
    bool passes() const { return failed_checks == 0 && message.empty(); }
};

struct sizing_result {
    // The passing candidates, then the failing ones.
    std::vector<sizing_candidate> candidates;
    std::size_t passing_count = 0;
    std::size_t tried() const { return candidates.size(); }
    // Smallest chimney inner area first, then smallest flue pipe inner area, then by rows.
    std::span<const sizing_candidate> passing() const { return {candidates.data(), passing_count}; }
    // Largest margin first; candidates whose calculation stopped come last, by rows.
    std::span<const sizing_candidate> failing() const
    {
        return std::span(candidates).subspan(passing_count);
    }
};

sizing_result size_sections(const project_variables& project, const archive_tables& archives, pipe_search pipes);

// Why a candidate fails, in Italian (UTF-8): the calculation's message, or the
// failed checks joined by ", "; empty for a passing candidate.
std::string failure_text(const sizing_candidate& candidate);
