/*
 * Routes edges as orthogonal lines around node boxes with libavoid, and keeps the solved routers
 * so that moved nodes can be rerouted without a rebuild. route_all builds the session and must
 * come first; write_routes then reads the routes out, while reroute_edges moves shapes, solves
 * again and writes. With nested routing, an edge whose ends share a subgraph is solved in a router
 * of its own for the deepest such subgraph, and the rest in the main router. Plain self-loops and
 * some edges on containers are drawn directly. The session keeps a copy of the boxes, and counts
 * and hashes to notice a changed graph.
 */
#include "layout/routing/libavoid_edge_router.hpp"

#include <exception>
#include <map>
#include <unordered_map>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/channel_routes.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/router_parameters.hpp"
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {

namespace {

using Route = std::vector<glm::vec2>;
using RouteMap = std::unordered_map<std::uint32_t, Route>;

// Shifts with xor and multiplications by odd numbers can each be undone, so different inputs give
// different outputs. The mixing keeps sums of these values from colliding in simple patterns. Zero
// maps to zero.
std::uint64_t mix64(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// Such a loop needs no router and is drawn from the node's box. A port on either end sends it
// through libavoid with stubs instead.
bool is_plain_self_loop(const DiagramEdge& edge) noexcept {
    return edge.from == edge.to && !edge.source_port && !edge.target_port;
}

bool has_port(const DiagramEdge& edge) noexcept { return edge.source_port || edge.target_port; }

bool is_invisible(const DiagramEdge& edge) noexcept { return edge.line_style == model::LineStyle::Invisible; }

// A container is a node that stands for a subgraph. Its shape is the subgraph's frame, not its own
// node box.
bool is_container(std::uint32_t node_id, const DiagramGraph& graph) {
    return proxied_subgraph_id(node_id, graph) != 0;
}

// Counts the kinds of node that build turns into shapes of their own, as one of the checks on
// whether a session still fits the graph. Nodes count even when they have no box.
std::uint64_t count_plain_nodes(const DiagramGraph& graph) {
    std::uint64_t count = 0;
    for (const DiagramNode& node : graph.nodes) {
        if (node.shape != model::NodeShape::Bar && !is_container(node.id, graph)) ++count;
    }
    return count;
}

std::optional<ui2::Rect> node_box(std::uint32_t id, const LayoutResult& boxes) {
    auto it = boxes.nodes.find(id);
    if (it == boxes.nodes.end()) return std::nullopt;
    return it->second;
}

// The self-loop's stubs, clear of every other plain node that has a box.
LoopStubs ported_self_loop(const DiagramEdge& edge, const DiagramGraph& graph, const LayoutResult& boxes) {
    // Without a box there is nothing to plan, and the default stubs are returned. Callers test
    // found before using them.
    const std::optional<ui2::Rect> box = node_box(edge.from, boxes);
    if (!box) return {};
    std::vector<ui2::Rect> others;
    for (const DiagramNode& node : graph.nodes) {
        if (node.id == edge.from || is_container(node.id, graph)) continue;
        if (std::optional<ui2::Rect> b = node_box(node.id, boxes)) others.push_back(*b);
    }
    return plan_loop_stubs(*box, edge.source_port, edge.target_port, others);
}

// The horizontal difference is tested first, so up or down is chosen only when both points share
// an x. From (10, 10) to (10, 30) the answer is down, as y grows downwards. Equal points give up.
Avoid::ConnDirFlags away_from(glm::vec2 anchor, glm::vec2 exit) noexcept {
    if (exit.x != anchor.x) return exit.x > anchor.x ? Avoid::ConnDirRight : Avoid::ConnDirLeft;
    return anchor.y < exit.y ? Avoid::ConnDirDown : Avoid::ConnDirUp;
}

// Limiting the end to the stub's own direction makes the route carry on from the stub instead of
// turning back over it.
Avoid::ConnEnd point_end(glm::vec2 anchor, glm::vec2 exit) {
    return Avoid::ConnEnd(Avoid::Point(exit.x, exit.y), away_from(anchor, exit));
}

}  // namespace

// The entry starts without port pins; connection_end_for adds them as edges ask for them.
AvoidShapeEntry make_node_shape(Avoid::Router& router, const ui2::Rect& box) {
    AvoidShapeEntry entry;
    entry.ref = make_box_shape(router, box);
    return entry;
}

// An end without a port uses the shape's standard pins. Ends with the same axis and exactly the
// same offset share one pin class, so two edges pinned at offset 0.25 of one axis reuse a class,
// while one at 0.5 gets the next. The entry must be the one stored in the session, because the new
// class is recorded in it.
Avoid::ConnEnd connection_end_for(AvoidShapeEntry& entry, const std::optional<EdgePortPin>& port) {
    if (!port) return Avoid::ConnEnd(entry.ref.shape, kStandardPinClass);
    for (const AvoidPortPin& pin : entry.port_pins) {
        if (pin.axis == port->axis && pin.offset == port->offset) return Avoid::ConnEnd(entry.ref.shape, pin.pin_class);
    }
    const unsigned int pin_class = entry.next_pin_class++;
    add_port_pins(*entry.ref.shape, *port, pin_class);
    entry.port_pins.push_back({port->axis, port->offset, pin_class});
    return Avoid::ConnEnd(entry.ref.shape, pin_class);
}

// The connector runs only between the outer ends of the stubs. The pieces from there to the node
// are added to the finished route by attach_loop_stubs.
std::pair<Avoid::ConnEnd, Avoid::ConnEnd> loop_stub_ends(const LoopStubs& stubs) {
    return {point_end(stubs.source_point, stubs.source_stub_end), point_end(stubs.target_point, stubs.target_stub_end)};
}

// A sum does not depend on the order of subgraphs or members, so reordering alone does not
// invalidate a session. The member is multiplied before the id is added, since a bare sum would
// make member 2 of subgraph 1 look like member 1 of subgraph 2. Overflow simply wraps.
std::uint64_t subgraph_membership_hash(const DiagramGraph& graph) {
    std::uint64_t hash = 0;
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        for (std::uint32_t member : sub.members) {
            hash += mix64(std::uint64_t{sub.id} + std::uint64_t{member} * 0x9E3779B97F4A7C15ull);
        }
    }
    return hash;
}

namespace {

// One ext/avoid router with what was added to it.
struct RouterSession {
    // Owns the libavoid objects; the maps below hold plain pointers to them and must not outlive
    // it.
    std::unique_ptr<Avoid::Router> router;
    // By node id, with a subgraph's frame stored under its container node's id.
    std::unordered_map<std::uint32_t, AvoidShapeEntry> shapes;
    std::unordered_map<std::uint32_t, Avoid::ConnRef*> connectors;

    RouterSession() : router(std::make_unique<Avoid::Router>(Avoid::OrthogonalRouting)) {
        apply_routing_parameters(*router, avoid_routing_params);
    }
    // A moved-from session has a null router, which makes clear in its destructor do nothing.
    RouterSession(RouterSession&&) = default;
    RouterSession& operator=(RouterSession&&) = default;
    ~RouterSession() { clear(); }

    // Connectors go before the shapes they end on.
    void clear() {
        if (!router) return;
        for (auto& [id, connector] : connectors) router->deleteConnector(connector);
        connectors.clear();
        for (auto& [id, entry] : shapes) router->deleteShape(entry.ref.shape);
        shapes.clear();
    }

    // The first box for an id wins, and later calls change nothing. Without the check a repeated
    // id would leave a second obstacle in the router that no map entry leads to.
    void add_shape(std::uint32_t id, const ui2::Rect& box) {
        if (!shapes.contains(id)) shapes.emplace(id, make_node_shape(*router, box));
    }
};

// The main router together with one subrouter for each subgraph that has inner edges. An edge
// listed in edge_subgraph is solved in that subgraph's router, any other in the main one.
struct MainSession : RouterSession {
    std::unordered_map<std::uint32_t, std::uint32_t> container_by_subgraph;
    std::unordered_map<std::uint32_t, std::uint32_t> subgraph_by_container;
    std::map<std::uint32_t, RouterSession> subrouters;  // by subgraph, solved in id order
    std::unordered_map<std::uint32_t, std::uint32_t> edge_subgraph;

    // The subrouters clear themselves here, before the base destructor clears the main router.
    ~MainSession() {
        subrouters.clear();
        edge_subgraph.clear();
    }

    // Null is a normal answer: invisible edges, plain self-loops and edges with an end that has no
    // shape never get a connector.
    Avoid::ConnRef* find_connector(std::uint32_t edge_id) const {
        if (auto it = connectors.find(edge_id); it != connectors.end()) return it->second;
        auto sub = edge_subgraph.find(edge_id);
        if (sub == edge_subgraph.end()) return nullptr;
        auto router_it = subrouters.find(sub->second);
        if (router_it == subrouters.end()) return nullptr;
        auto it = router_it->second.connectors.find(edge_id);
        return it != router_it->second.connectors.end() ? it->second : nullptr;
    }

    // An edge without a subgraph is answered with the main session even when it has no connector
    // there, so the caller still has to look the edge up.
    RouterSession* session_of_edge(std::uint32_t edge_id) {
        auto sub = edge_subgraph.find(edge_id);
        if (sub == edge_subgraph.end()) return this;
        auto it = subrouters.find(sub->second);
        return it != subrouters.end() ? &it->second : nullptr;
    }

    void solve() {
        // libavoid queues added shapes, moves and new endpoints until the transaction is
        // processed. Routes read before this call would not reflect them.
        router->processTransaction();
        for (auto& [id, sub] : subrouters) sub.router->processTransaction();
    }
};

void connect_edge(RouterSession& session, const DiagramEdge& edge, AvoidShapeEntry& source, AvoidShapeEntry& target,
                  const DiagramGraph& graph, const LayoutResult& boxes) {
    Avoid::ConnRef* connector = nullptr;
    // Both ends refer to the same entry only for a self-loop, and build lets only loops with a
    // port come this far. The router takes charge of the new connector, which is why clear deletes
    // it through the router.
    if (&source != &target) {
        connector = new Avoid::ConnRef(session.router.get(), connection_end_for(source, edge.source_port),
                                       connection_end_for(target, edge.target_port));
    } else {
        const LoopStubs stubs = ported_self_loop(edge, graph, boxes);
        // With no room for stubs the edge stays without a connector, and route_edge finds none for
        // it.
        if (!stubs.found) return;
        const auto [from, to] = loop_stub_ends(stubs);
        connector = new Avoid::ConnRef(session.router.get(), from, to);
    }
    session.connectors[edge.id] = connector;
}

// Everything inside the subgraph at any depth, except its own frame: nested
// frames under their container node's id and member nodes under theirs.
void populate_subrouter(std::uint32_t subgraph_id, const DiagramGraph& graph, const LayoutResult& boxes,
                        const MainSession& main, RouterSession& session) {
    // Subgraphs know only their parent, so the downward links are collected once for the walk
    // below.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> children;
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        if (sub.parent_id != 0) children[sub.parent_id].push_back(sub.id);
    }
    std::vector<std::uint32_t> pending{subgraph_id};
    // Stops the walk from entering a subgraph twice, which a cycle of parents would otherwise
    // cause without end.
    std::unordered_set<std::uint32_t> seen{subgraph_id};
    while (!pending.empty()) {
        const std::uint32_t current = pending.back();
        pending.pop_back();
        const std::vector<std::uint32_t>* kids = nullptr;
        if (auto it = children.find(current); it != children.end()) kids = &it->second;
        if (kids != nullptr) {
            for (std::uint32_t child : *kids) {
                auto container = main.container_by_subgraph.find(child);
                auto frame = boxes.subgraph_boxes.find(child);
                // A frame needs both a container node, whose id it is stored under, and a box. The
                // walk goes on into the child even if either is missing.
                if (container != main.container_by_subgraph.end() && frame != boxes.subgraph_boxes.end()) {
                    session.add_shape(container->second, frame->second);
                }
            }
        }
        if (const DiagramSubgraph* sub = graph.find_subgraph(current)) {
            for (std::uint32_t member : sub->members) {
                const DiagramNode* node = graph.find_node(member);
                // Containers are skipped because their frames come in through the child lists
                // above, and bars never become shapes.
                if (node == nullptr || node->shape == model::NodeShape::Bar || is_container(member, graph)) continue;
                if (std::optional<ui2::Rect> box = node_box(member, boxes)) session.add_shape(member, *box);
            }
        }
        if (kids != nullptr) {
            // Pushed in reverse because the stack hands back the last one first: children 4 and 7
            // go in as 7, 4 and are visited as 4, 7.
            for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
                if (seen.insert(*it).second) pending.push_back(*it);
            }
        }
    }
}

