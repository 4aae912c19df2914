/*
 * Checks how a StateDiagramModel is turned into a CanonicalDocument with one state diagram view. A
 * test fills diagram, calls import and then looks at document: through named for one element,
 * through import_names for the order, or by comparing a whole property map, which also catches
 * properties that should not be written. The diagram, random engine and order list live on between
 * imports within a test, while the document is replaced.
 */
#include "model/bridge/state_import.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

namespace sd = diagram::statediag;
using Strings = std::vector<std::string>;

sd::StateInfo state(std::string id, std::string label = {}) {
    sd::StateInfo info;
    info.id = std::move(id);
    info.label = std::move(label);
    return info;
}

sd::Transition transition(std::string from, std::string to, std::string label = {}) {
    sd::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.label = std::move(label);
    return t;
}

// after is the number of states read before the note, which decides the note's place among the
// elements.
sd::StateNote note(std::string text, std::uint64_t after, std::string target = {}) {
    sd::StateNote n;
    n.text = std::move(text);
    n.state_count = after;
    n.target = std::move(target);
    return n;
}

class StateImportTest : public ::testing::Test {
protected:
    // The importer fills order with one entry for each transition. The list is passed in as it
    // stands, at first with a stale entry, so the importer has to clear it.
    const model::CanonicalDocument& import() {
        document = app::model_bridge::state_diagram_to_model(diagram, context, random, &order);
        return document;
    }

    // Returns the first match. A miss is reported as a failure and the first element is returned
    // so that the test can go on, which requires a document with elements.
    const model::Element& named(std::string_view import_name) {
        for (const model::Element& element : document.elements()) {
            if (model::find_property(element.properties, "import_name") == import_name) return element;
        }
        ADD_FAILURE() << "no element " << import_name;
        return document.elements().front();
    }

    Strings import_names() {
        Strings names;
        for (const model::Element& element : document.elements()) {
            names.emplace_back(model::find_property(element.properties, "import_name"));
        }
        return names;
    }

    sd::StateDiagramModel diagram;
    model::ImportContext context{"Machine", {}, 0};
    std::mt19937 random{5};
    Strings order{"stale"};
    model::CanonicalDocument document;
};

TEST_F(StateImportTest, EmptyModelGivesABareView) {
    import();
    EXPECT_TRUE(document.elements().empty());
    EXPECT_TRUE(document.relationships().empty());
    ASSERT_EQ(document.views().size(), 1u);
    EXPECT_EQ(document.views()[0].type, model::ViewType::StateDiagram);
    EXPECT_EQ(document.views()[0].properties, (model::PropertyMap{{"direction", "TB"}}));
    EXPECT_TRUE(order.empty());
}

// The diagram's id becomes import_name; the label, or the id when there is none, becomes the name.
// The element's own id is built from the label in lower case, so "Working hard" gives an id
// containing "working".
TEST_F(StateImportTest, StatesAreNamedByLabelAndKnownByTheirId) {
    diagram.states = {state("Idle"), state("Busy", "Working hard")};
    diagram.states[1].kind = sd::StateKind::Fork;
    import();
    ASSERT_EQ(document.elements().size(), 2u);
    const model::Element& idle = named("Idle");
    EXPECT_EQ(idle.name, "Idle");
    EXPECT_EQ(idle.properties, (model::PropertyMap{{"import_name", "Idle"}, {"state_type", "Normal"}}));
    const model::Element& busy = named("Busy");
    EXPECT_EQ(busy.name, "Working hard");
    EXPECT_NE(busy.id.find("working"), std::string::npos) << busy.id;
    EXPECT_EQ(model::find_property(busy.properties, "state_type"), "Fork");
}

// rich sets the optional values and must give exactly the entries listed. An empty style that is
// set is still written, as "{}", whereas plain's Solid stroke is what export assumes when the
// property is missing, so it is left out.
TEST_F(StateImportTest, StatePropertiesFollowTheirValues) {
    sd::StateInfo rich = state("R");
    rich.stereotype = "s";
    rich.stereotypes = {"a", "b"};
    rich.css_classes = {"hot"};
    rich.style = diagram::StyleDefinition{};
    rich.framed = true;
    rich.stroke_pattern = model::StrokePattern::Dotted;
    rich.border_bold = true;
    rich.initial = true;
    rich.description = "line";
    sd::StateInfo plain = state("P");
    plain.stroke_pattern = model::StrokePattern::Solid;
    diagram.states = {rich, plain};
    import();
    EXPECT_EQ(named("R").properties, (model::PropertyMap{{"import_name", "R"},
                                                         {"state_type", "Normal"},
                                                         {"stereotype", "s"},
                                                         {"stereotypes", R"(["a","b"])"},
                                                         {"element_css_classes", R"(["hot"])"},
                                                         {"element_style_props", "{}"},
                                                         {"state_description", "line"},
                                                         {"state_figure", "Frame"},
                                                         {"stroke_pattern", "Dotted"},
                                                         {"state_border_bold", "true"},
                                                         {"state_initial", "true"}}));
    EXPECT_FALSE(model::has_property(named("P").properties, "stroke_pattern"));
}

