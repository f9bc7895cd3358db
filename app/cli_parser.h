// One reading of the command line for every command of sovelo-cli. A command
// describes each of its options once (name, value, help, where it is kept);
// that description drives the parsing and the option list of the command's
// --help, from which the manual page is written.
#pragma once

#include "app/cli.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One option of a command, kept in a field of the command's Options.
template <class Options>
struct cli_option {
    std::string_view name;     // as typed: "--rtf"
    std::string_view argument = {}; // its value as the help names it ("FILE"); empty for a flag
    std::string_view missing = {};  // what a missing or empty value lacks: "manca MISSING dopo NAME"
    std::string_view help;     // one paragraph; the help wraps it
    // The value may be left out: the argument after the option is its value
    // only when the command's operand stands elsewhere; a function store
    // then gets an empty value.
    bool value_optional = false;
    // A flag sets a bool; a value is kept as typed, or read by a function
    // that refuses it with a usage_error.
    std::variant<bool Options::*, std::string Options::*, void (*)(std::string_view value, Options& options)> store;
};

// The words of a command's --help around its option list; the help wraps
// each paragraph of about and notes (one a line) as it wraps the options'.
struct command_help {
    std::string_view summary; // its line in the general help
    std::string_view usage;   // each form of the command, one a line
    std::string_view about;   // what the command does
    std::string_view notes;   // after the options: what is refused, the exit codes
};

// The one operand a command takes besides its options.
struct operand_text {
    std::string_view what;     // "il file di progetto": "manca il file di progetto"
    std::string_view one_only; // "un solo file di progetto": "..., non anche ALTRO"
};

// A command's command line, described once.
template <class Options>
struct command_line {
    std::string_view name;
    command_help help;
    operand_text operand;
    std::string Options::*operand_field;
    std::span<const cli_option<Options>> options;
    // Options that do not go together, checked once all are read: the reason, empty when they do.
    std::string (*conflict)(const Options& options) = nullptr;
};

// A command as the dispatch runs it and the general help lists it.
struct cli_command {
    std::string_view name;
    std::string_view summary;
    std::function<std::string()> help;
    std::vector<std::string_view> options; // as typed, besides -h, --help and --
    // Reads the arguments after the command's name (a usage_error when they
    // are bad) and runs it; returns the exit code.
    std::function<int(std::span<const std::string_view> args, const cli_rendering* rendering, char** argv)> run;
};

// Every command, in the order the general help lists them.
std::span<const cli_command> cli_commands();

// The general help: the commands and what each does.
std::string general_help(std::span<const cli_command> commands);

// What the parsing and the help of every command share.
namespace cli_parsing {

// A term of a help's list and its description.
struct help_entry {
    std::string term;
    std::string_view text;
};

std::string help_text(const command_help& help, const operand_text& operand, std::span<const help_entry> options);

// An option, or "--"; a lone "-" is an operand, as for standard input.
bool is_option(std::string_view arg);

// The value after the option at args[at], moving at onto it.
std::string_view value_after(std::span<const std::string_view> args, std::size_t& at, std::string_view missing);

// Keeps the operand, refusing a second one.
void keep_operand(std::string& operand, std::string_view arg, const operand_text& text);

} // namespace cli_parsing

template <class Options>
std::string help_text(const command_line<Options>& command)
{
    std::vector<cli_parsing::help_entry> entries;
    for (const cli_option<Options>& option : command.options) {
        const std::string argument(option.argument);
        entries.push_back({.term = std::string(option.name) +
                                   (argument.empty()          ? ""
                                    : option.value_optional ? " [" + argument + "]"
                                                            : " " + argument),
                           .text = option.help});
    }
    return cli_parsing::help_text(command.help, command.operand, entries);
}

// Whether an operand stands among args from `from` on: what follows an
// option that takes a value is that value.
template <class Options>
bool operand_follows(const command_line<Options>& command, std::span<const std::string_view> args, std::size_t from)
{
    for (std::size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--")
            return i + 1 < args.size();
        if (!cli_parsing::is_option(args[i]))
            return true;
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&](const cli_option<Options>& known) { return known.name == args[i]; });
        if (option != command.options.end() && !option->argument.empty() && !option->value_optional)
            ++i;
    }
    return false;
}

// The options and the operand of a command line (after the command's name);
// a usage_error names what is wrong.
template <class Options>
Options parse_command_line(const command_line<Options>& command, std::span<const std::string_view> args)
{
    Options o;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options_ended || !cli_parsing::is_option(arg)) {
            cli_parsing::keep_operand(o.*command.operand_field, arg, command.operand);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [arg](const cli_option<Options>& known) { return known.name == arg; });
        if (option == command.options.end())
            throw usage_error("opzione sconosciuta: " + std::string(arg));
        if (const auto flag_field = std::get_if<bool Options::*>(&option->store)) {
            o.**flag_field = true;
            continue;
        }
        if (option->value_optional) {
            const bool value_given = i + 1 < args.size() && !args[i + 1].empty() && !cli_parsing::is_option(args[i + 1]) &&
                                     (!(o.*command.operand_field).empty() || operand_follows(command, args, i + 2));
            std::get<void (*)(std::string_view, Options&)>(option->store)(value_given ? args[++i] : "", o);
            continue;
        }
        const std::string_view value = cli_parsing::value_after(args, i, option->missing);
        if (const auto value_field = std::get_if<std::string Options::*>(&option->store))
            o.**value_field = value;
        else
            std::get<void (*)(std::string_view, Options&)>(option->store)(value, o);
    }
    if (command.conflict != nullptr)
        if (const std::string reason = command.conflict(o); !reason.empty())
            throw usage_error(reason);
    if ((o.*command.operand_field).empty())
        throw usage_error("manca " + std::string(command.operand.what));
    return o;
}

// The command as the dispatch runs it: its arguments parsed, then run.
template <class Options>
cli_command described(const command_line<Options>& command,
                      int (*run)(const Options& options, const cli_rendering* rendering, char** argv))
{
    std::vector<std::string_view> names;
    for (const cli_option<Options>& option : command.options)
        names.push_back(option.name);
    return {.name = command.name,
            .summary = command.help.summary,
            .help = [&command] { return help_text(command); },
            .options = std::move(names),
            .run = [&command, run](std::span<const std::string_view> args, const cli_rendering* rendering,
                                   char** argv) { return run(parse_command_line(command, args), rendering, argv); }};
}
