/*
 * Runs the sovelo-cli program as a child process in a fresh temporary folder that holds copies of
 * both archives and the example project. It checks the exit code, standard output, standard error
 * and any files written. The cli fixture copies those inputs in SetUp, and its run helper executes
 * the program with that folder as the working directory. The tests cover the example report
 * against a hand-checked reference, RTF and PDF output, argument errors, the order in which
 * archive folders are searched, refusal to overwrite inputs, non-finite values and unusual output
 * targets. Exit code 0 means success, 1 a stopped calculation, and 2 a usage, file or output
 * error.
 */
#include "archives/archive_files.h"
#include "calc/project.h"
#include "calc/project_file.h"
#include "calc/report.h"
#include "platform/file_io.h"

#include "command_output.h"
#include "project_record.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class cli : public testing::Test {
protected:
    // Every test starts with both archives and ESEMPIO.SVL in the working folder, so the archives
    // are found in the current folder unless a test removes them.
    void SetUp() override
    {
        for (const char* name : {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE})
            fs::copy_file(fs::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
        fs::copy_file(SOVELO_EXAMPLE_PROJECT, folder / "ESEMPIO.SVL");
    }
    // Only the program path is shell-quoted; args reach the shell as they are, so a test can
    // append redirections or a pipe to them.
    command_result run(const std::string& args) const
    {
        return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " " + args);
    }
    temp_folder folder;
};

} // namespace

// Guards the other tests: ESEMPIO.SVL must read back to exactly the project that
// set_default_project builds, compared through project_record.
TEST(example_fixture, holds_the_built_in_example)
{
    project_variables example;
    set_default_project(example);
    project_variables loaded;
    read_project_file(loaded, SOVELO_EXAMPLE_PROJECT);
    EXPECT_EQ(project_record(loaded), project_record(example));
}

