/*
 * Covers the way settings take to disk and back. A store hands records to whichever storage is
 * installed, and the file storage writes them as JSON text and reads them again. Before saving,
 * values that came from the environment are swapped for the ones they replaced. Failed reads give
 * an empty optional and failed writes give false, with the earlier file left whole.
 */
#include "app/settings/settings_store.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards.
class SettingsStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Removing the folder
        // first clears leftovers of an earlier run that had the same id.
        dir_ = fs::temp_directory_path() / ("korvane-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "settings.json").string(); }
    std::string contents() const { return util::read_whole_file(path()).bytes; }

    fs::path dir_;
};

// Counts the saves it is given; keeps the last record.
class RecordingStorage final : public ISettingsStorage {
public:
    // The store takes ownership of the storage, so results go to variables of the test, which must
    // outlive it. The record pointer may be null when just the count matters.
    explicit RecordingStorage(int& saves, AppSettings* last = nullptr) : saves_(saves), last_(last) {}
    bool save(const AppSettings& settings) override {
        ++saves_;
        if (last_ != nullptr) *last_ = settings;
        return true;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
    AppSettings* last_;
};

// The rename that puts the new file in place fails.
class FailingRename final : public util::FileSystemCalls {
public:
    // Fails without touching any file and sets errno as the real call would.
    int rename(const char*, const char*) const override {
        errno = EIO;
        return -1;
    }
};

TEST(SettingsFilePath, AppendsTheNameToTheFolderAsGiven) {
    EXPECT_EQ(settings_file_path("/home/u/.local/share/ui2/korvane-ide/"),
              "/home/u/.local/share/ui2/korvane-ide/settings.json");
    EXPECT_EQ(settings_file_path(""), "settings.json") << "no folder: the working folder";
}

TEST_F(SettingsStorageTest, SavesTheFileTextAndLoadsItBack) {
    FileSettingsStorage storage(path());
    // A missing file is an ordinary first start: the result is an empty optional, and the read
    // must not create the file.
    EXPECT_FALSE(storage.load()) << "no file yet";
    EXPECT_FALSE(fs::exists(path())) << "loading creates nothing";

    AppSettings settings;
    settings.canvas.grid_visible = false;
    settings.layout.engine_by_type[1] = layout::LayoutEngineKind::graphviz;
    ASSERT_TRUE(storage.save(settings));
    EXPECT_EQ(contents(), settings_to_json(settings)) << "byte for byte, no final line break";
    EXPECT_EQ(storage.load(), settings);

    std::ofstream(path(), std::ios::trunc) << "";
    EXPECT_FALSE(storage.load()) << "an empty file";
    // The text is valid JSON, so it is the version number that has to turn it away.
    std::ofstream(path(), std::ios::trunc) << R"({"version": 15})";
    EXPECT_FALSE(storage.load()) << "another version";
}

TEST_F(SettingsStorageTest, AFolderInThePlaceOfTheFileNeitherLoadsNorSaves) {
    fs::create_directory(path());
    FileSettingsStorage storage(path());
    EXPECT_FALSE(storage.load());
    EXPECT_FALSE(storage.save(AppSettings{}));
    EXPECT_TRUE(fs::is_directory(path()));
    // Saving does not create the missing parent folder; it reports failure.
    FileSettingsStorage missing_folder((dir_ / "gone" / "settings.json").string());
    EXPECT_FALSE(missing_folder.save(AppSettings{}));
}

TEST_F(SettingsStorageTest, AFailedWriteLeavesThePreviousFileWhole) {
    AppSettings before;
    before.onboarding.completed = true;
    // The first save uses the real file calls, so there is a good file to lose. Just the second
    // storage gets the failing rename.
    ASSERT_TRUE(FileSettingsStorage(path()).save(before));
    const FailingRename calls;
    FileSettingsStorage storage(path(), calls);
    // The defaults differ from the saved record in onboarding.completed, so an overwritten file
    // would show in the comparison below.
    EXPECT_FALSE(storage.save(AppSettings{}));
    EXPECT_EQ(contents(), settings_to_json(before));
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "settings.json") << "no temporary file left";
}

