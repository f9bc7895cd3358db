/*
 * Exercises size_sections. It runs the calculation for each chimney row of an archive, and with
 * pipe_search::every_row for each pipe row as well, then splits the outcomes into passing and
 * failing sizing_candidate lists. The tests mostly use the fixture's hand-made archive and
 * small_boiler project, plus the shipped flue archive for the built-in example. They check how
 * many candidates are tried, the order of both lists, the check each failure names, how stopped
 * calculations are listed, and that the project passed in comes back unchanged.
 */
#include "calc/sizing.h"

#include "archives/archive_files.h"
#include "calc/calculation.h"
#include "method_base/archive_rows.h"

#include "project_record.h"
#include "sizing_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Collects the chimney row codes in list order, so that a whole ordering can be compared in one
// expectation.
std::vector<int> chimney_rows(std::span<const sizing_candidate> candidates)
{
    std::vector<int> rows;
    for (const sizing_candidate& c : candidates)
        rows.push_back(c.chimney.row);
    return rows;
}

// Throwing when the row is absent makes the test fail with the row named, rather than returning a
// dangling reference.
const sizing_candidate& failing_chimney(const sizing_result& result, int row)
{
    for (const sizing_candidate& c : result.failing())
        if (c.chimney.row == row)
            return c;
    throw std::runtime_error("chimney row " + std::to_string(row) + " is not among the failing candidates");
}

} // namespace

TEST(sizing, smallest_passing_chimney_comes_first_and_each_failure_names_its_check)
{
    const auto archives = hand_made_archive();
    // pipe_search::keep holds the project's own pipe and varies only the chimney.
    const sizing_result r = size_sections(small_boiler(), *archives, pipe_search::keep);

    EXPECT_EQ(r.tried(), 7u); // the empty row 4 and the rows after 7 and 101 are not tried
    // Passing candidates run from the smallest area up: 3.14 x 200^2 / 4 = 31400, then 210^2 =
    // 44100, then 3.14 x 250^2 / 4 = 49062.5 mm^2.
    EXPECT_EQ(chimney_rows(r.passing()), (std::vector<int>{INSULATED_200, SQUARE_210, INSULATED_250}));
    for (const sizing_candidate& c : r.passing()) {
        EXPECT_EQ(c.pipe.row, INSULATED_200);
        EXPECT_GT(c.margin, 0);
        // The margin is the available draught pze minus the needed pz, so a pass means a positive
        // difference.
        EXPECT_DOUBLE_EQ(c.margin, c.pze - c.pz);
        EXPECT_GE(c.chimney_velocity, c.min_velocity);
        EXPECT_GT(c.wall_above_dew_point, 0);
        EXPECT_EQ(failure_text(c), "");
    }
    EXPECT_EQ(r.passing()[0].chimney.shape, 0);
    EXPECT_DOUBLE_EQ(r.passing()[0].chimney.area, 3.14 * 200 * 200 / 4);
    EXPECT_EQ(r.passing()[1].chimney.shape, 1);
    EXPECT_DOUBLE_EQ(r.passing()[1].chimney.area, 210.0 * 210);

    const struct {
        int row;
        unsigned checks;
        const char* text;
    } failures[] = {
        {TOO_NARROW, CHECK_PRESSURE, "Pze<Pz"},
        {BARE, CHECK_CONDENSATION, "condensazione"},
        {TOO_WIDE, CHECK_VELOCITY, "velocità sotto la minima"},
    };
    // failed_checks is a bitmask compared whole, so each of these rows fails exactly the one check
    // named. The message stays empty because the calculation ran to the end.
    for (const auto& f : failures) {
        const sizing_candidate& c = failing_chimney(r, f.row);
        EXPECT_EQ(c.failed_checks, f.checks) << "row " << f.row;
        EXPECT_EQ(failure_text(c), f.text) << "row " << f.row;
        EXPECT_EQ(c.message, "");
    }
    EXPECT_LT(failing_chimney(r, TOO_NARROW).margin, 0);
    EXPECT_LT(failing_chimney(r, BARE).wall_above_dew_point, 0);
    EXPECT_LT(failing_chimney(r, TOO_WIDE).chimney_velocity, failing_chimney(r, TOO_WIDE).min_velocity);
}

