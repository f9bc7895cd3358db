// Writes a manual page from its roff template, filling in what a program's
// --help texts say, so a command or an option added to a --help text reaches
// the page with no second edit.
//   man_page TEMPLATE OUTPUT [KEY=VALUE...] [--help-of PROGRAM]
// Each @KEY@ of the template takes its value. With a program whose --help
// lists its commands under "Comandi:", three more are filled in:
//   @USAGE@     the usage line of its --help,
//   @GENERAL@   the rest of its --help (the command list, ...),
//   @COMMANDS@  a subsection for each command: what `PROGRAM COMMAND --help` prints.
// A --help text is read as blocks parted by empty lines: "Uso: ..." with its
// indented continuation lines; a "Label:" line over items indented by two
// spaces ("  term   description", lines indented deeper continuing it); or a
// paragraph.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using block = std::vector<std::string>;

constexpr std::string_view USAGE_LABEL = "Uso: ";
constexpr std::string_view COMMANDS_LABEL = "Comandi:";

std::vector<block> blocks_of(const std::string& text)
{
    std::vector<block> blocks(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            blocks.back().push_back(line);
        else if (!blocks.back().empty())
            blocks.emplace_back();
    }
    if (blocks.back().empty())
        blocks.pop_back();
    return blocks;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Text as roff: a "-" is a minus sign, as typed in a command line; "'" and
// "\" print as themselves; a "." that opens a line is text, not a request.
std::string escaped(std::string_view text)
{
    std::string out = text.starts_with('.') ? "\\&" : "";
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\'')
            out += "\\(aq";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

// A word of a usage line or an item's term: placeholders (FILE, PROJECT, LxA)
// in italics, what is typed as it stands in bold, brackets in roman.
std::string usage_word(std::string_view word)
{
    const std::size_t first = word.find_first_not_of('[');
    const std::size_t last = word.find_last_not_of(']');
    if (first == std::string_view::npos || last < first)
        return escaped(word);
    const std::string_view core = word.substr(first, last + 1 - first);
    const char* font = std::isupper(static_cast<unsigned char>(core[0])) ? "\\fI" : "\\fB";
    return std::string(word.substr(0, first)) + font + escaped(core) + "\\fR" + std::string(word.substr(last + 1));
}

std::string usage_text(std::string_view text)
{
    std::string out;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;)
        out += (out.empty() ? "" : " ") + usage_word(word);
    return out;
}

bool is_usage(const block& b)
{
    return b.front().starts_with(USAGE_LABEL);
}

bool is_list(const block& b)
{
    if (b.size() < 2 || b.front().back() != ':' || b.front().starts_with(' '))
        return false;
    for (std::size_t i = 1; i < b.size(); ++i)
        if (!b[i].starts_with("  "))
            return false;
    return true;
}

struct item {
    std::string term;
    std::string description;
};

// An item starts where a line is indented by exactly two spaces; its term
// ends at the first run of two spaces.
std::vector<item> items_of(const block& list)
{
    std::vector<item> items;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::string_view line = list[i];
        if (line.size() > 2 && line[2] != ' ') {
            const std::string_view rest = line.substr(2);
            const std::size_t gap = rest.find("  ");
            items.push_back({.term = std::string(rest.substr(0, gap)),
                             .description = std::string(gap == std::string_view::npos ? "" : trimmed(rest.substr(gap)))});
        } else if (items.empty()) {
            throw std::runtime_error("a continued item with no term: " + std::string(line));
        } else {
            items.back().description += " " + std::string(trimmed(line));
        }
    }
    return items;
}

std::string usage_roff(const block& usage)
{
    std::string out = ".nf\n";
    for (const std::string& line : usage)
        out += usage_text(line.starts_with(USAGE_LABEL) ? line.substr(USAGE_LABEL.size()) : line) + "\n";
    return out + ".fi\n";
}

std::string list_roff(const block& list)
{
    std::string out = ".PP\n" + escaped(list.front()) + "\n";
    for (const item& i : items_of(list))
        out += ".TP\n" + usage_text(i.term) + "\n" + escaped(i.description) + "\n";
    return out;
}

std::string paragraph_roff(const block& paragraph)
{
    std::string out = ".PP\n";
    for (const std::string& line : paragraph)
        out += escaped(trimmed(line)) + "\n";
    return out;
}

std::string roff(const std::vector<block>& blocks)
{
    std::string out;
    for (const block& b : blocks)
        out += is_usage(b) ? ".PP\n" + usage_roff(b) : is_list(b) ? list_roff(b) : paragraph_roff(b);
    return out;
}

std::string shell_quoted(std::string_view word)
{
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string help_of(const std::string& program, const std::string& command)
{
    const std::string call = shell_quoted(program) + (command.empty() ? "" : " " + shell_quoted(command)) + " --help";
    FILE* pipe = ::popen(call.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + call);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    if (::pclose(pipe) != 0 || text.empty())
        throw std::runtime_error(call + " failed");
    return text;
}

void replace_all(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size())
        text.replace(at, placeholder.size(), value);
}

// The three placeholders a program's --help texts fill in.
std::vector<std::pair<std::string, std::string>> help_values(const std::string& program)
{
    const std::vector<block> general = blocks_of(help_of(program, ""));
    std::string usage;
    std::string commands;
    std::vector<block> rest;
    for (const block& b : general) {
        if (is_usage(b))
            usage = usage_roff(b);
        else
            rest.push_back(b);
        if (is_list(b) && b.front() == COMMANDS_LABEL)
            for (const item& command : items_of(b))
                commands += ".SS " + escaped(command.term) + "\n" + roff(blocks_of(help_of(program, command.term)));
    }
    if (usage.empty() || commands.empty())
        throw std::runtime_error(program + " --help has no \"" + std::string(USAGE_LABEL) + "\" line or no \"" +
                                 std::string(COMMANDS_LABEL) + "\" list");
    // Each stands on a line of its own in the template: no blank line after it.
    const auto line_less = [](std::string roff_text) { return roff_text.substr(0, roff_text.size() - 1); };
    return {{"@USAGE@", line_less(usage)}, {"@GENERAL@", line_less(roff(rest))}, {"@COMMANDS@", line_less(commands)}};
}

std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return text.str();
}

void write_page(const std::string& name, const std::string& page)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

int run(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        std::cerr << "usage: man_page TEMPLATE OUTPUT [KEY=VALUE...] [--help-of PROGRAM]\n";
        return 2;
    }
    std::string page = read_file(args[0]);
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--help-of" && i + 1 < args.size()) {
            for (const auto& [placeholder, value] : help_values(args[++i]))
                replace_all(page, placeholder, value);
        } else if (const std::size_t equals = args[i].find('='); equals != std::string::npos) {
            replace_all(page, "@" + args[i].substr(0, equals) + "@", args[i].substr(equals + 1));
        } else {
            throw std::runtime_error("not KEY=VALUE: " + args[i]);
        }
    }
    if (const std::size_t left = page.find('@'); left != std::string::npos)
        throw std::runtime_error(args[0] + ": placeholder left unfilled: " + page.substr(left, page.find('\n', left) - left));
    write_page(args[1], page);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "man_page: " << e.what() << '\n';
        return 1;
    }
}
