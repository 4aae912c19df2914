/*
 * Checks which stored node positions survive a layout reset, and that the record of the engine
 * used counts for one document path only. The reset tests store positions for A and B through a
 * model command, reset, and count the nodes whose geometry is still not computed. The engine test
 * involves no reset: it plants a record, changes the engine that ran, then changes the active
 * path.
 */
#include "app/views/layout_reset.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/edits/canonical_change.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/settings/engine_table.hpp"
#include "model/command/view_geometry_commands.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart LR\n    A[Start] --> B[Check]\n";

// Stores a position for A and a locked one for B.
void store_positions(AppState& app, ui2::UIContext& ui) {
    // B starts as a copy of this entry, so both carry x 300, a set position and the Stored origin;
    // y and the lock are changed on the copy alone.
    model::NodeLayout free_node;
    free_node.x = 300.0f;
    free_node.has_position = true;
    free_node.origin = model::GeometryOrigin::Stored;
    model::NodeLayout locked = free_node;
    locked.y = 200.0f;
    locked.locked = true;
    apply_canonical_change(app, &ui,
                           std::make_unique<model::command::MoveNodesCommand>(
                               active_view_id(app), model::command::NodeEntries{},
                               model::command::NodeEntries{{testing::element_named(app, "A"), free_node},
                                                           {testing::element_named(app, "B"), locked}}));
}

// Entries the relayout captured do not count.
std::size_t stored_nodes(const AppState& app) {
    // Looked up again on each call, since a reset changes the layout; the document must hold the
    // active view.
    const auto& nodes = app.canonical.document->find_view(active_view_id(app))->layout.nodes;
    return static_cast<std::size_t>(std::count_if(nodes.begin(), nodes.end(), [](const auto& entry) {
        return entry.second.origin != model::GeometryOrigin::Computed;
    }));
}

TEST(LayoutReset, TheMenuKeepsLockedNodesAndAnEngineChangeKeepsNothing) {
    const struct {
        const char* name;
        bool engine_change;
        std::size_t kept;
    } cases[] = {{"Reset Layout", false, 1}, {"engine change", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so the second reset does not start from what the first one
        // left.
        testing::OpenDocument open = testing::open_document(kTwoNodes);
        AppState& app = *open.app;
        ui2::UIContext ui;
        store_positions(app, ui);
        ASSERT_EQ(stored_nodes(app), 2u);
        // Leaves a drag and a resize under way for the reset to end.
        app.canvas.node_drag.anchor_id = "A";
        app.canvas.resize.active = true;
        if (c.engine_change) {
            reset_layout_after_engine_change(app, ui);
        } else {
            reset_layout_from_menu(app, ui);
        }
        EXPECT_EQ(stored_nodes(app), c.kept);
        EXPECT_FALSE(app.canvas.node_drag.is_pending()) << "no drag outlives the reset";
        EXPECT_FALSE(app.canvas.resize.active);
    }
}

TEST(LayoutReset, AReadOnlyDocumentKeepsItsLayout) {
    testing::OpenDocument open = testing::open_document(kTwoNodes);
    AppState& app = *open.app;
    ui2::UIContext ui;
    store_positions(app, ui);
    // Set after the positions are in, so there are two stored nodes for the reset to leave alone.
    app.previewing_local_history = true;
    reset_layout_from_menu(app, ui);
    EXPECT_EQ(stored_nodes(app), 2u);
}

TEST(ActiveLayoutEngine, TheRecordSpeaksOnlyForTheDocumentItWasMadeFor) {
    testing::OpenDocument open = testing::open_document(kTwoNodes);
    AppState& app = *open.app;
    const diagram::DiagramType kind = diagram::DiagramType::Flowchart;
    const layout::LayoutEngineKind setting = effective_engine_for_kind(app.settings.layout.engine_by_type, kind);
    EngineChoice choice;
    choice.engine = layout::LayoutEngineKind::elk_layered;
    choice.source = EngineChoiceSource::document;
    // Choice and engine start out equal, so the next call has to part them: grid_band becomes what
    // ran while elk_layered stays what was chosen.
    app.engine_record = DocumentEngineRecord{app.active_path, choice, choice.engine, true};
    set_active_layout_engine(app, layout::LayoutEngineKind::grid_band);  // the ELK fallback ran
    EXPECT_EQ(active_layout_engine(app, kind), layout::LayoutEngineKind::grid_band);
    EXPECT_EQ(active_layout_engine_choice(app, kind), layout::LayoutEngineKind::elk_layered);
    // The record still holds the old path, so both answers fall back to the setting.
    app.active_path = "other.mmd";
    EXPECT_EQ(active_layout_engine(app, kind), setting);
    EXPECT_EQ(active_layout_engine_choice(app, kind), setting);
}

}  // namespace
}  // namespace app
