/*
 * Times how long a mixed view takes to refresh its regions and links after one node has been
 * dragged. Four flowchart parts are built by hand with finished layouts, and a document is filled
 * with matching elements and the relationships that link the parts. One node is then moved, and
 * the timed loop refreshes the same state again and again. The parts, the document and the links
 * must agree on element ids, since those strings are what ties them together.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/mixed_refresh.hpp"
#include "diagram/layout/layout_config.hpp"
#include "model/canonical_document.hpp"

namespace {

constexpr int kParts = 4;
constexpr int kNodesPerPart = 100;
constexpr int kLinks = 50;

// Node names such as N7 repeat in every part, so the part number goes into the element id: part 2,
// node 7 gives e2_7.
std::string element_id(int part, int node) { return "e" + std::to_string(part) + "_" + std::to_string(node); }

// A part of kNodesPerPart nodes on a 10 by 10 grid, chained by edges, as a
// rebuild leaves it: the base layout equal to the drawn one.
app::MixedPart make_part(int part, bool all_stored) {
    app::FlowchartFamilyState family;
    app::FlowchartState& state = family.flowchart;
    // A grid is 9 * 130 + 100 = 1270 wide, so a step of 1400 leaves 130 between neighbouring
    // parts.
    const float left = static_cast<float>(part) * 1400.0f;
    for (int i = 0; i < kNodesPerPart; ++i) {
        diagram::DiagramNode node;
        node.name = "N" + std::to_string(i);
        const std::uint32_t id = state.graph.add_node(std::move(node));
        state.node_index["N" + std::to_string(i)] = id;
        state.node_elements["N" + std::to_string(i)] = element_id(part, i);
        // Node 23 sits in column 3, row 2, which is 390 right of the part's left edge and 180
        // down.
        const float x = left + static_cast<float>(i % 10) * 130.0f;
        const float y = static_cast<float>(i / 10) * 90.0f;
        state.layout.nodes[id] = diagram::layout::NodeBox{{x, y, 100.0f, 40.0f}, 0};
        if (all_stored) state.overrides.set_position(id, {x, y});
    }
    for (int i = 1; i < kNodesPerPart; ++i) {
        diagram::DiagramEdge edge;
        edge.from = state.node_index.at("N" + std::to_string(i - 1));
        edge.to = state.node_index.at("N" + std::to_string(i));
        const diagram::layout::NodeBox from = state.layout.nodes.at(edge.from);
        const diagram::layout::NodeBox to = state.layout.nodes.at(edge.to);
        const std::uint32_t id = state.graph.add_edge(std::move(edge));
        // The route runs from the bottom centre of one box to the top centre of the next; 50 and
        // 40 are half the width and the full height set above.
        state.layout.edge_routes[id] = {{from.x + 50.0f, from.y + 40.0f}, {to.x + 50.0f, to.y}};
    }
    // Copied only once all boxes and routes are in, or the base layout would lack some of them.
    state.base_layout = state.layout;
    app::MixedPart made{"part" + std::to_string(part), std::move(family), {}};
    app::detail::refresh_region_bounds(made);
    return made;
}

// Range 0: only the moved node holds a stored position, so only its links
// are routed again; 1: every node does, as in a restored view, so all are.
void BM_MixedRefreshAfterOneMove(benchmark::State& state) {
    const bool all_stored = state.range(0) != 0;
    model::CanonicalDocument document;
    model::View view;
    view.id = "mixed";
    view.type = model::ViewType::Mixed;
    app::MixedState mixed;
    for (int part = 0; part < kParts; ++part) {
        mixed.parts.push_back(make_part(part, all_stored));
        for (int i = 0; i < kNodesPerPart; ++i) {
            model::Element element;
            element.id = element_id(part, i);
            element.name = element.id;
            view.element_ids.push_back(element.id);
            document.add_element(std::move(element));
        }
    }
    for (int link = 0; link < kLinks; ++link) {
        const int from_part = link % kParts;
        // The step added to from_part is 1, 2 or 3, never a multiple of 4, so a link always joins
        // two different parts. Link 5 goes from part 1 to (1 + 1 + 2) % 4 = 0.
        const int to_part = (from_part + 1 + link % (kParts - 1)) % kParts;
        model::Relationship relationship;
        relationship.id = "link" + std::to_string(link);
        // Every tenth link starts at node 0. Of those, links 0, 20 and 40 start in part 0, so
        // three links hang on the node that is moved below.
        relationship.source = element_id(from_part, link % 10 == 0 ? 0 : (link * 7) % kNodesPerPart);
        relationship.target = element_id(to_part, (link * 13) % kNodesPerPart);
        view.relationship_ids.push_back(relationship.id);
        app::MixedLink drawn;
        drawn.id = relationship.id;
        drawn.points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        mixed.links.push_back(std::move(drawn));
        document.add_relationship(std::move(relationship));
    }
    document.add_view(std::move(view));

    // The drag: the first node of the first part, an end of several links.
    app::FlowchartState& moved = *app::graph_state_part(mixed.parts[0].state);
    const std::uint32_t node = moved.node_index.at("N0");
    diagram::layout::NodeBox& box = moved.layout.nodes.at(node);
    box.x += 35.0f;
    box.y -= 120.0f;
    // The box goes from (0, 0) to (35, -120) and the same point is stored as an override, while
    // base_layout keeps the old place.
    moved.overrides.set_position(node, {box.x, box.y});

    const diagram::layout::LayoutConfig config;
    // The inputs hold the addresses of the document and the configuration, so both must outlive
    // the loop.
    app::detail::MixedRefreshInputs inputs;
    inputs.document = &document;
    inputs.layout_config = &config;
    inputs.view_id = "mixed";
    for (auto _ : state) {
        // Nothing is restored between iterations, so from the second one on the links start from
        // the result of the previous refresh.
        app::detail::refresh_mixed_regions(mixed, inputs);
        benchmark::DoNotOptimize(mixed.links.data());
    }
    state.SetLabel(std::to_string(mixed.links.size()) + " links");
}
BENCHMARK(BM_MixedRefreshAfterOneMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
