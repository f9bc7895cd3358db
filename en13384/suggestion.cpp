#include "en13384/suggestion.h"

#include "en13384/sizing_report.h"
#include "en13384/wall.h"
#include "method_base/archive_rows.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace en13384 {

namespace {

constexpr quantity_info INFOS[] = {
    {"chimney_height", "altezza del camino", "m", 0.01, 2},
    {"chimney_size", "misura interna del camino", "m", 0.001, 3},
    {"chimney_insulation", "isolante del camino (λ 0,04 W/mK)", "m", 0.001, 3},
    {"connector_length", "lunghezza del canale da fumo", "m", 0.01, 2},
    {"connector_zetas", "somma dei ζ del canale da fumo", "", 0.01, 2},
    {"flue_gas_temperature", "temperatura dei fumi al carico nominale", "°C", 1, 0},
    {"wet_operation", "funzionamento a umido (camino W)", "", 1, 0},
    {"chimney_row", "sezione dell'archivio per il camino", "", 1, 0},
};

struct range {
    double low, high;
};

double total(const std::vector<segment>& segments, double segment::*field)
{
    return std::accumulate(segments.begin(), segments.end(), 0.0,
                           [field](double sum, const segment& s) { return sum + s.*field; });
}

double zeta_sum(const std::vector<segment>& segments)
{
    double sum = 0;
    for (const segment& s : segments)
        sum += std::accumulate(s.zetas.begin(), s.zetas.end(), 0.0);
    return sum;
}

double first_side(const segment& s)
{
    if (const double* d = std::get_if<double>(&s.size_m))
        return *d;
    return std::get<std::array<double, 2>>(s.size_m)[0];
}

range range_of(const plant& p, quantity q)
{
    switch (q) {
    case quantity::chimney_height: {
        const double below_last = total(p.chimney, &segment::height_m) - p.chimney.back().height_m;
        return {std::max(0.5, below_last + 0.01), 60};
    }
    case quantity::chimney_size: return {0.03, 1.5};
    case quantity::chimney_insulation: return {0, 0.3};
    case quantity::connector_length: return {0.1, std::max(30.0, 2 * current_value(p, q))};
    case quantity::connector_zetas: return {0, std::max(20.0, 2 * current_value(p, q))};
    case quantity::flue_gas_temperature: return {20, 600};
    case quantity::wet_operation: return {0, 1};
    case quantity::chimney_row: return {1, FLUE_ARCHIVE_SIZE};
    }
    return {0, 0};
}

// A segment with its inner sizes times factor; a liner in a shaft gives the
// change to its air gap, so the shaft stays; empty when the gap would close.
std::optional<segment> resized(segment s, double factor)
{
    const double before = section_of(s).hydraulic_diameter_m;
    if (double* d = std::get_if<double>(&s.size_m))
        *d *= factor;
    else
        for (double& side : std::get<std::array<double, 2>>(s.size_m))
            side *= factor;
    const double grown = section_of(s).hydraulic_diameter_m - before;
    for (std::size_t i = 1; i < s.wall.size(); ++i)
        if (auto* gap = std::get_if<air_gap_layer>(&s.wall[i])) {
            gap->width_m -= grown / 2;
            return gap->width_m >= 0 ? std::optional(s) : std::nullopt;
        }
    if (s.outer_diameter_m)
        *s.outer_diameter_m += grown;
    return s;
}

void scale_lengths(std::vector<segment>& segments, double factor)
{
    for (segment& s : segments) {
        s.length_m *= factor;
        s.height_m *= factor;
    }
}

void add_insulation(std::vector<segment>& segments, double thickness_m)
{
    if (thickness_m <= 0)
        return;
    for (segment& s : segments) {
        s.wall.push_back(conducting_layer{.thickness_m = thickness_m, .conductivity_w_mk = INSULATION_CONDUCTIVITY});
        if (s.outer_diameter_m)
            *s.outer_diameter_m += 2 * thickness_m;
    }
}

void set_zeta_sum(std::vector<segment>& segments, double sum)
{
    const double before = zeta_sum(segments);
    if (before > 0) {
        for (segment& s : segments)
            for (double& z : s.zetas)
                z *= sum / before;
    } else if (sum > 0) {
        segments.front().zetas.push_back(sum);
    }
}

void set_flue_gas_temperature(plant& p, double value)
{
    const double change = value - p.nominal.flue_gas_temperature_c.value_or(value);
    p.nominal.flue_gas_temperature_c = value;
    if (p.lowest && p.lowest->flue_gas_temperature_c)
        *p.lowest->flue_gas_temperature_c += change;
}

// The search along one quantity: values at current + direction × k × step.
class axis {
public:
    axis(const plant& p, quantity q) : plant_(p), what_(q), current_(current_value(p, q)), range_(range_of(p, q)) {}

