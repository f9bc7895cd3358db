/*
 * Reads the catalogue of flue products, a CSV file with a fixed header in which each row is a
 * family, a layer, an air gap or a size. The layers and sizes that follow a family row belong to
 * it, and the layers must come before the sizes. A family is checked for a wall and a size when
 * the next family starts and at the end of the file. Each error is thrown as an io_error naming
 * the file and the line. with_product fits a chosen size into a segment or into the whole chimney
 * of a plant, and size_text prints a size.
 */
#include "en13384/catalogue.h"

#include "en13384/designation.h"
#include "en13384/sizing.h"
#include "en13384/wall.h"
#include "platform/file_io.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace en13384 {

namespace {

// The catalogue's columns, in the header's order.
enum catalogue_column : std::size_t {
    // The enumerators double as indices into a line's fields and into COLUMN_NAMES; COLUMNS counts
    // them.
    KIND, NAME, STANDARD, DESIGNATION, USE, ROUGHNESS, THICKNESS, CONDUCTIVITY, RESISTANCE,
    INNER_A, INNER_B, OUTER_A, OUTER_B, SOURCE, COLUMNS
};

constexpr const char* COLUMN_NAMES[COLUMNS] = {
    "kind", "name", "standard", "designation", "use", "roughness_mm", "thickness_mm", "conductivity_w_mk",
    "resistance_m2k_w", "inner_a_mm", "inner_b_mm", "outer_a_mm", "outer_b_mm", "source"};

// The catalogue's own limits: a product smaller or larger is a typing slip.
constexpr double LEAST_SIZE_MM = 20;
constexpr double MOST_SIZE_MM = 3000;
constexpr double MOST_ROUGHNESS_MM = 20;
constexpr double MOST_THICKNESS_MM = 500;
// Lets the layers be up to 0.05 mm thicker per side than the room between the inner and the outer
// size.
constexpr double THICKNESS_SLACK_MM = 0.05; // rounding of the figures a data sheet prints

struct csv_line {
    std::vector<std::string> fields;
    std::string error; // why the line cannot be split; empty when it can
};

// Fields separated by commas; a field in double quotes may hold commas,
// and "" inside it stands for one quote.
csv_line split_line(std::string_view line)
{
    // quoted is true while inside a quoted field; was_quoted is true once the current field's
    // closing quote has been read.
    csv_line out;
    std::string field;
    bool quoted = false;
    bool was_quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == ',') {
            out.fields.push_back(std::move(field));
            field.clear();
            was_quoted = false;
        } else if (c == '"' && field.empty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (was_quoted) {
            out.error = "dopo le virgolette di chiusura viene altro prima della virgola";
            return out;
        } else {
            field += c;
        }
    }
    if (quoted)
        out.error = "mancano le virgolette di chiusura";
    // The last field is always added, so an empty line gives one empty field. For example,
    // a,"b,""c""",d gives a, then b,"c", then d.
    out.fields.push_back(std::move(field));
    return out;
}

class line_reader {
public:
    // The reader keeps a reference to the path, so the path must outlive the reader.
    line_reader(const std::filesystem::path& file, int number, std::vector<std::string> fields)
        : file_(file), number_(number), fields_(std::move(fields))
    {
    }

    io_error refused(const std::string& why) const
    {
        return io_error("Il file \"" + display_name(file_) + "\", riga " + std::to_string(number_) + ": " + why + ".");
    }

    const std::string& text(catalogue_column c) const { return fields_[c]; }

    std::string required_text(catalogue_column c) const
    {
        if (fields_[c].empty())
            throw refused(std::string("manca ") + COLUMN_NAMES[c]);
        return fields_[c];
    }

    bool given(catalogue_column c) const { return !fields_[c].empty(); }

    // A positive number within most, in the column's own unit.
    double positive(catalogue_column c, double most) const
    {
        const std::string& field = required_text(c);
        const std::optional<double> value = read_typed_number(field);
        // The test !(*value > 0) also refuses NaN; the message prints the limit with two decimals
        // when it is below 1.
        if (!value || !(*value > 0) || *value > most)
            throw refused(std::string(COLUMN_NAMES[c]) + " «" + field + "» non è un numero maggiore di 0 e fino a " +
                          comma_text(most, most < 1 ? 2 : 0));
        return *value;
    }

