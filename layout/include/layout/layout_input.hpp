#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph_codes.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/router_tuning.hpp"
#include "layout/rank_constraint_kind.hpp"

// The graph handed to a layout engine and the user's per-node edits.
namespace layout {

struct LayoutNode {
    std::string id;  // the node's name in the diagram, unique in the input
    glm::vec2 size{0.0f, 0.0f};
    std::string label;          // empty: no label is sent
    std::uint8_t shape = 0;     // the diagram node's shape code
    bool rank_exempt = false;   // edges touching it carry no minimum rank distance
    bool first_layer = false;   // ask for a place in the first layer
    bool layered_hint = false;  // read by the in-house layered layout only
};

// Where an edge end attaches on its node: axis 1 on the left or right side
// at offset along y, any other axis on the top or bottom at offset along x.
struct EdgePort {
    diagram::PortAxis axis = diagram::PortAxis::top_bottom;
    float offset = 0.0f;  // from the box's top-left corner
};

struct LayoutEdge {
    std::string source;
    std::string target;
    std::string label;
    std::int32_t minlen = 1;  // minimum rank distance; 0 lets both ends share a layer
    glm::vec2 label_size{0.0f, 0.0f};
    glm::vec2 label_gaps{0.0f, 0.0f};  // room before and after the label along the edge
    bool source_is_group = false;      // that end's id names a group
    bool target_is_group = false;
    float router_extent = 0.0f;
    std::optional<EdgePort> source_port;
    std::optional<EdgePort> target_port;

    // The label box in a layout that flows in direction: the gaps lengthen
    // it along the line of the edge, and its other side is at least 1.
    glm::vec2 label_box(diagram::Direction direction) const;
};

// One end of an edge as a layout fills it: the node's name and its pinned
// port, if any.
struct LayoutEdgeEnd {
    std::string node;
    std::optional<EdgePort> port;
};

// Fills out from the two ends, which trade places first when reversed, so
// that the engine sees the edge from the declared target. The label is
// empty; the ends' names are moved.
void make_layout_edge(LayoutEdge& out, LayoutEdgeEnd source, LayoutEdgeEnd target, bool reversed,
                      std::int32_t minlen);

struct LayoutGroup {
    std::string id;
    std::string label;
    std::vector<std::string> members;  // in order
    std::optional<std::string> parent;
    std::optional<diagram::Direction> direction;
    float side_padding = 0.0f;              // not above 0: the input's default
    float label_band = 0.0f;                // not above 0: the input's default
    float min_width = 0.0f;                 // not above 0: none
};

struct LayoutPair {
    std::string first;
    std::string second;
};

struct LayoutConstraint {
    std::string from;
    std::string to;
    RankConstraintKind kind = RankConstraintKind::same_rank;
};

struct LayoutInput {
    diagram::Direction direction = diagram::Direction::top_bottom;
    std::vector<LayoutNode> nodes;
    std::vector<LayoutEdge> edges;  // an edge is identified by its index here
    std::vector<LayoutGroup> groups;
    std::vector<LayoutPair> node_pairs;
    std::vector<LayoutConstraint> rank_constraints;
    float node_spacing = 35.0f;
    float layer_spacing = 42.0f;
    float grid_snap = 0.0f;
    float edge_node_spacing = 25.0f;
    float edge_label_pad = 8.0f;
    std::optional<diagram::layout::RouterTuning> tuning;
    float graph_padding = 30.0f;
    float group_base_padding = 20.0f;  // last fallback of a group's side inset
    float group_side_padding = 0.0f;   // default side inset
    float group_label_band = 20.0f;    // default height of a group's label band
    float group_top_padding = 0.0f;    // default top inset above the label band
    glm::vec2 default_node_size{120.0f, 60.0f};
    std::unordered_map<std::string, std::size_t> node_index;  // position in nodes by id
    bool include_children = false;  // lay the whole hierarchy out in one run
    bool depth_first_cycle_breaking = false;

    // The insets of a group's frame: (top inset with the label band, side
    // inset), which also serves below the content.
    glm::vec2 group_padding(const LayoutGroup& group) const;
};

// The stored edit of one node, keyed by node id.
struct LayoutNodeOverride {
    glm::vec2 position{0.0f, 0.0f};  // top-left corner
    glm::vec2 size{0.0f, 0.0f};
    bool has_size = false;
    bool has_position = false;
    bool pinned = false;  // the user locked the node in place
};

using NodeOverrideMap = std::unordered_map<std::string, LayoutNodeOverride>;

// The spacing block of an input from a layout configuration: node, layer and
// grid spacing and the edge label pad from the configuration, the edge-node
// spacing at its default of 25, and no router tuning.
void make_input_spacing(LayoutInput& input, const diagram::layout::LayoutConfig& config);

}  // namespace layout
