// Hostile names, files and limits met by both commands that write files: a
// run that cannot write everything writes nothing, replaces nothing, leaves
// no temporary behind and says what is wrong in a message that stays short.
#include "archives/archive_files.h"
#include "calc/project.h"
#include "platform/file_io.h"

#include "command_output.h"
#include "project_record.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Old content seeded into the outputs before each case; reading it back afterwards proves the run
// replaced nothing.
const std::string OLD = "vecchio";

// The start and the end of a name too long for a message, as messages shorten it.
std::string shortened(const std::string& name)
{
    // Keeps the first and last 100 characters around an ellipsis; the name must be at least 200
    // characters long, as the 300-character names used here are.
    return name.substr(0, 100) + "…" + name.substr(name.size() - 100);
}

std::string nested(std::size_t levels)
{
    // Only opening brackets, never closed: the reader must refuse at the depth limit without
    // walking the whole text, whatever the count.
    return std::string(levels, '[');
}

// The gas example with one text replaced (it must be there).
std::string gas_with(const std::string& from, const std::string& to)
{
    std::string project = read_file(std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json");
    const std::size_t at = project.find(from);
    // EXPECT rather than ASSERT so the helper can still return; when from is absent the case fails
    // and the project goes through unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? project : project.replace(at, from.size(), to);
}

std::string project_with(const std::function<void(project_variables&)>& change)
{
    // Starts from the default project so only the one changed field is out of range;
    // project_record writes it as an .SVL record for report.
    project_variables p;
    set_default_project(p);
    change(p);
    return project_record(p);
}

class cli_hostile : public testing::Test {
protected:
    // Every case finds both archive files, P.SVL for the report command and P.json for the en13384
    // command.
    void SetUp() override
    {
        for (const char* name : {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE})
            fs::copy_file(fs::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
        fs::copy_file(SOVELO_EXAMPLE_PROJECT, folder / "P.SVL");
        fs::copy_file(std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json", folder / "P.json");
    }
    temp_folder folder;
};

} // namespace

TEST_F(cli_hostile, every_output_or_none_and_short_whole_messages)
{
    const std::string cli = shell_quoted(SOVELO_CLI);
    const std::string long_name(300, 'n');
    // Anchors in the gas example where hostile text is spliced in: the opening of the connector's
    // zetas list and the opening of the notes string.
    const std::string chimney_zetas = "\"zetas\": [";
    const std::string notes = "\"notes\": \"";
    struct hostile_case {
        std::string name;
        std::string args;
        std::function<void()> prepare; // the files the case needs beside the projects
        int exit_code;
        // Text that must appear in standard error; it is empty for the size-limit cases, and an
        // empty search always succeeds.
        std::string in_err;
    } const cases[] = {
        // A name beyond the system's limit: the real name, shortened in the middle.
        {"long RTF name, en13384", "en13384 --rtf " + long_name + ".rtf --pdf R.rtf P.json", {}, 2,
         "Impossibile scrivere il file \"" + shortened(long_name + ".rtf") + "\": nome del file troppo lungo"},
        {"long PDF name, en13384", "en13384 --rtf R.rtf --pdf " + long_name + ".pdf P.json", {}, 2,
         "Impossibile scrivere il file \"" + shortened(long_name + ".pdf") + "\": nome del file troppo lungo"},
        {"long RTF name, report", "report --rtf " + long_name + ".rtf --pdf R.rtf P.SVL", {}, 2,
         "Impossibile scrivere il file \"" + shortened(long_name + ".rtf") + "\": nome del file troppo lungo"},
        {"long PDF name, report", "report --rtf R.rtf --pdf " + long_name + ".pdf P.SVL", {}, 2,
         "Impossibile scrivere il file \"" + shortened(long_name + ".pdf") + "\": nome del file troppo lungo"},
        {"long charts folder, en13384", "en13384 --charts " + long_name + " P.json", {}, 2,
         "Impossibile creare la cartella " + shortened(long_name) + ": nome del file troppo lungo"},
        {"long charts folder, charts", "charts " + long_name, {}, 2,
         "Impossibile creare la cartella " + shortened(long_name) + ": nome del file troppo lungo"},
        // Nesting: refused where it passes the depth a project can have, whatever the depth.
        {"nested 1e5 in the root", "en13384 D.json", [&] { folder.write("D.json", nested(100000)); }, 2,
         "D.json: [0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli alla "
         "riga 1, colonna 17"},
        {"nested 1e6 in the root", "en13384 D.json", [&] { folder.write("D.json", nested(1000000)); }, 2,
         "D.json: [0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli"},
        {"nested 1e5 in zetas", "en13384 D.json",
         [&] { folder.write("D.json", gas_with(chimney_zetas, "\"zetas\": " + nested(100000))); }, 2,
         "D.json: connector[0].zetas[0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli"},
        {"nested 1e6 in zetas, suggest", "en13384 --suggest D.json",
         [&] { folder.write("D.json", gas_with(chimney_zetas, "\"zetas\": " + nested(1000000))); }, 2,
         "connector[0].zetas[0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli"},
        {"nested 1e5 in notes", "en13384 D.json",
         [&] { folder.write("D.json", gas_with(notes, "\"notes\": " + nested(100000) + "\"")); }, 2,
         "project.notes[0][0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli"},
        {"nested 1e6 in notes", "en13384 D.json",
         [&] { folder.write("D.json", gas_with(notes, "\"notes\": " + nested(1000000) + "\"")); }, 2,
         "project.notes[0][0][0][0][0][0][0][0][0][0][0][0][0][0]: liste e oggetti annidati oltre 16 livelli"},
        // Wide rather than deep: refused at the count no project reaches.
        {"a million values", "en13384 D.json",
         [&] {
             // A million zeros, each with a comma. The expected refusal at index 999959, below a
             // million, shows the limit counts values across the whole file, not only in this
             // list.
             std::string zetas = "\"zetas\": [";
             for (int i = 0; i < 1000000; ++i)
                 zetas += "0,";
             folder.write("D.json", gas_with(chimney_zetas, zetas));
         },
         2, "D.json: connector[0].zetas[999959]: il file ha più di 1000000 valori"},
        {"65 keys", "en13384 D.json",
         [&] {
             // Keys k0 to k64 turn notes into an object; the 65th key, k64, passes the 64-key
             // limit. The closing "x": " makes the rest of the original notes text read as that
             // key's string value.
             std::string keys = "\"notes\": {";
             for (int i = 0; i < 65; ++i)
                 keys += "\"k" + std::to_string(i) + "\": 0, ";
             folder.write("D.json", gas_with(notes, keys + "\"x\": \""));
         },
         2, "D.json: project.notes.k64: l'oggetto ha più di 64 chiavi"},
        // A folder or a device last: checked before the earlier output takes its place.
        {"folder last, en13384", "en13384 --rtf R.rtf --pdf ADIR P.json", [&] { fs::create_directory(folder / "ADIR"); },
         2, "Impossibile scrivere il file \"ADIR\": è una cartella, non un file"},
        {"folder last, report", "report --rtf R.rtf --pdf ADIR P.SVL", [&] { fs::create_directory(folder / "ADIR"); }, 2,
         "Impossibile scrivere il file \"ADIR\": è una cartella, non un file"},
        {"device last, en13384", "en13384 --rtf R.rtf --pdf DEV P.json",
         [&] { fs::create_symlink("/dev/full", folder / "DEV"); }, 2,
         "Impossibile scrivere il file \"DEV\": spazio esaurito sul disco"},
        {"device last, report", "report --rtf R.rtf --pdf DEV P.SVL",
         [&] { fs::create_symlink("/dev/full", folder / "DEV"); }, 2,
         "Impossibile scrivere il file \"DEV\": spazio esaurito sul disco"},
        {"folder last, profile charts", "en13384 --charts R P.json",
         [&] { fs::create_directories(folder / "R" / "temperature_profile_lowest.svg"); }, 2,
         "Impossibile scrivere il file \"R/temperature_profile_lowest.svg\": è una cartella"},
        {"device last, profile charts", "en13384 --charts R P.json",
         [&] { fs::create_symlink("/dev/full", folder / "R" / "temperature_profile_lowest.svg"); }, 2,
         "Impossibile scrivere il file \"R/temperature_profile_lowest.svg\": spazio esaurito sul disco"},
        {"folder last, property charts", "charts R",
         [&] { fs::create_directories(folder / "R" / "supply_pressure_chart.svg"); }, 2,
         "Impossibile scrivere il file \"R/supply_pressure_chart.svg\": è una cartella"},
        {"device last, property charts", "charts R",
         [&] { fs::create_symlink("/dev/full", folder / "R" / "supply_pressure_chart.svg"); }, 2,
         "Impossibile scrivere il file \"R/supply_pressure_chart.svg\": spazio esaurito sul disco"},
        // One file named twice: one output would replace the other.
        {"one file twice, en13384", "en13384 --rtf R.rtf --pdf ./R.rtf P.json", {}, 2,
         "--rtf e --pdf indicano lo stesso file \"./R.rtf\""},
        {"one new file twice, report", "report --rtf N.out --pdf N.out P.SVL", {}, 2,
         "--rtf e --pdf indicano lo stesso file \"N.out\""},
        // The file-size limit ends the run as an end signal does, without a temporary left.
        {"size limit, en13384", "(ulimit -f 4; exec " + cli + " en13384 --rtf R.rtf P.json)", {}, 128 + SIGXFSZ, ""},
        {"size limit, report PDF", "(ulimit -f 4; exec " + cli + " report --pdf R.rtf P.SVL)", {}, 128 + SIGXFSZ, ""},
        // Figures refused for their range never read as lying inside it, and stay short.
        {"301 digits, en13384", "en13384 D.json",
         [&] { folder.write("D.json", gas_with("\"heat_output_kw\": 24", "\"heat_output_kw\": 1" + std::string(300, '0'))); },
         2, "Apparecchio, carico nominale, potenza utile: deve essere maggiore di 0 e al più 100000 kW (è 1,00·10³⁰⁰) "
            "(nominal.heat_output_kw)\n"},
        {"just above, en13384", "en13384 D.json",
         [&] { folder.write("D.json", gas_with("\"efficiency_percent\": 92", "\"efficiency_percent\": 120.0000001")); },
         2, "Apparecchio, carico nominale, rendimento: deve essere maggiore di 0 e al più 120 % (è 120,0000001) "
            "(nominal.efficiency_percent)\n"},
        {"just above, report", "report S.SVL",
         [&] { folder.write("S.SVL", project_with([](project_variables& p) { p.chimney.outdoor_share = 100.00195; })); },
         1, "il dato \"frazione camino esterna\" vale 100.002: deve essere compreso fra 0 e 100 %."},
        {"just below, report", "report S.SVL",
         [&] { folder.write("S.SVL", project_with([](project_variables& p) { p.pipe.outdoor_share = -0.0001; })); },
         1, "il dato \"frazione canale fumo esterna\" vale -0.0001: deve essere compreso fra 0 e 100 %."},
        {"301 digits, report", "report S.SVL",
         [&] { folder.write("S.SVL", project_with([](project_variables& p) { p.pipe.length = -1e300; })); }, 1,
         "il dato \"lunghezza canale di fumo\" vale -1.00e300: deve essere maggiore di 0."},
    };
    for (const hostile_case& c : cases) {
        // Each case starts with old content in R.rtf and in two files in R, one from each set of
        // charts, so a replacement by either command shows up.
        folder.write("R.rtf", OLD);
        fs::create_directory(folder / "R");
        folder.write("R/pressure_profile_nominal.svg", OLD);
        folder.write("R/mass_flow_chart.svg", OLD);
        // Runs after R exists, so cases can plant folders and symlinks inside it.
        if (c.prepare)
            c.prepare();
        const command_result r =
            run_in(folder.path().string(), c.args.starts_with("(") ? c.args : cli + " " + c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << c.name << "\n" << r.err.substr(0, 2000);
        // Messages stay under 1000 bytes even for a million nesting levels and 300-character
        // names.
        EXPECT_LT(r.err.size(), 1000u) << c.name;
        // A sanitizer report on standard error fails the case even when the exit code matches.
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        // Nothing written, nothing replaced, nothing left behind.
        EXPECT_EQ(folder.read("R.rtf"), OLD) << c.name;
        EXPECT_EQ(folder.read("R/pressure_profile_nominal.svg"), OLD) << c.name;
        EXPECT_EQ(folder.read("R/mass_flow_chart.svg"), OLD) << c.name;
        // Collects temporaries (.tmp-), files starting with the long name, any PDF, N.out, and any
        // regular file in R beyond the two seeded ones; folders and symlinks in R pass, because
        // some cases plant them on purpose.
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            if (const std::string name = entry.path().filename().string();
                name.find(".tmp-") != std::string::npos || name.starts_with(long_name.substr(0, 100)) ||
                name.ends_with(".pdf") || name == "N.out" ||
                (entry.path().parent_path() == folder / "R" && name != "pressure_profile_nominal.svg" &&
                 name != "mass_flow_chart.svg" && !entry.is_directory() && !entry.is_symlink()))
                left.push_back(entry.path().string());
        EXPECT_EQ(left, std::vector<std::string>{}) << c.name;
        // Clears what the cases may have made so the next case starts from the SetUp state; R is
        // made again at the top of the loop.
        for (const char* made : {"ADIR", "DEV", "D.json", "S.SVL"})
            fs::remove_all(folder / made);
        fs::remove_all(folder / "R");
    }
}
