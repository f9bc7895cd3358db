/*
 * Parses the charts command's options into a charts_options record and writes the property charts
 * of one fuel as files into a folder, through the drawing callbacks of cli_rendering. The parser
 * calls each option's store function with the option's text, and a bad value ends the run with a
 * usage_error. The runner then either hands the whole command line over to the renderer, when it
 * has no rendering, or builds one chart_to_draw per property chart for the chosen fuel and passes
 * them all to write_chart_files. A failed write arrives as an io_error and becomes BAD_USAGE.
 */
#include "app/cli_charts.h"

#include "calc/fuels.h"
#include "platform/file_io.h"

#include <charconv>
#include <iostream>
#include <string>

namespace {

// Bounds of --size, inclusive at both ends: 320x240 and 4000x4000 pass, while 319x240 or 4001x300
// are refused.
constexpr int SMALLEST_WIDTH = 320, SMALLEST_HEIGHT = 240;
constexpr int LARGEST_SIDE = 4000;

// The defaults stand for any option not given; fuel is 1-based, as the user types it, and folder
// is filled from the single operand.
struct charts_options {
    int fuel = 2;
    int width = CHART_SCREEN_WIDTH, height = CHART_SCREEN_HEIGHT;
    std::string format = "svg";
    std::string folder;
};

// Succeeds only when from_chars consumes the whole text: "12" gives 12, while "12a", "-" or an
// empty text fail. On "12a" the value is already written, but every caller throws in that case, so
// the record is not used.
bool read_int(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The short-circuit tests the range only after a successful parse; FUEL_COUNT sets the upper
// bound.
void read_fuel(std::string_view text, charts_options& options)
{
    if (!read_int(text, options.fuel) || options.fuel < 1 || options.fuel > FUEL_COUNT)
        throw usage_error("combustibile non valido: " + std::string(text) + " (da 1 a 5)");
}

// Splits at the first lowercase 'x': "800x600" gives width 800 and height 600. "800X600" has no
// 'x' and is refused. In "8x6x2" the height text is "6x2", which read_int rejects. A side outside
// the bounds is refused as well.
void read_size(std::string_view text, charts_options& options)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || !read_int(text.substr(0, x), options.width) ||
        !read_int(text.substr(x + 1), options.height) || options.width < SMALLEST_WIDTH ||
        options.height < SMALLEST_HEIGHT || options.width > LARGEST_SIDE || options.height > LARGEST_SIDE)
        throw usage_error("dimensione non valida: " + std::string(text) + " (da 320x240 a 4000x4000)");
}

// Delegates to read_chart_format, so this command and en13384 --format accept the same format
// names.
void read_format(std::string_view text, charts_options& options)
{
    options.format = read_chart_format(text);
}

// The parser passes each option's argument text to its store function, which fills the record or
// throws.
constexpr cli_option<charts_options> CHARTS_OPTIONS[] = {
    {.name = "--fuel", .argument = "N", .missing = "il valore",
     .help = "combustibile da 1 a 5: 1 Carbone, 2 gasolio, 3 Gpl, 4 Gas naturale, 5 Legna (predefinito 2)",
     .store = read_fuel},
    {.name = "--size", .argument = "LxA", .missing = "il valore",
     .help = "larghezza e altezza dello schermo in pixel (predefinito 1024x768, da 320x240 a 4000x4000)",
     .store = read_size},
    {.name = "--format", .argument = "F", .missing = "il valore", .help = "svg, png o pdf (predefinito svg)",
     .store = read_format},
};

constexpr command_line<charts_options> CHARTS = {
    .name = "charts",
    .help = {.summary = "scrive come file gli otto grafici delle proprieta' dei fumi",
             .usage = "sovelo-cli charts [--fuel N] [--size LxA] [--format svg|png|pdf] CARTELLA",
             .about = "Scrive nella CARTELLA gli otto grafici delle proprieta' dei fumi, uno per file "
                      "(mass_flow_chart.svg, excess_air_chart.svg, ...), disegnati come nella finestra GRAFICO su "
                      "uno schermo LxA, con il titolo del grafico. La cartella viene creata se manca; i file con "
                      "lo stesso nome vengono sostituiti.\n",
             .notes = "Uscita: 0 grafici scritti; 2 uso errato o cartella non scrivibile; 3 errore interno del "
                      "programma.\n"},
    .operand = {.what = "la cartella dei grafici", .one_only = "una sola cartella"},
    .operand_field = &charts_options::folder,
    .options = CHARTS_OPTIONS,
};

// Builds one chart per entry of property_charts, in their order, each bound to the fuel. The
// user's 1-based fuel becomes the 0-based index that for_fuel takes, so --fuel 2 draws with index
// 1.
void write_charts(const charts_options& options, const cli_rendering& rendering)
{
    std::vector<chart_to_draw> charts;
    for (const property_chart& chart : property_charts)
        charts.push_back({.name = std::string(chart.name),
                          .draw = for_fuel(chart.draw, static_cast<std::uint8_t>(options.fuel - 1))});
    write_chart_files(rendering, charts, options.folder, options.width, options.height, options.format);
}

// hand_over_to_renderer does not return, so *rendering is dereferenced only when the pointer is
// non-null. A folder or file that cannot be written is printed and returns BAD_USAGE.
int run_property_charts(const charts_options& options, const cli_rendering* rendering, char** argv)
{
    // Drawing needs Qt: the rendering program runs the same command line.
    if (rendering == nullptr)
        hand_over_to_renderer(argv);
    try {
        write_charts(options, *rendering);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    return DONE;
}

} // namespace

// Pairs the command's description with its runner for the dispatcher.
cli_command charts_command()
{
    return described(CHARTS, run_property_charts);
}
