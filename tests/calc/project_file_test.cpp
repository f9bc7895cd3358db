/*
 * Exercises the fixed 384-byte project record and the save and load flow built on it. The tests
 * check the reader's field offsets and little-endian encoding, the locality length byte, and error
 * paths, including how far a failed read may change the project. They also compare the layout
 * writer with the reader and run the save and load dialogs. Records come from project_record and
 * go into a temp_folder. scripted_question plays the user: it answers the first file question with
 * a prepared path and records titles, filters, messages and confirmations.
 */
#include "calc/project_file.h"
#include "platform/binary.h"
#include "platform/file_io.h"

#include "project_record.h"
#include "error_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A project with every stored field set to a value of its own.
project_variables sample_project()
{
    project_variables p;
    // Only the pipe shape is set while the chimney shape stays 0, so a swap of their offsets would
    // be caught.
    p.pipe.shape = 1;
    p.co2 = 9.5;
    p.altitude = 200;
    p.heat_input = 1200;
    p.assumed_gas_temperature = 210;
    p.excess_air = 20;
    p.mass_flow_kgh = 1850.25;
    p.pipe.zeta_sum = 1.5;
    p.chimney.zeta_sum = 2.25;
    p.fuel = 2;
    p.chimney.code = 3;
    p.pipe.code = 104;
    p.cap_pressure_loss = 7;
    p.generator_pressure = 10;
    p.combustion_air_pressure = 11;
    p.pipe.length = 3.4;
    p.chimney.length = 16;
    p.chimney.effective_height = 15.5;
    p.pipe.effective_height = 1;
    p.outdoor_temperature = -2;
    p.pipe.surrounding_temperature = 14;
    p.chimney.surrounding_temperature = 13;
    p.safety_factor_sh = 1.1;
    p.safety_factor_se = 1.2;
    p.pipe.outdoor_share = 25;
    p.chimney.outdoor_share = 100;
    p.generator_outlet_area = 0.196;
    // Only a few discontinuity slots are set, so a read is also seen to copy zeros. 0x0102 has two
    // distinct bytes to expose byte order, and 65535 is the largest 16-bit count.
    p.discontinuity_choice[1][1] = 7;
    p.discontinuity_choice[1][10] = 12;
    p.discontinuity_choice[2][3] = 99;
    p.discontinuity_count[1][1] = 2;
    p.discontinuity_count[1][10] = 0x0102;
    p.discontinuity_count[2][3] = 65535;
    set_project_locality(p, "Agrigento");
    // Only the 1c flags are set, so the 2c flags can be seen to stay 0 after a read.
    p.reduction_settlement_1c = 1;
    p.reduction_height_1c = 1;
    p.co2_given = 1;
    return p;
}

std::string sample_record()
{
    // The three byte checks below pin the encoding independently of the serialiser, which the
    // other tests then use as the reference.
    std::string r = project_record(sample_project());
    // Little-endian as the layout requires, checked on bytes written out by hand.
    EXPECT_EQ(r.substr(24, 8), std::string("\x00\x00\x00\x00\x00\xC0\x92\x40", 8)); // 1200.0
    EXPECT_EQ(r.substr(76, 2), std::string("\x68\x00", 2));                            // 104
    EXPECT_EQ(r.substr(298, 2), std::string("\x02\x01", 2));                           // count 0x0102
    return r;
}

} // namespace