    double current() const { return current_; }

    // The least k at which the verdict differs from the plant's own, with the
    // probe there and one step before it; empty when none in the range does.
    struct change {
        probe at, before;
    };
    std::optional<change> first_change(int direction, bool start, probe start_probe)
    {
        const double step = info_of(what_).step;
        const double end = direction > 0 ? range_.high : range_.low;
        const long last = std::lround(std::floor((end - current_) * direction / step + 1e-9));
        if (last < 1)
            return std::nullopt;
        long same = 0;
        probe same_probe = std::move(start_probe);
        long k = 1;
        std::optional<probe> changed;
        while (true) {
            probe p = at(direction, k);
            if (p.passes() != start) {
                changed = std::move(p);
                break;
            }
            same = k;
            same_probe = std::move(p);
            if (k == last)
                return std::nullopt;
            k = std::min(2 * k, last);
        }
        while (k - same > 1) {
            const long middle = same + (k - same) / 2;
            probe p = at(direction, middle);
            if (p.passes() != start) {
                k = middle;
                changed = std::move(p);
            } else {
                same = middle;
                same_probe = std::move(p);
            }
        }
        return change{.at = std::move(*changed), .before = std::move(same_probe)};
    }

    // The probe of least shortfall met so far, among those that ended.
    const std::optional<probe>& closest() const { return closest_; }

private:
    probe at(int direction, long k)
    {
        probe p = probe_at(plant_, what_, current_ + direction * static_cast<double>(k) * info_of(what_).step);
        if (!p.passes() && p.message.empty()) {
            const double worst = p.worst_margin();
            if (!closest_ || worst > closest_worst_) {
                closest_ = p;
                closest_worst_ = worst;
            }
        }
        return p;
    }