// Nudging may shift the segment that meets a shape, which would take it off its pinned port. The
// option holds for a whole router, so the first ported edge decides and the search can stop.
void turn_off_nudging_at_ported_shapes(RouterSession& session, const DiagramGraph& graph) {
    for (const auto& [edge_id, connector] : session.connectors) {
        const DiagramEdge* edge = graph.find_edge(edge_id);
        if (edge != nullptr && has_port(*edge)) {
            session.router->setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, false);
            return;
        }
    }
}

// Each plain self-loop's place among its node's plain self-loops.
std::unordered_map<std::uint32_t, std::uint32_t> loop_indices(const DiagramGraph& graph) {
    std::unordered_map<std::uint32_t, std::uint32_t> per_node;
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.from == edge.to) index[edge.id] = per_node[edge.from]++;
    }
    return index;
}

void write_collected(RouteMap& routes, LayoutResult& result) {
    for (auto& [id, route] : routes) {
        // An empty route means no route was made, and whatever the result already holds for that
        // edge is kept.
        if (!route.empty()) result.edge_routes[id] = std::move(route);
    }
}

}  // namespace

struct LibavoidEdgeRouter::Session {
    // Null after a teardown, and also in a live session for a graph without nodes.
    std::unique_ptr<MainSession> main;
    std::uint64_t membership_hash = 0;
    // The boxes the shapes were built from, kept up to date by follow_moves. write_routes relies
    // on them rather than on the caller's boxes.
    LayoutResult layout;
    std::uint64_t plain_node_count = 0;
    std::uint64_t edge_signature = 0;
    float loop_size = 20.0f;
    // Set only when a build has succeeded, and cleared when a later solve throws.
    bool live = false;
    bool has_bar_node = false;
    bool nested_routing = false;

