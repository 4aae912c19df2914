/*
 * Runs the PlantUML highlighters on short texts and compares the spans with expected tokens
 * written as text plus colour class. Each row of kPlantumlCases picks a highlighter through
 * Config, and ColoursTokens builds it, highlights the row's text and checks both the tokens and
 * the span layout. Expected and actual tokens pass through the same colour naming, so classes that
 * share a colour compare equal. A separate test calls two scanner functions directly and checks
 * the lengths they return.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/syntax_highlighter.hpp"
#include "support/span_dump.hpp"

namespace editor {
namespace {

using testing::class_tokens;

enum class Config { Generic, Class, State };

struct SpanCase {
    const char* name;
    Config config;
    std::string_view text;
    std::vector<std::string> tokens;
};

// Generic breaks out of the switch to the last return, so a value without a case of its own also
// gets the plain highlighter.
std::unique_ptr<ISyntaxHighlighter> make(Config config) {
    switch (config) {
        case Config::Class: return std::make_unique<PlantumlClassHighlighter>();
        case Config::State: return std::make_unique<PlantumlStateHighlighter>();
        case Config::Generic: break;
    }
    return std::make_unique<PlantumlHighlighter>();
}

class PlantumlSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PlantumlSpans, ColoursTokens) {
    const SpanCase& c = GetParam();
    const auto spans = make(c.config)->highlight(c.text);
    EXPECT_EQ(class_tokens(c.text, spans), c.tokens);
    // Tokens carry no offsets, so order, overlap and bounds need this second check.
    EXPECT_TRUE(testing::spans_well_formed(c.text, spans));
}

// The token lists are complete, so an extra or missing span fails the case. In
// StringStopsAtLineEnd the unclosed string ends at the newline, cd stays uncoloured and the last
// quote starts a string of its own.
const SpanCase kPlantumlCases[] = {
    {"StateMarkerAndArrow", Config::State, "[*] --> A", class_tokens({{"[*]", 5}, {"-->", 2}})},
    {"HistoryMarkers", Config::State, "[H] [H*]", class_tokens({{"[H]", 5}, {"[H*]", 5}})},
    {"StateBracesAndStereotype", Config::State, "state S <<choice>> {\n}",
     class_tokens({{"state", 0}, {"<<choice>>", 5}, {"{", 5}, {"}", 5}})},
    {"LineComment", Config::Generic, "'comment\nA", class_tokens({{"'comment", 6}})},
    {"BlockComment", Config::Generic, "/' a\nb '/ x", class_tokens({{"/' a\nb '/", 6}})},
    {"LoneQuoteAtEnd", Config::Generic, "A \"", class_tokens({{"\"", 7}})},
    {"StringStopsAtLineEnd", Config::Generic, "\"ab\ncd\"", class_tokens({{"\"ab", 7}, {"\"", 7}})},
    {"AtKeywordNeedsNoBoundary", Config::Generic, "@startumlx\n@enduml", class_tokens({{"@startuml", 0}, {"@enduml", 0}})},
    {"KeywordNeedsBoundary", Config::Class, "skinparamx skinparam", class_tokens({{"skinparam", 0}})},
    {"UnknownTypeHasMarkersOnly", Config::Generic, "@startuml\nskinparam x", class_tokens({{"@startuml", 0}})},
    {"CaseInsensitiveKeyword", Config::Class, "HIDE empty", class_tokens({{"HIDE", 0}})},
    {"ClassArrowAndStereotype", Config::Class, "A <|-- B <<entity>>", class_tokens({{"<|--", 2}, {"<<entity>>", 5}})},
    {"Punctuation", Config::Generic, "a : b;", class_tokens({{":", 8}, {";", 8}})},
    {"SequenceArrow", Config::Generic, "@startuml\nAlice -> Bob : hi\n@enduml",
     class_tokens({{"@startuml", 0}, {"->", 2}, {":", 8}, {"@enduml", 0}})},
    {"Empty", Config::Generic, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlantumlSpans, ::testing::ValuesIn(kPlantumlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlantumlScanners, StateMarkerAndBrace) {
    std::uint8_t kind = 0;
    const std::pair<std::string_view, std::size_t> markers[] = {{"[*]", 3}, {"[H]", 3}, {"[H*]", 4}, {"[x]", 0},
                                                                {"[*", 0},  {"", 0}};
    for (const auto& [text, length] : markers) {
        // A length of 0 means no match at the offset; the unclosed [* and the empty text must give
        // it too.
        EXPECT_EQ(scan_plantuml_state_marker(text.size(), text.data(), 0, kind), length) << text;
    }
    EXPECT_EQ(scan_plantuml_brace(1, "{", 0, kind), 1u);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(scan_plantuml_brace(1, "(", 0, kind), 0u);
}

}  // namespace
}  // namespace editor
