#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diagram/layout/note_placement.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "layout/routing/group_growth.hpp"
#include "layout/routing/region_order.hpp"
#include "layout/routing/subgraph_fit.hpp"
#include "layout/routing/transition_label_measure.hpp"
#include "layout/state/state_layout.hpp"

namespace diagram::layout::statediag {

using ::layout::NotePlacementSide;
using diagram::statediag::StateDiagramModel;

namespace {

constexpr std::int32_t kNotePushLimit = 64;
constexpr float kMovedDistanceSquared = 0.001f;

std::optional<std::size_t> engine_edge_of(const StateEngineInput& input, std::uint32_t edge_id) {
    const auto& slots = input.maps.edge_slots;
    const auto at = std::find(slots.begin(), slots.end(), edge_id);
    if (at == slots.end()) return std::nullopt;
    return static_cast<std::size_t>(at - slots.begin());
}

void size_engine_labels(const StateLayoutCore& core, StateEngineInput& input) {
    for (const TransitionLabelMeasure& block : core.label_blocks) {
        if (const auto at = engine_edge_of(input, block.edge_id)) {
            input.input.edges[*at].label_size = transition_label_size(block);
        }
    }
    for (const LaneLabel& label : core.lane_labels) {
        const DiagramEdge* edge = core.build.graph.find_edge(label.edge_id);
        if (edge == nullptr || edge->min_length != 0) continue;
        if (const auto at = engine_edge_of(input, label.edge_id))
            input.input.edges[*at].label_size = 2.0f * label.half_extent;
    }
}

bool has_border_ports(const DiagramGraph& graph) {
    return std::any_of(graph.nodes.begin(), graph.nodes.end(), [](const DiagramNode& n) { return n.box_role != 0; });
}

float squared_distance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

struct NoteRecord {
    std::string target;
    NotePlacementSide side = NotePlacementSide::floating;
    std::uint32_t node = 0;
    bool on_note = false;
};

std::vector<NoteRecord> collect_note_records(const StateDiagramModel& model, const StateLayoutCore& core,
                                             const LayoutResult& layout) {
    const std::vector<NoteSide> positions = diagram::statediag::effective_note_positions(model);
    std::vector<NoteRecord> records;
    for (const std::size_t i : diagram::statediag::notes_in_chain_order(model)) {
        if (i >= core.build.note_names.size() || i >= model.notes.size()) continue;
        const NoteSide position = i < positions.size() ? positions[i] : model.notes[i].position;
        const NotePlacementSide side = note_side_index(static_cast<std::uint8_t>(position));
        std::string target = note_target_name(model, i);
        if (target.empty() || side == NotePlacementSide::floating) continue;
        const auto node = core.build.node_of_note.find(core.build.note_names[i]);
        if (node == core.build.node_of_note.end() || !layout.nodes.contains(node->second)) continue;
        records.push_back({std::move(target), side, node->second, model.notes[i].anchor.has_value()});
    }
    return records;
}

// Left notes of one target share the rightmost right edge, right notes the
// leftmost left edge.
std::map<std::pair<std::string, NotePlacementSide>, float> note_columns(const std::vector<NoteRecord>& records,
                                                                        const LayoutResult& layout) {
    std::map<std::pair<std::string, NotePlacementSide>, float> columns;
    for (const NoteRecord& record : records) {
        if (record.side != NotePlacementSide::left && record.side != NotePlacementSide::right) continue;
        const NodeBox& box = layout.nodes.at(record.node);
        const bool left = record.side == NotePlacementSide::left;
        const float value = left ? box.x + box.width : box.x;
        const auto [at, fresh] = columns.try_emplace({record.target, record.side}, value);
        if (!fresh) at->second = left ? std::max(at->second, value) : std::min(at->second, value);
    }
    return columns;
}

std::optional<ui2::Rect> target_box(const StateLayoutCore& core, const LayoutResult& layout, const std::string& name) {
    if (const DiagramSubgraph* subgraph = core.build.graph.find_subgraph_by_name(name)) {
        const auto box = layout.subgraph_boxes.find(subgraph->id);
        if (box != layout.subgraph_boxes.end()) return box->second;
        return std::nullopt;
    }
    const auto node = core.build.node_of_state.find(name);
    if (node == core.build.node_of_state.end()) return std::nullopt;
    const auto box = layout.nodes.find(node->second);
    if (box == layout.nodes.end()) return std::nullopt;
    return ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
}

// The push toward up or left: the same search with every box mirrored.
glm::vec2 push_mirrored(glm::vec2 wanted, glm::vec2 size, NotePlacementSide side, std::span<const ui2::Rect> obstacles,
                        const NotePlacement& settings) {
    std::vector<ui2::Rect> mirrored;
    mirrored.reserve(obstacles.size());
    for (const ui2::Rect& r : obstacles) mirrored.push_back({-(r.x + r.width), -(r.y + r.height), r.width, r.height});
    const glm::vec2 at = push_clear_of_boxes({-wanted.x - size.x, -wanted.y - size.y}, size, side, mirrored, settings);
    return {-at.x - size.x, -at.y - size.y};
}

}  // namespace

bool place_state_notes(const StateDiagramModel& model, StateLayoutCore& core, const LayoutConfig& layout_config,
                       LayoutResult& layout, float gap) {
    const std::vector<NoteRecord> records = collect_note_records(model, core, layout);
    if (records.empty()) return false;
    const auto columns = note_columns(records, layout);
    const DiagramGraph& graph = core.build.graph;
    std::vector<ui2::Rect> obstacles;
    obstacles.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) {
        if (node.shape == model::NodeShape::Note || node.hidden != 0) continue;
        if (const auto box = layout.nodes.find(node.id); box != layout.nodes.end()) obstacles.push_back(box->second);
    }
    const NotePlacement settings{gap, gap, gap, kNotePushLimit};
    bool moved = false;
    for (const NoteRecord& record : records) {
        const std::optional<ui2::Rect> target = target_box(core, layout, record.target);
        if (!target) continue;
        NodeBox& box = layout.nodes.at(record.node);
        const glm::vec2 size{box.width, box.height};
        const glm::vec2 old{box.x, box.y};
        glm::vec2 wanted = old;
        if (record.side == NotePlacementSide::left || record.side == NotePlacementSide::right) {
            const float column = columns.at({record.target, record.side});
            wanted.x = record.side == NotePlacementSide::left ? column - size.x : column;
            wanted.y = target->y + (target->height - size.y) * 0.5f;
        } else if (record.on_note) {
            wanted = place_beside(*target, size, record.side, settings);
        } else {
            wanted.x = target->x + (target->width - size.x) * 0.5f;
        }
        const glm::vec2 a = push_clear_of_boxes(wanted, size, record.side, obstacles, settings);
        const glm::vec2 b = push_mirrored(wanted, size, record.side, obstacles, settings);
        const glm::vec2 chosen = squared_distance(a, wanted) > squared_distance(b, wanted) ? b : a;
        if (!moved) moved = squared_distance(chosen, old) > kMovedDistanceSquared;
        box.x = chosen.x;
        box.y = chosen.y;
        obstacles.push_back(box);
    }
    if (moved && !graph.subgraphs.empty()) {
        fit_subgraph_boxes(graph, layout_config, layout, {});
        grow_groups_for_note_links(layout, graph, layout_config);
        for (const DiagramSubgraph& subgraph : graph.subgraphs) {
            const auto node = core.build.node_of_state.find(subgraph.name);
            const auto frame = layout.subgraph_boxes.find(subgraph.id);
            if (node == core.build.node_of_state.end() || frame == layout.subgraph_boxes.end()) continue;
            const ui2::Rect& f = frame->second;
            layout.nodes[node->second] = NodeBox{{f.x, f.y, f.width, f.height}, 0};
        }
    }
    return moved;
}

