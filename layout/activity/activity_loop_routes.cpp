/*
 * Writes polylines into result.edge_routes for the edges that belong to while and repeat loops.
 * One pass draws the way back to the start of a loop and the exit of a while; a second pass draws
 * break edges. Both build a LoopRouter over the same tables and visit the loops in block order,
 * skipping a loop whose condition is not placed. The order of the passes matters: the breaks of a
 * while copy the tail of the exit route already stored in the result, so without that route they
 * are not drawn here.
 */
#include <algorithm>
#include <vector>

#include "activity/activity_route_helpers.hpp"
#include "diagram/plantuml/activity_graph_queries.hpp"
#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace activity_routes {

// The pointers lead into loops.loops, so the index must outlive the returned vector and keep its
// records in place. The fixed order matters because a later write to an edge id replaces an
// earlier one, and the outcome must not depend on how the container happens to iterate.
std::vector<const ActivityLoopRecord*> loops_in_block_order(const ActivityLoopIndex& loops) {
    struct Numbered {
        std::int32_t block;
        const ActivityLoopRecord* record;
    };
    std::vector<Numbered> numbered;
    numbered.reserve(loops.loops.size());
    // The binding is a reference, so &record is the address of the element in the index. With a
    // copy here the pointers would dangle after each turn of the loop.
    for (const auto& [condition, record] : loops.loops) numbered.push_back({record.block, &record});
    // Numbers are unique per block; the condition id settles a hand-built index.
    std::sort(numbered.begin(), numbered.end(), [](const Numbered& l, const Numbered& r) {
        if (l.block != r.block) return l.block < r.block;
        return l.record->condition < r.record->condition;
    });
    std::vector<const ActivityLoopRecord*> out;
    out.reserve(numbered.size());
    for (const Numbered& n : numbered) out.push_back(n.record);
    return out;
}

}  // namespace activity_routes

using namespace activity_routes;

namespace {

// The lanes of one loop, from its condition's box.
struct LoopLane {
    float back_x = 0.0f;    // the back lane at the right
    float bottom_y = 0.0f;  // below a while's body
    float exit_x = 0.0f;    // a while's exit lane in its left gutter
    bool is_while = false;
};

// The record's offsets are relative to the condition: lane_centre and left_gutter count from its
// centre, loop_bottom from its top. With the centre at 200 and a left_gutter of -60 the exit lane
// runs at x 140.
LoopLane lane_of(const ActivityLoopRecord& record, const ui2::Rect& condition) {
    return {centre_x(condition) + record.lane_centre, condition.y + record.loop_bottom,
            centre_x(condition) + record.left_gutter, record.kind == ActivityBlockKind::While};
}

// Holds only references, so it must not outlive the arguments of the pass that builds it. A route
// is stored under its edge id and replaces one already there.
struct LoopRouter {
    const ActivityTileContext& context;
    const plantuml::ActivityStructureIndex& index;
    const ActivityLoopIndex& loops;
    const ActivityEdgeTables& tables;
    LayoutResult& result;

    PlacedNode at(std::uint32_t id) const { return placed(context.graph, result, id); }

    // Null when the tables have no edge for the pair. Parallel edges share one key, so a single
    // edge stands for them.
    const DiagramEdge* first_edge(std::uint32_t source, std::uint32_t target) const {
        const auto found = tables.first_by_pair.find(pair_key(source, target));
        return found == tables.first_by_pair.end() ? nullptr : found->second;
    }

    void back_path(const LoopLane& lane, std::uint32_t first, std::uint32_t last,
                   const std::vector<std::uint32_t>& steps);
    void while_back_path(const ActivityLoopRecord& record, const LoopLane& lane);
    void while_exit(const ActivityLoopRecord& record, const PlacedNode& condition, const LoopLane& lane);

