#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/route_issue.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/settle_report.hpp"
#include "lumaret/router/sides.hpp"

// What a routing request asks and what it answers: the request, the issues
// found in a scene, the per-edge reports and routes, and the lookups into a
// scene that every pass shares. Every record owns its lists.
namespace lumaret::router {

// Full routes every edge and settles the routes across the ranks; Partial
// only searches, over all edges or over a selection. Any other value is
// routed as Partial.
enum class RouteMode : std::uint32_t { Partial = 0, Full = 1 };

struct RouteRequest {
    std::string label;  // labels the trace events only
    RouteMode mode = RouteMode::Partial;
    std::uint64_t expansion_budget = 0;  // A* expansions for the whole request; 0: the search's own bound
    std::optional<std::vector<std::uint32_t>> selection;  // order and repeats do not matter
    std::uint32_t trace_tag_a = 0;                        // carried into the selection event
    std::uint32_t trace_tag_b = 0;

    bool operator==(const RouteRequest&) const = default;
};

// The request's selection, sorted ascending without repeats.
struct EdgeSelection {
    std::vector<std::uint32_t> ids;
    bool present = false;

    // Every edge when the selection is absent, else the listed ones.
    bool admits(std::uint32_t edge_id) const;

    bool operator==(const EdgeSelection&) const = default;
};

EdgeSelection normalize_selection(const RouteRequest& request);

enum class RouteStatus : std::uint32_t {
    Succeeded = 0,       // every requested edge got a route
    Incomplete = 1,      // some requested edge got none
    InvalidScene = 2,    // scene validation found an issue
    InvalidRequest = 3,  // Full mode with a selection
    InvalidConfig = 4,   // a configuration value out of range
};

// Any other value prints "Succeeded".
std::string_view route_status_name(RouteStatus status);

enum class SceneIssueCode : std::int32_t {
    DuplicateNodeId = 0,
    DuplicateEdgeId = 1,
    DanglingEdgeSource = 2,
    DanglingEdgeTarget = 3,
    InvalidNodeBox = 4,
    InvalidEndpointPort = 5,
    InvalidEdgeArrow = 6,
    InvalidEdgeMarker = 7,
    UnsupportedSchemaVersion = 8,
    UndeclaredRankDomain = 9,
    UndeclaredRankComponent = 10,
    RankDomainParentCycle = 11,
    StructureOutOfOrder = 12,
    DuplicateBandOrChannel = 13,
    ChannelNotBetweenAdjacentBands = 14,
    BandsInForeignAxisDomain = 15,
    EdgeAcrossComponents = 16,
    DuplicateRankOrColumns = 17,
    RankOrColumnsOfUnknownElement = 18,
    InvalidStructureGeometry = 19,
    InvalidEdgeColumns = 20,
};

enum class SceneIssueCategory : std::int32_t { Duplicate = 0, Dangling = 1, Invalid = 2 };

// Codes 0 and 1 are duplicates, 2 and 3 dangling, everything else invalid
// (the duplicate bands, channels, ranks and columns too).
SceneIssueCategory category_of(SceneIssueCode code);
// Any value outside the table prints "InvalidNodeBox".
std::string_view scene_issue_code_name(SceneIssueCode code);
std::string_view scene_issue_category_name(SceneIssueCategory category);

// What an InvalidStructureGeometry issue points at.
enum class StructureKind : std::int32_t { DomainBox = 0, ComponentBox = 1, BandInterval = 2, ChannelInterval = 3 };

struct StructureRef {
    StructureKind kind = StructureKind::DomainBox;
    std::uint32_t domain_id = 0;     // the domain's own id for a domain
    std::uint32_t component_id = 0;  // 0 for a domain
    std::int32_t index = 0;          // the rank of a band or channel; 0 otherwise

    bool operator==(const StructureRef&) const = default;
};

struct SceneIssue {
    SceneIssueCode code = SceneIssueCode::DuplicateNodeId;
    std::optional<std::uint32_t> node_id;
    std::optional<std::uint32_t> edge_id;
    std::optional<StructureRef> structure_ref;

