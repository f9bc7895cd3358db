/*
 * Checks the readers and writers of the fixed-size binary archives, the comma-separated climate
 * lines and the wall-material CSV. Each test writes hand-built bytes or text into a temporary
 * folder and loads them into a fresh archive_tables, or saves tables and inspects the bytes. A
 * flue file holds 200 records of 72 bytes, 14400 bytes in all. A discontinuity file holds 100
 * records of 64 bytes, 6400 bytes in all. Each record starts with a length byte and a
 * fixed-capacity name. Failures are expected as io_error, whose text, caught through error_text,
 * names the file and the record or line.
 */
#include "archives/archive_files.h"
#include "archives/wall_materials.h"
#include "platform/file_io.h"

#include "error_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

// Little-endian bytes of a double, written out by hand for the checks.
const std::string BYTES_180 = std::string("\x00\x00\x00\x00\x00\x80\x66\x40", 8);  // 180.0
const std::string BYTES_0_5 = std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8);  // 0.5
const std::string BYTES_1000 = std::string("\x00\x00\x00\x00\x00\x40\x8F\x40", 8); // 1000.0

// A new, value-initialized set of tables for each test, so rows never set stay empty.
std::unique_ptr<archive_tables> fresh_tables() { return std::make_unique<archive_tables>(); }

// Builds one 72-byte flue record. The name (which carries its own length byte) goes at 0, size_a
// at 32, zeros at 40 and 48, 0.5 at 56 and roughness at 64; every byte not replaced keeps the 0x55
// filler.
std::string flue_record(const std::string& name_field, const std::string& size_a, const std::string& roughness)
{
    std::string r(FLUE_RECORD_SIZE, '\x55'); // remnants in unused bytes must not matter
    r.replace(0, name_field.size(), name_field);
    r.replace(32, 8, size_a);
    r.replace(40, 8, std::string(8, '\0'));
    r.replace(48, 8, std::string(8, '\0'));
    r.replace(56, 8, BYTES_0_5);
    r.replace(64, 8, roughness);
    return r;
}

std::string flue_file(int records)
{
    std::string bytes;
    for (int k = 1; k <= records; ++k)
        bytes += flue_record(std::string("\x06Inox ") + std::to_string(k % 10), BYTES_180, BYTES_1000);
    return bytes;
}

} // namespace

TEST(flue_archive_file, reads_fields_at_their_offsets)
{
    temp_folder folder;
    std::string bytes = flue_file(FLUE_ARCHIVE_SIZE);
    // Record index 3 is row 4. Its length byte of 4 admits only the four name characters, so the
    // trailing "xxxx" must not reach the loaded name.
    bytes.replace(72 * 3, 72, flue_record(std::string("\x04") + "Gr\xE8s" + "xxxx", BYTES_180, BYTES_1000));
    folder.write("c.dat", bytes);

    auto tables = fresh_tables();
    load_flue_archive(*tables, folder / "c.dat");
    const auto& row4 = tables->flue_archive[4];
    EXPECT_EQ(row4.name, "Gr\xE8s");
    EXPECT_EQ(row4.size_a, 180.0);
    EXPECT_EQ(row4.size_b, 0.0);
    EXPECT_EQ(row4.thermal_resistance, 0.5);
    EXPECT_EQ(row4.roughness, 1000.0);
    EXPECT_EQ(tables->flue_archive[200].name, "Inox 0");
}

TEST(flue_archive_file, writes_all_records_with_zeros_in_unused_bytes)
{
    temp_folder folder;
    auto tables = fresh_tables();
    tables->flue_archive[4] = {.name = "Inox DN500", .size_a = 180.0, .size_b = 0.0, .wall_thickness = 0.0,
                               .thermal_resistance = 0.5, .roughness = 1000.0};
    save_flue_archive(*tables, folder / "c.dat");

    const std::string bytes = folder.read("c.dat");
    // 200 records of 72 bytes each.
    ASSERT_EQ(bytes.size(), 14400u);
    const std::string r = bytes.substr(72 * 3, 72);
    // The length byte 0x0A is 10, the length of "Inox DN500". The 21 bytes after the name, up to
    // offset 32, must be written as zeros.
    EXPECT_EQ(r.substr(0, 11), "\x0AInox DN500");
    EXPECT_EQ(r.substr(11, 21), std::string(21, '\0'));
    EXPECT_EQ(r.substr(32, 8), BYTES_180);
    EXPECT_EQ(r.substr(56, 8), BYTES_0_5);
    EXPECT_EQ(r.substr(64, 8), BYTES_1000);
    // An empty row is a record of zeros.
    EXPECT_EQ(bytes.substr(0, 72), std::string(72, '\0'));
    // Row 200 starts at 72 * 199 = 14328 and is the last record in the file.
    EXPECT_EQ(bytes.substr(72 * 199), std::string(72, '\0'));
}

