/*
 * Exercises free functions for state kinds and pseudo-states, from their words and generated ids
 * to the reduction of a model to a plain graph. Most tests build their small inputs on the spot
 * and compare the result directly. Only the search for pseudo-states left behind by a removal
 * needs a document; its fixture builds one in SetUp, and the cases then query it with different
 * sets of removed ids.
 */
#include "model/bridge/state_kinds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace sd = diagram::statediag;
using Strings = std::vector<std::string>;

TEST(StateKindWordsTest, WordsAndFallbacks) {
    EXPECT_EQ(app::model_bridge::state_kind_word(sd::StateKind::Normal), "Normal");
    EXPECT_EQ(app::model_bridge::state_kind_word(sd::StateKind::ExitPoint), "ExitPoint");
    EXPECT_EQ(app::model_bridge::state_kind_word(static_cast<sd::StateKind>(10)), "");
    // The ten kinds, 0 to 9, must survive the trip through their words. Parsing falls back to
    // Normal for unknown text, so a kind outside the range, whose word is empty, would read back
    // as Normal.
    for (int value = 0; value <= 9; ++value) {
        const auto kind = static_cast<sd::StateKind>(value);
        EXPECT_EQ(app::model_bridge::parse_state_kind(app::model_bridge::state_kind_word(kind)), kind);
    }
    for (const char* text : {"fork", " Fork", "Fork ", "", "deephistory"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(app::model_bridge::parse_state_kind(text), sd::StateKind::Normal);
    }
    EXPECT_EQ(app::model_bridge::parse_state_kind("Fork"), sd::StateKind::Fork);
}

// The region number is added only from 1 up; 0 and -1 give an id without a suffix. Recognition
// goes by the prefix including its underscore, so "[*]_end_" passes with nothing after it while
// "[*]" does not.
TEST(PseudoStateIdTest, GeneratedIdsAreRecognised) {
    EXPECT_EQ(sd::terminal_state_id("root", true, 0), "[*]_start_root");
    EXPECT_EQ(sd::terminal_state_id("Active", false, 0), "[*]_end_Active");
    EXPECT_EQ(sd::terminal_state_id("Active", true, 1), "[*]_start_Active_r1");
    EXPECT_EQ(sd::terminal_state_id("Active", true, -1), "[*]_start_Active");
    EXPECT_EQ(sd::history_state_id("Active", true), "[H*]_Active");
    EXPECT_EQ(sd::history_state_id("Active", false), "[H]_Active");
    EXPECT_EQ(sd::note_id(3), "__note_3");
    for (const char* id : {"[*]_start_x", "[*]_end_", "[H]_x", "[H*]_x"}) EXPECT_TRUE(sd::is_pseudo_state_id(id)) << id;
    for (const char* id : {"[*]", "[H]", "Idle", "[*]_middle_x", ""}) EXPECT_FALSE(sd::is_pseudo_state_id(id)) << id;
}

// Start -> A, A -> End, B -> End, plus a self-loop on a history state.
class OrphanedPseudoStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        add_element("start", "[*]_start_root");
        add_element("a", "A");
        add_element("b", "B");
        add_element("end", "[*]_end_root");
        add_element("hist", "[H]_root");
        add_element("named", "");
        // Carries a pseudo-state id as its name but has no import_name. It loses its only partner
        // when a is removed, yet must not be reported, since import_name is what counts.
        model::Element bare;
        bare.id = "bare";
        bare.name = "[*]_start_root";
        elements.push_back(bare);
        view.element_ids.push_back("bare");
        // An id in the view with no element behind it must be passed over, as must the
        // relationship id "gone" below.
        view.element_ids.push_back("missing");
        connect("r1", "start", "a");
        connect("r2", "a", "end");
        connect("r3", "b", "end");
        connect("r4", "hist", "hist");
        connect("r5", "bare", "a");
        view.relationship_ids.push_back("gone");
        view.id = "v";
        document.set_elements(elements);
        document.set_relationships(relationships);
        document.add_view(view);
    }

    void add_element(std::string id, std::string import_name) {
        model::Element element;
        element.id = id;
        if (!import_name.empty()) element.properties["import_name"] = import_name;
        elements.push_back(element);
        view.element_ids.push_back(id);
    }

    void connect(std::string id, std::string source, std::string target) {
        model::Relationship relationship;
        relationship.id = id;
        relationship.source = std::move(source);
        relationship.target = std::move(target);
        relationships.push_back(relationship);
        view.relationship_ids.push_back(id);
    }

    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::View view;
    model::CanonicalDocument document;
};

