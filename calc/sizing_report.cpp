#include "calc/sizing_report.h"

#include "platform/text.h"

namespace {

// A table line of some 130 characters fits an A4 page across at this size.
constexpr text_style TABLE_STYLE{7, BLACK, false, false};

std::string shape_text(byte shape)
{
    return shape == 1 ? "rett" : "circ";
}

std::string row_name(const archive_tables& archives, int row)
{
    return archives.flue_archive.contains(row) ? cp1252_to_utf8(archives.flue_archive[row].name) : std::string();
}

// Numbers right-aligned in their column, texts after a blank and padded to it.
ansi_string table_line(const std::array<std::string, SIZING_COLUMNS.size()>& cells)
{
    ansi_string line;
    for (std::size_t i = 0; i < SIZING_COLUMNS.size(); ++i) {
        const sizing_column& column = SIZING_COLUMNS[i];
        const ansi_string text = utf8_to_cp1252(cells[i]); // padded by characters, not UTF-8 bytes
        if (column.numeric) {
            line += right_aligned(text, column.width);
        } else {
            const ansi_string cell = " " + text;
            const std::size_t width = std::size_t(column.width);
            line += cell + std::string(cell.size() < width ? width - cell.size() : 0, ' ');
        }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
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
    const std::string tried = std::to_string(result.tried()) + " sezioni provate, ";
    if (result.passing_count == 0)
        return tried + "nessuna passa: le più vicine";
    return tried + std::to_string(result.passing_count) + (result.passing_count == 1 ? " passa" : " passano");
}

std::span<const sizing_candidate> shown_candidates(const sizing_result& result)
{
    if (result.passing_count > 0)
        return result.passing();
    const std::span<const sizing_candidate> failing = result.failing();
    return failing.first(std::min(failing.size(), SIZING_CLOSEST_SHOWN));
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
    report.style = TABLE_STYLE;
    std::array<std::string, SIZING_COLUMNS.size()> heads;
    for (std::size_t i = 0; i < heads.size(); ++i)
        heads[i] = SIZING_COLUMNS[i].report_title;
    append_line(report, table_line(heads));
    for (const sizing_candidate& c : shown_candidates(result))
        append_line(report, table_line(sizing_cells(c, archives)));
    set_style_normal(report);
}
