/*
 * Tests the structure tree, which lists a document's elements and relationships under two
 * headings. Clicks, double-clicks and keys only raise request flags in the shared state, and
 * apply_structure_tree_requests carries them out once per frame as a toggle, a canvas selection or
 * an opened form. Rebuilding replaces the rows, drops pending requests and folds rows again by
 * remembered keys. Most tests raise events, apply them once and compare the result.
 */
#include "app/explorer/structure_tree.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/shell/structure_requests.hpp"
#include "model/canonical_document.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace app {
namespace {

// Rows of the fixture's document: 0 "Elements" { 1 api, 2 db }, 3 "Relationships" { 4 api → db }.
constexpr int kElements = 0;
// Row ids double as positions in state().rows, so these constants serve both the callbacks and
// direct indexing.
constexpr int kApi = 1;
constexpr int kDb = 2;
constexpr int kRelationships = 3;
constexpr int kCall = 4;

// Builds a panel over a document with two elements and one relationship, then runs one layout and
// tree update so that each test starts with a filled, expanded tree.
class StructureTreeTest : public ::testing::Test {
protected:
    StructureTreeTest() : app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui.set_viewport_size({400.0f, 600.0f});
        ui2::ElementBuilder panel;
        panel.name("panel").size(ui2::Size::fixed(300.0f), ui2::Size::fixed(500.0f))
            .layout(ui2::LayoutDirection::Vertical);
        const std::uint32_t container = ui.create(std::move(panel), 0);
        model::CanonicalDocument document;
        model::Element api;
        api.id = "api";
        api.name = "API";
        document.add_element(api);
        model::Element db;
        // Left without a name on purpose, to show the label falling back to the id.
        db.id = "db";
        document.add_element(db);
        model::Relationship call;
        call.id = "r1";
        call.source = "api";
        call.target = "db";
        document.add_relationship(call);
        app->canonical.document = std::move(document);
        app->canonical.has_model = true;
        // Set before the rebuild, because the rows belong to the document active at that time;
        // requests made after switching to another path are dropped.
        app->active_path = "/w/a.yaml";
        build_structure_panel(ui, *app, container);
        rebuild_structure_tree(ui, *app);
        ui.update_layout();
        tree().update(0.0f);
    }
    StructureTreeState& state() { return *app->structure_tree; }
    ui2::TreeView& tree() { return *state().tree; }
    // What the requests of the frame made of the canvas selection and the form.
    std::string outcome() {
        // Runs one frame's worth of requests and then describes the effect, for example "nodes 1
        // api; form api keyboard" for Enter on api, or "nodes 0" if nothing happened.
        apply_structure_tree_requests(*app);
        const CanvasSelection& selection = app->canvas.selection;
        std::string out = selection.edge ? "edge " + *selection.edge : "nodes " + std::to_string(selection.nodes.size());
        if (selection.has_single()) out += " " + selection.single_id();
        if (const auto& form = app->modals.canvas_edits.properties) {
            out += "; form " + form->target_id + (form->mode == kOpenedFromKeyboard ? " keyboard" : " double_click");
        }
        // Selection and form are cleared after being read, so one call's result cannot leak into
        // the next.
        app->canvas.selection.clear();
        app->modals.canvas_edits.properties.reset();
        return out;
    }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
};

TEST_F(StructureTreeTest, RowsHeadTheElementsAndRelationships) {
    ASSERT_EQ(state().rows.size(), 5u);
    EXPECT_EQ(state().roots, (std::vector<std::int32_t>{kElements, kRelationships}));
    EXPECT_EQ(state().rows[kElements].children, (std::vector<std::int32_t>{kApi, kDb}));
    EXPECT_EQ(state().rows[kApi].label, "API");
    EXPECT_EQ(state().rows[kDb].label, "db") << "an element without a name shows its id";
    // The escaped bytes are the UTF-8 form of the arrow; the space after them also ends the last
    // hex escape.
    EXPECT_EQ(state().rows[kCall].label, "api \xE2\x86\x92 db");
    EXPECT_EQ(state().rows[kCall].relationship_id, "r1");
    EXPECT_TRUE(tree().is_expanded(kElements)) << "rows start open";
    EXPECT_EQ(tree().flat_list().size(), 5u);
    EXPECT_TRUE(structure_row_has_children(state(), kElements));
    EXPECT_FALSE(structure_row_has_children(state(), kApi));
}

