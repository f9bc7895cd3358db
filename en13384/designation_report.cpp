/*
 * Writes the product-designation part of the verification report. It writes nothing unless the
 * verification holds a verdict for the connector or the chimney. It writes a heading, then one
 * section for each verdict present, connector first. Next comes a paragraph on P_Zexcess when it
 * is taken from the chimney's pressure class. A closing note on national rules ends the part.
 */
#include "en13384/designation_report.h"

#include "en13384/designation.h"
#include "platform/text.h"

namespace en13384 {

namespace {

// A verdict with no checks gets only its text and its warnings, each sentence-cased and closed
// with a full stop. Otherwise it gets one table row per check, the clearance when the designation
// is readable, and an outcome line chosen by passed().
void write_designation_section(verification_report& report, const char* name, const designation_verdict& verdict)
{
    add_paragraph(report, std::string(name) + ": " + user_text(verdict.text));
    // What it cannot be checked for is said in the warnings.
    if (verdict.checks.empty()) {
        for (const std::string& w : verdict.warnings)
            add_paragraph(report, sentence_case(w) + ".");
        return;
    }
    // Both sides of every check, as the method's own checks.
    report_table t{.header = {{"requisito", "dichiarata", "richiesta", "esito"}}, .alignment = "llll"};
    for (const designation_check& c : verdict.checks)
        t.rows.push_back({check_name(c.kind), declared_side(c), required_side(c), c.ok ? "idonea" : "NON idonea"});
    add_table(report, std::move(t));
    if (verdict.readable())
        add_paragraph(report, "Distanza dai materiali combustibili da rispettare: " +
                                  comma_text(verdict.designation.clearance_mm, 0) + " mm");
    add_paragraph(report, verdict.passed() ? "Esito: il prodotto è idoneo all'impianto."
                                           : "Esito: il prodotto NON è idoneo all'impianto.");
}

} // namespace

void write_designation_report(verification_report& report, const plant& p, const verification& v)
{
    const designation_verdicts& d = v.designation;
    if (!d.connector && !d.chimney)
        return;
    add_heading(report, "DESIGNAZIONE DEI PRODOTTI (UNI EN 1443)");
    if (d.connector)
        write_designation_section(report, "Canale da fumo", *d.connector);
    if (d.chimney)
        write_designation_section(report, "Camino", *d.chimney);
    // Only for a readable chimney designation in positive pressure with chimney_pressure_class_pa
    // left blank. That is the case where the field's help says the designation's pressure class
    // gives P_Zexcess.
    if (d.chimney && d.chimney->readable() && p.pressure == pressure_mode::positive && !p.chimney_pressure_class_pa)
        add_paragraph(report, "P_Zexcess = " + comma_text(d.chimney->designation.positive_pressure_pa, 0) +
                                  " Pa, dalla classe di pressione " + user_text(d.chimney->designation.pressure_class) +
                                  " del camino: il progetto non ne indica una.");
    add_paragraph(report, "Verifica secondo lo schema europeo delle designazioni; le regole nazionali (UNI 10683, "
                          "UNI 7129-3) possono chiedere di più.");
}

} // namespace en13384
