/*
 * Builds the report document of a verification from the plant and its results.
 * write_verification_report calls one writer per section in a fixed order, and each writer appends
 * title, heading, paragraph, table, charts or signature blocks to the same verification_report.
 * Input figures come from the plant; computed ones come from the verification's nominal and lowest
 * results, each with a minimum and a maximum draught state. Text the user typed passes through
 * user_text before it enters a block, and numbers pass through figure with fixed decimals per
 * column. The caller sets calculation_date first, because the signature block can fall back on it.
 */
#include "en13384/report.h"

#include "en13384/designation_report.h"
#include "en13384/fields.h"
#include "en13384/wall.h"
#include "method_base/report_document.h"
#include "platform/text.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace en13384 {

// Swaps every underscore for LITERAL_UNDERSCORE, so that no renderer reads the user's own "_" as
// the start of a subscript; text_runs and plain_text put it back.
std::string user_text(std::string_view text)
{
    // Works on a copy, so the caller's text is left as typed.
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', LITERAL_UNDERSCORE);
    return out;
}

void add_heading(verification_report& report, std::string text)
{
    // Block fields not named here keep their defaults: an empty detail and an empty table.
    report.blocks.push_back({.kind = block_kind::heading, .text = std::move(text)});
}

void add_paragraph(verification_report& report, std::string text)
{
    report.blocks.push_back({.kind = block_kind::paragraph, .text = std::move(text)});
}

void add_table(verification_report& report, report_table table)
{
    report.blocks.push_back({.kind = block_kind::table, .table = std::move(table)});
}

std::string today()
{
    // Keeps only the first ten characters of the date and time, the "dd/mm/yyyy" part the header
    // promises.
    return current_report_date_time().substr(0, 10);
}

std::string figure(double value, int decimals)
{
    // Every figure in the report goes through here, so all of them take the decimal comma.
    return comma_text(value, decimals);
}