TEST(SettingsStore, SavesOnlyThroughAnInstalledStorage) {
    SettingsStore store;
    EXPECT_FALSE(store.save(AppSettings{})) << "no storage yet";
    int saves = 0;
    store.set_storage(std::make_unique<RecordingStorage>(saves));
    EXPECT_TRUE(store.save(AppSettings{}));
    int replaced_saves = 0;
    // Installing a second storage replaces the first: the next save reaches the new one alone, and
    // each counter ends at 1.
    store.set_storage(std::make_unique<RecordingStorage>(replaced_saves));
    EXPECT_TRUE(store.save(AppSettings{}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(replaced_saves, 1);
}

// A value the environment put in is saved as the value it replaced, until
// the user changes it.
TEST(SettingsStore, EnvironmentValuesStillInForceAreSavedAsTheirPriorValues) {
    LayoutEnvOverrides overrides;
    // Each override holds the prior value first, then the one the environment put in.
    overrides.elk_url = EnvOverride<std::string>{"http://127.0.0.1:7777", "http://127.0.0.1:41000"};
    overrides.label_enabled = EnvOverride<bool>{true, false};
    overrides.label_padding_px = EnvOverride<float>{4.0f, 6.0f};
    overrides.label_max_iterations = EnvOverride<std::int32_t>{8, 20};
    overrides.label_convergence_px = EnvOverride<float>{0.5f, 0.25f};

    // Every overridden field holds its override value here, so all of them must be turned back.
    // The snap setting has no override and must be saved as it stands.
    AppSettings in_force;
    in_force.layout.elk_url = "http://127.0.0.1:41000";
    in_force.label_placement = {false, 6.0f, 20, 0.25f};
    in_force.canvas.snap_enabled = false;
    AppSettings want = in_force;
    want.layout.elk_url = "http://127.0.0.1:7777";
    // The prior values in the overrides are the label defaults, so a default record is what should
    // be written.
    want.label_placement = LabelPlacementSettings{};
    EXPECT_EQ(SettingsStore::prepare_for_save(in_force, overrides), want);

    // Each field now differs from its override, as with padding 7 against 6, which marks it as
    // changed by the user. None may fall back to its prior value.
    AppSettings changed = in_force;
    changed.layout.elk_url = "http://10.0.0.2:9000";
    changed.label_placement = {true, 7.0f, 9, 0.75f};
    EXPECT_EQ(SettingsStore::prepare_for_save(changed, overrides), changed) << "the user's own values";

    EXPECT_EQ(SettingsStore::prepare_for_save(in_force, LayoutEnvOverrides{}), in_force) << "no overrides";

    SettingsStore store;
    int saves = 0;
    AppSettings saved;
    store.set_storage(std::make_unique<RecordingStorage>(saves, &saved));
    // The same swap must also happen inside save, once the store has been given the overrides.
    store.set_env_overrides(LayoutEnvOverrides(overrides));
    ASSERT_TRUE(store.save(in_force));
    EXPECT_EQ(saved, want);
    EXPECT_EQ(in_force.layout.elk_url, "http://127.0.0.1:41000") << "the record given is not changed";
}

TEST(SaveSettings, WritesTheApplicationsRecordThroughItsStore) {
    AppState app;
    // A new application state has a store without a storage, so saving returns false and does not
    // crash.
    EXPECT_FALSE(save_settings(app)) << "before start-up installs a storage";
    int saves = 0;
    AppSettings saved;
    app.settings_store.set_storage(std::make_unique<RecordingStorage>(saves, &saved));
    // A change from the defaults proves that the application's own record is written, not a fresh
    // one.
    app.settings.use_own_key = true;
    EXPECT_TRUE(save_settings(app));
    EXPECT_EQ(saved, app.settings);
}

}  // namespace
}  // namespace app
