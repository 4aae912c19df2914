/*
 * Checks that PlantUML arrow text and the PlantumlArrow struct convert into each other
 * consistently. Tables of literal strings pin down the reader and the writer separately, and a
 * final sweep writes arrows of every kind and reads them back. Because several kinds share one
 * spelling, the sweep compares against plantuml_written_kind rather than the kind that was put in.
 * The tests share no state, so they can run in any order.
 */
#include "diagram/sequence/plantuml_arrows.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagram::sequence;
using M = ArrowMarker;

TEST(PlantumlArrows, ReadsKindsDirectionMarkersAndSlant) {
    struct Case {
        std::string_view text;
        std::size_t start;
        ArrowKind kind;
        bool head_left;
        M left;
        M right;
        // -1 means no slant was written, which keeps it distinct from an explicit (0).
        std::int32_t slant;
        // Counted from start and includes slant and markers: "(5)<-- A" gives 3 + 3 = 6, leaving
        // out the space and the name.
        std::size_t length;
    };
    const Case cases[] = {
        {"->", 0, ArrowKind::solid, false, M::none, M::none, -1, 2},
        {"-->> B", 0, ArrowKind::return_, false, M::none, M::none, -1, 4},
        {"<<->>", 0, ArrowKind::bidir, false, M::none, M::none, -1, 5},
        {"<->", 0, ArrowKind::bidir, false, M::none, M::none, -1, 3},
        {"<<-->", 0, ArrowKind::dashed, false, M::none, M::none, -1, 5},
        {"<-- A", 0, ArrowKind::dashed, true, M::none, M::none, -1, 3},
        {"(5)<-- A", 0, ArrowKind::dashed, true, M::none, M::none, 5, 6},
        {"-->(5)", 0, ArrowKind::dashed, false, M::none, M::none, 5, 6},
        {"x->", 0, ArrowKind::solid, false, M::cross, M::none, -1, 3},
        {"-->o B", 0, ArrowKind::dashed, false, M::none, M::circle, -1, 4},
        {"-->oB", 0, ArrowKind::dashed, false, M::none, M::none, -1, 3},
        {"x--", 0, ArrowKind::dashed, false, M::cross, M::none, -1, 3},
        {"-[dashed]->", 0, ArrowKind::dashed, false, M::none, M::none, -1, 11},
        {"-\\\\ B", 0, ArrowKind::half_upper_thin, false, M::none, M::none, -1, 3},
        {"//-- B", 0, ArrowKind::half_upper_thin_dashed, true, M::none, M::none, -1, 4},
        {"\\- B", 0, ArrowKind::half_lower, true, M::none, M::none, -1, 2},
        {"A -> B", 2, ArrowKind::solid, false, M::none, M::none, -1, 2},
    };
    for (const Case& c : cases) {
        const std::optional<PlantumlArrow> a = read_plantuml_arrow(c.text, c.start);
        // ASSERT rather than EXPECT, since the lines below dereference the optional.
        ASSERT_TRUE(a) << c.text;
        EXPECT_EQ(a->kind, c.kind) << c.text;
        EXPECT_EQ(a->head_written_left, c.head_left) << c.text;
        EXPECT_EQ(a->left_marker, c.left) << c.text;
        EXPECT_EQ(a->right_marker, c.right) << c.text;
        EXPECT_EQ(a->slant_duration, c.slant) << c.text;
        EXPECT_EQ(a->length, c.length) << c.text;
        // The yes/no check must agree with the full reader at the same offset.
        EXPECT_TRUE(is_plantuml_arrow_at(c.text, c.start)) << c.text;
    }
}

TEST(PlantumlArrows, TextsThatAreNoArrow) {
    // A slant prefix is accepted only before a left-pointing head, so "(5)-->" fails although
    // "(5)<--" reads. The number must be unsigned digits that fit in 32 bits, which 99999999999
    // does not. Bare dashes need a head or a marker: "x--" reads, "--" does not.
    for (std::string_view text : {"", "--", "-", "(5)-->", "-[#red->", ">", "<", "x", "xo", "(99999999999)<--",
                                  "()<--", "(-1)<--", "A"}) {
        EXPECT_FALSE(read_plantuml_arrow(text, 0)) << text;
    }
    // A start at the end of the text or beyond it yields no arrow instead of an out-of-range read.
    EXPECT_FALSE(read_plantuml_arrow("->", 2));
    EXPECT_FALSE(read_plantuml_arrow("->", 7));
}

TEST(PlantumlArrows, StyleListKeepsColourAndFoldsDashed) {
    const std::optional<PlantumlArrow> a = read_plantuml_arrow("-[#red,dashed]->", 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, ArrowKind::dashed);
    EXPECT_EQ(a->decoration.color, "#red");
    // The dashed style ends up in kind alone, so the flag stays false and the fact is not stored
    // twice.
    EXPECT_FALSE(a->decoration.dashed);
    // A second "[" ends the dash run; the head is not found after it.
    const std::optional<PlantumlArrow> b = read_plantuml_arrow("-[#red]-[#blue]->", 0);
    EXPECT_FALSE(b);
}

