/*
 * Prints reports through the default printer and checks the PDFs that a cups-pdf spool folder
 * collects. The tests are skipped when that folder is absent. Each print carries a unique token,
 * and the new PDFs holding it are told apart from the files listed before the job. The plain
 * report must span two pages with its lines intact. Each EN 13384 report printed must match the
 * PDF file written from the same report page by page: the same count, title, table rows, frames,
 * landscape chart pages and a final signature page.
 */
#include "app/en13384_report_output.h"
#include "app/report_viewer.h"
#include "calc/report.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "method_base/report_output.h"

#include "command_output.h"
#include "cups_pdf.h"
#include "form_child.h"
#include "../en13384/plant_fixture.h"
#include "pdf_pages.h"
#include "signed_report_pages.h"
#include "temp_folder.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A text no other print job holds, to find ours among the printed files.
std::string print_token()
{
    // The process id together with steady-clock ticks keeps tokens apart between runs and between
    // calls in one run.
    return "prova-" + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

TEST(printing, a_report_goes_to_the_default_printer_as_one_job_with_its_pages)
{
    const std::optional<fs::path> spool = cups_pdf_folder();
    if (!spool)
        GTEST_SKIP() << NO_CUPS_PDF;
    const fs::path& folder = *spool;
    // The PDFs already in the spool are listed, so only files made after this point count as ours.
    const std::set<fs::path> before = pdf_files(folder);

    const std::string token = print_token();
    report_document text;
    add_report_line(text, "data:" + token);
    add_report_line(text, "$            CALCOLO");
    // Two lines, 90 values and two more lines give the 94 lines of the report.
    for (int i = 1; i <= 90; ++i)
        add_report_value(text, "\xBBriga di prova n. [m\xB2]:", 8, 1, i + 0.25);
    add_report_line(text, "&      CAMINO");
    add_report_line(text, "Pze>Pz verifica positiva");

    report_viewer form(text);
    QTest::mouseClick(child<QPushButton>(form, "print_button"), Qt::LeftButton);

    // wait_for_printed waits for new PDFs holding the token and returns their text.
    const std::vector<printed_pdf> ours = wait_for_printed(folder, before, token, "-layout");
    ASSERT_EQ(ours.size(), 1u) << "no PDF with the report in " << folder;
    const std::string& printed = ours[0].text;
    const std::string quoted = shell_quoted(ours[0].file.string());
    const std::string first_page = command_output("pdftotext -l 1 " + quoted + " - 2>/dev/null");
    const std::string second_page = command_output("pdftotext -f 2 -l 2 " + quoted + " - 2>/dev/null");
    // The printed file is deleted so the shared spool folder does not keep test output.
    fs::remove(ours[0].file);

    std::vector<std::string> expected;
    for (const report_line& line : text.lines)
        expected.push_back(cp1252_to_utf8(line.text));
    // Only the words of each line are compared, so differences in spacing between the viewer and
    // the printer do not matter.
    EXPECT_EQ(words_per_line(split_lines(printed)), words_per_line(expected));
    // 94 lines of about 14 pt do not fit on one A4 page: the first lines on page 1, the last on page 2.
    EXPECT_NE(first_page.find(token), std::string::npos);
    EXPECT_EQ(first_page.find("verifica positiva"), std::string::npos);
    EXPECT_NE(second_page.find("Pze>Pz verifica positiva"), std::string::npos) << second_page;
}

TEST(printing, the_en13384_report_prints_as_its_pdf_file_has_it_with_every_table_row_on_one_line)
{
    const std::optional<fs::path> spool = cups_pdf_folder();
    if (!spool)
        GTEST_SKIP() << NO_CUPS_PDF;
    const fs::path& folder = *spool;
    const fs::path examples = SOVELO_EXAMPLES_DIR;
    // A copy of the twelve-segment plant with a title long enough to test the job name and the
    // title wrapping.
    en13384::plant long_title = en13384_fixture::twelve_segment_plant();
    long_title.project.title = "Condominio Via dei Tigli 4, scala B: verifica della canna fumaria collettiva "
                               "dopo l'intubamento della caldaia a condensazione del terzo piano";
    // Two example projects, the twelve-segment plant and its long-titled copy, each printed and
    // compared in turn.
    const en13384::plant plants[] = {en13384::read_project(examples / "gas_boiler_masonry.json"),
                                     en13384::read_project(examples / "pellet_stove_outdoor.json"),
                                     en13384_fixture::twelve_segment_plant(), long_title};
    for (const en13384::plant& p : plants) {
        // The spool listing is taken again for each plant, so an earlier plant's PDF is never
        // counted.
        const std::set<fs::path> before = pdf_files(folder);
        const en13384::verification v = en13384::verify(p);
        // The date of every page's footer finds our job among the printed files.
        en13384::verification_report report{.calculation_date = print_token()};
        en13384::write_verification_report(report, p, v);
        const std::vector<profile_chart> charts = profile_charts(p, v);
        temp_folder files;
        // The same report and charts go both to a file and to the printer, so the two can be
        // compared page by page.
        write_en13384_report_pdf(report, charts, files / "report.pdf");
        print_en13384_report_on_default_printer(report, charts);

        const std::vector<printed_pdf> ours = wait_for_printed(folder, before, report.calculation_date);
        ASSERT_EQ(ours.size(), 1u) << "no PDF with the report in " << folder;
        const std::vector<pdf_page> printed = pdf_pages(ours[0].file.string());
        fs::remove(ours[0].file);
        const std::vector<pdf_page> written = pdf_pages((files / "report.pdf").string());

        ASSERT_EQ(printed.size(), written.size());
        // The job and the file are named by the project's title: cups-pdf names its file after the job, blanks as "_".
        const std::string title = command_output("pdfinfo " + shell_quoted((files / "report.pdf").string()) +
                                                 " 2>/dev/null | sed -n 's/^Title: *//p'");
        EXPECT_EQ(title, p.project.title + "\n");
        // The job name is the title's first 20 characters, with blanks turned to underscores. For
        // example, the long title gives "Condominio_Via_dei_T".
        std::string job = p.project.title.substr(0, 20);
        std::replace(job.begin(), job.end(), ' ', '_');
        EXPECT_TRUE(ours[0].file.filename().string().starts_with(job)) << ours[0].file.filename();
        EXPECT_EQ(rows_not_on_one_line(report, written), std::vector<std::string>{}) << p.project.title;
        // The printed PDF is read as Latin-1 to find the report's texts and rows in it.
        EXPECT_EQ(texts_not_shown(report, printed, reading::latin_1), std::vector<std::string>{}) << p.project.title;
        EXPECT_EQ(rows_not_on_one_line(report, printed, reading::latin_1), std::vector<std::string>{})
            << p.project.title;
        expect_framed_pages(report, written);
        expect_framed_pages(report, printed);
        const char* const titles[] = {"Profilo delle pressioni, carico nominale",
                                      "Profilo delle temperature, carico nominale",
                                      "Profilo delle pressioni, carico minimo", "Profilo delle temperature, carico minimo"};
        // The printer turns the landscape pages onto its paper: their texts stay, in the written file's order.
        std::size_t chart = 0;
        // The landscape pages of the written file are matched in order with the four chart titles.
        // The printed page at the same index must show that title, the height axis label and the
        // minimum-draught text.
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written[i].landscape) {
                ASSERT_LT(chart, std::size(titles));
                for (const char* words : {titles[chart], "H [m]", "Tiraggio minimo"})
                    EXPECT_NE(printed[i].text.find(words), std::string::npos)
                        << words << " not on the page of " << titles[chart] << ":\n" << printed[i].text;
                ++chart;
            }
        // Exactly four landscape pages must have been found, one for each chart.
        EXPECT_EQ(chart, std::size(titles));
        EXPECT_NE(printed.back().text.find("Timbro e firma"), std::string::npos) << printed.back().text;
    }
}
