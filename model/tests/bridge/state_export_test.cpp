/*
 * Checks how a resolved state view is turned into a StateDiagramModel, and which states need a
 * declaration of their own. Most tests list elements and relationships through add and connect,
 * adjust the returned references, then call export_view, which builds a document, resolves the
 * view and exports it. Listing order matters, because the expected indexes, counts and line
 * numbers follow from it. The round trip starts from a diagram instead and goes through the
 * importer first, so it ties both directions together.
 */
#include "model/bridge/state_export.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/bridge/state_import.hpp"

namespace {

namespace sd = diagram::statediag;
using Strings = std::vector<std::string>;

// A hand-made state view: elements and relationships listed in the view.
class StateExportTest : public ::testing::Test {
protected:
    // The name starts out equal to the import name; a test that needs a separate label or note
    // text overwrites it afterwards. The reference points into the elements vector, so finish with
    // it before the next add, which may reallocate. The same goes for connect.
    model::Element& add(std::string id, std::string import_name, model::ElementKind kind = model::ElementKind::Generic) {
        model::Element element;
        element.id = id;
        element.name = import_name;
        element.kind = kind;
        element.properties["import_name"] = std::move(import_name);
        elements.push_back(std::move(element));
        view.element_ids.push_back(id);
        return elements.back();
    }

    model::Relationship& connect(std::string id, std::string source, std::string target) {
        model::Relationship relationship;
        relationship.id = id;
        relationship.source = std::move(source);
        relationship.target = std::move(target);
        relationships.push_back(std::move(relationship));
        view.relationship_ids.push_back(id);
        return relationships.back();
    }

