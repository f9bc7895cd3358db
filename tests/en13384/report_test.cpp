// The verification report: what each kind of plant shows, in lines the
// viewer, RTF and printer take as they are.
#include "en13384/report.h"

#include "plant_fixture.h"

#include <gtest/gtest.h>

using namespace en13384;
using namespace en13384_fixture;

namespace {

std::string text_of(const plant& p)
{
    report_document report;
    write_verification_report(report, p, verify(p));
    std::string text;
    for (const report_line& line : report.lines) {
        EXPECT_LE(line.text.size(), REPORT_LINE_SIZE) << line.text;
        text += cp1252_to_utf8(line.text) + "\n";
    }
    EXPECT_EQ(report.lines.front().style, TITLE_STYLE);
    return text;
}

plant positive_plant()
{
    plant p = gas_boiler();
    p.pressure = pressure_mode::positive;
    p.nominal.pressure_pa = 50;
    p.nominal.min_pressure_pa = -100;
    p.chimney_pressure_class_pa = 200;
    return p;
}

plant failing_pellet_plant()
{
    plant p = gas_boiler();
    p.fuel = *find_fuel("pellets");
    p.nominal.draught_pa = 500;
    return p;
}

} // namespace

TEST(en13384_report, each_plant_shows_its_method_fuel_checks_and_warnings)
{
    struct report_case {
        const char* name;
        plant p;
        std::vector<std::string> shown, absent;
    } cases[] = {
        {"gas, negative pressure", gas_boiler(),
         {"VERIFICA DEL CAMINO SECONDO UNI EN 13384-1\n", "Metodo       : UNI EN 13384-1",
          "gas naturale H, rete tipica, coefficienti ricavati dalla composizione",
          "tiraggio disponibile P_Z = ", "   >= tiraggio richiesto P_Ze = ", "tiraggio massimo ammesso P_Zemax",
          "T_iob = ", "temperatura limite T_ig = ", "AVVERTENZE\n- I coefficienti del combustibile",
          "Carico minimo: portate pari a un terzo", "camino 2 ", "canale 1 "},
         {"P_ZO", "aria 1 "}},
        {"positive pressure", positive_plant(),
         {"sovrapressione all'ingresso del camino P_ZO = ", "   <= sovrapressione ammessa P_ZOe = ",
          "classe di pressione del camino P_Zexcess = 200.00 Pa: verificata", "Pressione minima : pressione minima del camino P_ZOmin",
          "Pressione massima all'uscita P_WO", "Classe di pressione del camino P_Zexcess"},
         {"P_Ze ", "Tiraggio massimo :"}},
        {"pellets failing", failing_pellet_plant(),
         {"pellet di legno, coefficienti pubblicati nella tabella B.1", "NON verificata",
          "ESITO: il camino NON è verificato."},
         {"ricavati dalla sua composizione", "a entrambi i carichi"}},
    };
    plant long_names = gas_boiler();
    long_names.project.notes = std::string(300, 'x') + " " + std::string(40, 'y');
    long_names.fuel.source = fuel_source::declared;
    long_names.fuel.row.name = "cippato di pioppo " + std::string(150, 'z');
    text_of(long_names); // every line within the viewer's width
    for (const report_case& c : cases) {
        const std::string text = text_of(c.p);
        for (const std::string& s : c.shown)
            EXPECT_NE(text.find(s), std::string::npos) << c.name << ": " << s;
        for (const std::string& s : c.absent)
            EXPECT_EQ(text.find(s), std::string::npos) << c.name << ": " << s;
    }
}