StateLayoutCore run_state_layout_core(const ::layout::ILayoutEngine& engine, const StateDiagramModel& model,
                                      const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                      const std::optional<RouterTuning>& track_reserve) {
    StateLayoutCore core;
    core.build = build_state_graph(model, config);
    StateEngineInput input = build_state_engine_input(core.build, config);
    for (::layout::LayoutConstraint& constraint : region_order_constraints(model, core.build.graph))
        input.input.rank_constraints.push_back(std::move(constraint));
    measure_transition_labels(model, core.build.edge_transition, config, core.label_blocks);
    measure_lane_labels(core.build.graph, core.label_blocks, config.text_metrics, config.notation, core.lane_labels);
    size_engine_labels(core, input);
    input.input.tuning = track_reserve;
    if (layout_config.subgraph_margin > 0.0f) input.input.group_side_padding = layout_config.subgraph_margin;

    ::layout::LayoutOutput output = engine.layout(input.input, {});
    reverse_reversed_routes(output, input.maps);
    core.layout = assemble_layout_result(output, input.maps, &core.build.graph, spacing_of(input.input));
    core.layered_data = std::move(output.layered_data);

    if (has_border_ports(core.build.graph)) {
        fit_subgraph_boxes(core.build.graph, layout_config, core.layout, {});
        // The engine's routes no longer meet the refitted frames.
        core.layout.layered.reset();
        core.layered_data.reset();
    }
    place_state_notes(model, core, layout_config, core.layout, config.note_gap);
    return core;
}

}  // namespace diagram::layout::statediag
