/*
 * Formats help texts to 80 columns and gives the parsing templates the steps they share. wrapped
 * fills lines word by word, paragraphs wraps each input line as its own paragraph, and listed sets
 * terms and descriptions in two columns. help_text and general_help combine these into a command's
 * help and into the list of commands. is_option, value_after and keep_operand sort an argument,
 * take an option's value and keep the single operand.
 */
#include "app/cli_parser.h"

#include <sstream>

namespace {

// A help line fits a terminal of 80 columns.
constexpr std::size_t HELP_WIDTH = 80;

// The text's words after what line holds, wrapped at the help's width; each
// further line starts indent columns in.
std::string wrapped(std::string line, std::string_view text, std::size_t indent)
{
    std::string out;
    std::istringstream words{std::string(text)};
    bool first = true;
    for (std::string word; words >> word; first = false) {
        // A word breaks the line only when the line, a space and the word pass 80 columns: 75
        // characters plus a 5-letter word make 81, so the word opens a new line of indent spaces.
        // A word longer than the width stays whole on its line.
        if (!first && line.size() + 1 + word.size() > HELP_WIDTH) {
            out += line + "\n";
            line.assign(indent, ' ');
        } else if (!first) {
            line += ' ';
        }
        line += word;
    }
    return out + line + "\n";
}

// Paragraphs, one a line, wrapped and parted by empty lines.
std::string paragraphs(std::string_view text)
{
    std::string out;
    std::istringstream lines{std::string(text)};
    // Every paragraph after the first is preceded by a newline, which follows wrapped's own
    // trailing newline and so leaves one empty line between paragraphs.
    for (std::string paragraph; std::getline(lines, paragraph);)
        out += (out.empty() ? "" : "\n") + wrapped("", paragraph, 0);
    return out;
}

// Terms start two columns in, their descriptions two columns after the
// longest term: the shape the manual page reads a list in.
std::string listed(std::string_view label, std::span<const cli_parsing::help_entry> entries)
{
    std::size_t column = 0;
    for (const cli_parsing::help_entry& entry : entries)
        column = std::max(column, entry.term.size());
    // Two spaces go before each term and two after the longest one: if the longest term has 10
    // characters, descriptions start at column 14.
    column += 4;
    std::string out = std::string(label) + "\n";
    for (const cli_parsing::help_entry& entry : entries) {
        std::string term = "  " + entry.term;
        term.resize(column, ' ');
        out += wrapped(term, entry.text, column);
    }
    return out;
}

} // namespace

namespace cli_parsing {

std::string help_text(const command_help& help, const operand_text& operand, std::span<const help_entry> options)
{
    // The command's own options come first; help and the end of options are added last.
    std::vector<help_entry> entries(options.begin(), options.end());
    entries.push_back({.term = "-h, --help", .text = "mostra questo aiuto"});
    const std::string options_end = "fine delle opzioni: quel che segue e' " + std::string(operand.what);
    entries.push_back({.term = "--", .text = options_end});
    std::string usage;
    std::istringstream forms{std::string(help.usage)};
    for (std::string form; std::getline(forms, form);)
        usage += (usage.empty() ? "Uso: " : "     ") + form + "\n";
    return usage + "\n" + paragraphs(help.about) + "\n" + listed("Opzioni:", entries) + "\n" + paragraphs(help.notes);
}

bool is_option(std::string_view arg)
{
    return arg.starts_with("-") && arg != "-";
}

std::string_view value_after(std::span<const std::string_view> args, std::size_t& at, std::string_view missing)
{
    // An empty next argument counts as missing, but one starting with '-' is taken as the value.
    if (at + 1 >= args.size() || args[at + 1].empty())
        throw usage_error("manca " + std::string(missing) + " dopo " + std::string(args[at]));
    return args[++at];
}

void keep_operand(std::string& operand, std::string_view arg, const operand_text& text)
{
    // An empty argument leaves operand empty, so it does not count as the one operand.
    if (!operand.empty())
        throw usage_error(std::string(text.one_only) + ", non anche " + std::string(arg));
    operand = arg;
}

} // namespace cli_parsing

std::string general_help(std::span<const cli_command> commands)
{
    std::vector<cli_parsing::help_entry> entries;
    for (const cli_command& command : commands)
        entries.push_back({.term = std::string(command.name), .text = command.summary});
    return "Uso: sovelo-cli COMANDO [OPZIONI]\n\n" + listed("Comandi:", entries) +
           "\nsovelo-cli COMANDO --help mostra l'aiuto del comando.\n";
}
