#include <gtest/gtest.h>

#include <algorithm>

#include "diagram/diagram_type.hpp"
#include "editor/mermaid_keywords.hpp"
#include "editor/plantuml_keywords.hpp"

namespace editor {
namespace {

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
    ASSERT_NE(find_row(flow, "TD"), nullptr);
    EXPECT_EQ(find_row(flow, "TD")->highlight_class, 1);
    ASSERT_NE(find_row(flow, "end"), nullptr);
    EXPECT_EQ(find_row(flow, "end")->highlight_class, 0);
    EXPECT_EQ(find_row(flow, "end")->rule, KeywordRule::Anywhere);
    EXPECT_EQ(find_row(flow, "click")->rule, KeywordRule::StatementStart);

    const MermaidKeywordList& sequence = mermaid_keywords_for_kind(2);
    EXPECT_EQ(sequence.rows.size(), 55u);
    EXPECT_EQ(sequence.rows.front().text, "sequenceDiagram");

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
    EXPECT_TRUE(mermaid_keywords_for_kind(200).rows.empty());
    EXPECT_TRUE(mermaid_keywords_for_kind(20).rows.empty());
}

TEST(KeywordMatchers, KeywordAtAndWordEnd) {
    EXPECT_TRUE(keyword_at("Note", 0, "note", true));
    EXPECT_FALSE(keyword_at("Note", 0, "note", false));
    EXPECT_FALSE(keyword_at("no", 0, "note", true));
    EXPECT_FALSE(keyword_at("note", 5, "", false));
    EXPECT_TRUE(keyword_at("note", 4, "", false));
    EXPECT_TRUE(word_ends_at("ab", 2));
    EXPECT_TRUE(word_ends_at("a b", 1));
    EXPECT_FALSE(word_ends_at("ab", 1));
    EXPECT_FALSE(word_ends_at("a\xc3\xa9", 1));
}

TEST(MermaidBrackets, LongestOpenerAndCloser) {
    EXPECT_EQ(mermaid_shape_opener_at("(((x", 0).text, "(((");
    EXPECT_EQ(mermaid_shape_opener_at("[/x", 0).text, "[/");
    EXPECT_EQ(mermaid_shape_opener_at("x", 0).length, 0u);
    EXPECT_EQ(mermaid_shape_closer_at(")))", 0).text, ")))");
    EXPECT_EQ(mermaid_shape_closer_at("\\]", 0).text, "\\]");
    EXPECT_EQ(mermaid_shape_closer_at("]", 3).length, 0u);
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
    for (std::uint8_t kind : {0, 28, 5, 200}) {
        const auto set = plantuml_keywords_for_kind(kind);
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
    EXPECT_EQ(gantt.size(), 4u + 82u + 11u);
    EXPECT_EQ(find_keyword(gantt, "after")->case_insensitive, 0);
    EXPECT_EQ(find_keyword(gantt, "monday")->case_insensitive, 1);
}

TEST(PlantumlScanners, CommentLengths) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"/' a '/ b", 7}, {"/'/", 3}, {"' note\nx", 6}, {"'", 1}, {"/x", 0}, {"a'", 0}, {"", 0},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(scan_plantuml_comment(text.size(), text.data(), 0), length) << text;
    EXPECT_EQ(scan_plantuml_comment(2, "''", 5), 0u);
}

TEST(PlantumlKeywordSets, C4ViewsTakeTheMacrosAndTheGrammarWords) {
    for (diagram::DiagramType type : {diagram::DiagramType::PlantumlC4Context, diagram::DiagramType::PlantumlC4Dynamic}) {
        const auto c4 = plantuml_keywords_for_kind(static_cast<std::uint8_t>(type));
        for (std::string_view word : {"@startuml", "Person_Ext", "Node_R", "Rel_Back_Neighbor", "RelIndex", "BiRel_U",
                                      "Lay_Distance", "AddRelTag", "SHOW_LEGEND", "LAYOUT_AS_SKETCH", "skinparam"}) {
            EXPECT_NE(find_keyword(c4, word), nullptr) << word;
        }
        EXPECT_EQ(find_keyword(c4, "Container_Instance"), nullptr);  // the Mermaid spelling
    }
}

TEST(PlantumlScanners, StereotypeLengths) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"<<entity>> X", 10}, {"<<", 2}, {"<<open", 6}, {"<a", 0}, {"<<>>", 4}, {"", 0},
    };
    for (const auto& [text, length] : cases) {
        std::uint8_t kind = 0;
        EXPECT_EQ(scan_plantuml_stereotype(text.size(), text.data(), 0, kind), length) << text;
        EXPECT_EQ(kind, length > 0 ? 5 : 0) << text;
    }
}

}  // namespace
}  // namespace editor
