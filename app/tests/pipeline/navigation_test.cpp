/*
 * Tests the parts that navigation builds on directly, without a UI tree: the back and forward
 * history of views, the lookup of elements and their drill-down links, and the boundary that
 * decides which targets a document may link to. The history test is one long sequence in which
 * each step starts from the stacks the previous one left, so its order matters. The boundary test
 * likewise adds shared content to a state that already has a project.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/pipeline/content_boundary.hpp"
#include "app/pipeline/drilldown_links.hpp"
#include "app/pipeline/view_history.hpp"

namespace app {
namespace {

ViewNavigationEntry entry(std::string id) { return ViewNavigationEntry{std::move(id), {}, {}}; }

std::string ids(const std::vector<ViewNavigationEntry>& entries) {
    std::string out;
    for (const auto& e : entries) out += e.view_id;
    return out;
}

TEST(ViewNavigationHistory, PushStepAndTruncate) {
    ViewNavigationHistory history;
    EXPECT_EQ(history.current().view_id, "");
    // The limit is 32, so the 33rd push drops the entry for i = 0 and leaves the one for i = 1 at
    // the front.
    for (int i = 0; i < 33; ++i) history.push(entry(std::to_string(i % 10)));
    EXPECT_EQ(history.size(), 32u);
    EXPECT_EQ(history.back().front().view_id, "1");  // the oldest went

    history.clear();
    for (const char* id : {"A", "B", "C", "D"}) history.push(entry(id));
    const std::uint64_t before = history.generation();
    // Truncating to the present size or beyond changes nothing, and the generation must not move
    // either.
    history.truncate_to(4);
    history.truncate_to(9);
    EXPECT_EQ(history.generation(), before);
    // Entries are taken off the back one at a time, D and then C, so the forward list reads "DC".
    // Its last item is the next one to step to, which is why C returns before D.
    history.truncate_to(2);
    EXPECT_EQ(ids(history.back()), "AB");
    EXPECT_EQ(ids(history.forward()), "DC");
    history.step_forward();
    EXPECT_EQ(history.current().view_id, "C");
    history.step_forward();
    EXPECT_EQ(history.current().view_id, "D");
    EXPECT_FALSE(history.can_go_forward());

    history.step_back();
    EXPECT_TRUE(history.can_go_forward());
    // A new push discards the forward entries, here D. The back list is now A, B, C, E.
    history.push(entry("E"));
    EXPECT_FALSE(history.can_go_forward());
    // A negative size counts as zero: all four entries move over, newest first, giving "ECBA".
    history.truncate_to(-3);
    EXPECT_TRUE(history.is_empty());
    EXPECT_EQ(ids(history.forward()), "ECBA");

    const std::uint64_t g = history.generation();
    history.step_back();  // empty: nothing happens
    history.set_current_title("x");
    EXPECT_EQ(history.generation(), g);
    history.push(entry("F"));
    // The generation counts the push and the later title change but not the viewport, hence g + 1
    // here and g + 2 at the end.
    history.set_current_viewport({2.0f, 3.0f, 4.0f});
    EXPECT_EQ(history.generation(), g + 1);
    EXPECT_EQ(history.current().viewport.zoom, 2.0f);
    history.set_current_title("Orders");
    EXPECT_EQ(history.current().title, "Orders");
    EXPECT_EQ(history.generation(), g + 2);
}

TEST(DrilldownLinks, ElementByNameAndLink) {
    model::CanonicalDocument document;
    model::View view;
    view.id = "v";
    // The id "ghost" has no element in the document, so the lookup has to skip it and go on.
    for (const char* id : {"ghost", "e1", "e2", "e3"}) view.element_ids.push_back(id);
    const auto add = [&](const char* id, const char* name, const char* import_name) {
        model::Element e;
        e.id = id;
        e.name = name;
        if (*import_name != '\0') model::insert_or_assign_property(e.properties, "import_name", import_name);
        document.add_element(std::move(e));
    };
    add("e1", "Orders", "");
    add("e2", "Orders", "");
    add("e3", "Other", "Orders");
    // A matching import_name wins over a matching name, even though e1 and e2 come earlier in the
    // view.
    EXPECT_EQ(find_view_element_by_name(view, document, "Orders"), "e3");
    EXPECT_EQ(find_view_element_by_name(view, document, "Other"), "e3");
    // With e3 out of the view it no longer counts, although the document still holds it. Of the
    // two elements named "Orders", the first in view order is found.
    view.element_ids.pop_back();
    EXPECT_EQ(find_view_element_by_name(view, document, "Orders"), "e1");
    EXPECT_EQ(find_view_element_by_name(view, document, ""), "");
    EXPECT_EQ(find_view_element_by_name(view, document, "none"), "");

    const std::vector<model::ViewDrilldown> links = {{"e1", "a.md"}, {"e1", "b.md"}};
    ASSERT_NE(find_drilldown_link(links, "e1"), nullptr);
    // When an element has two links, the first one is used.
    EXPECT_EQ(find_drilldown_link(links, "e1")->target, "a.md");
    EXPECT_EQ(find_drilldown_link(links, "e2"), nullptr);
}

TEST(ContentBoundary, ProjectAndSharedTargets) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("boundary-" + std::to_string(::getpid()));
    fs::create_directories(root / "docs");
    const std::string doc = (root / "docs/a.md").string();

    AppState state;
    state.project_root = root.string();
    const ContentBoundary boundary = content_boundary_for(state, doc);
    EXPECT_EQ(boundary.kind, BoundaryKind::project);
    // Targets are judged by their resolved path and need not exist: "docs/../b.md" stays under the
    // root, while "../outside.md" leaves it.
    EXPECT_TRUE(boundary.allows((root / "docs/../b.md").string()));
    EXPECT_TRUE(boundary.allows((root / "new/not-yet.md").string()));
    EXPECT_FALSE(boundary.allows((root / "../outside.md").string()));
    // A plain text prefix is not enough: "/tmp/boundary-42-sibling/x.md" begins with
    // "/tmp/boundary-42" but lies in another folder.
    EXPECT_FALSE(boundary.allows((root.parent_path() / (root.filename().string() + "-sibling/x.md")).string()));
    EXPECT_FALSE(boundary_allows_link(state, doc, "/etc/passwd", LinkMode::markdown_preview));
    EXPECT_TRUE(boundary_allows_link(state, doc, (root / "x.md").string(), LinkMode::drilldown));

    // Outside any project nothing is refused.
    EXPECT_EQ(content_boundary_for(state, "/elsewhere/a.md").kind, BoundaryKind::none);
    EXPECT_TRUE(boundary_allows_link(AppState{}, doc, "/etc/passwd", LinkMode::drilldown));

    // Shared content on show holds its documents, whatever project is open.
    state.shared_file = {"share-1", "/__shared__/note"};
    state.shared_project = {"share-2", "/s", {"/s/a.md", "/s/b.md"}};
    // "/s/new.md" is not a listed document but lies below the prefix, so as a source it still gets
    // the shared boundary with both allowed entries. A shared file matches by its whole path,
    // which leaves "note2" without a boundary.
    const struct {
        const char* source;
        BoundaryKind kind;
        std::string_view root;
        std::size_t allowed;
    } sources[] = {
        {"/__shared__/note", BoundaryKind::shared, "/__shared__/note", 1},
        {"/__shared__/note2", BoundaryKind::none, "", 0},
        {"/s/a.md", BoundaryKind::shared, "/s", 2},
        {"/s/new.md", BoundaryKind::shared, "/s", 2},
        {"/s", BoundaryKind::none, "", 0},
        {"/sx/a.md", BoundaryKind::none, "", 0},
    };
    for (const auto& s : sources) {
        const ContentBoundary shared = content_boundary_for(state, s.source);
        EXPECT_EQ(shared.kind, s.kind) << s.source;
        EXPECT_EQ(shared.root, s.root) << s.source;
        EXPECT_EQ(shared.allowed.size(), s.allowed) << s.source;
    }
    // Shared content on show does not lift the project boundary from a document inside the
    // project.
    EXPECT_EQ(content_boundary_for(state, doc).kind, BoundaryKind::project);
    // An empty share_id switches the shared project off, even with its prefix and document list
    // still in place.
    state.shared_project.share_id.clear();
    EXPECT_EQ(content_boundary_for(state, "/s/a.md").kind, BoundaryKind::none);

    const std::string allowed[] = {"share/a.md", "share/b.md"};
    const ContentBoundary shared{BoundaryKind::shared, "share", allowed};
    // The path resolves to "share/b.md", which is listed. Lying under the root is not sufficient,
    // as "share/c.md" shows.
    EXPECT_TRUE(shared.allows("share/./x/../b.md"));
    EXPECT_FALSE(shared.allows("share/c.md"));
    // A kind outside the enumerators refuses the target instead of letting it through, and its
    // message falls back to a general wording.
    const ContentBoundary unknown{static_cast<BoundaryKind>(7), "", {}};
    EXPECT_FALSE(unknown.allows("x"));

    EXPECT_EQ(boundary_refusal_message(BoundaryKind::project), "Link points outside the project; navigation cancelled");
    EXPECT_EQ(boundary_refusal_message(BoundaryKind::shared),
              "Link points outside the shared project; navigation cancelled");
    EXPECT_EQ(boundary_refusal_message(static_cast<BoundaryKind>(9)),
              "Link points outside this document's scope; navigation cancelled");
    fs::remove_all(root);
}

}  // namespace
}  // namespace app