TEST(project_file, reads_every_field_at_its_offset)
{
    temp_folder folder;
    // Only the first PROJECT_RECORD_SIZE bytes are used, so a longer file still loads.
    folder.write("P.SVL", sample_record() + "trailing bytes are ignored");
    project_variables p;
    // These fields are set before the read. mass_flow_given and cap_zeta are not in the file and
    // must survive, while discontinuity_count[1][2] is in the file and must become its 0.
    p.mass_flow_given = 1;
    p.discontinuity_count[1][2] = 4;
    p.cap_zeta = 0.7;
    read_project_file(p, folder / "P.SVL");

    EXPECT_EQ(p.pipe.shape, 1);
    EXPECT_EQ(p.chimney.shape, 0);
    EXPECT_EQ(p.co2, 9.5);
    EXPECT_EQ(p.altitude, 200);
    EXPECT_EQ(p.heat_input, 1200);
    EXPECT_EQ(p.assumed_gas_temperature, 210);
    EXPECT_EQ(p.excess_air, 20);
    EXPECT_EQ(p.mass_flow_kgh, 1850.25);
    EXPECT_EQ(p.pipe.zeta_sum, 1.5);
    EXPECT_EQ(p.chimney.zeta_sum, 2.25);
    EXPECT_EQ(p.fuel, 2);
    EXPECT_EQ(p.chimney.code, 3);
    EXPECT_EQ(p.pipe.code, 104);
    EXPECT_EQ(p.cap_pressure_loss, 7);
    EXPECT_EQ(p.generator_pressure, 10);
    EXPECT_EQ(p.combustion_air_pressure, 11);
    EXPECT_EQ(p.pipe.length, 3.4);
    EXPECT_EQ(p.chimney.length, 16);
    EXPECT_EQ(p.chimney.effective_height, 15.5);
    EXPECT_EQ(p.pipe.effective_height, 1);
    EXPECT_EQ(p.outdoor_temperature, -2);
    EXPECT_EQ(p.pipe.surrounding_temperature, 14);
    EXPECT_EQ(p.chimney.surrounding_temperature, 13);
    EXPECT_EQ(p.safety_factor_sh, 1.1);
    EXPECT_EQ(p.safety_factor_se, 1.2);
    EXPECT_EQ(p.pipe.outdoor_share, 25);
    EXPECT_EQ(p.chimney.outdoor_share, 100);
    EXPECT_EQ(p.generator_outlet_area, 0.196);
    EXPECT_EQ(p.discontinuity_choice[1][1], 7);
    EXPECT_EQ(p.discontinuity_choice[1][10], 12);
    EXPECT_EQ(p.discontinuity_choice[2][3], 99);
    EXPECT_EQ(p.discontinuity_choice[2][1], 0);
    EXPECT_EQ(p.discontinuity_count[1][1], 2);
    EXPECT_EQ(p.discontinuity_count[1][10], 0x0102);
    EXPECT_EQ(p.discontinuity_count[2][3], 65535);
    EXPECT_EQ(p.discontinuity_count[1][2], 0); // every count is the file's
    EXPECT_EQ(p.project_locality, "Agrigento");
    EXPECT_EQ(p.reduction_settlement_1c, 1);
    EXPECT_EQ(p.reduction_isolated_2c, 0);
    EXPECT_EQ(p.reduction_height_1c, 1);
    EXPECT_EQ(p.reduction_height_2c, 0);
    EXPECT_EQ(p.co2_given, 1);
    // Not stored in the file: left as they were.
    EXPECT_EQ(p.mass_flow_given, 1);
    EXPECT_EQ(p.cap_zeta, 0.7);
}