    // Leaves nested_routing and loop_size alone: the constructor sets the first once, and
    // route_all sets the second anew right after the teardown.
    void teardown() {
        main.reset();
        layout = LayoutResult{};
        plain_node_count = 0;
        edge_signature = 0;
        membership_hash = 0;
        live = false;
        has_bar_node = false;
    }

    // Boxes are left out on purpose of the comparison, since moved nodes are what a session is
    // kept for. A difference in the node count, the memberships or the edges means that route_all
    // is needed again.
    bool matches(const DiagramGraph& graph) const {
        return plain_node_count == count_plain_nodes(graph) && membership_hash == subgraph_membership_hash(graph) &&
               edge_signature == edge_topology_signature(graph);
    }

    // Finds the main router's shape for an edge end. A subgraph's frame joins the main router only
    // here, when an edge first ends on its container and nested routing is on, so frames no such
    // edge needs do not become obstacles. Null means no shape can be had, and the edge gets no
    // connector.
    AvoidShapeEntry* endpoint_shape(std::uint32_t node_id) {
        if (auto it = main->shapes.find(node_id); it != main->shapes.end()) return &it->second;
        if (!nested_routing) return nullptr;
        auto sub = main->subgraph_by_container.find(node_id);
        if (sub == main->subgraph_by_container.end()) return nullptr;
        auto frame = layout.subgraph_boxes.find(sub->second);
        if (frame == layout.subgraph_boxes.end()) return nullptr;
        main->add_shape(node_id, frame->second);
        return &main->shapes.at(node_id);
    }

