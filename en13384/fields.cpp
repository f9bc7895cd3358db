/*
 * Builds, once, the table of every input field a project can hold: group, key, label, unit, help,
 * the meaning of a blank, limits and the pressure mode it applies to. It also serves lookups,
 * limit checks and unit conversions on that table. table() fills the rows in a fixed order, and
 * fields() keeps them in a static vector. find_field indexes that vector by group and key, holding
 * pointers into it. A limit is a factor times a base: the fixed 1, the segment's length or its
 * hydraulic diameter. limits_for and within resolve it against a segment when the base needs one.
 * shown_figure and file_figure convert between the file's units and the units the window shows.
 */
#include "en13384/fields.h"

#include "en13384/wall.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace en13384 {

namespace {

// Lengths are stored in metres; the millimetres mapping shows them times this, so 0.15 m reads 150
// mm.
constexpr double MM_PER_M = 1000;

// Both ends use the fixed base, so checking them needs no segment. The high end is always included
// by within(); only the low end can be made strict.
constexpr field_limits range(double low, double high, bool low_included = true)
{
    return {.low = {.factor = low}, .high = {.factor = high}, .low_included = low_included};
}

// Shared by the draught and pressure fields of both loads: any value from -100000 to 100000 Pa is
// taken.
constexpr field_limits PRESSURE_RANGE = range(-100000, 100000);
// In metres, like every length in the file: up to 10 m, which the millimetre mapping shows as up
// to 10000 mm.
constexpr field_limits LAYER_THICKNESS = range(0, 10);

// A text field has no unit or limits of its own here, and a blank means nothing is given.
field text(field_group group, std::string_view key, std::string_view label, std::string_view help)
{
    return {.group = group, .key = key, .kind = field_kind::text, .label = label, .help = help,
            .blank = blank_meaning::nothing};
}

// Every flag made here sits in the site group, and a blank counts as the method value 0, shown as
// "non spuntato".
field flag(std::string_view key, std::string_view label, std::string_view help)
{
    return {.group = field_group::site, .key = key, .kind = field_kind::flag, .label = label, .help = help,
            .blank = blank_meaning::method_value, .blank_value = 0, .blank_text = "non spuntato"};
}

// The appliance's figures at one load: what a blank means differs between the two.
void add_load(std::vector<field>& rows, field_group group)
{
    // Picks the blank text for the load this call builds.
    const bool nominal = group == field_group::nominal;
    const auto blank = [nominal](std::string_view at_nominal, std::string_view at_lowest) {
        return nominal ? at_nominal : at_lowest;
    };
    // At nominal load a blank figure is missing. At the lowest load the method supplies it, as the
    // chosen blank texts describe.
    const blank_meaning needed = nominal ? blank_meaning::missing : blank_meaning::method_value;
    constexpr std::string_view NEEDED = "Obbligatorio: la norma non ne dà un valore.";
    constexpr std::string_view AS_NOMINAL = "Vuoto: il valore del carico nominale.";
    constexpr std::string_view THIRD = "Vuoto (con la potenza o il rendimento): portate dei fumi e dell'aria pari a un "
                                       "terzo di quelle nominali.";
    constexpr std::string_view FROM_CO2 = "Vuoto: calcolata dal CO₂ e dalla potenza.";
    // The rows leave the group unset and the loop below sets it. The draught fields apply only in
    // negative pressure and the pressure fields only in positive, as applies() reads mode.
    const field load[] = {
        {.key = "heat_output_kw", .label = "Potenza utile", .unit = "kW",
         .help = "Potenza termica utile Q_N dell'apparecchio a questo carico, dalla sua scheda tecnica.", .blank = needed,
         .blank_text = blank(NEEDED, THIRD), .limits = range(0, 100000, false), .quantity = "la potenza utile"},
        {.key = "efficiency_percent", .label = "Rendimento", .unit = "%",
         .help = "Rendimento η_W dell'apparecchio a questo carico, dalla sua scheda tecnica (per esempio 92 %).",
         .blank = needed, .blank_text = blank(NEEDED, THIRD), .limits = range(0, 120, false),
         .quantity = "il rendimento"},
        {.key = "co2_percent", .label = "CO₂ nei fumi", .unit = "%",
         .help = "Tenore σ(CO₂) dei fumi secchi, dalla scheda tecnica o dall'analisi dei fumi (gas naturale: di solito "
                 "8…10 %).",
         .blank = needed, .blank_text = blank(NEEDED, AS_NOMINAL), .limits = range(0, 25, false),
         .quantity = "il tenore di CO2"},
        {.key = "flue_gas_temperature_c", .label = "Temperatura fumi", .unit = "°C",
         .help = "Temperatura t_W dei fumi all'uscita dell'apparecchio, dalla sua scheda tecnica.", .blank = needed,
         .blank_text = blank(NEEDED, "Vuoto: 2/3 di quella nominale."), .limits = range(0, 1500, false),
         .quantity = "la temperatura dei fumi"},
        {.key = "flue_gas_mass_flow_g_s", .label = "Portata massica fumi", .unit = "g/s",
         .help = "Portata ṁ dei fumi dichiarata dal costruttore.", .blank = blank_meaning::method_value,
         .blank_text = FROM_CO2, .limits = range(0, 1e6, false), .quantity = "la portata dei fumi"},
        {.key = "combustion_air_mass_flow_g_s", .label = "Portata aria comburente", .unit = "g/s",
         .help = "Portata ṁ_B dell'aria comburente dichiarata dal costruttore.", .blank = blank_meaning::method_value,
         .blank_text = FROM_CO2, .limits = range(0, 1e6, false), .quantity = "la portata dell'aria comburente"},
        {.key = "draught_pa", .label = "Tiraggio minimo richiesto", .unit = "Pa",
         .help = "P_W: tiraggio minimo che l'apparecchio richiede, dalla sua scheda tecnica (0 se non ne richiede).",
         .blank = needed, .blank_text = blank("Obbligatorio in depressione.", AS_NOMINAL), .limits = PRESSURE_RANGE,
         .mode = mode_applies::negative, .quantity = "il tiraggio minimo richiesto P_W"},
        {.key = "max_draught_pa", .label = "Tiraggio massimo ammesso", .unit = "Pa",
         .help = "P_Wmax: tiraggio massimo che l'apparecchio ammette, dalla sua scheda tecnica.", .blank = needed,
         .blank_text = blank("Obbligatorio in depressione.", AS_NOMINAL), .limits = PRESSURE_RANGE,
         .mode = mode_applies::negative, .quantity = "il tiraggio massimo ammesso P_Wmax"},
        {.key = "pressure_pa", .label = "Pressione disponibile", .unit = "Pa",
         .help = "P_WO: pressione massima all'uscita dell'apparecchio, la prevalenza del suo ventilatore dalla scheda "
                 "tecnica.",
         .blank = needed, .blank_text = blank("Obbligatoria in sovrappressione.", AS_NOMINAL), .limits = PRESSURE_RANGE,
         .mode = mode_applies::positive, .quantity = "la pressione massima P_WO"},
        {.key = "min_pressure_pa", .label = "Pressione minima", .unit = "Pa",
         .help = "P_WOmin: la pressione più bassa che l'apparecchio ammette all'uscita, dalla sua scheda tecnica; "
                 "negativa quando ammette una depressione (per esempio -20 Pa). Con 0 non ne ammette alcuna: un "
                 "camino il cui tiraggio supera le resistenze non passa la verifica «Pressione minima».",
         .blank = needed,
         .blank_text = blank("Obbligatoria in sovrappressione; se la scheda non la dà, chiederla al costruttore.",
                             AS_NOMINAL),
         .limits = PRESSURE_RANGE, .mode = mode_applies::positive, .quantity = "la pressione minima P_WOmin"},
    };
    // Each row is copied so its group can be set without touching the local array. Called once for
    // nominal and once for lowest, the two sets share keys, units and limits, so only the group
    // keeps them apart in the index.
    for (field f : load) {
        f.group = group;
        rows.push_back(f);
    }
}

// Adds the fuel's name, its table coefficients and the dew-point rise, all in the fuel group.
void add_fuel(std::vector<field>& rows)
{
    // f_m1 and f_w first: the reader refuses them in their own ranges before the others.
    const struct {
        std::string_view key, label, unit;
        field_limits limits;
        std::string_view quantity;
    } coefficients[] = {
        {"f_m1", "f_m1", "g·%/(kW·s)", range(0, 100, false), "il coefficiente f_m1"},
        {"f_w", "f_w", "%", range(0, 1000, false), "il coefficiente f_w"},
        {"f_m2", "f_m2", "g/(kW·s)", range(-1000, 1000), "il coefficiente"},
        {"f_m3", "f_m3", "g/(kW·s)", range(-1000, 1000), "il coefficiente"},
        {"f_r1", "f_R1", "1/%", range(-1000, 1000), "il coefficiente"},
        {"f_r2", "f_R2", "1/%", range(-1000, 1000), "il coefficiente"},
        {"f_c0", "f_c0", "", range(-1000, 1000), "il coefficiente"},
        {"f_c1", "f_c1", "", range(-1000, 1000), "il coefficiente"},
        {"f_c2", "f_c2", "", range(-1000, 1000), "il coefficiente"},
        {"f_c3", "f_c3", "", range(-1000, 1000), "il coefficiente"},
    };
    // The name row comes before the coefficients in the table's order.
    rows.push_back(text(field_group::fuel, "name", "Nome del combustibile", "Nome del combustibile dell'utente."));
    // Every coefficient gets the same help text. Its key keeps the file's lower case, while the
    // labels of f_r1 and f_r2 read f_R1 and f_R2.
    for (const auto& c : coefficients)
        rows.push_back({.group = field_group::fuel, .key = c.key, .label = c.label, .unit = c.unit,
                        .help = "Coefficiente del combustibile (tabella B.1).", .limits = c.limits,
                        .quantity = c.quantity});
    rows.push_back({.group = field_group::fuel, .key = "dew_point_rise_k",
                    .label = "Innalzamento del punto di rugiada ΔT_sp", .unit = "K",
                    .help = "Innalzamento del punto di rugiada ΔT_sp del combustibile (tabella B.1).",
                    .limits = range(0, 100), .quantity = "l'innalzamento del punto di rugiada"});
}

void add_segment(std::vector<field>& rows)
{
    // Zone figures are stored as shares of the segment's length in 0…1. The metres_of_segment
    // mapping shows them as metres: 0.25 of an 8 m segment reads 2 m.
    constexpr std::string_view ZONE_HELP = "Metri del tratto in questo ambiente; le zone sommano alla lunghezza del tratto.";
    constexpr field_limits ZONE = range(0, 1);
    // The height limits are ±1 times the segment's length, so on a 5 m segment the height must lie
    // in -5…5 m. For the diameter, 0 passes before any limit; any other value must be above 0 and
    // at most 20 m. Roughness may reach half the hydraulic diameter, and the outer diameter ranges
    // from one hydraulic diameter to 40 m. All three segment-based limits need the segment when
    // checked.
    const field segment_rows[] = {
        {.key = "length_m", .label = "Lunghezza", .unit = "m", .help = "Lunghezza L del tratto lungo il suo asse.",
         .limits = range(0, 10000), .quantity = "la lunghezza"},
        {.key = "height_m", .label = "Dislivello", .unit = "m",
         .help = "Altezza H guadagnata dal tratto (0 per un tratto orizzontale).",
         .limits = field_limits{.low = {.factor = -1, .base = limit_base::segment_length},
                                .high = {.factor = 1, .base = limit_base::segment_length}},
         .quantity = "il dislivello (non oltre la lunghezza)"},
        {.key = "diameter_m", .label = "Ø", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Diametro interno di una sezione circolare.",
         .limits = field_limits{.low = {.factor = 0}, .high = {.factor = 20}, .low_included = false, .zero_passes = true},
         .quantity = "il diametro"},
        {.key = "sides_m[0]", .label = "Lato a", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Primo lato interno di una sezione rettangolare.", .limits = range(0, 20, false),
         .quantity = "ogni lato"},
        {.key = "sides_m[1]", .label = "Lato b", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Secondo lato interno; vuoto per una sezione circolare.", .blank = blank_meaning::nothing,
         .blank_text = "sezione circolare", .limits = range(0, 20, false), .quantity = "ogni lato"},
        {.key = "roughness_m", .label = "Scabrezza", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Rugosità media r della parete interna.",
         .limits = field_limits{.high = {.factor = 0.5, .base = limit_base::hydraulic_diameter}},
         .quantity = "la rugosità (meno di metà del diametro idraulico)"},
        {.key = "zones.boiler_room", .label = "Locale caldaia", .unit = "m", .mapping = figure_mapping::metres_of_segment,
         .help = ZONE_HELP, .blank = blank_meaning::method_value, .blank_value = 0, .blank_text = "0 m", .limits = ZONE,
         .quantity = "ogni quota di zona"},
        {.key = "zones.heated", .label = "Riscaldato", .unit = "m", .mapping = figure_mapping::metres_of_segment,
         .help = ZONE_HELP, .blank = blank_meaning::method_value, .blank_value = 0, .blank_text = "0 m", .limits = ZONE,
         .quantity = "ogni quota di zona"},
        {.key = "zones.unheated", .label = "Non riscaldato", .unit = "m", .mapping = figure_mapping::metres_of_segment,
         .help = ZONE_HELP, .blank = blank_meaning::method_value, .blank_value = 0, .blank_text = "0 m", .limits = ZONE,
         .quantity = "ogni quota di zona"},
        {.key = "zones.outside", .label = "Esterno", .unit = "m", .mapping = figure_mapping::metres_of_segment,
         .help = ZONE_HELP, .blank = blank_meaning::method_value, .blank_value = 0, .blank_text = "0 m", .limits = ZONE,
         .quantity = "ogni quota di zona"},
        {.key = "zetas[]", .label = "ζ", .help = "Coefficienti di perdita localizzata del tratto, separati da punto e virgola.",
         .blank = blank_meaning::nothing, .blank_text = "nessuna perdita localizzata", .limits = range(-10, 1000),
         .quantity = "il coefficiente di perdita"},
        {.key = "outer_diameter_m", .label = "Ø esterno", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Diametro esterno del tratto; vuoto: dagli strati della parete.", .blank = blank_meaning::method_value,
         .blank_text = "dagli strati della parete",
         .limits = field_limits{.low = {.factor = 1, .base = limit_base::hydraulic_diameter}, .high = {.factor = 40}},
         .quantity = "il diametro esterno (non meno del diametro idraulico)"},
        {.key = "roof_insulation_m2k_w", .label = "1/Λo", .unit = "m²·K/W",
         .help = "Isolamento aggiunto sopra il tetto (solo per il tratto esterno).", .blank = blank_meaning::method_value,
         .blank_value = 0, .blank_text = "nessun isolamento", .limits = range(0, 100),
         .quantity = "l'isolamento sopra il tetto"},
    };
    // Same pattern as add_load: a copy of each row, given the segment group.
    for (field f : segment_rows) {
        f.group = field_group::segment;
        rows.push_back(f);
    }
    // Thickness and air gap share the 0…10 m range. λ lets 0 through before its limits and
    // otherwise accepts 0.001…1000 W/(m·K) inclusive.
    const field layer_rows[] = {
        {.key = "thickness_m", .label = "Spessore", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Spessore dello strato (materiale o resistenza dichiarata).", .limits = LAYER_THICKNESS,
         .quantity = "lo spessore"},
        {.key = "conductivity_w_mk", .label = "λ", .unit = "W/(m·K)",
         .help = "Conduttività termica del materiale dello strato.",
         .limits = field_limits{.low = {.factor = 0.001}, .high = {.factor = 1000}, .zero_passes = true},
         .quantity = "la conducibilità"},
        {.key = "resistance_m2k_w", .label = "R", .unit = "m²·K/W",
         .help = "Resistenza termica dichiarata dello strato, riferita al suo diametro interno.", .limits = range(0, 100),
         .quantity = "la resistenza termica"},
        {.key = "air_gap_m", .label = "Spessore dell'intercapedine", .unit = "mm", .mapping = figure_mapping::millimetres,
         .help = "Spessore di un'intercapedine d'aria chiusa: la sua resistenza dalla tabella B.6.",
         .limits = LAYER_THICKNESS, .quantity = "lo spessore dell'intercapedine"},
    };
    // Layer rows get the layer group, so a key here never collides with a segment key in the
    // index.
    for (field f : layer_rows) {
        f.group = field_group::layer;
        rows.push_back(f);
    }
}

// The row order is the order fields() returns. It runs: project texts, plant pressure, wet,
// nominal load, lowest load, site, fuel choice and fuel rows, air supply, segment and layer rows,
// the two designations, then the chimney pressure class.
std::vector<field> table()
{
    std::vector<field> rows;
    // Five project text fields share one help text; the notes follow with their own.
    for (const auto& [key, label] : {std::pair{"title", "Titolo"}, {"client", "Committente"}, {"address", "Indirizzo"},
                                     {"designer", "Progettista"}, {"date", "Data"}})
        rows.push_back(text(field_group::project, key, label, "Riportato nella relazione."));
    rows.push_back(text(field_group::project, "notes", "Note", "Note del progetto, riportate nella relazione."));
    // A blank pressure mode is left to the method and reads "in depressione".
    rows.push_back({.group = field_group::plant, .key = "pressure", .kind = field_kind::choice, .label = "Funzionamento",
                    .help = "Funzionamento del camino: in depressione (tiraggio naturale) o in sovrappressione.",
                    .blank = blank_meaning::method_value, .blank_text = "in depressione"});
    // Built without flag(), so wet keeps the field type's default blank meaning rather than the
    // method value 0 the other flags get.
    rows.push_back({.group = field_group::site, .key = "wet", .kind = field_kind::flag,
                    .label = "Funzionamento a umido (condensazione ammessa)",
                    .help = "A umido la temperatura limite di parete è 0 °C; a secco il punto di rugiada."});
    // Nominal first: its rows come before the lowest load's in fields().
    add_load(rows, field_group::nominal);
    add_load(rows, field_group::lowest);
    rows.push_back(text(field_group::site, "locality", "Località",
                        "Nome della località, riportato nella relazione; l'archivio lo dà con la località scelta."));
    rows.push_back({.group = field_group::site, .key = "altitude_m", .label = "Altitudine", .unit = "m",
                    .help = "Altitudine del luogo sul livello del mare: dà la pressione dell'aria.",
                    .limits = range(-500, 5000), .quantity = "la quota"});
    // The blank values differ: 15 °C for the minimum-draught check here and -15 °C for the
    // maximum-draught one below, both limited to -60…60 °C.
    rows.push_back({.group = field_group::site, .key = "air_temperature_min_draught_c",
                    .label = "Temperatura esterna, tiraggio minimo", .unit = "°C",
                    .help = "T_L della verifica di pressione (condizione di tiraggio minimo): di norma 15 °C.",
                    .blank = blank_meaning::method_value, .blank_value = 15, .blank_text = "15 °C",
                    .limits = range(-60, 60), .quantity = "la temperatura dell'aria"});
    rows.push_back({.group = field_group::site, .key = "air_temperature_max_draught_c",
                    .label = "Temperatura esterna, tiraggio massimo", .unit = "°C",
                    .help = "T_L delle verifiche di tiraggio massimo e di temperatura: la temperatura esterna di progetto.",
                    .blank = blank_meaning::method_value, .blank_value = -15, .blank_text = "-15 °C",
                    .limits = range(-60, 60), .quantity = "la temperatura dell'aria"});
    rows.push_back({.group = field_group::site, .key = "outdoor_wall_temperature_c",
                    .label = "Temperatura esterna di parete", .unit = "°C",
                    .help = "T_uo nazionale per la condizione di tiraggio massimo; vuoto: il valore di norma.",
                    .blank = blank_meaning::method_value, .blank_text = "il valore di norma", .limits = range(-60, 60),
                    .quantity = "la temperatura esterna allo sbocco"});
    // These four flags all go through flag(), so all are site fields with blank read as 0.
    rows.push_back(flag("coastal", "Entro 20 km dal mare", "Con sbocco sfavorevole, la pressione del vento sale da 25 a 40 Pa."));
    rows.push_back(flag("adverse_outlet", "Sbocco in posizione sfavorevole",
                        "Sbocco esposto al vento (5.10.4): conta la pressione del vento P_L."));
    rows.push_back(flag("ventilated_gap", "Intercapedine ventilata nel senso dei fumi",
                        "Camino con intercapedine d'aria ventilata nel senso dei fumi."));
    rows.push_back(flag("supervised", "Impianto sorvegliato in permanenza", "Coefficiente di sicurezza S_E 1,2 invece di 1,5."));
    // The fuel choice sits in the plant group, unlike the fuel's own rows.
    rows.push_back({.group = field_group::plant, .key = "fuel", .kind = field_kind::choice, .label = "Combustibile",
                    .help = "Un combustibile della tabella B.1, o coefficienti dati dall'utente."});
    add_fuel(rows);
    rows.push_back({.group = field_group::air_supply, .key = "fixed_pa", .label = "Resistenza dell'aria comburente",
                    .unit = "Pa", .help = "P_B: resistenza dell'aria comburente (aperture, griglie).",
                    .limits = range(0, 100000), .quantity = "la resistenza dell'adduzione d'aria"});
    add_segment(rows);
    // The key "connector" is the one group_words tests to put a designation on the connector page.
    rows.push_back({.group = field_group::designation, .key = "connector", .kind = field_kind::text,
                    .label = "Designazione del canale da fumo",
                    .help = "Designazione secondo UNI EN 1443 / UNI EN 1856, come sull'etichetta del prodotto.",
                    .blank = blank_meaning::nothing, .blank_text = "nessuna verifica della designazione"});
    rows.push_back({.group = field_group::designation, .key = "chimney", .kind = field_kind::text,
                    .label = "Designazione del camino",
                    .help = "Designazione secondo UNI EN 1443 / UNI EN 1856, come sull'etichetta del prodotto.",
                    .blank = blank_meaning::nothing, .blank_text = "nessuna verifica della designazione"});
    // A plant field that group_words places on the chimney page. It applies only in positive
    // pressure, and its blank leaves the figure to the chimney designation's pressure class.
    rows.push_back({.group = field_group::plant, .key = "chimney_pressure_class_pa",
                    .label = "Sovrappressione ammessa, se diversa", .unit = "Pa",
                    .help = "P_Zexcess: la sovrappressione che il camino ammette. Vuoto: quella della classe di pressione "
                            "della designazione del camino (N: nessuna, P: 200 Pa, H: 5000 Pa); senza designazione, "
                            "nessun limite. Un valore qui sostituisce quello della designazione.",
                    .blank = blank_meaning::method_value, .blank_text = "la classe di pressione della designazione",
                    .limits = range(0, 100000), .mode = mode_applies::positive,
                    .quantity = "la classe di pressione del camino"});
    return rows;
}

// The fixed base is 1, so the factor is the limit itself and no segment is needed. A length or
// diameter base without its segment throws std::logic_error.
double base_of(limit_base base, const segment* s)
{
    if (base == limit_base::fixed)
        return 1;
    if (s == nullptr)
        throw std::logic_error("a segment's limit without its segment");
    // Any base other than fixed or segment_length is taken as the hydraulic diameter of the
    // segment's section.
    return base == limit_base::segment_length ? s->length_m : section_of(*s).hydraulic_diameter_m;
}

} // namespace

