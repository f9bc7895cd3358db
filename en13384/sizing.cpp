#include "en13384/sizing.h"

#include "calc/sizing.h"
#include "en13384/wall.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace en13384 {

segment with_flue_row(segment s, const archive_tables& archives, int row_number)
{
    const flue_section_record& row = archives.flue_archive[row_number];
    const bool is_round = shape_of_flue_row(row_number) == 0;
    if (is_round)
        s.size_m = row.size_a / 1000;
    else
        s.size_m = std::array{row.size_a / 1000, row.size_b / 1000};
    s.roughness_m = row.roughness / 1e6;
    const double thickness_mm = is_round ? (row.size_b - row.size_a) / 2 : row.wall_thickness;
    s.wall = {resistance_layer{.thickness_m = thickness_mm / 1000, .resistance_m2k_w = row.thermal_resistance}};
    s.outer_diameter_m.reset();
    return s;
}

namespace {

void replace_section(std::vector<segment>& segments, const archive_tables& archives, int row)
{
    for (segment& s : segments)
        s = with_flue_row(std::move(s), archives, row);
}

double area_of(const std::vector<segment>& segments)
{
    return segments.empty() ? 0 : section_of(segments.front()).area_m2;
}

check_margins margins_of(const load_result& r)
{
    constexpr double NONE = std::numeric_limits<double>::infinity();
    check_margins m{.pressure_pa = NONE, .max_pressure_pa = NONE, .temperature_k = NONE};
    for (const check_result& c : r.checks) {
        const double margin = c.at_least ? c.left - c.right : c.right - c.left;
        double& kind = c.kind == check_kind::pressure       ? m.pressure_pa
                       : c.kind == check_kind::max_pressure ? m.max_pressure_pa
                                                            : m.temperature_k;
        kind = std::min(kind, margin);
    }
    return m;
}

double least(const check_margins& m)
{
    return std::min({m.pressure_pa, m.max_pressure_pa, m.temperature_k});
}

std::string designation_failure_of(const designation_verdicts& d)
{
    std::string text;
    for (const auto& [verdict, name] : {std::pair{&d.connector, "designazione del canale da fumo: "},
                                        {&d.chimney, "designazione del camino: "}})
        if (*verdict && !(*verdict)->passed()) {
            std::string failing;
            for (const designation_check& c : (*verdict)->checks)
                if (!c.ok)
                    failing += (failing.empty() ? "" : ", ") + std::string(rule_name(c.rule));
            text += (text.empty() ? "" : ", ") + (name + failing);
        }
    return text;
}

sizing_candidate try_pair(const plant& p, const archive_tables& archives, int chimney_row, int connector_row)
{
    const plant candidate = with_sections(p, archives, chimney_row, connector_row);
    sizing_candidate c;
    c.chimney_row = chimney_row;
    c.connector_row = connector_row;
    c.chimney_area_m2 = area_of(candidate.chimney);
    c.connector_area_m2 = connector_row == 0 ? 0 : area_of(candidate.connector);
    try {
        const verification v = verify(candidate, warnings_wanted::no);
        c.nominal = margins_of(v.nominal);
        c.lowest = margins_of(v.lowest);
        c.designation_failure = designation_failure_of(v.designation);
    } catch (const titled_error& e) { // input_error or calculation_error: this pair cannot be calculated
        c.message = e.what();
    }
    return c;
}

auto size_order(const sizing_candidate& c)
{
    return std::tuple(c.chimney_area_m2, c.connector_area_m2, c.chimney_row, c.connector_row);
}

bool closer(const sizing_candidate& a, const sizing_candidate& b)
{
    const bool a_stopped = !a.message.empty();
    const bool b_stopped = !b.message.empty();
    if (a_stopped != b_stopped)
        return b_stopped;
    if (!a_stopped && a.worst_margin() != b.worst_margin())
        return a.worst_margin() > b.worst_margin();
    return size_order(a) < size_order(b);
}

std::vector<int> archive_rows(const archive_tables& archives)
{
    std::vector<int> rows;
    for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k)
        if (!is_empty_flue_row(archives.flue_archive[k]))
            rows.push_back(k);
    return rows;
}

} // namespace

bool sizing_candidate::passes() const
{
    return message.empty() && worst_margin() >= 0 && designation_failure.empty();
}

double sizing_candidate::worst_margin() const
{
    return std::min(least(nominal), least(lowest));
}

plant with_sections(const plant& p, const archive_tables& archives, int chimney_row, int connector_row)
{
    plant out = p;
    replace_section(out.chimney, archives, chimney_row);
    if (connector_row != 0)
        replace_section(out.connector, archives, connector_row);
    return out;
}

sizing_result size_plant(const plant& p, const archive_tables& archives, connector_search connectors)
{
    const std::vector<int> rows = archive_rows(archives);
    // Without a connecting pipe there is nothing to replace: each chimney is tried once.
    const bool every_connector = connectors == connector_search::every_row && !p.connector.empty();
    const std::vector<int> connector_rows = every_connector ? rows : std::vector<int>{0};
    sizing_result result;
    result.connectors = every_connector ? connector_search::every_row : connector_search::keep;
    std::vector<sizing_candidate>& all = result.candidates;
    all.reserve(rows.size() * connector_rows.size());
    for (const int chimney : rows)
        for (const int connector : connector_rows)
            all.push_back(try_pair(p, archives, chimney, connector));

    const auto failing = std::partition(all.begin(), all.end(), [](const auto& c) { return c.passes(); });
    result.passing_count = static_cast<std::size_t>(failing - all.begin());
    std::sort(all.begin(), failing, [](const auto& a, const auto& b) { return size_order(a) < size_order(b); });
    std::sort(failing, all.end(), closer);
    return result;
}

std::string failure_text(const sizing_candidate& c, pressure_mode mode)
{
    if (!c.message.empty())
        return c.message;
    std::string text;
    const auto add = [&text](double margin, const char* what, const char* load) {
        if (margin < 0)
            text += (text.empty() ? "" : ", ") + std::string(what) + load;
    };
    for (const auto& [m, load] : {std::pair{&c.nominal, " al carico nominale"}, {&c.lowest, " al carico minimo"}}) {
        add(m->pressure_pa, "pressione", load);
        add(m->max_pressure_pa, mode == pressure_mode::negative ? "tiraggio massimo" : "pressione minima", load);
        add(m->temperature_k, "temperatura", load);
    }
    if (!c.designation_failure.empty())
        text += (text.empty() ? "" : ", ") + c.designation_failure;
    return text;
}

std::vector<std::string> kept_designations_text(const plant& p)
{
    std::vector<std::string> lines;
    for (const auto& [text, name] : {std::pair{&p.designation.chimney, "  camino: "},
                                     {&p.designation.connector, "  canale da fumo: "}})
        if (!text->empty())
            lines.push_back(name + *text);
    if (!lines.empty())
        lines.insert(lines.begin(), "Ogni sezione provata mantiene la designazione del progetto; "
                                    "una prova passa solo se la designazione è idonea:");
    return lines;
}

} // namespace en13384
