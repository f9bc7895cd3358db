// Runs a shell command and returns what it wrote on standard output, for the
// independent readers (unrtf, pdftotext) that check the files we write.
#pragma once

#include <cstdio>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string command_output(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

inline std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A path quoted for the shell.
inline std::string shell_quoted(const std::string& path)
{
    std::string out = "'";
    for (const char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct command_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs a command in a folder, with its standard output and error kept apart.
inline command_result run_in(const std::string& folder, const std::string& command)
{
    const std::string err_file = folder + "/.stderr";
    command_result result;
    result.out = command_output("cd " + shell_quoted(folder) + " && " + command + " 2>" + shell_quoted(err_file) +
                                "; echo \"#exit $?\"");
    const std::size_t mark = result.out.rfind("#exit ");
    if (mark != std::string::npos) {
        result.exit_code = std::stoi(result.out.substr(mark + 6));
        result.out.erase(mark);
    }
    result.err = command_output("cat " + shell_quoted(err_file) + "; rm -f " + shell_quoted(err_file));
    return result;
}

// Words of each non-empty line: pdftotext places the columns by position, so
// printed pages are compared by their words and their order (spacing is
// checked on the RTF and the report lines).
inline std::vector<std::string> words_per_line(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string words;
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words += (words.empty() ? "" : " ") + w;
        if (!words.empty())
            out.push_back(words);
    }
    return out;
}

// The text lines unrtf reads back from an RTF file (Windows-1252, as written),
// without its banner (which ends with a line of dashes) and trailing blank lines.
inline std::vector<std::string> unrtf_text(const std::string& file)
{
    std::vector<std::string> lines = split_lines(command_output("unrtf --text " + shell_quoted(file)));
    const auto banner_end =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("-----"); });
    if (banner_end == lines.end())
        return {};
    lines.erase(lines.begin(), banner_end + 1);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}