    // The columns of another kind of row stay empty.
    void only(std::initializer_list<catalogue_column> allowed) const
    {
        // Covers the columns from NAME up to SOURCE; KIND and SOURCE are never checked here.
        for (std::size_t c = NAME; c < SOURCE; ++c)
            if (given(catalogue_column(c)) && std::find(allowed.begin(), allowed.end(), catalogue_column(c)) == allowed.end())
                throw refused(std::string(COLUMN_NAMES[c]) + " non vale per una riga " + fields_[KIND]);
    }

    int number() const { return number_; }

private:
    const std::filesystem::path& file_;
    int number_;
    std::vector<std::string> fields_;
};

product_family family_of(const line_reader& r)
{
    r.only({NAME, STANDARD, DESIGNATION, USE, ROUGHNESS});
    product_family f;
    f.name = r.required_text(NAME);
    f.standard = r.required_text(STANDARD);
    f.designation = r.required_text(DESIGNATION);
    // The designation must be one read_designation can read, and the reason it gives is passed
    // into the error.
    if (const designation_reading reading = read_designation(f.designation); !reading.designation)
        throw r.refused("la designazione «" + f.designation + "» non si legge: " + reading.error);
    const std::string& use = r.required_text(USE);
    if (use != "liner" && use != "system")
        throw r.refused("use «" + use + "» non è liner (intubamento) né system (camino di sistema)");
    f.use = use == "liner" ? product_use::liner : product_use::system;
    // The roughness is given in mm and stored in m: for example, 1.5 gives 0.0015.
    f.roughness_m = r.positive(ROUGHNESS, MOST_ROUGHNESS_MM) / 1000;
    return f;
}

wall_layer layer_of(const line_reader& r)
{
    r.only({NAME, THICKNESS, CONDUCTIVITY, RESISTANCE});
    r.required_text(NAME);
    const double thickness_m = r.positive(THICKNESS, MOST_THICKNESS_MM) / 1000;
    // Equal answers mean both columns are given or neither is; a layer needs exactly one of them.
    if (r.given(CONDUCTIVITY) == r.given(RESISTANCE))
        throw r.refused("uno strato ha conductivity_w_mk oppure resistance_m2k_w, uno dei due");
    if (r.given(CONDUCTIVITY))
        return conducting_layer{.thickness_m = thickness_m, .conductivity_w_mk = r.positive(CONDUCTIVITY, 1000)};
    return resistance_layer{.thickness_m = thickness_m, .resistance_m2k_w = r.positive(RESISTANCE, 100)};
}

product_outline outline_of(const line_reader& r, catalogue_column a, catalogue_column b)
{
    const double side_a = r.positive(a, MOST_SIZE_MM);
    // A missing b side means a round size, stored as a single diameter in m.
    if (!r.given(b))
        return side_a / 1000;
    return std::array{side_a / 1000, r.positive(b, MOST_SIZE_MM) / 1000};
}

double least_side(const product_outline& o)
{
    if (const double* d = std::get_if<double>(&o))
        return *d;
    const auto [a, b] = std::get<std::array<double, 2>>(o);
    return std::min(a, b);
}

double layers_thickness(const std::vector<wall_layer>& wall)
{
    double total = 0;
    for (const wall_layer& l : wall)
        total += layer_thickness(l);
    return total;
}