std::span<const field> fields()
{
    // A function-local static, built on the first call in a thread-safe way under C++11. The
    // vector never changes afterwards, so the pointers find_field stores into it stay valid.
    static const std::vector<field> rows = table();
    return rows;
}

const field* find_field(field_group group, std::string_view key)
{
    // The reader looks a field up for every figure it checks, on every verification.
    static const std::map<std::pair<field_group, std::string_view>, const field*> index = [] {
        std::map<std::pair<field_group, std::string_view>, const field*> rows;
        for (const field& f : fields())
            rows.emplace(std::pair{f.group, f.key}, &f);
        return rows;
    }();
    const auto found = index.find({group, key});
    // Null for an unknown group and key; field_of turns that into an exception.
    return found == index.end() ? nullptr : found->second;
}

// For keys the program itself names: an unknown one throws std::logic_error with the key in its
// message.
const field& field_of(field_group group, std::string_view key)
{
    const field* f = find_field(group, key);
    if (f == nullptr)
        throw std::logic_error("no field " + std::string(key));
    return *f;
}

// Resolves each end against its own base: a height on a 5 m segment gives low -5 and high 5. A
// segment-based end with a null segment throws from base_of.
resolved_limits limits_for(const field_limits& limits, const segment* s)
{
    return {.low = limits.low.factor * base_of(limits.low.base, s),
            .high = limits.high.factor * base_of(limits.high.base, s),
            .low_included = limits.low_included};
}

