/*
 * Runs whole diagrams through the flowchart and ER readers and checks that Markdown labels are
 * stored in their canonical spelling, with underscore emphasis turned into stars. Plain labels
 * must keep their text as typed.
 */
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using diagram::parser::ParseErrorKind;

TEST(ReadersSpellMarkdownLabels, Flowchart) {
    // A and the edge label mark Markdown with backticks inside the quotes. C gives its text
    // through the label property and is read as Markdown without them. D has quotes alone, so its
    // underscores stay literal.
    auto r = diagram::parser::flowchart::read_flowchart(
        "flowchart LR\n"
        "A[\"`__bold__ x`\"] -->|\"`_e_`\"| B\n"
        "C@{ label: \"__m__\" }\n"
        "D[\"plain __x__\"]\n",
        0, "");
    const auto* a = r.graph.find_node_by_name_mut("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->label, "**bold** x");
    EXPECT_EQ(a->is_markdown, 1);
    ASSERT_EQ(r.graph.edges.size(), 1u);
    EXPECT_EQ(r.graph.edges[0].label, "*e*");
    EXPECT_EQ(r.graph.edges[0].is_markdown, 1);
    const auto* c = r.graph.find_node_by_name_mut("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->label, "**m**");
    const auto* d = r.graph.find_node_by_name_mut("D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->label, "plain __x__");
    EXPECT_EQ(d->is_markdown, 0);
    // This rules out one kind of diagnostic, the one about labels that could not be rewritten;
    // others do not fail the test.
    for (const auto& e : r.diagnostics) EXPECT_NE(e.kind, ParseErrorKind::Unrewritable) << e.message;
}

TEST(ReadersSpellMarkdownLabels, ErQuotedTexts) {
    const auto r = diagram::parser::erdiag::parse_er_diagram(
        "erDiagram\n"
        "CUSTOMER[\"__Buyer__\"] ||--o{ ORDER : \"_places_\"\n",
        0, "", {});
    ASSERT_EQ(r.relationships.size(), 1u);
    EXPECT_EQ(r.relationships[0].label, "*places*");
    ASSERT_FALSE(r.entities.empty());
    // A missing alias becomes an empty string here, so it fails as a mismatch instead of being
    // read from an empty optional.
    EXPECT_EQ(r.entities[0].alias.value_or(""), "**Buyer**");
}

}  // namespace
