#pragma once

// A draw.io file as a new project: one diagram document per page.

#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace app::storage {
class IStorageBackend;
}

namespace app {

struct DrawioImportResult {
    bool ok = false;      // the project was created
    std::string message;  // why not; empty on success
    // The reader's warnings, then each page's printing notes as
    // "<page name>: <message>".
    std::vector<std::string> warnings;
    std::vector<std::string> documents;  // full paths, in manifest order
    std::string project_root;
};

// Notation 1 writes PlantUML ".puml" documents, any other value Mermaid
// ".mmd". The project folder is named after the file and never replaces an
// existing one.
DrawioImportResult import_drawio_project(const std::string& path, const std::string& parent_folder, int notation,
                                         std::mt19937& random, storage::IStorageBackend& backend);

// Letters, digits, '-', '_' and bytes from 0x80 kept, spaces as '_', every
// other byte dropped; no '_' at either end, at most kMaxFileNameSlugBytes
// bytes (cut between characters), "page" when nothing is left.
inline constexpr std::size_t kMaxFileNameSlugBytes = 100;
std::string file_name_slug(std::string_view text);

// slug + extension, or slug_2, slug_3, ... + extension when that name was
// already given out (ASCII case ignored); the name is recorded in used.
std::string unique_file_name(std::string_view slug, std::string_view extension,
                             std::unordered_set<std::string>& used);

}  // namespace app
