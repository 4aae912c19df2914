#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/deep_ptr.hpp"
#include "diagram/details.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/plantuml/sprites.hpp"
#include "diagram/style/resolved_style.hpp"
#include "diagram/text/keyword_tables.hpp"

// The in-memory form of one parsed diagram. Colours are RGBA in 0..1 with
// alpha 0 meaning unset; ids start at 1 and 0 means none.
namespace diagram {

class DiagramGraph;

struct NodeMedia {
    std::string source;
    std::uint8_t is_icon = 0;
    MediaLabelSide variant = MediaLabelSide::below;
    std::uint8_t show_label = 1;
    float width = 48.0f;
    float height = 48.0f;
    IconForm form = IconForm::Node;
};

struct NoteAnchorLink {
    std::uint32_t note = 0;
    std::uint32_t anchor = 0;
};

struct EdgePortPin {
    PortAxis axis = PortAxis::top_bottom;
    float offset = 0.0f;
};

struct DiagramNode {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    DiagramNode() = default;
    DiagramNode(const DiagramNode&);
    DiagramNode(DiagramNode&&) noexcept;
    DiagramNode& operator=(const DiagramNode&);
    DiagramNode& operator=(DiagramNode&&) noexcept;
    ~DiagramNode();

    std::uint32_t id = 0;
    std::string name;
    model::NodeShape shape = model::NodeShape::RoundedRect;
    std::string label;
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    float stroke_width = 0.0f;
    glm::vec4 text_color{0.0f};
    model::StrokePattern stroke_pattern = model::StrokePattern::Solid;
    ResolvedStyle style;
    float corner_radius = 6.0f;
    std::uint8_t hidden = 0;
    std::uint8_t container = 0;
    std::uint8_t container_override = 0;
    std::int32_t count_badge = 0;
    std::uint8_t box_role = 0;
    std::uint8_t is_structural = 0;
    std::uint8_t is_markdown = 0;
    std::string icon;
    std::optional<NodeMedia> media;
    std::uint8_t expanded_group = 0;  // 1: the node stands for a group drawn expanded
    std::uint8_t locked = 0;
    DeepPtr<NodeDetail> detail;
    std::string link_url;
    std::string link_target;
    std::string callback_name;
    std::string callback_args;
    std::string link_tooltip;
    std::string tag_text;
    std::optional<float> class_opacity;  // the opacity the node's classes gave
    std::uint8_t no_default_class = 0;   // the "default" class rule is not applied

    std::uint8_t is_container() const noexcept {
        return container_override != 0 ? container_override : container;
    }
    LabelTextFormat effective_text_format(LabelTextFormat default_format) const noexcept {
        return is_markdown ? LabelTextFormat::MermaidClass : default_format;
    }

    // Detail accessors: null, empty or 0 when the node has no such detail.
    const ActivityNodeInfo* activity_info() const noexcept;
    ActivityNodeInfo* activity_info() noexcept;
    const UmlElementInfo* element_info() const noexcept;
    UmlElementInfo* element_info() noexcept;
    const NoteInfo* note_info() const noexcept;
    NoteInfo* note_info() noexcept;
    bool is_element() const noexcept { return element_info() != nullptr; }
    bool is_note() const noexcept { return note_info() != nullptr; }
    ActivityRole activity_role() const noexcept;
    std::string_view activity_text() const noexcept;  // merge id
    std::string_view join_id_text() const noexcept;
    std::string_view loop_exit_label() const noexcept;
    std::span<const std::string> note_anchors() const noexcept;
    std::string_view first_note_anchor() const noexcept;
    std::string_view note_target_name() const noexcept;
    std::string_view note_side_name() const noexcept;
    std::string_view element_kind_text() const noexcept;
    bool is_actor_element() const noexcept;
    bool is_interface_element() const noexcept;
    std::string_view stereotype_line() const noexcept;
    std::string_view stereotype_text() const noexcept;

    // Return the wanted detail, replacing a detail of another kind.
    ActivityNodeInfo& ensure_activity_info();
    UmlElementInfo& ensure_element_info();
    NoteInfo& ensure_note_info();

    // The label followed by one line per extension point.
    std::string display_label() const;

