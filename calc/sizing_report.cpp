/*
 * Turns sizing results into the report's table: sizing_cells gives a candidate's texts in
 * SIZING_COLUMNS order, and write_sizing_report empties the report, writes the title, the summary
 * and the legend, then lays out the candidates from result.shown(SIZING_CLOSEST_SHOWN) through
 * sizing_table_lines in a 7-point style. Texts are built in UTF-8 and converted to Windows-1252
 * only when they are appended to the report.
 */
#include "calc/sizing_report.h"

#include "platform/text.h"

#include <vector>

namespace {

// A table line of some 130 characters fits an A4 page across at this size.
constexpr text_style TABLE_STYLE{7, BLACK, false, false};

std::string shape_text(byte shape)
{
    // Shape 1 is rectangular; 0 and any other value read as circular.
    return shape == 1 ? "rett" : "circ";
}

std::string row_name(const archive_tables& archives, int row)
{
    // A row missing from the flue archive gets an empty name instead of a lookup; archive names
    // are converted from Windows-1252.
    return archives.flue_archive.contains(row) ? cp1252_to_utf8(archives.flue_archive[row].name) : std::string();
}

// The report's column heads and widths.
std::vector<sizing_table_column> report_columns()
{
    std::vector<sizing_table_column> columns;
    // The report takes report_title, not the window's title, and the last column's width of 0
    // comes through unchanged.
    for (const sizing_column& c : SIZING_COLUMNS)
        columns.push_back({.head = c.report_title, .width = std::size_t(c.width), .numeric = c.numeric});
    return columns;
}

} // namespace

std::array<std::string, SIZING_COLUMNS.size()> sizing_cells(const sizing_candidate& c, const archive_tables& archives)
{
    return {
        std::to_string(c.chimney.row),
        row_name(archives, c.chimney.row),
        shape_text(c.chimney.shape),
        std::to_string(c.pipe.row),
        row_name(archives, c.pipe.row),
        shape_text(c.pipe.shape),
        fixed_text(c.pz, 0, 1),
        fixed_text(c.pze, 0, 1),
        fixed_text(c.margin, 0, 1),
        fixed_text(c.chimney_velocity, 0, 1),
        fixed_text(c.min_velocity, 0, 1),
        fixed_text(c.wall_above_dew_point, 0, 1),
        c.passes() ? std::string("passa") : failure_text(c),
    };
}

std::string sizing_summary(const sizing_result& result)
{
    // With 156 tried and 1 passing this gives "156 sezioni provate, 1 passa"; with none passing,
    // the table below lists the closest failures instead.
    const std::string tried = std::to_string(result.tried()) + " sezioni provate, ";
    if (result.passing_count == 0)
        return tried + "nessuna passa: le più vicine";
    return tried + std::to_string(result.passing_count) + (result.passing_count == 1 ? " passa" : " passano");
}

void write_sizing_report(report_document& report, const sizing_result& result, const archive_tables& archives)
{
    empty_text(report);
    set_style_title(report);
    append_line(report, "Dimensionamento");
    set_style_normal(report);
    append_line(report, utf8_to_cp1252(sizing_summary(result)));
    append_line(report, utf8_to_cp1252("Pz, Pze in Pa; v velocità dei fumi nel camino e v min velocità minima "
                                       "consentita in m/s; tp-tr temperatura della parete interna meno "
                                       "temperatura di rugiada in C"));
    // Set after the normal-style lines so only the table is small; restored at the end so text
    // appended later is normal again.
    report.style = TABLE_STYLE;
    std::vector<std::vector<std::string>> rows;
    for (const sizing_candidate& c : result.shown(SIZING_CLOSEST_SHOWN)) {
        const auto cells = sizing_cells(c, archives);
        rows.emplace_back(cells.begin(), cells.end());
    }
    for (const ansi_string& line : sizing_table_lines(report_columns(), rows))
        append_line(report, line);
    set_style_normal(report);
}
