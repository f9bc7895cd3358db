#include "en13384/sizing_report.h"

#include <algorithm>
#include <string>
#include <vector>

namespace en13384 {

namespace {

// A table line of some 130 characters fits an A4 page across at this size.
constexpr text_style TABLE_STYLE{7, BLACK, false, false};

struct column {
    std::string head;
    std::size_t width; // characters; the last column takes what it needs
    bool numeric;      // right-aligned
};

std::vector<column> columns_of(pressure_mode mode, bool connectors)
{
    const bool negative = mode == pressure_mode::negative;
    std::vector<column> c = {{"cam.", 4, true}, {"camino", 31, false}, {"A cm²", 8, true}};
    if (connectors) {
        c.push_back({"can.", 5, true});
        c.push_back({"canale da fumo", 31, false});
        c.push_back({"A cm²", 8, true});
    }
    c.push_back({negative ? "P_Z-P_Ze" : "P_ZOe-P_ZO", 11, true});
    c.push_back({negative ? "P_Zemax-P_Zmax" : "P_ZOmin-P_ZOemin", 17, true});
    c.push_back({"T_iob-T_ig", 11, true});
    c.push_back({"esito", 0, false});
    return c;
}

// Cells are Windows-1252, so a width counts characters.
ansi_string table_line(const std::vector<column>& columns, const std::vector<std::string>& cells)
{
    ansi_string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ansi_string text = utf8_to_cp1252(cells[i]);
        if (columns[i].numeric) {
            line += right_aligned(text, static_cast<int>(columns[i].width));
        } else {
            const ansi_string cell = " " + text;
            line += cell + std::string(columns[i].width > cell.size() ? columns[i].width - cell.size() : 0, ' ');
        }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string row_name(const archive_tables& archives, int row)
{
    return cp1252_to_utf8(archives.flue_archive[row].name);
}

std::string least_of_loads(double nominal, double lowest)
{
    return fixed_text(std::min(nominal, lowest), 0, 2);
}

std::vector<std::string> cells_of(const sizing_candidate& c, const plant& p, const archive_tables& archives,
                                  bool connectors)
{
    std::vector<std::string> cells = {std::to_string(c.chimney_row), row_name(archives, c.chimney_row),
                                      fixed_text(c.chimney_area_m2 * 1e4, 0, 1)};
    if (connectors) {
        cells.push_back(std::to_string(c.connector_row));
        cells.push_back(row_name(archives, c.connector_row));
        cells.push_back(fixed_text(c.connector_area_m2 * 1e4, 0, 1));
    }
    const bool stopped = !c.message.empty();
    cells.push_back(stopped ? "" : least_of_loads(c.nominal.pressure_pa, c.lowest.pressure_pa));
    cells.push_back(stopped ? "" : least_of_loads(c.nominal.max_pressure_pa, c.lowest.max_pressure_pa));
    cells.push_back(stopped ? "" : least_of_loads(c.nominal.temperature_k, c.lowest.temperature_k));
    cells.push_back(c.passes() ? "passa" : failure_text(c, p.pressure));
    return cells;
}

std::string summary(const sizing_result& result, bool connectors)
{
    const std::size_t tried = result.candidates.size();
    std::string text = std::to_string(tried) + (connectors ? (tried == 1 ? " coppia provata" : " coppie provate")
                                                           : (tried == 1 ? " camino provato" : " camini provati"));
    if (result.passing_count == 0)
        return text + ", nessuno passa: i più vicini, dal più vicino";
    return text + ", " + std::to_string(result.passing_count) + (result.passing_count == 1 ? " passa" : " passano") +
           ", dal più piccolo";
}

} // namespace

std::span<const sizing_candidate> shown_candidates(const sizing_result& result)
{
    if (result.passing_count > 0)
        return result.passing();
    return result.failing().first(std::min(result.failing().size(), CLOSEST_SHOWN));
}

void write_sizing_report(report_document& report, const plant& p, const sizing_result& result,
                         const archive_tables& archives)
{
    const bool connectors = result.connectors == connector_search::every_row;
    const auto line = [&report](const std::string& text) { append_line(report, utf8_to_cp1252(text)); };
    empty_text(report);
    set_style_title(report);
    line("DIMENSIONAMENTO SECONDO UNI EN 13384-1");
    set_style_normal(report);
    line(summary(result, connectors));
    line(std::string("Ordine: area interna del camino") + (connectors ? ", poi del canale da fumo" : "") +
         "; i più vicini: il minore scarto della verifica peggiore.");
    line("Margini in Pa e K, il minore dei due carichi, positivi quando la verifica è soddisfatta; A area interna.");
    for (const std::string& kept : kept_designations_text(p))
        line(kept);
    report.style = TABLE_STYLE;
    const std::vector<column> columns = columns_of(p.pressure, connectors);
    std::vector<std::string> heads;
    for (const column& c : columns)
        heads.push_back(c.head);
    append_line(report, table_line(columns, heads));
    for (const sizing_candidate& c : shown_candidates(result))
        append_line(report, table_line(columns, cells_of(c, p, archives, connectors)));
    set_style_normal(report);
}

} // namespace en13384
