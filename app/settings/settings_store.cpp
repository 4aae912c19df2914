/*
 * Saves and loads the settings as JSON while keeping environment overrides out of the saved text.
 * SettingsStore passes its storage a copy in which each noted setting that still holds the
 * environment's value is back at its prior one, so the running settings stay untouched.
 */
#include "app/settings/settings_store.hpp"

#include "app/app_state.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app {

namespace {

// Puts the prior value back while the setting still holds the environment's.
template <typename T>
void restore_prior(T& value, const std::optional<EnvOverride<T>>& entry) {
    // A setting changed since the override no longer matches and is saved as it stands. With a
    // note of {4, 6}, a current 6 is saved as 4, but 8 stays 8.
    if (entry && value == entry->override_value) value = entry->prior_value;
}

}  // namespace

std::string settings_file_path(const std::string& settings_dir) {
    // The two parts are joined with no separator added, so settings_dir must already end in one
    // unless the file name starts with one.
    return settings_dir + std::string(kSettingsFileName);
}

FileSettingsStorage::FileSettingsStorage(std::string path) : path_(std::move(path)) {}

FileSettingsStorage::FileSettingsStorage(std::string path, const util::FileSystemCalls& calls)
    : path_(std::move(path)), calls_(&calls) {}

bool FileSettingsStorage::save(const AppSettings& settings) {
    const std::string text = settings_to_json(settings);
    const util::FileWriteOutcome outcome =
        calls_ ? util::write_file_atomic(path_, text, util::FileModePolicy::keep, {}, *calls_)
               : util::write_file_atomic(path_, text, util::FileModePolicy::keep);
    return outcome.ok;
}

std::optional<AppSettings> FileSettingsStorage::load() {
    const util::FileReadResult read = util::read_whole_file(path_);
    if (!read.ok()) return std::nullopt;
    return settings_from_json(read.bytes);
}

void SettingsStore::set_storage(std::unique_ptr<ISettingsStorage> storage) { storage_ = std::move(storage); }

void SettingsStore::set_env_overrides(LayoutEnvOverrides&& overrides) { env_overrides_ = std::move(overrides); }

bool SettingsStore::save(const AppSettings& settings) {
    // Until set_storage has supplied a storage, saving reports failure.
    if (!storage_) return false;
    return storage_->save(prepare_for_save(settings, env_overrides_));
}

AppSettings SettingsStore::prepare_for_save(const AppSettings& settings, const LayoutEnvOverrides& overrides) {
    AppSettings prepared = settings;
    restore_prior(prepared.layout.elk_url, overrides.elk_url);
    restore_prior(prepared.label_placement.enabled, overrides.label_enabled);
    restore_prior(prepared.label_placement.padding_px, overrides.label_padding_px);
    restore_prior(prepared.label_placement.max_iterations, overrides.label_max_iterations);
    restore_prior(prepared.label_placement.convergence_threshold_px, overrides.label_convergence_px);
    return prepared;
}

bool save_settings(AppState& app) { return app.settings_store.save(app.settings); }

}  // namespace app
