#pragma once

// Where the user settings are kept, and the one road by which they are saved.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/app_settings.hpp"
#include "app/settings/layout_env_overrides.hpp"

namespace util {
class FileSystemCalls;
}

namespace app {

struct AppState;

// The settings file's name in the settings folder.
inline constexpr std::string_view kSettingsFileName = "settings.json";

// The folder (ending with its separator, or empty) followed directly by the
// file name.
std::string settings_file_path(const std::string& settings_dir);

class ISettingsStorage {
public:
    virtual ~ISettingsStorage() = default;
    // True when the whole text was written.
    virtual bool save(const AppSettings& settings) = 0;
    // Nothing when there is no readable settings document of this version.
    virtual std::optional<AppSettings> load() = 0;
};

// The settings as one JSON file, replaced whole on each save through a
// temporary file beside it.
class FileSettingsStorage final : public ISettingsStorage {
public:
    explicit FileSettingsStorage(std::string path);
    // The calls that write and replace the file; kept by reference.
    FileSettingsStorage(std::string path, const util::FileSystemCalls& calls);

    bool save(const AppSettings& settings) override;
    std::optional<AppSettings> load() override;
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
    const util::FileSystemCalls* calls_ = nullptr;
};

// Owns the storage and what the environment changed for this run, so that
// no such change is saved as the user's choice.
class SettingsStore {
public:
    // Destroys the storage held before.
    void set_storage(std::unique_ptr<ISettingsStorage> storage);
    void set_env_overrides(LayoutEnvOverrides&& overrides);
    const LayoutEnvOverrides& env_overrides() const noexcept { return env_overrides_; }

    // False without a storage; the record given is not changed.
    bool save(const AppSettings& settings);

    // A copy in which each setting that still holds the environment's value
    // goes back to the value it had before.
    static AppSettings prepare_for_save(const AppSettings& settings, const LayoutEnvOverrides& overrides);

private:
    std::unique_ptr<ISettingsStorage> storage_;
    LayoutEnvOverrides env_overrides_;
};

// Saves the application's settings through its store.
bool save_settings(AppState& app);

}  // namespace app
