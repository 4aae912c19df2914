/*
 * Checks the ids made up for start, end and history markers and for notes, then a few queries over
 * a whole model. Scope and region are stored in the id text itself, so the functions that build
 * ids and those that take them apart must agree on prefixes, underscores and the "_r" ending. The
 * query tests build small models or line lists and check name choice, class order and the edge
 * label setting.
 */
#include "diagram/statediag/state_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

TEST(PseudoStateIds, BuiltFromScopeAndRegion) {
    struct Case {
        std::string scope;
        bool initial;
        std::int32_t region;
        std::string id;
    };
    // Only a region above 0 adds an ending: 0 and -1 leave the id as it is, and 1 appends "_r1".
    // An empty scope still keeps its underscore, which is why region 3 gives "[*]_end_" plus
    // "_r3", with two in a row.
    const std::vector<Case> cases = {
        {"", true, 0, "[*]_start_"},      {"", false, 3, "[*]_end__r3"},
        {"A", true, -1, "[*]_start_A"},   {"Active", false, 0, "[*]_end_Active"},
        {"Active", true, 1, "[*]_start_Active_r1"},
    };
    for (const Case& c : cases) EXPECT_EQ(terminal_state_id(c.scope, c.initial, c.region), c.id) << c.id;
    EXPECT_EQ(history_state_id("Active", true), "[H*]_Active");
    EXPECT_EQ(history_state_id("root", false), "[H]_root");
    EXPECT_EQ(note_id(0), "__note_0");
}

// The prefix must match in exact case and include its last underscore. Bare "[*]" is therefore no
// terminal id, though its label is the same, and an id that is not recognised serves as its own
// label.
TEST(PseudoStateIds, RecognisedByTheirPrefixAlone) {
    struct Case {
        std::string id;
        bool terminal;
        bool history;
        std::string label;
        std::string scope;
    };
    const std::vector<Case> cases = {
        {"[*]_start_", true, false, "[*]", ""},
        {"[*]_end_", true, false, "[*]", ""},
        {"[*]", false, false, "[*]", ""},
        {"[*]_START_x", false, false, "[*]_START_x", ""},
        {"[H]_", false, true, "[H]", ""},
        {"[H*]_", false, true, "[H*]", ""},
        {"[H*]", false, false, "[H*]", ""},
        {"[h]_x", false, false, "[h]_x", ""},
        {"[*]_end_A_r2", true, false, "[*]", "A"},
        {"[*]_start_Active_r1", true, false, "[*]", "Active"},
        {"[*]_end_Active", true, false, "[*]", "Active"},
        // History ids keep what follows the prefix whole.
        {"[H*]_Active_r1", false, true, "[H*]", "Active_r1"},
        // A composite whose id looks like a region loses that ending.
        {"[*]_start_Tank_r2", true, false, "[*]", "Tank"},
        {"Idle", false, false, "Idle", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_terminal_state_id(c.id), c.terminal) << c.id;
        EXPECT_EQ(is_history_state_id(c.id), c.history) << c.id;
        EXPECT_EQ(is_pseudo_state_id(c.id), c.terminal || c.history) << c.id;
        EXPECT_EQ(pseudo_state_label(c.id), c.label) << c.id;
        EXPECT_EQ(pseudo_state_scope(c.id), c.scope) << c.id;
    }
    // An empty view with data and a null one both compare equal to "", so only the pointer shows
    // that an ordinary id has no scope at all.
    EXPECT_EQ(pseudo_state_scope("Idle").data(), nullptr);
}

// Only the last ending is looked at and removed once: "A_r2_r3" becomes "A_r2". In "A_r1_rx" the
// last mark has no digits, so the earlier "_r1" stays too.
TEST(PseudoStateIds, RegionSuffixNeedsDigitsAfterTheLastMark) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A_r2_r3", "A_r2"}, {"A_r007", "A"}, {"A_r1x", "A_r1x"}, {"A_r", "A_r"},
        {"_r1", ""},         {"r1", "r1"},    {"_", "_"},         {"", ""},
        {"A_r1_rx", "A_r1_rx"},
    };
    for (const auto& [text, stripped] : cases) EXPECT_EQ(strip_region_suffix(text), stripped) << text;
}

StateDiagramModel with_states(const std::vector<std::string>& ids) {
    StateDiagramModel model;
    for (const std::string& id : ids) {
        StateInfo state;
        state.id = id;
        model.states.push_back(std::move(state));
    }
    return model;
}

TEST(StateModelQueries, NextDefaultNameIsTheFirstFreeNumber) {
    EXPECT_EQ(next_default_state_name(with_states({})), "State1");
    EXPECT_EQ(next_default_state_name(with_states({"State1", "State3"})), "State2");
    // Case counts, and other names block nothing.
    EXPECT_EQ(next_default_state_name(with_states({"state1", "State01", "Statex"})), "State1");
    // The states are out of order on purpose: the search goes by number and not by position in the
    // list.
    EXPECT_EQ(next_default_state_name(with_states({"State2", "State1", "State3"})), "State4");
}

TEST(StateModelQueries, StyleClassesInWritingOrder) {
    StateDiagramModel model;
    auto define = [&](std::string name, std::int32_t line, bool included = false) {
        ClassDef def;
        // The name has to be copied before the emplace below moves it into the key.
        def.name = name;
        def.line = line;
        def.included = included;
        model.class_defs.emplace(std::move(name), std::move(def));
    };
    define("b", 3);
    define("a", 3);
    define("ab", 3);
    define("late", 7);
    define("early", 1);
    define("kept_out", 2, true);
    std::vector<std::string> names;
    for (const ClassDef* def : ordered_style_classes(model)) names.push_back(def->name);
    EXPECT_EQ(names, (std::vector<std::string>{"early", "a", "ab", "b", "late"}));
}

// The keyword and value match in any case, but the value must match whole, so "nodes" does not
// count. Unrelated lines after a setting leave it in force.
TEST(StateModelQueries, EdgeLabelStyleTakesTheLastSetting) {
    using Lines = std::vector<std::string>;
    EXPECT_FALSE(edge_label_style_is_node(Lines{}));
    EXPECT_FALSE(edge_label_style_is_node(Lines{"skinparam stateDiagramEdgeLabelStyle node",
                                                "skinparam stateDiagramEdgeLabelStyle normal"}));
    EXPECT_TRUE(edge_label_style_is_node(Lines{"SKINPARAM STATEDIAGRAMEDGELABELSTYLE NODE"}));
    EXPECT_FALSE(edge_label_style_is_node(Lines{"skinparam stateDiagramEdgeLabelStyle nodes"}));
    EXPECT_TRUE(edge_label_style_is_node(Lines{"skinparam stateDiagramEdgeLabelStyle node", "other line"}));
}

}  // namespace
}  // namespace diagram::statediag
