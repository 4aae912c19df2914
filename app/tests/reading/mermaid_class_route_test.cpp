/*
 * Follows Mermaid class diagram text through read_and_adopt_text to a class document. Both
 * spellings of the header must lead to the same result, with keys for relations and members and
 * line maps for elements and relationships. A statement that is not recognised only warns, while a
 * class body left open is an error that withholds the document.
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

// The file name given here matches the one handed to format_diagnostic below, and the fixed seed
// keeps the readings repeatable.
TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "shapes.mmd", ReadingOptions{}, random, kNoIncludes);
}

bool has_key(const TextReading& reading, std::string_view key) {
    const auto& spans = reading.statement_keys.spans;
    return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.key == key; });
}

TEST(MermaidClassRoute, BothHeadersBecomeAClassDocument) {
    for (const char* header : {"classDiagram", "classDiagram-v2"}) {
        const TextReading reading = read(std::string(header) +
                                         "\n  %% the shapes\n  Shape <|-- Square\n  class Square {\n    +side: int\n  }\n");
        EXPECT_EQ(reading.kind, DiagramType::Class) << header;
        EXPECT_TRUE(reading.diagnostics.empty()) << header;
        ASSERT_TRUE(reading.document) << header;
        EXPECT_EQ(reading.document->views().front().type, model::ViewType::ClassDiagram) << header;
        EXPECT_TRUE(has_key(reading, "@relation:0")) << header;
        // The member key joins the class name and a member id, so the only member of Square is
        // found under "Square/m1".
        EXPECT_TRUE(has_key(reading, "@member:Square/m1")) << header;
        EXPECT_EQ(reading.element_lines.at(2), "Shape");
        EXPECT_EQ(reading.relationship_lines.at(2), "Square->Shape");
    }
}

TEST(MermaidClassRoute, WarningsComeOutAsFileAndLineAndAnErrorKeepsTheDocumentOut) {
    const TextReading warned = read("classDiagram\n  A --> B\n  Duck\n");
    ASSERT_TRUE(warned.document);
    ASSERT_EQ(warned.diagnostics.size(), 1u);
    // The position is 1-based and skips the indentation: two spaces put Duck in column 3.
    EXPECT_EQ(cli::format_diagnostic("shapes.mmd", warned.diagnostics.front()),
              "shapes.mmd:3:3: warning: unrecognised statement: Duck [unrecognised]");

    const TextReading failed = read("classDiagram\n  class Duck {\n    +swim()\n");
    EXPECT_FALSE(failed.document);
    ASSERT_EQ(failed.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("shapes.mmd", failed.diagnostics.front()),
              "shapes.mmd:2:3: error: Unclosed class body for 'Duck' [syntax]");
}

}  // namespace
}  // namespace app
