// What a printed or PDF EN 13384-1 report must show on its pages, read back
// with pdftotext -layout: every table row on one line of its page, and on
// every page the header, the numbered footer and nothing beyond A4 portrait
// but the landscape chart pages.
#pragma once

#include "en13384/report.h"
#include "pdf_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// How the reader gets the characters back: all of them from our own PDF; on
// paper, through the print queue's conversion, only the printable ones of
// Latin-1 (it draws Δ and ≥ but gives the reader control codes for them).
enum class reading { every_character, latin_1 };

// The words of a line; "_" marks a subscript, which the page draws lowered and the reader gives back unmarked.
inline std::vector<std::string> page_words(std::string text, reading how)
{
    std::erase(text, '_');
    text = en13384::plain_text(text);
    if (how == reading::latin_1) {
        std::string kept;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // A character the reader does not give back parts the words around it, as the reader spaces them.
            kept += (lead >= 0x20 && lead < 0x7F) || lead == 0xC2 || lead == 0xC3 ? text.substr(i, length) : " ";
            i += length - 1;
        }
        text = kept;
    }
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The body rows of the report's tables that no line of the pages holds whole, in order.
inline std::vector<std::string> rows_not_on_one_line(const en13384::verification_report& report,
                                                     const std::vector<pdf_page>& pages,
                                                     reading how = reading::every_character)
{
    std::vector<std::vector<std::string>> lines;
    for (const pdf_page& page : pages)
        for (const std::string& line : split_lines(page.text))
            lines.push_back(page_words(line, how));
    std::vector<std::string> missing;
    for (const en13384::report_block& b : report.blocks)
        for (const std::vector<std::string>& row : b.table.rows) {
            std::string joined;
            for (const std::string& cell : row)
                joined += cell + " ";
            if (std::find(lines.begin(), lines.end(), page_words(joined, how)) == lines.end())
                missing.push_back(joined);
        }
    return missing;
}

// The headings and paragraphs whose first words start no line of the pages: text the layout lost or hid.
inline std::vector<std::string> texts_not_shown(const en13384::verification_report& report,
                                                const std::vector<pdf_page>& pages, reading how = reading::every_character)
{
    std::vector<std::vector<std::string>> lines;
    for (const pdf_page& page : pages)
        for (const std::string& line : split_lines(page.text))
            lines.push_back(page_words(line, how));
    std::vector<std::string> missing;
    for (const en13384::report_block& b : report.blocks) {
        if (b.kind != en13384::block_kind::heading && b.kind != en13384::block_kind::paragraph)
            continue;
        std::vector<std::string> start = page_words(b.text, how);
        start.resize(std::min<std::size_t>(start.size(), 3));
        const bool shown = std::any_of(lines.begin(), lines.end(), [&](const std::vector<std::string>& line) {
            return line.size() >= start.size() && std::equal(start.begin(), start.end(), line.begin());
        });
        if (!shown)
            missing.push_back(b.text);
    }
    return missing;
}

// Every page headed by the project and closed by "Pagina N di M", the program and the date.
inline void expect_framed_pages(const en13384::verification_report& report, const std::vector<pdf_page>& pages)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& text = pages[i].text;
        const std::string number = "Pagina " + std::to_string(i + 1) + " di " + std::to_string(pages.size());
        // A long title is cut before the client, who is on every page whole.
        std::vector<std::string> shown = {report.title.substr(0, 40), number, en13384::program_version(),
                                          "Calcolo del " + report.calculation_date};
        if (!report.client.empty())
            shown.push_back("Committente: " + report.client);
        for (const std::string& words : shown)
            EXPECT_NE(text.find(words), std::string::npos) << "page " << i + 1 << " lacks " << words << ":\n" << text;
    }
}