    void build(const DiagramGraph& graph);
    Route route_edge(const DiagramEdge& edge, const DiagramGraph& graph, const LayoutResult& boxes,
                     std::uint32_t loop_index, std::optional<LayoutResult>& scratch) const;
    Route route_skipped_container_edge(const DiagramEdge& edge, const DiagramGraph& graph,
                                       const LayoutResult& boxes, std::optional<LayoutResult>& scratch) const;
    void move_node_shape(std::uint32_t node_id, AvoidShapeEntry& entry, RouterSession& session,
                         const LayoutResult& result) const;
    void follow_moves(const std::unordered_set<std::uint32_t>& moved_nodes, const LayoutResult& result);
};

// The order matters. The container maps come first because filling subrouters and finding end
// shapes read them, then the subrouters with all their shapes, then the connectors, then the
// nudging option, which depends on the connectors. One solve at the end handles everything
// together.
void LibavoidEdgeRouter::Session::build(const DiagramGraph& graph) {
    main = std::make_unique<MainSession>();
    for (const DiagramNode& node : graph.nodes) {
        const std::uint32_t sub = proxied_subgraph_id(node.id, graph);
        if (sub != 0) {
            main->container_by_subgraph[sub] = node.id;
            main->subgraph_by_container[node.id] = sub;
        } else if (node.shape != model::NodeShape::Bar) {
            if (std::optional<ui2::Rect> box = node_box(node.id, layout)) main->add_shape(node.id, *box);
        }
    }

    if (nested_routing) {
        const NodeSubgraphMap membership = node_subgraph_map(graph);
        for (const DiagramEdge& edge : graph.edges) {
            if (is_invisible(edge) || is_plain_self_loop(edge)) continue;
            SubgraphSet candidates;
            for (const auto& [sub, container] : main->container_by_subgraph) {
                // Enclosing subgraphs all qualify as well, so for ends in a subgraph nested in
                // another both are candidates and the deepest is taken. That keeps the edge's
                // router down to the shapes of the closest group.
                if (subgraph_contains_both(edge.from, edge.to, sub, membership, graph)) candidates.insert(sub);
            }
            if (candidates.empty()) continue;
            const std::uint32_t sub = deepest_subgraph(candidates, graph);
            main->edge_subgraph[edge.id] = sub;
            if (!main->subrouters.contains(sub)) {
                RouterSession& session = main->subrouters.emplace(sub, RouterSession{}).first->second;
                populate_subrouter(sub, graph, layout, *main, session);
            }
        }
    }

    for (const DiagramEdge& edge : graph.edges) {
        if (is_invisible(edge) || edge.unrouted != 0 || is_plain_self_loop(edge)) continue;
        // An end that is the frame around the other end gives no ordinary route between shapes.
        // Such edges are drawn later by route_skipped_container_edge.
        if (edge_enters_own_subgraph(edge, graph)) continue;
        if (auto sub = main->edge_subgraph.find(edge.id); sub != main->edge_subgraph.end()) {
            RouterSession& session = main->subrouters.at(sub->second);
            auto source = session.shapes.find(edge.from);
            auto target = session.shapes.find(edge.to);
            if (source != session.shapes.end() && target != session.shapes.end()) {
                connect_edge(session, edge, source->second, target->second, graph, layout);
                continue;
            }
            // One of the ends has no shape in the subrouter, so the edge falls back to the main
            // router. Its entry has to go, or later lookups would search the subrouter for it.
            main->edge_subgraph.erase(sub);
        }
        AvoidShapeEntry* source = endpoint_shape(edge.from);
        // This call may insert into the map that source points into. The pointer stays good, since
        // an unordered_map does not move its elements when it grows.
        AvoidShapeEntry* target = endpoint_shape(edge.to);
        if (source != nullptr && target != nullptr) connect_edge(*main, edge, *source, *target, graph, layout);
    }

    // Has to follow the connectors, which tell whether a port is in use, and precede the solve,
    // which reads the option.
    turn_off_nudging_at_ported_shapes(*main, graph);
    for (auto& [id, session] : main->subrouters) turn_off_nudging_at_ported_shapes(session, graph);
    main->solve();
}