    bool operator==(const SceneIssue&) const = default;
};

struct SceneValidation {
    std::int32_t duplicate_count = 0;
    std::int32_t dangling_count = 0;
    std::int32_t invalid_count = 0;
    std::vector<SceneIssue> issues;  // in detection order

    bool ok() const { return duplicate_count == 0 && dangling_count == 0 && invalid_count == 0; }
    // Appends the issue and counts it in its code's category.
    void add(SceneIssue issue);

    bool operator==(const SceneValidation&) const = default;
};

// How an edge was routed, or why it was not.
enum class RouteKind : std::uint8_t {
    shot = 0,
    ladder = 1,
    astar = 2,
    unseated = 3,  // the kind of every report before routing
    no_tips = 4,
    tips_coincide = 5,
    astar_no_route = 6,
    search_capped = 7,
    rejected = 8,
};

// Any value outside the table prints "unseated".
std::string_view route_kind_name(RouteKind kind);

// A cell of the routing lattice.
struct LatticeCell {
    std::uint32_t col = 0;
    std::uint32_t row = 0;

    bool operator==(const LatticeCell&) const = default;
};

// Where one end of an edge sits: the node, its side and the position along it.
struct EdgeTip {
    std::uint32_t node = 0;
    Side side = Side::Left;
    float position = 0.0f;

    bool operator==(const EdgeTip&) const = default;
};

struct EdgeRoute {
    std::uint32_t edge = 0;
    std::vector<Point> points;  // orthogonal, from the source end to the target end

    bool operator==(const EdgeRoute&) const = default;
};

struct EdgeReport {
    std::uint32_t edge = 0;
    RouteKind kind = RouteKind::unseated;
    std::uint8_t seat_state = 0;  // 1: seated by the settling pass
    std::uint8_t plan_class = 0;
    std::uint8_t unplanned = 0;
    EdgeTip source_tip;
    EdgeTip target_tip;
    std::array<LatticeCell, 4> ladder_cells{};
    std::uint8_t ladder_cell_count = 0;
    std::int32_t ladder_bends = 0;
    float ladder_length = 0.0f;
    std::uint8_t ladder_found = 0;
    std::uint64_t ladder_probes = 0;
    std::uint64_t search_expansions = 0;
    std::vector<RouteIssue> route_issues;  // of the last rejected candidate

    bool operator==(const EdgeReport&) const = default;
};

struct RouteOutcome {
    std::vector<EdgeRoute> routes;    // requested edges with a route, in scene order
    std::vector<EdgeReport> reports;  // every requested edge, in scene order
    std::uint64_t ladder_shape_probes = 0;
    std::uint64_t ladder_hits = 0;
    std::uint64_t ladder_u_hits = 0;
    std::uint64_t astar_searches = 0;
    std::uint64_t astar_expansions = 0;
    std::uint64_t astar_cap_stops = 0;
    std::uint64_t straight_shots = 0;
    std::uint64_t candidates_rejected = 0;
    SettleReport settle;  // Full mode only

    bool operator==(const RouteOutcome&) const = default;
};

struct RouteResult {
    RouteStatus status = RouteStatus::Incomplete;
    std::vector<ConfigKey> config_issues;  // when the configuration failed
    SceneValidation scene_validation;      // when the scene was validated
    RouteOutcome outcome;                  // when routing ran

    bool operator==(const RouteResult&) const = default;
};

// Node boxes by id, pointing into a scene that must outlive the index; where
// ids repeat, the first node in list order wins.
struct NodeIndex {
    std::unordered_map<std::uint32_t, const SceneNode*> nodes;  // the first node of each id

    const Box* find(std::uint32_t id) const;
    const SceneNode* node(std::uint32_t id) const;
};

NodeIndex build_node_index(const Scene& scene);
// The first node or edge with the id, or null.
const SceneNode* find_node(const Scene& scene, std::uint32_t id);
const SceneEdge* find_edge(const Scene& scene, std::uint32_t id);

// Drops every interior point that is no real corner (within 0.001); keeps
// the two ends. Fewer than three points stay as they are.
void simplify_polyline(std::vector<Point>& points);

}  // namespace lumaret::router
