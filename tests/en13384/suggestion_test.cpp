// "Cosa cambiare" on the shipped gas example, changed as a user would: a
// passing range bounded on both sides, the connecting pipe's horizontal run
// with its rises kept, and an insulating layer already in the wall grown,
// never doubled.
#include "en13384/project_file.h"
#include "en13384/suggestion.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace en13384;

plant gas_example()
{
    return read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
}

const suggestion& suggestion_of(const suggestion_set& set, quantity q)
{
    const auto s = std::find_if(set.items.begin(), set.items.end(), [q](const suggestion& i) { return i.what == q; });
    if (s == set.items.end())
        throw std::runtime_error(std::string("no suggestion for ") + info_of(q).key);
    return *s;
}

double length_of(const std::vector<segment>& segments)
{
    return std::accumulate(segments.begin(), segments.end(), 0.0,
                           [](double sum, const segment& s) { return sum + s.length_m; });
}

// The example's chimney as a bare steel flue, dry: too cold at the outlet.
plant cold_dry_flue(std::optional<double> insulation_m)
{
    plant p = gas_example();
    p.site.wet = false;
    for (segment& s : p.chimney) {
        s.wall.resize(1);
        if (insulation_m)
            s.wall.push_back(conducting_layer{.thickness_m = *insulation_m, .conductivity_w_mk = 0.04});
    }
    return p;
}

} // namespace

// A coarse scan would step over these windows; each end found passes, one
// step beyond it fails, and the nearer end is proposed.
TEST(en13384_suggestion, a_range_that_passes_between_two_failing_sides_is_found_with_both_its_ends)
{
    struct window_case {
        const char* name;
        std::function<void(plant&)> change;
        quantity what;
        double low, high; // the passing range the scan must find
        const char* text;
    } cases[] = {
        {"short chimney, P_Wmax 22 Pa",
         [](plant& p) {
             p.chimney.front().length_m = p.chimney.front().height_m = 1;
             p.nominal.max_draught_pa = 22;
         },
         quantity::chimney_height, 5.68, 7.14, "altezza del camino: da 2,50 m a 5,68 m; passa fra 5,68 m e 7,14 m; margini "},
        {"dry, P_Wmax 70 Pa",
         [](plant& p) {
             p.site.wet = false;
             p.nominal.max_draught_pa = 70;
         },
         quantity::flue_gas_temperature, 500, 597,
         "temperatura dei fumi al carico nominale: da 140 °C a 500 °C; passa fra 500 °C e 597 °C; margini "},
    };
    for (const window_case& c : cases) {
        plant p = gas_example();
        c.change(p);
        const suggestion_set set = suggest(p);
        ASSERT_FALSE(set.passes()) << c.name;
        const suggestion& s = suggestion_of(set, c.what);
        ASSERT_TRUE(s.found) << c.name << ": " << suggestion_text(s, p.pressure);
        ASSERT_EQ(s.intervals.size(), 1u) << c.name;
        const passing_interval& i = s.intervals.front();
        EXPECT_NEAR(i.low.value, c.low, 1e-9) << c.name;
        EXPECT_NEAR(i.high.value, c.high, 1e-9) << c.name;
        EXPECT_TRUE(i.low_bounded && i.high_bounded) << c.name;
        EXPECT_EQ(s.found->value, i.low.value) << c.name;
        EXPECT_TRUE(suggestion_text(s, p.pressure).starts_with(c.text)) << suggestion_text(s, p.pressure);
        const double step = info_of(c.what).step;
        for (const auto& [value, passes] : {std::pair{i.low.value, true}, {i.high.value, true},
                                            {i.low.value - step, false}, {i.high.value + step, false}})
            EXPECT_EQ(probe_at(p, c.what, value).passes(), passes) << c.name << " at " << value;
    }
}

