// Part of every test unit's precompiled header: KORVANE_TEST_DATA names the
// layer's tests/data folder. The folder is found from the executable's own
// place, so that the compile command is the same in every checkout.
#pragma once
#include <filesystem>
#include <string>

inline const char* korvane_test_data_dir(const char* relative_to_exe) {
    static const std::string dir = [relative_to_exe] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto path = (exe.parent_path() / relative_to_exe).lexically_normal();
        return path.string();
    }();
    return dir.c_str();
}

// Defined per test executable by the build.
extern const char* const korvane_test_data_rel;

#define KORVANE_TEST_DATA (korvane_test_data_dir(korvane_test_data_rel))
