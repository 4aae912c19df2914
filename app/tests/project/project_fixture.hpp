/*
 * Gives each test its own folder on the real file system, emptied and created before the body runs
 * and deleted after it. Writing takes paths relative to that folder, while reading and listing
 * take full ones, which path() supplies.
 */
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in both names, such as Mermaid/WrittenBack; left in,
        // they would nest folders and TearDown would leave the outer ones behind.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = std::filesystem::temp_directory_path() / ("korvane-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so a crashed run may have left files under this name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }

    void write(const std::string& relative, const std::string& bytes) const {
        const auto full = dir_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Regular files below a folder, relative and sorted.
    static std::vector<std::string> files_below(const std::string& folder) {
        std::vector<std::string> files;
        std::error_code ec;
        // A missing folder sets ec and gives an empty list instead of throwing; an error on the
        // way ends the walk with the files found so far.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).generic_string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path dir_;
};
