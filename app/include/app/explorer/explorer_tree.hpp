#pragma once

// The project explorer's tree of folders and files, flattened into the rows
// its tree view shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ExplorerNode {
    std::string name;  // one path component, as the row shows it
    std::string path;  // full path; rows are looked up by it byte for byte
    bool is_folder = false;
    bool is_broken_link = false;  // a link whose target is missing: dimmed, not opened
    std::vector<ExplorerNode> children;
};

// Non-owning; valid only while the tree they were made from is unchanged.
using ExplorerRows = std::vector<const ExplorerNode*>;

// Every node below the root in pre-order, children in stored order; the
// root itself is no row.
ExplorerRows flatten_explorer_tree(const ExplorerNode& root);

// The index of the first row with that path, or none.
std::optional<std::int32_t> find_explorer_row(const ExplorerRows& rows, std::string_view path);

}  // namespace app
