/*
 * Turns node geometry into layout records keyed by element id, as it stood before a change and as
 * it stands after. The before side prefers what the view stores and falls back on the laid-out
 * box, while the after side puts the position and size overrides on top of the stored record. A
 * snapshot of the overrides, taken before nodes move, lets a later pass find nodes that moved
 * without being listed and add them to the same before entries. Nodes with no model element get no
 * record.
 */
#include "app/edits/move_capture.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

#include "app/edits/active_view_rebuild.hpp"
#include "app/edits/node_identity.hpp"
#include "app/pipeline/view_navigation.hpp"

namespace app {

namespace {

using model::command::NodeEntries;

// Null both when no view is active and when the document lacks its id. The document is
// dereferenced on the strength of has_active_view, so that test has to come first.
const model::View* find_active_view(const AppState& app) {
    return has_active_view(app) ? app.canonical.document->find_view(active_view_id(app)) : nullptr;
}

// The result points into the view's own map; the callers here copy the record before they change
// anything in it.
const model::NodeLayout* stored_layout(const model::View* view, const std::string& element_id) {
    if (view == nullptr) return nullptr;
    const auto found = view->layout.nodes.find(element_id);
    return found != view->layout.nodes.end() ? &found->second : nullptr;
}

bool is_flowchart_family(diagram::DiagramType kind) noexcept {
    using diagram::DiagramType;
    return kind == DiagramType::Flowchart || kind == DiagramType::PlantumlActivity ||
           kind == DiagramType::PlantumlComponent || kind == DiagramType::PlantumlClass;
}

// The node's laid-out box as a record, for an element the view stores no
// layout for. Only flowcharts take its size.
std::optional<model::NodeLayout> fallback_layout(const DiagramState& state, std::string_view node_id) {
    const std::optional<diagram::layout::NodeBox> box = laid_out_node_box(state, node_id);
    if (!box) return std::nullopt;
    model::NodeLayout record;
    record.x = box->x;
    record.y = box->y;
    record.w = box->width;
    record.h = box->height;
    record.has_position = true;
    const FlowchartState* flowchart = graph_node_ref(state, node_id).state;
    // Width and height are filled in either way; this flag tells whether they count.
    record.has_size = flowchart != nullptr && is_flowchart_family(flowchart->kind);
    return record;
}

// A stored record is returned whole, with its z order and flags, even if the screen shows the node
// elsewhere. The fallback knows just the box, so its other fields keep their defaults. A null view
// goes straight to the fallback.
std::optional<model::NodeLayout> layout_before(const AppState& app, const model::View* view,
                                               const std::string& element_id, std::string_view node_id) {
    if (const model::NodeLayout* stored = stored_layout(view, element_id)) return *stored;
    return fallback_layout(app.diagram_state, node_id);
}

const FlowchartState* active_flowchart(const AppState& app) {
    return graph_state_part(app.diagram_state);
}

}  // namespace

// The overrides are keyed by the graph's node numbers, the snapshot by node name, which is what
// collect_side_moved_nodes looks up. An override whose node is no longer in the graph is left out.
PositionSnapshot snapshot_position_overrides(const AppState& app) {
    PositionSnapshot snapshot;
    const FlowchartState* state = active_flowchart(app);
    if (state == nullptr) return snapshot;
    for (const auto& [id, position] : state->overrides.positions()) {
        if (const diagram::DiagramNode* node = state->graph.find_node(id)) snapshot.emplace(node->name, position);
    }
    return snapshot;
}

// Without an active view the result is empty, whereas capture_layout_after still makes records
// then. If two listed nodes show the same element, the later one's record stands.
NodeEntries capture_layout_before(const AppState& app, const std::vector<std::string>& node_ids) {
    NodeEntries before;
    const model::View* view = find_active_view(app);
    if (view == nullptr) return before;
    for (const std::string& node_id : node_ids) {
        const std::string* element_id = element_ref_for_node(app, node_id);
        if (element_id == nullptr) continue;
        if (std::optional<model::NodeLayout> record = layout_before(app, view, *element_id, node_id)) {
            before.insert_or_assign(*element_id, *record);
        }
    }
    return before;
}

// Finds nodes that carry a position override which is new or different since the snapshot and that
// before does not cover yet. The old record comes from the view's stored layout, so this must run
// before the new positions are written there. A node gets its record in before and its name in the
// result together, which keeps the two in step.
std::vector<std::string> collect_side_moved_nodes(const AppState& app, const PositionSnapshot& snapshot,
                                                  NodeEntries& before) {
    std::vector<std::string> moved;
    const FlowchartState* state = active_flowchart(app);
    if (state == nullptr) return moved;
    const model::View* view = find_active_view(app);
    for (const diagram::DiagramNode& node : state->graph.nodes) {
        if (!state->overrides.has_position(node.id)) continue;
        const std::string* element_id = element_ref_for_node(app, node.name);
        // Entries added further down count here too, so a second node showing the same element is
        // passed over.
        if (element_id == nullptr || before.count(*element_id) != 0) continue;
        const glm::vec2& position = state->overrides.position(node.id);
        const auto old = snapshot.find(node.name);
        // The comparison is exact. With (10, 20) in the snapshot, an override of (10, 20) is
        // skipped and one of (10, 24) is recorded; a node with no snapshot entry counts as moved.
        if (old != snapshot.end() && old->second.x == position.x && old->second.y == position.y) continue;
        std::optional<model::NodeLayout> record = layout_before(app, view, *element_id, node.name);
        if (!record) continue;
        before.emplace(*element_id, *record);
        moved.push_back(node.name);
    }
    return moved;
}

NodeEntries capture_layout_after(const AppState& app, const std::vector<std::string>& node_ids, bool bring_to_front) {
    NodeEntries after;
    const model::View* view = find_active_view(app);
    for (const std::string& node_id : node_ids) {
        const GraphNodeRef ref = graph_node_ref(app.diagram_state, node_id);
        if (ref.state == nullptr) continue;
        const FlowchartState& state = *ref.state;
        const std::string* element_id = element_ref_for_node(app, node_id);
        if (element_id == nullptr) continue;
        const model::NodeLayout* stored = stored_layout(view, *element_id);
        // Starting from the stored record carries over what the overrides do not touch, such as
        // the z order and the lock seed.
        model::NodeLayout record = stored != nullptr ? *stored : model::NodeLayout{};
        // Looked up by ref.node_id, not node_id: in a mixed diagram the graph knows the node by
        // its name within the part.
        if (const diagram::DiagramNode* node = state.graph.find_node_by_name(ref.node_id)) {
            if (state.overrides.has_position(node->id)) {
                const glm::vec2& position = state.overrides.position(node->id);
                record.x = position.x;
                record.y = position.y;
                record.has_position = true;
            }
            if (state.overrides.has_size(node->id)) {
                const glm::vec2& size = state.overrides.size(node->id);
                record.w = size.x;
                record.h = size.y;
                record.has_size = true;
            }
        }
        // Reached when neither the view nor an override gave a place. The size is not taken from
        // the box, so has_size stays as it was.
        if (!record.has_position) {
            if (const std::optional<diagram::layout::NodeBox> box = graph_node_box(state, ref.node_id)) {
                record.x = box->x;
                record.y = box->y;
                record.has_position = true;
            }
        }
        record.origin = model::GeometryOrigin::Stored;
        after.insert_or_assign(*element_id, record);
    }
    if (bring_to_front && view != nullptr && !after.empty()) {
        // The whole group is shifted by one amount, so its members keep their order among
        // themselves. With a top of 7 in the view and moved nodes at 2 and 5, top is 8, low is 2,
        // and the shift of 6 gives 8 and 11.
        const std::int32_t top = model::command::top_node_z_order(*view) + 1;
        std::int32_t low = std::numeric_limits<std::int32_t>::max();
        for (const auto& entry : after) low = std::min(low, entry.second.z_order);
        for (auto& entry : after) entry.second.z_order += top - low;
    }
    return after;
}

// A seeded record keeps its flag while place and size, both the values and their has_ flags, equal
// the before entry. A change of z order alone does not clear it, nor does an element that has no
// before entry.
void clear_stale_lock_seeds(const NodeEntries& before, NodeEntries& after) {
    for (auto& [element_id, record] : after) {
        if (!record.lock_seeded) continue;
        const auto old = before.find(element_id);
        if (old == before.end()) continue;
        const model::NodeLayout& was = old->second;
        const bool same_place = was.has_position == record.has_position && was.x == record.x && was.y == record.y;
        const bool same_size = was.has_size == record.has_size && was.w == record.w && was.h == record.h;
        if (!same_place || !same_size) record.lock_seeded = false;
    }
}

// Works on the layout being shown, not on the document's records. Names the graph does not know
// are passed over.
void raise_nodes_to_front(AppState& app, const std::vector<std::string>& node_ids) {
    auto* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return;
    std::vector<std::uint32_t> numbers;
    for (const std::string& node_id : node_ids) {
        if (const diagram::DiagramNode* node = state->graph.find_node_by_name(node_id)) numbers.push_back(node->id);
    }
    if (numbers.empty()) return;
    const std::unordered_set<std::uint32_t> listed(numbers.begin(), numbers.end());
    std::int32_t top = 0;
    // The listed nodes are left out of the maximum, so their own old values do not push the
    // numbers up. If the others reach 4, listed nodes A and B get 5 and 6 in list order, whatever
    // they had before; capture_layout_after instead keeps their former order.
    for (const auto& [number, box] : state->layout.nodes) {
        if (listed.count(number) == 0) top = std::max(top, box.z_order);
    }
    for (std::uint32_t number : numbers) {
        const auto box = state->layout.nodes.find(number);
        // The counter advances only for a node that has a box, so nodes not laid out leave no gap.
        if (box != state->layout.nodes.end()) box->second.z_order = ++top;
    }
}

}  // namespace app
