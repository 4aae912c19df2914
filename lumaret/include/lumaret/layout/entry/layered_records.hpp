#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/rank_constraint_kind.hpp"
#include "lumaret/layout/router_reserve/port_layout.hpp"

// The records that pass through the door of the layered layout: what its
// callers fill in and what they get back.
namespace lumaret::layout {

// Rank direction codes: 0 top to bottom, 1 bottom to top, 2 left to right,
// 3 right to left. 0 and 1 rank along y, 2 and 3 along x; 0 and 2 run towards
// larger coordinates, 1 and 3 towards smaller ones. Any other code is none of
// these.
constexpr bool isVerticalDirection(std::int32_t direction) { return direction == 0 || direction == 1; }
constexpr bool isHorizontalDirection(std::int32_t direction) { return direction == 2 || direction == 3; }
constexpr bool isForwardDirection(std::int32_t direction) { return direction == 0 || direction == 2; }
constexpr bool isReversedDirection(std::int32_t direction) { return direction == 1 || direction == 3; }
// The rankdir text of a direction code: "tb", "bt", "lr", "rl"; "tb" for any
// other value.
std::string_view rankdirOf(std::int32_t direction);

struct Rect {
    float x = 0.0f;  // top-left corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const Rect&) const = default;
};

struct InputNode {
    std::string id;
    float width = 0.0f;
    float height = 0.0f;
    bool isGroup = false;     // the node stands for a group
    bool secondFlag = false;  // carried to the node label
};

struct InputEdge {
    std::string source;
    std::string target;
    std::int32_t minlen = 1;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
};

// A cluster; groups nest through parent.
struct InputGroup {
    std::string id;
    std::string label;  // carried, never read by the layout
    std::vector<std::string> members;
    std::optional<std::string> parent;
    std::optional<std::int32_t> direction;  // the group's own layout when boxed
    float insetTop = 0.0f;                  // above the content
    float insetSide = 0.0f;                 // left, right and below the content
    float minWidth = 0.0f;
};

struct InputConstraint {
    std::string first_id;
    std::string second_id;
    ::layout::RankConstraintKind kind = ::layout::RankConstraintKind::same_rank;
};

// The room a layout keeps free for the orthogonal edge router.
struct RouterTrackReserve {
    double trackMargin = 0.0;  // between a channel's outer tracks and the ranks; node margin of the lanes
    double trackPitch = 0.0;   // between neighbouring tracks, and between ports on a node side
    double endClearanceMin = 0.0;
    double endClearancePad = 0.0;   // added when positive
    double endClearanceBase = 0.0;  // 0 or less: no end clearance
};

struct LayeredOptions {
    float boxNodesep = 50.0f;      // node separation inside group boxes
    float boxRanksep = 30.0f;      // base rank separation inside group boxes
    bool boxEveryGroup = false;    // treat every group as closed
    float boxRanksepStep = 20.0f;  // rank separation added per nesting level
    float componentMargin = 30.0f; // offset of the packed components from the origin
    glm::vec2 defaultNodeSize{120.0f, 60.0f};
    std::unordered_map<std::string, glm::vec2> knownSizes;
    std::optional<RouterTrackReserve> routerReserve;
};

struct LayeredInput {
    std::int32_t direction = 0;
    std::vector<InputNode> nodes;
    std::vector<InputEdge> edges;  // an edge's position is its edge index
    std::vector<InputGroup> groups;
    std::vector<InputConstraint> constraints;
    float nodesep = 35.0f;
    float ranksep = 30.0f;
    float componentGap = 40.0f;  // between two packed components
    LayeredOptions options;
};

// One edge sent through a channel reserve: its coordinates minus the
// channel base.
struct ReserveEntry {
    std::int32_t edgeId = 0;
    std::vector<double> coordinates;
};

// The edge ends and node sides that a router reserve laid out for the
// router: every end of an edge between two real nodes, grouped by the node
// side it attaches to, with each edge's pair of ends and straight corridor.
struct RouteRecord {
    std::vector<router_reserve::EdgeEnd> ends;
    std::vector<router_reserve::NodeSide> sides;
    std::vector<std::pair<std::size_t, std::size_t>> edge_ends;  // (from end, to end), one per edge
    std::vector<std::optional<router_reserve::Corridor>> corridors;  // one per edge, as edge_ends
};

// A boxed group, which has a layered layout of its own.
struct DomainEntry {
    std::string id;
    std::string parent;  // empty in the root domain
    std::int32_t componentInParent = 0;
    std::int32_t rankInParent = 0;
    std::int32_t direction = 0;
};

struct GroupReport {
    std::string id;
    std::optional<std::string> parent;
    bool boxed = false;
    std::string domain;  // own id when boxed, else the domain it lies in ("" for the root)
    std::int32_t component = 0;
    float insetTop = 0.0f;
    float insetSide = 0.0f;
    float minWidth = 0.0f;
    std::vector<std::string> members;  // members with a node box, ascending
};

struct LayeredOutput {
    std::unordered_map<std::string, Rect> nodeBoxes;  // group ids never appear
    std::unordered_map<std::string, Rect> groupBoxes;
    std::unordered_map<std::string, std::int32_t> ranks;
    std::unordered_map<std::int32_t, std::vector<glm::vec2>> edgePoints;  // by edge index
    std::vector<ReserveEntry> reserveEntries;
    std::int32_t lanePasses = 0;  // most passes any component's lane alignment took
    bool lanesUnsettled = false;  // some lane alignment stopped at its pass limit
    std::unordered_map<std::string, std::string> domainOf;
    std::unordered_map<std::string, std::int32_t> componentOf;
    std::vector<DomainEntry> domains;       // sorted by id
    std::vector<GroupReport> groupReports;  // one per input group, in input order
};

// The layout of one component, or of one input of a run, keyed by the
// caller's ids.
struct ComponentResult {
    std::unordered_map<std::string, Rect> nodeBoxes;  // cluster groups included
    std::unordered_map<std::string, Rect> groupBoxes;  // cluster frames and boxes
    std::unordered_map<std::string, std::int32_t> ranks;
    std::unordered_map<std::int32_t, std::vector<glm::vec2>> edgePoints;  // inner points, by edge index
    std::vector<ReserveEntry> reserveEntries;
    std::int32_t lanePasses = 0;  // most passes a reserve's lane alignment took
    bool lanesUnsettled = false;  // some lane alignment stopped at its pass limit
    std::vector<RouteRecord> routeRecords;  // one per component run with a reserve, when asked for
    std::unordered_map<std::string, std::string> domainOf;  // set when box contents are placed
    std::unordered_map<std::string, std::int32_t> componentOf;
    float width = 0.0f;  // of one component's layout; 0 once merged
    float height = 0.0f;
};

// A constraint between two layout ids, handed to the staged layout.
struct LayoutConstraint {
    std::string a;
    std::string b;
    ::layout::RankConstraintKind kind = ::layout::RankConstraintKind::same_rank;
};

}  // namespace lumaret::layout
