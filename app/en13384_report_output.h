// The EN 13384-1 report on paper and in PDF, as a document to sign and file:
// A4 portrait within 2 cm margins, every page headed by the project and the
// client and closed by "Pagina N di M", the program and the date of the
// calculation; tables drawn as tables whose rows never break and whose
// headers repeat on each page they run onto; the profile charts, each on a
// landscape page of its own, where the report places them.
#pragma once

#include "charts/profile_charts.h"
#include "en13384/report.h"

#include <filesystem>
#include <span>
#include <string>

class QPagedPaintDevice;

void print_en13384_report(const en13384::verification_report& report, std::span<const profile_chart> charts,
                          QPagedPaintDevice& device);

// Prints the report and its charts on the default printer as one job.
void print_en13384_report_on_default_printer(const en13384::verification_report& report,
                                             std::span<const profile_chart> charts);

// The report and its charts as a PDF file's bytes, as they would be printed.
std::string en13384_report_pdf(const en13384::verification_report& report, std::span<const profile_chart> charts);

// Writes the report and its charts as a PDF file, as they would be printed; throws io_error.
void write_en13384_report_pdf(const en13384::verification_report& report, std::span<const profile_chart> charts,
                              const std::filesystem::path& file);