bool within(const field_limits& limits, double value, const segment* s)
{
    // Checked before the limits are resolved, so a 0 passes even where a segment-based limit would
    // need a missing segment.
    if (limits.zero_passes && value == 0)
        return true;
    const resolved_limits r = limits_for(limits, s);
    // NaN and infinities always fail. The high end is always inclusive. For efficiency, range(0,
    // 120, false) refuses 0 and takes 120.
    return std::isfinite(value) && (r.low_included ? value >= r.low : value > r.low) && value <= r.high;
}

// File units to shown units: 0.15 m of diameter shows 150 mm, and a zone share of 0.25 on an 8 m
// segment shows 2 m.
double shown_figure(figure_mapping mapping, double file_figure, double segment_length_m)
{
    switch (mapping) {
    case figure_mapping::millimetres: return file_figure * MM_PER_M;
    case figure_mapping::metres_of_segment: return file_figure * segment_length_m;
    case figure_mapping::same: break;
    }
    return file_figure;
}

// The inverse of shown_figure. For zones, segment_length_m must be non-zero, as the share is the
// shown metres divided by it: 2 m on 8 m gives 0.25.
double file_figure(figure_mapping mapping, double shown, double segment_length_m)
{
    switch (mapping) {
    case figure_mapping::millimetres: return shown / MM_PER_M;
    case figure_mapping::metres_of_segment: return shown / segment_length_m;
    case figure_mapping::same: break;
    }
    return shown;
}

bool applies(const field& f, pressure_mode mode)
{
    // A both field applies in every mode. A negative field applies only in negative mode, and any
    // other mode value applies only outside negative mode.
    return f.mode == mode_applies::both || (f.mode == mode_applies::negative) == (mode == pressure_mode::negative);
}

} // namespace en13384
