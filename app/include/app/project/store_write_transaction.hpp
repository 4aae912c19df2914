#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/project/project_file_store.hpp"

namespace app::project {

// Records the writes made through store(); undoes them when destroyed
// uncommitted: a file that was there before gets its old bytes back, a new
// one is removed, and so is the root when it did not exist at the start.
class StoreWriteTransaction {
public:
    explicit StoreWriteTransaction(const model::ProjectFileStore& target);
    ~StoreWriteTransaction();
    StoreWriteTransaction(const StoreWriteTransaction&) = delete;
    StoreWriteTransaction& operator=(const StoreWriteTransaction&) = delete;

    const model::ProjectFileStore& store() const { return store_; }
    void commit() { committed_ = true; }

private:
    struct Written {
        std::string path;
        std::optional<std::string> before;  // the bytes the first write replaced
    };
    std::shared_ptr<std::vector<Written>> written_;
    model::ProjectFileStore store_;
    std::string root_;
    bool root_existed_ = false;
    bool committed_ = false;
};

// Creates missing parent folders, then creates or truncates the file. Not atomic.
bool write_text_file(const std::string& path, std::string_view bytes);

// A store over the local file system; writes are atomic.
model::ProjectFileStore make_project_file_store(const std::string& root);

}  // namespace app::project
