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

// The report states each check with its verdict, the clearance and where P_Zexcess came from.
TEST(en13384_report, the_designations_are_stated_with_each_check_the_clearance_and_the_designated_p_zexcess)
{
    plant p = gas_boiler();
    EXPECT_EQ(text_of(p).find("DESIGNAZIONE"), std::string::npos);

    p.fuel = *find_fuel("pellets");
    p.pressure = pressure_mode::positive;
    p.nominal.draught_pa = p.nominal.max_draught_pa = std::nullopt;
    p.nominal.pressure_pa = 100;
    p.nominal.min_pressure_pa = -100;
    p.designation = {.connector = "T250 P1 D V3 G(20)", .chimney = "EN 1856-1 T120 P1 D V3-L50100 O(75)"};
    const std::string text = text_of(p);
    for (const char* shown : {
             "\nDESIGNAZIONE DEI PRODOTTI (UNI EN 1443)\nCanale da fumo: T250 P1 D V3 G(20)\n",
             "\n  classe di temperatura           : dichiarata T250 (250 °C)\n"
             "                                    richiesta T_W = 140,0 °C (carico nominale): idonea\n",
             "\n  Distanza dai materiali combustibili da rispettare: 20 mm\n  Esito: il prodotto è idoneo all'impianto.\n",
             "\nCamino: EN 1856-1 T120 P1 D V3-L50100 O(75)\n",
             "\n  classe di temperatura           : dichiarata T120 (120 °C)\n"
             "                                    richiesta T_W = 140,0 °C (carico nominale): NON idonea\n",
             "\n  resistenza alla corrosione      : dichiarata V3 (classe 3)\n"
             "                                    richiesta classe 3 (pellet di legno): idonea\n",
             "\n  resistenza al fuoco di fuliggine: dichiarata O (non resistente)\n"
             "                                    richiesta G (pellet di legno): NON idonea\n",
             "\n  Distanza dai materiali combustibili da rispettare: 75 mm\n  Esito: il prodotto NON è idoneo all'impianto.\n",
             "\nP_Zexcess = 200 Pa, dalla classe di pressione P1 del camino: il progetto non ne indica una.\n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    p.chimney_pressure_class_pa = 150;
    EXPECT_EQ(text_of(p).find("P_Zexcess = 200 Pa"), std::string::npos);
}
