/*
 * Follows PlantUML state text to a state document with its keys, line maps and reports. Most tests
 * enter through read_and_adopt_text; the one on kept settings calls read_plantuml_text directly
 * with the diagram type already chosen. Incomplete or stray statements give warnings and keep the
 * document, while a state declared in two incompatible ways gives an error and none.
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
    return read_and_adopt_text(text, "machine.puml", ReadingOptions{}, random, kNoIncludes);
}

// The name used for printing is the one read() passes in, and the diagnostics keep their order.
std::vector<std::string> report_lines(const TextReading& reading) {
    std::vector<std::string> lines;
    for (const auto& d : reading.diagnostics) lines.push_back(cli::format_diagnostic("machine.puml", d));
    return lines;
}

TEST(PlantumlStateRoute, StateTextBecomesAStateDocument) {
    const TextReading reading = read(
        "@startuml\n"
        "' the door\n"
        "state \"Long Name\" as LN\n"
        "[*] --> LN\n"
        "LN --> B : go\n"
        "state B {\n"
        "  Inner\n"
        "}\n"
        "note as N1 : floating\n"
        "N1 -- LN\n"
        "direction LR\n"
        "@enduml\n");
    EXPECT_EQ(reading.kind, DiagramType::PlantumlState);
    // The floating note, the line tying it to a state and the direction statement must all be read
    // without a single report.
    EXPECT_EQ(report_lines(reading), std::vector<std::string>{});
    ASSERT_TRUE(reading.document);
    EXPECT_EQ(reading.document->views().front().type, model::ViewType::StateDiagram);
    const auto& spans = reading.statement_keys.spans;
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.key == "@relation:1"; }));
    EXPECT_EQ(reading.element_lines.at(2), "LN");
    EXPECT_EQ(reading.relationship_lines.at(4), "LN->B");
}

TEST(PlantumlStateRoute, KeptSettingsBecomeRawDirectivesButIncludes) {
    // The route itself: the include stays in the text, unexpanded.
    std::mt19937 random(5);
    const TextReading reading = read_plantuml_text(
        "@startuml\n"
        "skinparam state {\n"
        "  BackgroundColor pink\n"
        "}\n"
        "!include <tupadr3/common>\n"
        "hide empty description\n"
        "A --> B\n"
        "@enduml\n",
        DiagramType::PlantumlState, ReadingOptions{}, random, {}, nullptr);
    ASSERT_TRUE(reading.document) << testing::PrintToString(report_lines(reading));
    const model::View& view = reading.document->views().front();
    EXPECT_EQ(model::find_property(view.properties, "puml_subtype"), "plantuml");
    std::vector<std::string> texts;
    for (const model::RawDirective& d : view.raw_directives) {
        EXPECT_EQ(d.dialect, diagram::text::Dialect::plantuml) << d.text;
        texts.push_back(d.text);
    }
    // Three settings are written but only two become raw directives, because the include is left
    // out. The size must be asserted before the entries are indexed.
    ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
    // The skinparam block spans three lines but counts as one directive, so only its opening line
    // is compared.
    EXPECT_TRUE(texts[0].starts_with("skinparam state {"));
    EXPECT_EQ(texts[1], "hide empty description");
}

TEST(PlantumlStateRoute, WarningsComeOutAsFileAndLine) {
    const TextReading reading = read("@startuml\nstate A\nA --> B\nA -->\n}\n@enduml\n");
    ASSERT_TRUE(reading.document);
    // The partly read arrow is reported where the arrow starts: "A -->" has no indentation, so
    // that is column 3. The closing brace has no open block to match and is reported at its own
    // position.
    EXPECT_EQ(report_lines(reading), (std::vector<std::string>{
                                         "machine.puml:4:3: warning: statement not fully read: A --> [partially-read]",
                                         "machine.puml:5:1: warning: unmatched block delimiter: } [stray-delimiter]",
                                     }));
}

TEST(PlantumlStateRoute, AnErrorKeepsTheDocumentOut) {
    const TextReading reading = read("@startuml\nstate F {\n  X\n}\nstate F <<fork>>\n@enduml\n");
    EXPECT_FALSE(reading.document);
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("machine.puml", reading.diagnostics.front()),
              "machine.puml:5: error: State 'F' declared as compound and annotation (<<fork>>) simultaneously "
              "[syntax]");
}

}  // namespace
}  // namespace app
