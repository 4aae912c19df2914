/*
 * Checks the conversions between arrow kinds or markers and their names, the reduction to kinds
 * PlantUML can write, and the folding of a dashed style into the kind. The round trip walks the
 * codes 0 to 15 against one name table that follows the enum's order; the other tests use chosen
 * values. Codes outside the enums are passed in on purpose, because each function has its own
 * fallback for them.
 */
#include "diagram/sequence/sequence_arrows.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace diagram::sequence;

// The index is the numeric ArrowKind code, so a name inserted in the middle shifts every later
// one. Each undashed kind has an even index and its dashed form comes right after it: sync is 2
// and return is 3.
const char* const kNames[] = {
    "solid",      "dashed",            "sync",            "return",
    "async",      "async_dashed",      "bidir",           "bidir_dashed",
    "half_upper", "half_upper_dashed", "half_upper_thin", "half_upper_thin_dashed",
    "half_lower", "half_lower_dashed", "half_lower_thin", "half_lower_thin_dashed",
};

TEST(SequenceArrows, KindNamesRoundTrip) {
    for (std::uint32_t code = 0; code < 16; ++code) {
        SCOPED_TRACE(kNames[code]);
        const auto kind = static_cast<ArrowKind>(code);
        EXPECT_EQ(arrow_kind_name(kind), kNames[code]);
        EXPECT_EQ(arrow_kind_from_name(kNames[code]), kind);
        // Even kinds pair with the next, odd kinds have no twin.
        EXPECT_EQ(dashed_twin(kind), static_cast<ArrowKind>(code % 2 == 0 ? code + 1 : code));
    }
    // 16 is one past the last kind. Its name falls back to "sync" but its twin is the same unknown
    // code, so asking for a twin does not turn it into a valid kind.
    const auto past_the_table = static_cast<ArrowKind>(16);
    EXPECT_EQ(arrow_kind_name(past_the_table), "sync");
    EXPECT_EQ(dashed_twin(past_the_table), past_the_table);
    // The lookup is exact in case and spacing. A failed lookup gives sync, which a caller cannot
    // tell from a real "sync".
    for (const char* name : {"Sync", "", "solid ", "RETURN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(arrow_kind_from_name(name), ArrowKind::sync);
    }
}

TEST(SequenceArrows, Markers) {
    EXPECT_EQ(arrow_marker_from_name(""), ArrowMarker::none);
    EXPECT_EQ(arrow_marker_from_name("cross"), ArrowMarker::cross);
    EXPECT_EQ(arrow_marker_from_name("circle"), ArrowMarker::circle);
    EXPECT_EQ(arrow_marker_from_name("Cross"), ArrowMarker::none);
    EXPECT_EQ(arrow_marker_name(ArrowMarker::none), "");
    EXPECT_EQ(arrow_marker_name(ArrowMarker::cross), "cross");
    EXPECT_EQ(arrow_marker_name(ArrowMarker::circle), "circle");
    EXPECT_EQ(arrow_marker_name(static_cast<ArrowMarker>(3)), "");
}

TEST(SequenceArrows, PlantUmlKinds) {
    auto kinds = plantuml_arrow_kinds();
    // Of the 16 kinds, the two async ones are left out, which gives 14. Each listed kind must be
    // written as itself.
    ASSERT_EQ(kinds.size(), 14u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ArrowKind::async), 0);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ArrowKind::async_dashed), 0);
    for (ArrowKind kind : kinds) EXPECT_EQ(plantuml_written_kind(kind), kind);
    EXPECT_EQ(plantuml_written_kind(ArrowKind::async), ArrowKind::sync);
    EXPECT_EQ(plantuml_written_kind(ArrowKind::async_dashed), ArrowKind::return_);
    // An unknown code becomes solid here, whereas its name falls back to "sync".
    EXPECT_EQ(plantuml_written_kind(static_cast<ArrowKind>(17)), ArrowKind::solid);
}

TEST(SequenceArrows, MakeStyledArrowFoldsDashed) {
    struct Case {
        ArrowKind kind;
        const char* style;
        ArrowKind expected;
        const char* color;
        bool bold;
    };
    const Case cases[] = {
        {ArrowKind::sync, "dashed", ArrowKind::return_, "", false},
        {ArrowKind::return_, "dashed", ArrowKind::return_, "", false},
        {ArrowKind::bidir, "#red,dashed", ArrowKind::bidir_dashed, "#red", false},
        {ArrowKind::solid, "", ArrowKind::solid, "", false},
        {ArrowKind::solid, "bold", ArrowKind::solid, "", true},
        {static_cast<ArrowKind>(20), "dashed", static_cast<ArrowKind>(20), "", false},
        // A later line kind replaces "dashed", so nothing is folded.
        {ArrowKind::sync, "dashed,bold", ArrowKind::sync, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto styled = make_styled_arrow(c.kind, c.style);
        EXPECT_EQ(styled.kind, c.expected);
        // The flag is cleared in every case, even for code 20, which has no twin and keeps its
        // kind. Once folded, the kind alone says whether the line is dashed.
        EXPECT_FALSE(styled.style.dashed);
        EXPECT_EQ(styled.style.color, c.color);
        EXPECT_EQ(styled.style.bold, c.bold);
    }
}

}  // namespace
