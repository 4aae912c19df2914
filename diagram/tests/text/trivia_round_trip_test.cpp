// Reading kept lines back from written text and writing again keeps every
// comment and blank line beside its statement.

#include "diagram/parser/line_index.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"
#include "diagram/text/writer_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

// Keeps every line that starts with "%%" as a comment, as a Mermaid reader
// does, and every blank line as nothing (blank lines need no kept line).
std::vector<TriviaLine> read_comments(std::string_view text) {
    // Kept lines are matched to statements by line number, so the count must agree with the one
    // used in the spans.
    std::vector<TriviaLine> kept;
    std::int32_t number = 0;
    for (std::string_view line : parser::split_lines(text)) {
        // Counted before the skip below, so numbers start at 1 and blank lines and statements
        // count too.
        ++number;
        std::string_view t = trim_blanks(line);
        if (t.substr(0, 2) != "%%") continue;
        TriviaLine k;
        k.line = number;
        // Takes at most one blank after the marker, so "%% about c" is kept as "about c". The
        // writer adds "%% " again, and a blank left here would grow the gap on each round.
        k.text = std::string(strip_one_leading_blank(t.substr(2)));
        kept.push_back(std::move(k));
    }
    return kept;
}

Statement st(std::string key, std::string text) { return Statement(2, std::move(key), std::move(text)); }

// The keys here must equal the keys in the span lists, because a kept line finds its statement
// again through the key.
TextDocument flowchart() {
    TextDocument doc;
    doc.parts[document_part::header].push_back(Statement(0, "@header", "graph"));
    Statement g(4, "G", "subgraph G");
    // Without opens_block the writer would leave out the body of G.
    g.opens_block = true;
    g.body = {st("d", "d"), st("e", "e")};
    g.closing = "end";
    doc.parts[document_part::body] = {st("@relation:1", "a --> b"), st("c", "c"), g, st("f", "f")};
    doc.parts[document_part::styles] = {st("@classDef:big", "classDef big stroke-width:4px")};
    return doc;
}

const char* const kSource =
    "graph\n"
    "    %% lead comment\n"
    "    a --> b\n"
    "\n"
    "\n"
    "    %% about c\n"
    "    c\n"
    "    subgraph G\n"
    "        d\n"
    "        %% after d\n"
    "\n"
    "        e\n"
    "        %% end of G\n"
    "    end\n"
    "    f\n"
    "\n"
    "    classDef big stroke-width:4px\n"
    "%% trailing\n";

TEST(RoundTrip, KeptLinesComeBackBesideTheirStatements) {
    // Spans as the reader records them for kSource.
    std::vector<StatementSpan> spans = {
        {1, 1, "@header", "@header", "", false},       {3, 3, "@relation:1", "@relation:1", "", false},
        {7, 7, "c", "c", "", false},                   {8, 8, "G", "G", "", false},
        {9, 9, "d", "d", "G", false},                  {12, 12, "e", "e", "G", false},
        {14, 14, "G", "G", "", true},                  {15, 15, "f", "f", "", false},
        {17, 17, "@classDef:big", "@classDef:big", "", false},
    };
    std::vector<TriviaLine> kept = read_comments(kSource);
    // The empty last field means that no line is claimed.
    Trivia trivia = place_trivia({kSource, kept, &spans, {}});

    TextWriteResult first = render_document_text(flowchart(), dialect_profile(Dialect::mermaid), trivia);
    // The double blank has become one line and the trailing comment has moved to the body's
    // indent; the rest equals kSource.
    EXPECT_EQ(first.text,
              "graph\n"
              "    %% lead comment\n"
              "    a --> b\n"
              "\n"
              "    %% about c\n"
              "    c\n"
              "    subgraph G\n"
              "        d\n"
              "        %% after d\n"
              "\n"
              "        e\n"
              "        %% end of G\n"
              "    end\n"
              "    f\n"
              "\n"
              "    classDef big stroke-width:4px\n"
              "    %% trailing\n");
    EXPECT_TRUE(first.notes.empty());

    // Reading the written text again with the renderer's own spans and
    // writing it once more changes nothing.
    std::vector<TriviaLine> again = read_comments(first.text);
    Trivia second_trivia = place_trivia({first.text, again, &first.spans, {}});
    TextWriteResult second = render_document_text(flowchart(), dialect_profile(Dialect::mermaid), second_trivia);
    EXPECT_EQ(second.text, first.text);
}

