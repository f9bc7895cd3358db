/*
 * Turns a sizing_result into report lines. write_sizing_report() writes a title, a summary of the
 * counts, a legend of the order, how the rows went into each section, the margin legend and the
 * kept designations, then a table with one line per candidate shown. The table's columns come from
 * columns_of() and each line's cells from cells_of() in the same order, so a column added to one
 * needs its cell in the other. Text is built in UTF-8 and converted to cp1252 only as each line
 * enters the report. suggestion.cpp also uses inner_size_text().
 */
#include "en13384/sizing_report.h"

#include "method_base/archive_rows.h"
#include "method_base/sizing_search.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace en13384 {

namespace {

// A table line of some 130 characters before the verdict fits an A4 page across at this size.
constexpr text_style TABLE_STYLE{7, BLACK, false, false};

// The margin heads follow the pressure mode, so each column is named by the difference it shows.
// The connecting pipe's three columns appear only when rows were tried as pipes. cells_of() must
// push its cells in this same order.
std::vector<sizing_table_column> columns_of(pressure_mode mode, bool connectors)
{
    const bool negative = mode == pressure_mode::negative;
    std::vector<sizing_table_column> c = {{"cam.", 4, true}, {"camino", 31, false}, {"mm", 10, false}};
    if (connectors) {
        c.push_back({"can.", 5, true});
        c.push_back({"canale da fumo", 31, false});
        c.push_back({"mm", 10, false});
    }
    c.push_back({negative ? "P_Z-P_Ze" : "P_ZOe-P_ZO", 14, true});
    c.push_back({negative ? "P_Zemax-P_Zmax" : "P_ZOmin-P_ZOemin", 17, true});
    c.push_back({"T_iob-T_ig", 13, true});
    c.push_back({"esito", 0, false});
    return c;
}

std::string row_name(const archive_tables& archives, int row)
{
    // Archive names are stored in cp1252; the report's text is UTF-8 until append_line, where
    // write_sizing_report converts it back.
    return cp1252_to_utf8(archives.flue_archive[row].name);
}

// The margins at the nominal and at the lowest load.
std::string both_loads(double nominal, double lowest)
{
    // Both margins at one decimal, the nominal load first, split by a slash.
    return comma_text(nominal, 1) + "/" + comma_text(lowest, 1);
}

void add_section_cells(std::vector<std::string>& cells, const archive_tables& archives, int row)
{
    // Row number, name and inner size: the three cells under the "cam."/"can.", name and "mm"
    // heads.
    cells.push_back(std::to_string(row));
    cells.push_back(row_name(archives, row));
    cells.push_back(inner_size_text(archives, row));
}

std::vector<std::string> cells_of(const sizing_candidate& c, const plant& p, const archive_tables& archives,
                                  bool connectors)
{
    std::vector<std::string> cells;
    add_section_cells(cells, archives, c.chimney_row);
    if (connectors)
        add_section_cells(cells, archives, c.connector_row);
    // A stopped calculation has no margins, so its three margin cells stay blank and only the
    // verdict, its message through failure_text, is filled.
    const bool stopped = !c.message.empty();
    cells.push_back(stopped ? "" : both_loads(c.nominal.pressure_pa, c.lowest.pressure_pa));
    cells.push_back(stopped ? "" : both_loads(c.nominal.max_pressure_pa, c.lowest.max_pressure_pa));
    cells.push_back(stopped ? "" : both_loads(c.nominal.temperature_k, c.lowest.temperature_k));
    cells.push_back(verdict_text(c, p));
    return cells;
}

const char* fitting_words(row_fitting f)
{
    return f == row_fitting::relining
               ? "intubamento: la sezione prende il posto degli strati dentro la prima intercapedine d'aria, che "
                 "segue la sua misura; gli strati fuori restano"
               : "la sezione sostituisce la parete intera (nessuna intercapedine d'aria: non è un intubamento)";
}

// "Camino: ..." when every segment takes the rows alike, else each kind with its segments.
std::string fitting_line(const char* section, const std::vector<row_fitting>& fittings)
{
    // adjacent_find with not_equal_to returns end only when no two neighbours differ, so every
    // segment took the row alike. front() is read, so the list must not be empty; fitting_lines()
    // skips empty ones.
    const bool alike = std::adjacent_find(fittings.begin(), fittings.end(), std::not_equal_to<>()) == fittings.end();
    if (alike)
        return std::string(section) + ": " + fitting_words(fittings.front()) + ".";
    std::string line = section;
    // Reached only when both kinds occur, so neither list is empty. Relining segments come first,
    // numbered from 1: {whole_wall, relining, relining} gives "Camino, tratti 2, 3:
    // intubamento...; tratto 1: la sezione sostituisce...".
    for (const row_fitting kind : {row_fitting::relining, row_fitting::whole_wall}) {
        std::string segments;
        std::size_t count = 0;
        for (std::size_t i = 0; i < fittings.size(); ++i)
            if (fittings[i] == kind) {
                segments += (count++ == 0 ? "" : ", ") + std::to_string(i + 1);
            }
        line += (kind == row_fitting::relining ? ", tratt" : "; tratt") + std::string(count == 1 ? "o " : "i ") +
                segments + ": " + fitting_words(kind);
    }
    return line + ".";
}

std::string summary(const sizing_result& result, bool connectors)
{
    // Every tried candidate is counted, the excluded ones apart. The noun follows connectors
    // (pairs or chimneys) and the count (singular or plural).
    const std::size_t tried = result.candidates.size();
    std::string text = std::to_string(tried) + (connectors ? (tried == 1 ? " coppia provata" : " coppie provate")
                                                           : (tried == 1 ? " camino provato" : " camini provati"));
    if (result.excluded_count > 0)
        text += " (" + std::to_string(result.excluded_count) + (connectors ? " escluse" : " esclusi") +
                ": camicia che non entra nella canna o canale da fumo più largo del camino)";
    if (result.passing_count == 0)
        return text + ", " + NONE_PASSES_TEXT + ": le più vicine, dalla più vicina";
    text += ", " + std::to_string(result.passing_count) + (result.passing_count == 1 ? " passa" : " passano");
    // passing_count includes the oversized ones and sound_count only the sound ones, so the
    // difference is the oversized count listed at the bottom.
    const std::size_t oversized = result.passing_count - result.sound_count;
    if (oversized > 0)
        text += " (" + std::to_string(oversized) + " sovradimensionat" + (oversized == 1 ? "a" : "e") + ", in fondo)";
    return text + ", dal più piccolo";
}

} // namespace

