/*
 * Builds a file store over a folder and a transaction that undoes writes made through its own
 * store. The transaction keeps the earlier bytes of a path before its first write. Unless it is
 * committed, its destructor puts those bytes back.
 */
#include "app/project/store_write_transaction.hpp"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace fs = std::filesystem;

namespace app::project {

StoreWriteTransaction::StoreWriteTransaction(const model::ProjectFileStore& target)
    : written_(std::make_shared<std::vector<Written>>()), root_(target.root) {
    // The observer holds its own share of the list and a copy of the plain store, so it does not
    // depend on the transaction's address.
    auto written = written_;
    // Told before each write, while the old bytes are still there to keep.
    store_ = target.with_write_observer([written, target](const std::string& path) {
        // Two writes to one path keep the bytes from before the first, which is the state to
        // return to.
        for (const Written& seen : *written)
            if (seen.path == path) return;
        written->push_back({path, target.read(path)});
    });
    std::error_code ec;
    root_existed_ = fs::symlink_status(fs::path(root_), ec).type() != fs::file_type::not_found && !ec;
}

StoreWriteTransaction::~StoreWriteTransaction() {
    if (committed_) return;
    // Restoring goes through a store without the observer, so the list is not consulted or
    // extended while it is walked backwards.
    const model::ProjectFileStore plain = store_.with_write_observer({});
    for (auto it = written_->rbegin(); it != written_->rend(); ++it) {
        // An empty value means nothing could be read beforehand, so undoing means removal.
        if (it->before)
            plain.write_file(it->path, *it->before);
        else
            plain.remove_file(it->path);
    }
    if (!root_existed_ && !root_.empty()) {
        std::error_code ec;
        fs::remove_all(fs::path(root_), ec);
    }
}

bool write_text_file(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the stream is tested brings out errors from bytes still buffered.
    out.flush();
    return static_cast<bool>(out);
}

model::ProjectFileStore make_project_file_store(const std::string& root) {
    model::ProjectFileStore store;
    store.root = root;
    store.read_function = [](const std::string& path) -> std::optional<std::string> {
        // Whatever its size: a transaction puts back the bytes it read.
        util::FileReadResult file = util::read_whole_file(path, std::numeric_limits<std::uint64_t>::max());
        if (!file.ok()) return std::nullopt;
        return std::move(file.bytes);
    };
    store.write_function = [](const std::string& path, std::string_view bytes) {
        return util::write_file_atomic(path, bytes, util::FileModePolicy::keep_or_umask).ok;
    };
    store.remove_function = [](const std::string& path) {
        std::error_code ec;
        // fs::remove returns false when the path does not exist, so removing a missing file counts
        // as failure.
        return fs::remove(fs::path(path), ec) && !ec;
    };
    return store;
}

}  // namespace app::project
