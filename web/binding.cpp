// The browser's door to the core: every call takes text (a project file's
// JSON, or what the user typed) and returns JSON text, so the page speaks the
// format the desktop program and the command line speak. A project that
// cannot be used, or a calculation that stops, gives {"error": message,
// "kind": "input" | "calculation"} with the core's Italian message.
#include "archives/archive_files.h"
#include "charts/profile_charts.h"
#include "charts/svg_canvas.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/report_html.h"
#include "en13384/result_json.h"
#include "method_base/calculation_error.h"
#include "platform/text.h"

#include <emscripten/bind.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace {

using json = nlohmann::ordered_json;

// The chart window's size on the desktop: the same page, the same drawing.
constexpr int CHART_WIDTH = 1024, CHART_HEIGHT = 768;

// The default flue archive, built into the module's file system beside the program.
const archive_tables& flue_archive()
{
    static const std::unique_ptr<archive_tables> archives = [] {
        auto loaded = std::make_unique<archive_tables>();
        load_flue_archive(*loaded, "/" + std::string(FLUE_ARCHIVE_FILE));
        return loaded;
    }();
    return *archives;
}

std::string error_text(const char* kind, const std::exception& e)
{
    return json{{"error", e.what()}, {"kind", kind}}.dump();
}

// Runs one call; the core's exceptions become the error object.
template <class Call>
std::string answered(const Call& call)
{
    try {
        return call();
    } catch (const en13384::input_error& e) {
        return error_text("input", e);
    } catch (const calculation_error& e) {
        return json{{"error", e.one_line()}, {"kind", "calculation"}}.dump();
    } catch (const titled_error& e) {
        return error_text("input", e);
    } catch (const nlohmann::json::exception& e) {
        return error_text("input", e);
    }
}

// The verification as `sovelo-cli en13384 --json` prints it.
std::string verify(const std::string& project)
{
    return answered([&] {
        const en13384::plant p = en13384::parse_project(project);
        const en13384::verification v = en13384::verify(p);
        en13384::verification_report report{.calculation_date = en13384::today()};
        en13384::write_verification_report(report, p, v);
        return en13384::verification_json(p, v, report).dump();
    });
}

// The signable document as HTML for printing: {"html": ...}.
std::string report_html(const std::string& project)
{
    return answered([&] {
        const en13384::plant p = en13384::parse_project(project);
        en13384::verification_report report{.calculation_date = en13384::today()};
        en13384::write_verification_report(report, p, en13384::verify(p));
        return json{{"html", en13384::report_html(report)}}.dump();
    });
}

// The verdicts alone, for an edit: {passed, results: {nominal: {checks}, lowest: {checks}}, designation, warnings}.
std::string verdicts(const std::string& project)
{
    return answered([&] { return en13384::verdict_json(en13384::verify(en13384::parse_project(project))).dump(); });
}

// The project as the desktop program saves it.
std::string file_text(const std::string& project)
{
    return answered([&] { return json{{"text", en13384::project_json(en13384::parse_project(project)).dump(2) + "\n"}}.dump(); });
}

// The four profile charts: [{name, title, svg}].
std::string charts(const std::string& project)
{
    return answered([&] {
        const en13384::plant p = en13384::parse_project(project);
        const en13384::verification v = en13384::verify(p, en13384::warnings_wanted::no);
        json out = json::array();
        for (const profile_chart& chart : profile_charts(p, v)) {
            const svg_chart drawn = chart_svg(chart.draw, CHART_WIDTH, CHART_HEIGHT);
            out.push_back({{"name", chart.name}, {"title", drawn.title}, {"svg", drawn.svg}});
        }
        return out.dump();
    });
}

// Sizing over the default flue archive, the project's connecting pipe kept:
// as `sovelo-cli en13384 --size --json` prints it.
std::string size(const std::string& project)
{
    return answered([&] {
        const en13384::plant p = en13384::parse_project(project);
        const archive_tables& archives = flue_archive();
        return en13384::sizing_json(en13384::size_plant(p, archives, en13384::connector_search::keep), archives, p, false)
            .dump();
    });
}

// The project with a sizing row's sections in place: {"project": ...}.
std::string use_sections(const std::string& project, int chimney_row, int connector_row)
{
    return answered([&] {
        const en13384::plant p = en13384::parse_project(project);
        const std::optional<en13384::plant> used = en13384::with_sections(p, flue_archive(), chimney_row, connector_row);
        // Only rows the sizing listed are offered, and each of those fits its shaft.
        if (!used)
            throw en13384::input_error("la sezione scelta non entra nel vano del camino");
        return json{{"project", en13384::project_json(*used)}}.dump();
    });
}

// A figure the user typed, "9,5" or "9.5": {"value": 9.5}, or {"error"} naming the field.
std::string typed_number(const std::string& text, const std::string& field)
{
    const std::optional<double> value = read_typed_number(text);
    if (!value) {
        const std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        const std::string shown = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        return json{{"error", "«" + field + "»: «" + shown + "» non è un numero"}, {"kind", "input"}}.dump();
    }
    return json{{"value", *value}}.dump();
}

// The tabled fuels: [{key, name}], in the file format's order.
std::string fuels()
{
    json out = json::array();
    for (const en13384::fuel_choice& fuel : en13384::tabled_fuels())
        out.push_back({{"key", fuel.key}, {"name", fuel.row.name}});
    return out.dump();
}

} // namespace

EMSCRIPTEN_BINDINGS(sovelo)
{
    emscripten::function("verify", &verify);
    emscripten::function("verdicts", &verdicts);
    emscripten::function("reportHtml", &report_html);
    emscripten::function("fileText", &file_text);
    emscripten::function("charts", &charts);
    emscripten::function("size", &size);
    emscripten::function("useSections", &use_sections);
    emscripten::function("typedNumber", &typed_number);
    emscripten::function("fuels", &fuels);
}
