// The verification report as a document: what each kind of plant shows, the
// figures with a decimal comma, the walls layer by layer, the defaults of an
// absent lowest load, footnotes only where they apply, and an RTF that an
// independent reader gives back with its Greek letters and subscripts.
#include "en13384/report.h"

#include "command_output.h"
#include "plant_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace en13384;
using namespace en13384_fixture;

namespace {

// Builds the report from the plant and from its own verification, so every case reads what the
// method decided for that plant. The fixed calculation date is the one the RTF frame test looks
// for in the footer.
verification_report report_of(const plant& p)
{
    verification_report report{.calculation_date = "17/12/2026"};
    write_verification_report(report, p, verify(p));
    return report;
}

// The text lines with each run of blanks as one: columns are matched by their words.
std::string text_of(const plant& p)
{
    // Blanks padding table columns collapse to one, so that "camino,   tratto 1" is matched as
    // "camino, tratto 1".
    std::string text;
    for (const std::string& line : report_lines(report_of(p))) {
        // A blank is kept only when the text so far does not already end in one. The empty check
        // guards back(). After a "\n" a line's first blank is still kept once.
        for (const char c : line)
            if (c != ' ' || text.empty() || text.back() != ' ')
                text += c;
        // Each line ends in "\n", so an expected string can pin where a line starts or ends.
        text += "\n";
    }
    return text;
}

// Positive pressure with 50 Pa available, a minimum of −100 Pa and a 200 Pa pressure class: the
// report must state the P_ZO checks against that class and drop the negative-pressure ones.
plant positive_plant()
{
    plant p = gas_boiler();
    p.pressure = pressure_mode::positive;
    p.nominal.pressure_pa = 50;
    p.nominal.min_pressure_pa = -100;
    p.chimney_pressure_class_pa = 200;
    return p;
}

// Pellets with a declared draught of 500 Pa; its case expects the overall verdict "NON verificata"
// and no gas composition note.
plant failing_pellet_plant()
{
    plant p = gas_boiler();
    p.fuel = *find_fuel("pellets");
    p.nominal.draught_pa = 500;
    return p;
}

// Every chimney segment gets a single 0.4 mm steel layer, leaving no air gap for the "(*)"
// footnote to refer to.
plant without_air_gaps()
{
    plant p = gas_boiler();
    for (segment& s : p.chimney)
        s.wall = {conducting_layer{.thickness_m = 0.0004, .conductivity_w_mk = 17}};
    return p;
}

// All six lowest-load figures are given, so the report shows 9,00 kW beside the nominal 24,00 kW
// and has no defaults note.
plant with_full_lowest_load()
{
    plant p = gas_boiler();
    p.lowest = load_data{.heat_output_kw = 9, .efficiency_percent = 91, .co2_percent = 6.5,
                         .flue_gas_temperature_c = 105, .draught_pa = 2, .max_draught_pa = 30};
    return p;
}

} // namespace

TEST(en13384_report, each_plant_shows_what_applies_to_it_and_nothing_else)
{
    // Each case lists substrings that must appear and substrings that must not. A trailing blank,
    // as in "P_Ze ", keeps the absent check from matching "P_Zemax" or "P_Zexcess".
    struct report_case {
        const char* name;
        plant p;
        std::vector<std::string> shown, absent;
    } cases[] = {
        {"gas, negative pressure, no lowest load", gas_boiler(),
         {"VERIFICA DEL CAMINO SECONDO UNI EN 13384-1\n",
          "Metodo: UNI EN 13384-1:2019 (EN 13384-1:2015+A1:2019)",
          "gas naturale H, rete tipica, coefficienti ricavati dalla composizione",
          "nominale pressione P_Z ≥ P_Ze", "P_Zemax tiraggio massimo ammesso", "T_ig temperatura limite",
          "AVVERTENZE\n– I coefficienti del combustibile",
          // 1.5 m of pipe rising 1 m; 8 + 1.5 m of chimney
          "Totali: canale da fumo lunghezza 1,50 m, altezza 1,00 m; camino lunghezza 9,50 m, altezza 9,50 m.",
          "(*) Con intercapedine d'aria chiusa: 1/Λ a 100 °C.", "alla temperatura della parete interna T_iob",
          "Carico minimo non dichiarato: il calcolo usa i valori predefiniti del metodo, portata dei fumi pari a un "
          "terzo di quella nominale",
          "temperatura dei fumi T_W pari a 2/3 di quella nominale", "camino, tratto 2 ", "canale da fumo, tratto 1 ",
          "tratto locale caldaia riscaldato non riscaldato esterno\n"},
         {"P_ZO", "adduzione d'aria, tratto", "Carico minimo in parte", "Potenza utile Q 0"}},
        {"positive pressure", positive_plant(),
         {"P_ZO ≤ P_ZOe", "P_ZO ≤ P_Zexcess", "200,00 Pa verificata", "P_ZOmin ≥ P_ZOemin",
          "Pressione disponibile P_WO", "Classe di pressione del camino P_Zexcess", "200 Pa",
          "Funzionamento: in sovrappressione; a secco.", "P_ZO sovrappressione all'ingresso del camino",
          "P_ZOe sovrappressione ammessa"},
         {"P_Ze ", "tiraggio massimo  ", "all'uscita P_WO", "sovrapressione"}},
        {"pellets failing", failing_pellet_plant(),
         {"pellet di legno, coefficienti pubblicati nella tabella B.1", "NON verificata",
          "ESITO: il camino NON è verificato."},
         {"ricavati dalla sua composizione", "a entrambi i carichi", "ΔT_sp = 0 K"}},
        {"no air gap", without_air_gaps(), {"camino, tratto 1 8,00 8,00 130 131 1,00 0,0000 0,00"}, {"(*)", "intercapedine d'aria chiusa"}},
        {"lowest load declared", with_full_lowest_load(),
         {"Potenza utile Q 24,00 9,00 kW"},
         {"Carico minimo non dichiarato", "Carico minimo in parte", "— kW"}},
    };
    // On a missing string the whole collapsed text is printed with the case name, so the failing
    // wording can be read directly.
    for (const report_case& c : cases) {
        const std::string text = text_of(c.p);
        for (const std::string& s : c.shown)
            EXPECT_NE(text.find(s), std::string::npos) << c.name << ": " << s << "\n" << text;
        for (const std::string& s : c.absent)
            EXPECT_EQ(text.find(s), std::string::npos) << c.name << ": " << s;
    }
}

