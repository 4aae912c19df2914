#include "app/bootstrap/window_main.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/settings/settings_store.hpp"
#include "tests/support/scoped_env.hpp"
#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;

class RecentListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-recent-lists-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string settings() const { return dir_.string() + "/"; }
    void write(const char* name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

    fs::path dir_;
    app::AppState app_;
};

TEST_F(RecentListsTest, ReadsBothListsOfTheSettingsFolder) {
    write("recent.txt", "/w/a.mmd\n/w/b.mmd\n");
    write("recent-projects.json", R"([{"id":"p","name":"P","path":"/w"}])");
    app::bootstrap::load_recent_lists(app_, settings());
    ASSERT_TRUE(app_.recent_files);
    ASSERT_TRUE(app_.recent_projects);
    EXPECT_EQ(app_.recent_files->entries(), (std::vector<std::string>{"/w/a.mmd", "/w/b.mmd"}));
    ASSERT_EQ(app_.recent_projects->entries().size(), 1u);
    EXPECT_EQ(app_.recent_projects->entries()[0].path, "/w");

    app::AppState none;
    app::bootstrap::load_recent_lists(none, "");
    EXPECT_FALSE(none.recent_files) << "no settings folder, no lists";
    EXPECT_FALSE(none.recent_projects);
}

// A file that does not read is never saved over: it is named and set aside.
TEST_F(RecentListsTest, AFileThatDoesNotReadIsSetAsideBeforeTheFirstSave) {
    write("recent-projects.json", R"([{"id":5}])");
    fs::create_directory(dir_ / "recent.txt");  // cannot be read as a file
    ::testing::internal::CaptureStderr();
    app::bootstrap::load_recent_lists(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("recent-projects.json cannot be read (its content is not understood); set aside as "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("recent.txt cannot be read"), std::string::npos) << err;
    EXPECT_EQ(util::read_whole_file((dir_ / "recent-projects.json.unreadable").string()).bytes, R"([{"id":5}])");
    EXPECT_TRUE(fs::is_directory(dir_ / "recent.txt.unreadable"));
    ASSERT_TRUE(app_.recent_projects);
    EXPECT_TRUE(app_.recent_projects->entries().empty());
    app_.recent_projects->add({"q", "Q", "/q"});
    app_.recent_projects->save();
    EXPECT_EQ(util::read_whole_file((dir_ / "recent-projects.json.unreadable").string()).bytes, R"([{"id":5}])")
        << "the set-aside file outlives the save";
}

TEST_F(RecentListsTest, AFileThatCanNeitherBeReadNorMovedGetsNoList) {
    // A folder does not read, and cannot replace the full folder already at
    // the set-aside name.
    fs::create_directories(dir_ / "recent-projects.json");
    fs::create_directories(dir_ / "recent-projects.json.unreadable" / "kept");
    ::testing::internal::CaptureStderr();
    app::bootstrap::load_recent_lists(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app_.recent_projects) << "no list, so no save can replace the file";
    EXPECT_TRUE(app_.recent_files) << "the other list is not held back";
    EXPECT_NE(err.find("cannot be set aside"), std::string::npos) << err;
}

class SettingsStartupTest : public RecentListsTest {
protected:
    std::string file() const { return (dir_ / "settings.json").string(); }
    std::string aside() const { return (dir_ / "settings.json.unreadable").string(); }
};

TEST_F(SettingsStartupTest, ReadsTheSettingsFileAndSavesItBack) {
    EXPECT_EQ(app::bootstrap::open_settings_storage(app_, settings()), settings());
    EXPECT_EQ(app_.settings, app::AppSettings{}) << "no file: the defaults";
    EXPECT_FALSE(fs::exists(file())) << "nothing written before the first save";
    app_.settings.canvas.grid_visible = false;
    ASSERT_TRUE(app::save_settings(app_));
    EXPECT_EQ(util::read_whole_file(file()).bytes, app::settings_to_json(app_.settings));

    app::AppState next;
    app::bootstrap::open_settings_storage(next, settings());
    EXPECT_FALSE(next.settings.canvas.grid_visible) << "the next start reads it";
}

TEST_F(SettingsStartupTest, AFileThatDoesNotReadIsSetAsideBeforeTheFirstSave) {
    const char* texts[] = {"{\"version\": 16,", R"({"version": 17, "use_own_key": true})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        fs::remove(aside());
        write("settings.json", text);
        app::AppState app;
        ::testing::internal::CaptureStderr();
        app::bootstrap::open_settings_storage(app, settings());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("settings.json cannot be read (its content is not understood); set aside as "),
                  std::string::npos)
            << err;
        EXPECT_EQ(app.settings, app::AppSettings{});
        ASSERT_TRUE(app::save_settings(app));
        EXPECT_EQ(util::read_whole_file(aside()).bytes, text) << "the set-aside file outlives the save";
        EXPECT_TRUE(app::settings_from_json(util::read_whole_file(file()).bytes));
    }
}

TEST_F(SettingsStartupTest, AFileThatCanNeitherBeReadNorMovedIsNeverSavedOver) {
    fs::create_directories(file());
    fs::create_directories(dir_ / "settings.json.unreadable" / "kept");
    ::testing::internal::CaptureStderr();
    app::bootstrap::open_settings_storage(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be set aside"), std::string::npos) << err;
    EXPECT_FALSE(app::save_settings(app_)) << "no storage, so no save";
    EXPECT_TRUE(fs::is_directory(file()));
}

// An address from the environment lasts for the run and is not saved.
TEST_F(SettingsStartupTest, TheEnvironmentsServerAddressIsNotSaved) {
    std::string out;
    {
        app::testing::ScopedEnv env;
        env.set("ELK_SERVER_URL", "http://127.0.0.1:41000");
        app::bootstrap::open_settings_storage(app_, settings());
        ::testing::internal::CaptureStdout();
        app::bootstrap::resolve_layout_env(app_);
        out = ::testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(out, "[elk] URL for this session: http://127.0.0.1:41000\n");
    EXPECT_EQ(app_.settings.layout.elk_url, "http://127.0.0.1:41000");
    ASSERT_TRUE(app::save_settings(app_));
    std::optional<app::AppSettings> saved = app::settings_from_json(util::read_whole_file(file()).bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->layout.elk_url, "http://127.0.0.1:7777");
    app_.settings.layout.elk_url = "http://127.0.0.1:9000";  // the user's own choice
    ASSERT_TRUE(app::save_settings(app_));
    saved = app::settings_from_json(util::read_whole_file(file()).bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->layout.elk_url, "http://127.0.0.1:9000");
}

}  // namespace
