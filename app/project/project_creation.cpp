/*
 * Creates a project folder with a manifest and the given source files, then reads the manifest
 * back to confirm that it loads. A free folder name is chosen, the folder is claimed on disk, and
 * documents and manifest are written through one StoreWriteTransaction, which on success is
 * committed only after the manifest is written. A failed write returns a message without
 * committing. These writes go through the storage backend; the .gitignore of the local folder does
 * not.
 */
#include "app/project/project_creation.hpp"

#include <filesystem>
#include <system_error>

#include "app/project/project_defaults.hpp"
#include "app/project/store_write_transaction.hpp"
#include "app/storage/storage_backend.hpp"
#include "model/id_allocator.hpp"

namespace app::project {

namespace {

namespace fs = std::filesystem;

// holds_manifest in project_defaults looks for the same path, so the two must change together.
constexpr std::string_view kManifestPath = ".korvane/project.yaml";
// Enough for any real folder; a bound on the walk when every name is taken.
constexpr int kMaxFolderSuffix = 10000;

// Free when nothing, not even a dangling link, is there.
bool is_free(const fs::path& candidate) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(candidate, ec);
    // An error other than not-found, such as a denied lookup, counts as taken.
    if (ec) return status.type() == fs::file_type::not_found;
    return !fs::exists(status);
}

// Tries "demo", then "demo-1", "demo-2" and so on. The answer can go stale before the folder is
// made, which is why the caller still checks the result of create_directory.
std::optional<fs::path> free_project_root(const std::string& parent, const std::string& folder) {
    const fs::path base(parent);
    if (is_free(base / folder)) return base / folder;
    for (int i = 1; i <= kMaxFolderSuffix; ++i) {
        fs::path candidate = base / (folder + "-" + std::to_string(i));
        if (is_free(candidate)) return candidate;
    }
    return std::nullopt;
}

// A store over the root whose writes go through the backend.
model::ProjectFileStore backend_store(const std::string& root, storage::IStorageBackend& backend) {
    model::ProjectFileStore store = make_project_file_store(root);
    // Holds the backend by reference, so it must outlive this store and its copies.
    store.write_function = [&backend](const std::string& path, std::string_view bytes) {
        return backend.write_file(path, bytes);
    };
    return store;
}

}  // namespace

// Runs of other characters shrink to one hyphen, with none at either end: "My App (v2)" gives
// "my-app-v2". Bytes outside ASCII count as other characters, so a name made only of them becomes
// "project".
std::string project_folder_name(std::string_view display_name) {
    std::string out;
    for (const char c : display_name) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            out.push_back(lower);
        } else if (!out.empty() && out.back() != '-') {
            out.push_back('-');
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "project" : out;
}

ValidatedManifest create_project_with_files(const std::string& parent, std::string_view display_name,
                                            const std::vector<NewProjectFile>& files, int notation,
                                            storage::IStorageBackend& backend) {
    ValidatedManifest result;
    const std::optional<fs::path> chosen = free_project_root(parent, project_folder_name(display_name));
    if (!chosen) {
        result.message = "Cannot create project directories";
        return result;
    }
    result.root = chosen->string();

    const model::ProjectFileStore store = backend_store(result.root, backend);
    StoreWriteTransaction transaction(store);
    std::error_code ec;
    // The parents may exist already. Only the last folder has to be new, so it is made on its own
    // by create_directory, which returns false for a folder that is already there.
    fs::create_directories(chosen->parent_path(), ec);
    // Claims the name: false when something appeared there meanwhile, which
    // the transaction must then leave alone.
    if (!fs::create_directory(*chosen, ec) || ec) {
        transaction.commit();
        result.message = "Cannot create project directories";
        return result;
    }
    fs::create_directories(*chosen / ".korvane" / "local", ec);
    // The pattern "*" makes Git ignore everything in this folder, the .gitignore itself included.
    write_text_file((*chosen / ".korvane" / "local" / ".gitignore").string(), "*\n");

    ProjectManifest manifest;
    manifest.schema_version = newest_schema_version;
    manifest.id = model::make_id_stem(display_name, "project");
    manifest.name = std::string(display_name);
    // Stored among the other fields, which manifest_to_yaml writes after the known ones.
    manifest.other_fields.emplace_back("default_notation", std::string(notation_name(notation)));
    for (const NewProjectFile& file : files) {
        const std::string full = "src/" + file.path;
        if (!transaction.store().write_file(full, file.content)) {
            result.message = "Cannot write " + full;
            return result;
        }
        manifest.documents.push_back(full);
    }
    // Without files the default view stays empty, and manifest_to_yaml then leaves the key out.
    if (!manifest.documents.empty()) manifest.default_view = manifest.documents.front();

    if (!transaction.store().write_file(kManifestPath, manifest_to_yaml(manifest))) {
        result.message = "Cannot write " + (*chosen / kManifestPath).string();
        return result;
    }
    transaction.commit();

    // The result comes from the file on disk, not from the manifest built above, so it has passed
    // check_manifest_schema. A failed read hands over an empty text, which is no YAML map and
    // fails that check.
    const std::optional<std::string> written = store.read(kManifestPath);
    ValidatedManifest loaded = check_manifest_schema(written.value_or(std::string()));
    // The check sees only the text, so the root has to be filled in here.
    loaded.root = result.root;
    return loaded;
}

}  // namespace app::project
