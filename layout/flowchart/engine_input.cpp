/*
 * Translates a flowchart graph and its config into the layout engine's input: spacings, nodes,
 * edges and groups, with names as ids. It also decides which notes the engine gets to see. When
 * the engine's flags leave notes to this code, a note outside subgraphs is withheld from the
 * input, while an attached note inside a subgraph stays and is tied to its anchor by an extra
 * edge. The note predicates, the reversal rule and the title measurement are shared with later
 * layout steps, so both sides must keep giving the same answers.
 */
#include "layout/flowchart/engine_input.hpp"

#include <string>
#include <unordered_map>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/state_labels.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/layout/note_link.hpp"
#include "layout/flowchart/node_size.hpp"
#include "diagram/layout/note_placement.hpp"

namespace diagram::layout::flowchart {
namespace {

constexpr int kLabelFontSize = 11;
constexpr float kTitlePad = 8.0f;
constexpr float kTitleBar = 20.0f;

// The engine stage repeats this test for its place_notes flag. The two must agree, or a note
// withheld here would not be placed afterwards.
bool place_notes_mode(::layout::EngineFlags flags) noexcept { return flags.second == 0; }

void copy_spacing(const LayoutConfig& config, ::layout::LayoutInput& input) {
    input.node_spacing = config.node_spacing;
    input.layer_spacing = config.layer_spacing;
    input.grid_snap = config.grid_snap;
    input.edge_node_spacing = config.edge_node_spacing;
    input.edge_label_pad = config.edge_label_pad;
    input.graph_padding = config.margin;
    // A margin of zero or less leaves the input's own default side padding in force.
    if (config.subgraph_margin > 0.0f) input.group_side_padding = config.subgraph_margin;
}

void add_nodes(const DiagramGraph& graph, const LayoutConfig& config, bool place_notes, const NodeIdSet& connected,
               ::layout::LayoutInput& input) {
    const ActivityStructure activity(graph);
    for (const DiagramNode& node : graph.nodes) {
        // A node that stands for a subgraph is laid out as that subgraph.
        if (node.hidden != 0 || node.name.empty()) continue;
        // The connected set is filled only in place_notes mode, so the flag has to be tested
        // first.
        if (place_notes && is_free_note(graph, node, connected)) continue;
        ::layout::LayoutNode out;
        out.id = node.name;
        out.size = flowchart_node_size(node, config, graph, activity);
        out.label = node.label;
        out.shape = static_cast<std::uint8_t>(node.shape);
        input.nodes.push_back(std::move(out));
    }
}

// Edges with a missing end are dropped. The id maps of the engine stage apply the same filter in
// the same order, so a change here must be made there too.
void add_edges(const DiagramGraph& graph, const ITextMetrics& label_metrics, ::layout::LayoutInput& input) {
    for (const DiagramEdge& edge : graph.edges) {
        const DiagramNode* from = graph.find_node(edge.from);
        const DiagramNode* to = graph.find_node(edge.to);
        if (from == nullptr || to == nullptr) continue;
        const bool reversed = engine_reverses(edge);
        ::layout::LayoutEdge out;
        ::layout::make_layout_edge(out, {from->name, std::nullopt}, {to->name, std::nullopt}, reversed,
                                   edge.min_length);
        // The group flags follow the engine's direction, not the written one. For an edge from A
        // to B that is reversed, B is the engine's source, so a hidden B sets source_is_group.
        out.source_is_group = (reversed ? to : from)->hidden != 0;
        out.target_is_group = (reversed ? from : to)->hidden != 0;
        out.label = edge.label;
        if (!edge.label.empty()) {
            const ITextMetrics& metrics = edge.style.font.resolve_metrics(label_metrics);
            const auto [w, h] = measure_markup_text(metrics, edge.effective_text_format(graph.label_format), edge.label);
            out.label_size = {w, h};
        }
        input.edges.push_back(std::move(out));
    }
}

// Adds an unlabelled edge between a note and its anchor so that the engine keeps them related. The
// side of the note decides which of the two is the source and how long the tie is at least.
void tie_notes_in_subgraphs(const DiagramGraph& graph, const NodeIdSet& connected, ::layout::LayoutInput& input) {
    for (const DiagramNode& node : graph.nodes) {
        if (!is_attached_note(graph, node, connected) || containing_subgraph(graph, node.id) == 0) continue;
        // The anchor can't be null here, since is_attached_note has already required one.
        const DiagramNode* anchor = graph.note_anchor_node(node);
        const ::layout::NoteLink link = ::layout::note_link_for_side(note_side_of(node));
        ::layout::LayoutEdge tie;
        tie.source = link.note_is_source ? node.name : anchor->name;
        tie.target = link.note_is_source ? anchor->name : node.name;
        tie.minlen = link.minlen;
        input.edges.push_back(std::move(tie));
    }
}

void add_groups(const DiagramGraph& graph, const LayoutConfig& config, bool place_notes, const NodeIdSet& connected,
                ::layout::LayoutInput& input) {
    // All names are collected before the first group is built, because a subgraph may be listed
    // ahead of its parent. The pointers refer to strings owned by the graph.
    std::unordered_map<std::uint32_t, const std::string*> names;
    for (const DiagramSubgraph& s : graph.subgraphs) names.emplace(s.id, &s.name);
    for (const DiagramSubgraph& s : graph.subgraphs) {
        if (s.is_orthogonal_category()) continue;
        ::layout::LayoutGroup group;
        group.id = s.name;
        group.label = s.label;
        if (!s.label.empty()) {
            const SubgraphTitle title = subgraph_title_size(s, graph.label_format, config);
            group.label_band = title.size.y;
            group.min_width = title.size.x;
        }
        for (std::uint32_t member : s.members) {
            const DiagramNode* node = graph.find_node(member);
            // A withheld note has no node in the input, so it must not be named as a member
            // either.
            if (node == nullptr || (place_notes && is_free_note(graph, *node, connected))) continue;
            group.members.push_back(node->name);
        }
        // A parent id of 0 means top level; an id that no subgraph has leaves the group without a
        // parent as well.
        if (s.parent_id != 0) {
            const auto parent = names.find(s.parent_id);
            if (parent != names.end()) group.parent = *parent->second;
        }
        group.direction = s.direction;
        input.groups.push_back(std::move(group));
    }
}

}  // namespace

// Takes in the ends of every edge without looking at its style or at whether its nodes exist, so
// even an edge that is not routed makes a note count as connected.
NodeIdSet collect_edge_endpoints(const DiagramGraph& graph) {
    NodeIdSet connected;
    connected.reserve(graph.edges.size() * 2);
    for (const DiagramEdge& e : graph.edges) {
        connected.insert(e.from);
        connected.insert(e.to);
    }
    return connected;
}

// A note that has an edge of its own is treated like an ordinary node, whatever anchor it has.
bool is_attached_note(const DiagramGraph& graph, const DiagramNode& node, const NodeIdSet& connected) {
    return node.is_note() && !connected.contains(node.id) && graph.note_anchor_node(node) != nullptr;
}

bool is_free_note(const DiagramGraph& graph, const DiagramNode& node, const NodeIdSet& connected) {
    return is_attached_note(graph, node, connected) && containing_subgraph(graph, node.id) == 0;
}

// An explicit hint outranks the written order: Up and Left reverse, and any other hint gives false
// even if the edge was written backwards. Without activity info nothing is reversed.
bool engine_reverses(const DiagramEdge& edge) noexcept {
    if (!edge.activity_info) return false;
    const EdgeDirectionHint hint = edge.activity_info->direction_hint;
    if (hint != EdgeDirectionHint::None) return hint == EdgeDirectionHint::Up || hint == EdgeDirectionHint::Left;
    return edge.activity_info->written_backwards;
}

// Measures the wrapped title; y is the height of the title band and x a minimum width, or 0 if
// none is needed. With a text height of 14 the band is 14 + 8 + 20 = 42, or 22 for a swimlane,
// which gets no title bar.
SubgraphTitle subgraph_title_size(const DiagramSubgraph& subgraph, LabelTextFormat label_format,
                                  const LayoutConfig& config) {
    const ITextMetrics& base = metrics_for_size(config.metrics_provider, ui2::text::FontRole::ui, kLabelFontSize);
    const ITextMetrics& metrics = subgraph.style.font.resolve_metrics(base);
    float wrap = config.subgraph_title_width;
    const float scale = static_cast<float>(metrics.font_metrics().size_px) / static_cast<float>(kLabelFontSize);
    // Larger fonts get a proportionally wider wrap limit, smaller ones keep the configured one. At
    // 22 px and a title width of 200, the scale is 2 and the text wraps at 400.
    if (scale > 1.0f) wrap *= scale;
    const LinesAndSize text = measure_markup_text_wrapped(metrics, config.measure_options,
                                                          subgraph.effective_text_format(label_format),
                                                          subgraph.label, wrap);
    SubgraphTitle title;
    title.has_frame_title = subgraph.frame_kind() != SubgraphFrame::Swimlane;
    // The comparison uses the unscaled width: with a limit of 200, text 300 wide asks for a
    // minimum of 300, and text 150 wide asks for none.
    title.size.x = text.width > config.subgraph_title_width ? text.width : 0.0f;
    title.size.y = text.height + kTitlePad + (title.has_frame_title ? kTitleBar : 0.0f);
    return title;
}

void refresh_subgraph_title_sizes(DiagramGraph& graph, const LayoutConfig& config) {
    for (DiagramSubgraph& s : graph.subgraphs) {
        // Starting from zero clears old values from subgraphs that have lost their label or are of
        // the orthogonal category.
        glm::vec2 size{0.0f, 0.0f};
        if (!s.label.empty() && !s.is_orthogonal_category())
            size = subgraph_title_size(s, graph.label_format, config).size;
        s.label_band_height = size.y;
        s.min_width = size.x;
    }
}

::layout::LayoutInput build_engine_input(const DiagramGraph& graph, const LayoutConfig& config,
                                         ::layout::EngineFlags flags) {
    const ITextMetrics& label_metrics =
        metrics_for_size(config.metrics_provider, ui2::text::FontRole::ui, kLabelFontSize);
    const bool place_notes = place_notes_mode(flags);
    const NodeIdSet connected = place_notes ? collect_edge_endpoints(graph) : NodeIdSet{};
    ::layout::LayoutInput input;
    input.direction = graph.direction;
    copy_spacing(config, input);
    add_nodes(graph, config, place_notes, connected, input);
    add_edges(graph, label_metrics, input);
    // Ties go in after the graph's edges, so the positions of those edges still match the id maps,
    // which know nothing of ties.
    if (place_notes) tie_notes_in_subgraphs(graph, connected, input);
    add_groups(graph, config, place_notes, connected, input);
    // Indexes are taken once the node list is complete. If two nodes share a name, the later one
    // wins.
    for (std::size_t i = 0; i < input.nodes.size(); ++i) input.node_index[input.nodes[i].id] = i;
    return input;
}

}  // namespace diagram::layout::flowchart