namespace {

// Put in cells where a value has no meaning or is not known, such as an air supply's outer
// diameter, or the lowest load's output when its heat input is zero.
const char* const NO_FIGURE = "—";

std::string yes_no(bool value)
{
    // Site flags are printed as Italian words rather than true and false.
    return value ? "sì" : "no";
}

const char* source_text(fuel_source source)
{
    switch (source) {
    case fuel_source::published: return "coefficienti pubblicati nella tabella B.1";
    case fuel_source::derived: return "coefficienti ricavati dalla composizione del combustibile (non pubblicati)";
    case fuel_source::declared: return "coefficienti dichiarati nel progetto";
    }
    // Reached only if source holds a value outside the three listed, and then the paragraph
    // carries no source words.
    return "";
}

void write_sheet(verification_report& r, const plant& p)
{
    // The title block comes first, ahead of any heading, and holds the fixed method title rather
    // than the project's name.
    r.blocks.push_back({.kind = block_kind::title, .text = "VERIFICA DEL CAMINO SECONDO UNI EN 13384-1"});
    const project_sheet& s = p.project;
    // Pointers into the plant's project sheet, which outlives the loop; a label is printed only
    // when the user filled its field in.
    const std::pair<const char*, const std::string*> fields[] = {
        {"Progetto", &s.title}, {"Committente", &s.client}, {"Indirizzo", &s.address},
        {"Progettista", &s.designer}, {"Data", &s.date}, {"Note", &s.notes}};
    for (const auto& [label, value] : fields)
        if (!value->empty())
            add_paragraph(r, std::string(label) + ": " + user_text(*value));
    // Added whether or not any sheet field was filled, so the sheet always names the method.
    add_paragraph(r, "Metodo: UNI EN 13384-1:2019 (EN 13384-1:2015+A1:2019), camino per un solo apparecchio");
}

void write_site(verification_report& r, const plant& p)
{
    const site_data& s = p.site;
    add_heading(r, "DATI DEL SITO");
    report_table t;
    const auto row = [&](std::string label, std::string value) { t.rows.push_back({std::move(label), std::move(value)}); };
    // The window's words for each field, with the method's symbol.
    if (!s.locality.empty())
        row("Località", user_text(s.locality));
    // The altitude is shown in whole metres, the temperatures to one decimal.
    row("Altitudine z", figure(s.altitude_m, 0) + " m");
    row("Temperatura esterna, tiraggio minimo T_L", figure(s.air_temperature_min_draught_c, 1) + " °C");
    row("Temperatura esterna, tiraggio massimo T_L", figure(s.air_temperature_max_draught_c, 1) + " °C");
    // The outdoor wall temperature is optional in the plant, so its row appears only when it was
    // given; the chimney pressure class below follows the same rule.
    if (s.outdoor_wall_temperature_c)
        row("Temperatura esterna di parete T_uo", figure(*s.outdoor_wall_temperature_c, 1) + " °C");
    row("Entro 20 km dal mare", yes_no(s.coastal));
    row("Sbocco in posizione sfavorevole", yes_no(s.adverse_outlet));
    row("Intercapedine ventilata nel senso dei fumi", yes_no(s.ventilated_gap));
    row("Impianto sorvegliato in permanenza", yes_no(s.supervised));
    if (p.chimney_pressure_class_pa)
        row("Classe di pressione del camino P_Zexcess", figure(*p.chimney_pressure_class_pa, 0) + " Pa");
    // Two columns of words, both aligned left, because the values already carry their units as
    // text.
    t.alignment = "ll";
    add_table(r, std::move(t));
}

void write_fuel(verification_report& r, const plant& p, const verification& v)
{
    const fuel_row& f = p.fuel.row;
    add_heading(r, "COMBUSTIBILE");
    // The fuel's name comes from the user and passes through user_text; the source words say where
    // its coefficients come from.
    add_paragraph(r, user_text(f.name) + ", " + source_text(p.fuel.source) + ".");
    // Each entry holds a symbol, its value, its decimals and its unit. The unitless f_c
    // coefficients have an empty unit cell.
    const std::tuple<const char*, double, int, const char*> coefficients[] = {
        {"f_m1", f.f_m1_g_percent_kw_s, 3, "g·%/(kW·s)"}, {"f_m2", f.f_m2_g_kw_s, 4, "g/(kW·s)"},
        {"f_m3", f.f_m3_g_kw_s, 4, "g/(kW·s)"},           {"f_w", f.f_w_percent, 1, "%"},
        {"f_r1", f.f_r1_per_percent, 5, "1/%"},           {"f_r2", f.f_r2_per_percent, 5, "1/%"},
        {"f_c0", f.f_c0, 2, ""},           {"f_c1", f.f_c1, 4, ""},         {"f_c2", f.f_c2, 7, ""},
        {"f_c3", f.f_c3, 5, ""},           {"ΔT_sp", f.dew_point_rise_k, 1, "K"}};
    report_table t{.header = {{"coefficiente", "valore", "unità", "coefficiente", "valore", "unità"}}};
    // Folds the 11 coefficients into two side-by-side halves: half = (11 + 1) / 2 = 6. Row i holds
    // entries i and i + 6, so row 0 pairs f_m1 with f_c1, and row 5 pairs f_c0 with an index of
    // 11, which is past the end.
    const std::size_t half = (std::size(coefficients) + 1) / 2;
    for (std::size_t i = 0; i < half; ++i) {
        std::vector<std::string> row;
        for (const std::size_t at : {i, i + half}) {
            // For an index past the end, as in the last row of an odd count, three empty cells
            // keep the row as wide as the six-column header.
            if (at >= std::size(coefficients)) {
                row.resize(row.size() + 3);
                continue;
            }
            const auto& [symbol, value, decimals, unit] = coefficients[at];
            row.insert(row.end(), {symbol, figure(value, decimals), unit});
        }
        t.rows.push_back(std::move(row));
    }
    t.alignment = "lrllrl";
    add_table(r, std::move(t));

    report_table loads{.header = {{"carico", "σ(CO₂)", "σ(H₂O)", "R", "c_p a T_W", "T_sp tir. min.", "T_sp tir. max."},
                                  {"", "%", "%", "J/(kg·K)", "J/(kg·K)", "°C", "°C"}}};
    // One row per load, nominal first. The vapour share, the gas constant and c_p are worked out
    // here from the fuel and that load's CO₂ (c_p also from its flue gas temperature), while the
    // dew points come from the two draught states already calculated.
    for (const auto& [result, name] : {std::pair{&v.nominal, "nominale"}, {&v.lowest, "minimo"}}) {
        const appliance_load& a = result->appliance;
        loads.rows.push_back({name, figure(a.co2_percent, 2), figure(water_vapour_percent(f, a.co2_percent), 2),
                              figure(flue_gas_constant(f, a.co2_percent), 1),
                              figure(flue_gas_specific_heat(f, a.co2_percent, a.flue_gas_temperature_c), 1),
                              figure(result->minimum.t_sp_c, 1), figure(result->maximum.t_sp_c, 1)});
    }
    add_table(r, std::move(loads));
    add_paragraph(r, "T_sp: punto di rugiada dell'acqua dei fumi, con ΔT_sp, alla pressione dell'aria p_L di ciascuno "
                     "stato; c_p alla temperatura dei fumi T_W del carico.");
}

// Which figures of the lowest load the method supplied: none when the project gives them all.
std::vector<std::string> lowest_defaults(const plant& p)
{
    // An absent lowest load is checked as a default-built load_data, so every figure the project
    // leaves out is listed.
    const load_data l = p.lowest.value_or(load_data{});
    // With both the heat output and the efficiency given, the two mass flows are not counted as
    // defaults, even when they are missing.
    const bool input_known = l.heat_output_kw && l.efficiency_percent;
    std::vector<std::string> used;
    if (!input_known && !l.flue_gas_mass_flow_g_s)
        used.emplace_back("portata dei fumi pari a un terzo di quella nominale");
    if (!input_known && !l.combustion_air_mass_flow_g_s)
        used.emplace_back("portata dell'aria comburente pari a un terzo di quella nominale");
    if (!l.flue_gas_temperature_c)
        used.emplace_back("temperatura dei fumi T_W pari a 2/3 di quella nominale in °C (5.5.3)");
    if (!l.co2_percent)
        used.emplace_back("tenore di CO₂ come al carico nominale");
    // Only the appliance figures of the plant's pressure mode count. For negative pressure, the
    // draughts are listed as defaults only when both the draught and the maximum draught are
    // missing; one of the two is enough to leave them out.
    const bool negative = p.pressure == pressure_mode::negative;
    if (negative ? !l.draught_pa && !l.max_draught_pa : !l.pressure_pa && !l.min_pressure_pa)
        used.emplace_back(negative ? "tiraggi dell'apparecchio come al carico nominale"
                                   : "pressioni dell'apparecchio come al carico nominale");
    return used;
}

void write_appliance(verification_report& r, const plant& p, const verification& v)
{
    add_heading(r, "APPARECCHIO");
    // How the appliance works, beside its figures as the window shows them.
    add_paragraph(r, std::string("Funzionamento: ") +
                         (p.pressure == pressure_mode::negative ? "in depressione" : "in sovrappressione") + "; " +
                         (p.site.wet ? "a umido (condensazione ammessa)" : "a secco") + ".");
    // The shown values are those the calculation used, defaults included, not the raw inputs from
    // the file.
    const appliance_load& n = v.nominal.appliance;
    const appliance_load& l = v.lowest.appliance;
    report_table t{.header = {{"grandezza", "carico nominale", "carico minimo", "unità"}}};
    // A lowest load without its heat input has no output or input to show.
    const bool lowest_input = l.heat_input_kw > 0;
    const auto row = [&](const char* label, double nominal, double lowest, int decimals, const char* unit,
                         bool lowest_known = true) {
        t.rows.push_back({label, figure(nominal, decimals), lowest_known ? figure(lowest, decimals) : NO_FIGURE, unit});
    };
    row("Potenza utile Q", n.heat_output_kw, l.heat_output_kw, 2, "kW", lowest_input);
    row("Portata termica Q_F", n.heat_input_kw, l.heat_input_kw, 2, "kW", lowest_input);
    row("Tenore di CO₂ (secco)", n.co2_percent, l.co2_percent, 2, "%");
    row("Temperatura dei fumi T_W", n.flue_gas_temperature_c, l.flue_gas_temperature_c, 1, "°C");
    row("Portata dei fumi", n.flue_gas_mass_flow_g_s, l.flue_gas_mass_flow_g_s, 3, "g/s");
    row("Portata dell'aria comburente", n.combustion_air_mass_flow_g_s, l.combustion_air_mass_flow_g_s, 3, "g/s");
    // Only the two appliance figures of the plant's pressure mode are shown: draughts for negative
    // pressure, pressures otherwise.
    if (p.pressure == pressure_mode::negative) {
        row("Tiraggio minimo richiesto P_W", n.draught_pa, l.draught_pa, 1, "Pa");
        row("Tiraggio massimo ammesso P_Wmax", n.max_draught_pa, l.max_draught_pa, 1, "Pa");
    } else {
        row("Pressione disponibile P_WO", n.pressure_pa, l.pressure_pa, 1, "Pa");
        row("Pressione minima P_WOmin", n.min_pressure_pa, l.min_pressure_pa, 1, "Pa");
    }
    t.alignment = "lrrl";
    add_table(r, std::move(t));
    const std::vector<std::string> defaults = lowest_defaults(p);
    // When the project gives every lowest-load figure, no note follows the table.
    if (defaults.empty())
        return;
    // The opening words tell a partly declared lowest load from one that is missing altogether.
    std::string note = p.lowest ? "Carico minimo in parte non dichiarato" : "Carico minimo non dichiarato";
    note += ": il calcolo usa i valori predefiniti del metodo, ";
    // Joins the defaults as an Italian list. With three items, item 0 takes no prefix, item 1
    // takes ", " and item 2 takes " e ", which gives "a, b e c"; a single item stands alone.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        note += (i == 0 ? "" : i + 1 == defaults.size() ? " e " : ", ") + defaults[i];
    // When the heat input is unknown, the sentence also explains the "—" cells in the table.
    add_paragraph(r, note + (lowest_input ? "." : "; potenza e portata termica non sono note (—)."));
}

// Pairs a section kind with a pointer to that section's segments inside the plant; it is valid
// only while the plant lives.
struct section_of_plant {
    section_kind kind;
    const std::vector<segment>* segments;
};

// Lists the plant's sections in flow order. The air supply comes first, and only when it is given
// as a duct of segments rather than a fixed resistance or none. The connector and the chimney
// always follow.
std::vector<section_of_plant> sections_of(const plant& p)
{
    std::vector<section_of_plant> out;
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        out.push_back({section_kind::air_supply, duct});
    out.push_back({section_kind::connector, &p.connector});
    out.push_back({section_kind::chimney, &p.chimney});
    return out;
}

bool has_air_gap(const segment& s)
{
    // True when any layer of the wall is a closed air gap, whose resistance depends on
    // temperature.
    return std::any_of(s.wall.begin(), s.wall.end(),
                       [](const wall_layer& l) { return std::holds_alternative<air_gap_layer>(l); });
}

// The metres of a segment in one surrounding; the file keeps their share of its length.
std::string zone_metres(const segment& s, double share)
{
    // Turns the share of the segment's length that the file stores into metres through
    // shown_figure, so the report shows the length the user sees.
    return figure(shown_figure(figure_mapping::metres_of_segment, share, s.length_m), 2);
}

// The wall's reference value: air gaps at 100 °C.
constexpr double GAP_REFERENCE_C = 100;

// Builds two tables in a single pass over the sections: the geometry table covers every segment,
// and the surroundings table skips air supply segments. Running sums give one totals sentence per
// section.
void write_segment_inputs(verification_report& r, const plant& p)
{
    add_heading(r, "TRATTI");
    report_table t{.header = {{"tratto", "L", "H", "D_h", "D_ha", "r", "1/Λ", "Σζ", "1/Λ_o"},
                              {"", "m", "m", "mm", "mm", "mm", "m²K/W", "", "m²K/W"}}};
    report_table zones{.header = {{"tratto", "locale caldaia", "riscaldato", "non riscaldato", "esterno"},
                                  {"", "[m]", "[m]", "[m]", "[m]"}}};
    bool any_gap = false;
    std::string totals;
    for (const auto& [kind, segments] : sections_of(p)) {
        // Length and height are summed afresh for each section and are never added across
        // sections.
        double length = 0, height = 0;
        for (std::size_t i = 0; i < segments->size(); ++i) {
            const segment& s = (*segments)[i];
            const cross_section c = section_of(s);
            // The Σζ column is the sum of all the segment's loss coefficients; an empty list gives
            // 0.
            const double zeta = std::accumulate(s.zetas.begin(), s.zetas.end(), 0.0);
            const bool gap = has_air_gap(s);
            any_gap = any_gap || gap;
            const std::string name = segment_words(kind, i);
            // Diameters and roughness are stored in metres and shown in millimetres. An air supply
            // segment shows NO_FIGURE for its outer diameter and its wall resistance.
            t.rows.push_back({name, figure(s.length_m, 2), figure(s.height_m, 2), figure(c.hydraulic_diameter_m * 1000, 0),
                              kind == section_kind::air_supply ? NO_FIGURE : figure(c.outer_diameter_m * 1000, 0),
                              figure(s.roughness_m * 1000, 2),
                              kind == section_kind::air_supply ? NO_FIGURE
                                                               : figure(wall_resistance(s, GAP_REFERENCE_C), 4) +
                                                                     (gap ? " (*)" : ""),
                              figure(zeta, 2), figure(s.roof_insulation_m2k_w, 3)});
            if (kind != section_kind::air_supply)
                zones.rows.push_back({name, zone_metres(s, s.zones.boiler_room), zone_metres(s, s.zones.heated),
                                      zone_metres(s, s.zones.unheated), zone_metres(s, s.zones.outside)});
            length += s.length_m;
            height += s.height_m;
        }
        const char* section = kind == section_kind::air_supply ? "adduzione d'aria"
                              : kind == section_kind::connector ? "canale da fumo"
                                                                : "camino";
        // The first section opens the sentence with "Totali: " and later ones follow after "; ".
        // For example: "Totali: canale da fumo lunghezza 1,50 m, altezza 0,80 m; camino …".
        totals += (totals.empty() ? "Totali: " : "; ") + std::string(section) + " lunghezza " + figure(length, 2) +
                  " m, altezza " + figure(height, 2) + " m";
    }
    add_table(r, std::move(t));
    add_paragraph(r, totals + ".");
    // The footnote is added only when at least one segment of any section has an air gap.
    if (any_gap)
        add_paragraph(r, "(*) Con intercapedine d'aria chiusa: 1/Λ a " + figure(GAP_REFERENCE_C, 0) +
                             " °C. Il calcolo prende la resistenza dell'intercapedine (tabella B.6) alla temperatura "
                             "media dei fumi T_m di ogni tratto e, per k_ob allo sbocco, alla temperatura della parete "
                             "interna T_iob.");
    // The supply variant holds a duct, a fixed P_B or nothing. A duct is already in the tables, so
    // a sentence is added only in the other two cases.
    if (const double* fixed = std::get_if<double>(&p.supply))
        add_paragraph(r, "Resistenza dell'adduzione d'aria P_B fissata: " + figure(*fixed, 1) + " Pa.");
    else if (std::holds_alternative<std::monostate>(p.supply))
        add_paragraph(r, "Adduzione d'aria senza resistenza (P_B = 0).");
    add_paragraph(r, "Ambiente attorno ai tratti del canale da fumo e del camino, in metri di ciascun tratto:");
    add_table(r, std::move(zones));
}

// The label of a layer's type. A conducting layer with no material name falls back to a generic
// word, and any layer that is neither conducting nor a declared resistance is taken as an air gap.
std::string layer_kind(const wall_layer& l)
{
    if (const auto* solid = std::get_if<conducting_layer>(&l))
        return solid->material.empty() ? "materiale" : user_text(solid->material);
    if (std::holds_alternative<resistance_layer>(l))
        return "resistenza dichiarata";
    return "intercapedine d'aria chiusa";
}

void write_walls(verification_report& r, const plant& p)
{
    add_heading(r, "PARETI, DALL'INTERNO ALL'ESTERNO");
    // Only three alignment letters are given, so the columns from the thickness onwards are
    // aligned as figures.
    report_table t{.header = {{"tratto", "strato", "tipo", "spessore", "λ", "R", "1/Λ"},
                              {"", "", "", "mm", "W/(m·K)", "m²K/W", "m²K/W"}},
                   .alignment = "lrl"};
    // Air supply segments are skipped, since the report shows no wall for them.
    for (const auto& [kind, segments] : sections_of(p)) {
        if (kind == section_kind::air_supply)
            continue;
        for (std::size_t i = 0; i < segments->size(); ++i) {
            const segment& s = (*segments)[i];
            const std::string name = segment_words(kind, i);
            // A segment with no layers still gets one row, with a wall resistance of 0, so it does
            // not vanish from the table.
            if (s.wall.empty())
                t.rows.push_back({name, "—", "senza parete", NO_FIGURE, NO_FIGURE, NO_FIGURE, figure(0, 4)});
            for (std::size_t n = 0; n < s.wall.size(); ++n) {
                const wall_layer& l = s.wall[n];
                // Layers are numbered from 1, inside to outside, in the order the wall stores
                // them.
                std::vector<std::string> row = {name, std::to_string(n + 1), layer_kind(l)};
                if (const auto* c = std::get_if<conducting_layer>(&l))
                    row.insert(row.end(), {figure(c->thickness_m * 1000, 1), figure(c->conductivity_w_mk, 3), NO_FIGURE});
                else if (const auto* d = std::get_if<resistance_layer>(&l))
                    row.insert(row.end(), {figure(d->thickness_m * 1000, 1), NO_FIGURE, figure(d->resistance_m2k_w, 3)});
                else
                    row.insert(row.end(), {figure(std::get<air_gap_layer>(l).width_m * 1000, 1), NO_FIGURE, "tab. B.6"});
                // 1/Λ closes the segment's last layer.
                row.push_back(n + 1 == s.wall.size() ? figure(wall_resistance(s, GAP_REFERENCE_C), 4) : "");
                t.rows.push_back(std::move(row));
            }
        }
    }
    add_table(r, std::move(t));
    add_paragraph(r, "1/Λ: resistenza termica della parete riferita al diametro idraulico interno D_h, somma degli "
                     "strati; R dichiarata riferita al diametro interno dello strato.");
}

std::string state_title(const state_figures& s, const std::string& load_name)
{
    // The minimum draught state feeds the pressure check, and the maximum draught state feeds the
    // maximum draught and temperature checks; the title says which checks each state serves.
    return load_name + (s.state == draught_state::minimum
                            ? ", TIRAGGIO MINIMO (verifica di pressione)"
                            : ", TIRAGGIO MASSIMO (verifiche di tiraggio massimo e di temperatura)");
}

// Writes one draught state of one load: a heading, the state's air and climate figures, one table
// row per segment in the order the results list them, then three summary paragraphs.
void write_state(verification_report& r, const state_figures& s, const std::string& load_name)
{
    add_heading(r, state_title(s, load_name));
    add_paragraph(r, "T_L " + figure(s.t_l_c, 1) + " °C, T_uo " + figure(s.t_uo_c, 1) + " °C, p_L " +
                         figure(s.air_pressure_pa, 0) + " Pa, densità dell'aria ρ_L " + figure(s.air_density_kg_m3, 4) +
                         " kg/m³, S_H " + figure(s.s_h, 1) + ", S_E " + figure(s.s_e, 1));
    report_table t{.header = {{"tratto", "T_e", "T_m", "T_o", "T_u", "ρ", "w", "Re", "k", "P_H", "P_R", "P_G"},
                              {"", "°C", "°C", "°C", "°C", "kg/m³", "m/s", "", "W/(m²K)", "Pa", "Pa", "Pa"}}};
    // Each row's segment is named from the section and index stored in its results, not from the
    // plant.
    for (const segment_figures& f : s.segments)
        t.rows.push_back({segment_words(f.section, f.index), figure(f.t_in_c, 1), figure(f.t_mean_c, 1),
                          figure(f.t_out_c, 1), figure(f.t_surrounding_c, 1), figure(f.density_kg_m3, 4),
                          figure(f.velocity_m_s, 2), figure(f.reynolds, 0), figure(f.k_w_m2k, 3), figure(f.p_h_pa, 2),
                          figure(f.p_r_pa, 2), figure(f.p_g_pa, 2)});
    add_table(r, std::move(t));
    add_paragraph(r, "Tiraggio teorico del camino P_H " + figure(s.p_h_pa, 2) + " Pa, resistenza del camino P_R " +
                         figure(s.p_r_pa, 2) + " Pa, pressione del vento P_L " + figure(s.p_l_pa, 0) + " Pa.");
    add_paragraph(r, "Canale da fumo P_HV " + figure(s.p_hv_pa, 2) + " Pa, P_RV " + figure(s.p_rv_pa, 2) + " Pa, P_FV " +
                         figure(s.p_fv_pa, 2) + " Pa; adduzione d'aria P_B " + figure(s.p_b_pa, 2) + " Pa.");
    add_paragraph(r, "Fumi allo sbocco T_ob " + figure(s.t_ob_c, 1) + " °C, parete interna allo sbocco T_iob " +
                         figure(s.t_iob_c, 1) + " °C, punto di rugiada T_sp " + figure(s.t_sp_c, 1) +
                         " °C; velocità media nel camino " + figure(s.velocity_m_s, 2) + " m/s.");
}

// Looks up the Italian words for a check symbol by exact match. An unknown symbol gets empty
// words, so the legend shows the symbol alone.
const char* check_words(const std::string& symbol)
{
    static const std::pair<const char*, const char*> words[] = {
        {"P_Z", "tiraggio disponibile"},
        {"P_Ze", "tiraggio richiesto"},
        {"P_Zmax", "tiraggio massimo del camino"},
        {"P_Zemax", "tiraggio massimo ammesso"},
        {"P_ZO", "sovrappressione all'ingresso del camino"},
        {"P_ZOe", "sovrappressione ammessa"},
        {"P_Zexcess", "classe di pressione del camino"},
        {"P_ZOmin", "pressione minima del camino"},
        {"P_ZOemin", "pressione minima richiesta"},
        {"T_iob", "temperatura della parete interna allo sbocco"},
        {"T_ig", "temperatura limite"},
    };
    for (const auto& [key, text] : words)
        if (symbol == key)
            return text;
    return "";
}

void write_checks(verification_report& r, const plant& p, const verification& v)
{
    add_heading(r, "VERIFICHE");
    report_table t{.header = {{"carico", "verifica", "condizione", "valore", "", "limite", "unità", "esito"}},
                   .alignment = "lllrcrll"};
    std::vector<std::string> symbols;
    // Collects each check of both loads, nominal first. The relation appears twice: inside the
    // written condition and in its own centred column between the value and the limit.
    for (const auto& [result, name] : {std::pair{&v.nominal, "nominale"}, {&v.lowest, "minimo"}})
        for (const check_result& c : result->checks) {
            const char* relation = c.at_least ? "≥" : "≤";
            t.rows.push_back({name, c.name(), c.left_symbol + " " + relation + " " + c.right_symbol,
                              figure(c.left, 2), relation, figure(c.right, 2), description_of(c.kind, p.pressure).unit,
                              c.ok ? "verificata" : "NON verificata"});
            // Collects every symbol used on either side of a check once, in order of first
            // appearance, for the legend.
            for (const std::string* symbol : {&c.left_symbol, &c.right_symbol})
                if (std::find(symbols.begin(), symbols.end(), *symbol) == symbols.end())
                    symbols.push_back(*symbol);
        }
    add_table(r, std::move(t));
    std::string legend;
    for (const std::string& symbol : symbols)
        legend += (legend.empty() ? "" : "; ") + symbol + " " + check_words(symbol);
    // The legend joins "symbol words" pairs with "; " and ends with a period.
    add_paragraph(r, legend + ".");
}

void write_warnings(verification_report& r, const verification& v)
{
    // A run without warnings leaves out the whole section, heading included.
    if (v.warnings.empty())
        return;
    add_heading(r, "AVVERTENZE");
    for (const std::string& warning : v.warnings)
        add_paragraph(r, "– " + warning);
}

void write_verdict(verification_report& r, const verification& v)
{
    // A product that does not fit the plant fails it as a failed check does.
    add_heading(r, v.passed() && v.designation.passed() ? "ESITO: il camino è verificato a entrambi i carichi."
                              : "ESITO: il camino NON è verificato.");
}

// The signature's date is the project's own date when one was typed, and the calculation date
// otherwise.
void write_signature(verification_report& r, const plant& p)
{
    const std::string& date = p.project.date.empty() ? r.calculation_date : p.project.date;
    r.blocks.push_back({.kind = block_kind::signature, .text = user_text(p.project.designer), .detail = user_text(date)});
}

} // namespace

// Fills the document in report order. The page header's title and client pass through user_text
// like every other user text. calculation_date must be set beforehand, because the signature may
// read it.
void write_verification_report(verification_report& report, const plant& p, const verification& v)
{
    report.title = user_text(p.project.title);
    report.client = user_text(p.project.client);
    write_sheet(report, p);
    write_site(report, p);
    write_fuel(report, p, v);
    write_appliance(report, p, v);
    write_segment_inputs(report, p);
    write_walls(report, p);
    // Four state sections result: nominal at minimum draught, then at maximum draught, then the
    // lowest load in the same two states.
    for (const auto& [result, name] : {std::pair{&v.nominal, "CARICO NOMINALE"}, {&v.lowest, "CARICO MINIMO"}}) {
        write_state(report, result->minimum, name);
        write_state(report, result->maximum, name);
    }
    // A block with no text that marks where the profile charts go, between the state figures and
    // the checks.
    report.blocks.push_back({.kind = block_kind::charts});
    write_checks(report, p, v);
    // The product designation section comes after the checks and before the warnings, and it
    // counts towards the verdict.
    write_designation_report(report, p, v);
    write_warnings(report, v);
    write_verdict(report, v);
    write_signature(report, p);
}

} // namespace en13384