TEST(en13384_report, an_absent_lowest_load_shows_no_output_and_the_defaults_it_took)
{
    // With no lowest load, its heat output and input are shown as "—". T_W is 2/3 × 140 = 93,3 °C.
    // CO₂ keeps the nominal 8,50 % in both columns.
    const std::string text = text_of(gas_boiler());
    // 5.5.3: T_W of the lowest load is 2/3 of 140 °C; its heat output and input are not known.
    for (const char* row : {"Potenza utile Q 24,00 — kW\n", "Portata termica Q_F 26,09 — kW\n",
                            "Temperatura dei fumi T_W 140,0 93,3 °C\n", "Tenore di CO₂ (secco) 8,50 8,50 %\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
}

TEST(en13384_report, figures_have_a_decimal_comma_and_walls_show_every_layer)
{
    const verification_report report = report_of(gas_boiler());
    std::vector<std::vector<std::string>> rows;
    // Walks the rows of every block's table. A cell holding a digit and a '.' would be a figure
    // with a decimal point; "tab. B.6" is a table reference and is exempt.
    for (const report_block& b : report.blocks)
        for (const std::vector<std::string>& row : b.table.rows) {
            rows.push_back(row);
            for (const std::string& cell : row)
                EXPECT_EQ(cell.find_first_of("0123456789") != std::string::npos && cell.find('.') != std::string::npos &&
                              cell != "tab. B.6",
                          false)
                    << cell;
        }
    // The chimney's wall from the inside: 0.4 mm of steel, a 20 mm air gap, 100 mm declared at 0.12 m²K/W.
    const std::vector<std::vector<std::string>> layers = {
        {"camino, tratto 1", "1", "materiale", "0,4", "17,000", "—", ""},
        {"camino, tratto 1", "2", "intercapedine d'aria chiusa", "20,0", "—", "tab. B.6", ""},
    };
    // Layers 1 and 2 of the first chimney segment must appear as whole seven-cell rows, with the
    // last cell empty.
    for (const std::vector<std::string>& layer : layers)
        EXPECT_NE(std::find(rows.begin(), rows.end(), layer), rows.end()) << layer[0] << " " << layer[1];
    // Layer 3 is found by segment and layer number alone, because its last cell carries the
    // segment's 1/Λ. Only the middle four cells are compared exactly.
    const auto declared = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& r) {
        return r.size() == 7 && r[0] == "camino, tratto 1" && r[1] == "3";
    });
    ASSERT_NE(declared, rows.end());
    EXPECT_EQ((std::vector<std::string>(declared->begin() + 2, declared->end() - 1)),
              (std::vector<std::string>{"resistenza dichiarata", "100,0", "—", "0,120"}));
    EXPECT_FALSE(declared->back().empty()); // 1/Λ closes the segment's layers

    // The title block opens the report and the signature block closes it.
    EXPECT_EQ(report.blocks.back().kind, block_kind::signature);
    EXPECT_EQ(report.blocks.front().kind, block_kind::title);
}