    // Starts from a fresh document on each call, so a test may change the view or the elements and
    // export again. The document stays in the fixture for tests that resolve the view themselves,
    // which have to call this first.
    sd::StateDiagramModel export_view() {
        view.id = "v";
        view.type = model::ViewType::StateDiagram;
        document = model::CanonicalDocument{};
        document.set_elements(elements);
        document.set_relationships(relationships);
        document.add_view(view);
        return app::model_bridge::view_to_state_diagram(model::resolve_view(document, "v", {}));
    }

    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::View view;
    model::CanonicalDocument document;
};

TEST_F(StateExportTest, EmptyViewGivesDefaults) {
    const sd::StateDiagramModel model = export_view();
    EXPECT_EQ(model.direction, diagram::Direction::top_bottom);
    EXPECT_TRUE(model.states.empty());
    EXPECT_TRUE(model.transitions.empty());
    EXPECT_TRUE(model.notes.empty());
    EXPECT_FALSE(model.edge_labels_as_nodes);
}

// Each row sets one property and checks four fields, so a word must change its own field and leave
// the others at their defaults. Matching is case-sensitive: "Fork" gives a fork, while "fork"
// leaves the state Normal.
TEST(StateInfoFromElementTest, ExactWordsOnly) {
    struct Case {
        const char* key;
        const char* value;
        sd::StateKind kind;
        model::StrokePattern pattern;
        bool framed;
        bool initial;
    };
    const Case cases[] = {
        {"state_type", "Fork", sd::StateKind::Fork, model::StrokePattern::Solid, false, false},
        {"state_type", "fork", sd::StateKind::Normal, model::StrokePattern::Solid, false, false},
        {"stroke_pattern", "Dashed", sd::StateKind::Normal, model::StrokePattern::Dashed, false, false},
        {"stroke_pattern", "dotted", sd::StateKind::Normal, model::StrokePattern::Solid, false, false},
        {"state_figure", "Frame", sd::StateKind::Normal, model::StrokePattern::Solid, true, false},
        {"state_figure", "frame", sd::StateKind::Normal, model::StrokePattern::Solid, false, false},
        {"state_initial", "true", sd::StateKind::Normal, model::StrokePattern::Solid, false, true},
        {"state_initial", "True", sd::StateKind::Normal, model::StrokePattern::Solid, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        model::Element element;
        element.properties[c.key] = c.value;
        const sd::StateInfo state = app::model_bridge::state_info_from_element(element);
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.stroke_pattern, c.pattern);
        EXPECT_EQ(state.framed, c.framed);
        EXPECT_EQ(state.initial, c.initial);
    }
    model::Element renamed;
    renamed.name = "Shown";
    const sd::StateInfo fallback = app::model_bridge::state_info_from_element(renamed);
    EXPECT_EQ(fallback.id, "Shown");
    EXPECT_EQ(fallback.label, "Shown");
}

TEST_F(StateExportTest, NotesSplitIntoFreeAndTransitionNotes) {
    add("a", "A");
    // Its anchor names a note that comes later in the view, so the lookup has to see the whole
    // list of free notes: __note_1 is found at index 1.
    model::Element& free = add("n0", "__note_0", model::ElementKind::Note);
    free.name = "floating";
    free.properties["note_anchors"] = R"(["__note_1"])";
    // A note anchored to itself gets no anchor index; the name is left in target instead.
    model::Element& second = add("n1", "__note_1", model::ElementKind::Note);
    second.properties["note_anchors"] = R"(["__note_1"])";
    add("b", "B");
    // Shares its import name with the first note. The lookup takes the earliest match, index 0, so
    // this anchor holds although the name is also its own.
    model::Element& dup = add("n2", "__note_0", model::ElementKind::Note);
    dup.properties["note_anchors"] = R"(["__note_0"])";
    // Two notes claim t1. The transition holds one note, so the later in view order wins and "old"
    // is lost.
    model::Element& first_link = add("l1", "__note_3", model::ElementKind::Note);
    first_link.name = "old";
    first_link.properties["note_link"] = "t1";
    model::Element& second_link = add("l2", "__note_4", model::ElementKind::Note);
    second_link.name = "new";
    second_link.properties["note_link"] = "t1";
    second_link.properties["note_side"] = "right";
    // The link names no relationship in the view, so this note ends up neither among the free
    // notes nor on a transition.
    model::Element& stray = add("l3", "__note_5", model::ElementKind::Note);
    stray.properties["note_link"] = "elsewhere";
    connect("t1", "a", "b");
    connect("t2", "a", "n0");

    const sd::StateDiagramModel model = export_view();
    ASSERT_EQ(model.states.size(), 2u);
    ASSERT_EQ(model.notes.size(), 3u);
    EXPECT_EQ(model.notes[0].text, "floating");
    EXPECT_EQ(model.notes[0].anchor, std::optional<std::size_t>(1));
    EXPECT_EQ(model.notes[0].target, "");
    // state_count is the number of states listed before the note: only a comes before n0, while a
    // and b both come before n2.
    EXPECT_EQ(model.notes[0].state_count, 1u);
    EXPECT_FALSE(model.notes[1].anchor);
    EXPECT_EQ(model.notes[1].target, "__note_1");
    EXPECT_EQ(model.notes[2].anchor, std::optional<std::size_t>(0));
    EXPECT_EQ(model.notes[2].state_count, 2u);
    ASSERT_EQ(model.transitions.size(), 1u);
    ASSERT_TRUE(model.transitions[0].note);
    EXPECT_EQ(model.transitions[0].note->text, "new");
    EXPECT_EQ(model.transitions[0].relationship_id, "t1");
}

// A minimum length counts only if the whole text is a number that fits 32 bits. "3x" has a tail,
// "" has no digits and 99999999999 is above 2147483647, so these three give 1, while -2 is kept
// with its sign.
TEST_F(StateExportTest, MinLengthAndDirectionHint) {
    add("a", "A");
    const std::pair<const char*, std::int32_t> lengths[] = {
        {"3", 3}, {"-2", -2}, {"3x", 1}, {"", 1}, {"99999999999", 1},
    };
    int n = 0;
    for (const auto& [text, expected] : lengths) {
        connect("r" + std::to_string(n++), "a", "a").properties["edge_min_length"] = text;
    }
    // Direction hints are lower-case words, unlike the state kinds. These two follow the five
    // lengths, at indexes 5 and 6.
    connect("h", "a", "a").properties["edge_direction_hint"] = "left";
    connect("u", "a", "a").properties["edge_direction_hint"] = "Left";
    const sd::StateDiagramModel model = export_view();
    ASSERT_EQ(model.transitions.size(), std::size(lengths) + 2);
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        EXPECT_EQ(model.transitions[i].min_length, lengths[i].second) << lengths[i].first;
    }
    EXPECT_EQ(model.transitions[std::size(lengths)].direction_hint, diagram::EdgeDirectionHint::Left);
    EXPECT_EQ(model.transitions[std::size(lengths) + 1].direction_hint, diagram::EdgeDirectionHint::None);
}

// Key and value are matched without regard to case, tabs and repeated blanks separate words, and
// an extra word spoils the match. In the first row the second directive sets plain and overrides
// node: the last one counts.
TEST_F(StateExportTest, EdgeLabelStyleFromDirectives) {
    struct Case {
        Strings texts;
        bool expected;
    };
    const Case cases[] = {
        {{"skinparam stateDiagramEdgeLabelStyle node", "SKINPARAM statediagramedgelabelstyle plain"}, false},
        {{"skinparam stateDiagramEdgeLabelStyle NODE"}, true},
        {{"skinparam\tstateDiagramEdgeLabelStyle  node"}, true},
        {{"skinparam stateDiagramEdgeLabelStyle node extra"}, false},
    };
    for (const Case& c : cases) {
        view.raw_directives.clear();
        for (const std::string& text : c.texts) view.raw_directives.push_back({"d", text, diagram::text::Dialect::plantuml});
        EXPECT_EQ(export_view().edge_labels_as_nodes, c.expected) << c.texts.front();
    }
}

