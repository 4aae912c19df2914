/*
 * Checks flattening an explorer tree into rows and finding a row by path. Rows are pointers into
 * the tree, listed parent before children, and the lookup returns an index into that list. The
 * tree therefore has to outlive its rows.
 */
#include "app/explorer/explorer_tree.hpp"

#include <gtest/gtest.h>

namespace {

app::ExplorerNode node(std::string path, std::vector<app::ExplorerNode> children = {}) {
    app::ExplorerNode n;
    // Must run before path is moved from. A path without a slash also works: npos + 1 wraps to 0
    // and the whole path becomes the name.
    n.name = path.substr(path.rfind('/') + 1);
    n.path = std::move(path);
    // Read before the children are moved away; a node without children counts as a file.
    n.is_folder = !children.empty();
    n.children = std::move(children);
    return n;
}

std::vector<std::string> paths_of(const app::ExplorerRows& rows) {
    std::vector<std::string> paths;
    for (const app::ExplorerNode* row : rows) paths.push_back(row->path);
    return paths;
}

TEST(ExplorerRows, PreOrderWithStoredOrderAndNoRootRow) {
    // Stored order is not name order: flattening must not sort.
    const app::ExplorerNode root =
        node("/p", {node("/p/z", {node("/p/z/b"), node("/p/z/a", {node("/p/z/a/deep")})}), node("/p/b")});
    const app::ExplorerRows rows = app::flatten_explorer_tree(root);
    EXPECT_EQ(paths_of(rows), (std::vector<std::string>{"/p/z", "/p/z/b", "/p/z/a", "/p/z/a/deep", "/p/b"}));
    EXPECT_EQ(rows[3], &root.children[0].children[1].children[0]) << "rows point into the tree";
    EXPECT_TRUE(app::flatten_explorer_tree(node("/empty")).empty());
}

TEST(ExplorerRows, LookupFindsTheFirstExactPath) {
    // Flattens to /p/a, /p/a/x, /p/a/x, /p/ab as rows 0 to 3, so the repeated path exists at 1 and
    // 2.
    const app::ExplorerNode root = node("/p", {node("/p/a", {node("/p/a/x")}), node("/p/a/x"), node("/p/ab")});
    const app::ExplorerRows rows = app::flatten_explorer_tree(root);
    struct Case {
        const char* path;
        std::optional<std::int32_t> row;
    };
    const Case cases[] = {
        {"/p/a", 0}, {"/p/a/x", 1},          // the lower of two equal paths
        {"/p/ab", 3}, {"/p/a/", std::nullopt}, {"/p/A", std::nullopt}, {"", std::nullopt}, {"/p", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::find_explorer_row(rows, c.path), c.row) << c.path;
    EXPECT_EQ(app::find_explorer_row({}, "/p/a"), std::nullopt);
    using namespace std::string_literals;
    // The s suffix keeps all six characters; a comparison stopping at the null would wrongly match
    // /p/a at row 0.
    EXPECT_EQ(app::find_explorer_row(rows, "/p/a\0x"s), std::nullopt) << "compared by length and bytes";
}

}  // namespace
