#include "calc/calculation.h"

#include "archives/archive_files.h"
#include "calc/calculation_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<archive_tables> default_archives()
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    return tables;
}

project_variables example_project()
{
    project_variables p;
    set_default_project(p);
    return p;
}

} // namespace

TEST(calculation, example_converges_with_a_positive_verification)
{
    const auto archives = default_archives();
    project_variables p = example_project();

    calculate(p, *archives);

    // Hand calculation: gasolio, 1200 kW, 20 % excess air.
    EXPECT_NEAR(p.mass_flow_kgs, (0.570771 * 0.2 + 0.377866) * 1.2, 1e-12);
    EXPECT_NEAR(p.mass_flow_kgh, (0.570771 * 0.2 + 0.377866) * 1.2 * 3600, 1e-9);
    EXPECT_NEAR(p.co2, 1 / (1 / 15.3 + 20.0 / 1515), 1e-12);
    EXPECT_NEAR(p.air_pressure, 94500, 1e-9);
    EXPECT_NEAR(p.outdoor_air_density, 94500 / (287.0 * 288), 1e-12);
    EXPECT_NEAR(p.chimney_area, 3.14 * 450 * 450 / 4, 1e-6); // DN450
    EXPECT_NEAR(p.pipe_area, 3.14 * 500 * 500 / 4, 1e-6);    // DN500

    EXPECT_GE(p.iteration, 1);
    EXPECT_LE(p.iteration, 10);
    EXPECT_LE(std::abs(p.pipe_delta_t) + std::abs(p.chimney_delta_t), 1);
    EXPECT_GT(p.pze, p.pz);
    EXPECT_GT(p.pipe_velocity, 3);
    EXPECT_LT(p.pipe_velocity, 10);
    EXPECT_GT(p.chimney_velocity, 3);
    EXPECT_LT(p.chimney_velocity, 10);
    // The gas cools along its path and the wall is colder than the gas.
    EXPECT_LT(p.pipe_outlet_temperature, p.assumed_gas_temperature);
    EXPECT_LT(p.chimney_outlet_temperature, p.pipe_outlet_temperature);
    EXPECT_LT(p.chimney_wall_temperature, p.chimney_outlet_temperature);
}
