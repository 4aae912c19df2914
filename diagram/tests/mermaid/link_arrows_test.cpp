/*
 * Checks the link arrow table in both directions and the way heads without a token of their own
 * are written. Reading a token must give the row's style and heads, and writing those must give
 * the same token again.
 */
#include "diagram/mermaid/link_arrows.hpp"

#include <gtest/gtest.h>

#include <set>

namespace diagram::mermaid {
namespace {

using model::Arrowhead;
using model::LineStyle;

TEST(LinkArrows, TokensReadBack) {
    std::set<std::string_view> tokens;
    for (const LinkArrowRow& row : link_arrow_table) {
        // Each token may occur once; a duplicate could read back as just one of its rows.
        EXPECT_TRUE(tokens.insert(row.token).second) << row.token;
        EXPECT_EQ(link_arrow_from_token(row.token), row.arrow) << row.token;
        EXPECT_EQ(link_arrow_text(row.arrow.line_style, row.arrow.start_head, row.arrow.end_head), row.token);
    }
    EXPECT_EQ(link_arrow_from_token("-.->"), (LinkArrow{model::LineStyle::Dashed, Arrowhead::None, Arrowhead::Filled}));
    EXPECT_EQ(link_arrow_from_token("<==>"), (LinkArrow{model::LineStyle::Thick, Arrowhead::Filled, Arrowhead::Filled}));
    // Tokens match as a whole and by case: a longer shaft, an inner space or a capital X gives no
    // arrow.
    for (std::string_view miss : {"--->", "", "- ->", "X--X"}) EXPECT_EQ(link_arrow_from_token(miss), std::nullopt) << miss;
}

TEST(LinkArrows, WritingReducesHeads) {
    // Heads that have no token are reduced to a near one: Open and HalfArrowRight become the
    // arrow, HollowDiamond becomes "o", and Lollipop is dropped. An Invisible line loses both
    // heads, and the values 17 and 20 count as no head.
    EXPECT_EQ(link_arrow_text(model::LineStyle::Solid, Arrowhead::Open, Arrowhead::HalfArrowRight), "<-->");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Thick, Arrowhead::None, Arrowhead::HollowDiamond), "==o");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Dashed, Arrowhead::Lollipop, Arrowhead::None), "-.-");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Solid, Arrowhead::Filled, Arrowhead::None), "<--");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Invisible, Arrowhead::Cross, Arrowhead::Cross), "~~~");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Dotted, Arrowhead::Cross, Arrowhead::None), "-->");
    EXPECT_EQ(link_arrow_text(model::LineStyle::Solid, static_cast<Arrowhead>(17), static_cast<Arrowhead>(20)), "---");
}

}  // namespace
}  // namespace diagram::mermaid