TEST(RoundTrip, PlantUmlVerbatimLinesStayInTheirDialect) {
    const char* source =
        "@startuml\n"
        "' header comment\n"
        "class A {\n"
        "    x\n"
        "    ' about y\n"
        "    y\n"
        "}\n"
        "skinparam foo bar\n"
        "' last\n"
        "@enduml\n";
    std::vector<StatementSpan> spans = {
        {1, 1, "@prologue", "@prologue", "", false},  {3, 3, "A", "A", "", false},
        {4, 4, "@member:A/x", "@member:A/x", "A", false}, {6, 6, "@member:A/y", "@member:A/y", "A", false},
        {7, 7, "A", "A", "", true},                   {10, 10, "@epilogue", "@epilogue", "", true},
    };
    // Listed by hand, as read_comments knows only the "%%" marker. The verbatim line also names
    // its dialect, which decides below whether it can be written raw.
    std::vector<TriviaLine> kept = {
        {2, "header comment", kKeptComment, std::nullopt, false},
        {5, "about y", kKeptComment, std::nullopt, false},
        {8, "skinparam foo bar", kKeptVerbatim, Dialect::plantuml, false},
        {9, "last", kKeptComment, std::nullopt, false},
    };
    std::vector<std::int32_t> claimed;
    Trivia trivia = place_trivia({source, kept, &spans, claimed});

    TextDocument doc;
    doc.parts[document_part::header].push_back(st("@prologue", "@startuml"));
    Statement a(4, "A", "class A {");
    a.opens_block = true;
    a.body = {st("@member:A/x", "x"), st("@member:A/y", "y")};
    a.closing = "}";
    doc.parts[document_part::body].push_back(a);
    doc.parts[document_part::closing].push_back(st("@epilogue", "@enduml"));

    TextWriteResult puml = render_document_text(doc, dialect_profile(Dialect::plantuml), trivia);
    // The result can equal the source exactly because the source already has the writer's indents
    // and no blank lines.
    EXPECT_EQ(puml.text, source);
    EXPECT_TRUE(puml.notes.empty());

    TextWriteResult mermaid = render_document_text(doc, dialect_profile(Dialect::mermaid), trivia);
    // A line of the other dialect is turned into a comment, so its words stay in the Mermaid text.
    // The four blanks are the body's indent.
    EXPECT_NE(mermaid.text.find("    %% skinparam foo bar\n"), std::string::npos) << mermaid.text;
    ASSERT_EQ(mermaid.notes.size(), 1u);
    EXPECT_EQ(mermaid.notes[0].code, diagram::text::WriteNoteCode::NotationLoss);
    EXPECT_EQ(mermaid.notes[0].subject, "A");
}

TEST(RoundTrip, CommentsFollowAMovedStatement) {
    const char* source = "graph\n    %% about x\n    x\n    y\n";
    std::vector<StatementSpan> spans = {{1, 1, "@header", "@header", "", false},
                                        {3, 3, "x", "x", "", false},
                                        {4, 4, "y", "y", "", false}};
    std::vector<TriviaLine> kept = read_comments(source);
    Trivia trivia = place_trivia({source, kept, &spans, {}});
    TextDocument doc;
    doc.parts[document_part::header].push_back(Statement(0, "@header", "graph"));
    // The statements have changed places, but the trivia still holds the order of the source. The
    // comment is written before x because it is tied to that key and not to a position.
    doc.parts[document_part::body] = {st("y", "y"), st("x", "x")};
    EXPECT_EQ(render_document_text(doc, dialect_profile(Dialect::mermaid), trivia).text,
              "graph\n    y\n    %% about x\n    x\n");

    // A statement that is gone leaves its comment after the body.
    doc.parts[document_part::body] = {st("y", "y")};
    // The same trivia is used again, now with no x to attach to. The comment is then written at
    // the body's indent, with a blank line between it and y.
    EXPECT_EQ(render_document_text(doc, dialect_profile(Dialect::mermaid), trivia).text,
              "graph\n    y\n\n    %% about x\n");
}

}  // namespace
}  // namespace diagram::text
