/*
 * Checks a scene and collects the problems it finds as issues, without changing the scene or
 * stopping at the first one. validate_scene checks nodes first and edges next, because both fill
 * id sets that later checks use to spot references to unknown elements. If the scene has a
 * structure, check_structure builds a StructureScope from its declared domains and components and
 * runs the structure checks with it. Small builder functions decide which ids an issue carries.
 */
#include "lumaret/router/validation.hpp"

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lumaret::router {

namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;
using BandKey = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;

SceneIssue issue(SceneIssueCode code) { return SceneIssue{code, std::nullopt, std::nullopt, std::nullopt}; }

SceneIssue node_issue(SceneIssueCode code, std::uint32_t node) {
    SceneIssue i = issue(code);
    i.node_id = node;
    return i;
}

SceneIssue edge_issue(SceneIssueCode code, std::uint32_t edge) {
    SceneIssue i = issue(code);
    i.edge_id = edge;
    return i;
}

SceneIssue end_issue(SceneIssueCode code, std::uint32_t node, std::uint32_t edge) {
    SceneIssue i = node_issue(code, node);
    i.edge_id = edge;
    return i;
}

// index holds a band's rank, a channel's after_rank, or 0 for boxes, so its meaning depends on
// kind.
SceneIssue geometry_issue(StructureKind kind, std::uint32_t domain, std::uint32_t component, std::int32_t index) {
    SceneIssue i = issue(SceneIssueCode::InvalidStructureGeometry);
    i.structure_ref = StructureRef{kind, domain, component, index};
    return i;
}

// An interval of zero width passes here, though check_channels wants lo below hi.
bool valid_interval(float lo, float hi) { return std::isfinite(lo) && std::isfinite(hi) && lo <= hi; }

bool valid_size(float size) { return std::isfinite(size) && size >= 0.0f; }

// The offset may not exceed the extent of the box along the chosen axis: a box from x 10 to 50
// gives axis 0 room for offsets 0 to 40, both included. Axis values above 1 are refused before the
// box is read.
bool port_fits(const EndpointPort& port, const Box& box) {
    const auto axis = static_cast<std::uint8_t>(port.axis);
    if (axis > 1) return false;
    const float room = axis == 0 ? box.x1 - box.x0 : box.y1 - box.y0;
    return std::isfinite(port.offset) && port.offset >= 0.0f && port.offset <= room;
}

// Lookups over the structure's declarations, for the scope test.
struct StructureScope {
    bool vertical = true;
    std::unordered_map<std::uint32_t, const StructureDomain*> domains;  // first record of an id
    std::set<Pair> components;                                          // declared (domain, component)

    // Reports an undeclared domain or component; true when both are known.
    bool check(SceneValidation& v, std::uint32_t domain, std::uint32_t component,
               std::optional<std::uint32_t> element) const {
        // Domain 0 needs no declaration. The first failure ends the test, so one call adds at most
        // one issue, and element, when given, names the node concerned.
        if (domain != 0 && !domains.count(domain)) {
            SceneIssue i = issue(SceneIssueCode::UndeclaredRankDomain);
            i.node_id = element;
            v.add(i);
            return false;
        }
        if (!components.count({domain, component})) {
            SceneIssue i = issue(SceneIssueCode::UndeclaredRankComponent);
            i.node_id = element;
            v.add(i);
            return false;
        }
        return true;
    }

    // A domain without a record takes the structure's own axis.
    bool axis_of(std::uint32_t domain) const {
        const auto it = domains.find(domain);
        return it == domains.end() ? vertical : it->second->vertical;
    }
};

void check_nodes(const Scene& scene, std::unordered_set<std::uint32_t>& node_ids, SceneValidation& v) {
    for (const SceneNode& node : scene.nodes) {
        // The id goes into the set even if the box is bad, so that edges to this node are not
        // reported as dangling as well.
        if (!node_ids.insert(node.id).second) v.add(node_issue(SceneIssueCode::DuplicateNodeId, node.id));
        if (!node.box.valid()) v.add(node_issue(SceneIssueCode::InvalidNodeBox, node.id));
    }
}

void check_edges(const Scene& scene, const std::unordered_set<std::uint32_t>& node_ids,
                 std::unordered_set<std::uint32_t>& edge_ids, SceneValidation& v) {
    const NodeIndex index = build_node_index(scene);
    for (const SceneEdge& edge : scene.edges) {
        if (!edge_ids.insert(edge.id).second) v.add(edge_issue(SceneIssueCode::DuplicateEdgeId, edge.id));
        if (!node_ids.count(edge.src)) v.add(end_issue(SceneIssueCode::DanglingEdgeSource, edge.src, edge.id));
        if (!node_ids.count(edge.dst)) v.add(end_issue(SceneIssueCode::DanglingEdgeTarget, edge.dst, edge.id));
        if (edge.from_port) {
            const Box* box = index.find(edge.src);
            // Without a box the port can't be judged, and a node missing from the scene has
            // already been reported as dangling above.
            if (box && !port_fits(*edge.from_port, *box))
                v.add(end_issue(SceneIssueCode::InvalidEndpointPort, edge.src, edge.id));
        }
        if (edge.to_port) {
            const Box* box = index.find(edge.dst);
            if (box && !port_fits(*edge.to_port, *box))
                v.add(end_issue(SceneIssueCode::InvalidEndpointPort, edge.dst, edge.id));
        }
        if (!valid_size(edge.arrow_len)) v.add(edge_issue(SceneIssueCode::InvalidEdgeArrow, edge.id));
        if (!valid_size(edge.source_marker_len)) v.add(edge_issue(SceneIssueCode::InvalidEdgeMarker, edge.id));
    }
}

// Per declared domain id: whether following its parent links runs into a
// loop. Each id is walked once, so a long chain costs linear time.
std::unordered_map<std::uint32_t, bool> parent_cycles(const StructureScope& scope) {
    // open marks ids on the current walk, while the other two are final results. Meeting an open
    // id closes a loop; meeting a finished one takes over its result.
    enum class Walk { open, cycle, ends };
    std::unordered_map<std::uint32_t, Walk> state;
    state.reserve(scope.domains.size());
    std::vector<std::uint32_t> path;
    for (const auto& [start, record] : scope.domains) {
        path.clear();
        Walk end = Walk::ends;
        // With parent links 1 to 2, 2 to 3 and 3 to 2, a walk from 1 meets 2 while it is still
        // open, so 1, 2 and 3 are all marked as cycle, although 1 only leads into the loop. A
        // later walk from 4, whose parent is 1, stops at 1 with the same result. A parent without
        // a record ends the walk.
        for (auto it = scope.domains.find(start); it != scope.domains.end();
             it = scope.domains.find(it->second->parent)) {
            const auto known = state.find(it->first);
            if (known != state.end()) {
                end = known->second == Walk::open ? Walk::cycle : known->second;
                break;
            }
            state.emplace(it->first, Walk::open);
            path.push_back(it->first);
        }
        // The whole path gets the result, which leaves no open id for the next walk to mistake for
        // a loop.
        for (std::uint32_t id : path) state[id] = end;
    }
    std::unordered_map<std::uint32_t, bool> cycles;
    cycles.reserve(state.size());
    for (const auto& [id, walk] : state) cycles.emplace(id, walk == Walk::cycle);
    return cycles;
}

void check_domains(const SceneStructure& s, const StructureScope& scope, SceneValidation& v) {
    const std::unordered_map<std::uint32_t, bool> cycles = parent_cycles(scope);
    std::uint32_t previous = 0;
    for (const StructureDomain& domain : s.domains) {
        // previous starts at 0, so ids must rise strictly from 1 on; a repeated id or a 0 counts
        // as out of order.
        if (domain.id <= previous) v.add(issue(SceneIssueCode::StructureOutOfOrder));
        previous = domain.id;
        // The lookup can't fail, since each listed domain id has an entry in scope and
        // parent_cycles covers all of those. A domain whose parents run into a loop skips the
        // parent test.
        if (cycles.at(domain.id))
            v.add(issue(SceneIssueCode::RankDomainParentCycle));
        else
            scope.check(v, domain.parent, domain.component_in_parent, std::nullopt);
    }
}

void check_components(const SceneStructure& s, const StructureScope& scope, SceneValidation& v) {
    for (std::size_t i = 0; i < s.component_extents.size(); ++i) {
        const ComponentExtent& c = s.component_extents[i];
        if (c.domain != 0 && !scope.domains.count(c.domain)) v.add(issue(SceneIssueCode::UndeclaredRankDomain));
        if (i > 0) {
            const ComponentExtent& p = s.component_extents[i - 1];
            // The rise must be strict, so a repeated pair counts as out of order, while (1, 2)
            // followed by (2, 0) is fine.
            if (!(Pair{p.domain, p.component} < Pair{c.domain, c.component}))
                v.add(issue(SceneIssueCode::StructureOutOfOrder));
        }
    }
}

void check_geometry(const SceneStructure& s, SceneValidation& v) {
    for (const StructureDomain& d : s.domains)
        if (!d.extent.valid()) v.add(geometry_issue(StructureKind::DomainBox, d.id, 0, 0));
    for (const ComponentExtent& c : s.component_extents)
        if (!c.extent.valid()) v.add(geometry_issue(StructureKind::ComponentBox, c.domain, c.component, 0));
    for (const RankBand& b : s.bands)
        if (!valid_interval(b.lo, b.hi))
            v.add(geometry_issue(StructureKind::BandInterval, b.domain, b.component, b.rank));
    for (const RankChannel& c : s.channels)
        if (!valid_interval(c.lo, c.hi))
            v.add(geometry_issue(StructureKind::ChannelInterval, c.domain, c.component, c.after_rank));
    for (const EdgeChain& chain : s.chains) {
        for (const Point& p : chain.points) {
            // One bad point is enough, so a chain gets at most one such issue.
            if (!p.finite()) {
                v.add(edge_issue(SceneIssueCode::InvalidEdgeColumns, chain.edge));
                break;
            }
        }
    }
}

// One record per element, known elements, ascending ids.
template <typename Record, typename IdOf, typename IssueOf>
void check_element_records(const std::vector<Record>& records, const std::unordered_set<std::uint32_t>& known,
                           IdOf id_of, IssueOf issue_of, SceneValidation& v) {
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::uint32_t id = id_of(records[i]);
        if (!known.count(id)) v.add(issue_of(SceneIssueCode::RankOrColumnsOfUnknownElement, id));
        // A repeat is reported as a duplicate and not also as out of order. Only the record just
        // before is compared: ids 5, 2, 3 flag the 2 and let the 3 pass.
        if (!seen.insert(id).second)
            v.add(issue_of(SceneIssueCode::DuplicateRankOrColumns, id));
        else if (i > 0 && id < id_of(records[i - 1]))
            v.add(issue_of(SceneIssueCode::StructureOutOfOrder, id));
    }
}

