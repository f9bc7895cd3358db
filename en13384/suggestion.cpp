/*
 * For a plant, finds how far each adjustable quantity (chimney height, size and insulation,
 * connector run and ζ, flue gas temperature, wet operation, archive row) can move while the plant
 * still passes, or which value would make it pass. applied() builds the changed plant and
 * probe_at() verifies it. scan samples a grid of steps around the current value across range_of():
 * coarse probes first, then a closer look where a run of the other verdict may hide, then each
 * change of verdict bisected to one step. suggestion_for() turns a scan into a suggestion,
 * row_suggestion() walks the archive rows from the smallest, and suggest() drives both from one
 * verification of the unchanged plant.
 */
#include "en13384/suggestion.h"

#include "en13384/sizing_report.h"
#include "en13384/wall.h"
#include "method_base/archive_rows.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

namespace en13384 {

namespace {

// info_of() indexes this by the quantity's value, and suggest() turns an entry's position back
// into a quantity, so the order must follow the enum. The step is the scan's grid spacing and
// decimals is how value_text prints: height moves in 0.01 m steps and shows two decimals.
constexpr quantity_info INFOS[] = {
    {"chimney_height", "altezza del camino", "m", 0.01, 2},
    {"chimney_size", "misura interna del camino", "m", 0.001, 3},
    {"chimney_insulation", "isolante del camino", "m", 0.001, 3},
    {"connector_run", "percorso orizzontale del canale da fumo", "m", 0.01, 2},
    {"connector_zetas", "somma dei ζ del canale da fumo", "", 0.01, 2},
    {"flue_gas_temperature", "temperatura dei fumi al carico nominale", "°C", 1, 0},
    {"wet_operation", "funzionamento a umido (camino W)", "", 1, 0},
    {"chimney_row", "sezione dell'archivio per il camino", "", 1, 0},
};

// Closed bounds of a quantity's scan, in the quantity's own unit.
struct range {
    double low, high;
};

double total(const std::vector<segment>& segments, double segment::*field)
{
    // Sums one member, chosen by pointer, over all segments; 0 when there are none.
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

// A segment's horizontal run: its length beside its rise.
double run_of(const segment& s)
{
    // The rise is taken off by Pythagoras: a length of 5 m with a rise of 3 m gives 4 m. The max
    // turns a rise that rounding makes longer than the length into a run of 0 instead of NaN.
    return std::sqrt(std::max(0.0, s.length_m * s.length_m - s.height_m * s.height_m));
}

double total_run(const std::vector<segment>& segments)
{
    return std::accumulate(segments.begin(), segments.end(), 0.0,
                           [](double sum, const segment& s) { return sum + run_of(s); });
}

// Where the outermost insulating layer of a wall is, if it has one.
std::optional<std::size_t> insulating_layer(const segment& s)
{
    // Scans from the outermost layer inward, so the first conducting layer with λ at most
    // INSULATING_UP_TO is the outermost insulating one; air gaps are passed over.
    for (std::size_t i = s.wall.size(); i-- > 0;)
        if (const auto* c = std::get_if<conducting_layer>(&s.wall[i]); c && c->conductivity_w_mk <= INSULATING_UP_TO)
            return i;
    return std::nullopt;
}

double insulation_thickness(const segment& s)
{
    const std::optional<std::size_t> i = insulating_layer(s);
    // 0 when the wall has no insulating layer.
    return i ? layer_thickness(s.wall[*i]) : 0;
}

double first_side(const segment& s)
{
    // A round section's diameter, else the first side of a rectangle; this is the chimney_size
    // value the scan changes.
    if (const double* d = std::get_if<double>(&s.size_m))
        return *d;
    return std::get<std::array<double, 2>>(s.size_m)[0];
}

range range_of(const plant& p, quantity q)
{
    switch (q) {
    case quantity::chimney_height: {
        // The change goes only into the last segment, which must keep a rise: the low end is the
        // height below it plus 1 cm, and never under 0.5 m. Rises of 2, 3 and 4 m give 5.01 to 60
        // m.
        const double below_last = total(p.chimney, &segment::height_m) - p.chimney.back().height_m;
        return {std::max(0.5, below_last + 0.01), 60};
    }
    case quantity::chimney_size: return {0.03, 1.5};
    case quantity::chimney_insulation: {
        // Thinner only as far as every segment's layer goes.
        double thinnest = current_value(p, q);
        for (const segment& s : p.chimney)
            thinnest = std::min(thinnest, insulation_thickness(s));
        return {current_value(p, q) - thinnest, 0.3};
    }
    // The open-ended quantities reach at least twice their current value.
    case quantity::connector_run: return {0.1, std::max(30.0, 2 * current_value(p, q))};
    case quantity::connector_zetas: return {0, std::max(20.0, 2 * current_value(p, q))};
    case quantity::flue_gas_temperature: return {20, 600};
    case quantity::wet_operation: return {0, 1};
    case quantity::chimney_row: return {1, FLUE_ARCHIVE_SIZE};
    }
    // Reached only for a value outside the enum.
    return {0, 0};
}

// A segment with its inner sizes times factor; a liner in a shaft gives the
// change to its air gap, so the shaft stays; empty when the gap would close.
std::optional<segment> resized(segment s, double factor)
{
    // The hydraulic diameter before and after scaling gives the growth of the liner's outside that
    // an air gap must take up.
    const double before = section_of(s).hydraulic_diameter_m;
    if (double* d = std::get_if<double>(&s.size_m))
        *d *= factor;
    else
        for (double& side : std::get<std::array<double, 2>>(s.size_m))
            side *= factor;
    const double grown = section_of(s).hydraulic_diameter_m - before;
    // Only the first air gap outside the first layer changes, by half the growth, and the outer
    // diameter stays because the shaft does. D_h going from 0.20 to 0.25 m takes 0.025 m from a
    // 0.03 m gap, leaving 0.005 m. A negative width means the liner no longer fits.
    for (std::size_t i = 1; i < s.wall.size(); ++i)
        if (auto* gap = std::get_if<air_gap_layer>(&s.wall[i])) {
            gap->width_m -= grown / 2;
            return gap->width_m >= 0 ? std::optional(s) : std::nullopt;
        }
    // With no gap the wall follows the liner outward, so the outer diameter grows by the same
    // amount.
    if (s.outer_diameter_m)
        *s.outer_diameter_m += grown;
    return s;
}

void scale_runs(std::vector<segment>& segments, double factor)
{
    for (segment& s : segments)
        s.length_m = std::hypot(run_of(s) * factor, s.height_m);
}

// Every segment's insulating layer thicker by change (thinner, below 0; a
// layer thinned to nothing goes); a segment without one gets one outside.
void change_insulation(std::vector<segment>& segments, double change)
{
    // A thickness left below this counts as zero, and its layer is erased.
    constexpr double NOTHING = 1e-9; // m: rounding, not a layer
    for (segment& s : segments) {
        if (const std::optional<std::size_t> i = insulating_layer(s)) {
            double& thickness = std::get<conducting_layer>(s.wall[*i]).thickness_m;
            thickness += change;
            if (thickness < NOTHING)
                s.wall.erase(s.wall.begin() + static_cast<std::ptrdiff_t>(*i));
        } else if (change > NOTHING) {
            s.wall.push_back(conducting_layer{.thickness_m = change, .conductivity_w_mk = INSULATION_CONDUCTIVITY});
        } else {
            continue;
        }
        // The layer goes all round, so the outside grows by twice the change; this holds also when
        // the layer was erased.
        if (s.outer_diameter_m)
            *s.outer_diameter_m += 2 * change;
    }
}

void set_zeta_sum(std::vector<segment>& segments, double sum)
{
    const double before = zeta_sum(segments);
    // Each ζ scales in proportion, so their mix stays: 0.5 and 1.5 (sum 2) set to 3 become 0.75
    // and 2.25. With no ζ at all, the whole sum goes on the first segment as one ζ. applies() lets
    // connector_zetas through only when the connector has segments.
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
    // The lowest load's temperature moves by the same change, keeping the gap between the loads:
    // nominal 180 °C and lowest 120 °C, set to 200 °C, give 140 °C. With no nominal temperature
    // the change is 0 and the lowest load is left as it is.
    const double change = value - p.nominal.flue_gas_temperature_c.value_or(value);
    p.nominal.flue_gas_temperature_c = value;
    if (p.lowest && p.lowest->flue_gas_temperature_c)
        *p.lowest->flue_gas_temperature_c += change;
}

// The verdicts along one quantity, at current + k × step for k from first
// to last, each probed once.
class scan {
public:
    // Grid index 0 is the current value; its verdict comes with own and is never recomputed. The
    // ends are clamped to include 0 and nudged by 1e-9, so rounding keeps them inside the range:
    // current 7.10 m, step 0.01, range 5.01 to 60 give first −209 and last 5290. The passes must
    // run in this order, because look_closer() works on look_over()'s probes and pin_changes() on
    // all of them.
    scan(const plant& p, quantity q, const probe& own)
        : plant_(p), what_(q), current_(own.value), step_(info_of(q).step)
    {
        const range r = range_of(p, q);
        first_ = std::min(0L, std::lround(std::ceil((r.low - current_) / step_ - 1e-9)));
        last_ = std::max(0L, std::lround(std::floor((r.high - current_) / step_ + 1e-9)));
        probes_.emplace(0, own);
        look_over();
        look_closer();
        pin_changes();
    }

    double value_at(long k) const { return current_ + static_cast<double>(k) * step_; }
    long first() const { return first_; }
    long last() const { return last_; }

    // The runs of passing values, lowest first.
    std::vector<passing_interval> intervals() const
    {
        // probes_ is ordered by grid index, so consecutive passing probes form one run even across
        // unprobed points. After pin_changes() each change of verdict is one step wide, so a run's
        // end is bounded by a failing neighbour unless it is the range's own end.
        std::vector<passing_interval> out;
        for (auto k = probes_.begin(); k != probes_.end(); ++k) {
            if (!k->second.passes())
                continue;
            if (k == probes_.begin() || !std::prev(k)->second.passes())
                out.push_back({.low = k->second, .high = k->second, .low_bounded = k->first > first_});
            out.back().high = k->second;
            out.back().high_bounded = k->first < last_;
        }
        return out;
    }

    // The failing probe of least shortfall, among those that ended.
    std::optional<probe> closest() const
    {
        // Stopped probes have no margins and are skipped. The highest worst margin is the least
        // shortfall; the result is empty when no failing probe ended.
        std::optional<probe> best;
        for (const auto& [k, p] : probes_)
            if (!p.passes() && p.message.empty() && (!best || p.worst_margin() > best->worst_margin()))
                best = p;
        return best;
    }

private:
    // How near a probe comes to passing: its worst margin; a calculation that stops, the least.
    static double score(const probe& p)
    {
        // Minus infinity keeps a stopped probe from ever being a peak, and look_closer() skips
        // such a middle through isfinite.
        return p.message.empty() ? p.worst_margin() : -std::numeric_limits<double>::infinity();
    }

    const probe& at(long k)
    {
        // try_emplace inserts a blank probe only for a new index, so each grid point is verified
        // once. std::map keeps references to other entries valid across inserts, and look_closer()
        // relies on this while it holds a, b and c.
        auto [place, added] = probes_.try_emplace(k);
        if (added)
            place->second = probe_at(plant_, what_, value_at(k));
        return place->second;
    }

    // Some COARSE values spread over the range, its ends among them.
    void look_over()
    {
        constexpr long COARSE = 32;
        // The stride is the span divided by COARSE, rounded up, and at least 1. −209 to 5290 gives
        // 172, about 33 probes, with the last end added after the loop.
        const long stride = std::max(1L, (last_ - first_ + COARSE - 1) / COARSE);
        for (long k = first_; k < last_; k += stride)
            at(k);
        at(last_);
    }

    // Between coarse values of one verdict, the worst margin peaking over
    // failing ones (or dipping between passing ones) may hide a run of the
    // other verdict: its extreme is sought on the grid.
    void look_closer()
    {
        std::vector<long> coarse;
        // The keys are copied first, so probes that seek_peak() adds do not join the triples
        // walked here.
        for (const auto& [k, p] : probes_)
            coarse.push_back(k);
        for (std::size_t i = 1; i + 1 < coarse.size(); ++i) {
            const probe& a = probes_.at(coarse[i - 1]);
            const probe& b = probes_.at(coarse[i]);
            const probe& c = probes_.at(coarse[i + 1]);
            const bool passing = b.passes();
            // Only triples of one verdict whose middle ended are examined; narrowing a change of
            // verdict is left to pin_changes().
            if (a.passes() != passing || c.passes() != passing || !std::isfinite(score(b)))
                continue;
            const double sign = passing ? -1 : 1; // a dip is a peak of the score turned over
            const double left = sign * score(a), middle = sign * score(b), right = sign * score(c);
            // The middle must be a local maximum that rises above at least one neighbour; a flat
            // triple is not searched.
            if (middle >= left && middle >= right && (middle > left || middle > right))
                seek_peak(coarse[i - 1], coarse[i], coarse[i + 1], sign);
        }
    }

    // Narrows a bracket a < b < c whose middle scores highest (times sign),
    // until it is three steps wide or a probe's verdict differs from b's.
    void seek_peak(long a, long b, long c, double sign)
    {
        const bool passing = probes_.at(b).passes();
        // Probes the midpoint of the wider half: a 0, b 10, c 20 probes 15. A better score makes x
        // the middle and the old b an end; otherwise x replaces the end on its side. A probe of
        // the other verdict ends the search and leaves that change for pin_changes().
        while (c - a > 2) {
            const long x = b - a > c - b ? b - (b - a) / 2 : b + (c - b) / 2;
            const probe& px = at(x);
            if (px.passes() != passing)
                return;
            if (sign * score(px) > sign * score(probes_.at(b))) {
                (x < b ? c : a) = b;
                b = x;
            } else {
                (x < b ? a : c) = x;
            }
        }
    }

    // Every change of verdict between neighbouring probes narrowed to one step.
    void pin_changes()
    {
        // Bisects each pair of neighbours whose verdicts differ without advancing, so the new
        // probe becomes the next neighbour until the two are one step apart. A pass at 0 and a
        // fail at 172 probe 86, then 43 or 129, and so on.
        for (auto k = probes_.begin(); std::next(k) != probes_.end();) {
            const auto next = std::next(k);
            if (k->second.passes() != next->second.passes() && next->first - k->first > 1)
                at(k->first + (next->first - k->first) / 2);
            else
                k = next;
        }
    }

    // Held by reference, so the plant must outlive the scan, as it does in suggestion_for().
    const plant& plant_;
    quantity what_;
    double current_, step_;
    long first_ = 0, last_ = 0;
    // Probes by grid index k, for the value current_ + k × step_.
    std::map<long, probe> probes_;
};

bool applies(const plant& p, quantity q)
{
    switch (q) {
    // applied() scales the run by value over current, so a plant with no horizontal run is not
    // scanned. ζ needs a connecting pipe for set_zeta_sum() to work on. Wet operation is offered
    // only to a dry plant.
    case quantity::connector_run: return total_run(p.connector) > 0;
    case quantity::connector_zetas: return !p.connector.empty();
    case quantity::wet_operation: return !p.site.wet;
    default: return true;
    }
}

// The 1/Λ the first segment's wall gains from the plant's insulation to value.
double added_resistance(const plant& p, double value)
{
    try {
        const std::optional<plant> changed = applied(p, quantity::chimney_insulation, value);
        // The first segment's fixed wall term, after minus before; negative when the layer thins.
        return wall_model_of(changed.value().chimney.front()).fixed - wall_model_of(p.chimney.front()).fixed;
    } catch (const std::exception&) { // no shape factor: the layer has no resistance the method gives
        return 0;
    }
}

double distance(const passing_interval& i, double current)
{
    // 0 when the current value lies inside the interval, else the gap to its nearer end.
    return std::max({0.0, i.low.value - current, current - i.high.value});
}

suggestion suggestion_for(const plant& p, quantity q, const probe& own)
{
    const scan along(p, q, own);
    suggestion s;
    s.what = q;
    s.current = own.value;
    // reserve: the plant already passes, so the suggestion reports how far the value may move
    // instead of a value to reach.
    s.reserve = own.passes();
    s.range_low = along.value_at(along.first());
    s.range_high = along.value_at(along.last());
    s.intervals = along.intervals();
    // The first segment decides whether a layer grows or a new one is added, and which λ is shown;
    // a new layer takes INSULATION_CONDUCTIVITY, as in change_insulation().
    if (q == quantity::chimney_insulation) {
        const segment& first = p.chimney.front();
        const std::optional<std::size_t> layer = insulating_layer(first);
        s.insulation_grows = layer.has_value();
        s.insulation_conductivity_w_mk =
            layer ? std::get<conducting_layer>(first.wall[*layer]).conductivity_w_mk : INSULATION_CONDUCTIVITY;
    }
    if (s.intervals.empty()) {
        s.closest = along.closest();
        return s;
    }
    // Ties go to the later interval, the higher values, because <= keeps replacing.
    for (std::size_t i = 1; i < s.intervals.size(); ++i)
        if (distance(s.intervals[i], s.current) <= distance(s.intervals[s.nearest], s.current))
            s.nearest = i;
    const passing_interval& nearest = s.intervals[s.nearest];
    // A passing plant's current value lies in the nearest interval, at distance 0. Only an end
    // bounded by a failing value is recorded; otherwise the text shows the range's end.
    if (s.reserve) {
        if (nearest.low_bounded)
            s.lowest_passing = nearest.low;
        if (nearest.high_bounded)
            s.highest_passing = nearest.high;
        return s;
    }
    // The end of the nearest run that faces the current value: its low end when the run lies
    // above, else its high end.
    s.found = nearest.low.value > s.current ? nearest.low : nearest.high;
    if (q == quantity::chimney_insulation)
        s.added_resistance_m2k_w = added_resistance(p, s.found->value);
    if (q == quantity::connector_run) {
        s.length_before_m = total(p.connector, &segment::length_m);
        // The length after comes from applying the found value to the connecting pipe, with its
        // rises kept.
        s.length_after_m = total(applied(p, q, s.found->value).value().connector, &segment::length_m);
    }
    return s;
}

// The rows that fit as the chimney, smallest first, none narrower than the
// connecting pipe, as sizing takes them.
std::vector<int> rows_by_area(const plant& p, const archive_tables& archives)
{
    // A row qualifies as sizing takes it: it fits as the chimney (connector row 0 keeps the
    // project's pipe), has an area, and is not narrower than the pipe's last segment. Pairs sort
    // by area, then by row number.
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
    // Rows are tried smallest first, so the first that passes is the smallest one. step_less keeps
    // the row tried just before it, which failed or stopped.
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
        // Until a row passes, the failing row that ended with the least shortfall is kept as
        // closest, together with its label.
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
    // A quantity's value is its position in INFOS.
    return INFOS[static_cast<std::size_t>(q)];
}

double current_value(const plant& p, quantity q)
{
    switch (q) {
    case quantity::chimney_height: return total(p.chimney, &segment::height_m);
    case quantity::chimney_size: return first_side(p.chimney.front());
    case quantity::chimney_insulation: return insulation_thickness(p.chimney.front());
    case quantity::connector_run: return total_run(p.connector);
    case quantity::connector_zetas: return zeta_sum(p.connector);
    case quantity::flue_gas_temperature: return p.nominal.flue_gas_temperature_c.value_or(0);
    case quantity::wet_operation: return p.site.wet ? 1 : 0;
    // There is no current row, since a plant keeps its own sections.
    case quantity::chimney_row: return 0;
    }
    return 0;
}

std::optional<plant> applied(const plant& p, quantity q, double value, const archive_tables* archives)
{
    // Without archive tables no row can go in, and the result is empty.
    if (q == quantity::chimney_row)
        return archives ? with_sections(p, *archives, static_cast<int>(value), 0) : std::nullopt;
    plant out = p;
    switch (q) {
    case quantity::chimney_height: {
        segment& last = out.chimney.back();
        // Only the last segment takes the change in total height, and a result that is zero,
        // negative or NaN fails !(height > 0). A rise of 3 with length 5 raised by 1 m gets rise 4
        // and length max(4, 6.67) = 6.67. A horizontal last segment adds the height to its length.
        const double height = last.height_m + value - current_value(p, q);
        if (!(height > 0))
            return std::nullopt;
        // A vertical segment stays so: the length in proportion may round below the rise.
        last.length_m = last.height_m > 0 ? std::max(height, last.length_m * height / last.height_m)
                                          : last.length_m + height;
        last.height_m = height;
        break;
    }
    case quantity::chimney_size: {
        // The first segment's first side sets one factor for every segment, so all scale alike; a
        // single gap that would close rejects the whole plant.
        const double factor = value / current_value(p, q);
        for (segment& s : out.chimney) {
            std::optional<segment> changed = resized(std::move(s), factor);
            if (!changed)
                return std::nullopt;
            s = std::move(*changed);
        }
        break;
    }
    case quantity::chimney_insulation: change_insulation(out.chimney, value - current_value(p, q)); break;
    // connector_run is scanned only when the current run is positive, so this divisor is never
    // zero.
    case quantity::connector_run: scale_runs(out.connector, value / current_value(p, q)); break;
    case quantity::connector_zetas: set_zeta_sum(out.connector, value); break;
    case quantity::flue_gas_temperature: set_flue_gas_temperature(out, value); break;
    case quantity::wet_operation: out.site.wet = value != 0; break;
    case quantity::chimney_row: break;
    }
    return out;
}

probe probe_at(const plant& p, quantity q, double value, const archive_tables* archives)
{
    // A plant that applied() cannot build gets this message as a stopped calculation, so it is
    // never counted as closest.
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
    // Wet operation shows yes or no; every other quantity prints at its own decimals, with its
    // unit when it has one.
    if (q == quantity::wet_operation)
        return value != 0 ? "sì" : "no";
    const quantity_info& info = info_of(q);
    return comma_text(value, info.decimals) + (*info.unit != 0 ? " " + std::string(info.unit) : "");
}

namespace {

// "fra 5,68 m e 7,10 m", "solo a 5,68 m"; an end at the range's marked.
std::string interval_text(const suggestion& s, const passing_interval& i)
{
    const auto end = [&s](const probe& p, bool bounded) {
        return value_text(s.what, p.value) + (bounded ? "" : " (fine dell'intervallo)");
    };
    // A run of one value is bounded only when failing values lie on both sides; otherwise it is
    // marked as the range's end.
    if (i.low.value == i.high.value)
        return "solo a " + end(i.low, i.low_bounded && i.high_bounded);
    return "fra " + end(i.low, i.low_bounded) + " e " + end(i.high, i.high_bounded);
}

// "; passa anche fra ..." for each interval but the nearest.
std::string other_intervals_text(const suggestion& s)
{
    std::string text;
    for (std::size_t i = 0; i < s.intervals.size(); ++i)
        if (i != s.nearest)
            text += "; passa anche " + interval_text(s, s.intervals[i]);
    return text;
}

// Where the proposed layer comes from, and the 1/Λ it adds.
std::string insulation_text(const suggestion& s)
{
    // The sign is written on its own, then the magnitude at three decimals.
    return " di spessore (λ " + comma_text(s.insulation_conductivity_w_mk, 2) + " W/mK, " +
           (!s.insulation_grows                ? "uno strato nuovo fuori dalla parete"
            : s.found->value >= s.current ? "cresce lo strato isolante che c'è"
                                          : "cala lo strato isolante che c'è") +
           "; 1/Λ " +
           (s.added_resistance_m2k_w < 0 ? "- " : "+ ") + comma_text(std::abs(s.added_resistance_m2k_w), 3) +
           " m²K/W)";
}

} // namespace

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
    // A row suggestion names a row, not a value: the passing row, else the closest one, else the
    // statement that no row both fitted and could be calculated.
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
            text += insulation_text(s);
        if (s.what == quantity::connector_run)
            text += " (i dislivelli restano; lunghezza del canale da " + value_text(s.what, s.length_before_m) +
                    " a " + value_text(s.what, s.length_after_m) + ")";
        // The nearest run is shown only when failing values bound both of its ends; a run that
        // reaches a range end is not shown.
        const passing_interval& nearest = s.intervals[s.nearest];
        if (nearest.low_bounded && nearest.high_bounded)
            text += "; passa " + interval_text(s, nearest);
        return text + other_intervals_text(s) + "; margini " + margins(*s.found);
    }
    // The current value passes, so the run holding it is reported, with range ends where no
    // failing value bounds it.
    if (s.reserve) {
        const auto side = [&](const std::optional<probe>& p, double end) {
            return p ? value_text(s.what, p->value) : value_text(s.what, end) + " (fine dell'intervallo)";
        };
        return name + " (" + from + "): passa da " + side(s.lowest_passing, s.range_low) + " a " +
               side(s.highest_passing, s.range_high) + other_intervals_text(s);
    }
    const std::string range = " (" + from + "): nessun valore fra " + value_text(s.what, s.range_low) + " e " +
                              value_text(s.what, s.range_high);
    // No interval and no closest probe means that every probe stopped.
    if (!s.closest)
        return name + range + " si può calcolare";
    return name + range + " basta; il più vicino, " + value_text(s.what, s.closest->value) + ", non supera: " +
           failure_text(*s.closest, mode);
}

suggestion_set suggest(const plant& p, const archive_tables* archives)
{
    suggestion_set set;
    // Wet operation set to its own value leaves the plant unchanged, so this is the plain plant's
    // verification, copied into the set's outcome.
    const probe own = probe_at(p, quantity::wet_operation, current_value(p, quantity::wet_operation));
    static_cast<check_outcome&>(set) = own;
    // A plant whose own calculation stops gets no suggestions.
    if (!own.message.empty())
        return set;
    for (const quantity_info& info : INFOS) {
        // The quantity is the entry's position in INFOS.
        const auto q = static_cast<quantity>(&info - INFOS);
        if (q == quantity::chimney_row) {
            // Archive rows are searched only when the tables are given and the plant fails.
            if (archives != nullptr && !own.passes())
                set.items.push_back(row_suggestion(p, *archives));
            continue;
        }
        // Wet operation is suggested only to a failing plant.
        if (!applies(p, q) || (q == quantity::wet_operation && own.passes()))
            continue;
        // The start probe reuses the unchanged plant's verdict with this quantity's current value,
        // as the scan's index 0.
        probe start = own;
        start.value = current_value(p, q);
        set.items.push_back(suggestion_for(p, q, start));
    }
    return set;
}

} // namespace en13384
