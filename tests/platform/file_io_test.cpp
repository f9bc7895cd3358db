#include "platform/file_io.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

TEST(file_io, missing_file_names_the_file_and_the_cause)
{
    temp_folder folder;
    try {
        read_file(folder / "assente.dat");
        FAIL() << "no error";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("assente.dat"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("inesistente"), std::string::npos) << e.what();
    }
}

TEST(file_io, atomic_save_replaces_the_whole_file)
{
    temp_folder folder;
    folder.write("a.dat", std::string(5000, 'x'));
    write_file_atomic(folder / "a.dat", "nuovo");
    EXPECT_EQ(folder.read("a.dat"), "nuovo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A write that fails half way (file size limit) leaves the old file whole and no temporary behind.
TEST(file_io, failed_save_leaves_the_old_file_whole)
{
    temp_folder folder;
    const std::string old_content(14400, 'v');
    folder.write("a.dat", old_content);

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(write_file_atomic(folder / "a.dat", std::string(14400, 'n')), io_error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(folder.read("a.dat"), old_content);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(file_io, save_into_a_missing_folder_fails_with_the_file_name)
{
    temp_folder folder;
    try {
        write_file_atomic(folder / "manca" / "b.dat", "x");
        FAIL() << "no error";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("b.dat"), std::string::npos) << e.what();
    }
}
