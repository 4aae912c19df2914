/*
 * Gives the edges of an activity graph their polylines once the node boxes are placed. A first
 * pass writes a route for each edge whose two ends have boxes, and later passes overwrite the
 * entries of edges that need a special shape, so the last writer of an edge id wins. The passes
 * share one result: they read its boxes and write its routes. The edge tables are built once per
 * call and point into the graph, whose edges must stay where they are until routing ends.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "activity/activity_route_helpers.hpp"
#include "diagram/plantuml/activity_graph_queries.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/pipeline/bar_struts.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "layout/pipeline/self_loops.hpp"

namespace diagram::layout {

using namespace activity_routes;

namespace {

// Two coordinates this close are one column or row.
constexpr float kAligned = 0.5f;
// A corner point this close to the next one is left out.
constexpr float kCorner = 0.25f;

bool far_apart(float a, float b) noexcept { return std::fabs(a - b) > kCorner; }

// Borrows everything it works on and owns nothing, so it must not outlive the call that fills it.
// The members are initialised by position, so their order matters to the caller. The passes write
// only edge routes, never boxes, which keeps the box pointers returned by at() valid while they
// run.
struct Router {
    const ActivityTileContext& context;
    const plantuml::ActivityStructureIndex& index;
    const ActivityLoopIndex& loops;
    LayoutResult& result;

    const DiagramGraph& graph() const noexcept { return context.graph; }
    float row_gap() const noexcept { return context.spacing.row_gap; }
    PlacedNode at(std::uint32_t id) const { return placed(context.graph, result, id); }

    void base_routes();
    void if_no_branches();
    void switch_cases();
    void merge_fan_in(const ActivityEdgeTables& tables);

    RoutePoints merge_entry_start(const DiagramEdge& edge, const PlacedNode& source, float attach_x,
                                  float join_y) const;
    bool side_exit_applies(const PlacedNode& condition) const;
};

// A self loop, a split at the middle height between boxes that share no
// row or column, or the plain route between the boxes.
void Router::base_routes() {
    const Direction direction = graph().direction;
    for (const DiagramEdge& edge : graph().edges) {
        const PlacedNode s = at(edge.from);
        const PlacedNode t = at(edge.to);
        // An edge with an unplaced end gets no entry here, and the later passes of this struct
        // skip it by the same test.
        if (!s || !t) continue;
        const NodeBox& S = *s.box;
        const NodeBox& T = *t.box;
        if (edge.from == edge.to) {
            const std::uint32_t k = self_loop_index(graph(), edge.from, edge.id);
            result.edge_routes[edge.id] = self_loop_route(S, k, context.spacing.self_loop_step);
            continue;
        }
        const bool apart = std::fabs(centre_x(S) - centre_x(T)) >= kAligned &&
                           std::fabs(centre_y(S) - centre_y(T)) >= kAligned;
        // With the source's bottom at 100 and the target's top at 140, the crossing runs at 120,
        // in the gap between the boxes. Back edges are kept out of this form and go to flow_route
        // together with the aligned ones.
        if (apart && !is_back_edge(S, T, direction)) {
            const float m = (bottom_of(S) + T.y) * 0.5f;
            result.edge_routes[edge.id] = {s.toward({centre_x(S), m}), {centre_x(S), m}, {centre_x(T), m},
                                           t.toward({centre_x(T), m})};
        } else {
            result.edge_routes[edge.id] = flow_route(*s.node, S, *t.node, T, direction);
        }
    }
}

// The "no" branch of an if leaves the condition's side and turns down into
// its target, or runs straight to the next condition of a chain in line.
void Router::if_no_branches() {
    const bool vertical_if = graph().vertical_if != 0;
    for (const DiagramEdge& edge : graph().edges) {
        if (edge.branch() != EdgeBranch::No) continue;
        const PlacedNode s = at(edge.from);
        const PlacedNode t = at(edge.to);
        if (!s || !t || s.node->activity_role() != ActivityRole::IfCond) continue;
        const NodeBox& S = *s.box;
        const NodeBox& T = *t.box;
        const std::string_view merge = s.node->activity_text();
        if (!merge.empty() && merge == t.node->name) continue;  // the merge fan-in routes it
        const bool same_column = std::fabs(centre_x(S) - centre_x(T)) < kAligned;
        bool straight = false;
        // Two conditions with the same merge text are links of one chain. A link that is neither
        // on one row nor, with vertical ifs, in one column keeps its base route.
        if (t.node->activity_role() == ActivityRole::IfCond && t.node->activity_text() == merge) {
            straight = std::fabs(centre_y(S) - centre_y(T)) < kAligned || (vertical_if && same_column);
            if (!straight) continue;
        } else {
            straight = vertical_if && same_column;
        }
        if (straight) {
            const glm::vec2 p = s.toward({centre_x(T), centre_y(T)});
            const glm::vec2 q = t.toward({centre_x(S), centre_y(S)});
            // The midpoint adds no bend; it gives the straight run three points, as many as the
            // form with a corner.
            result.edge_routes[edge.id] = {p, (p + q) * 0.5f, q};
        } else {
            // The corner takes the target's column and the source's row: from a centre at (100,
            // 50) to one at (260, 140) it is (260, 50).
            const glm::vec2 c{centre_x(T), centre_y(S)};
            result.edge_routes[edge.id] = {s.toward(c), c, t.toward(c)};
        }
    }
}

// Case branches leave the switch at evenly spaced points of its bottom and
// run along a channel half a row gap below it.
void Router::switch_cases() {
    for (const DiagramNode& node : graph().nodes) {
        if (node.activity_role() != ActivityRole::SwitchCond) continue;
        const PlacedNode w = at(node.id);
        if (!w) continue;
        const NodeBox& W = *w.box;
        const std::vector<const DiagramEdge*> cases = case_edges_of(index, node.id);
        const float lane_y = bottom_of(W) + row_gap() * 0.5f;
        // The exits keep a quarter of the height clear at both ends of the bottom edge. For a 200
        // by 40 switch with three cases the inset is 10, the usable width 180 and the slots 4, so
        // the exits lie 55, 100 and 145 from the left edge.
        const float q = W.height / 4.0f;
        float usable = W.width - 2.0f * q;
        // The negated comparison also catches NaN, which a plain less-than test would let through.
        if (!(usable >= 1.0f)) usable = 1.0f;
        const std::string_view merge = node.activity_text();
        const float slots = static_cast<float>(cases.size() + 1);
        for (std::size_t i = 1; i <= cases.size(); ++i) {
            const DiagramEdge& edge = *cases[i - 1];
            const DiagramNode* target = graph().find_node(edge.to);
            // A case that goes directly to the merge is left to the fan-in but still uses up its
            // slot. Its neighbours therefore do not shift, and merge_entry_start can compute the
            // exit of the skipped case from the same position.
            if (target == nullptr || (!merge.empty() && merge == target->name)) continue;
            const PlacedNode t = at(edge.to);
            if (!t) continue;
            const NodeBox& T = *t.box;
            const float x = W.x + q + static_cast<float>(i) * usable / slots;
            RoutePoints route{{x, bottom_of(W)}, {x, lane_y}};
            // Without this test, a target almost straight below its exit would get a tiny sideways
            // jog.
            if (far_apart(centre_x(T), x)) route.push_back({centre_x(T), lane_y});
            route.push_back(t.toward({centre_x(T), lane_y}));
            result.edge_routes[edge.id] = std::move(route);
        }
    }
}

// Whether no branch of the condition already stands right of it on its row.
bool Router::side_exit_applies(const PlacedNode& condition) const {
    const NodeBox& S = *condition.box;
    for (const EdgeBranch branch : {EdgeBranch::Yes, EdgeBranch::No}) {
        const DiagramEdge* edge = plantuml::find_out_edge_by_branch(index, condition.node->id, branch);
        if (edge == nullptr) continue;
        const PlacedNode r = at(edge->to);
        if (!r) continue;
        const float cx = centre_x(*r.box);
        const float cy = centre_y(*r.box);
        // Only the target's centre counts. For a condition covering x 0 to 120 and y 0 to 40, a
        // branch target centred at (200, 20) blocks the side exit, while one centred at (200, 90)
        // does not. Missing or unplaced branches block nothing.
        if (right_of(S) < cx && S.y <= cy && cy <= bottom_of(S)) return false;
    }
    return true;
}

// Builds the route from the source as far as the merge's joining height, above or at the point
// where the edge attaches; merge_fan_in adds the last piece down to the outline. The branch kind
// and the source's role decide whether the route leaves by a side, by a case slot or straight from
// the centre column.
RoutePoints Router::merge_entry_start(const DiagramEdge& edge, const PlacedNode& source, float attach_x,
                                      float join_y) const {
    const NodeBox& S = *source.box;
    // Leaves at the height of the source's centre, follows column x to the joining height and then
    // crosses to the attachment point.
    const auto by_side = [&](float x) {
        return RoutePoints{source.toward({x, centre_y(S)}), {x, centre_y(S)}, {x, join_y}, {attach_x, join_y}};
    };
    const ActivityRole role = source.node->activity_role();
    if (edge.branch() == EdgeBranch::No) {
        const auto loop = loops.loops.find(source.node->id);
        if (loop != loops.loops.end() && loop->second.kind == ActivityBlockKind::While) {
            // The gutter is added to the centre as a signed offset, so its sign decides on which
            // side of the loop the exit runs.
            return by_side(centre_x(S) + loop->second.left_gutter);
        }
        if (role == ActivityRole::IfCond && side_exit_applies(source)) {
            return by_side(right_of(S) + context.spacing.column_gap * 0.5f);
        }
    } else if (edge.branch() == EdgeBranch::Case && role == ActivityRole::SwitchCond) {
        const std::vector<const DiagramEdge*> cases = case_edges_of(index, source.node->id);
        // The match is by address, so the index and the incoming table must point at the same edge
        // objects. An edge that is not in the list takes the first slot.
        const auto found = std::find(cases.begin(), cases.end(), &edge);
        const float pos = found == cases.end() ? 1.0f : static_cast<float>(found - cases.begin() + 1);
        float usable = S.width - S.height * 0.5f;
        if (!(usable >= 1.0f)) usable = 1.0f;
        // This is the exit formula of switch_cases written in one line, and the two must change
        // together. Otherwise cases that end at the merge would no longer be evenly spaced with
        // their siblings.
        const float x = S.x + S.height / 4.0f + pos * usable / static_cast<float>(cases.size() + 1);
        RoutePoints route{{x, bottom_of(S)}};
        if (far_apart(x, attach_x)) route.push_back({x, join_y});
        route.push_back({attach_x, join_y});
        return route;
    }
    RoutePoints route{source.toward({centre_x(S), join_y})};
    if (far_apart(centre_x(S), attach_x)) route.push_back({centre_x(S), join_y});
    route.push_back({attach_x, join_y});
    return route;
}

// Edges into a merge that is drawn or collapses to a point enter it at
// evenly spaced points along its top, ordered by where they come from.
void Router::merge_fan_in(const ActivityEdgeTables& tables) {
    for (const DiagramNode& node : graph().nodes) {
        if (node.activity_role() != ActivityRole::Merge) continue;
        const MergeState state = context.structure.merge_state(node);
        if (state == MergeState::no_live_input) continue;
        const PlacedNode g = at(node.id);
        if (!g) continue;
        const auto in = tables.incoming.find(node.id);
        if (in == tables.incoming.end()) continue;
        struct Entry {
            const DiagramEdge* edge;
            PlacedNode source;
        };
        std::vector<Entry> entries;
        for (const DiagramEdge* edge : in->second) {
            // A self loop keeps the route from the first pass and takes no entry point.
            if (edge->from == node.id) continue;
            const PlacedNode s = at(edge->from);
            if (s) entries.push_back({edge, s});
        }
        if (entries.empty()) continue;
        // Sources further left get entry points further left. The id settles equal centres,
        // because std::sort does not keep the order of equal elements and the entries could
        // otherwise swap places.
        std::sort(entries.begin(), entries.end(), [](const Entry& l, const Entry& r) {
            const float lx = centre_x(*l.source.box);
            const float rx = centre_x(*r.source.box);
            if (lx != rx) return lx < rx;
            return l.edge->id < r.edge->id;
        });
        const NodeBox& G = *g.box;
        // Three entries on a merge 80 wide attach 20, 40 and 60 from its left edge. On a merge of
        // zero width they all attach at the same x.
        const float step = G.width / static_cast<float>(entries.size() + 1);
        // With one live input there is nothing to gather, so the route goes to the top of the box
        // itself instead of a shared channel half a row gap above it.
        const float join_y = state == MergeState::one_live_input ? G.y : G.y - row_gap() * 0.5f;
        for (std::size_t i = 1; i <= entries.size(); ++i) {
            const Entry& entry = entries[i - 1];
            const float attach_x = static_cast<float>(i) * step + G.x;
            RoutePoints route = merge_entry_start(*entry.edge, entry.source, attach_x, join_y);
            const glm::vec2 end{attach_x, top_at(node, G, attach_x)};
            // The end point is left out where the route already stops there, as it does for a
            // single entry joining at the top of the box.
            if (far_apart(route.back().x, end.x) || far_apart(route.back().y, end.y)) route.push_back(end);
            result.edge_routes[entry.edge->id] = std::move(route);
        }
    }
}

bool on_box(glm::vec2 p, const ui2::Rect& r) noexcept {
    return p.x >= r.x - kAligned && p.x <= right_of(r) + kAligned && p.y >= r.y - kAligned &&
           p.y <= bottom_of(r) + kAligned;
}

// Struts for the edges of fork and join bars. A strut is upright at the
// centre of the end that is no bar, so where that end does not stand over
// or under the bar it would leave or reach the bar in empty space: such an
// edge keeps its earlier route.
void strut_bar_edges_that_meet_their_bars(const DiagramGraph& graph, LayoutResult& result) {
    // The routes are copied first because strut_bar_edges changes them in place, and the
    // comparison and the restoring below need the earlier ones.
    std::vector<std::pair<std::uint32_t, RoutePoints>> before;
    for (const DiagramEdge& edge : graph.edges) {
        const DiagramNode* s = graph.find_node(edge.from);
        const DiagramNode* t = graph.find_node(edge.to);
        if (s == nullptr || t == nullptr) continue;
        if (s->shape != ::model::NodeShape::Bar && t->shape != ::model::NodeShape::Bar) continue;
        const auto route = result.edge_routes.find(edge.id);
        if (route != result.edge_routes.end()) before.emplace_back(edge.id, route->second);
    }
    if (!strut_bar_edges(graph, result)) return;
    for (auto& [id, route] : before) {
        const DiagramEdge* edge = graph.find_edge(id);
        RoutePoints& now = result.edge_routes[id];
        if (edge == nullptr || now.size() < 2 || now == route) continue;
        const auto s = result.nodes.find(edge->from);
        const auto t = result.nodes.find(edge->to);
        if (s == result.nodes.end() || t == result.nodes.end()) continue;
        // Both ends are tested, since a strut may meet the bar and still miss the other box, or
        // the reverse. The half unit of tolerance in on_box absorbs rounding.
        if (!on_box(now.front(), s->second) || !on_box(now.back(), t->second)) now = std::move(route);
    }
}

ActivityEdgeTables build_tables(const DiagramGraph& graph) {
    ActivityEdgeTables tables;
    for (const DiagramEdge& edge : graph.edges) {
        tables.incoming[edge.to].push_back(&edge);
        if (edge.branch() == EdgeBranch::Break) tables.breaks[edge.to].push_back(&edge);
        // emplace does not replace an existing key, so among parallel edges between the same two
        // nodes the earliest in graph order stays.
        tables.first_by_pair.emplace(pair_key(edge.from, edge.to), &edge);
    }
    return tables;
}

}  // namespace

// The order of the index is kept, as a case's position in this list fixes its exit on the switch.
std::vector<const DiagramEdge*> case_edges_of(const plantuml::ActivityStructureIndex& index, std::uint32_t node_id) {
    std::vector<const DiagramEdge*> out;
    for (const DiagramEdge* edge : plantuml::out_edges_of(index, node_id)) {
        if (edge->branch() == EdgeBranch::Case) out.push_back(edge);
    }
    return out;
}

// The order of the calls decides which route survives. The base pass must come first, since it
// writes nearly every edge and would wipe out the special routes. The bar pass comes after the
// merge and break passes because the routes it saves, and may put back, are the ones they left.
void route_activity_edges(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                          const ActivityLoopIndex& loops, LayoutResult& result) {
    Router router{context, index, loops, result};
    router.base_routes();
    router.if_no_branches();
    router.switch_cases();
    const ActivityEdgeTables tables = build_tables(context.graph);
    route_activity_loop_back_paths(context, index, loops, tables, result);
    router.merge_fan_in(tables);
    route_activity_loop_breaks(context, index, loops, tables, result);
    strut_bar_edges_that_meet_their_bars(context.graph, result);
    route_activity_goto_edges(context, result);
}

}  // namespace diagram::layout
