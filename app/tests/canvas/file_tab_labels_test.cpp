/*
 * Covers the text and icons that file tabs show, all derived from path strings without opening a
 * file. Labels are computed for the whole list of tabs at once, because a label's length depends
 * on its neighbours, while tooltips, badges and tab configs are worked out one path at a time.
 * Paths under the /__shared__/ prefix are handled apart: they are marked as shared instead of
 * being placed in a project.
 */
#include "app/canvas/file_tab_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// The label at each index belongs to the path at the same index, so both lists have equal length.
struct LabelCase {
    const char* name;
    Paths paths;
    Paths labels;
};

class FileTabLabelsTest : public ::testing::TestWithParam<LabelCase> {};

// Labels start as bare file names, and those that collide take on parent folders. In "one_parent"
// two tabs would read x.mmd, so they become a/x.mmd and b/x.mmd, while y.md stays. In
// "two_parents" one folder still gives b/c.md twice, so a second is added. Identical paths can
// never be told apart: they grow to p/a.mmd and remain equal.
TEST_P(FileTabLabelsTest, GrowOnlyWhereTabsWouldLookTheSame) {
    EXPECT_EQ(app::file_tab_labels(GetParam().paths), GetParam().labels);
}

// The lambda turns each case name into part of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTabLabelsTest,
    ::testing::Values(
        LabelCase{"distinct", {"/p/a.mmd", "/p/b.md"}, {"a.mmd", "b.md"}},
        LabelCase{"one_parent", {"docs/a/x.mmd", "docs/b/x.mmd", "y.md"}, {"a/x.mmd", "b/x.mmd", "y.md"}},
        LabelCase{"two_parents", {"a/b/c.md", "d/b/c.md"}, {"a/b/c.md", "d/b/c.md"}},
        // Only the first can grow; the second keeps its whole path.
        LabelCase{"exhausted", {"x/c.md", "c.md"}, {"x/c.md", "c.md"}},
        // A unique label stays short while the others grow.
        LabelCase{"unique_stays", {"/r/a/x.mmd", "/r/b/x.mmd", "/r/b/y.mmd"}, {"a/x.mmd", "b/x.mmd", "y.mmd"}},
        LabelCase{"shared", {"/__shared__/model/elements.yaml"}, {"elements.yaml \xC2\xB7 shared"}},
        LabelCase{"shared_beside_file",
                  {"/__shared__/model/elements.yaml", "/p/elements.yaml"},
                  {"elements.yaml \xC2\xB7 shared", "elements.yaml"}},
        // The bare prefix is an ordinary path.
        LabelCase{"bare_prefix", {"/__shared__/"}, {"__shared__"}},
        LabelCase{"same_path_twice", {"/p/a.mmd", "/p/a.mmd"}, {"p/a.mmd", "p/a.mmd"}},
        LabelCase{"empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileTabPathsTest, SharedRemainderAndComponents) {
    EXPECT_EQ(app::shared_path_remainder("/__shared__/model/a.yaml"), "model/a.yaml");
    // The prefix counts only with something after it and only at the start of the path, hence the
    // two empty results.
    EXPECT_FALSE(app::shared_path_remainder("/__shared__/"));
    EXPECT_FALSE(app::shared_path_remainder("/p/__shared__/a.yaml"));
    // Empty pieces from doubled or trailing slashes are dropped, but "." and ".." are kept as they
    // are; nothing is resolved.
    EXPECT_EQ(app::split_path_components("/a//b/../c/"), (Paths{"a", "b", "..", "c"}));
    EXPECT_EQ(app::split_path_components("./x"), (Paths{".", "x"}));
    EXPECT_TRUE(app::split_path_components("/").empty());
}

struct TooltipCase {
    const char* path;
    const char* root;
    const char* project;
    const char* tooltip;
};

// A path below the root loses the root and gains the project name: /p/docs/a.mmd under /p in Demo
// gives docs/a.mmd after "Demo". An empty project name drops that lead, and a path that can't be
// placed is shown whole. Shared paths ignore both root and project.
TEST(FileTabTooltipTest, PlacesTheFileInTheProject) {
    const TooltipCase cases[] = {
        {"/p/docs/a.mmd", "/p", "Demo", "Demo \xC2\xB7 docs/a.mmd"},
        {"/p/docs/a.mmd", "/p", "", "docs/a.mmd"},
        {"/q/a.mmd", "/p", "Demo", "/q/a.mmd"},  // outside the root
        {"/p", "/p", "Demo", "/p"},              // the root itself
        {"/p/a.mmd", "", "Demo", "/p/a.mmd"},    // no project
        {"/__shared__/model/elements.yaml", "/p", "Demo", "Shared \xC2\xB7 model/elements.yaml"},
    };
    for (const TooltipCase& c : cases) {
        EXPECT_EQ(app::file_tab_tooltip(c.path, c.root, c.project), c.tooltip) << c.path << " in " << c.root;
    }
}

struct BadgeCase {
    const char* path;
    const char* text;
    const char* icon;
};

// Matching ignores case and looks only at the last path component, so dir.md/readme has no
// extension. Unlisted extensions fall back to DOC, and a.yml shows that text and icon are chosen
// separately: DOC text with the network icon.
TEST(FileTabBadgeTest, ByExtension) {
    const BadgeCase cases[] = {
        {"notes.md", "MD", "file-text"},      {"logo.SVG", "IMG", "image"},      {"a.jpeg", "IMG", "image"},
        {"a.mmd", "MMD", "network"},          {"a.wsd", "WSD", "network"},       {"a.yaml", "KORX", "network"},
        {"a.puml", "PUML", "network"},        {"A.PUML", "PUML", "network"},     {"a.plantuml", "PUML", "network"},
        {"a.pu", "PU", "network"},            {"a.yml", "DOC", "network"},       {"a.txt", "DOC", "file"},
        {"a.markdown", "DOC", "file"},        {"dir.md/readme", "DOC", "file"},  {"Makefile", "DOC", "file"},
    };
    for (const BadgeCase& c : cases) {
        const ui2::TabBadge badge = app::file_tab_badge(c.path, nullptr);
        EXPECT_EQ(badge.text, c.text) << c.path;
        EXPECT_EQ(badge.icon, c.icon) << c.path;
    }
    // The diagram family's colours.
    const ui2::TabBadge diagram = app::file_tab_badge("a.mmd", nullptr);
    EXPECT_EQ(diagram.background, glm::vec4(0.176f, 0.239f, 0.337f, 1.0f));
    EXPECT_EQ(diagram.foreground, glm::vec4(0.812f, 0.886f, 0.984f, 1.0f));
}

// The id is the full path, so two tabs with the same file name keep distinct ids.
TEST(FileTabConfigTest, ClosableTabNamedByFileKeyedByPath) {
    const ui2::TabConfig tab = app::make_file_tab_config("/p/docs/a.mmd", nullptr);
    EXPECT_EQ(tab.label, "a.mmd");
    EXPECT_EQ(tab.id, "/p/docs/a.mmd");
    EXPECT_TRUE(tab.closable);
    ASSERT_TRUE(tab.badge);
    EXPECT_EQ(tab.badge->text, "MMD");
}

}  // namespace
