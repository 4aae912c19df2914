/*
 * Routes edges between nodes whose positions are already fixed, using one libavoid router for the
 * whole input. Placed nodes become obstacle shapes, edges become connectors, and a single
 * transaction computes the paths, which are then copied into slots indexed like the input edges. A
 * self-loop without ports is drawn directly from its box, while one with a port gets planned
 * stubs: libavoid joins the outer ends and the stubs are attached afterwards. A standard exception
 * at any step drops the partial output and yields nullopt.
 */
#include "layout/routing/libavoid_fixed_position_router.hpp"

#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/router_parameters.hpp"

namespace diagram::layout {

namespace {

std::optional<EdgePortPin> port_pin(const std::optional<::layout::EdgePort>& port) {
    if (!port) return std::nullopt;
    return EdgePortPin{port->axis, port->offset};
}

}  // namespace

std::optional<::layout::LayoutOutput> LibavoidFixedPositionRouter::route(
    const ::layout::LayoutInput& input, const ::layout::NodePositions& positions) const {
    ::layout::LayoutOutput out;
    // One slot per input edge, so an edge skipped further down keeps an empty route at its own
    // index.
    out.edge_routes.resize(input.edges.size());
    if (input.nodes.empty() || input.edges.empty()) return out;

    try {
        Avoid::Router router(Avoid::OrthogonalRouting);
        apply_routing_parameters(router, avoid_routing_params);

        std::unordered_map<std::string, ui2::Rect> boxes;
        std::unordered_map<std::string, AvoidShapeEntry> shapes;
        std::vector<std::string> placed;  // node ids in input order
        for (const ::layout::LayoutNode& node : input.nodes) {
            auto at = positions.find(node.id);
            // The first node with a given id wins. A node without a position gets no shape, so
            // edges that touch it are skipped later.
            if (at == positions.end() || boxes.contains(node.id)) continue;
            const ui2::Rect box{at->second.x, at->second.y, node.size.x, node.size.y};
            boxes.emplace(node.id, box);
            placed.push_back(node.id);
            out.nodes[node.id] = ::layout::NodeBox{at->second, node.size};
            shapes.emplace(node.id, make_node_shape(router, box));
        }

        std::unordered_map<std::string, std::uint32_t> loop_count;
        std::vector<std::pair<std::size_t, Avoid::ConnRef*>> connectors;
        std::unordered_map<std::size_t, LoopStubs> loop_exits;
        bool any_port = false;
        for (std::size_t i = 0; i < input.edges.size(); ++i) {
            const ::layout::LayoutEdge& edge = input.edges[i];
            const std::optional<EdgePortPin> source_port = port_pin(edge.source_port);
            const std::optional<EdgePortPin> target_port = port_pin(edge.target_port);
            any_port = any_port || source_port || target_port;
            if (edge.source != edge.target) {
                auto source = shapes.find(edge.source);
                auto target = shapes.find(edge.target);
                if (source == shapes.end() || target == shapes.end()) continue;
                // The router owns the connector and deletes it when it goes out of scope, so the
                // routes must be read before the try block ends.
                auto* connector = new Avoid::ConnRef(&router, connection_end_for(source->second, source_port),
                                                     connection_end_for(target->second, target_port));
                connectors.emplace_back(i, connector);
            } else if (!source_port && !target_port) {
                auto box = boxes.find(edge.source);
                if (box == boxes.end()) continue;
                // Numbers the loops of one node 0, 1, 2 and so on, which lets self_loop_route tell
                // them apart.
                const std::uint32_t k = loop_count[edge.source]++;
                out.edge_routes[i] = self_loop_route(box->second, k, loop_size_);
            } else {
                auto box = boxes.find(edge.source);
                if (box == boxes.end()) continue;
                std::vector<ui2::Rect> others;
                // The loop's own box is left out because its stubs start on that box's border and
                // would count as blocked.
                for (const std::string& id : placed) {
                    if (id != edge.source) others.push_back(boxes.at(id));
                }
                const LoopStubs stubs = plan_loop_stubs(box->second, source_port, target_port, others);
                if (!stubs.found) continue;
                const auto [from, to] = loop_stub_ends(stubs);
                connectors.emplace_back(i, new Avoid::ConnRef(&router, from, to));
                loop_exits.emplace(i, stubs);
            }
        }
        // This option applies to the whole router, so one port turns it off for all connectors;
        // nudging an end segment could move it off its port offset.
        if (any_port) router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, false);
        router.processTransaction();

        for (const auto& [i, connector] : connectors) {
            std::vector<glm::vec2> points = route_points(connector->displayRoute());
            // The router only saw the outer stub ends, so the border points are added here.
            if (auto exits = loop_exits.find(i); exits != loop_exits.end()) attach_loop_stubs(points, exits->second);
            out.edge_routes[i] = std::move(points);
        }
    } catch (const std::exception&) {
        // The caller routes in-house instead.
        return std::nullopt;
    }
    out.size = out.content_size();
    out.status = ::layout::LayoutStatus::complete;
    return out;
}

}  // namespace diagram::layout