    RoutePoints drop_to_lane(const PlacedNode& source, float x) const;
    std::vector<const DiagramEdge*> breaks_into(const ActivityLoopRecord& record, std::uint32_t node_id) const;
    void while_breaks(const ActivityLoopRecord& record, const DiagramEdge& exit);
    void repeat_breaks(const ActivityLoopRecord& record, const PlacedNode& condition, const DiagramEdge* exit);
};

// Routes the edges of the chain first, steps..., last along the back lane.
void LoopRouter::back_path(const LoopLane& lane, std::uint32_t first, std::uint32_t last,
                           const std::vector<std::uint32_t>& steps) {
    std::vector<PlacedNode> chain;
    chain.reserve(steps.size() + 2);
    chain.push_back(at(first));
    for (const std::uint32_t id : steps) chain.push_back(at(id));
    chain.push_back(at(last));
    // One unplaced node drops the whole chain, since each hop below reads the boxes at both of its
    // ends. A missing edge, by contrast, skips only its own hop.
    if (std::any_of(chain.begin(), chain.end(), [](const PlacedNode& p) { return !p; })) return;
    const float X = lane.back_x;
    const float Y = lane.bottom_y;
    // k is the number of hops. For the nodes 5, 7, 3 it is 2: the hop 5 to 7 ends at a step, the
    // hop 7 to 3 ends on the last node. Without steps k is 1, and one route takes both the first
    // and the last form.
    const std::size_t k = chain.size() - 1;
    for (std::size_t i = 1; i <= k; ++i) {
        const PlacedNode& from = chain[i - 1];
        const PlacedNode& to = chain[i];
        const DiagramEdge* edge = first_edge(from.node->id, to.node->id);
        if (edge == nullptr) continue;
        RoutePoints route;
        if (i == 1) {
            const NodeBox& M = *from.box;
            const auto nested = loops.loops.find(from.node->id);
            if (lane.is_while && nested != loops.loops.end() && nested->second.kind == ActivityBlockKind::While) {
                // A nested while at the end of the body is left through its own exit lane, so the
                // route goes down in that loop's left gutter; straight down from its condition it
                // would cross the nested body.
                const float t = centre_x(M) + nested->second.left_gutter;
                route = {from.toward({t, centre_y(M)}), {t, centre_y(M)}, {t, Y}, {X, Y}};
            } else if (lane.is_while) {
                route = {from.toward({centre_x(M), Y}), {centre_x(M), Y}, {X, Y}};
            } else {
                // A repeat starts from its condition, so the route leaves sideways at the height
                // of the condition's centre and needs no row under the body; bottom_y is not used.
                route = {from.toward({X, centre_y(M)}), {X, centre_y(M)}};
            }
        } else {
            // The flow on the back lane runs upwards, so the aim is one unit above the box. The
            // matching aim one unit under the next box makes the hop arrive from below.
            route = {from.toward({X, from.box->y - 1.0f})};
        }
        if (i == k) {
            const float cy = centre_y(*to.box);
            route.push_back({X, cy});
            route.push_back(to.toward({X, cy}));
        } else {
            route.push_back(to.toward({X, bottom_of(*to.box) + 1.0f}));
        }
        result.edge_routes[edge->id] = std::move(route);
    }
}

// From the end of the body (the edge into the first backward step, or the
// back edge into the condition) round to the condition.
void LoopRouter::while_back_path(const ActivityLoopRecord& record, const LoopLane& lane) {
    const bool has_steps = !record.side_nodes.empty();
    const std::uint32_t first_step = has_steps ? record.side_nodes.front() : record.condition;
    const auto in = tables.incoming.find(first_step);
    if (in == tables.incoming.end()) return;
    for (const DiagramEdge* edge : in->second) {
        // Without steps the back edge enters the condition itself, next to the edges that lead
        // into the loop, so the others must be passed over. With steps the first edge into the
        // first step is taken whatever its branch.
        if (!has_steps && edge->branch() != EdgeBranch::BackEdge) continue;
        back_path(lane, edge->from, record.condition, record.side_nodes);
        return;
    }
}

// Down the exit lane to a target wholly below the condition that is no
// merge (the merge fan-in routes those).
void LoopRouter::while_exit(const ActivityLoopRecord& record, const PlacedNode& condition, const LoopLane& lane) {
    const DiagramEdge* exit = plantuml::find_out_edge_by_branch(index, record.condition, EdgeBranch::No);
    if (exit == nullptr) return;
    const PlacedNode t = at(exit->to);
    if (!t || t.node->activity_role() == ActivityRole::Merge) return;
    const NodeBox& C = *condition.box;
    const NodeBox& T = *t.box;
    // A target level with the condition or above it leaves no room to run down the lane, so its
    // edge is left without a route from here.
    if (!(bottom_of(C) < T.y)) return;
    const float x = lane.exit_x;
    RoutePoints route{condition.toward({x, centre_y(C)}), {x, centre_y(C)}};
    // With the target from 100 to 180 and the lane at 120 the route drops straight onto its top.
    // With the lane at 40 it turns half a row gap above the box and runs to the centre at 140.
    // Both forms keep the lane's two ends at index 1 and 2, which while_breaks relies on.
    if (T.x < x && x < right_of(T)) {
        route.push_back({x, top_at(*t.node, T, x)});
    } else {
        const float lane_y = T.y - context.spacing.row_gap * 0.5f;
        route.push_back({x, lane_y});
        route.push_back({centre_x(T), lane_y});
        route.push_back(t.toward({centre_x(T), lane_y}));
    }
    result.edge_routes[exit->id] = std::move(route);
}

// Out of the bottom of the source, along a row half a gap below it to x.
RoutePoints LoopRouter::drop_to_lane(const PlacedNode& source, float x) const {
    const NodeBox& S = *source.box;
    // The result has exactly three points and ends on the lane, so callers can append the rest of
    // the way.
    const float y = bottom_of(S) + context.spacing.row_gap * 0.5f;
    return {source.toward({centre_x(S), y}), {centre_x(S), y}, {x, y}};
}

// Break edges into the node whose source lies in the loop's body.
std::vector<const DiagramEdge*> LoopRouter::breaks_into(const ActivityLoopRecord& record,
                                                        std::uint32_t node_id) const {
    std::vector<const DiagramEdge*> out;
    const auto found = tables.breaks.find(node_id);
    if (found == tables.breaks.end()) return out;
    for (const DiagramEdge* edge : found->second) {
        if (loops.in_loop_body(record, edge->from)) out.push_back(edge);
    }
    return out;
}

// Breaks join the exit route where it runs down the exit lane.
void LoopRouter::while_breaks(const ActivityLoopRecord& record, const DiagramEdge& exit) {
    const auto exit_route = result.edge_routes.find(exit.id);
    // Index 1 supplies the lane's x and index 2 its lower end, so a route with fewer than three
    // points cannot be joined.
    if (exit_route == result.edge_routes.end() || exit_route->second.size() < 3) return;
    const RoutePoints lane_route = exit_route->second;  // the writes below may rehash the map
    for (const DiagramEdge* edge : breaks_into(record, exit.to)) {
        const PlacedNode s = at(edge->from);
        if (!s) continue;
        RoutePoints route = drop_to_lane(s, lane_route[1].x);
        // The break has to reach the lane above its lower end, or the joined route would turn back
        // up. A row at y 150 joins a lane that ends at 190; a row at 190 or below is skipped.
        if (!(route.back().y < lane_route[2].y)) continue;
        route.insert(route.end(), lane_route.begin() + 2, lane_route.end());
        result.edge_routes[edge->id] = std::move(route);
    }
}

// Breaks run down the exit lane into the side of the merge after the loop.
void LoopRouter::repeat_breaks(const ActivityLoopRecord& record, const PlacedNode& condition,
                               const DiagramEdge* exit) {
    const std::uint32_t merge = plantuml::merge_target_id(context.graph, exit);
    const PlacedNode g = at(merge);
    if (!g) return;
    // The lane is worked out from the condition and not read from a stored route, so a repeat's
    // breaks do not need its exit to be routed first.
    const float x = centre_x(*condition.box) + record.left_gutter;
    const float gy = centre_y(*g.box);
    for (const DiagramEdge* edge : breaks_into(record, merge)) {
        const PlacedNode s = at(edge->from);
        if (!s) continue;
        RoutePoints route = drop_to_lane(s, x);
        route.push_back({x, gy});
        route.push_back(g.toward({x, gy}));
        result.edge_routes[edge->id] = std::move(route);
    }
}

}  // namespace

