/*
 * Passes fence text to build_fence_result and checks the kind, title, state and diagnostics that
 * come back. The tests use a .yaml path for canonical text and .mmd for Mermaid. State index 0
 * goes with the results that have nothing to draw, whether the text failed or its kind has no
 * view.
 */
#include "app/markdown/fence_build.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace app {
namespace {

using diagram::DiagramType;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// The snapshot holds just a pointer to the kernels, so they have to outlive it. As a static they
// are made on the first call and shared by the later ones.
FenceBuildResult build(const std::string& text, const std::string& path) {
    static pipeline::LayoutKernels kernels = pipeline::make_layout_kernels();
    FenceBuildSnapshot snapshot;
    snapshot.inputs.kernels = &kernels;
    return build_fence_result(text, path, snapshot, diagram::layout::LayoutConfig{});
}

TEST(FenceBuild, CanonicalTextThatCannotBeDrawn) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // empty: the parser's own
    };
    const Case cases[] = {
        {"not yaml", "korvane_document: diagram\n  - : [\n", ""},
        {"no views", "korvane_document: diagram\nelements: []\n", "canonical document has no view"},
    };
    for (const Case& c : cases) {
        const FenceBuildResult r = build(c.text, "fence.yaml");
        // Stops before diagnostics[0] is read if the list is empty.
        ASSERT_EQ(r.diagnostics.size(), 1u) << c.name;
        const auto& d = r.diagnostics[0];
        EXPECT_EQ(d.line, 0) << c.name;
        EXPECT_EQ(d.severity, Severity::Error) << c.name;
        EXPECT_EQ(d.kind, ParseErrorKind::Syntax) << c.name;
        EXPECT_FALSE(d.message.empty()) << c.name;
        // For the parser's own errors the wording is left open; it just has to be there.
        if (!c.message.empty()) {
            EXPECT_EQ(d.message, c.message) << c.name;
        }
        EXPECT_EQ(r.state.index(), 0u) << c.name;
    }
}

TEST(FenceBuild, MermaidFlowchartIsLaidOut) {
    const FenceBuildResult r = build("flowchart LR\n  a --> b\n", "fence.mmd");
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.kind, DiagramType::Flowchart);
    EXPECT_FALSE(r.layout_failure.has_value()) << r.layout_failure.value_or(LayoutFailure{}).message;
    EXPECT_EQ(diagram_state_index(r.state), DiagramStateIndex::flowchart_family);
}

TEST(FenceBuild, GanttFencesGiveTheGanttState) {
    struct Case {
        std::string text;
        std::string path;
        DiagramType kind;
    };
    const Case cases[] = {
        {"gantt\n  title Plan\n  dateFormat YYYY-MM-DD\n  section S\n  Task :t1, 2024-01-01, 3d\n", "fence.mmd",
         DiagramType::Gantt},
    };
    for (const Case& c : cases) {
        const FenceBuildResult r = build(c.text, c.path);
        EXPECT_EQ(r.kind, c.kind) << c.path;
        ASSERT_EQ(diagram_state_index(r.state), DiagramStateIndex::gantt) << c.path;
        EXPECT_EQ(r.title, "Plan") << c.path;
    }
}

// A pie chart is read and its kind kept, but it gets no state. A caller has to look at the state,
// not the kind, to know whether there is something to draw.
TEST(FenceBuild, KindWithoutViewKeepsTheReading) {
    const FenceBuildResult r = build("pie\n  \"a\": 1\n", "fence.mmd");
    EXPECT_EQ(r.kind, DiagramType::Pie);
    EXPECT_EQ(r.state.index(), 0u);
}

}  // namespace
}  // namespace app
