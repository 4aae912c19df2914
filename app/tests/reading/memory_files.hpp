/*
 * Supplies a file provider backed by a map, and a reading host that owns one, so include handling
 * can be tested without touching the disk.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/reading/include_reader.hpp"

namespace app::reading_test {

// Files by exact path; records every path asked for.
class MemoryFiles : public IFileProvider {
public:
    explicit MemoryFiles(std::map<std::string, std::string> files, std::vector<std::string>* asked = nullptr)
        : files_(std::move(files)), asked_(asked) {}

    std::optional<FileRecord> read_file(const std::string& path) override {
        // Recorded before the lookup, so paths that are not found are logged too. The list belongs
        // to the caller and must outlive this provider.
        if (asked_ != nullptr) asked_->push_back(path);
        auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        // The file name is what follows the last slash: "a/b.puml" gives "b.puml". Without a
        // slash, rfind returns npos, adding 1 wraps to 0, and the whole path is the name.
        return FileRecord{path, path.substr(path.rfind('/') + 1), it->second};
    }

private:
    std::map<std::string, std::string> files_;
    std::vector<std::string>* asked_;
};

inline ReadingHost host_with(std::map<std::string, std::string> files, std::vector<std::string>* asked = nullptr) {
    ReadingHost host;
    host.file_provider = std::make_unique<MemoryFiles>(std::move(files), asked);
    return host;
}

}  // namespace app::reading_test
