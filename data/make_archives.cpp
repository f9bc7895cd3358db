// Turns the readable CSV sources (UTF-8, one header line) into the three
// default archive files, written by the program's own archive writers, and
// ships the wall materials' list and the catalogue of flue products as they
// are, once the program's readers took them.
// Usage: make_archives SOURCE_FOLDER TARGET_FOLDER
#include "archives/archive_files.h"
#include "archives/wall_materials.h"
#include "en13384/catalogue.h"
#include "platform/file_io.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using fields = std::vector<std::string>;

// Data lines of a CSV file without quoting, header dropped.
std::vector<fields> read_csv(const std::filesystem::path& file)
{
    // Reading starts just past the first newline, so the header is skipped, and a file without a
    // newline gives no rows.
    const std::string text = read_file(file);
    std::vector<fields> rows;
    std::size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 < text.size()) {
        const std::size_t end = text.find('\n', start + 1);
        std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        // A CRLF line loses its CR, and empty lines are skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty()) {
            fields row;
            std::size_t from = 0;
            // Every comma splits, with no quoting: for example, "a,,b" gives the fields "a", ""
            // and "b".
            for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
                row.push_back(line.substr(from, comma - from));
            row.push_back(line.substr(from));
            rows.push_back(row);
        }
        start = end;
    }
    return rows;
}

void expect(bool ok, const std::string& what)
{
    // Every check in this tool reports a failure by throwing, which main catches and prints.
    if (!ok)
        throw std::runtime_error(what);
}

ansi_string checked_name(const std::string& utf8, std::size_t capacity)
{
    // The round trip back to UTF-8 must give the same text, which refuses any name with a
    // character cp1252 cannot hold; a name longer than capacity in cp1252 bytes is refused too.
    const ansi_string name = utf8_to_cp1252(utf8);
    expect(name.size() <= capacity && cp1252_to_utf8(name) == utf8, "nome non valido: " + utf8);
    return name;
}

void build_flue(const std::filesystem::path& from, const std::filesystem::path& to)
{
    archive_tables tables;
    int circular = 0, rectangular = 0;
    for (const fields& f : read_csv(from / "flue_sections.csv")) {
        expect(f.size() == 7, "flue_sections.csv: riga di " + std::to_string(f.size()) + " campi");
        const bool is_circular = f[0] == "circular";
        expect(is_circular || f[0] == "rectangular", "forma sconosciuta: " + f[0]);
        // Circular sections take indices 1 to RECT_SECTION_OFFSET and rectangular ones the
        // following indices, each counted in file order; for example, the second rectangular row
        // goes to RECT_SECTION_OFFSET + 2.
        const int k = is_circular ? ++circular : RECT_SECTION_OFFSET + ++rectangular;
        // This is checked after the count goes up, so a count over the offset is refused before
        // its row is written.
        expect(circular <= RECT_SECTION_OFFSET && rectangular <= RECT_SECTION_OFFSET, "troppe sezioni");
        auto& row = tables.flue_archive[k];
        row.name = checked_name(f[1], FLUE_NAME_SIZE);
        row.size_a = read_number(f[2]);
        row.size_b = read_number(f[3]);
        row.wall_thickness = read_number(f[4]);
        row.thermal_resistance = read_number(f[5]);
        row.roughness = read_number(f[6]);
    }
    save_flue_archive(tables, to / FLUE_ARCHIVE_FILE);
}

void build_discontinuities(const std::filesystem::path& from, const std::filesystem::path& to)
{
    archive_tables tables;
    int k = 0;
    for (const fields& f : read_csv(from / "discontinuities.csv")) {
        // The check runs before ++k, so at most DISCONTINUITY_ARCHIVE_SIZE rows fit, at indices 1
        // to that size.
        expect(f.size() == 2 && k < DISCONTINUITY_ARCHIVE_SIZE, "discontinuities.csv: riga non valida");
        auto& row = tables.discontinuity_archive[++k];
        row.name = checked_name(f[0], DISCONTINUITY_NAME_SIZE);
        row.coefficient = read_number(f[1]);
    }
    save_discontinuity_archive(tables, to / DISCONTINUITY_ARCHIVE_FILE);
}

void build_climate(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::vector<climate_entry> rows;
    for (const fields& f : read_csv(from / "climate.csv")) {
        expect(f.size() == 3 && rows.size() < CLIMATE_ARCHIVE_SIZE, "climate.csv: riga non valida");
        // Each row holds a locality name followed by two numbers, in the file's column order.
        rows.push_back({checked_name(f[0], LOCALITY_SIZE), read_number(f[1]), read_number(f[2])});
    }
    write_file_atomic(to / CLIMATE_ARCHIVE_FILE, climate_file_text(rows.data(), rows.size()));
}

void build_wall_materials(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::filesystem::path source = from / "wall_materials.csv";
    // The program's own reader checks the file and must find at least one material; the file is
    // then copied byte for byte.
    expect(!read_wall_materials(source).empty(), "wall_materials.csv: nessun materiale");
    write_file_atomic(to / WALL_MATERIALS_FILE, read_file(source));
}

void build_catalogue(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::filesystem::path source = from / "product_catalogue.csv";
    // The reader is run only to check the file, and its result is discarded; any error it throws
    // stops the tool before the copy.
    en13384::read_catalogue(source);
    write_file_atomic(to / en13384::CATALOGUE_FILE, read_file(source));
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2 and a build failure with 1.
    if (argc != 3) {
        std::cerr << "uso: make_archives CARTELLA_CSV CARTELLA_ARCHIVI\n";
        return 2;
    }
    try {
        // The target folder is created first, so the files can be written into it.
        std::filesystem::create_directories(argv[2]);
        // The files are built in this order; an error stops the builds after it, and files already
        // written stay in place.
        build_flue(argv[1], argv[2]);
        build_discontinuities(argv[1], argv[2]);
        build_climate(argv[1], argv[2]);
        build_wall_materials(argv[1], argv[2]);
        build_catalogue(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_archives: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