TEST(flue_archive_file, one_record_short_fails_after_row_199)
{
    temp_folder folder;
    // 199 whole records plus 71 bytes of a 200th, so reading record 200 must fail.
    folder.write("c.dat", flue_file(FLUE_ARCHIVE_SIZE - 1) + std::string(71, '\x01'));
    auto tables = fresh_tables();
    tables->flue_archive[200].name = "prima";
    const std::string message = error_text<io_error>([&] { load_flue_archive(*tables, folder / "c.dat"); });
    EXPECT_NE(message.find("c.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("200"), std::string::npos) << message;
    // Rows read before the failure stay replaced, while row 200 keeps the value set before the
    // load.
    EXPECT_EQ(tables->flue_archive[199].size_a, 180.0);
    EXPECT_EQ(tables->flue_archive[200].name, "prima");
}

TEST(flue_archive_file, length_byte_above_capacity_counts_as_capacity)
{
    temp_folder folder;
    // The name capacity is 30, so a length byte of 31, 200 or 255 yields 30 characters each time.
    for (const int length : {31, 200, 255}) {
        std::string bytes = flue_file(FLUE_ARCHIVE_SIZE);
        bytes[0] = static_cast<char>(length);
        folder.write("c.dat", bytes);
        auto tables = fresh_tables();
        load_flue_archive(*tables, folder / "c.dat");
        EXPECT_EQ(tables->flue_archive[1].name.size(), 30u) << int(length);
    }
}

TEST(flue_archive_file, round_trip_keeps_every_bit)
{
    temp_folder folder;
    auto tables = fresh_tables();
    // The values are chosen to expose any bit loss: a fraction with no exact binary form, a huge
    // value, negative zero and the smallest subnormal.
    tables->flue_archive[1] = {.name = "a", .size_a = 0.1, .size_b = 1e300, .wall_thickness = -0.0,
                               .thermal_resistance = 5e-324, .roughness = 1.0 / 3};
    tables->flue_archive[156] = {.name = std::string(30, 'z'), .size_a = 600, .size_b = 850, .wall_thickness = 125,
                                 .thermal_resistance = 0.23, .roughness = 5000};
    save_flue_archive(*tables, folder / "c.dat");
    auto back = fresh_tables();
    load_flue_archive(*back, folder / "c.dat");
    for (int k : {1, 156}) {
        EXPECT_EQ(back->flue_archive[k].name, tables->flue_archive[k].name);
        // Compares the raw 8 bytes of size_a, so a value that is equal under == but differs in its
        // bits would still fail.
        EXPECT_EQ(std::memcmp(&back->flue_archive[k].size_a, &tables->flue_archive[k].size_a, 8), 0);
        EXPECT_EQ(back->flue_archive[k].thermal_resistance, tables->flue_archive[k].thermal_resistance);
        EXPECT_EQ(back->flue_archive[k].roughness, tables->flue_archive[k].roughness);
        // == treats -0.0 and 0.0 as equal, so the sign bit is compared separately.
        EXPECT_TRUE(std::signbit(back->flue_archive[k].wall_thickness) ==
                    std::signbit(tables->flue_archive[k].wall_thickness));
    }
}

TEST(discontinuity_archive_file, layout_of_a_record)
{
    temp_folder folder;
    auto tables = fresh_tables();
    // A 60-character name exceeds the discontinuity name capacity of 50.
    tables->discontinuity_archive[2] = {std::string(60, 'c'), 0.5};
    save_discontinuity_archive(*tables, folder / "d.dat");
    const std::string bytes = folder.read("d.dat");
    // 100 records of 64 bytes each.
    ASSERT_EQ(bytes.size(), 6400u);
    const std::string r = bytes.substr(64, 64);
    EXPECT_EQ(static_cast<unsigned char>(r[0]), 50); // cut to its capacity
    EXPECT_EQ(r.substr(1, 50), std::string(50, 'c'));
    // Bytes 51 to 55 lie between the 50-character name and the coefficient at 56, and are written
    // as zeros.
    EXPECT_EQ(r.substr(51, 5), std::string(5, '\0'));
    EXPECT_EQ(r.substr(56, 8), BYTES_0_5);

    // Reading hand-made bytes: length 255 counts as 50, coefficient at offset 56.
    std::string record(64, '\x11');
    record[0] = '\xFF';
    record.replace(56, 8, BYTES_180);
    // Starts from the saved file, so row 2 below still reads the 0.5 written above.
    std::string file = bytes;
    file.replace(0, 64, record);
    folder.write("d.dat", file);
    auto back = fresh_tables();
    load_discontinuity_archive(*back, folder / "d.dat");
    EXPECT_EQ(back->discontinuity_archive[1].name, std::string(50, '\x11'));
    EXPECT_EQ(back->discontinuity_archive[1].coefficient, 180.0);
    EXPECT_EQ(back->discontinuity_archive[2].coefficient, 0.5);
}

TEST(discontinuity_archive_file, empty_and_missing_files_fail_with_their_name)
{
    temp_folder folder;
    folder.write("d.dat", "");
    auto tables = fresh_tables();
    // An empty file fails on its first record, and the message says so.
    EXPECT_NE(error_text<io_error>([&] { load_discontinuity_archive(*tables, folder / "d.dat"); }).find("record 1"),
              std::string::npos);
    const std::string missing = error_text<io_error>([&] { load_discontinuity_archive(*tables, folder / "none.dat"); });
    EXPECT_NE(missing.find("none.dat"), std::string::npos) << missing;
}

// Random content of every length must load or fail cleanly (the sanitizer build checks the bounds).
TEST(archive_files, random_bytes_never_read_out_of_bounds)
{
    temp_folder folder;
    std::mt19937 random(1234);
    auto tables = fresh_tables();
    // The sizes sit on both sides of each record and whole-file size. The tables are reused, so
    // each load runs over rows left by the earlier ones.
    for (const std::size_t size : {0u, 1u, 63u, 64u, 71u, 72u, 6399u, 6400u, 6401u, 14399u, 14400u, 20000u}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        folder.write("r.dat", bytes);
        const bool flue_ok = error_text<io_error>([&] { load_flue_archive(*tables, folder / "r.dat"); }).empty();
        const bool disc_ok = error_text<io_error>([&] { load_discontinuity_archive(*tables, folder / "r.dat"); }).empty();
        // Bytes beyond the last record are ignored: 20000 bytes must load just as 14400 do.
        EXPECT_EQ(flue_ok, size >= 14400) << size;
        EXPECT_EQ(disc_ok, size >= 6400) << size;
        // Called outside error_text, so any exception fails the test. Whatever the bytes, no
        // locality may exceed 30 characters.
        load_climate_archive(*tables, folder / "r.dat");
        for (const auto& row : tables->climate_archive)
            EXPECT_LE(row.locality.size(), 30u);
    }
}

TEST(climate_line, splits_by_the_first_two_commas)
{
    struct case_t { const char* line; const char* locality; double altitude, temperature; };
    const case_t cases[] = {
        {"Agrigento,230,3", "Agrigento", 230, 3},
        {"Bolzano, 262 , -15", "Bolzano", 262, -15},
        {"Vicenza,20", "Vicenza", 0, 20},              // a single comma: altitude 0
        {"senza virgole 12", "", 0, 0},                 // no comma: empty locality
        {"12.5", "", 0, 12.5},                          // the whole line is the temperature
        {",,", "", 0, 0},
        {"", "", 0, 0},
        {"Aosta,583,-10,ignorato", "Aosta", 583, -10}, // third comma ends the number
        {"Citt\xE0,abc,-x", "Citt\xE0", 0, 0},          // non-numeric fields give 0
        {" Spazio ,1e2,2.5", " Spazio ", 100, 2.5},     // locality not trimmed
    };
    for (const auto& c : cases) {
        const climate_entry e = parse_climate_line(c.line);
        EXPECT_EQ(e.locality, c.locality) << c.line;
        EXPECT_EQ(e.altitude, c.altitude) << c.line;
        EXPECT_EQ(e.winter_temperature, c.temperature) << c.line;
    }
}

TEST(climate_line, long_fields)
{
    // A 40-character locality is cut to its capacity of 30.
    EXPECT_EQ(parse_climate_line(std::string(40, 'L') + ",1,2").locality, std::string(30, 'L'));
    // The second comma is looked for only in the first 130 characters after the first.
    const climate_entry far = parse_climate_line("X," + std::string(130, ' ') + "7,9");
    // The first comma is at index 1 and the next at index 133, which is 132 characters after it.
    // That is beyond the 130 searched, so only one comma counts.
    EXPECT_EQ(far.altitude, 0);
    EXPECT_EQ(far.winter_temperature, 7); // everything after the first comma
}

TEST(climate_archive_file, keeps_200_lines_and_accepts_both_line_ends)
{
    temp_folder folder;
    std::string text;
    // 250 lines, with odd lines ending in CR LF and even ones in LF. Only rows 1 to 200 have room.
    for (int i = 1; i <= 250; ++i)
        text += "L" + std::to_string(i) + "," + std::to_string(i) + ",-" + std::to_string(i % 7) +
                (i % 2 ? "\r\n" : "\n");
    folder.write("t.txt", text);
    auto tables = fresh_tables();
    load_climate_archive(*tables, folder / "t.txt");
    EXPECT_EQ(tables->climate_archive[1].locality, "L1");
    EXPECT_EQ(tables->climate_archive[2].locality, "L2");
    EXPECT_EQ(tables->climate_archive[200].locality, "L200");
    EXPECT_EQ(tables->climate_archive[200].altitude, 200);
    EXPECT_EQ(tables->climate_archive[200].winter_temperature, -4);
}

TEST(climate_archive_file, empty_lines_count_and_later_rows_keep_their_content)
{
    temp_folder folder;
    // The blank middle line takes row 2, and the last line has no line end.
    folder.write("t.txt", "A,1,2\r\n\r\nC,3,4");
    auto tables = fresh_tables();
    tables->climate_archive[4].locality = "vecchia";
    load_climate_archive(*tables, folder / "t.txt");
    EXPECT_EQ(tables->climate_archive[1].locality, "A");
    EXPECT_EQ(tables->climate_archive[2].locality, "");
    EXPECT_EQ(tables->climate_archive[3].locality, "C");
    EXPECT_EQ(tables->climate_archive[3].winter_temperature, 4);
    // Row 4 has no line in the file and keeps its earlier content, so rows past the text are not
    // cleared.
    EXPECT_EQ(tables->climate_archive[4].locality, "vecchia");
}

TEST(climate_archive_file, written_text_reads_back)
{
    const climate_entry rows[] = {{"Forl\xEC", 34, -5}, {"Bari", 5, 0.5}};
    // Fields are joined by commas with the shortest number form, and each row ends with CR LF.
    EXPECT_EQ(climate_file_text(rows, 2), "Forl\xEC,34,-5\r\nBari,5,0.5\r\n");
}

TEST(wall_materials_file, reads_each_line_with_its_source_whole_and_names_a_bad_line)
{
    temp_folder folder;
    // A header line, a quoted source that holds a comma, a blank line and a plain row.
    folder.write("m.csv", "name,conductivity_w_mk,source\r\n"
                          "Acciaio inossidabile austenitico,17,\"EN ISO 10456:2007, prospetto 3\"\r\n"
                          "\r\n"
                          "Lana minerale,0.06,stima\r\n");
    const std::vector<wall_material> read = read_wall_materials(folder / "m.csv");
    // Neither the header nor the blank line yields a material.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Acciaio inossidabile austenitico");
    EXPECT_EQ(read[0].conductivity_w_mk, 17);
    EXPECT_EQ(read[0].source, "EN ISO 10456:2007, prospetto 3");
    EXPECT_EQ(read[1].conductivity_w_mk, 0.06);
    EXPECT_EQ(read[1].source, "stima");

    // Each bad line in turn: a missing field, a conductivity that is non-numeric, zero, negative
    // or followed by a space, an empty name and an empty source.
    for (const char* bad : {"Acciaio,50", "Acciaio,cinquanta,EN ISO 10456", "Acciaio,0,EN ISO 10456",
                            "Acciaio,-50,EN ISO 10456", "Acciaio,50 ,EN ISO 10456", ",50,EN ISO 10456", "Acciaio,50,"}) {
        folder.write("bad.csv", std::string("name,conductivity_w_mk,source\nLana minerale,0.06,stima\n") + bad + "\n");
        try {
            read_wall_materials(folder / "bad.csv");
            ADD_FAILURE() << bad << " was read";
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.csv\", riga 3: "), std::string::npos) << e.what();
        }
    }
}
