/*
 * Follows PlantUML activity text through read_and_adopt_text to a document and its graph. Current
 * syntax and the older (*) syntax both give a document, told apart by a view property that holds
 * the legacy statements. Text that cannot be read gives diagnostics and no document.
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/canonical_document.hpp"

namespace app {
namespace {

using diagram::DiagramType;

const diagram::parser::IncludeResolver kNoIncludes;

TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "cook.puml", ReadingOptions{}, random, kNoIncludes);
}

TEST(PlantumlActivityRoute, ActivityTextBecomesAnActivityView) {
    const TextReading reading = read(
        "@startuml\n"
        "skinparam shadowing false\n"
        "start\n"
        ":Boil;\n"
        "stop\n"
        "@enduml\n");
    EXPECT_EQ(reading.kind, DiagramType::PlantumlActivity);
    EXPECT_TRUE(reading.diagnostics.empty());
    ASSERT_TRUE(reading.document);
    ASSERT_TRUE(reading.graph);
    // start, the action and stop each become a node; the skinparam line does not, and is kept as a
    // raw directive instead.
    EXPECT_EQ(reading.graph->graph.nodes.size(), 3u);
    const model::View& view = reading.document->views().front();
    EXPECT_EQ(model::find_property(view.properties, "puml_subtype"), "activity");
    // An empty value marks the current syntax. The legacy test below relies on the same property
    // being filled.
    EXPECT_TRUE(model::find_property(view.properties, "plantuml_legacy_activity_statements").empty());
    ASSERT_EQ(view.raw_directives.size(), 1u);
    EXPECT_EQ(view.raw_directives[0].text, "skinparam shadowing false");
    EXPECT_EQ(reading.element_lines.at(3), "action_1");
}

TEST(PlantumlActivityRoute, LegacyTextKeepsItsStatements) {
    const TextReading reading = read("@startuml\n(*) --> \"First\"\n\"First\" --> (*)\n@enduml\n");
    ASSERT_TRUE(reading.document);
    const model::View& view = reading.document->views().front();
    EXPECT_FALSE(model::find_property(view.properties, "plantuml_legacy_activity_statements").empty());
}

TEST(PlantumlActivityRoute, AnErrorGivesNoDocument) {
    // This text lacks the @startuml and @enduml lines. The test asks for some diagnostic without
    // fixing its wording.
    const TextReading reading = read("start\n:a;\n");
    EXPECT_FALSE(reading.document);
    EXPECT_FALSE(reading.diagnostics.empty());
}

}  // namespace
}  // namespace app