// Out of order against the previous record of the list: by domain, then
// component; within one component by lo (and, for bands, equal lo by rank).
template <typename Record>
bool before_previous(const Record& r, const Record& p, bool by_index_on_equal_lo, std::int32_t index,
                     std::int32_t previous_index) {
    if (r.domain != p.domain) return r.domain < p.domain;
    if (r.component != p.component) return r.component < p.component;
    // NaN bounds have no order to judge; check_geometry reports them.
    if (std::isnan(r.lo) || std::isnan(p.lo)) return false;
    // Channels may share a lo in any order, but bands at the same lo must not go down in rank.
    if (r.lo == p.lo) return by_index_on_equal_lo && index < previous_index;
    return r.lo < p.lo;
}

void check_bands(const SceneStructure& s, const StructureScope& scope, SceneValidation& v) {
    std::set<BandKey> keys;
    for (std::size_t i = 0; i < s.bands.size(); ++i) {
        const RankBand& b = s.bands[i];
        // The axis is compared only for a known domain and component, so an undeclared one doesn't
        // bring an axis issue as well.
        if (scope.check(v, b.domain, b.component, std::nullopt) && scope.axis_of(b.domain) != s.vertical)
            v.add(issue(SceneIssueCode::BandsInForeignAxisDomain));
        if (!keys.insert({b.domain, b.component, b.rank}).second) v.add(issue(SceneIssueCode::DuplicateBandOrChannel));
        if (i > 0 && before_previous(b, s.bands[i - 1], true, b.rank, s.bands[i - 1].rank))
            v.add(issue(SceneIssueCode::StructureOutOfOrder));
    }
}