Route LibavoidEdgeRouter::Session::route_skipped_container_edge(const DiagramEdge& edge, const DiagramGraph& graph,
                                                                const LayoutResult& boxes,
                                                                std::optional<LayoutResult>& scratch) const {
    // Only edges on containers are drawn directly here. Any other edge without a connector returns
    // empty, so its stored route is left alone.
    if (!is_container(edge.from, graph) && !is_container(edge.to, graph)) return {};
    // With nested routing frames are shapes of their own, so only an edge into its own subgraph
    // still needs the direct route.
    if (nested_routing && !edge_enters_own_subgraph(edge, graph)) return {};
    if (edge.from == edge.to) return self_loop_route_for_node(edge.from, graph, boxes, 0, loop_size);
    // Filled on first use and shared by the edges of one pass, so the boxes are copied at most
    // once and not at all when no edge needs them.
    if (!scratch) {
        // The boxes alone: a direct route keeps clear of no earlier route.
        scratch.emplace();
        scratch->nodes = boxes.nodes;
        scratch->subgraph_boxes = boxes.subgraph_boxes;
    }
    if (!route_edge_fallback(graph, *scratch, edge)) return {};
    Route route = std::move(scratch->edge_routes[edge.id]);
    scratch->edge_routes.clear();
    return route;
}

