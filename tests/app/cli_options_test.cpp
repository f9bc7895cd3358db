// The command line of every command, read in one way: the options a command's
// parser reads are the ones its --help and its subsection of the manual page
// (as built, read through man) name, and the program refuses what they do not.
#include "app/cli_parser.h"

#include "command_output.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// The page as a reader sees it, in lines wide enough to keep each option
// whole; a minus sign read as the "-" typed in a command.
std::string rendered_page(const std::string& page)
{
    std::string text = command_output("LC_ALL=C.UTF-8 MANWIDTH=200 man -l " + shell_quoted(page));
    for (std::size_t at; (at = text.find("\xe2\x88\x92")) != std::string::npos;)
        text.replace(at, 3, "-");
    return text;
}

// From a subsection's heading to the next heading, of a section or a subsection.
std::string subsection(const std::string& page, const std::string& name)
{
    std::string text;
    bool inside = false;
    for (const std::string& line : split_lines(page)) {
        const bool heading = !line.empty() && (line[0] != ' ' || (line.starts_with("   ") && line[3] != ' '));
        if (heading)
            inside = line == "   " + name;
        else if (inside)
            text += line + "\n";
    }
    return text;
}

bool in_option_name(char c)
{
    return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-';
}

// Every "--name" the text names, once each.
std::set<std::string> options_named(const std::string& text)
{
    std::set<std::string> names;
    for (std::size_t at = 0; (at = text.find("--", at)) != std::string::npos;) {
        std::size_t end = at + 2;
        while (end < text.size() && in_option_name(text[end]))
            ++end;
        if (end > at + 2 && (at == 0 || !in_option_name(text[at - 1])))
            names.insert(text.substr(at, end - at));
        at = end;
    }
    return names;
}

// The shared helper, not the in-process runner of the fault tests beside these.
command_result run_cli(const temp_folder& folder, const std::string& args)
{
    return ::run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " " + args);
}

} // namespace

TEST(cli_options, help_and_manual_page_name_exactly_the_options_each_command_reads)
{
    temp_folder folder;
    const std::string page = rendered_page(SOVELO_CLI_MAN_PAGE);
    ASSERT_NE(page.find("COMANDI"), std::string::npos) << page;
    for (const cli_command& command : cli_commands()) {
        const std::string name(command.name);
        std::set<std::string> read(command.options.begin(), command.options.end());
        read.insert("--help");
        ASSERT_GT(read.size(), 2u) << name;

        const command_result help = run_cli(folder, name + " --help");
        EXPECT_EQ(help.exit_code, 0) << name;
        EXPECT_EQ(options_named(help.out), read) << name << "\n" << help.out;
        const std::string section = subsection(page, name);
        EXPECT_EQ(options_named(section), read) << name << "\n" << section;

        // The program built, not the table in memory, takes what the page names.
        for (const std::string& option : options_named(section)) {
            const command_result r = run_cli(folder, name + " " + option);
            EXPECT_EQ(r.err.find("opzione sconosciuta"), std::string::npos) << name << " " << option << ": " << r.err;
        }
    }
}

// Wrapped to a terminal's 80 columns, but for the usage lines: each form of a
// command stays on one line.
TEST(cli_options, help_lines_fit_a_terminal)
{
    temp_folder folder;
    std::vector<std::string> calls = {"--help"};
    for (const cli_command& command : cli_commands())
        calls.push_back(std::string(command.name) + " --help");
    for (const std::string& call : calls) {
        const command_result help = run_cli(folder, call);
        bool usage = false;
        for (const std::string& line : split_lines(help.out)) {
            usage = line.starts_with("Uso: ") || (usage && line.starts_with("     "));
            if (!usage) {
                EXPECT_LE(line.size(), 80u) << call << ": " << line;
            }
        }
    }
}

// Every command: an option of another command refused, its message and its
// own help on standard error, nothing on standard output, exit 2.
TEST(cli_options, bad_usage_is_told_alike_by_every_command)
{
    temp_folder folder;
    const struct {
        const char* command;
        const char* args;
        const char* message;
    } cases[] = {
        {"size", "--rtf out.rtf P.SVL", "opzione sconosciuta: --rtf"},
        {"report", "--all-pipes P.SVL", "opzione sconosciuta: --all-pipes"},
        {"en13384", "--mass-flow-given p.json", "opzione sconosciuta: --mass-flow-given"},
        {"charts", "--json grafici", "opzione sconosciuta: --json"},
        {"charts", "-x grafici", "opzione sconosciuta: -x"},
        {"charts", "--fuel '' grafici", "manca il valore dopo --fuel"},
        {"charts", "-- a b", "una sola cartella, non anche b"},
        {"size", "-- --json A.SVL", "un solo file di progetto, non anche A.SVL"},
        {"en13384", "--format gif --charts grafici p.json", "formato sconosciuto: gif (svg, png o pdf)"},
    };
    for (const auto& c : cases) {
        const std::string call = std::string(c.command) + " " + c.args;
        const command_result r = run_cli(folder, call);
        EXPECT_EQ(r.exit_code, 2) << call;
        EXPECT_TRUE(r.err.starts_with("sovelo-cli: " + std::string(c.message) + "\n\nUso: sovelo-cli " + c.command))
            << call << "\n" << r.err;
        EXPECT_EQ(r.out, "") << call;
    }
}

TEST(cli_options, help_anywhere_and_a_closed_standard_output_for_every_command)
{
    temp_folder folder;
    for (const cli_command& command : cli_commands()) {
        const std::string name(command.name);
        command_result r = run_cli(folder, name + " --nessuna -h");
        EXPECT_EQ(r.exit_code, 0) << name;
        EXPECT_TRUE(r.out.starts_with("Uso: sovelo-cli " + name)) << r.out;
        r = run_cli(folder, name + " progetto >&-");
        EXPECT_EQ(r.exit_code, 2) << name;
        EXPECT_NE(r.err.find("standard output: è chiuso"), std::string::npos) << name << ": " << r.err;
    }
}
