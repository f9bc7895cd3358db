// Project files: one 384-byte little-endian record per file holding the
// inputs of one project (no results). Besides the fields every project file
// has held, words at 280 (flue pipe) and 300 (chimney) keep the ten
// discontinuity counts of each section. Failures throw io_error naming the file.
#pragma once

#include "calc/project.h"
#include "platform/record_layout.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t PROJECT_RECORD_SIZE = 384;
// Characters of the locality field at offset 240 (a project keeps 30); the
// bytes after them, up to offset 371, hold the discontinuity counts.
inline constexpr std::size_t PROJECT_LOCALITY_FIELD_SIZE = PROJECT_LOCALITY_SIZE;

// The fields of the project record, in offset order, for reading and writing.
record_layout<project_variables> project_record_layout();

// Filter and title of the project file dialogs: projects are written with ".SVL";
// Qt's dialogs match the pattern in either case, so "*.svl" also lists "PROVA.SVL".
inline constexpr std::string_view PROJECT_FILE_FILTER = "progetti sovelo (*.svl)";
inline constexpr std::string_view SAVE_PROJECT_TITLE = "il nome del file non deve avere l'estensione";
inline constexpr std::string_view OPEN_PROJECT_TITLE = "Leggi i dati";
inline constexpr std::size_t PROJECT_NAME_LIMIT = 130;

struct project_file_question {
    std::string_view title;
    std::string_view filter;
};

// Asks the user for a file name (UTF-8); empty when the user cancels.
using ask_project_file = std::function<std::string(const project_file_question&)>;

// Letters a to z become A to Z, every other character stays; cut to 130
// characters (UTF-8 text, a character is a code point).
std::string upcase_short(std::string_view text);

// The file a project chosen as `chosen` is saved to: the file name upper-cased
// (the folders stay as they are: Linux folder names are case-sensitive) with
// ".SVL" appended unless it already ends so; nothing for a name shorter than
// 3 characters.
std::optional<std::filesystem::path> project_file_path(const std::filesystem::path& chosen);

// The 384 bytes of a project; unused bytes are zeros.
std::string project_record_bytes(const project_variables& project);

// Writes a project file atomically: a failure leaves any old file whole.
void write_project_file(const project_variables& project, const std::filesystem::path& file);

// What saving asks and says: the name, a message, a question answered yes or no (UTF-8).
struct project_save_dialog {
    ask_project_file ask;
    std::function<void(const std::string& message)> tell;
    std::function<bool(const std::string& question)> confirm;
};

// Asks for a name and saves the project. A name shorter than 3 characters is
// refused with a message, and a file that would be replaced is written only
// when the user confirms; either way the name is asked again. False when the
// user cancels: nothing is written.
bool save_project(const project_variables& project, const project_save_dialog& dialog);

// Asks for a project file and loads it; false when the user cancels, and nothing changes.
bool load_project(project_variables& project, const ask_project_file& ask);

// Copies a project record's fields in the order of their offsets. A section
// shape above 255 stops the copy there with an io_error; the fields copied
// before it keep their new values.
void read_project_record(project_variables& project, std::string_view record,
                         const std::filesystem::path& file);

// Reads a project file; a file shorter than one record changes nothing.
void read_project_file(project_variables& project, const std::filesystem::path& file);
