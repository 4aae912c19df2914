/*
 * Checks how icon names written inside flowchart labels are treated: a known icon stays in the
 * label text, an unknown one is cut out along with its spacing and reported as a warning. The
 * first two tests read text straight into a graph and run resolve_label_icons on it by hand. The
 * last goes through read_and_adopt_text, where the cleaned graph and the document built beside it
 * can be compared.
 */
#include "app/reading/label_icons.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reading/read_text.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;

// A failed reading is recorded with the text that caused it, but the graph is still returned,
// because the fatal ASSERT macros cannot be used in a function that returns a value. The explicit
// move is needed because a member of a local is not moved implicitly on return.
diagram::DiagramGraph read_graph(const std::string& text) {
    auto parsed = diagram::parser::flowchart::read_flowchart(text, 0, "");
    EXPECT_TRUE(diagram::parser::flowchart::flowchart_reading_ok(parsed)) << text;
    return std::move(parsed.graph);
}

// Returns a reference into the graph, so the graph must outlive the result. The static empty
// string gives a missing node something valid to refer to after the failure has been recorded.
const std::string& label_of(const diagram::DiagramGraph& graph, std::string_view name) {
    static const std::string none;
    const diagram::DiagramNode* node = graph.find_node_by_name(name);
    EXPECT_NE(node, nullptr) << name;
    return node != nullptr ? node->label : none;
}

TEST(LabelIcons, UnknownIconsLeaveTheLabelWithTheirSpaceKnownOnesStay) {
    const std::string text =
        "flowchart TD\n"
        "  A[fa:fa-user Customer] --> B[fab:fa-github Open an issue]\n"
        "  C[Call fa:fa-nosuchicon] -->|fab:fa-github via| D[fab:fa-github]\n"
        "  subgraph S [fa:fa-nosuchicon Team]\n"
        "    E[x fa:fa-nosuchicon y]\n"
        "  end\n";
    diagram::DiagramGraph graph = read_graph(text);
    std::vector<ParseError> diagnostics;
    resolve_label_icons(graph, text, &diagnostics);
    EXPECT_EQ(label_of(graph, "A"), "fa:fa-user Customer");
    EXPECT_EQ(label_of(graph, "B"), "Open an issue");
    EXPECT_EQ(label_of(graph, "C"), "Call");
    EXPECT_EQ(label_of(graph, "D"), "");
    EXPECT_EQ(label_of(graph, "E"), "x y");
    // Edge 0 is A to B and edge 1 is C to D, so index 1 is the edge whose label carried an icon.
    ASSERT_EQ(graph.edges.size(), 2u);
    EXPECT_EQ(graph.edges[1].label, "via");
    ASSERT_EQ(graph.subgraphs.size(), 1u);
    EXPECT_EQ(graph.subgraphs[0].label, "Team");

    std::vector<std::pair<std::int32_t, std::string>> warnings;
    for (const ParseError& e : diagnostics) {
        EXPECT_EQ(e.severity, diagram::parser::Severity::Warning);
        EXPECT_EQ(e.kind, diagram::parser::ParseErrorKind::Unsupported);
        warnings.emplace_back(e.line, e.message);
    }
    const auto unknown = [](const char* written) {
        return "no icon is known for '" + std::string(written) + "': it is left out of the label";
    };
    EXPECT_EQ(warnings, (std::vector<std::pair<std::int32_t, std::string>>{
                            {2, unknown("fab:fa-github")},
                            {3, unknown("fa:fa-nosuchicon")},
                            {3, unknown("fab:fa-github")},
                            {5, unknown("fa:fa-nosuchicon")},
                            {3, unknown("fab:fa-github")},
                            {4, unknown("fa:fa-nosuchicon")},
                        }));
}

TEST(LabelIcons, WithoutDiagnosticsTheLabelsAreStillCleared) {
    diagram::DiagramGraph graph = read_graph("flowchart TD\n  A[fab:fa-github Repo]\n");
    // Neither the source text nor a list for warnings is supplied, so the cleaning of labels must
    // not depend on either.
    resolve_label_icons(graph, {}, nullptr);
    EXPECT_EQ(label_of(graph, "A"), "Repo");
}

TEST(LabelIcons, TheReadingWarnsAndTheDocumentKeepsTheNames) {
    std::mt19937 random(7);
    const TextReading reading = read_and_adopt_text("flowchart TD\n  A[fab:fa-github Repo] --> B[fa:fa-user Me]\n",
                                                    "doc.mmd", {}, random, {});
    ASSERT_TRUE(reading.graph);
    EXPECT_EQ(label_of(reading.graph->graph, "A"), "Repo");
    EXPECT_EQ(label_of(reading.graph->graph, "B"), "fa:fa-user Me");
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(reading.diagnostics[0].line, 2);
    ASSERT_TRUE(reading.document);
    // The graph label has lost the icon, yet the document element must still carry the full
    // written name, so cleaning may touch the graph only.
    std::vector<std::string> names;
    for (const auto& e : reading.document->elements()) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "fab:fa-github Repo"), names.end());
}

}  // namespace
}  // namespace app
