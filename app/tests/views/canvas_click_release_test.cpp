/*
 * Tests what releasing the pointer does on the canvas: selecting, toggling, clearing, editing
 * labels, making nodes, following links and folding groups. Gestures are played as presses, moves
 * and releases on a real flowchart document, with the app's clock moved by hand, so whether two
 * clicks form a double click is decided by the test's own timing. Results are read from the
 * selection, the pending forms, the undo history, the document and a workspace that records the
 * files it is asked to open.
 */
#include <gtest/gtest.h>

#include "app/canvas/active_state.hpp"
#include "app/canvas/element_properties.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/explorer/collapsed_containers.hpp"
#include "diagram/render/render_config.hpp"
#include "tests/pipeline/navigation_fixtures.hpp"
#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

// Opens the text as "/p/flow.mmd" inside the project "/p", which is the folder that links are
// resolved and checked against.
struct Clicks : testing::CanvasGestures {
    explicit Clicks(std::string_view text = kTwoNodes) : CanvasGestures(text, "/p/flow.mmd") {
        app.project_root = "/p";
        auto recording = std::make_unique<testing::RecordingWorkspace>();
        // The plain pointer is taken before ownership moves to the app; it stays usable as long as
        // the app keeps this workspace.
        workspace = recording.get();
        app.document_workspace = std::move(recording);
    }
    void double_click(glm::vec2 at) {
        click(at);
        // click() has just moved the clock on by 0.1 s, so taking back 0.05 s leaves 0.05 s
        // between the two clicks. The full second added at the end keeps a later click from
        // joining this pair.
        app.ui_clock -= 0.05f;  // 0.05 s apart
        click(at);
        app.ui_clock += 1.0f;
    }
    const model::Element* labelled(std::string_view name) const {
        for (const model::Element& element : app.canonical.document->elements()) {
            if (element.name == name) return &element;
        }
        return nullptr;
    }
    // Returned by reference so that a test can also reset the pending form.
    std::optional<PendingElementProps>& properties() { return app.modals.canvas_edits.properties; }

    testing::RecordingWorkspace* workspace = nullptr;

    void click(glm::vec2 at, std::initializer_list<std::uint16_t> keys = {}) {
        press(at, keys);
        release(at);
        // The clock moves only after the release, so two plain calls in a row are 0.1 s apart,
        // which is still close enough for a double click. Tests that want single clicks add a
        // second in between.
        app.ui_clock += 0.1f;
    }
    glm::vec2 edge_point() {
        const glm::vec4 a = box("A");
        const glm::vec4 b = box("B");
        // Halfway across A and halfway between its bottom and B's top, where the link runs in a
        // top-down chart. Boxes hold x, y, width and height: with A at (0, 0, 80, 40) and B's top
        // at 100, the point is (40, 70).
        return {a.x + a.z * 0.5f, (a.y + a.w + b.y) * 0.5f};
    }
    std::unordered_set<std::string>& selected() { return app.canvas.selection.nodes; }
};

TEST(CanvasClickRelease, SelectsTogglesAndClears) {
    Clicks c;
    c.click(c.centre("A"));
    EXPECT_EQ(c.selected(), (std::unordered_set<std::string>{"A"}));
    c.app.ui_clock += 1.0f;
    c.click(c.centre("B"), {ui2::input::Key::LeftShift});
    EXPECT_EQ(c.selected(), (std::unordered_set<std::string>{"A", "B"}));
    c.app.ui_clock += 1.0f;
    c.click({700.0f, 550.0f}, {ui2::input::Key::LeftShift});
    EXPECT_EQ(c.selected().size(), 2u) << "a Shift click on empty canvas keeps the selection";
    c.app.ui_clock += 1.0f;
    c.click({700.0f, 550.0f});
    EXPECT_TRUE(c.selected().empty()) << "a plain click on empty canvas clears it";
}

TEST(CanvasClickRelease, AnEdgeClickSelectsItsRelationshipAndADoubleClickEditsItsLabel) {
    Clicks c;
    const std::uint32_t edge = c.flowchart().graph.edges.front().id;
    const std::string relationship = hovered_edge_relationship(c.app, edge);
    // An empty id would let the selection check below pass without any edge being selected.
    ASSERT_FALSE(relationship.empty());
    c.click(c.edge_point());
    EXPECT_EQ(c.app.canvas.selection.edge, relationship);
    EXPECT_TRUE(c.selected().empty());
    EXPECT_FALSE(c.app.modals.canvas_edits.edge_label);
    // Same point, 0.1 s later: this second click turns the pair into a double click and opens the
    // label form.
    c.click(c.edge_point());
    ASSERT_TRUE(c.app.modals.canvas_edits.edge_label);
    EXPECT_EQ(c.app.modals.canvas_edits.edge_label->relationship_id, relationship);
}

