// Every file of the fuzz corpus (seeds and every input that once found a
// fault) through its check, on the normal and the sanitizer builds.
#include "fuzz/fuzz_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using check = std::string (*)(std::string_view);

// Every target of fuzz/targets.txt with its check.
constexpr std::pair<const char*, check> targets[] = {
#include "fuzz_targets.inc"
};

TEST(fuzz_corpus, every_file_passes_its_check)
{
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

TEST(fuzz_corpus, every_folder_belongs_to_a_listed_target)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(SOVELO_CORPUS_DIR)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::ranges::any_of(targets, [&](const auto& t) { return name == t.first; }))
            << name << " is not in fuzz/targets.txt, so its files are never replayed";
    }
}