TEST_F(cli, report_of_the_built_in_example_line_by_line)
{
    // The reference report was checked by hand: 2125.5 kg/h, sections 196250 and
    // 158963 mm2, velocities 4.45 and 5.44 m/s, PH 72.3 = 16 x 9.81 x (1.143 - 0.683),
    // PG 3.3 = 0.683 / 2 x (5.44^2 - 4.45^2), cap 5.1, PR 18.0 = 9.7 + 3.3 + 5.1,
    // Pz 16.6, Pze 54.2 = 72.3 - 18.0. The file's counts are 0, so no discontinuity
    // is listed.
    const command_result r = run("report ESEMPIO.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = split_lines(r.out);
    const std::vector<std::string> reference = split_lines(read_file(SOVELO_EXAMPLE_REPORT));
    ASSERT_FALSE(lines.empty());
    // Digits in the first line are masked with '#' before comparing, so the reference file must
    // hold the same masking on its first line.
    std::replace_if(lines[0].begin(), lines[0].end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
    // Comparing up to the shorter length reports every differing line, and the line counts are
    // checked separately afterwards.
    for (std::size_t i = 0; i < std::min(lines.size(), reference.size()); ++i)
        EXPECT_EQ(lines[i], reference[i]) << "line " << i + 1;
    EXPECT_EQ(lines.size(), reference.size());
}

TEST_F(cli, rtf_and_pdf_hold_the_printed_lines)
{
    const command_result r = run("report --rtf out --pdf out.pdf ESEMPIO.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> printed = split_lines(r.out);

    // Each RTF line is passed through cp1252_to_utf8 so that it can be compared with the UTF-8
    // lines on standard output.
    std::vector<std::string> rtf = unrtf_text((folder / "out").string());
    for (std::string& line : rtf)
        line = cp1252_to_utf8(line);
    EXPECT_EQ(rtf, printed);

    const std::string pdf = command_output("pdftotext -layout " + shell_quoted((folder / "out.pdf").string()) + " -");
    // Only the words of each line are compared, because pdftotext -layout need not keep the
    // report's spacing.
    EXPECT_EQ(words_per_line(split_lines(pdf)), words_per_line(printed));
}

TEST_F(cli, mass_flow_given_takes_the_flow_of_the_file)
{
    project_variables p;
    set_default_project(p);
    // heat_input is zeroed so the flow can only come from mass_flow_kgh; 1800 kg/h divided by 3600
    // gives the 0.50000 kg/s line checked below.
    p.mass_flow_kgh = 1800;
    p.heat_input = 0;
    folder.write("PORTATA.SVL", project_record(p));
    const command_result r = run("report --mass-flow-given PORTATA.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // With --mass-flow-given, no heat-input line may appear in the report.
    EXPECT_EQ(r.out.find("Potenza al focolare"), std::string::npos);
    EXPECT_NE(r.out.find("\n»portata fumi               [kg/h]   :    1800.0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nportata fumi               [kg/s]   :   0.50000\n"), std::string::npos) << r.out;
}

TEST_F(cli, exit_codes_and_messages)
{
    project_variables no_pipe;
    set_default_project(no_pipe);
    no_pipe.pipe.code = 0;
    folder.write("NOPIPE.SVL", project_record(no_pipe));
    // 100 zero bytes are fewer than one project record, and the cases expect the file to be
    // refused as too short.
    folder.write("SHORT.SVL", std::string(100, '\0'));
    project_variables negative_pipe;
    set_default_project(negative_pipe);
    negative_pipe.pipe.length = -3;
    folder.write("NEGATIVO.SVL", project_record(negative_pipe));
    struct exit_case {
        std::string args;
        int exit_code;
        std::string err_part; // empty: nothing on standard error
        std::string out_part;
    };
    // In this table, exit code 0 comes only from help requests, 1 from a calculation that stops on
    // project data, and 2 from every argument or file error.
    const exit_case cases[] = {
        {"--help", 0, "", "report   calcola un progetto"},
        {"report --help", 0, "", "sovelo-cli report [--mass-flow-given] [--rtf FILE] [--pdf FILE] PROJECT"},
        {"", 2, "manca il comando", ""},
        {"calcola ESEMPIO.SVL", 2, "comando sconosciuto: calcola", ""},
        {"report", 2, "manca il file di progetto", ""},
        {"report --rtf", 2, "manca il nome del file dopo --rtf", ""},
        {"report --presto ESEMPIO.SVL", 2, "opzione sconosciuta: --presto", ""},
        {"report ESEMPIO.SVL ALTRO.SVL", 2, "un solo file di progetto", ""},
        {"report NONE.SVL", 2, "Impossibile aprire il file \"NONE.SVL\": file o cartella inesistente", ""},
        {"report SHORT.SVL", 2, "\"SHORT.SVL\": il file è più corto di un progetto", ""},
        {"report --rtf nodir/out.rtf ESEMPIO.SVL", 2, "nodir/out.rtf", ""},
        {"report NOPIPE.SVL", 1, "Calcolo interrotto", ""},
        {"report NEGATIVO.SVL", 1,
         "Calcolo interrotto: il dato \"lunghezza canale di fumo\" vale -3.00: deve essere maggiore di 0.", ""},
    };
    for (const exit_case& c : cases) {
        const command_result r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        // An empty err_part demands an empty standard error, while an empty out_part always
        // matches because find of an empty string returns 0.
        if (c.err_part.empty())
            EXPECT_EQ(r.err, "") << c.args;
        else
            EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out_part), std::string::npos) << c.args << "\n" << r.out;
        // Every failing case must also leave standard output empty.
        if (c.exit_code != 0) {
            EXPECT_EQ(r.out, "") << c.args;
        }
    }
}

// Each archive comes from the current folder, else the per-user working folder,
// else the shipped defaults (the build tree lays them out as installed).
TEST_F(cli, archives_come_from_the_current_then_the_user_then_the_shipped_folder)
{
    // XDG_DATA_HOME points the per-user folder at data/ inside the temp folder, so the program
    // looks there for sovelo/<archive>.
    const std::string user = (folder / "data").string();
    const std::string env = "env XDG_DATA_HOME=" + shell_quoted(user) + " ";
    // Reference output, taken while both archives are in the current folder.
    const std::vector<std::string> from_here = split_lines(run("report ESEMPIO.SVL").out);
    fs::create_directories(folder / "data" / "sovelo");
    // An empty archive in the per-user folder is found but incomplete, so if that folder is the
    // one used, the error names its path.
    folder.write("data/sovelo/discontinuita.dat", "");

    // An empty archive in the current folder is taken first and refused with exit code 2, which
    // shows that the current folder wins.
    folder.write(DISCONTINUITY_ARCHIVE_FILE, "");
    command_result r = run_in(folder.path().string(), env + shell_quoted(SOVELO_CLI) + " report ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\"discontinuita.dat\" è incompleto"), std::string::npos) << r.err;

    // With the current folder's copy gone, the per-user copy comes next and is named by its full
    // path.
    fs::remove(folder / DISCONTINUITY_ARCHIVE_FILE);
    r = run_in(folder.path().string(), env + shell_quoted(SOVELO_CLI) + " report ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\"" + user + "/sovelo/discontinuita.dat\" è incompleto"), std::string::npos) << r.err;

    fs::remove(folder / "data" / "sovelo" / DISCONTINUITY_ARCHIVE_FILE);
    r = run_in(folder.path().string(), env + shell_quoted(SOVELO_CLI) + " report ESEMPIO.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> from_defaults = split_lines(r.out);
    ASSERT_GE(from_defaults.size(), 90u);
    EXPECT_TRUE(std::equal(from_defaults.begin() + 1, from_defaults.end(), from_here.begin() + 1, from_here.end()));
}

// Only a missing archive falls back to the next folder: one that is there but
// cannot be read stops the command with the reason, even though the per-user
// and the shipped folders hold good ones.
TEST_F(cli, an_archive_there_but_unreadable_does_not_fall_back)
{
    // Good copies sit in the per-user folder, so any fallback would make the command succeed; exit
    // code 2 shows that no fallback happens.
    const std::string user = (folder / "data").string();
    fs::create_directories(folder / "data" / "sovelo");
    for (const char* name : {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE})
        fs::copy_file(folder / name, folder / "data" / "sovelo" / name);
    const auto run_with_user_folder = [&] {
        return run_in(folder.path().string(),
                      "env XDG_DATA_HOME=" + shell_quoted(user) + " " + shell_quoted(SOVELO_CLI) + " report ESEMPIO.SVL");
    };
    struct broken_case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } const cases[] = {
        {DISCONTINUITY_ARCHIVE_FILE,
         [&] { fs::create_symlink("anello", folder / DISCONTINUITY_ARCHIVE_FILE); fs::create_symlink(DISCONTINUITY_ARCHIVE_FILE, folder / "anello"); },
         "troppi collegamenti simbolici"},
        {FLUE_ARCHIVE_FILE, [&] { fs::create_directory(folder / FLUE_ARCHIVE_FILE); }, "è una cartella"},
    };
    for (const broken_case& c : cases) {
        // The good archive is moved aside and restored after each case, so the next case and the
        // final check start from a working folder.
        fs::rename(folder / c.name, folder / "kept");
        c.make();
        const command_result r = run_with_user_folder();
        EXPECT_EQ(r.exit_code, 2) << c.name;
        EXPECT_NE(r.err.find(c.name), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        fs::remove(folder / "anello");
        fs::remove(folder / c.name);
        fs::rename(folder / "kept", folder / c.name);
    }
    // With every entry restored the command succeeds again, so the failures came from the broken
    // entries alone.
    EXPECT_EQ(run_with_user_folder().exit_code, 0);
}

// A report must never replace what it reads: the project or an archive, named
// directly or through a symbolic or a hard link.
TEST_F(cli, an_output_that_is_an_input_is_refused_and_nothing_is_written)
{
    // Three aliases of inputs: a symbolic and a hard link to the project, and a symbolic link with
    // an .rtf name to the flue archive.
    fs::create_symlink("ESEMPIO.SVL", folder / "link.svl");
    fs::create_hard_link(folder / "ESEMPIO.SVL", folder / "HARD.SVL");
    fs::create_symlink(FLUE_ARCHIVE_FILE, folder / "canne.rtf");
    // Sorted snapshot of every file name in the folder with its bytes, so any file created,
    // removed or changed by a refused command shows up.
    const auto contents = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            files.emplace_back(entry.path().filename().string(), folder.read(entry.path().filename().string()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = contents();
    const auto read_by = [](const std::string& input) { return "è il file \"" + input + "\", che viene letto"; };
    // Files are matched by identity, not by name: HARD.SVL is refused as ESEMPIO.SVL, and
    // canne.rtf as the flue archive it links to.
    const struct {
        std::string args;
        std::string in_err;
    } cases[] = {
        {"report --rtf ESEMPIO.SVL ESEMPIO.SVL", read_by("ESEMPIO.SVL")},
        {"report --pdf ESEMPIO.SVL ESEMPIO.SVL", read_by("ESEMPIO.SVL")},
        {"report --rtf ./ESEMPIO.SVL link.svl", read_by("link.svl")},
        {"report --rtf HARD.SVL ESEMPIO.SVL", read_by("ESEMPIO.SVL")},
        {"report --rtf out.rtf --pdf " + std::string(DISCONTINUITY_ARCHIVE_FILE) + " ESEMPIO.SVL",
         read_by(DISCONTINUITY_ARCHIVE_FILE)},
        {"report --rtf canne.rtf ESEMPIO.SVL", read_by(FLUE_ARCHIVE_FILE)},
        // One output that cannot be written: the other is not left behind either.
        {"report --rtf out.rtf --pdf no/such/out.pdf ESEMPIO.SVL", "\"no/such/out.pdf\": file o cartella inesistente"},
    };
    for (const auto& c : cases) {
        const command_result r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos)
            << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        // The folder must be unchanged after each case, including the last one, where out.rtf
        // could have been written before the PDF failed.
        EXPECT_EQ(contents(), before) << c.args;
    }
}

// The discontinuities chosen and counted in the window reach the command line
// through the file: its report is the one of the project as it was saved.
TEST_F(cli, a_saved_project_reports_as_it_was_calculated_before_the_save)
{
    project_variables p;
    set_default_project(p);
    p.discontinuity_choice[PIPE_ROW][1] = 3;
    p.discontinuity_count[PIPE_ROW][1] = 1;
    p.discontinuity_choice[CHIMNEY_ROW][2] = 1;
    p.discontinuity_count[CHIMNEY_ROW][2] = 2;
    write_project_file(p, folder / "CURVE.SVL");

    // The expected lines come from calculating the same project in process, with the archives in
    // the folder.
    archive_tables archives;
    load_flue_archive(archives, folder / FLUE_ARCHIVE_FILE);
    load_discontinuity_archive(archives, folder / DISCONTINUITY_ARCHIVE_FILE);
    report_document report;
    calculate_report(report, p, archives);
    std::vector<std::string> expected;
    for (const report_line& line : report.lines)
        expected.push_back(cp1252_to_utf8(line.text));

    const command_result r = run("report CURVE.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_TRUE(std::equal(lines.begin() + 1, lines.end(), expected.begin() + 1));
    // The chimney row's choice 1 with count 2 must be listed as a discontinuity line carrying that
    // archive name and the count.
    const std::string bend = "---DISC=" + cp1252_to_utf8(archives.discontinuity_archive[1].name) + " 2 K=";
    EXPECT_NE(r.out.find(bend), std::string::npos) << r.out;
}

// Missing everywhere, the message names the archive, the folder it was looked
// for in and where the defaults belong (share/sovelo beside the program's folder).
TEST_F(cli, missing_archive_names_the_folder_of_the_defaults)
{
    fs::create_directories(folder / "prefix" / "bin");
    // A copy of the program under prefix/bin makes the defaults folder predictable:
    // prefix/share/sovelo, beside bin.
    fs::copy_file(SOVELO_CLI, folder / "prefix" / "bin" / "sovelo-cli");
    fs::remove(folder / DISCONTINUITY_ARCHIVE_FILE);
    const std::string cli_copy = (folder / "prefix" / "bin" / "sovelo-cli").string();
    // XDG_DATA_HOME names a folder that does not exist, so the per-user lookup finds nothing
    // either.
    const command_result r = run_in(folder.path().string(), "env XDG_DATA_HOME=" + shell_quoted((folder / "none").string()) +
                                                                " " + shell_quoted(cli_copy) + " report ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 2);
    // canonical resolves any symbolic links in the temp path, so the expected text uses the same
    // path the program reports.
    const std::string here = fs::canonical(folder.path()).string();
    EXPECT_NE(r.err.find("Manca l'archivio \"discontinuita.dat\" nella cartella \"" + here + "\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Gli archivi predefiniti sono in \"" + here + "/prefix/share/sovelo\""), std::string::npos)
        << r.err;
}

// Values a hostile or damaged file can hold: the calculation or the report
// stops naming the quantity, and nothing reaches standard output.
TEST_F(cli, non_finite_values_stop_the_calculation_naming_the_quantity)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct value_case {
        std::function<void(project_variables&, archive_tables&)> change;
        std::string quantity;
    };
    // Each case damages one value. Infinities and NaNs are named as such, while DBL_MAX for SE is
    // finite but still refused as too large for the relation it enters.
    const std::vector<value_case> cases = {
        {[](project_variables& p, archive_tables&) { p.altitude = -HUGE_VAL; }, "\"altezza s.l.m.\" è infinito"},
        {[&](project_variables& p, archive_tables&) { p.excess_air = nan; }, "\"eccesso aria\" non è un numero"},
        {[](project_variables& p, archive_tables&) { p.outdoor_temperature = HUGE_VAL; }, "\"temperatura esterna\""},
        {[](project_variables& p, archive_tables&) { p.safety_factor_se = HUGE_VAL; }, "\"fattore di sicurezza SE\""},
        {[&](project_variables& p, archive_tables&) { p.generator_outlet_area = nan; },
         "\"sezione netta uscita dal generatore\""},
        {[](project_variables& p, archive_tables& a) {
             p.discontinuity_choice[PIPE_ROW][1] = 9;
             a.discontinuity_archive[9].coefficient = HUGE_VAL; // 0 x infinity: the count is 0
         },
         "\"K della discontinuità n. 9\" non è un numero"},
        {[](project_variables& p, archive_tables&) { p.safety_factor_se = DBL_MAX; },
         "\"Fattore di sicurezza SE\" è troppo grande per la relazione"},
    };
    for (const value_case& c : cases) {
        project_variables p;
        set_default_project(p);
        auto archives = std::make_unique<archive_tables>();
        load_discontinuity_archive(*archives, folder / DISCONTINUITY_ARCHIVE_FILE);
        c.change(p, *archives);
        // The discontinuity archive is loaded, changed and written back in every case, so the file
        // keeps each case's change for the case after it.
        save_discontinuity_archive(*archives, folder / DISCONTINUITY_ARCHIVE_FILE);
        folder.write("OSTILE.SVL", project_record(p));
        const command_result r = run("report OSTILE.SVL");
        EXPECT_EQ(r.exit_code, 1) << c.quantity << "\n" << r.err;
        EXPECT_NE(r.err.find(c.quantity), std::string::npos) << r.err;
        // Standard error must also hold no sanitizer diagnostic, only the program's own message.
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.quantity;
    }
}

TEST_F(cli, report_on_standard_output_that_fails_is_an_error)
{
    // With /dev/full every write fails, and with >&- standard output is closed; both must give
    // exit code 2 and name standard output.
    for (const std::string redirection : {">/dev/full", ">&-"}) {
        const command_result r = run("report ESEMPIO.SVL " + redirection);
        EXPECT_EQ(r.exit_code, 2) << redirection;
        EXPECT_NE(r.err.find("standard output"), std::string::npos) << redirection << "\n" << r.err;
    }
}

TEST_F(cli, output_targets_beyond_plain_files)
{
    // A 250-character name, just under the usual 255-byte limit for a file name, must still be
    // written.
    const std::string long_name(250, 'r');
    command_result r = run("report --rtf " + long_name + " ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(folder.read(long_name).starts_with("{\\rtf1")) << "250-character name";

    // Written into, not replaced: the pipe and the terminal-like device stay what they are.
    r = run("report --rtf /dev/stdout ESEMPIO.SVL | head -c 6");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "{\\rtf1");
    // Standard output redirected to a file: /dev/stdout resolves to a regular file, still written into.
    r = run("report --rtf /dev/stdout ESEMPIO.SVL > redirected.rtf");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The report's text follows the whole RTF instead of overwriting it.
    const std::string redirected = folder.read("redirected.rtf");
    EXPECT_TRUE(redirected.starts_with("{\\rtf1"));
    // The printed report must begin right after the RTF's closing brace and newline.
    EXPECT_NE(redirected.find("}\ndata:"), std::string::npos);
    // /dev/stdout is a symbolic link here, the case where the program must write through the link
    // rather than replace it.
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // cat reads the FIFO in the background, because opening a FIFO for writing blocks until a
    // reader opens it.
    r = run_in(folder.path().string(),
               "(cat pipe > from_pipe &) && " + shell_quoted(SOVELO_CLI) + " report --rtf pipe ESEMPIO.SVL >/dev/null");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The FIFO must still be a FIFO afterwards, not a regular file put in its place.
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    // cat may still be copying after the command exits, so the test polls for the RTF's closing
    // brace, up to 100 x 50 ms = 5 s.
    for (int tries = 0; tries < 100 && !folder.read("from_pipe").ends_with("}\n"); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(folder.read("from_pipe").starts_with("{\\rtf1"));
}

// The PDF is drawn off screen whatever display the caller's environment names.
TEST_F(cli, pdf_ignores_the_display_platform_of_the_environment)
{
    // With no display variables set, every QT_QPA_PLATFORM value, including one that does not
    // exist, must still produce a PDF.
    for (const char* platform : {"xcb", "wayland", "inesistente"}) {
        fs::remove(folder / "out.pdf");
        const command_result r =
            run_in(folder.path().string(), std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=") +
                                               platform + " " + shell_quoted(SOVELO_CLI) +
                                               " report --pdf out.pdf ESEMPIO.SVL");
        EXPECT_EQ(r.exit_code, 0) << platform << "\n" << r.err;
        EXPECT_TRUE(folder.read("out.pdf").starts_with("%PDF")) << platform;
    }
}

// Only regular files are read, and only the bytes of the records.
TEST_F(cli, files_that_are_not_regular_are_refused_before_reading)
{
    // A FIFO, a link to a character device and a self-referencing link; timeout 20 bounds the run
    // in case a refusal does not happen and reading blocks or never ends.
    ASSERT_EQ(::mkfifo((folder / "PIPE.SVL").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "ZERO.SVL");
    fs::create_symlink("GIRO.SVL", folder / "GIRO.SVL");
    struct refusal_case {
        std::string project;
        std::string err_part;
    };
    const refusal_case cases[] = {
        {"PIPE.SVL", "\"PIPE.SVL\": non è un file normale"},
        {"ZERO.SVL", "\"ZERO.SVL\": non è un file normale"},
        {"GIRO.SVL", "\"GIRO.SVL\": troppi collegamenti simbolici"},
    };
    for (const refusal_case& c : cases) {
        const command_result r = run_in(folder.path().string(), "timeout 20 " + shell_quoted(SOVELO_CLI) +
                                                                    " report " + c.project);
        EXPECT_EQ(r.exit_code, 2) << c.project;
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    }
    // The regular-file check also applies to archives, reached here through a link to /dev/zero.
    fs::remove(folder / DISCONTINUITY_ARCHIVE_FILE);
    fs::create_symlink("/dev/zero", folder / DISCONTINUITY_ARCHIVE_FILE);
    const command_result r = run("report ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\"discontinuita.dat\": non è un file normale"), std::string::npos) << r.err;
}

TEST_F(cli, end_of_options_and_empty_file_names)
{
    // After "--", a name that looks like an option is taken as the project file.
    fs::copy_file(folder / "ESEMPIO.SVL", folder / "--strano.svl");
    command_result r = run("report -- --strano.svl");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("data:"));
    for (const std::string option : {"--rtf", "--pdf"}) {
        // An empty name after --rtf or --pdf counts as a missing name.
        r = run("report " + option + " '' ESEMPIO.SVL");
        EXPECT_EQ(r.exit_code, 2) << option;
        EXPECT_NE(r.err.find("manca il nome del file dopo " + option), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(cli, control_characters_of_archive_names_show_as_blanks)
{
    const auto archives = std::make_unique<archive_tables>();
    load_flue_archive(*archives, folder / FLUE_ARCHIVE_FILE);
    project_variables p;
    set_default_project(p);
    // The newline, tab and carriage return in the name of the default project's pipe record must
    // each print as one blank, so the report line stays whole.
    archives->flue_archive[p.pipe.code].name = "RIGA\nSPEZZATA\tE\rPIU";
    save_flue_archive(*archives, folder / FLUE_ARCHIVE_FILE);
    const command_result r = run("report ESEMPIO.SVL");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\n»tipo canna:RIGA SPEZZATA E PIU\n"), std::string::npos) << r.out;
}