// The example's second segment run out to 9 m: shortening all of it would cut
// the 0.8 m rise too; only the horizontal run changes.
TEST(en13384_suggestion, the_connecting_pipe_s_horizontal_run_changes_and_its_rises_stay)
{
    plant p = gas_example();
    p.connector[1].length_m = 9;
    const double run_1 = std::sqrt(9 * 9 - 0.1 * 0.1);
    EXPECT_NEAR(current_value(p, quantity::connector_run), run_1, 1e-12); // the 0.8 m rise is no run
    const suggestion_set set = suggest(p);
    const suggestion& s = suggestion_of(set, quantity::connector_run);
    ASSERT_TRUE(s.found);
    const plant changed = applied(p, quantity::connector_run, s.found->value).value();
    EXPECT_EQ(changed.connector[0].length_m, 0.8);
    EXPECT_EQ(changed.connector[0].height_m, 0.8);
    EXPECT_EQ(changed.connector[1].height_m, 0.1);
    EXPECT_NEAR(std::sqrt(changed.connector[1].length_m * changed.connector[1].length_m - 0.01), s.found->value, 1e-9);
    EXPECT_NEAR(s.length_after_m, length_of(changed.connector), 1e-12);
    EXPECT_NEAR(s.length_before_m, 9.8, 1e-12);
    EXPECT_TRUE(suggestion_text(s, p.pressure)
                    .starts_with("percorso orizzontale del canale da fumo: da " + comma_text(run_1, 2) + " m a " +
                                 comma_text(s.found->value, 2) + " m (i dislivelli restano; lunghezza del canale da "
                                 "9,80 m a " + comma_text(s.length_after_m, 2) + " m)"))
        << suggestion_text(s, p.pressure);

    // A pipe of rises only has no run to change.
    p.connector.resize(1);
    for (const suggestion& item : suggest(p).items)
        EXPECT_NE(item.what, quantity::connector_run);
}

// An insulating layer already in the wall grows to the thickness a bare
// wall would need, so both propose the same wall; a thinner one shrinks it.
TEST(en13384_suggestion, an_insulating_layer_in_the_wall_grows_rather_than_a_second_one_being_added)
{
    const plant bare = cold_dry_flue({});
    const suggestion_set bare_set = suggest(bare);
    const suggestion& from_bare = suggestion_of(bare_set, quantity::chimney_insulation);
    ASSERT_TRUE(from_bare.found);
    EXPECT_FALSE(from_bare.insulation_grows);
    const double needed = from_bare.found->value;
    ASSERT_GT(needed, 0.007);
    EXPECT_EQ(applied(bare, quantity::chimney_insulation, needed)->chimney.front().wall.size(), 2u);

    const plant thin = cold_dry_flue(0.007);
    const suggestion_set set = suggest(thin);
    ASSERT_FALSE(set.passes());
    const suggestion& s = suggestion_of(set, quantity::chimney_insulation);
    EXPECT_EQ(s.current, 0.007);
    ASSERT_TRUE(s.found);
    EXPECT_NEAR(s.found->value, needed, 1e-12);
    EXPECT_TRUE(s.insulation_grows);
    EXPECT_TRUE(suggestion_text(s, thin.pressure)
                    .starts_with("isolante del camino: da 0,007 m a " + comma_text(needed, 3) +
                                 " m di spessore (λ 0,04 W/mK, cresce lo strato isolante che c'è; 1/Λ + "))
        << suggestion_text(s, thin.pressure);
    const plant grown = applied(thin, quantity::chimney_insulation, needed).value();
    for (const segment& seg : grown.chimney) {
        ASSERT_EQ(seg.wall.size(), 2u);
        EXPECT_NEAR(std::get<conducting_layer>(seg.wall[1]).thickness_m, needed, 1e-12);
    }
    // Down to nothing the layer goes; below the thinnest layer there is no value.
    EXPECT_EQ(applied(thin, quantity::chimney_insulation, 0)->chimney.front().wall.size(), 1u);
    EXPECT_NEAR(s.range_low, 0, 1e-12);
}

// The scan's intervals are those a probe at every step of the range finds.
TEST(en13384_suggestion, the_scan_finds_every_interval_a_probe_at_each_step_finds)
{
    plant short_chimney = gas_example();
    short_chimney.chimney.front().length_m = short_chimney.chimney.front().height_m = 1;
    short_chimney.nominal.max_draught_pa = 22;
    plant dry = gas_example();
    dry.site.wet = false;
    dry.nominal.max_draught_pa = 70;
    const plant pellets = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "pellet_stove_outdoor.json");
    for (const plant* p : std::initializer_list<const plant*>{&short_chimney, &dry, &pellets}) {
        const suggestion_set set = suggest(*p);
        ASSERT_FALSE(set.items.empty());
        for (const suggestion& s : set.items) {
            const double step = info_of(s.what).step;
            const long first = std::lround((s.range_low - s.current) / step);
            const long last = std::lround((s.range_high - s.current) / step);
            std::vector<std::pair<double, double>> every_step;
            bool passing = false;
            for (long k = first; k <= last; ++k) {
                const double value = s.current + static_cast<double>(k) * step;
                const bool passes = probe_at(*p, s.what, value).passes();
                if (passes && !passing)
                    every_step.emplace_back(value, value);
                if (passes)
                    every_step.back().second = value;
                passing = passes;
            }
            std::vector<std::pair<double, double>> scanned;
            for (const passing_interval& i : s.intervals)
                scanned.emplace_back(i.low.value, i.high.value);
            EXPECT_EQ(scanned, every_step) << p->project.title << " " << info_of(s.what).key;
        }
    }
}
