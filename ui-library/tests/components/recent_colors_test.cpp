/*
 * Checks the list of recent colours and the file it writes after each addition. RecentColors gets
 * a recording file system, so a test adds colours, then compares the list in memory with the JSON
 * text of the last write. The list holds float colours, while duplicates are found and text is
 * written in 8-bit channels.
 */
#include "ui2/components/recent_colors.hpp"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/assets/file_system.hpp"
#include "ui2/core/log.hpp"

namespace {

// Keeps what was written by path; can be told to fail the writes.
class WriteRecorder final : public ui2::fs::IFileSystem {
public:
    mutable std::map<std::string, std::string> files;
    // Counts failed attempts too; the members are mutable because the interface's write_file is
    // const.
    mutable int writes = 0;
    std::string failure;  // non-empty: every write fails with this text

    bool write_file(std::string_view path, const std::vector<uint8_t>& data, std::string* error) const override {
        ++writes;
        if (!failure.empty()) {
            if (error != nullptr) *error = failure;
            return false;
        }
        files[std::string(path)] = std::string(data.begin(), data.end());
        return true;
    }
    bool file_exists(std::string_view) const override { return false; }
    ui2::fs::ReadFileResult read_file(std::string_view) const override { return {}; }
    std::string base_path(std::string*) const override { return {}; }
    std::string pref_path(std::string_view, std::string_view, std::string*) const override { return {}; }
    bool create_directories(std::string_view, std::string*) const override { return true; }
    ui2::fs::ListDirectoryResult list_directory(std::string_view) const override { return {}; }
    bool is_directory(std::string_view) const override { return false; }
    std::string home_directory() const override { return {}; }
    std::string current_directory() const override { return {}; }
};

struct RecentColorsTest : ::testing::Test {
    // Declared before recent, which is given its address.
    WriteRecorder files;
    ui2::RecentColors recent{&files, "prefs/recent_colors.json", {}};

    // Gives an empty string when nothing has been written, since operator[] adds the missing
    // entry.
    std::string written() const { return files.files["prefs/recent_colors.json"]; }
};

TEST_F(RecentColorsTest, EachAdditionWritesTheListMostRecentFirst) {
    recent.add({0, 0, 0, 1});
    EXPECT_EQ(written(), R"(["#000000FF"])");
    recent.add({1, 0, 0, 1});
    EXPECT_EQ(written(), R"(["#FF0000FF","#000000FF"])");
    EXPECT_EQ(files.writes, 2);
    EXPECT_EQ(ui2::recent_colors_json({}), "[]");
}

TEST_F(RecentColorsTest, AColourAlreadyListedMovesToTheFrontAsTheNewValue) {
    recent.add({1, 0, 0, 1});
    recent.add({0, 1, 0, 1});
    // 0.999 * 255 = 254.7 and 0.001 * 255 = 0.26 round to 255 and 0, so this is red again. The
    // entry moves but takes the new floats, and the text is still #FF0000FF.
    recent.add({0.999f, 0.001f, 0, 1});  // the same 8-bit channels as red
    ASSERT_EQ(recent.colors.size(), 2u);
    EXPECT_EQ(recent.colors[0], glm::vec4(0.999f, 0.001f, 0, 1));
    EXPECT_EQ(recent.colors[1], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(written(), R"(["#FF0000FF","#00FF00FF"])");
}

TEST_F(RecentColorsTest, TheNinthDistinctColourDropsTheOldest) {
    // Adds 0.0 to 0.8 in steps of 0.1; the ninth pushes out 0.0, which leaves 0.8 in front and 0.1
    // at the back.
    for (int i = 0; i < 9; ++i) recent.add({i / 10.0f, 0, 0, 1});
    ASSERT_EQ(recent.colors.size(), ui2::kMaxRecentColors);
    EXPECT_EQ(recent.colors.front(), glm::vec4(0.8f, 0, 0, 1));
    EXPECT_EQ(recent.colors.back(), glm::vec4(0.1f, 0, 0, 1));
}

TEST_F(RecentColorsTest, AFailedWriteIsLoggedAndTheListKept) {
    ui2_test::LogCapture log;
    files.failure = "Failed to write file: prefs/recent_colors.json (disk full)";
    recent.add({1, 0, 0, 1});
    EXPECT_EQ(recent.colors.size(), 1u);
    EXPECT_TRUE(log.has(ui2::log::Level::Warn,
                        "RecentColors: could not save 'prefs/recent_colors.json': Failed to write file: "
                        "prefs/recent_colors.json (disk full)"));

    // Without a file system the list lives in memory only.
    ui2::RecentColors memory_only;
    memory_only.add({0, 0, 1, 1});
    EXPECT_EQ(memory_only.colors.size(), 1u);
    // Still the one warning from the failed write, so saving without a file system is skipped
    // silently.
    EXPECT_EQ(log.count_containing("RecentColors"), 1u);
}

}  // namespace
