// One name per check, the check table's, wherever a verification is shown:
// the report's tables of checks and of designations, the command line's
// JSON and the window's verdict pane, over every check of the table in both
// pressure modes. The browser page's own rendering is held to the same JSON
// in web/tests/page.test.js.
#include "en13384/check_table.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/verification.h"
#include "verification_window/verdict_pane.h"

#include "command_output.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace en13384;

namespace {

struct front_case {
    const char* example;
    designation_texts labels;
};

// The names in the report's table of checks (its second column), then in
// each table of a product's checks (its first).
std::vector<std::string> report_names(const verification_report& report)
{
    std::vector<std::string> out;
    for (const report_block& b : report.blocks) {
        if (b.kind != block_kind::table || b.table.header.empty())
            continue;
        const std::vector<std::string>& head = b.table.header[0];
        const std::size_t column = head.size() > 1 && head[1] == "verifica" ? 1 : head[0] == "requisito" ? 0 : head.size();
        for (const auto& row : b.table.rows)
            if (column < row.size())
                out.push_back(row[column]);
    }
    return out;
}

// The names the command line's JSON gives, with each check's kind.
std::vector<std::pair<std::string, std::string>> json_names(const nlohmann::json& j)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* load : {"nominal", "lowest"})
        for (const auto& c : j["results"][load]["checks"])
            out.emplace_back(c["kind"], c["name"]);
    for (const char* section : {"connector", "chimney"})
        if (!j["designation"][section].is_null())
            for (const auto& c : j["designation"][section]["checks"])
                out.emplace_back(c["kind"], c["name"]);
    return out;
}

// The first cell of every row of the pane that is not a title across the table.
std::vector<std::string> pane_names(const verification& v, const plant& p)
{
    QLabel headline;
    verdict_pane pane(&headline, nullptr);
    pane.show_verdicts(v, p);
    const auto* table = pane.findChild<QTableWidget*>(QStringLiteral("check_table"));
    std::vector<std::string> out;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->columnSpan(row, 0) == 1)
            out.push_back(table->item(row, 0)->text().toStdString());
    return out;
}

} // namespace

TEST(check_names, every_check_has_the_tables_name_in_the_report_the_json_and_the_window)
{
    temp_folder folder;
    const front_case cases[] = {
        // Negative pressure; a connecting pipe's label that reads, a chimney's that does not.
        {"gas_boiler_masonry.json", {.connector = "T200 N1 W 1 O(20)", .chimney = "T190 N1 W 1 O(50)"}},
        // Positive pressure with the chimney's own P_Zexcess, and a label whose every class is checked.
        {"pellet_stove_outdoor.json", {.connector = "", .chimney = "EN 1856-1 T400 P1 W V3-L50100 G(50)"}},
    };
    std::set<std::string> kinds_seen;
    for (const front_case& c : cases) {
        SCOPED_TRACE(c.example);
        plant p = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / c.example);
        p.designation = c.labels;
        write_project(p, folder.path() / "P.json");
        const verification v = verify(p);
        verification_report report;
        write_verification_report(report, p, v);

        const command_result cli = run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " en13384 --json P.json");
        ASSERT_LE(cli.exit_code, 1) << cli.err;
        const auto from_json = json_names(nlohmann::json::parse(cli.out));
        const std::vector<std::string> in_report = report_names(report);
        const std::vector<std::string> in_pane = pane_names(v, p);
        ASSERT_EQ(in_report.size(), from_json.size());
        ASSERT_EQ(in_pane.size(), from_json.size());
        for (std::size_t i = 0; i < from_json.size(); ++i) {
            const auto& [key, name] = from_json[i];
            SCOPED_TRACE(key);
            const auto row = std::find_if(check_table().begin(), check_table().end(),
                                          [&key = key](const check_description& d) { return d.key == key; });
            ASSERT_NE(row, check_table().end());
            EXPECT_EQ(name, row->name);
            EXPECT_EQ(in_report[i], name);
            // The pane starts its cell with a capital, derived from the same string.
            EXPECT_EQ(in_pane[i], sentence_case(name));
            kinds_seen.insert(key);
        }
    }
    // Every row of the table was shown at least once.
    for (const check_description& d : check_table())
        EXPECT_TRUE(kinds_seen.contains(d.key)) << d.key;
    // The two checks that hold P_ZO against a limit are told apart.
    EXPECT_STRNE(check_name(check_kind::pressure), check_name(check_kind::excess_pressure));
}
