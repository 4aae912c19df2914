/*
 * A derived test passes a prefix, SetUp turns it into an empty directory before the test body, and
 * run, write and read then use names relative to it until TearDown deletes it.
 */
#pragma once

// A test fixture owning a fresh directory: the program runs in it, files are
// written into it and read back from it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace app::testing {

class FileDirTest : public ::testing::Test {
protected:
    explicit FileDirTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        // Tests in one process with the same prefix share this path, hence the clearing first.
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    ProgramRun run(const std::vector<std::string>& args) const {
        return run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }
    void write(const char* name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so this cannot tell a missing file
    // from an empty one.
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace app::testing
