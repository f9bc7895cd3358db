#include "app/cli_charts.h"

#include "calc/fuels.h"
#include "platform/file_io.h"

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr int SMALLEST_WIDTH = 320, SMALLEST_HEIGHT = 240;
constexpr int LARGEST_SIDE = 4000;

const char* const CHARTS_HELP =
    "Uso: sovelo-cli charts [--fuel N] [--size LxA] [--format svg|png|pdf] CARTELLA\n"
    "\n"
    "Scrive nella CARTELLA gli otto grafici delle proprieta' dei fumi, uno per file\n"
    "(mass_flow_chart.svg, excess_air_chart.svg, ...), disegnati come nella finestra\n"
    "GRAFICO su uno schermo LxA, con il titolo del grafico. La cartella viene creata\n"
    "se manca; i file con lo stesso nome vengono sostituiti.\n"
    "\n"
    "Opzioni:\n"
    "  --fuel N       combustibile da 1 a 5: 1 Carbone, 2 gasolio, 3 Gpl,\n"
    "                 4 Gas naturale, 5 Legna (predefinito 2)\n"
    "  --size LxA     larghezza e altezza dello schermo in pixel (predefinito 1024x768,\n"
    "                 da 320x240 a 4000x4000)\n"
    "  --format F     svg, png o pdf (predefinito svg)\n"
    "  --help         mostra questo aiuto\n"
    "\n"
    "Uscita: 0 grafici scritti; 2 uso errato o cartella non scrivibile; 3 errore interno del\n"
    "programma.\n";

struct charts_options {
    int fuel = 2;
    int width = CHART_SCREEN_WIDTH, height = CHART_SCREEN_HEIGHT;
    std::string format = "svg";
    std::string folder;
};

bool read_int(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void read_size(std::string_view text, charts_options& options)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || !read_int(text.substr(0, x), options.width) ||
        !read_int(text.substr(x + 1), options.height) || options.width < SMALLEST_WIDTH ||
        options.height < SMALLEST_HEIGHT || options.width > LARGEST_SIDE || options.height > LARGEST_SIDE)
        throw usage_error("dimensione non valida: " + std::string(text) + " (da 320x240 a 4000x4000)");
}

void read_format(std::string_view text, charts_options& options)
{
    if (!is_chart_format(text))
        throw usage_error("formato sconosciuto: " + std::string(text) + " (svg, png o pdf)");
    options.format = text;
}

charts_options parse_charts_options(const std::vector<std::string_view>& args)
{
    charts_options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--fuel" || arg == "--size" || arg == "--format") {
            if (i + 1 >= args.size())
                throw usage_error("manca il valore dopo " + std::string(arg));
            const std::string_view value = args[++i];
            if (arg == "--fuel") {
                if (!read_int(value, options.fuel) || options.fuel < 1 || options.fuel > FUEL_COUNT)
                    throw usage_error("combustibile non valido: " + std::string(value) + " (da 1 a 5)");
            } else if (arg == "--size") {
                read_size(value, options);
            } else {
                read_format(value, options);
            }
        } else if (arg.starts_with("--")) {
            throw usage_error("opzione sconosciuta: " + std::string(arg));
        } else if (options.folder.empty()) {
            options.folder = arg;
        } else {
            throw usage_error("una sola cartella, non anche " + std::string(arg));
        }
    }
    if (options.folder.empty())
        throw usage_error("manca la cartella dei grafici");
    return options;
}

void write_charts(const charts_options& options, const cli_rendering& rendering)
{
    std::vector<chart_to_draw> charts;
    for (const property_chart& chart : property_charts)
        charts.push_back({.name = std::string(chart.name),
                          .draw = for_fuel(chart.draw, static_cast<std::uint8_t>(options.fuel - 1))});
    write_chart_files(rendering, charts, options.folder, options.width, options.height, options.format);
}

} // namespace

int run_charts_command(const std::vector<std::string_view>& args, const cli_rendering* rendering, char** argv)
{
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << CHARTS_HELP;
            return DONE;
        }
    try {
        const charts_options options = parse_charts_options(args);
        // Drawing needs Qt: the rendering program runs the same command line.
        if (rendering == nullptr)
            hand_over_to_renderer(argv);
        write_charts(options, *rendering);
    } catch (const usage_error& e) {
        std::cerr << "sovelo-cli: " << e.what() << "\n\n" << CHARTS_HELP;
        return BAD_USAGE;
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    return DONE;
}
