// Results for scripts: the calculation and the sizing as JSON objects whose
// keys name their units (_pa, _c, _m_s, _mm2 ...). Texts are UTF-8.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"
#include "calc/sizing.h"
#include "method_base/report_document.h"

#include <nlohmann/json.hpp>

#include <string>

using json = nlohmann::ordered_json;

// Every input and result of the project, the report lines and, for a
// stopped calculation, its message (then the results are those computed
// before the stop and the report lines are empty).
json calculation_json(const project_variables& project, const archive_tables& archives,
                      const report_document& report, const std::string& error);

json sizing_json(const sizing_result& result, const archive_tables& archives, pipe_search pipes);