TEST(sizing, a_stopped_calculation_is_listed_with_its_message_and_the_search_goes_on)
{
    const auto archives = hand_made_archive();
    const sizing_result r = size_sections(small_boiler(), *archives, pipe_search::keep);

    // Three rows fail a check and one row is stopped, four in all.
    ASSERT_EQ(r.failing().size(), 4u);
    const sizing_candidate& stopped = r.failing().back(); // stopped calculations after every finished one
    EXPECT_EQ(stopped.chimney.row, NO_SIZES);
    // A stopped candidate has no failed checks, so failure_text falls back to its message.
    EXPECT_EQ(stopped.failed_checks, 0u);
    EXPECT_NE(stopped.message.find("diametro idraulico"), std::string::npos) << stopped.message;
    EXPECT_EQ(failure_text(stopped), stopped.message);
    EXPECT_FALSE(stopped.passes());
    EXPECT_FALSE(r.passing().empty());
}

// A stop whose message box has a title keeps the title in the line.
TEST(sizing, a_titled_stop_is_listed_with_its_title)
{
    const auto archives = hand_made_archive();
    project_variables p = small_boiler();
    p.assumed_gas_temperature = -40;
    // Gas and surrounding temperatures below zero make the calculation stop; its message must open
    // with the message box title.
    p.outdoor_temperature = p.pipe.surrounding_temperature = p.chimney.surrounding_temperature = -45;
    const sizing_result r = size_sections(p, *archives, pipe_search::keep);

    ASSERT_FALSE(r.failing().empty());
    EXPECT_TRUE(r.failing().front().message.starts_with("Temperatura dei fumi sotto zero: "))
        << r.failing().front().message;
}

TEST(sizing, with_none_passing_the_closest_come_first)
{
    const auto archives = hand_made_archive();
    project_variables p = small_boiler();
    p.generator_pressure = 5000; // no chimney draws that much
    const sizing_result r = size_sections(p, *archives, pipe_search::keep);

    EXPECT_EQ(r.tried(), 7u);
    EXPECT_TRUE(r.passing().empty());
    ASSERT_EQ(r.failing().size(), 7u);
    // The margins fall from each candidate to the next. The last entry is the stopped NO_SIZES
    // row, which has no comparable margin, hence i + 2.
    for (std::size_t i = 0; i + 2 < r.failing().size(); ++i)
        EXPECT_GE(r.failing()[i].margin, r.failing()[i + 1].margin);
    // Every finished candidate fails on pressure; i + 1 leaves out the stopped last one.
    for (std::size_t i = 0; i + 1 < r.failing().size(); ++i)
        EXPECT_TRUE(r.failing()[i].failed_checks & CHECK_PRESSURE);
    EXPECT_EQ(r.failing().back().chimney.row, NO_SIZES);
}

TEST(sizing, every_pipe_row_against_every_chimney_row)
{
    const auto archives = hand_made_archive();
    const sizing_result r = size_sections(small_boiler(), *archives, pipe_search::every_row);

    // Seven chimney rows times seven pipe rows.
    EXPECT_EQ(r.tried(), 49u);
    ASSERT_FALSE(r.passing().empty());
    // Ordered by chimney area, then pipe area.
    for (std::size_t i = 0; i + 1 < r.passing().size(); ++i) {
        const sizing_candidate& a = r.passing()[i];
        const sizing_candidate& b = r.passing()[i + 1];
        EXPECT_TRUE(a.chimney.area < b.chimney.area ||
                    (a.chimney.area == b.chimney.area && a.pipe.area <= b.pipe.area))
            << i;
    }
    EXPECT_EQ(r.passing()[0].chimney.row, INSULATED_200);
    bool square_pipe_seen = false;
    for (const sizing_candidate& c : r.passing()) {
        EXPECT_NE(c.pipe.row, NO_SIZES);
        // In the hand-made archive the test expects shape 1 for rows above 100 and shape 0 for the
        // rest.
        EXPECT_EQ(c.pipe.shape, c.pipe.row > 100 ? 1 : 0);
        square_pipe_seen |= c.pipe.row == SQUARE_210;
    }
    EXPECT_TRUE(square_pipe_seen);
}