TEST(project_file, locality_is_cut_to_30_characters)
{
    struct locality_case {
        unsigned char length_byte;
        std::size_t expected_length;
    };
    // Offset 240 holds the locality length and the 130 bytes after it hold the text. Any length
    // above 30 is cut to 30, and 0 gives an empty name even though the text bytes are filled.
    const locality_case cases[] = {{0, 0}, {30, 30}, {31, 30}, {130, 30}, {255, 30}};
    for (const locality_case& c : cases) {
        std::string record = sample_record();
        record[240] = static_cast<char>(c.length_byte);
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
    // The file is one byte short. The error must give both sizes, and, as with a missing file, p
    // keeps its values.
    folder.write("SHORT.SVL", sample_record().substr(0, PROJECT_RECORD_SIZE - 1));
    project_variables p;
    p.heat_input = 55;
    p.pipe.shape = 1;
    const std::string short_error = error_text<io_error>([&] { read_project_file(p, folder / "SHORT.SVL"); });
    EXPECT_NE(short_error.find("SHORT.SVL"), std::string::npos) << short_error;
    EXPECT_NE(short_error.find("383 byte invece di 384"), std::string::npos) << short_error;
    const std::string missing_error = error_text<io_error>([&] { read_project_file(p, folder / "NONE.SVL"); });
    EXPECT_NE(missing_error.find("NONE.SVL"), std::string::npos) << missing_error;
    EXPECT_NE(missing_error.find("file o cartella inesistente"), std::string::npos) << missing_error;
    EXPECT_EQ(p.heat_input, 55);
    EXPECT_EQ(p.pipe.shape, 1);
}

TEST(project_file, shape_above_255_stops_the_load_at_that_field)
{
    temp_folder folder;
    std::string record = sample_record();
    // Offset 2 holds the chimney shape as a 16-bit word. 256 does not fit a shape, so reading
    // stops with an error that quotes the value.
    put_word(record.data() + 2, 256);
    folder.write("BAD.SVL", record);
    project_variables p;
    p.chimney.shape = 1;
    p.co2 = 4;
    const std::string error = error_text<io_error>([&] { read_project_file(p, folder / "BAD.SVL"); });
    EXPECT_NE(error.find("BAD.SVL"), std::string::npos) << error;
    EXPECT_NE(error.find("256"), std::string::npos) << error;
    EXPECT_EQ(p.pipe.shape, 1); // copied before the bad field
    // Fields from the bad one onward keep their old values, so read_project_file copies field by
    // field in record order.
    EXPECT_EQ(p.chimney.shape, 1);
    EXPECT_EQ(p.co2, 4);

    put_word(record.data() + 2, 255); // the largest shape a byte holds is read as it is
    folder.write("EDGE.SVL", record);
    read_project_file(p, folder / "EDGE.SVL");
    EXPECT_EQ(p.chimney.shape, 255);
}

TEST(project_file, the_layout_writes_every_field_where_the_reader_finds_it)
{
    const project_variables p = sample_project();
    const std::string expected = sample_record();
    std::string written(PROJECT_RECORD_SIZE, '\x55'); // bytes no field covers stay as they are
    // Writing the layout must reproduce the hand-checked record, and reading it back and
    // serialising again must give the same bytes.
    write_record(written.data(), project_record_layout(), p);
    EXPECT_EQ(written, expected);

    project_variables back;
    read_project_record(back, written, "BACK.SVL");
    EXPECT_EQ(project_record(back), expected);
}

namespace {

std::uint64_t bits(double v)
{
    // Compares by bit pattern, so -0.0, NaN and subnormals match only when stored exactly.
    return std::bit_cast<std::uint64_t>(v);
}

// Answers the next file question with a name, every later one as cancelled,
// and keeps what was asked and said.
struct scripted_question {
    explicit scripted_question(std::string name = {}) : answer(std::move(name)) {}
    std::string answer;
    bool replace = false; // the answer to "replace the file?"
    // Every question and message is kept so tests can count how often the user was asked and what
    // was said.
    std::vector<std::string> titles;
    std::vector<std::string> filters;
    std::vector<std::string> told;
    std::vector<std::string> confirmed;
    ask_project_file ask()
    {
        return [this](const project_file_question& q) {
            titles.emplace_back(q.title);
            filters.emplace_back(q.filter);
            // std::exchange hands out the name once and leaves the answer empty, so any later
            // question receives the empty string that means cancelled.
            return std::exchange(answer, {});
        };
    }
    project_save_dialog save_dialog()
    {
        // tell records each message shown. confirm records each yes/no question and answers it
        // with replace.
        return {.ask = ask(),
                .tell = [this](const std::string& message) { told.push_back(message); },
                .confirm = [this](const std::string& question) {
                    confirmed.push_back(question);
                    return replace;
                }};
    }
};

std::vector<std::string> files_in(const temp_folder& folder)
{
    std::vector<std::string> names;
    // Lists every regular file under the folder as a sorted relative path, so a test can compare
    // exactly what a save left behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), folder.path()).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(project_file, upcase_short_changes_only_a_to_z_and_cuts_to_130_characters)
{
    const std::string a_grave = "\xC3\xA0"; // one character, two bytes
    std::string graves;
    for (int i = 0; i < 131; ++i)
        graves += a_grave;
    struct upcase_case {
        std::string in;
        std::string out;
    };
    // Only ASCII a to z is upper-cased, and other bytes such as the two-byte à pass unchanged. The
    // cut counts characters: 131 'a' give 130 'A', and 131 à (262 bytes) keep their first 260
    // bytes.
    const upcase_case cases[] = {
        {"", ""},
        {"prova", "PROVA"},
        {"Mi-x_9 z.svl", "MI-X_9 Z.SVL"},
        {"citt" + a_grave, "CITT" + a_grave},
        {std::string(131, 'a'), std::string(130, 'A')},
        {graves, graves.substr(0, 260)},
    };
    for (const upcase_case& c : cases)
        EXPECT_EQ(upcase_short(c.in), c.out) << c.in;
}

TEST(project_file, save_applies_the_name_rules_to_the_file_name_only)
{
    struct name_case {
        const char* typed;
        std::vector<std::string> written; // files in the folder afterwards
    };
    // Only the file name is upper-cased, and .SVL is appended unless the name already ends in .svl
    // in any case. The 3-character minimum counts characters of the name as typed, so ".svl"
    // passes while "ab" and two à in four bytes are refused.
    const name_case cases[] = {
        {"prova", {"Sub Dir/PROVA.SVL"}},
        {"prova.svl", {"Sub Dir/PROVA.SVL"}},
        {"PROVA.Svl", {"Sub Dir/PROVA.SVL"}},
        {"abc", {"Sub Dir/ABC.SVL"}},
        {".svl", {"Sub Dir/.SVL"}},
        {"x.svl.bak", {"Sub Dir/X.SVL.BAK.SVL"}},
        {"citt\xC3\xA0", {"Sub Dir/CITT\xC3\xA0.SVL"}},
        {"ab", {}},
        {"\xC3\xA0\xC3\xA0", {}}, // two characters in four bytes
    };
    for (const name_case& c : cases) {
        temp_folder folder;
        std::filesystem::create_directory(folder / "Sub Dir");
        // The answer is a full path whose folder has a space and lower-case letters, to show the
        // folder part is kept as typed.
        scripted_question question((folder / "Sub Dir" / c.typed).string());
        EXPECT_EQ(save_project(sample_project(), question.save_dialog()), !c.written.empty()) << c.typed;
        EXPECT_EQ(files_in(folder), c.written) << c.typed;
        // A name too short is refused aloud and asked again (then cancelled here).
        const std::size_t asked = c.written.empty() ? 2 : 1;
        // Every file question uses the same title and filter. A refused name adds one message
        // about the 3-character minimum.
        EXPECT_EQ(question.titles,
                  std::vector<std::string>(asked, "il nome del file non deve avere l'estensione"));
        EXPECT_EQ(question.filters, std::vector<std::string>(asked, "progetti sovelo (*.svl)"));
        EXPECT_EQ(question.told.size(), asked - 1) << c.typed;
        for (const std::string& told : question.told)
            EXPECT_NE(told.find("almeno 3 caratteri"), std::string::npos) << told;
        // No file existed beforehand, so no replace question is asked.
        EXPECT_TRUE(question.confirmed.empty());
    }
}

TEST(project_file, replacing_a_file_asks_with_the_name_written)
{
    // With replace false the old 3-byte file is kept and the name is asked again, and the empty
    // second answer cancels. With replace true the file is overwritten with a full record.
    for (const bool replace : {false, true}) {
        temp_folder folder;
        folder.write("PROVA.SVL", "old");
        scripted_question question((folder / "prova").string());
        question.replace = replace;
        EXPECT_EQ(save_project(sample_project(), question.save_dialog()), replace);
        // The question names the upper-cased file written, not the lower-case name typed.
        EXPECT_EQ(question.confirmed, std::vector<std::string>{"Il file PROVA.SVL esiste già. Sostituirlo?"});
        EXPECT_EQ(question.titles.size(), replace ? 1u : 2u) << "a refusal asks for the name again";
        EXPECT_EQ(folder.read("PROVA.SVL").size(), replace ? PROJECT_RECORD_SIZE : 3u);
    }
}

TEST(project_file, a_cancelled_question_saves_and_loads_nothing)
{
    temp_folder folder;
    scripted_question cancelled;
    EXPECT_FALSE(save_project(sample_project(), cancelled.save_dialog()));
    project_variables p = sample_project();
    p.heat_input = 77;
    EXPECT_FALSE(load_project(p, cancelled.ask()));
    EXPECT_EQ(p.heat_input, 77);
    // Save and load each asked once and gave up on the empty answer.
    EXPECT_EQ(cancelled.filters.size(), 2u);
}

TEST(project_file, written_record_has_every_field_at_its_offset_and_zeros_elsewhere)
{
    const project_variables p = sample_project();
    // project_record_bytes gives the bytes a save writes.
    const std::string written = project_record_bytes(p);
    ASSERT_EQ(written.size(), PROJECT_RECORD_SIZE);
    const std::string expected = project_record(p); // unused bytes 0x55 there
    struct byte_range {
        std::size_t from, to;
    };
    const std::size_t locality_end = 241 + p.project_locality.size();
    // These are the ranges no field covers. The writer must zero them, while the reference record
    // holds 0x55 there. The locality gap begins right after the text in use (241 plus its length),
    // so the unused locality bytes must be zero too.
    const byte_range unused[] = {{4, 8}, {78, 80}, {locality_end, 280}, {320, 371}, {376, 384}};
    std::size_t at = 0;
    for (const byte_range& gap : unused) {
        // Between gaps, the written bytes must match the reference field for field. The last gap
        // ends at 384, so the whole record is covered.
        EXPECT_EQ(written.substr(at, gap.from - at), expected.substr(at, gap.from - at)) << "fields from " << at;
        EXPECT_EQ(written.substr(gap.from, gap.to - gap.from), std::string(gap.to - gap.from, '\0'))
            << "unused from " << gap.from;
        at = gap.to;
    }
}

TEST(project_file, save_and_load_give_back_every_stored_field_bit_for_bit)
{
    project_variables saved = sample_project();
    // Values whose bits a decimal round trip or a float conversion would change.
    saved.co2 = 0.1 + 0.2;
    // -0.0, the smallest subnormal, the largest finite double and NaN each catch a different lossy
    // conversion.
    saved.altitude = -0.0;
    saved.heat_input = 5e-324;
    saved.excess_air = 1.7976931348623157e308;
    saved.assumed_gas_temperature = 1.0 / 3;
    saved.pipe.effective_height = 1.4;
    saved.generator_outlet_area = std::numeric_limits<double>::quiet_NaN();
    saved.chimney.shape = 1;
    // 65535 in fuel and in a chimney slot checks that the largest 16-bit value survives the round
    // trip.
    saved.fuel = 65535;
    saved.discontinuity_choice[CHIMNEY_ROW][10] = 65535;
    saved.discontinuity_count[CHIMNEY_ROW][10] = 65535;
    saved.discontinuity_count[PIPE_ROW][1] = 1;
    // Thirty non-ASCII bytes fill the locality to its limit, and the length byte must then read
    // 30.
    set_project_locality(saved, std::string(30, '\xE8'));
    saved.reduction_isolated_2c = 1;
    saved.reduction_height_2c = 1;

    temp_folder folder;
    scripted_question question((folder / "roundtrip").string());
    ASSERT_TRUE(save_project(saved, question.save_dialog()));
    ASSERT_EQ(folder.read("ROUNDTRIP.SVL").size(), PROJECT_RECORD_SIZE);
    EXPECT_EQ(static_cast<unsigned char>(folder.read("ROUNDTRIP.SVL")[240]), 30);

    project_variables loaded;
    // loaded starts from defaults, plus values that stored fields must overwrite and unstored
    // fields must keep.
    set_default_project(loaded);
    loaded.mass_flow_given = 1;
    loaded.discontinuity_count[PIPE_ROW][2] = 3;
    loaded.cap_zeta = 0.8;
    // The save consumed the first answer, so the path is given again for the load's question.
    question.answer = (folder / "ROUNDTRIP.SVL").string();
    ASSERT_TRUE(load_project(loaded, question.ask()));

    // A project_number reaches a double either directly or through the pipe or chimney section.
    // field.of fetches it from each project, and the two are compared by bits.
    const auto same_double = [&](project_number field) { return bits(field.of(saved)) == bits(field.of(loaded)); };
    using p = project_variables;
    using s = section_state;
    const project_number stored_numbers[] = {
         {&p::co2}, {&p::altitude}, {&p::heat_input}, {&p::assumed_gas_temperature}, {&p::excess_air},
          {&p::mass_flow_kgh}, {&p::pipe, &s::zeta_sum}, {&p::chimney, &s::zeta_sum}, {&p::cap_pressure_loss},
          {&p::generator_pressure}, {&p::combustion_air_pressure}, {&p::pipe, &s::length}, {&p::chimney, &s::length},
          {&p::chimney, &s::effective_height}, {&p::pipe, &s::effective_height}, {&p::outdoor_temperature},
          {&p::pipe, &s::surrounding_temperature}, {&p::chimney, &s::surrounding_temperature},
          {&p::safety_factor_sh}, {&p::safety_factor_se}, {&p::pipe, &s::outdoor_share},
          {&p::chimney, &s::outdoor_share}, {&p::generator_outlet_area}};
    for (const project_number field : stored_numbers)
        EXPECT_TRUE(same_double(field));
    EXPECT_EQ(loaded.pipe.shape, saved.pipe.shape);
    EXPECT_EQ(loaded.chimney.shape, saved.chimney.shape);
    EXPECT_EQ(loaded.fuel, saved.fuel);
    EXPECT_EQ(loaded.pipe.code, saved.pipe.code);
    EXPECT_EQ(loaded.chimney.code, saved.chimney.code);
    // Slots run from 1 to DISCONTINUITY_SLOTS in both rows. Index 0 is not compared.
    for (int row : {PIPE_ROW, CHIMNEY_ROW})
        for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
            EXPECT_EQ(loaded.discontinuity_choice[row][slot], saved.discontinuity_choice[row][slot]) << row << slot;
            EXPECT_EQ(loaded.discontinuity_count[row][slot], saved.discontinuity_count[row][slot]) << row << slot;
        }
    EXPECT_EQ(loaded.project_locality, saved.project_locality);
    EXPECT_EQ(loaded.reduction_settlement_1c, saved.reduction_settlement_1c);
    EXPECT_EQ(loaded.reduction_isolated_2c, saved.reduction_isolated_2c);
    EXPECT_EQ(loaded.reduction_height_1c, saved.reduction_height_1c);
    EXPECT_EQ(loaded.reduction_height_2c, saved.reduction_height_2c);
    EXPECT_EQ(loaded.co2_given, saved.co2_given);
    // Not stored: kept as they were before the load.
    EXPECT_EQ(loaded.mass_flow_given, 1);
    EXPECT_EQ(loaded.cap_zeta, 0.8);
}

TEST(project_file, a_failing_load_changes_no_variable_and_says_why)
{
    temp_folder folder;
    std::string bad_shape = sample_record();
    put_word(bad_shape.data() + 2, 256); // the chimney shape, after the pipe shape
    folder.write("SHAPE.SVL", bad_shape);
    folder.write("SHORT.SVL", sample_record().substr(0, 100));
    struct failing_case {
        const char* file;
        const char* says;
    };
    const failing_case cases[] = {
        {"SHAPE.SVL", "forma della sezione 256"},
        {"SHORT.SVL", "100 byte invece di 384"},
        {"MISSING.SVL", "file o cartella inesistente"},
    };
    // Whatever the cause, load_project must leave every stored field as it was, unlike
    // read_project_file, which had already copied the fields before a bad shape.
    for (const failing_case& c : cases) {
        project_variables p;
        set_default_project(p);
        // The serialised defaults serve as a snapshot of every stored field before the attempt.
        const std::string before = project_record_bytes(p);
        scripted_question question((folder / c.file).string());
        const std::string error = error_text<io_error>([&] { load_project(p, question.ask()); });
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(project_record_bytes(p), before) << c.file;
    }
}

TEST(project_file, a_failing_save_names_the_file)
{
    temp_folder folder;
    // The folder "gone" does not exist, so the write fails. The error names the upper-cased file,
    // and nothing is created.
    scripted_question question((folder / "gone" / "prova").string());
    const std::string error = error_text<io_error>([&] { save_project(sample_project(), question.save_dialog()); });
    EXPECT_NE(error.find("PROVA.SVL"), std::string::npos) << error;
    EXPECT_TRUE(files_in(folder).empty());
}
