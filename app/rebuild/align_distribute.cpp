/*
 * Lines up or spreads the selected flowchart nodes of the active view along one axis. The
 * selection is first reduced to nodes that may move, then new top left corners are computed from
 * their boxes without touching the app, and finally the changed corners go into the document as
 * one move command holding the entries before and after. The availability check and the action
 * share the same filter and the same minimum count, so they agree on when there is something to
 * do.
 */
#include "app/rebuild/align_distribute.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "app/canvas/active_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/move_capture.hpp"
#include "app/edits/node_identity.hpp"
#include "app/rebuild/selection_queries.hpp"
#include "app/rebuild/state_access.hpp"

namespace app {

namespace {

bool is_distribution(AlignKind kind) noexcept { return kind == AlignKind::DistributeH || kind == AlignKind::DistributeV; }

// Spreading keeps the first box in place and moves those between it and the last, so it takes
// three; lining up works from two.
std::size_t nodes_needed(AlignKind kind) noexcept { return is_distribution(kind) ? 3 : 2; }

// A stored entry of the active view marks the node locked.
bool is_locked(const AppState& app, const model::View* view, const std::string& node) {
    // Without a view there are no stored entries, so the node counts as free.
    if (view == nullptr) return false;
    const std::string* element = element_ref_for_node(app, node);
    if (element == nullptr) return false;
    const auto entry = view->layout.nodes.find(*element);
    return entry != view->layout.nodes.end() && entry->second.locked;
}

const model::View* active_view(const AppState& app) {
    return app.canonical.document ? app.canonical.document->find_view(active_view_id_ref(app)) : nullptr;
}

// One axis of a box, so that the same code serves x with width and y with height.
struct Span {
    float start;
    float extent;
};

Span span_of(const diagram::layout::NodeBox& box, bool horizontal) {
    return horizontal ? Span{box.x, box.width} : Span{box.y, box.height};
}

enum class Edge { start, end, centre };

// Puts every box's edge (or centre) on the outermost edge (the mean of the
// centres) along one axis.
void align_axis(const AlignableNodes& nodes, bool horizontal, Edge edge,
                std::unordered_map<std::string, glm::vec2>& out) {
    constexpr float kFar = std::numeric_limits<float>::max();
    // The minimum starts at the largest float and the maximum at the lowest, so the first box
    // replaces either; the sum of centres starts at zero.
    float reference = edge == Edge::start ? kFar : edge == Edge::end ? -kFar : 0.0f;
    for (const auto& [name, box] : nodes) {
        const Span span = span_of(box, horizontal);
        switch (edge) {
            case Edge::start: reference = std::min(reference, span.start); break;
            case Edge::end: reference = std::max(reference, span.start + span.extent); break;
            case Edge::centre: reference += span.start + 0.5f * span.extent; break;
        }
    }
    // Needs at least one node, which compute_aligned_positions checks first. Boxes at x 0 with
    // width 100 and x 200 with width 40 have centres 50 and 220, mean 135, and get the corners 85
    // and 115.
    if (edge == Edge::centre) reference /= static_cast<float>(nodes.size());
    for (const auto& [name, box] : nodes) {
        const Span span = span_of(box, horizontal);
        // Writes one coordinate; the other keeps the value the caller put into the map from the
        // box.
        float& corner = horizontal ? out[name].x : out[name].y;
        switch (edge) {
            case Edge::start: corner = reference; break;
            case Edge::end: corner = reference - span.extent; break;
            case Edge::centre: corner = reference - 0.5f * span.extent; break;
        }
    }
}

// Leaves equal gaps between neighbours. Starts 0, 50 and 200 with extents of 40 give a span of
// 240, extents of 120 and a gap of 60, so the corners become 0, 100 and 200. Dividing by the count
// less one needs at least two boxes; the caller asks for three.
void distribute(const AlignableNodes& nodes, bool horizontal, std::unordered_map<std::string, glm::vec2>& out) {
    std::vector<std::pair<const std::string*, Span>> order;
    order.reserve(nodes.size());
    for (const auto& [name, box] : nodes) order.emplace_back(&name, span_of(box, horizontal));
    // The name settles equal starts, so the order does not depend on how the container is
    // iterated.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second.start != b.second.start) return a.second.start < b.second.start;
        return *a.first < *b.first;
    });
    const Span first = order.front().second;
    const Span last = order.back().second;
    float extents = 0.0f;
    for (const auto& entry : order) extents += entry.second.extent;
    const float span = last.start + last.extent - first.start;
    // Boxes that need more room than the span are set edge to edge instead of overlapping. Starts
    // 0, 10 and 20 with extents of 40 give a span of 60 against 120, so the gap is 0 and the
    // corners become 0, 40 and 80.
    const float gap = std::max(0.0f, (span - extents) / static_cast<float>(order.size() - 1));
    float cursor = first.start;
    for (const auto& [name, extent] : order) {
        (horizontal ? out[*name].x : out[*name].y) = cursor;
        cursor = cursor + extent.extent + gap;
    }
}

}  // namespace