TEST(CanvasClickRelease, ADragNeverClicks) {
    Clicks c;
    // Something must be selected beforehand, or the empty selection after the band would prove
    // nothing.
    c.app.canvas.selection.select_node("A");
    c.drag({700.0f, 500.0f}, {760.0f, 560.0f});
    EXPECT_FALSE(c.app.view.click_candidate);
    EXPECT_TRUE(c.selected().empty()) << "the band covered nothing";
    // The empty-canvas tracker hears a click, never a band.
    const struct {
        float moved;
        bool clicked;
    } cases[] = {{3.0f, false}, {2.0f, true}};
    for (const auto& m : cases) {
        // After a reset the tracker's last time is negative, so a value of zero or more means a
        // click was heard. Moving 2 units still counts as a click, moving 3 no longer does.
        c.app.click_trackers.empty_canvas.reset();
        c.press({700.0f, 500.0f});
        c.move({700.0f + m.moved, 500.0f});
        c.release({700.0f + m.moved, 500.0f});
        EXPECT_EQ(c.app.click_trackers.empty_canvas.last_time >= 0.0f, m.clicked) << m.moved;
    }
}

TEST(CanvasClickRelease, ADoubleClickOnEmptyCanvasMakesANodeThere) {
    Clicks c;
    const std::size_t steps = c.app.history.size();
    c.double_click({600.0f, 440.0f});
    EXPECT_EQ(c.app.history.size(), steps + 1);
    const model::Element* made = c.labelled("Node");
    ASSERT_NE(made, nullptr);
    const model::View& view = *c.app.canonical.document->find_view(c.app.canonical.active_view_id);
    // The new node's stored position is the clicked point itself.
    EXPECT_EQ(glm::vec2(view.layout.nodes.at(made->id).x, view.layout.nodes.at(made->id).y), glm::vec2(600.0f, 440.0f));
    ASSERT_EQ(undo(c.app, nullptr), EditResult::Applied);
    EXPECT_EQ(c.labelled("Node"), nullptr);

    // Clicks far apart, or on a document that may not change, make nothing.
    c.click({600.0f, 450.0f});
    // Only 0.1 s after the click before it but 30 units away, so distance alone keeps the two from
    // pairing.
    c.click({630.0f, 450.0f});
    c.app.ui_clock += 1.0f;
    c.app.read_only_area.file = c.app.active_path;
    c.double_click({600.0f, 450.0f});
    // Undo keeps the step in the history for redo, so the size stays at one more than at the start
    // although the node is gone.
    EXPECT_EQ(c.app.history.size(), steps + 1) << "only the undone step";
    EXPECT_EQ(c.labelled("Node"), nullptr);
}

