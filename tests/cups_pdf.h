// The PDF files the cups-pdf printer writes for our print jobs, for the
// printing tests that read back what was printed.
#pragma once

#include "command_output.h"

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <chrono>
#include <thread>
#include <vector>

// The folder cups-pdf writes our jobs into, from its configuration: the "Out"
// setting with ${HOME} and ${USER} of the user who prints.
inline std::filesystem::path cups_pdf_folder()
{
    std::string out = "/var/spool/cups-pdf/${USER}";
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    for (std::string line; std::getline(conf, line);)
        if (line.starts_with("Out ") || line.starts_with("Out\t"))
            out = line.substr(line.find_first_not_of(" \t", 3));
    const passwd* user = ::getpwuid(::geteuid());
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"${HOME}", user->pw_dir},
                                      std::pair<std::string, std::string>{"${USER}", user->pw_name}})
        for (std::size_t at; (at = out.find(name)) != std::string::npos;)
            out.replace(at, name.size(), value);
    return out;
}

inline std::set<std::filesystem::path> pdf_files(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".pdf")
            files.insert(entry.path());
    return files;
}

struct printed_pdf {
    std::filesystem::path file;
    std::string text; // as pdftotext reads it
};

// Waits up to a minute for the PDFs, new since before, whose text (read by
// pdftotext with the given options) holds the token: all found in the first
// look that finds any, none after the minute.
inline std::vector<printed_pdf> wait_for_printed(const std::filesystem::path& folder,
                                                 const std::set<std::filesystem::path>& before,
                                                 const std::string& token, const std::string& pdftotext_options = "")
{
    std::vector<printed_pdf> found;
    for (int wait = 0; wait < 600 && found.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const std::filesystem::path& pdf : pdf_files(folder)) {
            if (before.contains(pdf))
                continue;
            std::string text =
                command_output("pdftotext " + pdftotext_options + " " + shell_quoted(pdf.string()) + " - 2>/dev/null");
            if (text.find(token) != std::string::npos)
                found.push_back({pdf, std::move(text)});
        }
    }
    return found;
}
