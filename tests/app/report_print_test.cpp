#include "app/report_viewer.h"

#include "command_output.h"
#include "cups_pdf.h"
#include "form_child.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(printing, a_report_goes_to_the_default_printer_as_one_job_with_its_pages)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "SKIPPED: printing through CUPS is not tested without root "
                        "(it needs cupsd and the cups-pdf queue that scripts/setup-printer creates as root).";
    const fs::path folder = cups_pdf_folder();
    const std::set<fs::path> before = pdf_files(folder);

    const std::string token = "prova-" + std::to_string(::getpid()) + "-" +
                              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    report_document text;
    add_report_line(text, "data:" + token);
    add_report_line(text, "$            CALCOLO");
    for (int i = 1; i <= 90; ++i)
        add_report_value(text, "\xBBriga di prova n. [m\xB2]:", 8, 1, i + 0.25);
    add_report_line(text, "&      CAMINO");
    add_report_line(text, "Pze>Pz verifica positiva");

    report_viewer form(text);
    QTest::mouseClick(child<QPushButton>(form, "print_button"), Qt::LeftButton);

    const std::vector<printed_pdf> ours = wait_for_printed(folder, before, token, "-layout");
    ASSERT_EQ(ours.size(), 1u) << "no PDF with the report in " << folder;
    const std::string& printed = ours[0].text;
    const std::string quoted = shell_quoted(ours[0].file.string());
    const std::string first_page = command_output("pdftotext -l 1 " + quoted + " - 2>/dev/null");
    const std::string second_page = command_output("pdftotext -f 2 -l 2 " + quoted + " - 2>/dev/null");
    fs::remove(ours[0].file);

    std::vector<std::string> expected;
    for (const report_line& line : text.lines)
        expected.push_back(cp1252_to_utf8(line.text));
    EXPECT_EQ(words_per_line(split_lines(printed)), words_per_line(expected));
    // 94 lines of about 14 pt do not fit on one A4 page: the first lines on page 1, the last on page 2.
    EXPECT_NE(first_page.find(token), std::string::npos);
    EXPECT_EQ(first_page.find("verifica positiva"), std::string::npos);
    EXPECT_NE(second_page.find("Pze>Pz verifica positiva"), std::string::npos) << second_page;
}