product_size size_of(const line_reader& r, const product_family& f)
{
    r.only({INNER_A, INNER_B, OUTER_A, OUTER_B});
    // inner_b and outer_b must both be given or both be empty, so the inner and the outer size
    // always have the same shape.
    if (r.given(INNER_B) != r.given(OUTER_B))
        throw r.refused("una misura rettangolare ha inner_b_mm e outer_b_mm, una tonda nessuno dei due");
    const product_size size{.inner_m = outline_of(r, INNER_A, INNER_B), .outer_m = outline_of(r, OUTER_A, OUTER_B)};
    if (least_side(size.inner_m) * 1000 < LEAST_SIZE_MM)
        throw r.refused("la misura interna è sotto " + comma_text(LEAST_SIZE_MM, 0) + " mm");
    // The layers take at most the room between the inner and the outer size.
    const double room = least_side(size.outer_m) - least_side(size.inner_m);
    const auto sides = [](const product_outline& o) {
        if (const double* d = std::get_if<double>(&o))
            return std::array{*d, *d};
        return std::get<std::array<double, 2>>(o);
    };
    const auto [ia, ib] = sides(size.inner_m);
    const auto [oa, ob] = sides(size.outer_m);
    const double thickness = layers_thickness(f.wall);
    // Each pair of sides is checked. For example, inner 200 and outer 250 with 25 mm of layers: 50
    // ≥ 50 − 0.1 passes; with 25.1 mm of layers, 50 < 50.2 − 0.1 fails.
    if (oa - ia < 2 * thickness - 2 * THICKNESS_SLACK_MM / 1000 || ob - ib < 2 * thickness - 2 * THICKNESS_SLACK_MM / 1000)
        throw r.refused("la misura esterna " + size_text(size) + " mm non contiene gli strati della famiglia, spessi " +
                        comma_text(thickness * 1000, 2) + " mm (" + comma_text(room / 2 * 1000, 2) +
                        " mm per lato)");
    // Two sizes count as the same only if their inner outlines have the same shape and the same
    // sides.
    for (const product_size& other : f.sizes)
        if (other.inner_m == size.inner_m)
            throw r.refused("la misura interna " + size_text(size) + " è già nella famiglia");
    return size;
}

// A family needs a wall and a size; its last line says what it lacks.
void close_family(const std::vector<product_family>& families, const line_reader* last)
{
    // Only the family being read, the last one, is checked.
    if (families.empty() || last == nullptr)
        return;
    const product_family& f = families.back();
    if (f.wall.empty() || f.sizes.empty())
        throw last->refused("la famiglia «" + f.name + "» non ha " + (f.wall.empty() ? "strati" : "misure"));
}

void read_line(std::vector<product_family>& families, const line_reader& r)
{
    const std::string& kind = r.text(KIND);
    // The source column is required on every kind of row.
    r.required_text(SOURCE);
    if (kind == "family") {
        families.push_back(family_of(r));
        return;
    }
    if (kind != "layer" && kind != "air_gap" && kind != "size")
        throw r.refused("kind «" + kind + "» non è family, layer, air_gap o size");
    if (families.empty())
        throw r.refused("una riga " + kind + " viene dopo la riga family della sua famiglia");
    product_family& f = families.back();
    if (kind == "size") {
        f.sizes.push_back(size_of(r, f));
        return;
    }
    // A layer or air gap after the family's first size is refused.
    if (!f.sizes.empty())
        throw r.refused("gli strati vengono prima delle misure");
    if (kind == "layer") {
        f.wall.push_back(layer_of(r));
    } else {
        r.only({THICKNESS});
        // The width of an air gap is read from the thickness column.
        f.wall.push_back(air_gap_layer{.width_m = r.positive(THICKNESS, MOST_THICKNESS_MM) / 1000});
    }
}

} // namespace

std::vector<product_family> read_catalogue_text(std::string_view text, const std::filesystem::path& file)
{
    std::vector<product_family> families;
    std::optional<line_reader> family_line; // the last line of the family being read
    std::size_t start = 0;
    if (text.starts_with("\xEF\xBB\xBF")) // a spreadsheet's byte-order mark
        start = 3;
    // Line numbers start at 1, on the header.
    int number = 1;
    for (; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // UTF-8 is checked before splitting; the error uses a reader with empty fields, since this
        // line's fields are never read.
        if (!is_utf8(line))
            throw line_reader(file, number, std::vector<std::string>(COLUMNS))
                .refused("non è testo UTF-8 (dal foglio di calcolo: salvare come «CSV UTF-8»)");
        csv_line split = split_line(line);
        const std::size_t count = split.fields.size();
        // A short line is padded with empty fields, so every column index reads a field; count
        // keeps the number the line really had.
        if (count < COLUMNS)
            split.fields.resize(COLUMNS);
        line_reader r(file, number, std::move(split.fields));
        if (!split.error.empty())
            throw r.refused(split.error);
        if (number == 1) {
            if (line != CATALOGUE_HEADER)
                throw r.refused("l'intestazione dev'essere «" + std::string(CATALOGUE_HEADER) + "»");
            continue;
        }
        // Blank lines, or lines of only spaces and tabs, are skipped after the header, even where
        // fields are missing.
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (count != COLUMNS)
            throw r.refused("servono " + std::to_string(COLUMNS) + " campi separati da virgole, non " +
                            std::to_string(count));
        // A new family row closes the family before it, and any error is reported against that
        // family's last line.
        if (r.text(KIND) == "family")
            close_family(families, family_line ? &*family_line : nullptr);
        read_line(families, r);
        // Always assigned after read_line has accepted the line, so it holds the latest line of
        // the current family.
        family_line.emplace(r);
    }
    // A number still at 1 means no line was read: the text is empty, or holds only the byte-order
    // mark.
    if (number == 1)
        throw io_error("Il file \"" + display_name(file) + "\" è vuoto: manca l'intestazione.");
    close_family(families, family_line ? &*family_line : nullptr);
    if (families.empty())
        throw io_error("Il file \"" + display_name(file) + "\" non ha nessuna famiglia di prodotti.");
    return families;
}

