#include "en13384/report.h"

#include "en13384/designation_report.h"
#include "en13384/wall.h"

#include <algorithm>
#include <string>

namespace en13384 {

namespace {

// Writes UTF-8 lines in the document's Windows-1252.
class writer {
public:
    explicit writer(report_document& report) : report_(report) {}

    void title(const std::string& text)
    {
        set_style_title(report_);
        line(text);
        set_style_normal(report_);
    }
    void heading(const std::string& text)
    {
        line("");
        set_style_heading(report_);
        line(text);
        set_style_normal(report_);
    }
    void line(const std::string& text) { append_line(report_, utf8_to_cp1252(text)); }

    // A text of any length (a note, a warning) broken at blanks into lines
    // the viewer shows whole, the later ones indented.
    // Time linear in the text, however long: each line is cut from the text
    // as it stands, never by copying what remains.
    void wrapped(const std::string& text, std::size_t indent)
    {
        const ansi_string whole = utf8_to_cp1252(text);
        std::string_view rest = whole;
        std::string margin; // none on the first line
        while (margin.size() + rest.size() > REPORT_LINE_SIZE) {
            const std::size_t room = REPORT_LINE_SIZE - margin.size();
            std::size_t cut = rest.substr(0, room + 1).rfind(' ');
            if (cut == std::string_view::npos || margin.size() + cut <= indent)
                cut = room;
            append_line(report_, margin + std::string(rest.substr(0, cut)));
            rest.remove_prefix(std::min(rest.size(), cut + (cut < rest.size() && rest[cut] == ' ' ? 1 : 0)));
            margin.assign(indent, ' ');
        }
        append_line(report_, margin + std::string(rest));
    }

private:
    report_document& report_;
};

std::string num(double value, int width, int decimals)
{
    return fixed_text(value, width, decimals);
}

std::string padded(const std::string& text, std::size_t width)
{
    // Columns count characters, not UTF-8 bytes.
    std::size_t shown = 0;
    for (const char c : text)
        shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

const char* source_text(fuel_source source)
{
    switch (source) {
    case fuel_source::published: return "coefficienti pubblicati nella tabella B.1";
    case fuel_source::derived: return "coefficienti ricavati dalla composizione del combustibile (non pubblicati)";
    case fuel_source::declared: return "coefficienti dichiarati nel progetto";
    }
    return "";
}

std::string yes_no(bool value)
{
    return value ? "sì" : "no";
}

void write_sheet(writer& w, const plant& p)
{
    w.title("VERIFICA DEL CAMINO SECONDO UNI EN 13384-1");
    const project_sheet& s = p.project;
    const std::pair<const char*, const std::string*> fields[] = {
        {"Progetto", &s.title}, {"Committente", &s.client}, {"Indirizzo", &s.address},
        {"Progettista", &s.designer}, {"Data", &s.date}, {"Note", &s.notes}};
    for (const auto& [label, value] : fields)
        if (!value->empty())
            w.wrapped(padded(label, 13) + ": " + *value, 15);
    w.line("Metodo       : UNI EN 13384-1, camino per un solo apparecchio");
    w.wrapped("Combustibile : " + p.fuel.row.name + ", " + source_text(p.fuel.source), 15);
}

void write_site(writer& w, const plant& p)
{
    const site_data& s = p.site;
    w.heading("DATI DEL SITO");
    w.line("Quota z                                   : " + num(s.altitude_m, 8, 0) + " m");
    w.line("Funzionamento                             : " + std::string(s.wet ? "a umido" : "a secco"));
    w.line("Camino                                    : " +
           std::string(p.pressure == pressure_mode::negative ? "in depressione" : "in pressione"));
    w.line("Temperatura dell'aria T_L, tiraggio minimo : " + num(s.air_temperature_min_draught_c, 6, 1) + " °C");
    w.line("Temperatura dell'aria T_L, tiraggio massimo: " + num(s.air_temperature_max_draught_c, 6, 1) + " °C");
    if (s.outdoor_wall_temperature_c)
        w.line("Temperatura esterna allo sbocco T_uo       : " + num(*s.outdoor_wall_temperature_c, 6, 1) + " °C");
    w.line("Entro 20 km dal mare: " + yes_no(s.coastal) + "; sbocco in posizione sfavorevole: " +
           yes_no(s.adverse_outlet) + "; intercapedine ventilata: " + yes_no(s.ventilated_gap) +
           "; impianto sorvegliato: " + yes_no(s.supervised));
    if (p.chimney_pressure_class_pa)
        w.line("Classe di pressione del camino P_Zexcess : " + num(*p.chimney_pressure_class_pa, 8, 0) + " Pa");
}

void write_appliance(writer& w, const plant& p, const verification& v)
{
    w.heading("APPARECCHIO                                      carico nominale   carico minimo");
    const appliance_load& n = v.nominal.appliance;
    const appliance_load& l = v.lowest.appliance;
    const auto row = [&](const char* label, double nominal, double lowest, int decimals, const char* unit) {
        w.line(padded(label, 48) + num(nominal, 12, decimals) + num(lowest, 16, decimals) + "  " + unit);
    };
    row("Potenza utile Q", n.heat_output_kw, l.heat_output_kw, 2, "kW");
    row("Portata termica Q_F", n.heat_input_kw, l.heat_input_kw, 2, "kW");
    row("Tenore di CO2 (secco)", n.co2_percent, l.co2_percent, 2, "%");
    row("Temperatura dei fumi T_W", n.flue_gas_temperature_c, l.flue_gas_temperature_c, 1, "°C");
    row("Portata dei fumi", n.flue_gas_mass_flow_g_s, l.flue_gas_mass_flow_g_s, 3, "g/s");
    row("Portata dell'aria comburente", n.combustion_air_mass_flow_g_s, l.combustion_air_mass_flow_g_s, 3, "g/s");
    if (p.pressure == pressure_mode::negative) {
        row("Tiraggio minimo richiesto P_W", n.draught_pa, l.draught_pa, 1, "Pa");
        row("Tiraggio massimo ammesso P_Wmax", n.max_draught_pa, l.max_draught_pa, 1, "Pa");
    } else {
        row("Pressione massima all'uscita P_WO", n.pressure_pa, l.pressure_pa, 1, "Pa");
        row("Pressione minima all'uscita P_WOmin", n.min_pressure_pa, l.min_pressure_pa, 1, "Pa");
    }
    if (l.heat_input_kw == 0)
        w.line("Carico minimo: portate pari a un terzo di quelle nominali, T_W pari a 2/3 di quella nominale.");
}

std::string section_label(section_kind section, std::size_t index)
{
    const char* name = section == section_kind::air_supply ? "aria" : section == section_kind::connector ? "canale"
                                                                                                        : "camino";
    return padded(name + std::string(" ") + std::to_string(index + 1), 10);
}

void write_segment_inputs(writer& w, const plant& p)
{
    w.heading("TRATTI");
    w.line("tratto         L m     H m  D_h mm   r mm  1/Lambda m²K/W  D_ha mm  loc.c. risc. non r. est.  zeta  1/Lambda_o");
    const auto rows = [&](section_kind kind, const std::vector<segment>& segments) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const segment& s = segments[i];
            const cross_section c = section_of(s);
            double zeta = 0;
            for (const double z : s.zetas)
                zeta += z;
            const bool has_gap = std::any_of(s.wall.begin(), s.wall.end(),
                                             [](const wall_layer& l) { return std::holds_alternative<air_gap_layer>(l); });
            w.line(section_label(kind, i) + num(s.length_m, 8, 2) + num(s.height_m, 8, 2) +
                   num(c.hydraulic_diameter_m * 1000, 8, 0) + num(s.roughness_m * 1000, 7, 2) +
                   num(wall_resistance(s, 100), 12, 4) + (has_gap ? "(*)" : "   ") +
                   num(c.outer_diameter_m * 1000, 9, 0) + num(s.zones.boiler_room, 8, 2) + num(s.zones.heated, 6, 2) +
                   num(s.zones.unheated, 7, 2) + num(s.zones.outside, 5, 2) + num(zeta, 6, 2) +
                   num(s.roof_insulation_m2k_w, 12, 3));
        }
    };
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        rows(section_kind::air_supply, *duct);
    rows(section_kind::connector, p.connector);
    rows(section_kind::chimney, p.chimney);
    w.line("(*) con intercapedine d'aria chiusa: valore a 100 °C; il calcolo usa la temperatura dei fumi (tabella B.6).");
    if (const double* fixed = std::get_if<double>(&p.supply))
        w.line("Resistenza dell'adduzione d'aria P_B fissata: " + num(*fixed, 0, 1) + " Pa");
    else if (std::holds_alternative<std::monostate>(p.supply))
        w.line("Adduzione d'aria senza resistenza (P_B = 0).");
}

void write_state(writer& w, const state_figures& s, const std::string& load_name)
{
    const bool minimum = s.state == draught_state::minimum;
    w.heading(load_name + ", " + (minimum ? "TIRAGGIO MINIMO (verifica di pressione)"
                                          : "TIRAGGIO MASSIMO (verifiche di tiraggio massimo e di temperatura)"));
    w.line("T_L " + num(s.t_l_c, 0, 1) + " °C, T_uo " + num(s.t_uo_c, 0, 1) + " °C, p_L " + num(s.air_pressure_pa, 0, 0) +
           " Pa, densità dell'aria " + num(s.air_density_kg_m3, 0, 4) + " kg/m³, S_H " + num(s.s_h, 0, 1) + ", S_E " +
           num(s.s_e, 0, 1));
    w.line("tratto      T_e °C  T_m °C  T_o °C  T_u °C  rho kg/m³  w m/s        Re  k W/m²K   P_H Pa   P_R Pa   P_G Pa");
    for (const segment_figures& f : s.segments)
        w.line(section_label(f.section, f.index) + num(f.t_in_c, 8, 1) + num(f.t_mean_c, 8, 1) + num(f.t_out_c, 8, 1) +
               num(f.t_surrounding_c, 8, 1) + num(f.density_kg_m3, 11, 4) + num(f.velocity_m_s, 7, 2) +
               num(f.reynolds, 10, 0) + num(f.k_w_m2k, 9, 3) + num(f.p_h_pa, 9, 2) + num(f.p_r_pa, 9, 2) +
               num(f.p_g_pa, 9, 2));
    w.line("Tiraggio teorico del camino P_H " + num(s.p_h_pa, 0, 2) + " Pa, resistenza del camino P_R " +
           num(s.p_r_pa, 0, 2) + " Pa, pressione del vento P_L " + num(s.p_l_pa, 0, 0) + " Pa");
    w.line("Canale da fumo P_HV " + num(s.p_hv_pa, 0, 2) + " Pa, P_RV " + num(s.p_rv_pa, 0, 2) + " Pa, P_FV " +
           num(s.p_fv_pa, 0, 2) + " Pa; adduzione d'aria P_B " + num(s.p_b_pa, 0, 2) + " Pa");
    w.line("Fumi allo sbocco T_ob " + num(s.t_ob_c, 0, 1) + " °C, parete interna allo sbocco T_iob " + num(s.t_iob_c, 0, 1) +
           " °C, punto di rugiada T_sp " + num(s.t_sp_c, 0, 1) + " °C");
    w.line("Velocità media nel camino " + num(s.velocity_m_s, 0, 2) + " m/s");
}

const char* check_words(const std::string& symbol)
{
    static const std::pair<const char*, const char*> words[] = {
        {"P_Z", "tiraggio disponibile"},
        {"P_Ze", "tiraggio richiesto"},
        {"P_Zmax", "tiraggio massimo del camino"},
        {"P_Zemax", "tiraggio massimo ammesso"},
        {"P_ZO", "sovrapressione all'ingresso del camino"},
        {"P_ZOe", "sovrapressione ammessa"},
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

void write_checks(writer& w, const load_result& r, const std::string& load_name)
{
    w.heading("VERIFICHE, " + load_name);
    for (const check_result& c : r.checks) {
        const bool temperature = c.kind == check_kind::temperature;
        const char* unit = temperature ? " °C" : " Pa";
        const char* name = c.kind == check_kind::pressure ? "Pressione"
                           : temperature                  ? "Temperatura"
                           : c.at_least                   ? "Pressione minima"
                                                          : "Tiraggio massimo";
        w.line(padded(name, 17) + ": " + check_words(c.left_symbol) + " " + c.left_symbol + " = " + num(c.left, 0, 2) +
               unit);
        w.line(std::string(19, ' ') + (c.at_least ? ">= " : "<= ") + check_words(c.right_symbol) + " " +
               c.right_symbol + " = " + num(c.right, 0, 2) + unit + ": " + (c.ok ? "verificata" : "NON verificata"));
    }
}

} // namespace

void write_verification_report(report_document& report, const plant& p, const verification& v)
{
    writer w(report);
    write_sheet(w, p);
    write_site(w, p);
    write_appliance(w, p, v);
    write_segment_inputs(w, p);
    for (const auto& [result, name] : {std::pair{&v.nominal, "CARICO NOMINALE"}, {&v.lowest, "CARICO MINIMO"}}) {
        write_state(w, result->minimum, name);
        write_state(w, result->maximum, name);
    }
    write_checks(w, v.nominal, "carico nominale");
    write_checks(w, v.lowest, "carico minimo");
    write_designation_report(report, p, v);
    if (!v.warnings.empty()) {
        w.heading("AVVERTENZE");
        for (const std::string& warning : v.warnings)
            w.wrapped("- " + warning, 2);
    }
    w.heading(v.passed() ? "ESITO: il camino è verificato a entrambi i carichi."
                         : "ESITO: il camino NON è verificato.");
}

void add_charts_note(report_document& report)
{
    writer w(report);
    w.line("");
    w.wrapped("Nota: i grafici dei profili delle pressioni e delle temperature (carico nominale e carico minimo) "
              "non sono inclusi in questo file RTF; si trovano dopo il testo nella relazione stampata e in quella "
              "esportata in PDF.",
              0);
}

} // namespace en13384
