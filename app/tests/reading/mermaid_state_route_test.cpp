/*
 * Follows Mermaid state diagram text through read_and_adopt_text to a state document. Both header
 * spellings must give the same view type, keys and line maps. Statements that cannot be used in
 * full give warnings next to a finished document, whereas contradictory declarations of one state
 * give an error and no document. report_lines() turns the diagnostics into printed lines so whole
 * reports can be compared at once.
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
    return read_and_adopt_text(text, "machine.mmd", ReadingOptions{}, random, kNoIncludes);
}

// Keeps the order of the diagnostics, so comparing the result also checks the order in which they
// were reported.
std::vector<std::string> report_lines(const TextReading& reading) {
    std::vector<std::string> lines;
    for (const auto& d : reading.diagnostics) lines.push_back(cli::format_diagnostic("machine.mmd", d));
    return lines;
}

TEST(MermaidStateRoute, BothHeadersBecomeAStateDocument) {
    for (const char* header : {"stateDiagram", "stateDiagram-v2"}) {
        const TextReading reading =
            read(std::string(header) + "\n  [*] --> Idle\n  Idle --> Busy : go\n  state Busy {\n    Work\n  }\n");
        EXPECT_EQ(reading.kind, DiagramType::State) << header;
        EXPECT_TRUE(reading.diagnostics.empty()) << header;
        ASSERT_TRUE(reading.document) << header;
        EXPECT_EQ(reading.document->views().front().type, model::ViewType::StateDiagram) << header;
        const auto& spans = reading.statement_keys.spans;
        // Relation keys count from 0 in written order, so 1 is the transition from Idle to Busy.
        EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.key == "@relation:1"; }));
        EXPECT_EQ(reading.element_lines.at(1), "Idle");
        EXPECT_EQ(reading.relationship_lines.at(2), "Idle->Busy");
    }
}

TEST(MermaidStateRoute, WarningsComeOutAsFileAndLine) {
    const TextReading reading = read("stateDiagram-v2\n  A --> B\n  A -->\n  style Q fill:#f00\n");
    ASSERT_TRUE(reading.document);
    // Columns are 1-based but do not mark the same thing: in "  A -->" the report points at the
    // arrow in column 5, where reading stopped, while the style statement is reported at its own
    // start in column 3. The second expected entry is one string joined from two literals.
    EXPECT_EQ(report_lines(reading),
              (std::vector<std::string>{
                  "machine.mmd:3:5: warning: statement not fully read: A --> [partially-read]",
                  "machine.mmd:4:3: warning: mermaid.js draws nothing of a class, style or click on a state no "
                  "statement names: style Q fill:#f00 [unrecognised]",
              }));
}

TEST(MermaidStateRoute, AnErrorKeepsTheDocumentOut) {
    const TextReading reading = read("stateDiagram-v2\n  state F {\n    X\n  }\n  state F <<fork>>\n");
    EXPECT_FALSE(reading.document);
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("machine.mmd", reading.diagnostics.front()),
              "machine.mmd:5: error: State 'F' declared as compound and annotation (<<fork>>) simultaneously "
              "[syntax]");
}

}  // namespace
}  // namespace app
