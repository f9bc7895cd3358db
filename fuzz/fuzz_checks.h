// What must hold for any bytes a user could hand the program, one check per
// reader and one for the whole path from files to report lines. Each check
// returns an empty text when everything held, otherwise what did not. The
// fuzz targets and the replay of their corpus in the test suite call these.
#pragma once

#include <string>
#include <string_view>

// A project file: accepted exactly when it holds a whole record with valid
// section shapes, otherwise refused with io_error naming the file; accepted
// values survive a write and a read unchanged and give a sound report.
std::string check_project_record(std::string_view file_bytes);

// An archive file: accepted exactly when it holds every record, otherwise
// refused with io_error naming the file; a save and a load give the same
// table; its rows give a sound report.
std::string check_flue_archive(std::string_view file_bytes);
std::string check_discontinuity_archive(std::string_view file_bytes);

// A climate file: always read, at most its rows, names within their size;
// every value shows as a number.
std::string check_climate_text(std::string_view file_bytes);

// Number reading and fixed-point text: a read number is never NaN; the
// text of a number reads back within half its last digit, has its decimals
// and width, no sign on a zero, and never "inf" or "nan".
std::string check_number_text(std::string_view bytes);

// The whole path: a project record, the archive rows it uses, the counts of
// its discontinuities (layout in the source) written as files, read back by
// the program's readers, calculated and reported. The files are refused, or
// the calculation stops with a message, or every report line is sound.
std::string check_report_path(std::string_view bytes);

// An EN 13384-1 project file: refused with a message that names a place, or
// read, verified (or stopped with a message), reported without a NaN and
// written again to the same project, in memory linear in its size.
std::string check_en13384_project(std::string_view bytes);

// Whether a line of our own text shows the mark the number formatting prints
// for a figure it cannot write: "*" where the digits would stand, after a
// blank or at the line's start (the EN report's footnote mark is "(*)").
bool shows_unwritable_figure(std::string_view line);
