#include "fuzz/fuzz_checks.h"

#include "calc/calculation_error.h"
#include "en13384/project_file.h"
#include "en13384/report.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string_view>

namespace {

// The plant without the user's own words: a note that says "inox" may
// become "infx", which is no sign of a figure gone wrong.
en13384::plant figures_only(en13384::plant p)
{
    p.project = {};
    p.fuel.row.name.clear();
    return p;
}

// "nan" or "inf" as a word of its own, as a figure would print: the
// report's own words hold them too ("non inferiore a 3").
bool holds_word(std::string_view text, std::string_view word)
{
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])))
            return true;
    }
    return false;
}

bool shows_a_non_number(const en13384::verification_report& report)
{
    for (const std::string& line : en13384::report_lines(report))
        for (const char* mark : {"nan", "inf"})
            if (holds_word(line, mark))
                return true;
    return false;
}

// A key's place ("chimney[0].zones: ..."), or where the text stops being JSON; empty when it has one.
std::string placed_refusal(const en13384::input_error& e)
{
    const std::string_view message = e.what();
    const bool placed = message.find(": ") != std::string_view::npos || message.starts_with("JSON non valido");
    return placed ? std::string() : "refusal without a place: " + std::string(message);
}

} // namespace

std::string check_en13384_project(std::string_view bytes)
{
    using namespace en13384;
    plant p;
    try {
        p = parse_project(bytes);
    } catch (const input_error& e) {
        return placed_refusal(e);
    } catch (const std::exception& e) {
        return std::string("reader threw something else: ") + e.what();
    }
    const std::string written = project_json(p).dump();
    try {
        if (project_json(parse_project(written)).dump() != written)
            return "a written project reads back differently";
    } catch (const std::exception& e) {
        return std::string("a written project is refused: ") + e.what();
    }
    verification v;
    try {
        v = verify(p);
    } catch (const calculation_error& e) {
        return std::string_view(e.what()).empty() ? "a calculation stop without a message" : "";
    } catch (const input_error& e) { // a figure the file may leave empty and the calculation needs
        return placed_refusal(e);
    } catch (const std::exception& e) {
        return std::string("the verification threw something else: ") + e.what();
    }
    verification_report figures;
    write_verification_report(figures, figures_only(p), v);
    if (shows_a_non_number(figures))
        return "the report shows a value that is not a number";
    verification_report report;
    write_verification_report(report, p, v);
    if (report_rtf(report).empty())
        return "empty RTF";
    return {};
}
