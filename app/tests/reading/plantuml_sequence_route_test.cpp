/*
 * Follows PlantUML sequence text through read_and_adopt_text to a sequence document. One test
 * checks the view, its kept settings, the nesting of statement keys and the line maps. The other
 * sets a stray block end, which only warns, against a missing @enduml, which is an error and
 * withholds the document. Reports are compared as printed lines through report_lines().
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cli/export_report.hpp"

namespace app {
namespace {

using diagram::DiagramType;

const diagram::parser::IncludeResolver kNoIncludes;

TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "talk.puml", ReadingOptions{}, random, kNoIncludes);
}

std::vector<std::string> report_lines(const TextReading& reading) {
    std::vector<std::string> lines;
    for (const auto& d : reading.diagnostics) lines.push_back(cli::format_diagnostic("talk.puml", d));
    return lines;
}

TEST(PlantumlSequenceRoute, SequenceTextBecomesASequenceDocument) {
    const TextReading reading = read(
        "@startuml\n"
        "' the talk\n"
        "skinparam monochrome true\n"
        "participant Alice\n"
        "Alice -> Bob : hello\n"
        "alt ok\n"
        "  Bob --> Alice\n"
        "end\n"
        "@enduml\n");
    EXPECT_EQ(reading.kind, DiagramType::PlantumlSequence);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // unexpected reports.
    EXPECT_EQ(report_lines(reading), std::vector<std::string>{});
    ASSERT_TRUE(reading.document);
    const model::View& view = reading.document->views().front();
    EXPECT_EQ(view.type, model::ViewType::SequenceDiagram);
    EXPECT_EQ(model::find_property(view.properties, "puml_subtype"), "plantuml");
    ASSERT_EQ(view.raw_directives.size(), 1u);
    // The setting is kept verbatim and marked with its dialect, while the comment line above it
    // leaves no raw directive.
    EXPECT_EQ(view.raw_directives[0].text, "skinparam monochrome true");
    EXPECT_EQ(view.raw_directives[0].dialect, diagram::text::Dialect::plantuml);
    const auto& spans = reading.statement_keys.spans;
    // Key and parent must match on the same span, so a span with the right key under another
    // parent does not pass.
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.key == "@stream:1/1" && s.parent_key == "@stream:1/0"; }));
    EXPECT_EQ(reading.element_lines.at(3), "Alice");
    EXPECT_EQ(reading.element_lines.at(4), "Bob");
}

TEST(PlantumlSequenceRoute, WarningsComeOutAsFileAndLineAndAnErrorKeepsTheDocumentOut) {
    const TextReading warned = read("@startuml\nA -> B\nend\n@enduml\n");
    ASSERT_TRUE(warned.document);
    EXPECT_EQ(report_lines(warned),
              std::vector<std::string>{"talk.puml:3:1: warning: unmatched block delimiter: end [stray-delimiter]"});

    const TextReading open = read("@startuml\nA -> B\n");
    EXPECT_FALSE(open.document);
    // What is missing has no position in the text, so the report carries the file name but neither
    // line nor column.
    EXPECT_EQ(report_lines(open), std::vector<std::string>{"talk.puml: error: missing @enduml [syntax]"});
}

}  // namespace
}  // namespace app
