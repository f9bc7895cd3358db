#include "fuzz/fuzz_checks.h"

#include "en13384/project_file.h"
#include "en13384/report.h"
#include "method_base/calculation_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The plant without the user's own words, which may hold a "*" of their own.
en13384::plant figures_only(en13384::plant p)
{
    p.project = {};
    p.fuel.row.name.clear();
    return p;
}

bool shows_a_non_number(const en13384::verification_report& report)
{
    return std::ranges::any_of(en13384::report_lines(report), shows_unwritable_figure);
}

// A key's place ("chimney[0].zones: ..."), or where the text stops being JSON; empty when it has one.
std::string placed_refusal(const en13384::input_error& e)
{
    const std::string_view message = e.what();
    const bool placed = message.find(": ") != std::string_view::npos || message.starts_with("JSON non valido");
    return placed ? std::string() : "refusal without a place: " + std::string(message);
}

// Resident memory now and the most it has been in this process, in bytes.
struct resident_memory {
    std::size_t now = 0, most = 0;
};

resident_memory resident()
{
    resident_memory r;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, pages = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &pages) == 2)
            r.now = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    r.most = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    return r;
}

// Reading, verifying and reporting a file take memory linear in its size: a
// reader that kept a copy of the place for every open bracket took gigabytes
// for a few kilobytes. Generous for the sanitizers' shadow and red zones.
std::size_t memory_bound(std::size_t input_size)
{
    return (std::size_t{64} << 20) + 256 * input_size;
}

std::string check_project(std::string_view bytes);

} // namespace

std::string check_en13384_project(std::string_view bytes)
{
    // What this check surely took: its memory still held, or the process's
    // highest mark when the check raised it (an earlier peak tells nothing).
    const resident_memory before = resident();
    std::string failure = check_project(bytes);
    const resident_memory after = resident();
    const std::size_t peak = std::max(after.now, after.most > before.most ? after.most : 0);
    const std::size_t taken = peak > before.now ? peak - before.now : 0;
    if (failure.empty() && taken > memory_bound(bytes.size()))
        failure = "reading took " + std::to_string(taken >> 20) + " MiB for " + std::to_string(bytes.size()) + " bytes";
    return failure;
}

namespace {

std::string check_project(std::string_view bytes)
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

} // namespace
