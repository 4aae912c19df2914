/*
 * Checks the keyword tables and small scanners that the diagram highlighters draw on. A diagram
 * kind number selects a Mermaid list, whose rows carry a highlight class and a rule for where the
 * word counts, or a PlantUML set, whose rows carry a case flag. The scanners take a text and an
 * offset and report a match length, with zero for no match. Exact table sizes are asserted, so
 * adding a keyword to a counted table means updating its number here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "diagram/diagram_type.hpp"
#include "editor/mermaid_keywords.hpp"
#include "editor/plantuml_keywords.hpp"

namespace editor {
namespace {

// Returns the first row with this exact spelling. A word may have several rows that differ in
// context, and those after the first are not seen through this helper.
const MermaidKeyword* find_row(const MermaidKeywordList& list, std::string_view text) {
    for (const MermaidKeyword& k : list.rows) {
        if (k.text == text) return &k;
    }
    return nullptr;
}

TEST(MermaidKeywordLists, SizesAndRows) {
    const MermaidKeywordList& flow = mermaid_keywords_for_kind(1);
    EXPECT_EQ(flow.rows.size(), 18u);
    EXPECT_TRUE(flow.semicolon_ends_statement);
    // Stops the test if the row is missing, since the next line dereferences the result.
    ASSERT_NE(find_row(flow, "TD"), nullptr);
    EXPECT_EQ(find_row(flow, "TD")->highlight_class, 1);
    ASSERT_NE(find_row(flow, "end"), nullptr);
    EXPECT_EQ(find_row(flow, "end")->highlight_class, 0);
    EXPECT_EQ(find_row(flow, "end")->rule, KeywordRule::Anywhere);
    EXPECT_EQ(find_row(flow, "click")->rule, KeywordRule::StatementStart);

    const MermaidKeywordList& sequence = mermaid_keywords_for_kind(2);
    EXPECT_EQ(sequence.rows.size(), 55u);
    EXPECT_EQ(sequence.rows.front().text, "sequenceDiagram");

    // The five C4 kinds have lists of equal size that open with their own header word, so a
    // swapped header shows up even though the sizes agree.
    const std::pair<std::uint8_t, std::string_view> c4[] = {{12, "C4Context"},   {13, "C4Container"},
                                                            {14, "C4Component"}, {15, "C4Dynamic"},
                                                            {16, "C4Deployment"}};
    for (const auto& [kind, id] : c4) {
        const MermaidKeywordList& list = mermaid_keywords_for_kind(kind);
        EXPECT_EQ(list.rows.size(), 53u) << id;
        EXPECT_EQ(list.rows.front().text, id);
    }
    EXPECT_EQ(mermaid_keywords_for_kind(3).rows.size(), 15u);
    EXPECT_EQ(mermaid_keywords_for_kind(4).rows.size(), 18u);
    EXPECT_EQ(mermaid_keywords_for_kind(6).rows.size(), 26u);
    // A kind with no Mermaid table gives an empty list, so callers can loop over the rows without
    // a special case.
    EXPECT_TRUE(mermaid_keywords_for_kind(200).rows.empty());
    EXPECT_TRUE(mermaid_keywords_for_kind(20).rows.empty());
}

TEST(KeywordMatchers, KeywordAtAndWordEnd) {
    EXPECT_TRUE(keyword_at("Note", 0, "note", true));
    EXPECT_FALSE(keyword_at("Note", 0, "note", false));
    EXPECT_FALSE(keyword_at("no", 0, "note", true));
    // An offset past the end is rejected even for an empty word, while an offset equal to the
    // length is still valid, as the next line shows.
    EXPECT_FALSE(keyword_at("note", 5, "", false));
    EXPECT_TRUE(keyword_at("note", 4, "", false));
    EXPECT_TRUE(word_ends_at("ab", 2));
    EXPECT_TRUE(word_ends_at("a b", 1));
    EXPECT_FALSE(word_ends_at("ab", 1));
    // The bytes after "a" are the UTF-8 form of an accented letter. A non-ASCII byte continues the
    // word, so a keyword is not cut out of the front of a longer one.
    EXPECT_FALSE(word_ends_at("a\xc3\xa9", 1));
}

TEST(MermaidBrackets, LongestOpenerAndCloser) {
    // Openers share prefixes, so the longest has to win: stopping at "(" would leave "((" to be
    // read as label text.
    EXPECT_EQ(mermaid_shape_opener_at("(((x", 0).text, "(((");
    EXPECT_EQ(mermaid_shape_opener_at("[/x", 0).text, "[/");
    EXPECT_EQ(mermaid_shape_opener_at("x", 0).length, 0u);
    EXPECT_EQ(mermaid_shape_closer_at(")))", 0).text, ")))");
    EXPECT_EQ(mermaid_shape_closer_at("\\]", 0).text, "\\]");
    EXPECT_EQ(mermaid_shape_closer_at("]", 3).length, 0u);
    // The result is the closer's length, not a position. A slanted opener accepts either slanted
    // closer, two bytes each, whereas "[" accepts "]" but not ")".
    EXPECT_EQ(mermaid_closer_for_opener_at("[/", "\\]", 0), 2u);
    EXPECT_EQ(mermaid_closer_for_opener_at("[/", "/]", 0), 2u);
    EXPECT_EQ(mermaid_closer_for_opener_at("[", "]", 0), 1u);
    EXPECT_EQ(mermaid_closer_for_opener_at("[", ")", 0), 0u);
}

const PlantumlKeyword* find_keyword(std::span<const PlantumlKeyword> set, std::string_view text) {
    for (const PlantumlKeyword& k : set) {
        if (k.text == text) return &k;
    }
    return nullptr;
}

TEST(PlantumlKeywordSets, SourcesPerKind) {
    // These kinds get just the four start and end markers, so even a kind without its own grammar
    // words has a usable set.
    for (std::uint8_t kind : {0, 28, 5, 200}) {
        const auto set = plantuml_keywords_for_kind(kind);
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        ASSERT_EQ(set.size(), 4u) << int(kind);
        EXPECT_EQ(set[0].text, "@startuml");
        EXPECT_EQ(set[3].text, "@endgantt");
    }
    const auto activity = plantuml_keywords_for_kind(17);
    ASSERT_NE(find_keyword(activity, "!include"), nullptr);
    EXPECT_EQ(find_keyword(activity, "!include")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(activity, "skinparam")->case_insensitive, 1);
    EXPECT_EQ(find_keyword(activity, "goto")->case_insensitive, 1);

    const auto state = plantuml_keywords_for_kind(21);
    EXPECT_EQ(find_keyword(state, "top")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(state, "bottom")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(state, "title")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(state, "classdef")->case_insensitive, 1);
    EXPECT_EQ(find_keyword(state, "to")->case_insensitive, 1);
    // The directives are not appended: their rows would be case-insensitive.
    EXPECT_EQ(find_keyword(state, "skinparam")->case_insensitive, 0);

    const auto sequence = plantuml_keywords_for_kind(19);
    EXPECT_EQ(find_keyword(sequence, "direction"), nullptr);
    EXPECT_NE(find_keyword(sequence, "sprite"), nullptr);

    const auto gantt = plantuml_keywords_for_kind(27);
    // The total is 97 rows, so adding or dropping a single gantt word fails here.
    EXPECT_EQ(gantt.size(), 4u + 82u + 11u);
    EXPECT_EQ(find_keyword(gantt, "after")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(gantt, "monday")->case_insensitive, 1);
}

TEST(PlantumlScanners, CommentLengths) {
    // The closing quote cannot be the opening one, so "/'/" is an unclosed comment that runs to
    // the end of the text, length 3. A line comment stops before its newline: "' note" is 6.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"/' a '/ b", 7}, {"/'/", 3}, {"' note\nx", 6}, {"'", 1}, {"/x", 0}, {"a'", 0}, {"", 0},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(scan_plantuml_comment(text.size(), text.data(), 0), length) << text;
    // The length comes first and the offset last; an offset of 5 in a text of 2 bytes must give
    // zero without reading.
    EXPECT_EQ(scan_plantuml_comment(2, "''", 5), 0u);
}

// A quote is a line comment only as the first thing on its line; a block
// comment may start anywhere.
TEST(PlantumlScanners, CommentsAfterTextOnTheLine) {
    struct Case {
        std::string_view text;
        std::size_t start;
        std::size_t length;
    };
    // The scanner looks back from the start offset. Offset 3 in the second case has only two
    // spaces and a tab before it, so the quote counts; offset 11 in the first is the apostrophe of
    // "it's", with text before it. A lone carriage return begins a new line just as a newline
    // does.
    const Case cases[] = {
        {"A -> B : it's late", 11, 0},
        {"  \t' note", 3, 6},
        {"a\n' b", 2, 3},
        {"a\r' b", 2, 3},
        {"A /' c '/ B", 2, 7},
        {"x ' y", 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan_plantuml_comment(c.text.size(), c.text.data(), c.start), c.length) << c.text;
    }
}

TEST(PlantumlKeywordSets, C4ViewsTakeTheMacrosAndTheGrammarWords) {
    // The enum value itself is the kind number that the lookup takes, so renumbering the enum
    // would move every table.
    for (diagram::DiagramType type : {diagram::DiagramType::PlantumlC4Context, diagram::DiagramType::PlantumlC4Dynamic}) {
        const auto c4 = plantuml_keywords_for_kind(static_cast<std::uint8_t>(type));
        for (std::string_view word : {"@startuml", "Person_Ext", "Node_R", "Rel_Back_Neighbor", "RelIndex", "BiRel_U",
                                      "Lay_Distance", "AddRelTag", "SHOW_LEGEND", "LAYOUT_AS_SKETCH", "skinparam"}) {
            EXPECT_NE(find_keyword(c4, word), nullptr) << word;
        }
        EXPECT_EQ(find_keyword(c4, "Container_Instance"), nullptr);  // the Mermaid spelling
    }
}

// Each set holds its grammar's own words, with the flag of their group.
TEST(PlantumlKeywordSets, GrammarWordsPerKind) {
    struct Case {
        std::uint8_t kind;
        std::string_view word;
        int case_insensitive;  // -1: absent
    };
    // The case flag belongs to the row of one kind, not to the word: "top" is 1 for kind 17,
    // absent for 19, and 0 for 21 in the state test above.
    const Case cases[] = {
        {17, "endwhile", 1}, {17, "again", 1},     {17, "top", 1},       {18, "component", 1},
        {18, "skinparam", 1}, {19, "participant", 1}, {19, "inc", 1},    {19, "top", -1},
        {20, "abstract", 1},  {20, "left", 1},     {21, "mainframe", 0}, {21, "frame", 1},
        {21, "end", 1},       {27, "ressources", 0}, {27, "separator", 1}, {27, "saturday", 1},
        {22, "Lay_Distance", 0}, {18, "endwhile", -1},
    };
    for (const Case& c : cases) {
        const PlantumlKeyword* row = find_keyword(plantuml_keywords_for_kind(c.kind), c.word);
        if (c.case_insensitive < 0) {
            EXPECT_EQ(row, nullptr) << int(c.kind) << " " << c.word;
            // An absent word has no row whose flag could be read.
            continue;
        }
        ASSERT_NE(row, nullptr) << int(c.kind) << " " << c.word;
        EXPECT_EQ(row->case_insensitive, c.case_insensitive) << int(c.kind) << " " << c.word;
    }
    // The class grammar's directives are not repeated before the directives.
    const auto class_set = plantuml_keywords_for_kind(20);
    // Counts the rows because find_keyword stops at the first match and could not reveal a repeat.
    EXPECT_EQ(std::count_if(class_set.begin(), class_set.end(), [](const PlantumlKeyword& k) { return k.text == "hide"; }),
              1);
}

TEST(MermaidKeywordLists, C4ListsHoldOnlyTheMermaidMacros) {
    const MermaidKeywordList& list = mermaid_keywords_for_kind(14);
    for (std::string_view word : {"Container_Instance", "Deployment_Ext", "BiRel", "UpdateRelStyle"}) {
        ASSERT_NE(find_row(list, word), nullptr) << word;
        // This rule is for macros, which count as keywords only when called; "accDescr" below is
        // in the same list but needs no parenthesis.
        EXPECT_EQ(find_row(list, word)->rule, KeywordRule::StatementStartCall) << word;
    }
    for (std::string_view word : {"ContainerInstance", "Deployment_Node_L", "RelIndex_D", "BiRel_U"}) {
        EXPECT_EQ(find_row(list, word), nullptr) << word;
    }
    EXPECT_EQ(find_row(list, "accDescr")->rule, KeywordRule::StatementStart);
    const MermaidKeywordList& sequence = mermaid_keywords_for_kind(2);
    const MermaidKeyword* as_queue = nullptr;
    // "as" may have more than one row, so the text alone does not identify it; the context word
    // picks the row that applies in "queue" statements.
    for (const MermaidKeyword& k : sequence.rows) {
        if (k.text == "as" && k.context_word == "queue") as_queue = &k;
    }
    ASSERT_NE(as_queue, nullptr);
    EXPECT_EQ(as_queue->rule, KeywordRule::InStatementOf);
    EXPECT_EQ(sequence.rows.back().context_word, "queue");
}

TEST(PlantumlScanners, StereotypeLengths) {
    // An unclosed stereotype takes the rest of these texts, so "<<open" has length 6, and a bare
    // "<<" still counts as 2. A single "<" is no match.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"<<entity>> X", 10}, {"<<", 2}, {"<<open", 6}, {"<a", 0}, {"<<>>", 4}, {"", 0},
    };
    for (const auto& [text, length] : cases) {
        std::uint8_t kind = 0;
        EXPECT_EQ(scan_plantuml_stereotype(text.size(), text.data(), 0, kind), length) << text;
        // The scanner reports the class through its last argument: 5 on a match, and still the
        // initial 0 otherwise.
        EXPECT_EQ(kind, length > 0 ? 5 : 0) << text;
    }
}

}  // namespace
}  // namespace editor
