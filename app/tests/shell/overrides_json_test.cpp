/*
 * Pins down the JSON text that stores position and size overrides, and the path between that text
 * and a diagram state. The first group of tests goes from GenericOverrides to text and back, with
 * a fixture that captures log output so that warnings can be counted. The second group passes
 * name-keyed overrides to set_overrides, checks the id-keyed LayoutOverrides inside the state, and
 * reads them back with overrides_of and overrides_json_of. Graph-based states keep them; the other
 * states tested ignore them, and a valueless variant throws.
 */
#include "app/shell/overrides_json.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/log_message.hpp"

namespace app::local_history {
namespace {

using diagram::interaction::GenericOverrides;
using Points = std::map<std::string, glm::vec2>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr const char* kWarning = "local_history: corrupt overrides JSON, ignoring";

// Built with the setters, so a result with entries also carries the changed flag; the flag test
// clears it by hand where it needs the opposite.
GenericOverrides overrides_with(const Points& positions, const Points& sizes) {
    GenericOverrides overrides;
    for (const auto& [name, p] : positions) overrides.set_position(name, p);
    for (const auto& [name, s] : sizes) overrides.set_size(name, s);
    return overrides;
}

Points sorted(const GenericOverrides::PointMap& map) { return Points(map.begin(), map.end()); }

// Compares representations, because == calls -0.0f and 0.0f equal and would miss a lost sign.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class OverridesJson : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this and appends to lines, so it must not outlive the fixture object;
        // TearDown replaces it.
        set_log_sink([this](int level, const std::string& text) { lines.push_back({level, text}); });
    }
    void TearDown() override {
        set_log_sink({});
        // The level is set outside the fixture object, so one test's stricter level would
        // otherwise carry over to later tests in the process.
        set_min_log_level(kLogDebug);
    }

