#include "en13384/field_message.h"
#include "en13384/fields.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/verification.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

using namespace en13384;
using json = nlohmann::json;

namespace {

const std::string GAS = std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json";

json gas_json()
{
    return json::parse(read_file(GAS, 1 << 20));
}

// The gas example with a fuel of the user's own, a lowest load with every
// figure, a duct for the air, sides, an outer diameter, every kind of layer,
// positive pressure's figures and the designations: every key the format has.
json every_key()
{
    plant p = read_project(GAS);
    p.fuel.source = fuel_source::declared;
    p.fuel.key.clear();
    p.site.outdoor_wall_temperature_c = -10;
    p.site.locality = "Lecco";
    p.chimney_pressure_class_pa = 200;
    const load_data full{.heat_output_kw = 9, .efficiency_percent = 91, .co2_percent = 6.5, .flue_gas_temperature_c = 105,
                         .flue_gas_mass_flow_g_s = 5, .combustion_air_mass_flow_g_s = 5, .draught_pa = 2,
                         .max_draught_pa = 30, .pressure_pa = 50, .min_pressure_pa = -5};
    p.nominal = full;
    p.lowest = full;
    segment s = p.chimney[0];
    s.size_m = std::array{0.1, 0.12};
    s.outer_diameter_m = 0.4;
    s.zetas = {1};
    p.supply = std::vector{s};
    p.designation = {.connector = "T200 P1 W 1 O(50)", .chimney = "T200 P1 W 1 O(50)"};
    return json::parse(project_json(p).dump());
}

// The field of a leaf of the file, by its path: list indices dropped, a ζ's
// index kept as "[]", a side's kept as it is.
std::pair<field_group, std::string> field_of_path(const std::vector<std::string>& path)
{
    const std::string& head = path[0];
    if (path.size() == 1)
        return {field_group::plant, head};
    static const std::pair<const char*, field_group> groups[] = {
        {"project", field_group::project}, {"fuel", field_group::fuel},     {"nominal", field_group::nominal},
        {"lowest", field_group::lowest},   {"site", field_group::site},     {"designation", field_group::designation}};
    for (const auto& [name, group] : groups)
        if (head == name)
            return {group, path[1]};
    // A segment: [section, (segments,) index, key...]
    std::size_t k = head == "air_supply" ? (path[1] == "fixed_pa" ? 0 : 3) : 2;
    if (k == 0)
        return {field_group::air_supply, "fixed_pa"};
    if (path[k] == "wall")
        return {field_group::layer, path[k + 2]};
    if (path[k] == "zones")
        return {field_group::segment, "zones." + path[k + 1]};
    if (path[k] == "zetas")
        return {field_group::segment, "zetas[]"};
    if (path[k] == "sides_m")
        return {field_group::segment, "sides_m[" + path[k + 1] + "]"};
    return {field_group::segment, path[k]};
}

void leaves(const json& value, std::vector<std::string>& path, const std::function<void(const std::vector<std::string>&)>& each)
{
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            path.push_back(key);
            leaves(item, path, each);
            path.pop_back();
        }
    } else if (value.is_array() && !value.empty()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            path.push_back(std::to_string(i));
            leaves(value[i], path, each);
            path.pop_back();
        }
    } else if (!path.empty() && path[0] != "format" && path[0] != "version") {
        each(path);
    }
}

// The message of the value the reader refuses in a file; none when it reads it.
std::optional<field_message> refusal(const json& file)
{
    try {
        parse_project(file.dump());
    } catch (const input_error& e) {
        if (!e.message())
            ADD_FAILURE() << "a refusal without its message: " << e.what();
        return e.message();
    }
    return std::nullopt;
}

} // namespace

// Both ways: every key the file writes has a row, and every row is a key the file writes.
TEST(en13384_fields, every_key_of_the_file_has_one_row_and_every_row_is_a_key_of_the_file)
{
    std::set<std::pair<field_group, std::string>> seen;
    std::vector<std::string> path;
    const auto each = [&](const std::vector<std::string>& at) {
        const auto [group, key] = field_of_path(at);
        seen.insert({group, key});
        EXPECT_NE(find_field(group, key), nullptr) << nlohmann::json(at).dump();
    };
    leaves(every_key(), path, each);
    leaves(gas_json(), path, each); // a fuel of the table and a fixed air resistance
    std::set<std::pair<field_group, std::string>> rows;
    for (const field& f : fields()) {
        EXPECT_TRUE(rows.insert({f.group, std::string(f.key)}).second) << f.key << " twice";
        EXPECT_TRUE(seen.contains({f.group, std::string(f.key)})) << f.key << " is no key of the file";
        EXPECT_FALSE(f.label.empty()) << f.key;
        EXPECT_FALSE(f.help.empty()) << f.key;
        if (f.kind == field_kind::number) {
            EXPECT_TRUE(f.limits.has_value()) << f.key;
            EXPECT_FALSE(f.quantity.empty()) << f.key;
        }
    }
}