// Lines are numbered through both lists, included definitions first: the included x gets 1, y gets
// 2 and the view's own x gets 3. The own x then replaces the included one, bringing its line, fill
// and flag.
TEST_F(StateExportTest, ClassDefinitionsAreNumberedAndOwnReplacesIncluded) {
    view.properties["included_class_style_defs"] = R"([{"name":"x","fill":"#111111"}])";
    view.properties["class_style_defs"] = R"([{"name":"y"},{"name":"x","fill":"#222222"}])";
    const sd::StateDiagramModel model = export_view();
    ASSERT_EQ(model.class_defs.size(), 2u);
    EXPECT_EQ(model.class_defs.at("x").line, 3);
    EXPECT_EQ(model.class_defs.at("x").style.fill, "#222222");
    EXPECT_FALSE(model.class_defs.at("x").included);
    EXPECT_EQ(model.class_defs.at("y").line, 2);
}

TEST(StateRoundTripTest, ImportThenExportKeepsTheDiagram) {
    sd::StateDiagramModel diagram;
    diagram.direction = diagram::Direction::bottom_top;
    diagram.title = "Door";
    diagram.chrome.legend = "keys";
    diagram.chrome.legend_placement = {diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Left};
    sd::StateInfo closed;
    closed.id = "Closed";
    closed.label = "Shut";
    closed.css_classes = {"c"};
    closed.included_style = diagram::StyleDefinition{};
    sd::StateInfo open;
    open.id = "Open";
    open.kind = sd::StateKind::Choice;
    open.stroke_pattern = model::StrokePattern::Dashed;
    diagram.states = {closed, open};
    sd::Transition t;
    t.from = "Closed";
    t.to = "Open";
    t.label = "push";
    t.min_length = -2;
    t.direction_hint = diagram::EdgeDirectionHint::Down;
    t.style.dotted = true;
    t.style.thickness = 2.5f;
    t.note = sd::LinkNote{"creaks", diagram::NoteSide::Top, ""};
    diagram.transitions = {t};
    sd::StateNote n;
    n.text = "hello";
    n.target = "Open";
    n.position = diagram::NoteSide::Left;
    n.state_count = 1;
    n.transition_count = 1;  // read after the transition: a rewrite keeps it there
    diagram.notes = {n};
    sd::CompositeInfo composite;
    composite.id = "Open";
    composite.parent = "root";
    diagram.composites = {composite};
    diagram.class_defs = {{"c", {"c", {}, 7, false}}};

    std::mt19937 random(1);
    const model::CanonicalDocument document =
        app::model_bridge::state_diagram_to_model(diagram, {"Door", {}, 0}, random);
    const sd::StateDiagramModel back = app::model_bridge::view_to_state_diagram(
        model::resolve_view(document, document.views().front().id, {}));

    EXPECT_EQ(back.direction, diagram::Direction::bottom_top);
    EXPECT_EQ(back.title, "Door");
    EXPECT_EQ(back.chrome, diagram.chrome);
    std::vector<sd::StateInfo> expected_states = diagram.states;
    expected_states[1].label = "Open";  // an unlabelled state reads back labelled by its element name
    EXPECT_EQ(back.states, expected_states);
    ASSERT_EQ(back.transitions.size(), 1u);
    sd::Transition expected = t;
    // The id is made during import and was empty in the input, so it is taken from the document
    // before comparing.
    expected.relationship_id = document.relationships().front().id;
    EXPECT_EQ(back.transitions[0], expected);
    EXPECT_EQ(back.notes, diagram.notes);
    EXPECT_EQ(back.composites, diagram.composites);
    ASSERT_EQ(back.class_defs.size(), 1u);
    EXPECT_EQ(back.class_defs.at("c").line, 1);
}

// a and b are named by transitions and carry no label of their own, so they need no declaration. c
// is in a transition too, but its name differs from its import name, and lonely is in none, so
// these two are reported. The result holds element ids, not import names.
TEST_F(StateExportTest, StatesNeedingDeclaration) {
    add("a", "A").properties["state_declared"] = "true";
    add("b", "B").properties["state_declared"] = "true";
    model::Element& c = add("c", "C");
    c.properties["state_declared"] = "true";
    c.name = "Labelled";
    add("lonely", "L").properties["state_declared"] = "true";
    connect("r1", "a", "b");
    connect("r2", "b", "c");
    export_view();
    EXPECT_EQ(app::model_bridge::states_needing_declaration(model::resolve_view(document, "v", {})),
              (std::unordered_set<std::string>{"c", "lonely"}));

    // Without the mark no state is reported, not even the labelled or the unconnected one. The
    // document was filled before the erasure, so it has to be built again.
    for (model::Element& element : elements) element.properties.erase("state_declared");
    export_view();
    EXPECT_TRUE(app::model_bridge::states_needing_declaration(model::resolve_view(document, "v", {})).empty());
}

}  // namespace
