/*
 * Follows Mermaid sequence diagram text through read_and_adopt_text into the content of a sequence
 * view. The tests cover participants, messages and fragments with their line maps, warnings that
 * leave the document in place, and directives that end up on the view. content_of() reaches
 * through the document, so each test must assert that a document exists before calling it.
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/sequence_content.hpp"

namespace app {
namespace {

using diagram::DiagramType;
using diagram::parser::ParseErrorKind;

const diagram::parser::IncludeResolver kNoIncludes;

TextReading read(const std::string& text) {
    std::mt19937 random(3);
    return read_and_adopt_text(text, "seq.mmd", ReadingOptions{}, random, kNoIncludes);
}

// Precondition: the reading has a document. A wrong view type is recorded as a failure, and
// std::get throws if the view holds another kind of content. The returned reference lives inside
// the reading.
const model::ViewContent& content_of(const TextReading& reading) {
    const model::View& view = reading.document->views().front();
    EXPECT_EQ(view.type, model::ViewType::SequenceDiagram);
    return std::get<model::ViewContent>(view.content);
}

TEST(MermaidSequenceRoute, TextBecomesASequenceDocument) {
    const TextReading reading =
        read("---\ntitle: Checkout\n---\nsequenceDiagram\n  %% who talks\n  participant A as Alice\n  A->>B: hi\n"
             "  loop again\n    B-->>A: back\n  end\n");
    EXPECT_EQ(reading.kind, DiagramType::Sequence);
    EXPECT_TRUE(reading.diagnostics.empty());
    ASSERT_TRUE(reading.document);
    const model::ViewContent& content = content_of(reading);
    ASSERT_EQ(content.participants.size(), 2u);
    EXPECT_EQ(content.participants[0].id, "A");
    EXPECT_EQ(content.participants[0].name, "Alice");
    // B is never declared; it becomes a participant through the message that first names it. Its
    // line below is therefore that of the message, 6, while A has the line of its declaration, 5.
    EXPECT_EQ(content.participants[1].id, "B");
    ASSERT_EQ(content.messages.size(), 2u);
    EXPECT_EQ(content.messages[1].label, "back");
    EXPECT_EQ(content.fragments.size(), 1u);
    EXPECT_EQ(reading.element_lines.at(5), "A");
    EXPECT_EQ(reading.element_lines.at(6), "B");
    const auto& spans = reading.statement_keys.spans;
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.key == "@header"; }));
    // Spans count lines from 1 and element_lines from 0, so the declaration of A is 6 here and 5
    // above.
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const auto& s) { return s.key == "A" && s.first_line == 6; }));
    // Three front matter lines, the header, the comment and five statement lines make 10; the
    // final line break does not add an empty eleventh.
    EXPECT_EQ(reading.lines.size(), 10u);
}

TEST(MermaidSequenceRoute, WarningsKeepTheReading) {
    const TextReading reading = read("sequenceDiagram\nA->>B: hi\nA B\nloop open\n");
    ASSERT_TRUE(reading.document);
    // "A B" has no arrow and yields no message, and the open loop adds none either, so only the
    // first statement counts.
    EXPECT_EQ(content_of(reading).messages.size(), 1u);
    ASSERT_EQ(reading.diagnostics.size(), 2u);
    EXPECT_EQ(reading.diagnostics[0].message, "Expected arrow after participant 'A B'");
    EXPECT_EQ(reading.diagnostics[0].line, 3);
    EXPECT_EQ(reading.diagnostics[1].message, "Unclosed loop fragment");
    // The loop still open at the end of the text is reported as a note, and the document is kept.
    EXPECT_EQ(reading.diagnostics[1].kind, ParseErrorKind::Note);
}

TEST(MermaidSequenceRoute, DirectivesGoToTheView) {
    const TextReading reading = read("%%{init: {'theme': 'forest'}}%%\nsequenceDiagram\n%%{wrap}%%\nA->>B: x\n");
    ASSERT_TRUE(reading.document);
    const model::View& view = reading.document->views().front();
    // Two directives are written but only one becomes a raw directive. The init block ahead of the
    // header is kept in the front matter property instead, where its theme name is looked for.
    ASSERT_EQ(view.raw_directives.size(), 1u);
    EXPECT_NE(model::find_property(view.properties, "mermaid_front_matter").find("forest"), std::string::npos);
}

}  // namespace
}  // namespace app