// Makes the final route of one edge from the solved session. The boxes must be those the routers
// were last solved with, because stubs and end fitting are worked out from them again. An empty
// route means there is nothing to write.
Route LibavoidEdgeRouter::Session::route_edge(const DiagramEdge& edge, const DiagramGraph& graph,
                                              const LayoutResult& boxes, std::uint32_t loop_index,
                                              std::optional<LayoutResult>& scratch) const {
    if (is_invisible(edge)) return {};
    if (is_plain_self_loop(edge)) return self_loop_route_for_node(edge.from, graph, boxes, loop_index, loop_size);
    Avoid::ConnRef* connector = main->find_connector(edge.id);
    if (connector == nullptr) return route_skipped_container_edge(edge, graph, boxes, scratch);
    Route points = route_points(connector->displayRoute());
    if (edge.from == edge.to) {
        const LoopStubs stubs = ported_self_loop(edge, graph, boxes);
        // The connector covers only the way between the stub ends, so the stubs have to be joined
        // on before the ends are fitted to the node's outline.
        if (stubs.found) attach_loop_stubs(points, stubs);
    }
    fit_edge_route_ends(graph, boxes, edge, points);
    return points;
}

void LibavoidEdgeRouter::Session::move_node_shape(std::uint32_t node_id, AvoidShapeEntry& entry,
                                                  RouterSession& session, const LayoutResult& result) const {
    // A container's shape follows the subgraph's frame in the result, not the node's own box.
    if (auto sub = main->subgraph_by_container.find(node_id); sub != main->subgraph_by_container.end()) {
        auto frame = result.subgraph_boxes.find(sub->second);
        if (frame == result.subgraph_boxes.end()) return;
        const ui2::Rect& b = frame->second;
        // The shape's present bounds without any margin. libavoid stores doubles, so they are cast
        // back to float before the exact comparison, and a frame that has not changed is not
        // queued as a move.
        const Avoid::Box now = entry.ref.shape->polygon().offsetBoundingBox(0.0);
        if (static_cast<float>(now.min.x) == b.x && static_cast<float>(now.min.y) == b.y &&
            static_cast<float>(now.max.x) == b.x + b.width && static_cast<float>(now.max.y) == b.y + b.height) {
            return;
        }
        session.router->moveShape(entry.ref.shape, avoid_rectangle(b));
        return;
    }
    const std::optional<ui2::Rect> box = node_box(node_id, result);
    // Only queues the move; the routes change at the next solve.
    if (box) session.router->moveShape(entry.ref.shape, avoid_rectangle(*box));
}

// The stored boxes follow the moved nodes, so that a later full write fits
// ends and draws loops where the nodes are now.
void LibavoidEdgeRouter::Session::follow_moves(const std::unordered_set<std::uint32_t>& moved_nodes,
                                               const LayoutResult& result) {
    for (std::uint32_t id : moved_nodes) {
        if (auto it = result.nodes.find(id); it != result.nodes.end()) layout.nodes[id] = it->second;
        if (auto sub = main->subgraph_by_container.find(id); sub != main->subgraph_by_container.end()) {
            if (auto frame = result.subgraph_boxes.find(sub->second); frame != result.subgraph_boxes.end()) {
                layout.subgraph_boxes[sub->second] = frame->second;
            }
        }
    }
}

LibavoidEdgeRouter::LibavoidEdgeRouter(const RouterSelection& selection) : session_(std::make_unique<Session>()) {
    session_->nested_routing = selection.nested_routing;
}

LibavoidEdgeRouter::~LibavoidEdgeRouter() {
    if (session_) session_->teardown();
}

// Builds and solves a new session but writes no routes. Success shows in has_session, and the
// routes are fetched with write_routes. An earlier session is dropped first, even if the new build
// then fails.
void LibavoidEdgeRouter::route_all(const DiagramGraph& graph, const LayoutResult& result, const LayoutConfig& config) {
    Session& s = *session_;
    s.teardown();
    s.loop_size = config.loop_size;
    s.layout.nodes = result.nodes;
    s.layout.edge_routes = result.edge_routes;
    s.layout.subgraph_boxes = result.subgraph_boxes;
    s.layout.laid_out = result.laid_out;
    if (graph.nodes.empty()) {
        // An empty graph counts as success, with no router to ask.
        s.live = true;
        return;
    }
    s.has_bar_node = graph.has_bar_node();
    s.membership_hash = subgraph_membership_hash(graph);
    s.plain_node_count = count_plain_nodes(graph);
    s.edge_signature = edge_topology_signature(graph);
    try {
        s.build(graph);
    } catch (const std::exception&) {
        // Input the library refuses (too large a scene, non-finite boxes):
        // no session, so the caller routes by other means.
        s.teardown();
        return;
    }
    s.live = true;
}