// A pseudo-state is reported when it loses a partner and has none left. Removing a strands start,
// but end still has b; removing both strands end as well. A removed state is not reported itself,
// and hist, tied only to itself, has lost nothing. Results are ids, in view order.
TEST_F(OrphanedPseudoStatesTest, OnlyPseudoStatesLeftWithoutOtherPartners) {
    struct Case {
        std::unordered_set<std::string> removed;
        Strings expected;
    };
    const Case cases[] = {
        {{"a"}, {"start"}},
        {{"b"}, {}},
        {{"a", "b"}, {"start", "end"}},
        {{"a", "start"}, {}},
        {{"hist"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::model_bridge::orphaned_pseudo_states(document, "v", c.removed), c.expected);
    }
    EXPECT_TRUE(app::model_bridge::orphaned_pseudo_states(document, "nope", {"a"}).empty());
}

TEST(ElementRenameTest, NameAndImportNameMoveTogether) {
    model::Element element;
    element.name = "Old";
    element.properties["import_name"] = "Old";
    app::model_bridge::set_element_name_and_import_name(element, "New");
    EXPECT_EQ(element.name, "New");
    EXPECT_EQ(element.properties, (model::PropertyMap{{"import_name", "New"}}));
    // An empty name is stored too; the property stays with an empty value instead of being erased.
    app::model_bridge::set_element_name_and_import_name(element, "");
    EXPECT_EQ(element.properties, (model::PropertyMap{{"import_name", ""}}));
}

sd::StateInfo state(std::string id, sd::StateKind kind = sd::StateKind::Normal, std::string label = {}) {
    sd::StateInfo info;
    info.id = std::move(id);
    info.kind = kind;
    info.label = std::move(label);
    return info;
}

sd::Transition transition(std::string from, std::string to, std::string label = {}, std::string id = {}) {
    sd::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.label = std::move(label);
    t.relationship_id = std::move(id);
    return t;
}

// Only Normal states become nodes, so the six states give three: Idle, Busy and the second Idle. A
// transition needs a node at both ends, which leaves the edge from Idle to Busy and Busy's
// self-loop. States with the same id keep separate nodes, and the later one takes the edges.
TEST(StateModelToGraphTest, OrdinaryStatesAndTheirTransitionsOnly) {
    sd::StateDiagramModel model;
    model.direction = diagram::Direction::left_right;
    model.states = {state("[*]_start_root", sd::StateKind::Start), state("Idle"),
                    state("Busy", sd::StateKind::Normal, "Working"), state("Idle"),
                    state("f", sd::StateKind::Fork), state("[*]_end_root", sd::StateKind::End)};
    model.transitions = {transition("[*]_start_root", "Idle"), transition("Idle", "Busy", "go", "r1"),
                         transition("Busy", "Busy", "again"), transition("Busy", "f"),
                         transition("Busy", "[*]_end_root"), transition("Busy", "Nowhere")};

    const diagram::DiagramGraph graph = app::model_bridge::state_model_to_graph(model);
    EXPECT_EQ(graph.direction, diagram::Direction::left_right);
    ASSERT_EQ(graph.nodes.size(), 3u);
    // No label was given, so the id is shown.
    EXPECT_EQ(graph.nodes[0].label, "Idle");
    EXPECT_EQ(graph.nodes[1].name, "Busy");
    EXPECT_EQ(graph.nodes[1].label, "Working");
    ASSERT_EQ(graph.edges.size(), 2u);
    EXPECT_EQ(graph.edges[0].from, graph.nodes[2].id);  // the later "Idle"
    EXPECT_EQ(graph.edges[0].to, graph.nodes[1].id);
    EXPECT_EQ(graph.edges[0].label, "go");
    EXPECT_EQ(graph.edges[0].relationship_id, "r1");
    EXPECT_EQ(graph.edges[1].from, graph.edges[1].to);
}

}  // namespace
