/*
 * Reads a comma-separated list of wall materials. The first line is skipped, blank lines are
 * ignored, and every other line must give name, conductivity and source. read_wall_materials
 * splits the text into lines and hands each to material_line, which throws io_error naming the
 * file and line number, so one bad line yields no list at all.
 */
#include "archives/wall_materials.h"

#include "platform/file_io.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

wall_material material_line(std::string_view line, const std::filesystem::path& file, int number)
{
    const auto refuse = [&](const std::string& why) {
        return io_error("Il file \"" + display_name(file) + "\", riga " + std::to_string(number) + ": " + why + ".");
    };
    const std::size_t first = line.find(',');
    // Commas after the second one stay in the source: "Brick,0.72,Table A, row 3" gives the source
    // "Table A, row 3".
    const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos)
        throw refuse("servono nome, conduttività e fonte separati da virgole");
    wall_material m{.name = std::string(line.substr(0, first)), .conductivity_w_mk = 0,
                    .source = std::string(line.substr(second + 1))};
    const std::string_view figure = line.substr(first + 1, second - first - 1);
    // The whole field must be the number: from_chars skips no spaces, so " 0.72" is refused, and
    // so are zero, negative and non-finite values.
    const auto [end, error] = std::from_chars(figure.data(), figure.data() + figure.size(), m.conductivity_w_mk);
    if (error != std::errc() || end != figure.data() + figure.size() || !std::isfinite(m.conductivity_w_mk) ||
        m.conductivity_w_mk <= 0)
        throw refuse("la conduttività «" + std::string(figure) + "» non è un numero positivo");
    // Quotes are removed only when both ends have one; a lone quote is kept.
    if (m.source.size() >= 2 && m.source.front() == '"' && m.source.back() == '"')
        m.source = m.source.substr(1, m.source.size() - 2);
    // This runs after the quotes are stripped, so a source written as two quotes alone is refused.
    if (m.name.empty() || m.source.empty())
        throw refuse("mancano il nome o la fonte");
    return m;
}

} // namespace

std::vector<wall_material> read_wall_materials(const std::filesystem::path& file)
{
    const std::string text = read_file(file);
    std::vector<wall_material> materials;
    std::size_t start = 0;
    // number counts every line from 1, blank ones included, so errors point at the file's own
    // line.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (number > 1 && !line.empty())
            materials.push_back(material_line(line, file, number));
        // After a final LF, start reaches the text's end, so no extra empty line is read.
        start = end + 1;
    }
    return materials;
}