// Returns false, with the result's routes untouched, when there is no live session, a bar node is
// present, the graph has changed in structure or the library throws. The caller must then route
// anew. On true, the boxes in the result have been taken over into the session.
bool LibavoidEdgeRouter::reroute_edges(const DiagramGraph& graph, LayoutResult& result,
                                       const std::unordered_set<std::uint32_t>& moved_nodes, bool all_edges,
                                       bool /*incremental*/) {
    Session& s = *session_;
    if (!s.live || s.has_bar_node || graph.has_bar_node()) return false;
    if (!s.matches(graph)) return false;
    if (!s.main) return true;

    try {
        for (std::uint32_t id : moved_nodes) {
            if (auto it = s.main->shapes.find(id); it != s.main->shapes.end()) {
                s.move_node_shape(id, it->second, *s.main, result);
            }
        }
        // A node can be a shape in several routers at once: the main one and the subrouter of each
        // subgraph around it. All of them have to move, or some edges would still avoid the old
        // place.
        for (auto& [sub, session] : s.main->subrouters) {
            for (std::uint32_t id : moved_nodes) {
                if (auto it = session.shapes.find(id); it != session.shapes.end()) {
                    s.move_node_shape(id, it->second, session, result);
                }
            }
        }
        for (const DiagramEdge& edge : graph.edges) {
            // Ported loops end on free points, which do not travel with the shape as pins do.
            // Their stubs are planned again for the new boxes and the connector's ends set to
            // match.
            if (edge.from != edge.to || !has_port(edge)) continue;
            const LoopStubs stubs = ported_self_loop(edge, graph, result);
            if (!stubs.found) continue;
            RouterSession* session = s.main->session_of_edge(edge.id);
            if (session == nullptr) continue;
            auto it = session->connectors.find(edge.id);
            if (it == session->connectors.end()) continue;
            const auto [from, to] = loop_stub_ends(stubs);
            it->second->setSourceEndpoint(from);
            it->second->setDestEndpoint(to);
        }
        s.main->solve();
    } catch (const std::exception&) {
        // Some shapes may have moved and others not, so the session is unusable until route_all
        // builds a new one.
        s.live = false;
        return false;
    }
    // Done only after a successful solve, so that the stored boxes agree with the solved routes.
    s.follow_moves(moved_nodes, result);

    const auto loops = loop_indices(graph);
    std::optional<LayoutResult> scratch;
    RouteMap routes;
    routes.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) {
        // The solve covers all edges, but unless all_edges is set only those with a moved end are
        // written. If node 3 moved, the edge from 3 to 5 gets its new route while the one from 5
        // to 6 keeps the old.
        if (!all_edges && !moved_nodes.contains(edge.from) && !moved_nodes.contains(edge.to)) continue;
        auto loop = loops.find(edge.id);
        routes[edge.id] = s.route_edge(edge, graph, result, loop != loops.end() ? loop->second : 0, scratch);
    }
    write_collected(routes, result);
    return true;
}

bool LibavoidEdgeRouter::has_session() const { return session_->live; }

// Writes the routes of the last solve, using the session's own boxes, so it also works after
// reroute_edges. The graph must still be the one the session was built for. False means no live
// session or a graph with bar nodes, which this router does not serve.
bool LibavoidEdgeRouter::write_routes(const DiagramGraph& graph, LayoutResult& result) {
    const Session& s = *session_;
    if (!s.live || s.has_bar_node) return false;
    if (!s.main) return true;
    const auto loops = loop_indices(graph);
    std::optional<LayoutResult> scratch;
    RouteMap routes;
    routes.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) {
        auto loop = loops.find(edge.id);
        routes[edge.id] = s.route_edge(edge, graph, s.layout, loop != loops.end() ? loop->second : 0, scratch);
    }
    write_collected(routes, result);
    return true;
}

}  // namespace diagram::layout
