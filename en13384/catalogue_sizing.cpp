/*
 * Sizes the plant's chimney from a catalogue by trying every size of every family as the chimney,
 * verifying each and ranking the results. size_from_catalogue flattens the catalogue into
 * family/size pairs, builds each candidate through with_product and verified_product, and lets
 * search_candidates order them by product_rank. It then counts the label-only failures at the head
 * of the failing ones and regroups the sound, oversized and label-unfit ranges by family. The
 * report and JSON writers read that ordered list through the passing, label_unfit and
 * method_failing spans, which are only right once size_from_catalogue has set label_unfit_count.
 */
#include "en13384/catalogue_sizing.h"

#include "en13384/result_json.h"
#include "en13384/sizing_report.h"
#include "en13384/wall.h"
#include "method_base/sizing_search.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>
#include <map>

namespace en13384 {

namespace {

// A table line of some 130 characters before the verdict fits an A4 page across at this size.
constexpr text_style PRODUCT_TABLE_STYLE{7, BLACK, false, false};

// A product given by its family's place in the catalogue and its size's place within that family.
struct product_ref {
    std::size_t family, size;
};

// Pairs come out family by family, each family's sizes in file order, so index i here is the i-th
// product tried; a family with no sizes adds none.
std::vector<product_ref> products_of(std::span<const product_family> catalogue)
{
    std::vector<product_ref> products;
    for (std::size_t f = 0; f < catalogue.size(); ++f)
        for (std::size_t s = 0; s < catalogue[f].sizes.size(); ++s)
            products.push_back({.family = f, .size = s});
    return products;
}

// The inner area is taken from the first chimney segment before verifying, so a product whose
// calculation stops still has an area to order it by. A caught error becomes the message, which
// marks the candidate stopped; only a passing product is asked for an oversized reason.
catalogue_candidate verified_product(const plant& candidate, product_ref product)
{
    catalogue_candidate c;
    c.family = product.family;
    c.size = product.size;
    c.area_m2 = section_of(candidate.chimney.front()).area_m2;
    try {
        const verification v = verify(candidate, warnings_wanted::no);
        take_verdicts(c, v);
        if (v.designation.chimney)
            for (const designation_check& check : v.designation.chimney->checks)
                if (!check.ok)
                    c.label_failures.push_back(failure_line(check));
        if (c.passes())
            c.oversized = oversized_reason(candidate, v, candidate.pressure);
    } catch (const titled_error& e) { // input_error or calculation_error: this product cannot be calculated
        c.message = e.what();
    }
    return c;
}

// The size key orders by family place, then inner area, then the size's place; group_families
// later moves whole families within the sound, oversized and label-unfit ranges. A product failing
// only on its label is failing by passes() yet method_passes here, so its closeness is infinite.
sizing_rank product_rank(const catalogue_candidate& c)
{
    const std::array<double, 4> size = {double(c.family), c.area_m2, double(c.size), 0};
    const bool method_passes = c.message.empty() && c.worst_margin() >= 0;
    return {
        .standing = !c.message.empty() ? sizing_standing::stopped
                    : !c.passes()      ? sizing_standing::failing
                    : c.oversized.empty() ? sizing_standing::sound
                                          : sizing_standing::oversized,
        // Those only their label fails come first among the failing ones, by family and size.
        .closeness = method_passes ? std::numeric_limits<double>::infinity() : c.worst_margin(),
        .size = size,
        .tie = size,
    };
}

// Within the range, the families by their smallest product (each family's
// products stay together, smallest first), ties in catalogue order.
void group_families(std::vector<catalogue_candidate>& candidates, std::size_t from, std::size_t to)
{
    // The smallest inner area of each family within the range: the first one seen is inserted,
    // later ones can only lower it.
    std::map<std::size_t, double> smallest;
    for (std::size_t k = from; k < to; ++k) {
        const auto [at, added] = smallest.try_emplace(candidates[k].family, candidates[k].area_m2);
        if (!added)
            at->second = std::min(at->second, candidates[k].area_m2);
    }
    // The stable sort compares families, not products, so each family's products keep their ranked
    // order, smallest first. Example: family 2 with 0.020 and 0.030 m² and family 0 with 0.025 m²
    // put family 2 first, since 0.020 < 0.025; equal smallest areas fall back to catalogue place.
    std::stable_sort(candidates.begin() + std::ptrdiff_t(from), candidates.begin() + std::ptrdiff_t(to),
                     [&](const catalogue_candidate& a, const catalogue_candidate& b) {
                         // operator[] always finds the family here, since the map was filled from
                         // this same range.
                         const double sa = smallest[a.family], sb = smallest[b.family];
                         return sa != sb ? sa < sb : a.family < b.family;
                     });
}

const char* use_text(product_use use)
{
    return use == product_use::liner ? "intubamento" : "camino di sistema";
}

// The nominal-load margin first, the lowest-load margin after the slash, each with one decimal.
std::string margins_at_both_loads(double nominal, double lowest)
{
    return comma_text(nominal, 1) + "/" + comma_text(lowest, 1);
}

// The margin headers follow the pressure mode, naming draught checks for negative pressure and the
// positive-pressure symbols otherwise; the column order must match the cells product_cells builds.
std::vector<sizing_table_column> product_columns(pressure_mode mode)
{
    const bool negative = mode == pressure_mode::negative;
    return {{"fam.", 4, true},
            {"misura mm", 18, false},
            {negative ? "P_Z-P_Ze" : "P_ZOe-P_ZO", 14, true},
            {negative ? "P_Zemax-P_Zmax" : "P_ZOmin-P_ZOemin", 17, true},
            {"T_iob-T_ig", 13, true},
            {"esito", 0, false}};
}

// Three cases: a pass, with its oversized reason if any; a label-only failure, listing every
// failing label check joined by "; "; otherwise the method's failure text.
std::string product_verdict(const catalogue_candidate& c, const plant& p)
{
    if (c.passes())
        return c.oversized.empty() ? "passa" : "sovradimensionato: " + c.oversized;
    if (c.label_only_fails()) {
        std::string text = "etichetta non idonea: ";
        for (std::size_t k = 0; k < c.label_failures.size(); ++k)
            text += (k == 0 ? "" : "; ") + c.label_failures[k];
        return text;
    }
    return failure_text(c, p.pressure);
}

// The family number is one-based to match the family list the report prints; a stopped product has
// no margins, so its three margin cells stay empty.
std::vector<std::string> product_cells(const catalogue_candidate& c, const plant& p,
                                  std::span<const product_family> catalogue)
{
    const bool stopped = !c.message.empty();
    return {std::to_string(c.family + 1),
            size_text(catalogue[c.family].sizes[c.size]),
            stopped ? "" : margins_at_both_loads(c.nominal.pressure_pa, c.lowest.pressure_pa),
            stopped ? "" : margins_at_both_loads(c.nominal.max_pressure_pa, c.lowest.max_pressure_pa),
            stopped ? "" : margins_at_both_loads(c.nominal.temperature_k, c.lowest.temperature_k),
            product_verdict(c, p)};
}

// Singular or plural is chosen by each count; the excluded and label-unfit parts appear only when
// their count is above zero.
std::string product_summary(const catalogue_sizing& result, std::span<const product_family> catalogue,
                    const std::string& source)
{
    const std::size_t tried = result.candidates.size();
    std::string text = "Catalogo \"" + source + "\": " + std::to_string(catalogue.size()) +
                       (catalogue.size() == 1 ? " famiglia, " : " famiglie, ") + std::to_string(tried) +
                       (tried == 1 ? " prodotto provato" : " prodotti provati");
    if (result.excluded_count > 0)
        text += " (" + std::to_string(result.excluded_count) +
                " esclusi: intubamenti senza una canna in cui entrare o che non vi entrano)";
    if (result.passing_count == 0)
        text += ", nessun prodotto supera ogni verifica";
    else
        text += ", " + std::to_string(result.passing_count) + (result.passing_count == 1 ? " passa" : " passano");
    if (result.label_unfit_count > 0)
        text += ", " + std::to_string(result.label_unfit_count) + " con l'etichetta non idonea all'impianto";
    return text + ".";
}

// Metres become millimetres: a 0.15 m diameter is written as diameter_mm 150, a rectangle as a
// sides_mm pair.
nlohmann::ordered_json outline_json(const product_outline& o)
{
    if (const double* d = std::get_if<double>(&o))
        return {{"diameter_mm", *d * 1000}};
    const auto [a, b] = std::get<std::array<double, 2>>(o);
    return {{"sides_mm", {a * 1000, b * 1000}}};
}

nlohmann::ordered_json product_json(const catalogue_candidate& c, const plant& p, std::span<const product_family> catalogue)
{
    const product_family& f = catalogue[c.family];
    const product_size& size = f.sizes[c.size];
    nlohmann::ordered_json out = {{"family", f.name},
                {"standard", f.standard},
                {"designation", f.designation},
                {"use", f.use == product_use::liner ? "liner" : "system"},
                {"inner_size", outline_json(size.inner_m)},
                {"outer_size", outline_json(size.outer_m)},
                {"inner_area_m2", c.area_m2}};
    // oversized is null for a sound product; it and label_failures are written only when the
    // calculation ran.
    add_outcome(out, c, p.pressure);
    if (c.message.empty()) {
        out["oversized"] = c.oversized.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.oversized);
        out["label_failures"] = c.label_failures;
    }
    return out;
}

} // namespace