void route_activity_loop_back_paths(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                                    const ActivityLoopIndex& loops, const ActivityEdgeTables& tables,
                                    LayoutResult& result) {
    LoopRouter router{context, index, loops, tables, result};
    for (const ActivityLoopRecord* record : loops_in_block_order(loops)) {
        const PlacedNode c = router.at(record->condition);
        if (!c) continue;
        const LoopLane lane = lane_of(*record, *c.box);
        if (lane.is_while) {
            router.while_back_path(*record, lane);
            router.while_exit(*record, c, lane);
        } else {
            router.back_path(lane, record->condition, record->head, record->side_nodes);
        }
    }
}

void route_activity_loop_breaks(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                                const ActivityLoopIndex& loops, const ActivityEdgeTables& tables,
                                LayoutResult& result) {
    LoopRouter router{context, index, loops, tables, result};
    for (const ActivityLoopRecord* record : loops_in_block_order(loops)) {
        const PlacedNode c = router.at(record->condition);
        if (!c) continue;
        // May be null. A while then has no exit route to join and is skipped; for a repeat,
        // repeat_breaks gives up when no placed merge results.
        const DiagramEdge* exit = plantuml::find_out_edge_by_branch(index, record->condition, EdgeBranch::No);
        if (record->kind == ActivityBlockKind::While) {
            if (exit != nullptr) router.while_breaks(*record, *exit);
        } else {
            router.repeat_breaks(*record, c, exit);
        }
    }
}

}  // namespace diagram::layout