// Returns nothing unless a Mermaid flowchart is active in a document that can be edited.
// Containers, locked nodes and nodes without a graph entry or a placed box are left out, so the
// result can be smaller than the selection.
AlignableNodes collect_alignable_nodes(const AppState& app) {
    AlignableNodes nodes;
    const FlowchartFamilyState* family = active_flowchart_state(app);
    if (family == nullptr || family->subtype != FlowchartSubtype::mermaid_flowchart || !app.canonical.document ||
        is_active_document_read_only(app)) {
        return nodes;
    }
    const FlowchartState& state = family->flowchart;
    const model::View* view = active_view(app);
    for (const std::string& id : app.canvas.selection.nodes) {
        if (is_container_id(app, id) || is_locked(app, view, id)) continue;
        const diagram::DiagramNode* node = state.graph.find_node_by_name(id);
        if (node == nullptr) continue;
        const auto box = state.layout.nodes.find(node->id);
        if (box == state.layout.nodes.end()) continue;
        nodes.emplace(id, box->second);
    }
    return nodes;
}

bool can_align(const AppState& app, AlignKind kind) { return collect_alignable_nodes(app).size() >= nodes_needed(kind); }

// Each node is entered with its present corner first, so the axis that is not aligned keeps its
// value and a distribution of fewer than three nodes changes nothing.
std::unordered_map<std::string, glm::vec2> compute_aligned_positions(const AlignableNodes& nodes, AlignKind kind) {
    std::unordered_map<std::string, glm::vec2> out;
    out.reserve(nodes.size());
    for (const auto& [name, box] : nodes) out.emplace(name, glm::vec2{box.x, box.y});
    if (nodes.empty()) return out;
    switch (kind) {
        case AlignKind::Left: align_axis(nodes, true, Edge::start, out); break;
        case AlignKind::Right: align_axis(nodes, true, Edge::end, out); break;
        case AlignKind::Top: align_axis(nodes, false, Edge::start, out); break;
        case AlignKind::Bottom: align_axis(nodes, false, Edge::end, out); break;
        // The horizontal centre line is shared, so this one moves boxes along y; CenterV moves
        // them along x.
        case AlignKind::CenterH: align_axis(nodes, false, Edge::centre, out); break;
        case AlignKind::CenterV: align_axis(nodes, true, Edge::centre, out); break;
        case AlignKind::DistributeH:
        case AlignKind::DistributeV:
            if (nodes.size() >= 3) distribute(nodes, kind == AlignKind::DistributeH, out);
            break;
    }
    return out;
}

void align_selected_nodes(AppState& app, ui2::UIContext& ui, AlignKind kind) {
    const AlignableNodes nodes = collect_alignable_nodes(app);
    if (nodes.size() < nodes_needed(kind)) return;
    const std::unordered_map<std::string, glm::vec2> targets = compute_aligned_positions(nodes, kind);
    std::vector<std::string> ids;
    ids.reserve(targets.size());
    for (const auto& [name, corner] : targets) ids.push_back(name);
    // The map has no fixed order; sorting gives the capture the same id order from run to run.
    std::sort(ids.begin(), ids.end());
    model::command::NodeEntries before = capture_layout_before(app, ids);
    // Starting from a copy leaves nodes skipped below equal on both sides.
    model::command::NodeEntries after = before;
    for (const std::string& id : ids) {
        const std::optional<std::string> element = element_id_for_node(app, id);
        if (!element) continue;
        const auto entry = after.find(*element);
        if (entry == after.end()) continue;
        const glm::vec2 corner = targets.at(id);
        entry->second.x = corner.x;
        entry->second.y = corner.y;
        entry->second.has_position = true;
        entry->second.origin = model::GeometryOrigin::Stored;
    }
    clear_stale_lock_seeds(before, after);
    // A selection that is already aligned adds no command.
    if (after == before) return;
    apply_canonical_change(app, &ui,
                           std::make_unique<model::command::MoveNodesCommand>(active_view_id_ref(app), std::move(before),
                                                                              std::move(after)));
    mark_history_boundary(app);
}

}  // namespace app