TEST(CanvasClickRelease, ADoubleClickedNodeFollowsItsLinkElseAsksForItsProperties) {
    const struct {
        const char* name;
        const char* link;  // empty: none
        // Calls expected at the workspace. The relative "sub.mmd" is resolved beside the open file
        // to "/p/sub.mmd"; a link that leaves "/p" opens nothing and does not fall back to the
        // properties form either.
        std::vector<std::string> opened;
        bool properties;
    } cases[] = {
        {"no link", "", {}, true},
        {"a link inside the project", "/p/sub.mmd", {"open+history /p/sub.mmd"}, false},
        {"a relative link", "sub.mmd", {"open+history /p/sub.mmd"}, false},
        {"a link outside the project", "/elsewhere/x.mmd", {}, false},
        {"a link climbing out", "../../etc/x.mmd", {}, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Clicks c;
        const std::string element = testing::element_named(c.app, "A");
        if (entry.link[0] != '\0') {
            // Must be in place before the double click, which looks for the element's link in the
            // active view.
            c.app.canonical.document->find_mutable_view(c.app.canonical.active_view_id)->drilldowns = {
                {element, entry.link}};
        }
        c.double_click(c.centre("A"));
        EXPECT_EQ(c.workspace->calls, entry.opened);
        ASSERT_EQ(c.properties().has_value(), entry.properties);
        if (entry.properties) {
            EXPECT_EQ(c.properties()->target_id, element);
            EXPECT_FALSE(c.properties()->relationship);
            EXPECT_FALSE(c.properties()->anchor_point) << "a flowchart node's form has no placement";
        }
    }
}

constexpr std::string_view kGroup =
    "flowchart TD\n"
    "    subgraph G[Group]\n"
    "        A[Alpha] --> B[Beta]\n"
    "    end\n"
    "    C[Gamma]\n";

// Centre of the fold toggle at the right end of a group's title band. With a frame at x 0 and
// width 200, an inset of 4 and a size of 12, x is 200 - 4 - 6 = 190. The sizes come from the app's
// own render config, so the point follows changes to it.
glm::vec2 title_toggle(const AppState& app, const ui2::Rect& frame) {
    const diagram::interaction::HitOptions options = diagram::render::hit_options_from_config(app.render_config);
    const float size = options.toggle_size;
    return {frame.x + frame.width - options.toggle_inset - size * 0.5f, frame.y + options.title_band_height * 0.5f};
}

// A folded group is drawn as a node, and its toggle sits in the top right corner: inset from the
// top as well as from the right, not centred in a band.
glm::vec2 badge_toggle(const AppState& app, const ui2::Rect& box) {
    const diagram::interaction::HitOptions options = diagram::render::hit_options_from_config(app.render_config);
    const float size = options.toggle_size;
    return {box.x + box.width - options.toggle_inset - size * 0.5f, box.y + options.toggle_inset + size * 0.5f};
}

TEST(CanvasClickRelease, TheFoldTogglesFoldAndUnfoldAGroup) {
    Clicks c(kGroup);
    const diagram::DiagramSubgraph* group = c.flowchart().graph.find_subgraph_by_name("G");
    ASSERT_NE(group, nullptr);
    c.click(title_toggle(c.app, c.flowchart().layout.subgraph_boxes.at(group->id)));
    ASSERT_NE(active_collapsed_containers(c.app), nullptr);
    EXPECT_EQ(*active_collapsed_containers(c.app), (std::unordered_set<std::string>{"G"}));
    // Folding rebuilds the graph, so the group is looked up again, now among the nodes; the
    // earlier `group` pointer must not be used any more.
    const diagram::DiagramNode* folded = c.flowchart().graph.find_node_by_name("G");
    ASSERT_NE(folded, nullptr) << "laid out again with the group as one node";
    // A and B are counted; C stands outside the group.
    EXPECT_EQ(folded->count_badge, 2);
    EXPECT_EQ(c.flowchart().graph.find_node_by_name("A"), nullptr);

    const diagram::layout::NodeBox& box = c.flowchart().layout.nodes.at(folded->id);
    // The toggle's point is worked out from `box` before the click unfolds the group. The layout
    // is rebuilt after that, so `box` is not read again.
    c.click(badge_toggle(c.app, box));
    EXPECT_TRUE(active_collapsed_containers(c.app)->empty());
    EXPECT_NE(c.flowchart().graph.find_node_by_name("A"), nullptr);
    EXPECT_NE(c.flowchart().graph.find_subgraph_by_name("G"), nullptr);
}

TEST(CanvasClickRelease, ADoubleClickedSubgraphTitleAsksForTheGroupsProperties) {
    Clicks c(kGroup);
    const diagram::DiagramSubgraph* group = c.flowchart().graph.find_subgraph_by_name("G");
    ASSERT_NE(group, nullptr);
    // Copied by value, so it stays valid if a click leads to a new layout.
    const ui2::Rect frame = c.flowchart().layout.subgraph_boxes.at(group->id);
    // Near the top left corner: inside the title, well away from the fold toggle at the right end.
    const glm::vec2 title{frame.x + 12.0f, frame.y + 6.0f};
    c.double_click(title);
    ASSERT_TRUE(c.properties());
    EXPECT_EQ(c.properties()->target_id, testing::element_named(c.app, "G"));

    // The form from the first double click has to go, or the check after the second would find it
    // still there.
    c.properties().reset();
    c.app.read_only_area.file = c.app.active_path;
    c.double_click(title);
    EXPECT_FALSE(c.properties());
    EXPECT_EQ(c.app.canvas.selection.nodes, (std::unordered_set<std::string>{"G"})) << "no form: a plain selection";
}

}  // namespace
}  // namespace app
