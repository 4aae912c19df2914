#pragma once

// The one road by which the application creates, writes, renames and
// removes document files.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::storage {

// Where the last write of a path stands. Committed and settled both count
// as saved.
enum class CommitState : int {
    pending = 0,  // not confirmed yet
    committed = 1,
    settled = 2,
    failed = 3,  // the last write did not commit
};

// Committed and settled.
constexpr bool is_saved_state(CommitState state) noexcept {
    return state == CommitState::committed || state == CommitState::settled;
}

// One successful write: what was written where, and the versions of the
// file replaced and of the file written.
struct StorageWriteRecord {
    std::string path;
    std::string content;
    std::string previous_identity;
    std::string identity;

    bool operator==(const StorageWriteRecord&) const = default;
};

// The defaults answer for a storage with nothing pending: every write is
// committed, every wait ends at once.
class IStorageBackend {
public:
    virtual ~IStorageBackend() = default;

    virtual bool supports_projects() const { return false; }
    virtual bool supports_standalone_documents() const { return false; }
    // Writes a file that must not exist yet; false and nothing written by default.
    virtual bool create_file(std::string_view, std::string_view) { return false; }
    virtual bool write_file(std::string_view path, std::string_view content) = 0;
    virtual CommitState commit_state(std::string_view) const { return CommitState::committed; }
    // The records of the writes since the last call; the backend keeps none.
    virtual std::vector<StorageWriteRecord> take_write_records() { return {}; }
    virtual std::optional<std::string> read_file(std::string_view path) const = 0;
    // The diagram files directly inside the folder.
    virtual std::vector<std::string> list_diagram_files(const std::string& folder) const = 0;
    // Moves a file or folder to a free path.
    virtual bool rename_diagram(std::string_view from, std::string_view to) = 0;
    virtual bool remove_file(std::string_view path) = 0;
    // Each path in order, going on after a failure; true when all went.
    virtual bool remove_files(const std::vector<std::string>& paths);
    // Whether nothing exists at the path.
    virtual bool is_path_free(std::string_view) const { return true; }
    // The backend's own work of one frame.
    virtual void pump() {}
    virtual bool has_pending_work() const { return true; }
    // Calls done (when set) once the paths' writes committed.
    virtual void when_committed(std::vector<std::string> paths, std::function<void(bool)> done);
    // Calls done once everything written has committed; done must be set.
    virtual void flush(const std::function<void(bool)>& done);
    virtual std::string last_error() const { return {}; }
    // The next message for the user, if any.
    virtual std::optional<std::string> take_notice() { return std::nullopt; }
    virtual bool is_local_only(std::string_view) const { return false; }
    virtual int status_value() const { return -1; }
    virtual void run_request(std::string_view request, std::string_view body, const std::function<void(bool)>& done);
};

// The HTTP status an error text quotes ("HTTP " and exactly three digits),
// or -1.
int http_status_in_text(std::string_view text);

// Whether the text quotes a status that sign-in causes: 401, 403 or 501.
bool is_auth_related_storage_error(std::string_view text);

}  // namespace app::storage