TEST(PlantumlArrows, EndMarkersFollowTheWrittenDirection) {
    PlantumlArrow a;
    a.left_marker = M::cross;
    a.right_marker = M::circle;
    // The pair is ordered tail end first, head end second, so a head written on the left swaps the
    // two.
    EXPECT_EQ(a.end_markers(), std::make_pair(M::cross, M::circle));
    a.head_written_left = true;
    EXPECT_EQ(a.end_markers(), std::make_pair(M::circle, M::cross));
}

TEST(PlantumlArrows, WrittenTexts) {
    struct Case {
        ArrowKind kind;
        std::string_view normal;
        std::string_view left;
    };
    // Mirroring an arrow also flips its slashes: "-\\" becomes "/-". The bidir rows read the same
    // either way.
    const Case cases[] = {
        {ArrowKind::solid, "->", "<-"},
        {ArrowKind::dashed, "-->", "<--"},
        {ArrowKind::sync, "->>", "<<-"},
        {ArrowKind::async, "->>", "<<-"},
        {ArrowKind::return_, "-->>", "<<--"},
        {ArrowKind::async_dashed, "-->>", "<<--"},
        {ArrowKind::bidir, "<->", "<->"},
        {ArrowKind::bidir_dashed, "<-->", "<-->"},
        {ArrowKind::half_upper, "-\\", "/-"},
        {ArrowKind::half_upper_dashed, "--\\", "/--"},
        {ArrowKind::half_upper_thin, "-\\\\", "//-"},
        {ArrowKind::half_upper_thin_dashed, "--\\\\", "//--"},
        {ArrowKind::half_lower, "-/", "\\-"},
        {ArrowKind::half_lower_dashed, "--/", "\\--"},
        {ArrowKind::half_lower_thin, "-//", "\\\\-"},
        {ArrowKind::half_lower_thin_dashed, "--//", "\\\\--"},
    };
    for (const Case& c : cases) {
        PlantumlArrow a;
        a.kind = c.kind;
        EXPECT_EQ(plantuml_arrow_text(a), c.normal) << arrow_kind_name(c.kind);
        a.head_written_left = true;
        EXPECT_EQ(plantuml_arrow_text(a), c.left) << arrow_kind_name(c.kind);
    }

    PlantumlArrow r;
    r.kind = ArrowKind::return_;
    r.head_written_left = true;
    r.slant_duration = 3;
    r.right_marker = M::cross;
    // The slant goes on the side of the head, here the left, while the markers keep their written
    // sides.
    EXPECT_EQ(plantuml_arrow_text(r), "(3)<<--x");
    PlantumlArrow b;
    b.kind = ArrowKind::bidir_dashed;
    b.slant_duration = 3;
    EXPECT_EQ(plantuml_arrow_text(b), "<-->(3)");
    PlantumlArrow s;
    s.kind = ArrowKind::dashed;
    s.decoration.color = "#red";
    // The style list sits between the two dashes, so a coloured dashed arrow still has both.
    EXPECT_EQ(plantuml_arrow_text(s), "-[#red]->");
}

// Writing then reading gives the same arrow back; async kinds come back sync.
TEST(PlantumlArrows, WrittenArrowsReadBack) {
    // The cast below relies on the kinds being numbered from 0 without gaps.
    for (std::uint32_t k = 0; k < kArrowKindCount; ++k) {
        for (bool left : {false, true}) {
            for (M lm : {M::none, M::cross, M::circle}) {
                for (M rm : {M::none, M::cross}) {
                    for (std::int32_t slant : {-1, 0, 7}) {
                        PlantumlArrow a;
                        a.kind = static_cast<ArrowKind>(k);
                        a.head_written_left = left;
                        a.left_marker = lm;
                        a.right_marker = rm;
                        a.slant_duration = slant;
                        if (slant == 7) a.decoration.color = "#00ff00";
                        // The added name shows that reading stops at the arrow's end; its two
                        // characters are subtracted in the length check.
                        const std::string text = plantuml_arrow_text(a) + " B";
                        const std::optional<PlantumlArrow> back = read_plantuml_arrow(text, 0);
                        ASSERT_TRUE(back) << text;
                        const bool bidir = a.kind == ArrowKind::bidir || a.kind == ArrowKind::bidir_dashed;
                        EXPECT_EQ(back->kind, plantuml_written_kind(a.kind)) << text;
                        // A two-headed arrow has the same text in both directions, so the left
                        // flag cannot survive and reads back false.
                        EXPECT_EQ(back->head_written_left, left && !bidir) << text;
                        EXPECT_EQ(back->left_marker, lm) << text;
                        EXPECT_EQ(back->right_marker, rm) << text;
                        EXPECT_EQ(back->slant_duration, slant) << text;
                        EXPECT_EQ(back->decoration.color, a.decoration.color) << text;
                        EXPECT_EQ(back->length, text.size() - 2) << text;
                    }
                }
            }
        }
    }
}

}  // namespace
