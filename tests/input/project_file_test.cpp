/*
 * Tests the project file reader against records that project_record builds from a sample project
 * giving each stored field a distinct value. The tests check that each field lands at its offset,
 * that trailing bytes are ignored and unstored fields left alone, and that the locality length
 * byte is capped at thirty. They also check that a short or missing file raises io_error without
 * touching the project, and that a shape word above 255 stops the load at that field. The last
 * test writes the sample through the layout and reads it back, tying writer and reader to one
 * layout.
 */
#include "input/project_file.h"
#include "platform/binary.h"
#include "platform/file_io.h"

#include "project_record.h"
#include "error_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A project with every stored field set to a value of its own.
project_variables sample_project()
{
    // Distinct values make a field read from the wrong offset show up as a mismatch.
    project_variables p;
    p.pipe_shape = 1;
    p.co2 = 9.5;
    p.altitude = 200;
    p.heat_input = 1200;
    p.assumed_gas_temperature = 210;
    p.excess_air = 20;
    p.mass_flow_kgh = 1850.25;
    p.pipe_zeta_sum = 1.5;
    p.chimney_zeta_sum = 2.25;
    p.fuel = 2;
    p.chimney_code = 3;
    p.pipe_code = 104;
    p.cap_pressure_loss = 7;
    p.generator_pressure = 10;
    p.combustion_air_pressure = 11;
    p.pipe_length = 3.4;
    p.chimney_length = 16;
    p.chimney_effective_height = 15.5;
    p.pipe_effective_height = 1;
    p.outdoor_temperature = -2;
    p.pipe_surrounding_temperature = 14;
    p.chimney_surrounding_temperature = 13;
    p.safety_factor_sh = 1.1;
    p.safety_factor_se = 1.2;
    p.pipe_outdoor_share = 25;
    p.chimney_outdoor_share = 100;
    p.generator_outlet_area = 0.196;
    p.discontinuity_choice[1][1] = 7;
    p.discontinuity_choice[1][10] = 12;
    p.discontinuity_choice[2][3] = 99;
    set_project_locality(p, "Agrigento");
    p.reduction_settlement_1c = 1;
    p.reduction_height_1c = 1;
    p.co2_given = 1;
    return p;
}

std::string sample_record()
{
    // Two known encodings are checked first, so a wrong byte order in the record builder fails
    // here rather than in every reader test.
    std::string r = project_record(sample_project());
    // Little-endian as the layout requires, checked on bytes written out by hand.
    EXPECT_EQ(r.substr(24, 8), std::string("\x00\x00\x00\x00\x00\xC0\x92\x40", 8)); // 1200.0
    EXPECT_EQ(r.substr(76, 2), std::string("\x68\x00", 2));                            // 104
    return r;
}

} // namespace

TEST(project_file, reads_every_field_at_its_offset)
{
    temp_folder folder;
    // Extra bytes after the record must be neither read nor refused.
    folder.write("P.SVL", sample_record() + "trailing bytes are ignored");
    project_variables p;
    // These three fields are not in the file; setting them beforehand shows that the reader leaves
    // them alone.
    p.mass_flow_given = 1;
    p.discontinuity_count[1][1] = 4;
    p.cap_zeta = 0.7;
    read_project_file(p, folder / "P.SVL");

    EXPECT_EQ(p.pipe_shape, 1);
    EXPECT_EQ(p.chimney_shape, 0);
    EXPECT_EQ(p.co2, 9.5);
    EXPECT_EQ(p.altitude, 200);
    EXPECT_EQ(p.heat_input, 1200);
    EXPECT_EQ(p.assumed_gas_temperature, 210);
    EXPECT_EQ(p.excess_air, 20);
    EXPECT_EQ(p.mass_flow_kgh, 1850.25);
    EXPECT_EQ(p.pipe_zeta_sum, 1.5);
    EXPECT_EQ(p.chimney_zeta_sum, 2.25);
    EXPECT_EQ(p.fuel, 2);
    EXPECT_EQ(p.chimney_code, 3);
    EXPECT_EQ(p.pipe_code, 104);
    EXPECT_EQ(p.cap_pressure_loss, 7);
    EXPECT_EQ(p.generator_pressure, 10);
    EXPECT_EQ(p.combustion_air_pressure, 11);
    EXPECT_EQ(p.pipe_length, 3.4);
    EXPECT_EQ(p.chimney_length, 16);
    EXPECT_EQ(p.chimney_effective_height, 15.5);
    EXPECT_EQ(p.pipe_effective_height, 1);
    EXPECT_EQ(p.outdoor_temperature, -2);
    EXPECT_EQ(p.pipe_surrounding_temperature, 14);
    EXPECT_EQ(p.chimney_surrounding_temperature, 13);
    EXPECT_EQ(p.safety_factor_sh, 1.1);
    EXPECT_EQ(p.safety_factor_se, 1.2);
    EXPECT_EQ(p.pipe_outdoor_share, 25);
    EXPECT_EQ(p.chimney_outdoor_share, 100);
    EXPECT_EQ(p.generator_outlet_area, 0.196);
    EXPECT_EQ(p.discontinuity_choice[1][1], 7);
    EXPECT_EQ(p.discontinuity_choice[1][10], 12);
    EXPECT_EQ(p.discontinuity_choice[2][3], 99);
    // A choice the sample never set reads back as zero.
    EXPECT_EQ(p.discontinuity_choice[2][1], 0);
    EXPECT_EQ(p.project_locality, "Agrigento");
    EXPECT_EQ(p.reduction_settlement_1c, 1);
    EXPECT_EQ(p.reduction_isolated_2c, 0);
    EXPECT_EQ(p.reduction_height_1c, 1);
    EXPECT_EQ(p.reduction_height_2c, 0);
    EXPECT_EQ(p.co2_given, 1);
    // Not stored in the file: left as they were.
    EXPECT_EQ(p.mass_flow_given, 1);
    EXPECT_EQ(p.discontinuity_count[1][1], 4);
    EXPECT_EQ(p.cap_zeta, 0.7);
}

