#include "diagram/sequence/sequence_arrows.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace diagram::sequence;

const char* const kNames[] = {
    "solid",      "dashed",            "sync",            "return",
    "async",      "async_dashed",      "bidir",           "bidir_dashed",
    "half_upper", "half_upper_dashed", "half_upper_thin", "half_upper_thin_dashed",
    "half_lower", "half_lower_dashed", "half_lower_thin", "half_lower_thin_dashed",
};

TEST(SequenceArrows, KindNamesRoundTrip) {
    for (ArrowKind kind = 0; kind < 16; ++kind) {
        SCOPED_TRACE(kNames[kind]);
        EXPECT_EQ(arrow_kind_name(kind), kNames[kind]);
        EXPECT_EQ(arrow_kind_from_name(kNames[kind]), kind);
        // Even kinds pair with the next, odd kinds have no twin.
        EXPECT_EQ(dashed_twin(kind), kind % 2 == 0 ? kind + 1 : kind);
    }
    EXPECT_EQ(arrow_kind_name(16), "sync");
    EXPECT_EQ(dashed_twin(16), 16u);
    for (const char* name : {"Sync", "", "solid ", "RETURN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(arrow_kind_from_name(name), arrow::kSync);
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
    ASSERT_EQ(kinds.size(), 14u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), arrow::kAsync), 0);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), arrow::kAsyncDashed), 0);
    for (ArrowKind kind : kinds) EXPECT_EQ(plantuml_written_kind(kind), kind);
    EXPECT_EQ(plantuml_written_kind(arrow::kAsync), arrow::kSync);
    EXPECT_EQ(plantuml_written_kind(arrow::kAsyncDashed), arrow::kReturn);
    EXPECT_EQ(plantuml_written_kind(17), arrow::kSolid);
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
        {arrow::kSync, "dashed", arrow::kReturn, "", false},
        {arrow::kReturn, "dashed", arrow::kReturn, "", false},
        {arrow::kBidir, "#red,dashed", arrow::kBidirDashed, "#red", false},
        {arrow::kSolid, "", arrow::kSolid, "", false},
        {arrow::kSolid, "bold", arrow::kSolid, "", true},
        {20, "dashed", 20, "", false},
        // A later line kind replaces "dashed", so nothing is folded.
        {arrow::kSync, "dashed,bold", arrow::kSync, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto styled = make_styled_arrow(c.kind, c.style);
        EXPECT_EQ(styled.kind, c.expected);
        EXPECT_FALSE(styled.style.dashed);
        EXPECT_EQ(styled.style.color, c.color);
        EXPECT_EQ(styled.style.bold, c.bold);
    }
}

}  // namespace
