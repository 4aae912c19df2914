#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "diagram/graph_codes.hpp"

// Optional extras that nodes, edges and subgraphs own.
namespace diagram {

struct ActivityNodeInfo {
    ActivityRole role = ActivityRole::None;
    std::string merge_id;
    std::string join_id;
    std::string statement_prefix;
    std::string list_marker;
    bool repeat_start = false;
    bool backward = false;
    bool end_merge = false;
    bool elseif = false;
    std::string fill2;
    Gradient gradient = Gradient::None;
    std::vector<std::string> stereotypes;
    std::string join_spec;
    std::string loop_exit_label;
};

struct UmlElementInfo {
    std::string element_kind;
    std::string stereotype;
    std::vector<std::string> tags;
    bool is_business = false;
    std::vector<std::string> extension_points;
    bool is_unlabelled = false;
};

struct NoteInfo {
    std::vector<std::string> anchors;
    std::vector<std::string> anchors_named_first;
    NoteSide side = NoteSide::Floating;
    std::string after;
    std::uint32_t link_edge = 0;
};

// The alternatives of a node detail, by their index in it.
enum class NodeDetailKind : std::uint8_t { Activity = 0, UmlElement = 1, Note = 2 };

using NodeDetail = std::variant<ActivityNodeInfo, UmlElementInfo, NoteInfo>;
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(NodeDetailKind::Activity), NodeDetail>,
                             ActivityNodeInfo>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(NodeDetailKind::UmlElement), NodeDetail>,
                             UmlElementInfo>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(NodeDetailKind::Note), NodeDetail>, NoteInfo>);

// Nothing for a detail left without a value by a failed replacement.
constexpr std::optional<NodeDetailKind> node_detail_kind(const NodeDetail& detail) noexcept {
    if (detail.valueless_by_exception()) return std::nullopt;
    return static_cast<NodeDetailKind>(detail.index());
}

struct EdgeStroke {
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no colour named
    model::LineStyle line_style = model::LineStyle::Solid;
    bool has_line_style = false;
};

struct EdgeActivityInfo {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    EdgeActivityInfo() = default;
    EdgeActivityInfo(const EdgeActivityInfo&);
    EdgeActivityInfo(EdgeActivityInfo&&) noexcept;
    EdgeActivityInfo& operator=(const EdgeActivityInfo&);
    EdgeActivityInfo& operator=(EdgeActivityInfo&&) noexcept;
    ~EdgeActivityInfo();

    EdgeBranch branch = EdgeBranch::None;
    EdgeDirectionHint direction_hint = EdgeDirectionHint::None;
    bool written_backwards = false;
    std::string repeat_is_label;
    std::string arrow_label;
    std::vector<EdgeStroke> strokes;
    std::string multiplicity_from;
    std::string multiplicity_to;
    EdgeMiddleGlyph middle_glyph = EdgeMiddleGlyph::None;
    std::optional<CrowFoot> crow_foot_from;
    std::optional<CrowFoot> crow_foot_to;
    std::vector<std::string> stereotypes;
};

struct SubgraphActivityInfo {
    ActivityRole role = ActivityRole::None;
    std::string lane_alias;
};

struct ComponentContainerInfo {
    std::string container_kind;
    std::string stereotype;
};

// The alternatives of a subgraph detail, by their index in it.
enum class SubgraphDetailKind : std::uint8_t { Activity = 0, ComponentContainer = 1 };

using SubgraphDetail = std::variant<SubgraphActivityInfo, ComponentContainerInfo>;
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(SubgraphDetailKind::Activity), SubgraphDetail>,
                             SubgraphActivityInfo>);
static_assert(std::is_same_v<
              std::variant_alternative_t<std::size_t(SubgraphDetailKind::ComponentContainer), SubgraphDetail>,
              ComponentContainerInfo>);

// Nothing for a detail left without a value by a failed replacement.
constexpr std::optional<SubgraphDetailKind> subgraph_detail_kind(const SubgraphDetail& detail) noexcept {
    if (detail.valueless_by_exception()) return std::nullopt;
    return static_cast<SubgraphDetailKind>(detail.index());
}

// New owned records that take over the contents of the given values.
std::unique_ptr<NodeDetail> make_node_detail(NodeDetail&& detail);
std::unique_ptr<SubgraphDetail> make_subgraph_detail(SubgraphDetail&& detail);
std::unique_ptr<EdgeActivityInfo> make_edge_activity_info(EdgeActivityInfo&& info);

// "floating" for values outside the table.
std::string_view note_side_name(NoteSide side) noexcept;

constexpr bool is_kill_or_detach(TerminalKind kind) noexcept {
    return kind == TerminalKind::Kill || kind == TerminalKind::Detach;
}

constexpr bool is_not_swimlane_frame(SubgraphFrame frame) noexcept {
    return frame != SubgraphFrame::Swimlane;
}

// Frame of a component container keyword: "card" 3, "rectangle" and
// "component" 4, "package" 2, anything else 0.
SubgraphFrame container_frame_kind(std::string_view container_kind) noexcept;

}  // namespace diagram
