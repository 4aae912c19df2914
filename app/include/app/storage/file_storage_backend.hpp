#pragma once

// Documents as files on the local disk.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/storage_backend.hpp"

namespace util {
class FileSystemCalls;
}

namespace app::storage {

// Every operation takes full paths and uses them as given; the root only
// names where new documents go.
class FileStorageBackend final : public IStorageBackend {
public:
    explicit FileStorageBackend(std::string root);
    // The calls that write and replace files; kept by reference.
    FileStorageBackend(std::string root, const util::FileSystemCalls& calls);

    const std::string& root() const noexcept { return root_; }

    bool supports_projects() const override { return true; }
    bool supports_standalone_documents() const override { return true; }
    // Fails when anything exists at the path or its folder is missing; no
    // part of the content is ever seen at the path on failure.
    bool create_file(std::string_view path, std::string_view content) override;
    // Replaces the file whole, keeping its permissions, and records the write.
    bool write_file(std::string_view path, std::string_view content) override;
    std::vector<StorageWriteRecord> take_write_records() override;
    std::optional<std::string> read_file(std::string_view path) const override;
    // The regular files (links followed) whose name ends in ".mmd", in the
    // order the folder lists them; empty for an empty or unreadable folder.
    std::vector<std::string> list_diagram_files(const std::string& folder) const override;
    bool rename_diagram(std::string_view from, std::string_view to) override;
    bool remove_file(std::string_view path) override;
    bool is_path_free(std::string_view path) const override;
    bool has_pending_work() const override { return false; }

private:
    std::string root_;
    std::vector<StorageWriteRecord> write_records_;
    const util::FileSystemCalls* calls_ = nullptr;
};

// CHAT_HISTORY_DIR when set and not empty, as it is; else HOME's
// ".korvane-ide/diagrams", created when missing; else empty.
std::string storage_root_directory();

// A file backend over the storage root.
std::unique_ptr<IStorageBackend> make_storage_backend();

}  // namespace app::storage

namespace app {

// Moves a file or folder to a path where nothing exists, making the target's
// folder first. False when nothing is at from, something is at to, or the
// move fails; an existing target is never replaced.
bool move_path_if_free(const std::string& from, const std::string& to);

// Removes the file or empty folder at the path; false when nothing is there
// or the removal fails.
bool remove_existing_path(const std::string& path);

}  // namespace app
