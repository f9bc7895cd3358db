// The PDF files the cups-pdf printer writes for our print jobs, for the
// printing tests that read back what was printed.
#pragma once

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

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