// Decided by designation_failure from the outcome, not by label_failures; a stopped product never
// counts.
bool catalogue_candidate::label_only_fails() const
{
    return message.empty() && worst_margin() >= 0 && !designation_failure.empty();
}

// The failing span is split at label_unfit_count: the label-only failures first, the rest in
// method_failing.
std::span<const catalogue_candidate> catalogue_sizing::label_unfit() const
{
    return failing().first(label_unfit_count);
}

std::span<const catalogue_candidate> catalogue_sizing::method_failing() const
{
    return failing().subspan(label_unfit_count);
}

catalogue_sizing size_from_catalogue(const plant& p, std::span<const product_family> catalogue)
{
    const std::vector<product_ref> products = products_of(catalogue);
    catalogue_sizing result{search_candidates<catalogue_candidate>(
        products.size(),
        [&](std::size_t i) -> std::optional<catalogue_candidate> {
            const product_ref product = products[i];
            const product_family& family = catalogue[product.family];
            const std::optional<plant> candidate = with_product(p, family, family.sizes[product.size]);
            // A product with_product turns down (a liner with no shaft or not fitting it) or one
            // leaving no chimney segment is not a candidate.
            if (!candidate || candidate->chimney.empty())
                return std::nullopt;
            return verified_product(*candidate, product);
        },
        product_rank)};
    // The label-only failures are counted as the leading run of the failing ones, which holds
    // because their infinite closeness ranks them before every other failing product.
    const auto failing = result.failing();
    result.label_unfit_count = std::size_t(
        std::find_if(failing.begin(), failing.end(), [](const catalogue_candidate& c) { return !c.label_only_fails(); }) -
        failing.begin());
    // The three ranges are sound, oversized and label-unfit; the method failures and stopped ones
    // stay in closeness order.
    group_families(result.candidates, 0, result.sound_count);
    group_families(result.candidates, result.sound_count, result.passing_count);
    group_families(result.candidates, result.passing_count, result.passing_count + result.label_unfit_count);
    return result;
}