std::vector<product_family> read_catalogue(const std::filesystem::path& file)
{
    return read_catalogue_text(read_file(file), file);
}

std::optional<segment> with_product(segment s, const product_family& family, const product_size& size)
{
    const auto dh_of = [](const product_outline& o) {
        segment bare;
        bare.size_m = o;
        return section_of(bare).hydraulic_diameter_m;
    };
    // A system product replaces the segment's whole wall; the outer diameter is the hydraulic
    // diameter of the product's outer size.
    if (family.use == product_use::system) {
        s.size_m = size.inner_m;
        s.roughness_m = family.roughness_m;
        s.wall = family.wall;
        s.outer_diameter_m = dh_of(size.outer_m);
        return s;
    }
    // A liner needs a shaft, as sizing's relining rule has it.
    if (fitting_of(s) != row_fitting::relining)
        return std::nullopt;
    // inside adds up the layers from the flue out to the first gap, that gap included; everything
    // after it belongs to the shaft and stays.
    const auto gap = first_gap(s.wall);
    double inside = 0; // the old liner and the gap
    for (auto l = s.wall.cbegin(); l != gap + 1; ++l)
        inside += layer_thickness(*l);
    const outline opening = grown(s.size_m, inside);
    // The product's outer size must fit within the old opening, or it gives no segment.
    if (!fits_in(size.outer_m, opening))
        return std::nullopt;
    // The gap fills what the liner's layers leave of the opening, so the
    // shaft stays where it was whatever liner went in before.
    std::vector<wall_layer> wall = family.wall;
    const double liner_outer_dh = dh_of(grown(size.inner_m, layers_thickness(family.wall)));
    // For example, an opening of hydraulic diameter 0.30 m and a liner outside of 0.25 m leave a
    // gap of 0.025 m; the gap is never negative.
    wall.push_back(air_gap_layer{.width_m = std::max(0.0, (dh_of(opening) - liner_outer_dh) / 2)});
    wall.insert(wall.end(), gap + 1, s.wall.cend());
    s.size_m = size.inner_m;
    s.roughness_m = family.roughness_m;
    s.wall = std::move(wall);
    return s; // the shaft's outside stays as it was
}

std::optional<plant> with_product(plant p, const product_family& family, const product_size& size)
{
    // Each chimney segment must accept the product; a single refusal gives no plant at all.
    for (segment& s : p.chimney) {
        std::optional<segment> changed = with_product(std::move(s), family, size);
        if (!changed)
            return std::nullopt;
        s = std::move(*changed);
    }
    // The plant's chimney designation becomes the family's.
    p.designation.chimney = family.designation;
    return p;
}

std::string size_text(const product_size& size)
{
    const auto mm = [](double m) {
        const double v = m * 1000;
        // The tolerance lets 0.2 m print as 200 despite the rounding in 0.2 × 1000; a size such as
        // 0.2005 m prints with one decimal.
        return comma_text(v, std::abs(v - std::round(v)) < 1e-9 ? 0 : 1);
    };
    const auto text = [&](const product_outline& o) {
        if (const double* d = std::get_if<double>(&o))
            return mm(*d);
        const auto [a, b] = std::get<std::array<double, 2>>(o);
        return mm(a) + " x " + mm(b);
    };
    // For example, Ø 200/250 for a round size, and 200 x 300/250 x 350 for a rectangular one.
    return (std::holds_alternative<double>(size.inner_m) ? "Ø " : "") + text(size.inner_m) + "/" + text(size.outer_m);
}

} // namespace en13384
