/*
 * Follows PlantUML component text to a document and the graph kept beside it. The route tests go
 * through read_and_adopt_text and cover a diagram with a package, a clash of names and a diagram
 * with nothing to draw. The ordering test calls the component reader directly and passes its graph
 * and element lines to component_written_order.
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/plantuml/component_reader.hpp"
#include "model/canonical_document.hpp"

namespace app {
namespace {

using diagram::DiagramType;

const diagram::parser::IncludeResolver kNoIncludes;

TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "shop.puml", ReadingOptions{}, random, kNoIncludes);
}

TEST(PlantumlComponentRoute, ComponentTextBecomesADocumentWithItsGraph) {
    const TextReading reading = read(
        "@startuml\n"
        "skinparam shadowing false\n"
        "package Shop {\n"
        "  [Cart]\n"
        "}\n"
        "[Cart] --> Orders : stores\n"
        "@enduml\n");
    EXPECT_EQ(reading.kind, DiagramType::PlantumlComponent);
    EXPECT_TRUE(reading.diagnostics.empty());
    ASSERT_TRUE(reading.document);
    ASSERT_TRUE(reading.graph);
    // Cart is written twice but is one node, Orders comes from the arrow alone, and the package is
    // not counted among the nodes.
    EXPECT_EQ(reading.graph->graph.nodes.size(), 2u);
    const model::View& view = reading.document->views().front();
    ASSERT_EQ(view.raw_directives.size(), 1u);
    EXPECT_EQ(view.raw_directives[0].text, "skinparam shadowing false");
    EXPECT_EQ(reading.element_lines.at(3), "Cart");
    // The entry for a relationship here is its statement key, not a pair of names joined by an
    // arrow.
    EXPECT_EQ(reading.relationship_lines.at(5), "@relation:0");
}

TEST(PlantumlComponentRoute, AnErrorOrAnEmptyDiagramGivesNoDocument) {
    // The first text declares X as two different kinds of element; the second is well formed but
    // holds nothing except a title. Neither may produce a document.
    for (const char* text : {"@startuml\nusecase X\nactor X\n@enduml\n", "@startuml\ntitle Only a title\n@enduml\n"}) {
        const TextReading reading = read(text);
        EXPECT_FALSE(reading.document) << text;
    }
}

// Empty groups stand where they were written; groups with members after
// every node.
TEST(PlantumlComponentRoute, WrittenOrderPlacesEmptyGroupsByTheirLines) {
    struct Row {
        const char* text;
        std::vector<std::string> order;
    };
    // In the first row the empty E stays between A and B. In the second, P has a member and moves
    // behind B, although it was written first. The third has two empty groups in a row and expects
    // F before E, so written order must win over alphabetical order.
    const Row rows[] = {
        {"@startuml\n[A]\npackage E\n[B]\n@enduml\n", {"A", "E", "B"}},
        {"@startuml\npackage P {\n[A]\n}\n[B]\n@enduml\n", {"A", "B", "P"}},
        {"@startuml\n[A]\npackage F\npackage E\n[B]\n@enduml\n", {"A", "F", "E", "B"}},
    };
    for (const Row& row : rows) {
        const diagram::parser::ParseResult r = diagram::parser::plantuml::read_component_diagram(row.text);
        EXPECT_EQ(component_written_order(r.graph, r.element_lines), row.order) << row.text;
    }
}

}  // namespace
}  // namespace app
