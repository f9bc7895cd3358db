#include "en13384/designation_report.h"

#include "en13384/designation.h"

namespace en13384 {

namespace {

constexpr std::size_t RULE_WIDTH = 32; // the longest rule's name, "resistenza al fuoco di fuliggine"

void designation_line(report_document& report, const std::string& text)
{
    append_line(report, utf8_to_cp1252(text));
}

void write_designation_section(report_document& report, const char* name, const designation_verdict& verdict)
{
    designation_line(report, std::string(name) + ": " + verdict.text);
    // Two lines a check, as the method's own: the product's side, then the plant's and the verdict.
    for (const designation_check& c : verdict.checks) {
        const std::string rule = rule_name(c.rule);
        designation_line(report, "  " + rule + std::string(RULE_WIDTH - rule.size(), ' ') + ": dichiarata " +
                                     declared_side(c));
        designation_line(report, std::string(RULE_WIDTH + 4, ' ') + "richiesta " + required_side(c) +
                                     (c.ok ? ": idonea" : ": NON idonea"));
    }
    designation_line(report, "  Distanza dai materiali combustibili da rispettare: " +
                                 comma_text(verdict.designation.clearance_mm, 0, 0) + " mm");
    designation_line(report, verdict.passed() ? "  Esito: il prodotto è idoneo all'impianto."
                                              : "  Esito: il prodotto NON è idoneo all'impianto.");
}

} // namespace

void write_designation_report(report_document& report, const plant& p, const verification& v)
{
    const designation_verdicts& d = v.designation;
    if (!d.connector && !d.chimney)
        return;
    designation_line(report, "");
    set_style_heading(report);
    designation_line(report, "DESIGNAZIONE DEI PRODOTTI (UNI EN 1443)");
    set_style_normal(report);
    if (d.connector)
        write_designation_section(report, "Canale da fumo", *d.connector);
    if (d.chimney)
        write_designation_section(report, "Camino", *d.chimney);
    if (d.chimney && p.pressure == pressure_mode::positive && !p.chimney_pressure_class_pa)
        designation_line(report, "P_Zexcess = " + comma_text(d.chimney->designation.positive_pressure_pa, 0, 0) +
                                     " Pa, dalla classe di pressione " + d.chimney->designation.pressure_class +
                                     " del camino: il progetto non ne indica una.");
    designation_line(report, "Verifica secondo lo schema europeo delle designazioni; le regole nazionali (UNI 10683, "
                             "UNI 7129-3) possono chiedere di più.");
}

} // namespace en13384