TEST(en13384_report, the_rtf_gives_back_greek_letters_subscripts_tables_and_the_page_frame)
{
    plant p = gas_boiler();
    p.project.title = "Casa_Rossi";
    p.project.client = "Famiglia Rossi";
    p.project.designer = "Ing. Bianchi";
    const verification_report report = report_of(p);
    temp_folder folder;
    // unrtf reads the file as an independent RTF reader, with its errors discarded. Its HTML
    // output is compared with entities and <sub> tags.
    folder.write("relazione.rtf", report_rtf(report));
    std::string html = command_output("unrtf --html " + shell_quoted((folder / "relazione.rtf").string()) +
                                      " 2>/dev/null");
    // Bold tags are removed so that an expected string can span the places where the reader splits
    // a bold run.
    for (const std::string tag : {"<b>", "</b>"}) // the reader parts bold runs at each group
        for (std::size_t at; (at = html.find(tag)) != std::string::npos;)
            html.erase(at, tag.size());
    for (const char* shown : {"1/&Lambda;<sub>o</sub>", "&Sigma;&zeta;", "&Delta;T<sub>sp</sub>", "&sigma;(H&#8322;O)",
                              "T<sub>iob</sub> &ge; T<sub>ig</sub>", "Il progettista", "Ing. Bianchi",
                              "Timbro e firma", "<td>camino, tratto 2</td>", "si trovano a questo punto"})
        EXPECT_NE(html.find(shown), std::string::npos) << shown;
    // The reader shows no page header or footer: they are read from the file itself.
    const std::string rtf = folder.read("relazione.rtf");
    // These frame strings are searched in the raw RTF. The paper is A4 in twips (11906 × 16838),
    // with 1134-twip margins, that is 20 mm.
    for (const char* frame : {"{\\header\\pard\\plain\\f0\\fs18 Casa_Rossi {\\u8212\\'97} Committente: Famiglia Rossi",
                              "{\\footer", "Pagina {\\field{\\*\\fldinst PAGE}", "{\\*\\fldinst NUMPAGES}",
                              "calcolo del 17/12/2026", "\\paperw11906\\paperh16838\\margl1134\\margr1134"})
        EXPECT_NE(rtf.find(frame), std::string::npos) << frame;
    // The title "Casa_Rossi" must reach the header as written, with no subscript group made from
    // its underscore.
    EXPECT_EQ(rtf.find("Casa{\\sub"), std::string::npos); // the user's underscore is no subscript
}

