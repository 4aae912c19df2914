/*
 * Flattens a node tree into rows, each parent before its children, and finds rows by path. The
 * root itself gets no row.
 */
#include "app/explorer/explorer_tree.hpp"

namespace app {

namespace {

void append_rows(const ExplorerNode& node, ExplorerRows& rows) {
    for (const ExplorerNode& child : node.children) {
        // Rows point into the tree, so it must outlive them.
        rows.push_back(&child);
        append_rows(child, rows);
    }
}

}  // namespace

ExplorerRows flatten_explorer_tree(const ExplorerNode& root) {
    ExplorerRows rows;
    append_rows(root, rows);
    return rows;
}

std::optional<std::int32_t> find_explorer_row(const ExplorerRows& rows, std::string_view path) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->path == path) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

}  // namespace app
