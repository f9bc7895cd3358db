/*
 * Prints a chart through the window's STAMPA button to a CUPS-PDF spool folder and reads the
 * resulting PDF back, skipping when no such folder is found. A unique token is added to the
 * mass-flow chart so the printed file can be told from files already in the spool. The test waits
 * for a new PDF that holds the token, then checks with pdfinfo that one page was printed and
 * checks the printed text for the axis captions, legend values and fuel name. Afterwards the
 * window must look and be titled as it was before printing.
 */
#include "charts/chart_engine.h"
#include "charts/chart_window.h"
#include "platform/seams.h"

#include "command_output.h"
#include "cups_pdf.h"
#include "form_child.h"
#include "seam_script.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(chart_printing, stampa_prints_the_shown_chart_on_one_page_and_the_window_keeps_it)
{
    const std::optional<fs::path> spool = cups_pdf_folder();
    if (!spool)
        GTEST_SKIP() << NO_CUPS_PDF;
    seam_script script;
    script->screen_size = [] { return QSize(1024, 768); };
    const fs::path& folder = *spool;
    const std::set<fs::path> before = pdf_files(folder);

    // Process id plus the steady clock's count modulo 1000000, so runs at the same time or one
    // after another write different tokens.
    const std::string token = "prova" + std::to_string(::getpid()) + "x" +
                              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
    project_variables project;
    project.fuel_index = 3;
    chart_window form(project);
    // The definition draws the mass-flow chart and then the token, 100 device units right of the
    // origin and at half the page height, so the token is part of whatever the chart prints.
    form.chart_definition = [&token](chart_state& chart, std::uint8_t fuel) {
        mass_flow_chart(chart, fuel);
        chart_text(chart, units::device, token, chart.origin_x + 100, chart.page.page_height / 2.0);
    };
    form.start_afresh();
    const QImage shown = form.grab().toImage();
    QTest::mouseClick(child<QPushButton>(form, "print_button"), Qt::LeftButton);

    const std::vector<printed_pdf> found = wait_for_printed(folder, before, token);
    ASSERT_FALSE(found.empty()) << "no PDF with the chart in " << folder;
    const fs::path& ours = found[0].file;
    const std::string& printed = found[0].text;
    const std::string info = command_output("pdfinfo " + shell_quoted(ours.string()) + " 2>/dev/null");
    // The file is removed as soon as its info is read; the expectations below use only the strings
    // already taken from it.
    fs::remove(ours);

    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Six is the length of "Pages:"; stoi skips the blanks after it and stops at the end of the
    // number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    for (const char* text : {"N[kw]", "[kg/h]", "co2%=6", "co2%=8", "co2%=10", "Gas naturale", "110", "310"})
        EXPECT_NE(printed.find(text), std::string::npos) << text << " not in:\n" << printed;
    // Printing must not disturb the window: the grab after the click equals the one taken before
    // it.
    EXPECT_EQ(form.grab().toImage(), shown);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("portata in massa dei fumi per Gas naturale"));
}
