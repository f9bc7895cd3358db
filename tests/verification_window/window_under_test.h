// An EN 13384-1 window for a test: the default archives of the build, and the
// report's outputs given by the test.
#pragma once

#include "archives/archive_files.h"
#include "verification_window/verification_window.h"

#include <memory>

inline std::unique_ptr<verification_window> window_under_test(archive_tables& archives, report_outputs outputs)
{
    const std::filesystem::path archive_dir = SOVELO_ARCHIVE_DIR;
    load_flue_archive(archives, archive_dir / "cannefumarie.dat");
    load_discontinuity_archive(archives, archive_dir / "discontinuita.dat");
    load_climate_archive(archives, archive_dir / "temp_invernali.txt");
    return std::make_unique<verification_window>(archives, std::move(outputs));
}