// Each row's limits are those the reader enforces: the reader takes the value
// at each limit (unless the limit is excluded) and refuses it just beyond,
// naming that field.
TEST(en13384_fields, the_reader_takes_each_figure_at_its_limits_and_refuses_it_just_beyond)
{
    const json base = gas_json();
    const plant gas = parse_project(base.dump());
    json declared_fuel = every_key()["fuel"];
    int probes = 0;
    for (const field& f : fields()) {
        if (f.kind != field_kind::number)
            continue;
        // Where the figure goes in the example, and the segment its limits may depend on.
        const auto file_with = [&](double value) {
            json j = base;
            const std::string key(f.key);
            switch (f.group) {
            case field_group::nominal: j["nominal"][key] = value; break;
            case field_group::lowest: j["lowest"][key] = value; break;
            case field_group::site: j["site"][key] = value; break;
            case field_group::fuel: j["fuel"] = declared_fuel; j["fuel"][key] = value; break;
            case field_group::air_supply: j["air_supply"] = {{key, value}}; break;
            case field_group::plant: j[key] = value; break;
            case field_group::segment: {
                json& s = j["chimney"][0];
                if (key.starts_with("zones."))
                    s["zones"][key.substr(6)] = value;
                else if (key == "zetas[]")
                    s["zetas"] = {value};
                else if (key.starts_with("sides_m[")) {
                    s.erase("diameter_m");
                    s["sides_m"] = {0.1, 0.1};
                    s["sides_m"][key == "sides_m[0]" ? 0 : 1] = value;
                } else
                    s[key] = value;
                break;
            }
            case field_group::layer: {
                json& layer = j["chimney"][0]["wall"][0];
                layer = key == "air_gap_m"       ? json{{key, value}}
                        : key == "thickness_m"   ? json{{key, value}, {"conductivity_w_mk", 1}}
                                                 : json{{"thickness_m", 0.01}, {key, value}};
                break;
            }
            case field_group::project:
            case field_group::designation: ADD_FAILURE() << key; break;
            }
            return j;
        };
        const resolved_limits r = limits_for(*f.limits, &gas.chimney[0]);
        const double inf = std::numeric_limits<double>::infinity();
        const struct {
            double value;
            bool read;
        } probes_of_field[] = {
            // 0 is a figure not typed yet where the field says so (a segment just added).
            {0, within(*f.limits, 0, &gas.chimney[0])},
            {r.low, r.low_included || (f.limits->zero_passes && r.low == 0)},
            {std::nextafter(r.low, -inf), false},
            {std::nextafter(r.low, inf), true},
            {r.high, true},
            {std::nextafter(r.high, inf), false},
        };
        for (const auto& p : probes_of_field) {
            ++probes;
            const std::optional<field_message> m = refusal(file_with(p.value));
            const bool this_field = m && m->place.what == &f && m->problem == field_problem::out_of_range;
            // A figure taken may still make another figure wrong (a side 20 m long against the other's 0,1 m).
            EXPECT_EQ(!this_field, p.read) << f.key << " at " << p.value << ": " << (m ? engineer_words(*m) : "read");
            if (this_field) {
                EXPECT_EQ(m->value, p.value) << f.key;
                EXPECT_EQ(m->low, r.low) << f.key;
                EXPECT_EQ(m->high, r.high) << f.key;
            }
        }
    }
    EXPECT_GT(probes, 6 * 40);
}

TEST(en13384_fields, a_figure_in_the_engineer_s_words_is_short_with_a_decimal_comma)
{
    const struct {
        double value;
        std::initializer_list<double> limits;
        const char* text;
    } cases[] = {
        {1e-320, {0.001, 1000}, "1,00·10⁻³²⁰"},
        {1e300, {0, 100000}, "1,00·10³⁰⁰"},
        {-2.5e-7, {}, "-2,50·10⁻⁷"},
        {0.001, {}, "0,001"},
        {100000, {}, "100000"},
        {120.0000001, {0, 120}, "120,0000001"},
        {-15, {}, "-15"},
        {std::nan(""), {}, "un valore non finito"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engineer_figure(c.value, c.limits), c.text) << c.value;
}

// The report shows how many metres of each segment run through each room, as they were typed.
TEST(en13384_fields, the_report_shows_the_zones_in_metres)
{
    plant p = read_project(GAS);
    p.chimney[0].zones = {.boiler_room = 0.25, .heated = 0.5, .unheated = 0, .outside = 0.25};
    verification_report report;
    write_verification_report(report, p, verify(p));
    // Columns are aligned with spaces: one space between figures here.
    std::string text;
    for (const std::string& line : report_lines(report)) {
        for (const char c : line)
            if (c != ' ' || text.empty() || text.back() != ' ')
                text += c;
        text += "\n";
    }
    EXPECT_NE(text.find("in metri di ciascun tratto:"), std::string::npos) << text;
    EXPECT_NE(text.find("[m] [m] [m] [m]\n"), std::string::npos) << text;
    // 9 m of chimney: 2,25 m in the boiler room, 4,5 m heated, 2,25 m outside; 1,5 m outside above it.
    EXPECT_NE(text.find("camino, tratto 1 2,25 4,50 0,00 2,25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("camino, tratto 2 0,00 0,00 0,00 1,50\n"), std::string::npos) << text;
}
