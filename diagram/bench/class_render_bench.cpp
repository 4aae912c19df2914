/*
 * Measures drawing a large class diagram into a recording instead of a window. ClassBenchScene
 * builds model, graph, layout and the lookup tables between them by hand, so no reader or layout
 * engine takes part. The benchmark then draws that constant scene repeatedly, with one cache and
 * one scratch shared by all passes.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/render/class_render.hpp"
#include "../tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram;

// 1,000 classes of four members on a grid, each related to its right
// neighbour, with a fixture layout.
struct ClassBenchScene {
    // The parts must agree with each other: node_by_name leads from a class id to its graph node,
    // and relation_by_edge from an edge id to an index in model.relations.
    classdiag::ClassDiagramModel model;
    DiagramGraph graph;
    layout::LayoutResult layout;
    std::unordered_map<std::string, std::uint32_t> node_by_name;
    std::unordered_map<std::uint32_t, std::size_t> relation_by_edge;
    classdiag::ClassRenderStyles styles;

    ClassBenchScene() {
        constexpr int kClasses = 1000;
        for (int i = 0; i < kClasses; ++i) {
            classdiag::ClassInfo info("Class" + std::to_string(i));
            for (int m = 0; m < 4; ++m) {
                structure::ClassMemberStructured member;
                member.name = "member" + std::to_string(m);
                member.type = "int";
                member.type_position = structure::TypePosition::After;
                member.visibility = structure::MemberVisibility::Private;
                // Members 0 and 1 are fields, 2 and 3 methods.
                member.is_method = m >= 2;
                info.members.push_back(member);
            }
            DiagramNode node;
            node.name = info.id;
            node.label = info.id;
            const std::uint32_t id = graph.add_node(std::move(node));
            node_by_name[info.id] = id;
            // Forty columns give 25 rows. Boxes are 160 wide at a pitch of 220, which leaves a gap
            // of 60 for the relation.
            const float x = static_cast<float>(i % 40) * 220.0f;
            const float y = static_cast<float>(i / 40) * 200.0f;
            layout.nodes[id] = {x, y, 160.0f, 140.0f, i % 7};
            // Moved last, because the node and the name table above still read info.id.
            model.classes.push_back(std::move(info));
        }
        for (int i = 0; i + 1 < kClasses; ++i) {
            // The last class of a row has no right neighbour, so 975 relations remain: 39 in each
            // of the 25 rows.
            if (i % 40 == 39) continue;
            classdiag::ClassRelation r;
            r.from = model.classes[i].id;
            r.to = model.classes[i + 1].id;
            r.kind = static_cast<classdiag::ClassRelationKind>(i % 11);
            r.multiplicity_to = "0..*";
            // The size before the push is the index of the new relation. Edge ids and indices
            // drift apart at each skipped column: i = 40 makes edge 41 but relation 39.
            relation_by_edge[static_cast<std::uint32_t>(i + 1)] = model.relations.size();
            model.relations.push_back(r);
            DiagramEdge e;
            e.id = static_cast<std::uint32_t>(i + 1);
            e.from = node_by_name[r.from];
            e.to = node_by_name[r.to];
            graph.edges.push_back(e);
            const layout::NodeBox& a = layout.nodes[e.from];
            // Runs straight from the middle of the right side, 70 being half of the height 140, to
            // the left side of the next box at x + 220.
            layout.edge_routes[e.id] = {{a.x + 160.0f, a.y + 70.0f}, {a.x + 220.0f, a.y + 70.0f}};
        }
        // Needs the finished model, so it comes after both loops.
        styles = classdiag::class_render_styles(model);
    }
};

void BM_RenderClassDiagram(benchmark::State& state) {
    const ClassBenchScene scene;
    diagram_test::Recording r;
    // Lives across all passes and is not reset, so later frames may use what earlier ones left in
    // it.
    render::RenderCache cache;
    render::RenderScratch scratch;
    render::ClassRenderConfig config;
    config.scratch = &scratch;
    config.label_layout_cache = &cache;
    const std::vector<std::string> note_keys;
    const render::ClassRenderInputs inputs{scene.model, scene.graph, scene.node_by_name, scene.relation_by_edge,
                                           note_keys, scene.styles, {}, {}};
    for (auto _ : state) {
        // Without this the commands of all passes would pile up in the recording.
        r.clear();
        const render::RenderArgs args{r.context, scene.layout, render::RenderViewport{}, 0, {}, nullptr, nullptr};
        render::render_class_diagram(args, inputs, config, &cache);
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_RenderClassDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