// Each case raises requests through the callbacks the tree and the rows
// get, before one frame takes them.
TEST_F(StructureTreeTest, CallbacksLeaveRequestsTheFrameCarriesOut) {
    // The callbacks are made once and reused by all cases, since they write to the app's state and
    // hold no request themselves. In the mixed cases the last event decides both the row and the
    // way the form was opened: Enter on api followed by a double-click on the relationship yields
    // only the relationship, with double_click.
    const ui2::TreeViewCallbacks callbacks = make_structure_tree_callbacks(*app);
    ASSERT_TRUE(callbacks.on_toggle && callbacks.on_activate && callbacks.on_escape);
    // Expanding and collapsing go through on_toggle alone, so these two stay unset.
    EXPECT_FALSE(callbacks.on_expand || callbacks.on_collapse);
    struct Case {
        const char* name;
        std::function<void()> events;
        const char* outcome;
    };
    AppState& a = *app;
    const Case cases[] = {
        {"Enter on an element selects it and opens its form",
         [&] { callbacks.on_activate(kApi); }, "nodes 1 api; form api keyboard"},
        {"double-click on a relationship", [&] { make_structure_row_double_click(a, kCall)(); },
         "edge r1; form r1 double_click"},
        {"a click only selects", [&] { make_structure_row_click(a, kDb)(); }, "nodes 1 db"},
        {"Enter then double-click: the later source", [&] {
             callbacks.on_activate(kApi);
             make_structure_row_double_click(a, kCall)();
         },
         "edge r1; form r1 double_click"},
        {"double-click then Enter", [&] {
             make_structure_row_double_click(a, kCall)();
             callbacks.on_activate(kDb);
         },
         "nodes 1 db; form db keyboard"},
        {"Enter on a heading leaves a pending select alone", [&] {
             make_structure_row_click(a, kDb)();
             callbacks.on_activate(kElements);
         },
         "nodes 1 db"},
        {"nothing raised", [] {}, "nodes 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.events();
        EXPECT_EQ(outcome(), c.outcome);
        // The keyboard flag must fall with the others, or a later double-click would look like
        // Enter.
        EXPECT_FALSE(state().toggle_requested || state().select_requested || state().open_requested ||
                     state().open_from_keyboard);
        // The heading's toggle of the Enter case is taken too.
        if (!tree().is_expanded(kElements)) tree().expand(kElements);
        // Forgets the fold of the heading case, so the following case starts with an open tree and
        // no remembered keys.
        state().collapsed_keys.clear();
    }
}

TEST_F(StructureTreeTest, TogglesFoldRowsAndAreRememberedAcrossRebuilds) {
    const ui2::TreeViewCallbacks callbacks = make_structure_tree_callbacks(*app);
    // Two toggles before one apply share a single slot: Relationships replaces Elements, which
    // therefore stays open.
    callbacks.on_toggle(kElements);
    make_structure_heading_click(*app, kRelationships)();  // the later toggle wins
    apply_structure_tree_requests(*app);
    EXPECT_TRUE(tree().is_expanded(kElements));
    EXPECT_FALSE(tree().is_expanded(kRelationships));
    EXPECT_EQ(state().collapsed_keys, (std::set<std::string>{"heading:Relationships"}));
    // A leaf has nothing to toggle; an id outside the rows is dropped.
    callbacks.on_toggle(kApi);
    apply_structure_tree_requests(*app);
    // Id 99 lies past the five rows and must be rejected before it is used as an index.
    callbacks.on_toggle(99);
    apply_structure_tree_requests(*app);
    EXPECT_EQ(state().collapsed_keys, (std::set<std::string>{"heading:Relationships"}));

    // A key that matches no row is pruned by the rebuild, while the key of the existing heading
    // survives and folds it again.
    state().collapsed_keys.insert("element:gone");
    rebuild_structure_tree(ui, *app);
    EXPECT_TRUE(tree().is_expanded(kElements));
    EXPECT_FALSE(tree().is_expanded(kRelationships)) << "folded again by its key";
    EXPECT_EQ(state().collapsed_keys, (std::set<std::string>{"heading:Relationships"}));

    callbacks.on_activate(kRelationships);  // Enter on a heading toggles it
    apply_structure_tree_requests(*app);
    EXPECT_TRUE(tree().is_expanded(kRelationships));
    // Unfolding removes the key, so the set holds folded rows only.
    EXPECT_TRUE(state().collapsed_keys.empty());
}

// Each case raises its requests while the tree is current and changes the condition only before
// applying. A dropped request must also be lowered, or it would act on a later frame.
TEST_F(StructureTreeTest, RequestsAreDroppedWhenTheTreeIsNotCurrent) {
    const ui2::TreeViewCallbacks callbacks = make_structure_tree_callbacks(*app);
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> undo;
        const char* outcome;
    };
    const Case cases[] = {
        {"a rebuild is pending", [&] { state().rebuild_requested = true; }, [&] { state().rebuild_requested = false; },
         "nodes 0"},
        {"another document is active", [&] { app->active_path = "/w/b.yaml"; },
         [&] { app->active_path = "/w/a.yaml"; }, "nodes 0"},
        {"the document is read-only: selected, not opened", [&] { app->previewing_local_history = true; },
         [&] { app->previewing_local_history = false; }, "nodes 1 api"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks.on_activate(kApi);
        callbacks.on_escape();
        c.setup();
        const std::string result = outcome();
        // Undone before the second outcome() below, which then runs with a current, editable tree
        // and would show any request left over.
        c.undo();
        EXPECT_EQ(result, c.outcome);
        EXPECT_FALSE(state().select_requested || state().open_requested) << "lowered all the same";
        // Applying requests leaves escape raised for another consumer, so the test lowers it by
        // hand before the next case.
        EXPECT_TRUE(state().escape_requested) << "escape is the frame's to take";
        state().escape_requested = false;
        EXPECT_EQ(outcome(), "nodes 0") << "not carried out later";
    }
}

// Row requests refer to ids in the rows that the rebuild replaces, so they cannot outlive it.
// Escape names no row and stays raised.
TEST_F(StructureTreeTest, ARebuildLowersPendingRequestsButNotEscape) {
    make_structure_row_click(*app, kDb)();
    make_structure_row_double_click(*app, kApi)();
    make_structure_heading_click(*app, kElements)();
    request_structure_escape(state());
    rebuild_structure_tree(ui, *app);
    EXPECT_FALSE(state().toggle_requested || state().select_requested || state().open_requested);
    EXPECT_TRUE(state().escape_requested);
    EXPECT_EQ(outcome(), "nodes 0");
}

TEST_F(StructureTreeTest, EmptyHeadingsAndLooseRowsDoNothing) {
    // A reference, so the edits below change the live state directly; no rebuild follows that
    // would restore the rows.
    StructureTreeState& s = state();
    StructureRow loose;
    // The next free position after rows 0 to 4, keeping id and index equal. The row names neither
    // an element nor a relationship, so clicking it selects nothing.
    loose.id = 5;
    loose.label = "loose";
    s.rows.push_back(loose);
    s.rows[kElements].children.clear();
    EXPECT_FALSE(structure_row_has_children(s, kElements)) << "an empty heading shows no twisty";
    make_structure_heading_click(*app, kElements)();
    apply_structure_tree_requests(*app);
    EXPECT_TRUE(s.collapsed_keys.empty()) << "its toggle is dropped";
    make_structure_row_click(*app, 5)();
    EXPECT_EQ(outcome(), "nodes 0");
}

}  // namespace
}  // namespace app