void check_channels(const SceneStructure& s, const StructureScope& scope, SceneValidation& v) {
    // The first band of each key that has a band after it.
    std::map<BandKey, std::size_t> first_band;
    // Stopping one short of the last band keeps the later access to second + 1 in range, and an
    // empty list gives no entries.
    for (std::size_t i = 0; i + 1 < s.bands.size(); ++i)
        first_band.emplace(BandKey{s.bands[i].domain, s.bands[i].component, s.bands[i].rank}, i);
    std::set<BandKey> keys;
    for (std::size_t i = 0; i < s.channels.size(); ++i) {
        const RankChannel& c = s.channels[i];
        if (scope.check(v, c.domain, c.component, std::nullopt) && scope.axis_of(c.domain) != s.vertical)
            v.add(issue(SceneIssueCode::BandsInForeignAxisDomain));
        if (!keys.insert({c.domain, c.component, c.after_rank}).second)
            v.add(issue(SceneIssueCode::DuplicateBandOrChannel));
        bool placed = false;
        const auto it = first_band.find({c.domain, c.component, c.after_rank});
        if (it != first_band.end()) {
            const RankBand& before = s.bands[it->second];
            const RankBand& after = s.bands[it->second + 1];
            // The next band in the list must belong to the same component, and the channel must
            // fit between the two. Bands at 0 to 10 and 30 to 40 admit a channel from 10 to 30,
            // while 10 to 10 fails for lack of width. NaN bounds fail as well.
            placed = after.domain == c.domain && after.component == c.component && before.hi <= c.lo && c.lo < c.hi &&
                     c.hi <= after.lo;
        }
        if (!placed) v.add(issue(SceneIssueCode::ChannelNotBetweenAdjacentBands));
        if (i > 0 && before_previous(c, s.channels[i - 1], false, 0, 0))
            v.add(issue(SceneIssueCode::StructureOutOfOrder));
    }
}