// The user's notes keep their line breaks as lines of their own in the text
// and as RTF line breaks; a reader that does not decode Unicode escapes still
// shows "è" and "°C" from their Windows-1252 fallback.
TEST(en13384_report, line_breaks_stay_line_breaks_and_accents_read_without_unicode)
{
    plant p = gas_boiler();
    // The notes mix CRLF and LF line ends; both must become separate lines.
    p.project.notes = "Prima riga\r\nSeconda riga: canna già intubata\nTerza riga";
    const verification_report report = report_of(p);
    const std::vector<std::string> lines = report_lines(report);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    const auto notes = std::find(lines.begin(), lines.end(), "Note: Prima riga");
    ASSERT_NE(notes, lines.end());
    // Checked before notes[1] and notes[2] are read, so a short report fails here instead of
    // reading past the end.
    ASSERT_LT(notes + 2, lines.end());
    EXPECT_EQ(notes[1], "Seconda riga: canna già intubata");
    EXPECT_EQ(notes[2], "Terza riga");

    const std::string rtf = report_rtf(report);
    EXPECT_NE(rtf.find("Note: Prima riga\\line Seconda riga: canna gi{\\u224\\'e0} intubata\\line Terza riga"),
              std::string::npos);
    // Line ends must become \line, never escaped control characters 10 or 13.
    EXPECT_EQ(rtf.find("\\u10?"), std::string::npos);
    EXPECT_EQ(rtf.find("\\u13?"), std::string::npos);
    // "≥" has no Windows-1252 byte, so its fallback is "?".
    EXPECT_NE(rtf.find("{\\u8805?}"), std::string::npos) << "≥ has no Windows-1252 byte";
    temp_folder folder;
    folder.write("relazione.rtf", rtf);
    // unrtf's plain text takes the fallbacks, in Windows-1252.
    const std::string text = command_output("unrtf --text " + shell_quoted((folder / "relazione.rtf").string()) +
                                            " 2>/dev/null | iconv -f WINDOWS-1252 -t UTF-8");
    for (const char* shown : {"Prima riga\nSeconda riga: canna già intubata\nTerza riga", "15,0 °C", "VERIFICA DEL CAMINO",
                              "è verificato", "Altitudine z"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// The report says each thing in the window's words: the appliance's pressure,
// how it works (beside the appliance, not the site) and a listed material by its name.
TEST(en13384_report, the_report_takes_the_windows_words)
{
    plant p = gas_boiler();
    p.site.wet = true;
    p.site.locality = "Val_di Sole";
    // Names the material of the first layer of the first chimney segment. The pipe's layer, left
    // unnamed, must still read "materiale".
    std::get<conducting_layer>(p.chimney.front().wall.front()).material = "Acciaio inox";
    const verification_report report = report_of(p);
    const std::string text = text_of(p);
    for (const char* shown : {"Funzionamento: in depressione; a umido (condensazione ammessa).", "Località Val_di Sole",
                              "Altitudine z 300 m", "camino, tratto 1 1 Acciaio inox 0,4 17,000",
                              "canale da fumo, tratto 1 1 materiale 0,5 17,000"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Site data are the site's: how the appliance works is under APPARECCHIO.
    const auto heading = [&](const char* name) {
        // Finds a heading block by its exact text; it yields end() when the heading is absent,
        // which the asserts below rule out.
        return std::find_if(report.blocks.begin(), report.blocks.end(),
                            [&](const report_block& b) { return b.kind == block_kind::heading && b.text == name; });
    };
    const auto site = heading("DATI DEL SITO"), appliance = heading("APPARECCHIO");
    ASSERT_NE(site, report.blocks.end());
    ASSERT_NE(appliance, report.blocks.end());
    // Scans every block after the site heading up to the next heading. No table row there may
    // start with "Funzionamento".
    for (auto b = site + 1; b != report.blocks.end() && b->kind != block_kind::heading; ++b)
        for (const std::vector<std::string>& row : b->table.rows)
            EXPECT_NE(row.front(), "Funzionamento") << "under the site";
    // rfind with position 0 is a prefix test: the block right after APPARECCHIO must begin with
    // "Funzionamento:".
    EXPECT_EQ(appliance[1].text.rfind("Funzionamento:", 0), 0u);

    // A copy switched to positive pressure checks that P_WO and P_WOmin are shown with one decimal
    // and a comma, including the negative minimum.
    plant positive = p;
    positive.pressure = pressure_mode::positive;
    positive.nominal.pressure_pa = 50;
    positive.nominal.min_pressure_pa = -10;
    EXPECT_NE(text_of(positive).find("Pressione disponibile P_WO 50,0"), std::string::npos);
    EXPECT_NE(text_of(positive).find("Pressione minima P_WOmin -10,0"), std::string::npos);
}

// The report states each check with its verdict, the clearance and where P_Zexcess came from.
TEST(en13384_report, the_designations_are_stated_with_each_check_the_clearance_and_the_designated_p_zexcess)
{
    plant p = gas_boiler();
    // Without a designation the whole DESIGNAZIONE section is left out.
    EXPECT_EQ(text_of(p).find("DESIGNAZIONE"), std::string::npos);

    p.fuel = *find_fuel("pellets");
    p.pressure = pressure_mode::positive;
    // Both draughts are cleared because the plant now works under positive pressure. The pressure
    // class is not set, so P_Zexcess must come from the chimney's P1 designation, 200 Pa.
    p.nominal.draught_pa = p.nominal.max_draught_pa = std::nullopt;
    p.nominal.pressure_pa = 100;
    p.nominal.min_pressure_pa = -100;
    p.designation = {.connector = "T250 P1 D V3 G(20)", .chimney = "EN 1856-1 T120 P1 D V3-L50100 O(75)"};
    const std::string text = text_of(p);
    for (const char* shown : {
             "\nDESIGNAZIONE DEI PRODOTTI (UNI EN 1443)\nCanale da fumo: T250 P1 D V3 G(20)\n"
             "requisito dichiarata richiesta esito\n"
             "classe di temperatura T250 (250 °C) T_W = 140,0 °C (carico nominale) idonea\n",
             "\nDistanza dai materiali combustibili da rispettare: 20 mm\nEsito: il prodotto è idoneo all'impianto.\n",
             "\nCamino: EN 1856-1 T120 P1 D V3-L50100 O(75)\n",
             "\nclasse di temperatura T120 (120 °C) T_W = 140,0 °C (carico nominale) NON idonea\n",
             "\nresistenza alla corrosione V3 (classe 3) classe 3 (pellet di legno) idonea\n",
             "\nresistenza al fuoco di fuliggine O (non resistente) G (pellet di legno) NON idonea\n",
             "\nDistanza dai materiali combustibili da rispettare: 75 mm\nEsito: il prodotto NON è idoneo all'impianto.\n",
             "\nP_Zexcess = 200 Pa, dalla classe di pressione P1 del camino: il progetto non ne indica una.\n",
             "\nESITO: il camino NON è verificato.\n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Once the project states its own class, the sentence deriving 200 Pa from P1 must disappear.
    p.chimney_pressure_class_pa = 150;
    EXPECT_EQ(text_of(p).find("P_Zexcess = 200 Pa"), std::string::npos);
}
