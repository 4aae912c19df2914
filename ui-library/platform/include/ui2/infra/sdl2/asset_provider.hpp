/*
 * Finds assets by id through a file-system interface that the caller can supply. Existence checks,
 * binary reads, text reads and local-path queries take an id and report through their return
 * value. The configuration chooses which extra folders take part, and the provider stores its own
 * copy of it.
 */
#pragma once

#include <string>
#include <vector>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/file_system.hpp"

namespace ui2::infra::sdl2 {

struct AssetProviderConfig {
    std::string org_name = "ui2";
    std::string app_name = "app";
    bool search_working_directory = true;
    bool search_env_directory = true;
    std::string env_var = "UI2_ASSETS_DIR";
};

// Assets looked up, in order, below <base path>/assets, ./assets and the
// folder the environment variable names. Keeps no cache.
class SDL2AssetProvider final : public assets::IAssetProvider {
public:
    SDL2AssetProvider();
    explicit SDL2AssetProvider(AssetProviderConfig config);
    // `file_system` must outlive the provider.
    SDL2AssetProvider(const fs::IFileSystem& file_system, AssetProviderConfig config);

    bool exists(std::string_view id) const override;
    assets::ReadResult read_binary(std::string_view id) const override;
    assets::TextReadResult read_text(std::string_view id) const override;
    std::string local_path(std::string_view id, std::string* error) const override;

    // Static, so the result depends on the file system and configuration passed in and not on a
    // provider's members.
    static std::vector<std::string> resolve_path(const fs::IFileSystem& file_system, const AssetProviderConfig& config,
                                                 std::string_view normalized_id);

    const AssetProviderConfig& config() const noexcept { return config_; }

private:
    struct Lookup {
        int32_t status = 0;
        std::string path;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    Lookup lookup(std::string_view id, bool for_local_path) const;

    // A plain pointer: destroying the provider leaves the file system alone.
    const fs::IFileSystem* file_system_;
    AssetProviderConfig config_;
};

}  // namespace ui2::infra::sdl2
