// Generated activity diagrams through the whole tile engine: what every
// layout must keep, whatever the nesting.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "activity_text_generator.hpp"
#include "diagram/plantuml/activity_reader.hpp"
#include "layout/activity/activity_tile.hpp"

namespace {

using diagram::layout::LayoutResult;
using diagram::layout::RoutePoints;

// Half a unit of tolerance, used for route ends on boxes, for straight segments and for boxes that
// touch.
constexpr float kSlack = 0.5f;

// Accepts the inside of the box as well as its outline, since a route may start at a centre.
bool within(glm::vec2 p, const ui2::Rect& r) {
    return p.x >= r.x - kSlack && p.x <= r.x + r.width + kSlack && p.y >= r.y - kSlack &&
           p.y <= r.y + r.height + kSlack;
}

// Every box and route in id order, for comparing runs.
std::string dump(const LayoutResult& result) {
    std::ostringstream out;
    // Copying into sorted maps makes the text depend on ids and values alone, not on the iteration
    // order of the result's containers.
    const std::map<std::uint32_t, diagram::layout::NodeBox> nodes(result.nodes.begin(), result.nodes.end());
    for (const auto& [id, b] : nodes) out << "n" << id << " " << b.x << " " << b.y << " " << b.width << " " << b.height << "\n";
    const std::map<std::uint32_t, RoutePoints> routes(result.edge_routes.begin(), result.edge_routes.end());
    for (const auto& [id, route] : routes) {
        out << "e" << id;
        for (const glm::vec2 p : route) out << " " << p.x << "," << p.y;
        out << "\n";
    }
    return out.str();
}

// Checks rules rather than exact points, over forty seeded diagrams. An ASSERT ends the whole run
// at its first failure, while the EXPECTs go on and collect further ones; the messages carry the
// seed or the text, so a failing diagram can be built again.
TEST(ActivityRoutesGenerated, RoutesAreOrthogonalAndEndOnTheirBoxes) {
    int routed = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const std::string text = activity_routes_test::ActivityTextGenerator(seed).text(40, 4);
        const auto parsed = diagram::parser::plantuml::parse_activity(text);
        const diagram::DiagramGraph& graph = parsed.result.graph;
        // Labels and gotos are drawn as points.
        diagram::layout::ActivityNodeSizes sizes;
        for (const diagram::DiagramNode& node : graph.nodes) {
            // Only jump anchors get an entry; the other nodes are left out of the size map.
            if (diagram::is_jump_anchor(node)) sizes[node.id] = {0, 0};
        }
        const LayoutResult result = diagram::layout::build_activity_tiles(graph, sizes, {});
        // The same input is laid out a second time and must give the same text, which catches
        // results that hang on container order or on state left from the first run.
        ASSERT_EQ(dump(result), dump(diagram::layout::build_activity_tiles(graph, sizes, {}))) << text;

        for (const diagram::DiagramEdge& edge : graph.edges) {
            const auto s = result.nodes.find(edge.from);
            const auto t = result.nodes.find(edge.to);
            // An edge with an unplaced end owes no route. Past this point a route is required,
            // with at least two points.
            if (s == result.nodes.end() || t == result.nodes.end()) continue;
            const auto found = result.edge_routes.find(edge.id);
            ASSERT_NE(found, result.edge_routes.end()) << "edge " << edge.id << " of seed " << seed;
            const RoutePoints& r = found->second;
            ASSERT_GE(r.size(), 2u) << "edge " << edge.id << " of seed " << seed;
            ++routed;
            for (std::size_t i = 0; i < r.size(); ++i) {
                ASSERT_TRUE(std::isfinite(r[i].x) && std::isfinite(r[i].y)) << "seed " << seed;
                // The first point has no predecessor, so segment i runs from point i - 1 to point
                // i.
                if (i == 0) continue;
                // Both flags hold for points less than half a unit apart, so a tiny slanted step
                // passes.
                const bool upright = std::fabs(r[i].x - r[i - 1].x) < kSlack;
                const bool across = std::fabs(r[i].y - r[i - 1].y) < kSlack;
                EXPECT_TRUE(upright || across) << "edge " << edge.id << " segment " << i << " of seed " << seed << "\n"
                                               << text;
            }
            // The description is built only when an expectation fails, because gtest evaluates the
            // streamed message on failure alone.
            const auto about = [&] {
                std::ostringstream o;
                o << "edge " << edge.id << " branch " << int(edge.branch()) << " roles "
                  << int(graph.find_node(edge.from)->activity_role()) << "->"
                  << int(graph.find_node(edge.to)->activity_role()) << " source " << s->second.x << "," << s->second.y
                  << " " << s->second.width << "x" << s->second.height << " target " << t->second.x << ","
                  << t->second.y << " " << t->second.width << "x" << t->second.height << " route";
                for (const glm::vec2 p : r) o << " " << p.x << "," << p.y;
                return o.str();
            };
            EXPECT_TRUE(within(r.front(), s->second)) << "starts off its node, seed " << seed << ": " << about();
            EXPECT_TRUE(within(r.back(), t->second)) << "ends off its node, seed " << seed << ": " << about();
        }
        // No two drawn boxes overlap.
        std::vector<ui2::Rect> boxes;
        for (const auto& [id, b] : result.nodes) {
            // Nodes without an area, such as the jump anchors sized 0 by 0 above, may lie on other
            // boxes and are left out.
            if (b.width > 0 && b.height > 0) boxes.push_back(b);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const ui2::Rect& a = boxes[i];
                const ui2::Rect& b = boxes[j];
                // The slack lets boxes share a border: if a ends at x 100 and b starts there,
                // 100.5 < 100 is false and they do not overlap.
                const bool overlap = a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
                                     a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
                EXPECT_FALSE(overlap) << "seed " << seed << ": " << a.x << "," << a.y << " " << a.width << "x" << a.height
                                      << " and " << b.x << "," << b.y << " " << b.width << "x" << b.height;
            }
        }
    }
    // Guards against passing on nothing, since unplaced edges are skipped: forty diagrams must
    // yield more than ten checked routes each on average.
    EXPECT_GT(routed, 400);
}

}  // namespace