void check_edge_components(const Scene& scene, const SceneStructure& s, SceneValidation& v) {
    std::unordered_map<std::uint32_t, Pair> component_of;
    component_of.reserve(s.ranks.size());
    // A node ranked more than once keeps its first record.
    for (const NodeRank& r : s.ranks) component_of.emplace(r.node, Pair{r.domain, r.component});
    for (const SceneEdge& edge : scene.edges) {
        const auto a = component_of.find(edge.src);
        const auto b = component_of.find(edge.dst);
        if (a == component_of.end() || b == component_of.end()) continue;
        // Only a split within one domain counts: an edge from (1, 0) to (1, 2) is reported, one
        // from (1, 0) to (2, 0) is not.
        if (a->second.first == b->second.first && a->second.second != b->second.second)
            v.add(edge_issue(SceneIssueCode::EdgeAcrossComponents, edge.id));
    }
}

void check_structure(const Scene& scene, const SceneStructure& s, const std::unordered_set<std::uint32_t>& node_ids,
                     const std::unordered_set<std::uint32_t>& edge_ids, SceneValidation& v) {
    StructureScope scope;
    scope.vertical = s.vertical;
    scope.domains.reserve(s.domains.size());
    // The map holds pointers into s, so the scope must not outlive it. Both lookups have to be
    // full before the first check, since a domain may name a parent that stands later in the list.
    for (const StructureDomain& d : s.domains) scope.domains.emplace(d.id, &d);
    for (const ComponentExtent& c : s.component_extents) scope.components.insert({c.domain, c.component});

    check_domains(s, scope, v);
    check_components(s, scope, v);
    check_geometry(s, v);
    check_element_records(
        s.ranks, node_ids, [](const NodeRank& r) { return r.node; },
        [](SceneIssueCode code, std::uint32_t id) { return node_issue(code, id); }, v);
    check_element_records(
        s.chains, edge_ids, [](const EdgeChain& c) { return c.edge; },
        [](SceneIssueCode code, std::uint32_t id) { return edge_issue(code, id); }, v);
    // Ranks pass their node along, so that an undeclared domain or component can be traced to it.
    for (const NodeRank& r : s.ranks) scope.check(v, r.domain, r.component, r.node);
    check_bands(s, scope, v);
    check_channels(s, scope, v);
    check_edge_components(scene, s, v);
}

}  // namespace

SceneValidation validate_scene(const Scene& scene) {
    SceneValidation v;
    // Only schema version 4 is accepted, but a scene with another version still gets the remaining
    // checks.
    if (scene.schema_version != 4) v.add(issue(SceneIssueCode::UnsupportedSchemaVersion));
    std::unordered_set<std::uint32_t> node_ids;
    node_ids.reserve(scene.nodes.size());
    check_nodes(scene, node_ids, v);
    std::unordered_set<std::uint32_t> edge_ids;
    edge_ids.reserve(scene.edges.size());
    check_edges(scene, node_ids, edge_ids, v);
    if (scene.structure) check_structure(scene, *scene.structure, node_ids, edge_ids, v);
    return v;
}

}  // namespace lumaret::router
