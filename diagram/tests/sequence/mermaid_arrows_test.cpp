/*
 * Checks the table of Mermaid arrow texts in both directions: matching text at a position to an
 * arrow kind, and writing a kind back as text. A last test covers half arrows, whose upper and
 * lower forms swap when the message runs from right to left in participant order.
 */
#include "diagram/sequence/mermaid_arrows.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagram::sequence;

TEST(MermaidArrows, LongestTextWins) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        bool matched;
        ArrowKind kind;
        std::size_t length;
        bool cross;
        bool reversed;
    };
    // "->>B" also begins with the shorter "->", so the match must take the longest text and report
    // length 3. "A/|-B" is matched from position 1 and is reversed because the head stands on the
    // sender's side. Position 2 of "->" is the end of the text and must simply give no match.
    const Case cases[] = {
        {"->>B", 0, true, ArrowKind::sync, 3, false, false},
        {"-)B", 0, true, ArrowKind::async, 2, false, false},
        {"-->>B", 0, true, ArrowKind::return_, 4, false, false},
        {"<<-->>B", 0, true, ArrowKind::bidir_dashed, 6, false, false},
        {"--x", 0, true, ArrowKind::dashed, 3, true, false},
        {"--|\\B", 0, true, ArrowKind::half_upper_dashed, 4, false, false},
        {"A/|-B", 1, true, ArrowKind::half_lower, 3, false, true},
        {"\\\\--B", 0, true, ArrowKind::half_upper_thin_dashed, 4, false, true},
        {">", 0, false, ArrowKind::solid, 0, false, false},
        {"->", 2, false, ArrowKind::solid, 0, false, false},
        {"-", 0, false, ArrowKind::solid, 0, false, false},
    };
    for (const Case& c : cases) {
        const auto m = match_mermaid_arrow(c.text, c.pos);
        ASSERT_EQ(m.has_value(), c.matched) << c.text;
        if (!m) continue;
        EXPECT_EQ(m->kind, c.kind) << c.text;
        EXPECT_EQ(m->length, c.length) << c.text;
        EXPECT_EQ(m->cross, c.cross) << c.text;
        EXPECT_EQ(m->reversed, c.reversed) << c.text;
    }
}

TEST(MermaidArrows, WrittenTextOfAKind) {
    // A cross replaces the head, so return_ is written like a dashed cross and would read back as
    // dashed. A circle leaves the arrow text as it is, and a kind outside the table falls back to
    // "->>".
    EXPECT_EQ(mermaid_arrow_text(ArrowKind::return_, ArrowMarker::cross), "--x");
    EXPECT_EQ(mermaid_arrow_text(ArrowKind::bidir, ArrowMarker::cross), "-x");
    EXPECT_EQ(mermaid_arrow_text(ArrowKind::half_lower_thin, ArrowMarker::circle), "-//");
    EXPECT_EQ(mermaid_arrow_text(static_cast<ArrowKind>(20), ArrowMarker::none), "->>");
    // Every forward row reads back as the kind it was written for.
    for (const MermaidArrowRow& row : mermaid_arrow_table()) {
        if (row.reversed) continue;
        const std::string_view text = mermaid_arrow_text(row.kind, row.cross ? ArrowMarker::cross : ArrowMarker::none);
        const auto back = match_mermaid_arrow(text, 0);
        ASSERT_TRUE(back) << row.text;
        EXPECT_EQ(back->kind, row.kind) << row.text;
    }
}

TEST(MermaidArrows, HalfArrowsTurnWhenPointingLeft) {
    SequenceModel model;
    for (const char* id : {"A", "B", "C"}) {
        ParticipantInfo p;
        p.id = id;
        model.participants.push_back(std::move(p));
    }
    // The model is captured by reference, so clearing its participants further down changes what
    // later calls see.
    auto kind_of = [&](std::string from, std::string to, ArrowKind kind) {
        MessageInfo m;
        m.from = std::move(from);
        m.to = std::move(to);
        m.arrow_style = kind;
        return oriented_half_arrow_kind(model, m);
    };
    EXPECT_EQ(kind_of("C", "A", ArrowKind::half_upper), ArrowKind::half_lower);
    EXPECT_EQ(kind_of("C", "A", ArrowKind::half_lower_thin_dashed), ArrowKind::half_upper_thin_dashed);
    EXPECT_EQ(kind_of("A", "C", ArrowKind::half_upper), ArrowKind::half_upper);
    EXPECT_EQ(kind_of("A", "A", ArrowKind::half_upper), ArrowKind::half_upper);
    // With both ids unknown there is no direction and the kind stays. An unknown sender pointing
    // at the known A is treated as pointing left, so the kind turns.
    EXPECT_EQ(kind_of("X", "Y", ArrowKind::half_upper), ArrowKind::half_upper);
    EXPECT_EQ(kind_of("X", "A", ArrowKind::half_upper), ArrowKind::half_lower);
    EXPECT_EQ(kind_of("C", "A", ArrowKind::sync), ArrowKind::sync);
    model.participants.clear();
    EXPECT_EQ(kind_of("C", "A", ArrowKind::half_upper), ArrowKind::half_upper);
}

}  // namespace
