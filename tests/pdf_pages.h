// The pages of a PDF as the independent readers see them: each page's text
// (pdftotext) and whether it is wider than high (pdfinfo).
#pragma once

#include "command_output.h"

#include <sstream>
#include <string>
#include <vector>

struct pdf_page {
    std::string text;
    bool landscape = false;
};

inline std::vector<pdf_page> pdf_pages(const std::string& file)
{
    const std::string quoted = shell_quoted(file);
    std::vector<pdf_page> pages;
    // pdftotext ends every page with a form feed.
    const std::string text = command_output("pdftotext -layout " + quoted + " - 2>/dev/null");
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back({.text = text.substr(start, end - start)});
    // "Page    4 size:  842 x 595 pts (A4)"
    const std::string info = command_output("pdfinfo -f 1 -l 9999 " + quoted + " 2>/dev/null");
    for (const std::string& line : split_lines(info)) {
        std::istringstream in(line);
        std::string page_word, size_word, by;
        std::size_t number = 0;
        double width = 0, height = 0;
        if (in >> page_word >> number >> size_word >> width >> by >> height && page_word == "Page" &&
            size_word == "size:" && number >= 1 && number <= pages.size())
            pages[number - 1].landscape = width > height;
    }
    return pages;
}