    const plant& plant_;
    quantity what_;
    double current_;
    range range_;
    std::optional<probe> closest_;
    double closest_worst_ = 0;
};

bool applies(const plant& p, quantity q)
{
    switch (q) {
    case quantity::connector_length:
    case quantity::connector_zetas: return !p.connector.empty();
    case quantity::wet_operation: return !p.site.wet;
    default: return true;
    }
}

double added_resistance(const plant& p, double thickness_m)
{
    try {
        std::vector<segment> first = {p.chimney.front()};
        const double before = wall_model_of(first.front()).fixed;
        add_insulation(first, thickness_m);
        return wall_model_of(first.front()).fixed - before;
    } catch (const std::exception&) { // no shape factor: the layer has no resistance the method gives
        return 0;
    }
}

suggestion suggestion_for(const plant& p, quantity q, const probe& own)
{
    axis a(p, q);
    suggestion s;
    s.what = q;
    s.current = a.current();
    s.reserve = own.passes();
    const range r = range_of(p, q);
    s.range_low = std::min(r.low, s.current);
    s.range_high = std::max(r.high, s.current);
    if (own.passes()) {
        if (const auto down = a.first_change(-1, true, own))
            s.lowest_passing = down->before;
        if (const auto up = a.first_change(+1, true, own))
            s.highest_passing = up->before;
        return s;
    }
    const auto down = a.first_change(-1, false, own);
    const auto up = a.first_change(+1, false, own);
    const auto distance = [&](const probe& found) { return std::abs(found.value - s.current); };
    if (down && (!up || distance(down->at) < distance(up->at)))
        s.found = down->at;
    else if (up)
        s.found = up->at;
    else
        s.closest = a.closest();
    if (q == quantity::chimney_insulation && s.found)
        s.added_resistance_m2k_w = added_resistance(p, s.found->value);
    return s;
}

// The rows that fit as the chimney, smallest first, none narrower than the
// connecting pipe, as sizing takes them.
std::vector<int> rows_by_area(const plant& p, const archive_tables& archives)
{
    std::vector<std::pair<double, int>> rows;
    for (const int k : filled_flue_rows(archives)) {
        const std::optional<plant> sized = with_sections(p, archives, k, 0);
        if (!sized)
            continue;
        const double area = section_of(sized->chimney.front()).area_m2;
        if (area > 0 && (p.connector.empty() || section_of(p.connector.back()).area_m2 <= area))
            rows.emplace_back(area, k);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (const auto& [area, k] : rows)
        out.push_back(k);
    return out;
}

std::string row_label(const archive_tables& archives, int row)
{
    return "riga " + std::to_string(row) + ": " + cp1252_to_utf8(archives.flue_archive[row].name) + " (" +
           inner_size_text(archives, row) + " mm)";
}

suggestion row_suggestion(const plant& p, const archive_tables& archives)
{
    suggestion s;
    s.what = quantity::chimney_row;
    std::optional<int> before;
    double best = -std::numeric_limits<double>::infinity();
    for (const int row : rows_by_area(p, archives)) {
        probe at = probe_at(p, quantity::chimney_row, row, &archives);
        if (at.passes()) {
            s.closest.reset();
            s.found = std::move(at);
            s.row_name = row_label(archives, row);
            if (before)
                s.step_less = *before;
            return s;
        }
        if (at.message.empty() && at.worst_margin() > best) {
            best = at.worst_margin();
            s.closest = std::move(at);
            s.row_name = row_label(archives, row);
        }
        before = row;
    }
    return s;
}

} // namespace

const quantity_info& info_of(quantity q)
{
    return INFOS[static_cast<std::size_t>(q)];
}

double current_value(const plant& p, quantity q)
{
    switch (q) {
    case quantity::chimney_height: return total(p.chimney, &segment::height_m);
    case quantity::chimney_size: return first_side(p.chimney.front());
    case quantity::chimney_insulation: return 0;
    case quantity::connector_length: return total(p.connector, &segment::length_m);
    case quantity::connector_zetas: return zeta_sum(p.connector);
    case quantity::flue_gas_temperature: return p.nominal.flue_gas_temperature_c.value_or(0);
    case quantity::wet_operation: return p.site.wet ? 1 : 0;
    case quantity::chimney_row: return 0;
    }
    return 0;
}

std::optional<plant> applied(const plant& p, quantity q, double value, const archive_tables* archives)
{
    if (q == quantity::chimney_row)
        return archives ? with_sections(p, *archives, static_cast<int>(value), 0) : std::nullopt;
    plant out = p;
    switch (q) {
    case quantity::chimney_height: {
        segment& last = out.chimney.back();
        const double height = last.height_m + value - current_value(p, q);
        if (!(height > 0))
            return std::nullopt;
        last.length_m = last.height_m > 0 ? last.length_m * height / last.height_m : last.length_m + height;
        last.height_m = height;
        break;
    }
    case quantity::chimney_size: {
        const double factor = value / current_value(p, q);
        for (segment& s : out.chimney) {
            std::optional<segment> changed = resized(std::move(s), factor);
            if (!changed)
                return std::nullopt;
            s = std::move(*changed);
        }
        break;
    }
    case quantity::chimney_insulation: add_insulation(out.chimney, value); break;
    case quantity::connector_length: scale_lengths(out.connector, value / current_value(p, q)); break;
    case quantity::connector_zetas: set_zeta_sum(out.connector, value); break;
    case quantity::flue_gas_temperature: set_flue_gas_temperature(out, value); break;
    case quantity::wet_operation: out.site.wet = value != 0; break;
    case quantity::chimney_row: break;
    }
    return out;
}

probe probe_at(const plant& p, quantity q, double value, const archive_tables* archives)
{
    const std::optional<plant> changed = applied(p, q, value, archives);
    probe out;
    if (changed)
        static_cast<check_outcome&>(out) = outcome_of(*changed);
    else
        out.message = "la camicia non entra nella canna";
    out.value = value;
    return out;
}

std::string value_text(quantity q, double value)
{
    if (q == quantity::wet_operation)
        return value != 0 ? "sì" : "no";
    const quantity_info& info = info_of(q);
    return comma_text(value, info.decimals) + (*info.unit != 0 ? " " + std::string(info.unit) : "");
}

std::string suggestion_text(const suggestion& s, pressure_mode mode)
{
    const std::string name = info_of(s.what).name;
    const std::string from = value_text(s.what, s.current);
    const auto margins = [mode](const probe& p) {
        const bool negative = mode == pressure_mode::negative;
        const auto both = [](double nominal, double lowest) {
            return comma_text(nominal, 1) + "/" + comma_text(lowest, 1);
        };
        return std::string(negative ? "P_Z-P_Ze " : "P_ZOe-P_ZO ") + both(p.nominal.pressure_pa, p.lowest.pressure_pa) +
               " Pa, " + (negative ? "P_Zemax-P_Zmax " : "P_ZOmin-P_ZOemin ") +
               both(p.nominal.max_pressure_pa, p.lowest.max_pressure_pa) + " Pa, T_iob-T_ig " +
               both(p.nominal.temperature_k, p.lowest.temperature_k) + " K";
    };
    if (s.what == quantity::chimney_row) {
        if (s.found)
            return name + ": " + s.row_name + "; margini " + margins(*s.found);
        if (!s.closest)
            return name + ": nessuna sezione dell'archivio entra e si può calcolare";
        return name + ": nessuna sezione basta; la più vicina, " + s.row_name + ", non supera: " +
               failure_text(*s.closest, mode);
    }
    if (s.found) {
        std::string text = name + ": da " + from + " a " + value_text(s.what, s.found->value);
        if (s.what == quantity::chimney_insulation)
            text += " di spessore (1/Λ + " + comma_text(s.added_resistance_m2k_w, 3) + " m²K/W)";
        return text + "; margini " + margins(*s.found);
    }
    if (s.reserve) {
        const auto side = [&](const std::optional<probe>& p, double end) {
            return p ? value_text(s.what, p->value) : value_text(s.what, end) + " (fine dell'intervallo)";
        };
        return name + " (" + from + "): passa da " + side(s.lowest_passing, s.range_low) + " a " +
               side(s.highest_passing, s.range_high);
    }
    const std::string range = " (" + from + "): nessun valore fra " + value_text(s.what, s.range_low) + " e " +
                              value_text(s.what, s.range_high);
    if (!s.closest)
        return name + range + " si può calcolare";
    return name + range + " basta; il più vicino, " + value_text(s.what, s.closest->value) + ", non supera: " +
           failure_text(*s.closest, mode);
}

suggestion_set suggest(const plant& p, const archive_tables* archives)
{
    suggestion_set set;
    const probe own = probe_at(p, quantity::wet_operation, current_value(p, quantity::wet_operation));
    static_cast<check_outcome&>(set) = own;
    if (!own.message.empty())
        return set;
    for (const quantity_info& info : INFOS) {
        const auto q = static_cast<quantity>(&info - INFOS);
        if (q == quantity::chimney_row) {
            if (archives != nullptr && !own.passes())
                set.items.push_back(row_suggestion(p, *archives));
            continue;
        }
        if (!applies(p, q) || (q == quantity::wet_operation && own.passes()))
            continue;
        probe start = own;
        start.value = current_value(p, q);
        set.items.push_back(suggestion_for(p, q, start));
    }
    return set;
}

} // namespace en13384