TEST(project_file, locality_is_cut_to_30_characters)
{
    struct locality_case {
        unsigned char length_byte;
        std::size_t expected_length;
    };
    // The length byte at offset 240 is capped at 30 whatever its value, and zero gives an empty
    // locality.
    const locality_case cases[] = {{0, 0}, {30, 30}, {31, 30}, {130, 30}, {255, 30}};
    for (const locality_case& c : cases) {
        std::string record = sample_record();
        record[240] = static_cast<char>(c.length_byte);
        // Filling 130 bytes with letters makes any read past 30 show up as extra characters.
        record.replace(241, 130, std::string(130, 'L'));
        temp_folder folder;
        folder.write("L.SVL", record);
        project_variables p;
        read_project_file(p, folder / "L.SVL");
        EXPECT_EQ(p.project_locality, std::string(c.expected_length, 'L')) << int(c.length_byte);
    }
}

TEST(project_file, short_or_missing_file_is_an_error_and_changes_nothing)
{
    temp_folder folder;
    // One byte short of the record size; the message must name the file and both byte counts.
    folder.write("SHORT.SVL", sample_record().substr(0, PROJECT_RECORD_SIZE - 1));
    project_variables p;
    p.heat_input = 55;
    p.pipe_shape = 1;
    const std::string short_error = error_text<io_error>([&] { read_project_file(p, folder / "SHORT.SVL"); });
    EXPECT_NE(short_error.find("SHORT.SVL"), std::string::npos) << short_error;
    EXPECT_NE(short_error.find("383 byte invece di 384"), std::string::npos) << short_error;
    const std::string missing_error = error_text<io_error>([&] { read_project_file(p, folder / "NONE.SVL"); });
    EXPECT_NE(missing_error.find("NONE.SVL"), std::string::npos) << missing_error;
    EXPECT_NE(missing_error.find("file o cartella inesistente"), std::string::npos) << missing_error;
    // Neither failure changes the project.
    EXPECT_EQ(p.heat_input, 55);
    EXPECT_EQ(p.pipe_shape, 1);
}

TEST(project_file, shape_above_255_stops_the_load_at_that_field)
{
    temp_folder folder;
    std::string record = sample_record();
    // The word at offset 2 holds chimney_shape, and 256 does not fit in a byte.
    put_word(record.data() + 2, 256);
    folder.write("BAD.SVL", record);
    project_variables p;
    p.chimney_shape = 1;
    p.co2 = 4;
    const std::string error = error_text<io_error>([&] { read_project_file(p, folder / "BAD.SVL"); });
    EXPECT_NE(error.find("BAD.SVL"), std::string::npos) << error;
    EXPECT_NE(error.find("256"), std::string::npos) << error;
    EXPECT_EQ(p.pipe_shape, 1); // copied before the bad field
    // Fields from the bad one onward keep their earlier values.
    EXPECT_EQ(p.chimney_shape, 1);
    EXPECT_EQ(p.co2, 4);

    put_word(record.data() + 2, 255); // the largest shape a byte holds is read as it is
    folder.write("EDGE.SVL", record);
    read_project_file(p, folder / "EDGE.SVL");
    EXPECT_EQ(p.chimney_shape, 255);
}

TEST(project_file, the_layout_writes_every_field_where_the_reader_finds_it)
{
    const project_variables p = sample_project();
    const std::string expected = sample_record();
    std::string written(PROJECT_RECORD_SIZE, '\x55'); // bytes no field covers stay as they are
    // Writing through the layout alone must reproduce project_record's bytes.
    write_record(written.data(), project_record_layout(), p);
    EXPECT_EQ(written, expected);

    project_variables back;
    // Reading the bytes back and rebuilding the record gives the same bytes, so every stored field
    // survives the round trip.
    read_project_record(back, written, "BACK.SVL");
    EXPECT_EQ(project_record(back), expected);
}
