// Every file of the fuzz corpus (seeds and every input that once found a
// fault) through its check, on the normal and the sanitizer builds.
#include "fuzz/fuzz_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(fuzz_corpus, every_file_passes_its_check)
{
    using check = std::string (*)(std::string_view);
    const std::pair<const char*, check> targets[] = {
        {"project_record", check_project_record},
        {"flue_archive", check_flue_archive},
        {"discontinuity_archive", check_discontinuity_archive},
        {"climate_text", check_climate_text},
        {"number_text", check_number_text},
        {"report_path", check_report_path},
    };
    for (const auto& [name, run_check] : targets) {
        const fs::path folder = fs::path(SOVELO_CORPUS_DIR) / name;
        int files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(run_check(bytes_of(entry.path())), "") << entry.path();
            ++files;
        }
        EXPECT_GT(files, 0) << name;
    }
}
