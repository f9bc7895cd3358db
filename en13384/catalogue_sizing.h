// Sizing over the catalogue of flue products: every family in every size
// made the plant's chimney (with_product(): a system chimney replaces the
// section's wall, a liner goes into the shaft it fits), verified at both
// loads with the family's label as the chimney's designation. The project
// is not changed. Entry points: size_from_catalogue(),
// write_catalogue_sizing_report(), catalogue_sizing_json().
//
// Order: the products that pass, grouped by family, the family with the
// smallest passing product first and each family's sizes smallest first
// (inner area), the oversized ones after the sound ones; then the products
// the method passes but whose label does not fit the plant, grouped the
// same way, each with the label's failing checks; then the failing ones,
// closest first; those whose calculation stopped last. Excluded: a liner
// where the chimney has no shaft, or that does not fit in it.
#pragma once

#include "en13384/catalogue.h"
#include "en13384/sizing.h"
#include "method_base/report_document.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace en13384 {

struct catalogue_candidate : check_outcome {
    std::size_t family = 0; // its place in the catalogue
    std::size_t size = 0;   // its place among the family's sizes
    double area_m2 = 0;     // inner
    std::string oversized;  // why the floors decide a check (Italian, UTF-8); empty for a sound one
    std::vector<std::string> label_failures; // each failing check of the label, both sides
    // The method's checks pass, the label does not fit the plant.
    bool label_only_fails() const;
};

struct catalogue_sizing : sizing_list<catalogue_candidate> {
    std::size_t label_unfit_count = 0; // right after the passing ones
    std::span<const catalogue_candidate> label_unfit() const;
    // Those the method fails, or whose calculation stopped.
    std::span<const catalogue_candidate> method_failing() const;
};

catalogue_sizing size_from_catalogue(const plant& p, std::span<const product_family> catalogue);

// source: the catalogue's file as the summary names it.
void write_catalogue_sizing_report(report_document& report, const plant& p, std::span<const product_family> catalogue,
                                   const catalogue_sizing& result, const std::string& source);

// every_failing: every product the method fails, not only the closest.
nlohmann::ordered_json catalogue_sizing_json(const plant& p, std::span<const product_family> catalogue,
                                             const catalogue_sizing& result, const std::string& source,
                                             bool every_failing);

} // namespace en13384
