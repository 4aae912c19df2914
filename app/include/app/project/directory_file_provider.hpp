#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/reading/include_reader.hpp"

namespace app::project {

// The record of the file at the file-system path, under the given path: no
// record when nothing is there, one with its read error when what is there
// cannot be read.
std::optional<FileRecord> read_file_record(const std::string& path, const std::string& file_system_path);

// The files below one folder, by paths relative to it.
class DirectoryFileProvider : public IFileProvider {
public:
    explicit DirectoryFileProvider(std::string root) : root_(std::move(root)) {}

    // Empty for a path that leaves the folder or names nothing.
    std::optional<FileRecord> read_file(const std::string& path) override;
    // Sorted by path; links to folders are listed, not entered.
    std::vector<FileRecord> scan() override;

private:
    std::string root_;
};

}  // namespace app::project