void write_catalogue_sizing_report(report_document& report, const plant& p, std::span<const product_family> catalogue,
                                   const catalogue_sizing& result, const std::string& source)
{
    // Lines are written in UTF-8 here and converted to cp1252 for the report.
    const auto line = [&report](const std::string& text) { append_line(report, utf8_to_cp1252(text)); };
    const auto table = [&](std::span<const catalogue_candidate> candidates) {
        std::vector<std::vector<std::string>> rows;
        for (const catalogue_candidate& c : candidates)
            rows.push_back(product_cells(c, p, catalogue));
        // The table uses the small style, then normal is restored so the following lines are not
        // small.
        report.style = PRODUCT_TABLE_STYLE;
        for (const ansi_string& text : sizing_table_lines(product_columns(p.pressure), rows))
            append_line(report, text);
        set_style_normal(report);
    };
    empty_text(report);
    set_style_title(report);
    line("DIMENSIONAMENTO SUL CATALOGO DEI PRODOTTI (UNI EN 13384-1)");
    set_style_normal(report);
    line(product_summary(result, catalogue, source));
    line("Ogni prodotto diventa il camino: un camino di sistema ne prende la parete intera, un intubamento entra "
         "nella canna esistente al posto della camicia; la sua designazione è quella del camino.");
    line("Margini in Pa e K, al carico nominale/minimo, positivi quando la verifica è soddisfatta; misura interna/"
         "esterna in mm.");
    line("Famiglie:");
    for (std::size_t f = 0; f < catalogue.size(); ++f)
        line("  " + std::to_string(f + 1) + "  " + catalogue[f].name + " (" + use_text(catalogue[f].use) + "): " +
             catalogue[f].designation);
    if (result.passing_count > 0) {
        line("Prodotti che passano, per famiglia (prima quella col più piccolo), dal più piccolo; i "
             "sovradimensionati (fumi sotto i minimi di velocità o di Re della norma) dopo gli altri:");
        table(result.passing());
    }
    if (result.label_unfit_count > 0) {
        line("Prodotti che il metodo fa passare ma la cui etichetta non è idonea all'impianto:");
        table(result.label_unfit());
    }
    // The closest failures are shown only when nothing passes, and no more than CLOSEST_SHOWN of
    // them.
    if (result.passing_count == 0 && !result.method_failing().empty()) {
        line("Nessun prodotto passa; i più vicini, dal più vicino:");
        const auto failing = result.method_failing();
        table(failing.first(std::min(failing.size(), CLOSEST_SHOWN)));
    }
}

nlohmann::ordered_json catalogue_sizing_json(const plant& p, std::span<const product_family> catalogue, const catalogue_sizing& result,
                           const std::string& source, bool every_failing)
{
    const auto each = [&](std::span<const catalogue_candidate> candidates) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const catalogue_candidate& c : candidates)
            array.push_back(product_json(c, p, catalogue));
        return array;
    };
    const auto failing = result.method_failing();
    // candidates_oversized is derived as passing minus sound; the failing list is capped like the
    // report's unless every_failing is set.
    return {{"catalogue", source},
            {"families", catalogue.size()},
            {"candidates_tried", result.candidates.size()},
            {"candidates_excluded", result.excluded_count},
            {"candidates_passing", result.passing_count},
            {"candidates_oversized", result.passing_count - result.sound_count},
            {"candidates_label_unfit", result.label_unfit_count},
            {"passing", each(result.passing())},
            {"label_unfit", each(result.label_unfit())},
            {"failing", each(every_failing ? failing : failing.first(std::min(failing.size(), CLOSEST_SHOWN)))}};
}

} // namespace en13384
