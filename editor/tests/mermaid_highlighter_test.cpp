/*
 * Checks the hand-written Mermaid highlighter from text to coloured spans, then the arrow scanner,
 * the plain text highlighter and the line counter. Each span case is run as its own test: the text
 * is highlighted, the spans are rendered as tokens with their class, and the result is compared
 * with the expected list. Bytes without a span, such as blanks, do not appear in that list.
 */
#include <gtest/gtest.h>

#include "editor/mermaid_keywords.hpp"
#include "editor/syntax_highlighter.hpp"
#include "support/span_dump.hpp"

namespace editor {
namespace {

using testing::class_tokens;

struct SpanCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string_view text;
    std::vector<std::string> tokens;
};

class MermaidSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(MermaidSpans, ColoursTokens) {
    const SpanCase& c = GetParam();
    MermaidHighlighter h;
    const auto spans = h.highlight(c.text);
    EXPECT_EQ(class_tokens(c.text, spans), c.tokens);
    // Matching tokens do not prove that the spans themselves are in order, so their form is
    // checked apart for every case.
    EXPECT_TRUE(testing::spans_well_formed(c.text, spans));
}

// An opener depends on its closer: "A((x]" has no "))", so only "(" is taken and "(x]" becomes the
// label. An unclosed label or string stops at the line end, leaving the next line to be read
// afresh. Keywords depend on position: "click" after "A" is an identifier, class 3, but after ";"
// it begins a statement and gets class 0. "Person" likewise is a keyword only before a
// parenthesis.
const SpanCase kMermaidCases[] = {
    {"Edge", "A-->B", class_tokens({{"A", 3}, {"-->", 2}, {"B", 3}})},
    {"Label", "A[label]", class_tokens({{"A", 3}, {"[", 5}, {"label", 4}, {"]", 5}})},
    {"UnclosedLabelRunsToLineEnd", "A[label\nB", class_tokens({{"A", 3}, {"[", 5}, {"label", 4}, {"B", 3}})},
    {"LongOpenerWithoutCloserFallsBack", "A((x]", class_tokens({{"A", 3}, {"(", 5}, {"(x]", 4}})},
    {"LongOpenerWithCloser", "A((round))", class_tokens({{"A", 3}, {"((", 5}, {"round", 4}, {"))", 5}})},
    {"ParallelogramTakesEitherCloser", "A[/x/]", class_tokens({{"A", 3}, {"[/", 5}, {"x", 4}, {"/]", 5}})},
    {"LoneCloser", "]", class_tokens({{"]", 5}})},
    {"CommentKeepsLine", "%% note", class_tokens({{"%% note", 6}})},
    {"LeftAngleIsNotArrow", "<-->", class_tokens({{"-->", 2}})},
    {"OpenArrowOfThree", "x--|y", class_tokens({{"x", 3}, {"--|", 2}, {"y", 3}})},
    {"EdgeLabelInPipes", "A-->|yes|B",
     class_tokens({{"A", 3}, {"-->", 2}, {"|", 8}, {"yes", 4}, {"|", 8}, {"B", 3}})},
    {"StringToClosingQuote", "A[\"q\"] \"s\" x", class_tokens({{"A", 3}, {"[", 5}, {"\"q\"", 4}, {"]", 5},
                                                               {"\"s\"", 7}, {"x", 3}})},
    {"UnclosedStringStopsAtLineEnd", "\"abc\nx", class_tokens({{"\"abc", 7}, {"x", 3}})},
    {"Annotation", "<<interface>> A", class_tokens({{"<<interface>>", 0}, {"A", 3}})},
    {"UnclosedAnnotationStopsBeforeLastByte", "<<ab", class_tokens({{"<<a", 0}, {"b", 3}})},
    {"Punctuation", "a:b;c", class_tokens({{"a", 3}, {":", 8}, {"b", 3}, {";", 8}, {"c", 3}})},
    {"FlowchartKeywordsAndDirection", "flowchart TD\nA --> B",
     class_tokens({{"flowchart", 0}, {"TD", 1}, {"A", 3}, {"-->", 2}, {"B", 3}})},
    {"StatementKeywordMidStatementIsIdentifier", "graph LR\nA click",
     class_tokens({{"graph", 0}, {"LR", 1}, {"A", 3}, {"click", 3}})},
    {"SemicolonStartsStatement", "graph LR\nA;click B",
     class_tokens({{"graph", 0}, {"LR", 1}, {"A", 3}, {";", 8}, {"click", 0}, {"B", 3}})},
    {"ContextRuleAfterKeyword", "sequenceDiagram\nautonumber off",
     class_tokens({{"sequenceDiagram", 0}, {"autonumber", 0}, {"off", 0}})},
    {"StatementOfRule", "sequenceDiagram\nparticipant A as B",
     class_tokens({{"sequenceDiagram", 0}, {"participant", 0}, {"A", 3}, {"as", 0}, {"B", 3}})},
    {"CallRuleNeedsParenthesis", "C4Context\nPerson(a)\nPerson x",
     class_tokens({{"C4Context", 0}, {"Person", 0}, {"(", 5}, {"a", 4}, {")", 5}, {"Person", 3}, {"x", 3}})},
    {"ThickAndDottedArrows", "A ==> B -.-> C ~~~ D",
     class_tokens({{"A", 3}, {"==>", 2}, {"B", 3}, {"-.->", 2}, {"C", 3}, {"~~~", 2}, {"D", 3}})},
    {"ClassArrows", "A <|-- B\nC ..|> D\nE *-- F",
     class_tokens({{"A", 3}, {"<|--", 2}, {"B", 3}, {"C", 3}, {"..|>", 2}, {"D", 3}, {"E", 3}, {"*--", 2}, {"F", 3}})},
    {"Empty", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MermaidSpans, ::testing::ValuesIn(kMermaidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MermaidArrowLength, ByFirstBytes) {
    // Zero means no arrow starts here. One "-" or "=" is not enough, and "<" or "o" needs two line
    // characters after it: "<." gives 0, "<.." gives 3. A longer line is taken whole with its
    // head, so "---->" is 5.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"-", 0},     {"--", 2},     {"-->>", 4}, {"--x", 3}, {"--)", 3}, {"--|>", 4}, {"--*", 3},
        {"---->", 5}, {"-.", 2},     {"-..->", 5}, {"->>", 3}, {"-x", 2},  {"<.", 0},   {"<..", 3},
        {"..", 2},    {"..>", 3},    {"=", 0},     {"===>", 4}, {"o-", 0}, {"o--", 3},  {"ab", 0},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(mermaid_arrow_length(text, 0), length) << text;
}

TEST(PlainTextHighlighter, NoSpans) {
    PlainTextHighlighter h;
    EXPECT_TRUE(h.highlight("A-->B").empty());
    // With no spans or tree to adjust, an edit is reported as not applied.
    EXPECT_FALSE(h.apply_edit("x", 0, 0, 1));
}

TEST(CountLines, CountsNewlines) {
    EXPECT_EQ(count_lines(""), 1);
    EXPECT_EQ(count_lines("a"), 1);
    // A final newline opens one more, empty line, so two newlines make three lines.
    EXPECT_EQ(count_lines("a\nb\n"), 3);
}

}  // namespace
}  // namespace editor
