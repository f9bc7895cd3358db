// Every file of the EN 13384-1 project corpus (seeds, and inputs that once
// found a fault) through the fuzz target's check.
#include "fuzz/en13384_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(en13384_fuzz_corpus, every_file_passes_the_check)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SOVELO_EN13384_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(check_en13384_project(bytes), "") << entry.path();
        ++files;
    }
    EXPECT_GE(files, 5);
}