std::string inner_size_text(const archive_tables& archives, int row)
{
    const flue_section_record& r = archives.flue_archive[row];
    // Whole millimetres print without decimals, any other value with one.
    const auto mm = [](double v) { return fixed_text(v, 0, v == std::round(v) ? 0 : 1); };
    // Shape 0 prints as a diameter with Ø; any other shape prints as its two sides.
    if (shape_of_flue_row(row) == 0)
        return "Ø " + mm(r.size_a);
    return mm(r.size_a) + " x " + mm(r.size_b);
}

std::string verdict_text(const sizing_candidate& c, const plant& p)
{
    // A failing one shows its stop message or its failing checks, named for the plant's pressure
    // mode.
    if (!c.passes())
        return failure_text(c, p.pressure);
    const std::string fits = designation_fits_text(p);
    // An oversized one keeps its reason after the designation suffix.
    return c.oversized.empty() ? "passa" + fits : "sovradimensionato" + fits + ": " + c.oversized;
}

std::vector<std::string> fitting_lines(const sizing_result& result)
{
    std::vector<std::string> lines;
    // The chimney line comes first, then the connecting pipe's. The pipe's fittings are empty when
    // the project's own pipe was kept, so no line is written for it.
    for (const auto& [fittings, section] : {std::pair{&result.chimney_fitting, "Camino"},
                                            {&result.connector_fitting, "Canale da fumo"}})
        if (!fittings->empty())
            lines.push_back(fitting_line(section, *fittings));
    return lines;
}

std::string designation_fits_text(const plant& p)
{
    // The suffix appears when either designation is given.
    return blank_designation(p.designation.chimney) && blank_designation(p.designation.connector) ? "" : " (designazione idonea)";
}

void write_sizing_report(report_document& report, const plant& p, const sizing_result& result,
                         const archive_tables& archives)
{
    // The pipe columns and wording follow whether rows were tried as pipes, not whether the plant
    // has a pipe.
    const bool connectors = result.connectors == connector_search::every_row;
    // Every text line is built in UTF-8 and converted to cp1252 only here, as it enters the
    // report.
    const auto line = [&report](const std::string& text) { append_line(report, utf8_to_cp1252(text)); };
    empty_text(report);
    set_style_title(report);
    line("DIMENSIONAMENTO SECONDO UNI EN 13384-1");
    set_style_normal(report);
    line(summary(result, connectors));
    line(std::string("Ordine: area interna del camino") + (connectors ? ", poi del canale da fumo" : "") +
         "; i sovradimensionati (fumi sotto i minimi di velocità o di Re della norma) dopo gli altri;"
         " i più vicini: il minore scarto della verifica peggiore.");
    for (const std::string& fitting : fitting_lines(result))
        line(fitting);
    line("Margini in Pa e K, al carico nominale/minimo, positivi quando la verifica è soddisfatta;"
         " mm misura interna.");
    for (const std::string& kept : kept_designations_text(p))
        line(kept);
    // The table is set in the small TABLE_STYLE and the normal style is restored after it, so
    // whatever follows is unaffected.
    report.style = TABLE_STYLE;
    std::vector<std::vector<std::string>> rows;
    // shown() yields the listed candidates: at most CLOSEST_SHOWN failing ones when none passes.
    for (const sizing_candidate& c : result.shown(CLOSEST_SHOWN))
        rows.push_back(cells_of(c, p, archives, connectors));
    // sizing_table_lines returns ansi_string lines, which are appended directly, without the
    // lambda's UTF-8 conversion.
    for (const ansi_string& text : sizing_table_lines(columns_of(p.pressure, connectors), rows))
        append_line(report, text);
    set_style_normal(report);
}

} // namespace en13384
