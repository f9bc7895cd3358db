// The sizing results as a table: the columns with their titles, the cell
// texts of a candidate (numbers in fixed point with the report's decimals),
// and the whole table as report lines for the viewer, the printer, RTF and
// the command line. Texts are UTF-8 unless said otherwise.
#pragma once

#include "calc/sizing.h"
#include "method_base/report_document.h"

#include <array>
#include <string>

struct sizing_column {
    const char* title;        // the window's column head
    const char* report_title; // the report's column head, at most width - 1 characters
    int width;                // characters in a report line
    bool numeric;             // right-aligned, sorted by value
};

inline constexpr std::array<sizing_column, 13> SIZING_COLUMNS{{
    {"Camino", "cam.", 4, true},
    {"Tipo camino", "tipo camino", 31, false},
    {"Forma", "forma", 6, false},
    {"Canale", "can.", 5, true},
    {"Tipo canale da fumo", "tipo canale da fumo", 31, false},
    {"Forma", "forma", 6, false},
    {"Pz [Pa]", "Pz", 8, true},
    {"Pze [Pa]", "Pze", 8, true},
    {"Pze - Pz [Pa]", "Pze-Pz", 8, true},
    {"Velocità [m/s]", "v", 8, true},
    {"Velocità minima [m/s]", "v min", 8, true},
    {"Parete - rugiada [C]", "tp-tr", 8, true},
    {"Esito", "esito", 0, false},
}};

// How many failing candidates a table shows when none passes: the closest ones.
inline constexpr std::size_t SIZING_CLOSEST_SHOWN = 10;

// The cells of a candidate in column order.
std::array<std::string, SIZING_COLUMNS.size()> sizing_cells(const sizing_candidate& candidate,
                                                            const archive_tables& archives);

// "156 sezioni provate, 12 passano" or "156 sezioni provate, nessuna passa: le più vicine"
std::string sizing_summary(const sizing_result& result);

// Empties the report and writes the title, the summary, the column heads and
// one line per shown candidate (Windows-1252 lines).
void write_sizing_report(report_document& report, const sizing_result& result, const archive_tables& archives);