    OutlineChoice outline() const noexcept;
    DecorationReserve decoration_reserve() const noexcept;
    // Size of a fixed-size shape, turned for a horizontal flow.
    std::optional<glm::vec2> fixed_size(const DiagramGraph& graph) const;
};

struct DiagramEdge {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    DiagramEdge() = default;
    DiagramEdge(const DiagramEdge&);
    DiagramEdge(DiagramEdge&&) noexcept;
    DiagramEdge& operator=(const DiagramEdge&);
    DiagramEdge& operator=(DiagramEdge&&) noexcept;
    ~DiagramEdge();

    std::uint32_t id = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::string label;
    model::Arrowhead arrow_start = model::Arrowhead::None;
    model::Arrowhead arrow_end = model::Arrowhead::Filled;
    model::LineStyle line_style = model::LineStyle::Solid;
    std::int32_t min_length = 1;
    std::uint8_t attachment = 0;
    std::uint32_t attached_node = 0;
    std::uint8_t unrouted = 0;
    glm::vec4 color{0.0f};
    float width = 0.0f;
    glm::vec4 text_color{0.0f};
    std::string name;
    ResolvedStyle style;
    double animation = 0.0;
    double dash_offset = 0.0;
    std::string interpolate;
    DeepPtr<EdgeActivityInfo> activity_info;
    std::uint8_t is_markdown = 0;
    float source_port_stub = 0.0f;
    float source_marker_length = 0.0f;  // room the marker at the route's start takes; 0 for none
    std::string relationship_id;  // the model relationship the edge draws; empty for none
    std::optional<EdgePortPin> source_port;
    std::optional<EdgePortPin> target_port;

    LabelTextFormat effective_text_format(LabelTextFormat default_format) const noexcept;

    EdgeBranch branch() const noexcept;
    bool has_branch() const noexcept { return branch() != EdgeBranch::None; }
    EdgeMiddleGlyph middle_glyph() const noexcept;
    EdgeDirectionHint direction_hint() const noexcept;
    bool written_backwards() const noexcept;
    std::optional<CrowFoot> crow_foot_from() const noexcept;
    std::optional<CrowFoot> crow_foot_to() const noexcept;
    std::string_view repeat_is_label() const noexcept;
    std::string_view arrow_label() const noexcept;
    std::span<const EdgeStroke> strokes() const noexcept;
    model::LineStyle stroke_line_style(const EdgeStroke& stroke) const noexcept;
    bool is_visible() const noexcept;

    EdgeActivityInfo& ensure_activity_info();
};

struct DiagramSubgraph {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    DiagramSubgraph() = default;
    DiagramSubgraph(const DiagramSubgraph&);
    DiagramSubgraph(DiagramSubgraph&&) noexcept;
    DiagramSubgraph& operator=(const DiagramSubgraph&);
    DiagramSubgraph& operator=(DiagramSubgraph&&) noexcept;
    ~DiagramSubgraph();

    std::uint32_t id = 0;
    std::string name;
    std::string label;
    std::uint8_t is_markdown = 0;
    std::optional<Direction> direction;
    std::vector<std::uint32_t> members;
    std::uint32_t parent_id = 0;
    glm::vec4 fill{0.0f};
    glm::vec4 fill2{0.0f};
    std::uint8_t gradient = 0;
    glm::vec4 stroke{0.0f};
    float stroke_width = 0.0f;
    model::StrokePattern stroke_pattern = model::StrokePattern::Solid;
    glm::vec4 text_color{0.0f};
    ResolvedStyle style;
    std::string link_url;
    DeepPtr<SubgraphDetail> detail;
    SubgraphKind kind = SubgraphKind::Plain;
    std::uint8_t framed = 0;
    std::optional<float> class_opacity;  // the opacity the subgraph's classes gave
    float label_band_height = 0.0f;      // height of the measured label band; 0 when not measured
    float min_width = 0.0f;              // width the label needs; 0 when none

    LabelTextFormat effective_text_format(LabelTextFormat default_format) const noexcept {
        return is_markdown ? LabelTextFormat::MermaidClass : default_format;
    }
    bool is_plain() const noexcept { return kind == SubgraphKind::Plain; }
    bool is_concurrency_lane() const noexcept { return kind == SubgraphKind::ConcurrencyLane; }
    bool is_orthogonal_category() const noexcept { return kind == SubgraphKind::OrthogonalCategory; }
    bool is_framed() const noexcept { return framed != 0 && kind != SubgraphKind::ConcurrencyLane; }

    ActivityRole activity_role() const noexcept;
    std::string_view lane_alias() const noexcept;
    std::string_view container_kind() const noexcept;
    std::string_view container_stereotype() const noexcept;

