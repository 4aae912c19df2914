/*
 * Finds assets by id under a list of root directories and reads them through a file system
 * interface. An id is first normalised, then resolve_path turns it into candidate paths in order
 * of priority, and lookup returns the first one that can be read. The public read calls and
 * local_path convert that shared result into their own forms, while exists walks the same
 * candidates without reading. The status is 0 for success, 1 for not found and 2 for an error.
 */
#include "ui2/infra/sdl2/asset_provider.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ui2/infra/sdl2/file_system.hpp"

namespace ui2::infra::sdl2 {
namespace {

const fs::IFileSystem& default_file_system() {
    // A static instance, so the pointer stored by providers using the default stays valid while
    // they run.
    static const SDL2FileSystem shared;
    return shared;
}

std::string join(std::string_view base, std::string_view part) {
    // An absolute part would replace the base in this operator, so ids must be relative to stay
    // below their root.
    return (std::filesystem::path(base) / std::filesystem::path(part)).string();
}

}  // namespace

SDL2AssetProvider::SDL2AssetProvider() : SDL2AssetProvider(AssetProviderConfig{}) {}

SDL2AssetProvider::SDL2AssetProvider(AssetProviderConfig config)
    : file_system_(&default_file_system()), config_(std::move(config)) {}

// The provider stores a pointer, so the caller's file system must outlive it.
SDL2AssetProvider::SDL2AssetProvider(const fs::IFileSystem& file_system, AssetProviderConfig config)
    : file_system_(&file_system), config_(std::move(config)) {}

// The order is the priority: assets below the application's base path, then below the working
// directory, then the directory from the environment variable. With base /app and id ui/a.png, the
// first candidate is /app/assets/ui/a.png.
std::vector<std::string> SDL2AssetProvider::resolve_path(const fs::IFileSystem& file_system,
                                                         const AssetProviderConfig& config,
                                                         std::string_view normalized_id) {
    std::vector<std::string> candidates;
    const auto add = [&](std::string path) {
        // Roots can coincide; duplicates would be read twice and listed twice in the error text.
        // The comparison is textual, so two spellings of one directory both stay.
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(std::move(path));
    };
    if (const std::string base = file_system.base_path(nullptr); !base.empty())
        add(join(join(base, "assets"), normalized_id));
    if (config.search_working_directory) add(join("assets", normalized_id));
    if (config.search_env_directory && !config.env_var.empty()) {
        const char* dir = std::getenv(config.env_var.c_str());
        if (dir != nullptr && *dir != '\0') add(join(dir, normalized_id));
    }
    return candidates;
}

SDL2AssetProvider::Lookup SDL2AssetProvider::lookup(std::string_view id, bool for_local_path) const {
    Lookup out;
    const assets::NormalizedAssetId n = assets::normalize_asset_id(id);
    if (!n.ok) {
        out.status = 2;
        out.error = n.error;
        return out;
    }
    const std::vector<std::string> candidates = resolve_path(*file_system_, config_, n.value);
    if (candidates.empty()) {
        // for_local_path changes just this case: having no roots is an error for reads but a plain
        // miss for a local path.
        out.status = for_local_path ? 1 : 2;
        out.error = (for_local_path ? "Asset not found: " : "No asset lookup roots configured for: ") + n.value;
        return out;
    }
    bool failed = false;
    for (const std::string& candidate : candidates) {
        fs::ReadFileResult r = file_system_->read_file(candidate);
        if (r.status == fs::FsStatus::Ok) {
            // Starts from a fresh result, which drops an error noted for an earlier root: a
            // readable copy further down still counts as success.
            out = Lookup{};
            out.path = candidate;
            out.bytes = std::move(r.bytes);
            return out;
        }
        // The first read error is kept and the search goes on.
        if (r.status == fs::FsStatus::IoError && !failed) {
            failed = true;
            out.status = 2;
            out.error = r.message.empty() ? "Failed to read asset: " + candidate
                                          : "Failed to read asset '" + candidate + "': " + r.message;
        }
    }
    // A read error outranks a miss, so a file that exists but cannot be read is not reported as
    // absent.
    if (failed) return out;
    out.status = 1;
    out.error = "Asset not found: " + n.value + " (tried:";
    for (std::size_t i = 0; i < candidates.size(); ++i) out.error += (i == 0 ? " " : "; ") + candidates[i];
    out.error += ")";
    return out;
}

bool SDL2AssetProvider::exists(std::string_view id) const {
    const assets::NormalizedAssetId n = assets::normalize_asset_id(id);
    if (!n.ok) return false;
    // Existence does not promise readability: a candidate accepted here can still fail in
    // read_binary.
    for (const std::string& candidate : resolve_path(*file_system_, config_, n.value))
        if (file_system_->file_exists(candidate)) return true;
    return false;
}

assets::ReadResult SDL2AssetProvider::read_binary(std::string_view id) const {
    Lookup l = lookup(id, false);
    // The cast relies on ReadStatus numbering its values as lookup does.
    return assets::ReadResult{static_cast<assets::ReadStatus>(l.status), std::move(l.bytes), std::move(l.error)};
}

assets::TextReadResult SDL2AssetProvider::read_text(std::string_view id) const {
    Lookup l = lookup(id, false);
    return assets::TextReadResult{l.status, std::string(l.bytes.begin(), l.bytes.end()), std::move(l.error)};
}

std::string SDL2AssetProvider::local_path(std::string_view id, std::string* error) const {
    // This reads the whole file and drops the bytes, so the returned path was readable at that
    // moment, at the cost of a full read.
    Lookup l = lookup(id, true);
    if (l.status != 0) {
        if (error != nullptr) *error = std::move(l.error);
        return {};
    }
    return l.path;
}

}  // namespace ui2::infra::sdl2
