#pragma once

// Resolving the include lines of diagram text against what the including
// document may reach, reading files only through the file provider.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/include_expansion.hpp"

namespace app {

struct FileRecord {
    std::string path;
    std::string name;
    std::string content;
    bool is_directory = false;
    std::string read_error{};  // why the file at the path could not be read; empty when content holds it
};

class IFileProvider {
public:
    virtual ~IFileProvider() = default;
    // Empty when the path is refused or names nothing; a record with its
    // read_error when something there cannot be read (a folder, say).
    virtual std::optional<FileRecord> read_file(const std::string& path) = 0;
    // Every file and folder held, by provider-relative path, without content.
    virtual std::vector<FileRecord> scan() { return {}; }
};

enum class PathScopeKind : std::uint8_t { none = 0, project = 1, shared = 2 };

struct PathScope {
    PathScopeKind kind = PathScopeKind::none;
    std::string root;                       // project folder
    std::vector<std::string> shared_files;  // shared files, generic form

    // none: always; project: inside the root; shared: one of the files.
    bool contains(std::string_view path) const;
};

// The parts of the application state that reading with includes uses.
// Owned by the thread that owns the application state.
struct ReadingHost {
    std::unique_ptr<IFileProvider> file_provider;
    std::string project_root;     // empty when no project is open
    std::string shared_document;  // the single shared document open, if any
    std::string shared_root;      // root of the shared project held, if any
    std::vector<std::string> shared_files;
};

PathScope path_scope_for(const ReadingHost& host, std::string_view document_path);

// Weakly canonical path strictly inside the weakly canonical root; false
// when a file-system query fails.
bool path_is_within(std::string_view path, std::string_view root);

// Empty when the host has no file provider. The reader looks the provider
// and the scope up at each call and must not outlive the host. Called from
// any thread but the one that made it, it resolves nothing.
//
// Outside any project and shared set, a target must be a safe relative path:
// such a document reaches only files below its own folder.
diagram::parser::IncludeResolver make_include_reader(const ReadingHost& host);

}  // namespace app
