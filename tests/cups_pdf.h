// The PDF files the cups-pdf printer writes for our print jobs, for the
// printing tests that read back what was printed.
#pragma once

#include "command_output.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

inline constexpr const char* NO_CUPS_PDF =
    "SKIPPED: printing through CUPS is not tested here: the default printer is not a cups-pdf queue "
    "(scripts/setup-printer sets one up as root).";

// The folder cups-pdf writes our jobs into, when the default printer is a
// cups-pdf queue; empty otherwise. The desktop tests look it up through the
// same script.
inline std::optional<std::filesystem::path> cups_pdf_folder()
{
    std::string out = command_output(shell_quoted(SOVELO_CUPS_PDF_FOLDER_SCRIPT) + " 2>/dev/null");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    if (out.empty())
        return std::nullopt;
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
