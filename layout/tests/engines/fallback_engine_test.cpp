#include "layout/engines/fallback_engine.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"
#include "util/json.hpp"

namespace {

using namespace layout;
using layout::testing::one_box;
using layout::testing::ScriptedEngine;

class FallbackEngine : public ::testing::Test {
protected:
    ScriptedEngine primary{"elk-radial", one_box("from-primary", {1, 1}), EngineClass::outside_program};
    ScriptedEngine fallback{"dagre", one_box("from-fallback", {2, 2}), EngineClass::local};
    FallbackLayoutEngine engine{&primary, &fallback};
    LayoutInput input;
    NodeOverrideMap overrides;
};

TEST_F(FallbackEngine, NameJoinsBothAndNeverChanges) {
    EXPECT_EQ(engine.name(), "elk-radial->dagre");
    primary.answer(LayoutOutput::empty(LayoutStatus::failed));
    engine.layout(input, overrides);
    EXPECT_TRUE(engine.used_fallback());
    EXPECT_EQ(engine.name(), "elk-radial->dagre");
}

TEST_F(FallbackEngine, OutcomeOfEachPrimaryStatus) {
    struct Case {
        LayoutStatus primary_status;
        const char* box;  // whose output comes back
        bool used_fallback, pending;
        EngineClass cls;
        std::string_view active;
        int fallback_runs;
    };
    const Case cases[] = {
        {LayoutStatus::complete, "from-primary", false, false, EngineClass::outside_program, "elk-radial", 0},
        {LayoutStatus::failed, "from-fallback", true, false, EngineClass::local, "dagre", 1},
        {LayoutStatus::pending, nullptr, false, true, EngineClass::outside_program, "elk-radial", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.primary_status));
        fallback.runs = 0;
        auto answer = c.primary_status == LayoutStatus::complete ? one_box("from-primary", {1, 1})
                                                                 : LayoutOutput::empty(c.primary_status);
        primary.answer(answer);
        const auto out = engine.layout(input, overrides);
        if (c.box) {
            EXPECT_EQ(out.status, LayoutStatus::complete);
            EXPECT_EQ(out.nodes.count(c.box), 1u);
        } else {
            EXPECT_EQ(out.status, LayoutStatus::pending);
            EXPECT_TRUE(out.nodes.empty());
        }
        EXPECT_EQ(engine.used_fallback(), c.used_fallback);
        EXPECT_EQ(engine.pending(), c.pending);
        EXPECT_EQ(engine.engine_class(), c.cls);
        EXPECT_EQ(engine.active_name(), c.active);
        EXPECT_EQ(fallback.runs, c.fallback_runs);
    }
}

TEST_F(FallbackEngine, CompleteRunAfterFailedOneClearsTheState) {
    primary.answer(LayoutOutput::empty(LayoutStatus::failed));
    engine.layout(input, overrides);
    ASSERT_TRUE(engine.used_fallback());
    primary.answer(one_box("from-primary", {1, 1}));
    engine.layout(input, overrides);
    EXPECT_FALSE(engine.used_fallback());
    EXPECT_EQ(engine.engine_class(), EngineClass::outside_program);
}

TEST_F(FallbackEngine, FailingFallbackReturnsItsOwnOutput) {
    primary.answer(LayoutOutput::empty(LayoutStatus::failed));
    fallback.answer(LayoutOutput::empty(LayoutStatus::failed));
    EXPECT_EQ(engine.layout(input, overrides).status, LayoutStatus::failed);
}

TEST_F(FallbackEngine, FlagsStayClearOverAnActivityEngine) {
    ScriptedEngine tiles{"activity-tile", one_box("t", {0, 0}), EngineClass::activity_grid};
    tiles.flags = {1, 1};
    FallbackLayoutEngine over_tiles(&tiles, &fallback);
    EXPECT_EQ(over_tiles.layout_flags(), (EngineFlags{0, 0}));
    EXPECT_EQ(over_tiles.primary_engine(), &tiles);
}

// A server answer with values of the wrong type is the primary's failure.
class JsonReadingEngine final : public ILayoutEngine {
public:
    LayoutOutput layout(const LayoutInput&, const NodeOverrideMap&) const override {
        const auto answer = nlohmann::json::parse(R"({"x": "not a number"})");
        LayoutOutput out;
        out.nodes["a"].position.x = answer.at("x").get<float>();
        return out;
    }
    std::string_view name() const override { return "elk-layered"; }
    EngineClass engine_class() const override { return EngineClass::outside_program; }
};

TEST_F(FallbackEngine, JsonTypeErrorOfThePrimaryFallsBack) {
    const JsonReadingEngine reading;
    const FallbackLayoutEngine wrapper(&reading, &fallback);
    LayoutOutput out;
    ASSERT_NO_THROW(out = wrapper.layout(input, overrides));
    EXPECT_EQ(out.nodes.count("from-fallback"), 1u);
    EXPECT_TRUE(wrapper.used_fallback());
}

class ThrowingEngine final : public ILayoutEngine {
public:
    LayoutOutput layout(const LayoutInput&, const NodeOverrideMap&) const override {
        throw std::out_of_range("map::at");
    }
    std::string_view name() const override { return "dagre"; }
    EngineClass engine_class() const override { return EngineClass::local; }
};

TEST_F(FallbackEngine, OtherErrorsOfThePrimaryPass) {
    const ThrowingEngine throwing;
    const FallbackLayoutEngine wrapper(&throwing, &fallback);
    EXPECT_THROW(wrapper.layout(input, overrides), std::out_of_range);
}

}  // namespace
