/*
 * Checks the choice of a C4 engine mode from the layout engine kind, and what the C4 kernel does
 * to a request that is moved into it. The mode table and the dagre test must agree for each kind
 * listed. The kernel test runs a one-element model through the null engine and then looks at both
 * the result and the request left behind.
 */
#include "layout/routing/c4_kernel.hpp"

#include <gtest/gtest.h>

#include "diagram/c4/c4_model.hpp"
#include "diagram/graph.hpp"
#include "layout/engines/layout_engine.hpp"

namespace {

using diagram::layout::c4_engine_mode;
using diagram::layout::C4EngineMode;
using diagram::layout::is_dagre_kind;

TEST(C4EngineMode, ByEngineKind) {
    // Kinds are given as plain numbers so that values such as -1 and 10 can be tried too; these
    // fall to Layered, as 0 and 9 do.
    const std::pair<int, C4EngineMode> cases[] = {
        {0, C4EngineMode::Layered},    {9, C4EngineMode::Layered},    {-1, C4EngineMode::Layered},
        {10, C4EngineMode::Layered},   {2, C4EngineMode::Elk},        {3, C4EngineMode::Elk},
        {4, C4EngineMode::Elk},        {5, C4EngineMode::Elk},        {6, C4EngineMode::Elk},
        {1, C4EngineMode::NullEngine}, {7, C4EngineMode::NullEngine}, {8, C4EngineMode::NullEngine},
    };
    for (const auto& [kind, mode] : cases) {
        const auto k = static_cast<layout::LayoutEngineKind>(kind);
        EXPECT_EQ(c4_engine_mode(k), mode) << kind;
        // The dagre test must be true for exactly the kinds that map to Layered. A change to one
        // function needs the same change in the other.
        EXPECT_EQ(is_dagre_kind(k), mode == C4EngineMode::Layered) << kind;
    }
}

TEST(C4LayoutKernel, TakesTheFunctionObjectsAndKeepsTheRest) {
    diagram::c4::C4DiagramModel model;
    diagram::c4::C4Element element;
    element.alias = "a";
    model.elements.push_back(element);
    diagram::DiagramGraph graph;
    diagram::DiagramNode node;
    node.name = "a";
    const std::uint32_t id = graph.add_node(std::move(node));

    diagram::layout::c4::C4LayoutRequest request;
    // The request holds plain pointers, so the graph and the model must stay alive until the
    // layout call returns.
    request.graph = &graph;
    request.model = &model;
    // The return type is spelled out to keep the result a reference. Left to deduction, the lambda
    // would try to return the metrics by value.
    request.metrics = [](int size) -> const diagram::layout::ITextMetrics& {
        return diagram::layout::thread_metrics(ui2::text::FontRole::ui, size);
    };
    request.layout_config.metrics_provider = request.metrics;
    request.layout_config.node_spacing = 77.0f;
    const layout::NullLayoutEngine engine;
    const diagram::layout::LayoutResult result = diagram::layout::C4LayoutKernel{}.layout(std::move(request), engine);
    // The request is read after std::move on purpose. The cast itself moves nothing; the kernel
    // empties the two function objects and leaves the spacing and the model pointer as they were.
    EXPECT_FALSE(request.metrics);
    EXPECT_FALSE(request.layout_config.metrics_provider);
    EXPECT_EQ(request.layout_config.node_spacing, 77.0f);
    EXPECT_EQ(request.model, &model);
    // The null engine is enough for the node to get a box in the result.
    EXPECT_TRUE(result.nodes.contains(id));
}

}  // namespace
