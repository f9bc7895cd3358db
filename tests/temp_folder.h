// A fresh folder for one test's files, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class temp_folder {
public:
    temp_folder()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("sovelo-test-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~temp_folder() { std::filesystem::remove_all(path_); }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    void write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

// Runs a scope with the current directory set to a folder, as the program finds its archives there.
class current_directory {
public:
    explicit current_directory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~current_directory() { std::filesystem::current_path(previous_); }
    current_directory(const current_directory&) = delete;
    current_directory& operator=(const current_directory&) = delete;

private:
    std::filesystem::path previous_;
};