TEST(sizing, leaves_the_project_as_it_was)
{
    const auto archives = hand_made_archive();
    project_variables p = small_boiler();
    p.chimney.code = TOO_NARROW;
    // The project is calculated first, so before holds computed results as well as inputs. The
    // computed fields are then compared one by one beside the record.
    calculate(p, *archives);
    const project_variables before = p;

    size_sections(p, *archives, pipe_search::every_row);

    EXPECT_EQ(project_record(p), project_record(before));
    EXPECT_EQ(p.pze, before.pze);
    EXPECT_EQ(p.pz, before.pz);
    EXPECT_EQ(p.chimney.area, before.chimney.area);
    EXPECT_EQ(p.iteration, before.iteration);
}

TEST(sizing, the_default_archive_sizes_the_built_in_example)
{
    archive_tables archives;
    // The shipped flue archive is read from disk, so this test depends on that file.
    load_flue_archive(archives, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    project_variables example;
    set_default_project(example);
    const sizing_result r = size_sections(example, archives, pipe_search::keep);

    // The example's own chimney (row 3) passes, so the smallest passing one is no larger.
    ASSERT_FALSE(r.passing().empty());
    // The example's row 3 is DN450, with area 3.14 x 450^2 / 4 = 158962.5 mm^2.
    EXPECT_LE(r.passing()[0].chimney.area, 3.14 * 450 * 450 / 4);
}

// The velocity drop from a narrow flue pipe into the chimney once made a 60 mm
// pipe look best for a 24 kW boiler, with a draught gain of hundreds of pascals.
TEST(sizing, a_small_boiler_with_every_pipe_is_not_given_a_pipe_narrower_than_its_chimney)
{
    archive_tables archives;
    load_flue_archive(archives, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    project_variables boiler;
    set_default_project(boiler);
    boiler.fuel = 4; // natural gas
    boiler.heat_input = 24;
    const sizing_result r = size_sections(boiler, archives, pipe_search::every_row);

    ASSERT_FALSE(r.passing().empty());
    const sizing_candidate& first = r.passing()[0];
    // The pipe's size_a is at least the chimney's, so the flow never widens from a narrow pipe
    // into a wider chimney.
    EXPECT_GE(archives.flue_archive[first.pipe.row].size_a, archives.flue_archive[first.chimney.row].size_a);
    EXPECT_LT(first.margin, 10); // Pa: no large gain from a velocity drop
}

TEST(sizing, a_refused_project_stops_every_candidate_with_the_reason)
{
    const auto archives = hand_made_archive();
    project_variables p = small_boiler();
    p.chimney.length = -12;
    // A negative length is refused. The refusal reaches all 49 candidates, each with the same
    // text, which prints the value with two decimals.
    const sizing_result r = size_sections(p, *archives, pipe_search::every_row);

    EXPECT_TRUE(r.passing().empty());
    ASSERT_EQ(r.failing().size(), 49u);
    for (const sizing_candidate& c : r.failing())
        EXPECT_NE(c.message.find("il dato \"lunghezza camino\" vale -12.00"), std::string::npos) << c.message;
}

// Rows dropped from the shipped archive are left empty where they were, so the
// codes of every kept section, the example's 3 and 4 among them, stay the same.
TEST(default_flue_archive, leaves_empty_circular_rows_for_new_sections)
{
    archive_tables archives;
    load_flue_archive(archives, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    int empty_circular = 0;
    // Rows 1 to RECT_SECTION_OFFSET hold the circular sections.
    for (int k = 1; k <= RECT_SECTION_OFFSET; ++k) {
        const flue_section_record& row = archives.flue_archive[k];
        // The bool result adds 1 for each empty row.
        empty_circular += is_empty_flue_row(row);
        EXPECT_EQ(row.name.find("Fibrocemento"), std::string::npos) << k;
    }
    EXPECT_GE(empty_circular, 10);
    const struct {
        int row;
        const char* name;
        double size_a;
    } kept[] = {{3, "Inox doppia parete DN450 is.50", 450},
                {4, "Inox doppia parete DN500 is.50", 500},
                {12, "Inox doppia parete DN80 is.25", 80},
                {74, "PP condensazione DN60", 56},
                {100, "Alluminio DN125", 125}};
    for (const auto& k : kept) {
        EXPECT_EQ(archives.flue_archive[k.row].name, k.name);
        // size_a need not match the nominal size in the name: the DN60 row holds 56.
        EXPECT_EQ(archives.flue_archive[k.row].size_a, k.size_a) << k.row;
    }
}