// A and B would appear in the text through their transitions alone, so the mark is what remembers
// that they were declared. C has a description, which needs a line anyway, so no mark is stored
// for it.
TEST_F(StateImportTest, DeclaredMarkKeepsDeclarationsTheTextWouldDrop) {
    diagram.states = {state("A"), state("B"), state("C")};
    for (sd::StateInfo& s : diagram.states) s.declared = true;
    diagram.states[2].description = "needs its own line";
    diagram.transitions = {transition("A", "B"), transition("B", "C")};
    import();
    EXPECT_EQ(model::find_property(named("A").properties, "state_declared"), "true");
    EXPECT_EQ(model::find_property(named("B").properties, "state_declared"), "true");
    EXPECT_FALSE(model::has_property(named("C").properties, "state_declared"));
}

// X is not a state, so its transition yields no relationship. order still gets an empty string in
// that slot, which keeps its indexes in step with diagram.transitions: the third transition is
// relationship 1 but order entry 2.
TEST_F(StateImportTest, TransitionsBetweenStatesOnly) {
    diagram.states = {state("A"), state("B")};
    diagram.transitions = {transition("A", "B", "go"), transition("A", "X"), transition("B", "A")};
    import();
    ASSERT_EQ(document.relationships().size(), 2u);
    EXPECT_EQ(document.relationships()[0].label, "go");
    EXPECT_EQ(document.relationships()[0].kind, model::RelationshipKind::Flow);
    EXPECT_EQ(order, (Strings{document.relationships()[0].id, "", document.relationships()[1].id}));
}

// A length of 1 and hint 0 are the defaults and write nothing, while a length of 0 is written.
// Hint 9 names no direction; the property is still written, with an empty word.
TEST_F(StateImportTest, TransitionPropertyValues) {
    struct Case {
        std::int32_t min_length;
        std::uint8_t hint;
        model::PropertyMap expected;
    };
    const Case cases[] = {
        {1, 0, {}},
        {0, 1, {{"edge_min_length", "0"}, {"edge_direction_hint", "up"}}},
        {-2, 4, {{"edge_min_length", "-2"}, {"edge_direction_hint", "right"}}},
        {3, 9, {{"edge_min_length", "3"}, {"edge_direction_hint", ""}}},
    };
    diagram.states = {state("A"), state("B")};
    for (const Case& c : cases) {
        sd::Transition t = transition("A", "B");
        t.min_length = c.min_length;
        t.direction_hint = static_cast<diagram::EdgeDirectionHint>(c.hint);
        diagram.transitions = {t};
        import();
        ASSERT_EQ(document.relationships().size(), 1u);
        EXPECT_EQ(document.relationships()[0].properties, c.expected) << c.min_length;
    }
    sd::Transition styled = transition("A", "B");
    styled.actor = "user";
    styled.style.dashed = true;
    styled.style.color = "#ff0000";
    styled.crossed_source = true;
    diagram.transitions = {styled};
    import();
    EXPECT_EQ(document.relationships()[0].properties, (model::PropertyMap{{"transition_actor", "user"},
                                                                          {"edge_color", "#ff0000"},
                                                                          {"edge_dashed", "true"},
                                                                          {"transition_crossed_source", "true"}}));
}

// A note goes after as many states as its count says, but not ahead of an earlier note. "two"
// waits for S1 and S2; "one" would fit after S1, yet it follows "two" in the list and lands behind
// it. "late" asks for 9 of 3 states and goes last. Numbers follow the list, not the counts.
TEST_F(StateImportTest, FreeNotesInterleaveWithStates) {
    diagram.states = {state("S1"), state("S2"), state("S3")};
    diagram.notes = {note("first", 0), note("two", 2), note("one", 1), note("late", 9)};
    import();
    EXPECT_EQ(import_names(), (Strings{"__note_0", "S1", "S2", "__note_1", "__note_2", "S3", "__note_3"}));

    diagram.states.clear();
    import();
    EXPECT_EQ(import_names(), (Strings{"__note_0", "__note_1", "__note_2", "__note_3"}));
}