    struct Line {
        int level;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
};

TEST_F(OverridesJson, WritesSortedCompactTextWithShortestDoubles) {
    struct Case {
        const char* name;
        Points positions, sizes;
        std::string expected;
    };
    // Floats are widened to double before printing, hence 0.1f gives 0.10000000149011612. Names
    // sort by byte: B (0x42) before a (0x61), and q (0x71) before the two-byte character that
    // starts with 0xC3. The byte 0xFF becomes U+FFFD. One non-finite coordinate removes that
    // node's whole pair, and a map left without entries loses its key, so the last row gives an
    // empty string, not {}.
    const Case cases[] = {
        {"nothing", {}, {}, ""},
        {"one node", {{"A", {10, 20}}}, {{"A", {120, 40}}},
         R"({"positions":{"A":[10.0,20.0]},"sizes":{"A":[120.0,40.0]}})"},
        {"positions only, ids sorted", {{"b", {1, 2}}, {"B", {3, 4}}, {"a", {-0.5f, 0}}}, {},
         R"({"positions":{"B":[3.0,4.0],"a":[-0.5,0.0],"b":[1.0,2.0]}})"},
        {"sizes only", {}, {{"n", {0.1f, 1e10f}}}, R"({"sizes":{"n":[0.10000000149011612,10000000000.0]}})"},
        {"UTF-8 and escapes", {{"\xC3\xA9", {1, 1}}, {"q\"\\", {2, 2}}}, {},
         "{\"positions\":{\"q\\\"\\\\\":[2.0,2.0],\"\xC3\xA9\":[1.0,1.0]}}"},
        {"invalid UTF-8 replaced", {{"x\xFF", {1, 2}}}, {}, "{\"positions\":{\"x\xEF\xBF\xBD\":[1.0,2.0]}}"},
        {"non-finite nodes left out", {{"A", {kNaN, 1}}, {"B", {1, 2}}}, {{"A", {kInf, 1}}},
         R"({"positions":{"B":[1.0,2.0]}})"},
        {"only non-finite values", {{"A", {1, kNaN}}}, {{"A", {-kInf, 0}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overrides_to_json(overrides_with(c.positions, c.sizes)), c.expected);
    }
}

TEST_F(OverridesJson, ReadsEntriesAndSkipsOrRejectsTheRest) {
    struct Case {
        const char* name;
        std::string text;
        Points positions, sizes;
        // True stands for exactly one warning per text: the null row has two bad entries and still
        // expects a single line.
        bool warned;
    };
    // Bad input falls into three grades. A wrong shape, such as three numbers or a scalar, is
    // skipped without a warning. A null, or a number like 1e39 that fits a double but exceeds the
    // float maximum of about 3.4e38, drops its own entry and warns. A string or nested array
    // inside a pair, 1e400, or text that does not parse discards everything, even valid entries
    // elsewhere in the text.
    const Case cases[] = {
        {"empty text", "", {}, {}, false},
        {"empty object", "{}", {}, {}, false},
        {"empty array", "[]", {}, {}, false},
        {"top level not an object", "[[1,2]]", {}, {}, false},
        {"both maps", R"({"sizes":{"A":[120,40]},"positions":{"A":[10.5,-20]}})", {{"A", {10.5f, -20}}},
         {{"A", {120, 40}}}, false},
        {"booleans and integers", R"({"positions":{"A":[1,true],"B":[false,18446744073709551615]}})",
         {{"A", {1, 1}}, {"B", {0, 18446744073709551615.0f}}}, {}, false},
        {"wrong shapes skipped", R"({"positions":{"A":[1,2,3],"B":[1],"C":{"x":1},"D":7,"E":[4,5]},"sizes":null})",
         {{"E", {4, 5}}}, {}, false},
        {"scalar maps", R"({"positions":5,"sizes":"x","other":{"A":[1,2]}})", {}, {}, false},
        {"array map keyed by index", R"({"positions":[[1,2],7,[3,4]]})", {{"0", {1, 2}}, {"2", {3, 4}}}, {}, false},
        {"null drops its entry only", R"({"positions":{"A":[1,null],"B":[3,4]},"sizes":{"A":[null,null],"B":[5,6]}})",
         {{"B", {3, 4}}}, {{"B", {5, 6}}}, true},
        {"beyond float drops its entry", R"({"positions":{"A":[1e39,0],"B":[0,-1e39],"C":[2,3]}})", {{"C", {2, 3}}},
         {}, true},
        {"beyond double rejects the text", R"({"positions":{"A":[1e400,0],"C":[2,3]}})", {}, {}, true},
        {"a string rejects the text", R"({"positions":{"A":[1,2]},"sizes":{"B":[1,"2"]}})", {}, {}, true},
        {"an array element rejects the text", R"({"positions":{"A":[[1],2],"B":[1,2]}})", {}, {}, true},
        {"not JSON", "positions", {}, {}, true},
        {"trailing content", R"({"positions":{"A":[1,2]}} {})", {}, {}, true},
        {"comment", R"({"positions":{"A":[1,2]}} /* c */)", {}, {}, true},
        {"invalid UTF-8", "{\"positions\":{\"\xFF\":[1,2]}}", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const GenericOverrides read = overrides_from_json(c.text);
        EXPECT_EQ(sorted(read.positions()), c.positions);
        EXPECT_EQ(sorted(read.sizes()), c.sizes);
        // Entries read from text count as a change; an empty result does not.
        EXPECT_EQ(read.changed(), !read.empty());
        if (c.warned) {
            EXPECT_EQ(lines, (std::vector<Line>{{kLogWarn, kWarning}}));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(OverridesJson, WarningFollowsTheMinimumLevel) {
    // Raising the minimum to error silences the warning but not the fallback to empty overrides.
    set_min_log_level(kLogError);
    EXPECT_TRUE(overrides_from_json("{").empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(OverridesJson, WhatIsWrittenReadsBackBitForBit) {
    // Float to double is exact and the shortest double text parses to the same double, so
    // narrowing restores each float. 16777217 is 2^24 + 1, which a float cannot hold; the literal
    // is already rounded to 16777216 before it is written.
    const Points values = {
        {"tenth", {0.1f, -0.1f}},
        {"third", {1.0f / 3.0f, 2.0f / 3.0f}},
        {"extremes", {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}},
        {"tiny", {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()}},
        {"zeros", {-0.0f, 0.0f}},
        {"\xE2\x86\x92 arrow", {1e-7f, 16777217.0f}},
    };
    const GenericOverrides read = overrides_from_json(overrides_to_json(overrides_with(values, values)));
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(sorted(read.positions()).size(), values.size());
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        for (const GenericOverrides::PointMap* map : {&read.positions(), &read.sizes()}) {
            const auto it = map->find(name);
            ASSERT_NE(it, map->end());
            EXPECT_TRUE(same_bits(it->second.x, value.x) && same_bits(it->second.y, value.y));
        }
    }
}

TEST_F(OverridesJson, AnOldTextWithNullKeepsItsOtherNodes) {
    // Written before non-finite values were left out.
    const GenericOverrides read = overrides_from_json(R"({"positions":{"A":[null,20.0],"B":[1.0,2.0]}})");
    EXPECT_EQ(sorted(read.positions()), (Points{{"B", {1, 2}}}));
    EXPECT_EQ(lines.size(), 1u);
}

// Nodes "a" and "b", "b" also known as "alias", the framed subgraph "G" and
// the unframed "U".
struct GraphFixture {
    FlowchartState state;
    std::uint32_t a = 0, b = 0, g = 0, u = 0;

    // node_index gets both node names and an extra key for b, while the subgraphs are added to the
    // graph alone, so an override for G has to be matched by the subgraph's name.
    GraphFixture() {
        for (const char* name : {"a", "b"}) {
            diagram::DiagramNode node;
            node.name = name;
            state.node_index[name] = state.graph.add_node(std::move(node));
        }
        a = state.node_index["a"];
        b = state.node_index["b"];
        state.node_index["alias"] = b;
        diagram::DiagramSubgraph frame;
        frame.name = "G";
        frame.framed = 1;
        g = state.graph.add_subgraph(std::move(frame));
        diagram::DiagramSubgraph plain;
        plain.name = "U";
        u = state.graph.add_subgraph(std::move(plain));
    }
};

// Takes the flowchart by value and moves it into the chosen state, so the fixture passed by the
// caller stays intact. Other indices throw, which fails a test that lists a state without a graph.
DiagramState graph_state_of(DiagramStateIndex index, FlowchartState flowchart) {
    switch (index) {
        case DiagramStateIndex::flowchart_family: return FlowchartFamilyState{std::move(flowchart)};
        case DiagramStateIndex::class_diagram: return ClassState{std::move(flowchart), {}};
        case DiagramStateIndex::state_diagram: return StateDiagramState{std::move(flowchart), {}, {}, {}};
        case DiagramStateIndex::er: return ErState{std::move(flowchart), {}};
        case DiagramStateIndex::c4: return C4State{std::move(flowchart), C4Kind::context, std::nullopt, {}};
        default: throw std::logic_error("not a graph-based state");
    }
}

TEST(OverridesOfState, GraphStatesGiveAndTakeOverridesByName) {
    for (const DiagramStateIndex index : {DiagramStateIndex::flowchart_family, DiagramStateIndex::class_diagram,
                                          DiagramStateIndex::state_diagram, DiagramStateIndex::er,
                                          DiagramStateIndex::c4}) {
        SCOPED_TRACE(static_cast<int>(index));
        GraphFixture f;
        // The waypoints and the pin have no counterpart in the overrides given below; they are
        // here to show that set_overrides leaves them alone while it replaces positions.
        f.state.overrides.set_edge_waypoints(7, {{1, 1}, {2, 2}});
        f.state.overrides.pin(f.a);
        f.state.overrides.set_position(f.b, {99, 99});  // replaced below
        DiagramState state = graph_state_of(index, f.state);

        // U has no frame and zz names nothing, so both entries vanish. The size under alias lands
        // on node b, because both names share one id.
        const GenericOverrides given = overrides_with({{"a", {1, 2}}, {"G", {5, 6}}, {"U", {0, 0}}, {"zz", {9, 9}}},
                                                      {{"alias", {30, 40}}, {"G", {300, 200}}});
        set_overrides(state, given);
        const diagram::layout::LayoutOverrides& held = graph_state_part(state)->overrides;
        EXPECT_EQ(held.positions(), (diagram::layout::LayoutOverrides::PointMap{{f.a, {1, 2}}}));
        EXPECT_EQ(held.sizes(), (diagram::layout::LayoutOverrides::PointMap{{f.b, {30, 40}}}));
        ASSERT_EQ(held.group_overrides().count(f.g), 1u);
        EXPECT_EQ(held.group_overrides().at(f.g), (diagram::layout::GroupOverride{{5, 6}, true, {300, 200}, true}));
        EXPECT_EQ(held.group_overrides().count(f.u), 0u);
        EXPECT_EQ(held.edge_waypoints().at(7).size(), 2u);
        EXPECT_TRUE(held.is_pinned(f.a));
        EXPECT_TRUE(held.changed());

        // The size comes back as alias, the name it was given under, although the node itself is
        // named b. U and zz were dropped on the way in and do not return.
        const GenericOverrides back = overrides_of(state);
        EXPECT_EQ(sorted(back.positions()), (Points{{"G", {5, 6}}, {"a", {1, 2}}}));
        EXPECT_EQ(sorted(back.sizes()), (Points{{"G", {300, 200}}, {"alias", {30, 40}}}));
        EXPECT_TRUE(back.changed());
        EXPECT_EQ(overrides_json_of(state),
                  R"({"positions":{"G":[5.0,6.0],"a":[1.0,2.0]},"sizes":{"G":[300.0,200.0],"alias":[30.0,40.0]}})");
    }
}

TEST(OverridesOfState, TheChangedFlagIsTakenOverBothWays) {
    struct Case {
        const char* name;
        Points positions;
        bool changed;
    };
    const Case cases[] = {
        {"entries, not changed", {{"a", {1, 2}}}, false},
        {"entries, changed", {{"a", {1, 2}}}, true},
        {"empty, changed", {}, true},
        {"empty, not changed", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphFixture f;
        // Gives the empty cases something to replace: afterwards the state must hold no positions.
        f.state.overrides.set_position(f.b, {1, 1});
        DiagramState state = FlowchartFamilyState{f.state};
        GenericOverrides given = overrides_with(c.positions, {});
        if (c.changed) {
            // No setter ran for an empty set, so clear() is what marks it as changed.
            if (given.empty()) given.clear();
        } else {
            given.clear_changed();
        }
        set_overrides(state, given);
        EXPECT_EQ(graph_state_part(state)->overrides.changed(), c.changed);
        EXPECT_EQ(graph_state_part(state)->overrides.positions().size(), c.positions.size());
        EXPECT_EQ(overrides_of(state).changed(), c.changed);
    }
}

TEST(OverridesOfState, OtherStatesHoldNone) {
    DiagramState states[] = {std::monostate{}, SequenceState{}, GanttState{}, MarkdownState{}, ImageState{},
                             MixedState{}};
    const GenericOverrides given = overrides_with({{"a", {1, 2}}}, {{"a", {3, 4}}});
    for (DiagramState& state : states) {
        SCOPED_TRACE(state.index());
        const std::size_t index = state.index();
        EXPECT_TRUE(overrides_of(state).empty());
        EXPECT_FALSE(overrides_of(state).changed());
        EXPECT_EQ(overrides_json_of(state), "");
        set_overrides(state, given);
        EXPECT_EQ(state.index(), index);
        EXPECT_EQ(overrides_json_of(state), "");
    }
}

// Converting to a state throws, which leaves the variant valueless.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(OverridesOfState, AValuelessStateThrowsTheVariantError) {
    DiagramState state = FlowchartFamilyState{};
    // emplace destroys the held flowchart first, so when the conversion throws there is no value
    // to go back to.
    EXPECT_THROW(state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    ASSERT_TRUE(state.valueless_by_exception());
    // EXPECT_THROW checks the type alone; the message needs a catch block.
    try {
        (void)overrides_of(state);
        ADD_FAILURE() << "no exception";
    } catch (const std::bad_variant_access& error) {
        EXPECT_STREQ(error.what(), "std::visit: variant is valueless");
    }
    EXPECT_THROW((void)overrides_json_of(state), std::bad_variant_access);
    EXPECT_THROW(set_overrides(state, GenericOverrides{}), std::bad_variant_access);
}

}  // namespace
}  // namespace app::local_history