    SubgraphActivityInfo& ensure_activity_info();
    ComponentContainerInfo& ensure_container_info();

    SubgraphFrame frame_kind() const noexcept;
    // Ancestors above the subgraph, at most 32 (a parent cycle stops there).
    std::int32_t nesting_depth(const DiagramGraph& graph) const noexcept;
};

std::string_view subgraph_kind_name(SubgraphKind kind) noexcept;
SubgraphKind parse_subgraph_kind(std::string_view name) noexcept;

TerminalKind terminal_kind_of(const DiagramNode& node) noexcept;
bool is_jump_anchor(const DiagramNode& node) noexcept;

// Hash for string keys that accepts string views without a temporary string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>>;

class DiagramGraph {
public:
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    DiagramGraph() = default;
    DiagramGraph(const DiagramGraph&);
    DiagramGraph(DiagramGraph&&) noexcept;
    DiagramGraph& operator=(const DiagramGraph&);
    DiagramGraph& operator=(DiagramGraph&&) noexcept;
    ~DiagramGraph();

    std::vector<DiagramNode> nodes;
    std::vector<DiagramEdge> edges;
    std::vector<DiagramSubgraph> subgraphs;
    std::unordered_map<std::string, float> opacity_by_name;
    Direction direction = Direction::top_bottom;
    std::string title;
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    LegendPosition legend_placement;
    LabelTextFormat label_format = LabelTextFormat::Plain;
    std::vector<parser::plantuml::SpriteDefinition> sprites;
    std::optional<glm::vec4> background_color;
    std::string background_image;
    std::uint8_t vertical_if = 0;
    std::uint32_t next_node_id = 1;
    std::uint32_t next_edge_id = 1;
    std::uint32_t next_subgraph_id = 1;
    std::unordered_map<std::uint32_t, std::size_t> node_index;
    NameIndex node_name_index;
    std::unordered_map<std::uint32_t, std::size_t> edge_index;
    NameIndex subgraph_name_index;

    std::uint32_t add_node(DiagramNode&& node);
    std::uint32_t add_edge(DiagramEdge&& edge);
    std::uint32_t add_subgraph(DiagramSubgraph&& subgraph);

    const DiagramNode* find_node(std::uint32_t id) const noexcept;
    DiagramNode* find_node_mut(std::uint32_t id) noexcept;
    const DiagramNode* node_by_id(std::uint32_t id) const noexcept { return find_node(id); }
    const DiagramEdge* find_edge(std::uint32_t id) const noexcept;
    DiagramEdge* find_edge_mut(std::uint32_t id) noexcept;
    const DiagramNode* find_node_by_name(std::string_view name) const noexcept;
    DiagramNode* find_node_by_name_mut(std::string_view name) noexcept;
    const DiagramSubgraph* find_subgraph(std::uint32_t id) const noexcept;
    DiagramSubgraph* find_subgraph_mut(std::uint32_t id) noexcept;
    const DiagramSubgraph* find_subgraph_by_name(std::string_view name) const noexcept;
    DiagramSubgraph* find_subgraph_by_name_mut(std::string_view name) noexcept;
    bool has_subgraph_named(std::string_view name) const noexcept;

    // False when nothing changed: the child is missing, equals the parent, or
    // the parent lies below the child (the link would close a cycle).
    bool set_subgraph_parent(std::uint32_t child_id, std::uint32_t parent_id);
    // 0 no name or not framed, 1 unknown name, 2 framed.
    int subgraph_frame_state(std::string_view name) const noexcept;
    bool has_bar_node() const noexcept;
    std::unordered_map<std::string, std::uint32_t> build_subgraph_name_map() const;

    // The first node, in anchor order, named by one of the note's anchors.
    const DiagramNode* note_anchor_node(const DiagramNode& note) const noexcept;
    // One link per note node whose anchor names a node other than itself, in
    // node order. The link is kept as the anchor names of the note's detail;
    // this resolves it for the caller and changes nothing.
    std::vector<NoteAnchorLink> attach_notes() const;

    bool remove_node(std::uint32_t id);
    bool remove_edge(std::uint32_t id);
    void remove_edges_of_node(std::uint32_t id);
    void remove_edges_of_nodes(const std::unordered_set<std::uint32_t>& ids);
    void rebuild_edge_index();
    void rebuild_indexes();
};

}  // namespace diagram