// An anchor is an index into diagram.notes and is stored as that note's import name, so 0 becomes
// __note_0; a target is stored as given. Empty text leaves the name empty, but the element still
// gets an id.
TEST_F(StateImportTest, NoteAnchorsAndEmptyText) {
    diagram.states = {state("S")};
    sd::StateNote on_note = note("", 1);
    on_note.anchor = 0;
    diagram.notes = {note("floating", 1), on_note, note("on state", 1, "S")};
    import();
    EXPECT_EQ(named("__note_0").kind, model::ElementKind::Note);
    EXPECT_EQ(named("__note_0").name, "floating");
    EXPECT_FALSE(model::has_property(named("__note_0").properties, "note_anchors"));
    EXPECT_EQ(model::find_property(named("__note_1").properties, "note_anchors"), R"(["__note_0"])");
    EXPECT_EQ(named("__note_1").name, "");
    EXPECT_FALSE(named("__note_1").id.empty());
    EXPECT_EQ(model::find_property(named("__note_2").properties, "note_anchors"), R"(["S"])");
}

// Notes on transitions are numbered on from the free ones, so after __note_0 and __note_1 this one
// is __note_2 and comes last. It points to its transition by the id that the relationship was
// given during import.
TEST_F(StateImportTest, NotesOnTransitionsFollowTheFreeNotes) {
    diagram.states = {state("A"), state("B")};
    diagram.notes = {note("x", 0), note("y", 0)};
    sd::Transition linked = transition("A", "B");
    linked.note = sd::LinkNote{"on link", diagram::NoteSide::Right, "#eee"};
    sd::Transition dropped = transition("A", "Nowhere");
    dropped.note = sd::LinkNote{"lost", diagram::NoteSide::Floating, ""};
    diagram.transitions = {linked, dropped};
    import();
    ASSERT_EQ(document.relationships().size(), 1u);
    EXPECT_EQ(import_names().back(), "__note_2");
    const model::Element& link_note = named("__note_2");
    EXPECT_EQ(link_note.name, "on link");
    EXPECT_EQ(model::find_property(link_note.properties, "note_link"), document.relationships()[0].id);
    EXPECT_EQ(model::find_property(link_note.properties, "fill"), "#eee");
    // The note of the dropped transition goes with it: two states, two free notes and one link
    // note make 5.
    EXPECT_EQ(document.elements().size(), 5u);
}

TEST_F(StateImportTest, ViewPropertiesNestingAndClassOrder) {
    diagram.direction = diagram::Direction::left_right;
    diagram.title = "T";
    diagram.chrome.footer = "foot";
    sd::CompositeInfo composite;
    composite.id = "Active";
    composite.members = {"Idle"};
    composite.parent = "root";
    diagram.composites = {composite};
    diagram.class_defs = {{"b", {"b", {}, 9, false}}, {"c", {"c", {}, 4, false}}, {"a", {"a", {}, 4, true}},
                          {"d", {"d", {}, 4, false}}};
    diagram.class_defs["b"].style.fill = "#000000";
    import();
    const model::PropertyMap& p = document.views()[0].properties;
    EXPECT_EQ(model::find_property(p, "direction"), "LR");
    EXPECT_EQ(model::find_property(p, "title"), "T");
    EXPECT_EQ(model::find_property(p, "chrome_footer"), "foot");
    EXPECT_EQ(model::find_property(p, "nested_states"),
              R"([{"children":["Idle"],"direction":"TB","id":"Active","parent_scope":"root","regions":[]}])");
    EXPECT_EQ(model::find_property(p, "class_style_defs"), R"([{"name":"c"},{"name":"d"},{"name":"b","fill":"#000000"}])");
    EXPECT_EQ(model::find_property(p, "included_class_style_defs"), R"([{"name":"a"}])");
}

// None of these bytes can occur in valid UTF-8. They must not stop the import: the nested states
// JSON has to contain U+FFFD, the replacement character, whose three bytes are the ones looked
// for.
TEST_F(StateImportTest, InvalidUtf8NamesDoNotThrow) {
    diagram.states = {state("bad\xFF")};
    diagram.states[0].css_classes = {"c\xFE"};
    sd::CompositeInfo composite;
    composite.id = "bad\xFF";
    composite.members = {"x\xC0"};
    diagram.composites = {composite};
    EXPECT_NO_THROW(import());
    EXPECT_NE(model::find_property(document.views()[0].properties, "nested_states").find("\xEF\xBF\xBD"),
              std::string_view::npos);
}

}  // namespace
