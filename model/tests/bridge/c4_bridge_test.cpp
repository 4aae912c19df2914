/*
 * Checks both directions of the C4 bridge: a parsed C4 diagram becomes a canonical document, and a
 * resolved view of such a document becomes a C4 diagram again. Import tests fill a diagram struct,
 * convert it and look up the results by their stored property keys. Export tests collect elements
 * and relationships in fixture vectors, and run() turns those into a fresh document with one view
 * before exporting it. One round trip joins the two directions, and the deletion tests reuse the
 * export fixture to see what has to follow a removal. Property keys and ids are written as
 * literals, so renaming a stored key fails here.
 */
#include "model/bridge/c4_bridge.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/bridge/c4_vocabulary.hpp"

namespace {

namespace c4 = diagram::c4;
namespace mb = app::model_bridge;
using Strings = std::vector<std::string>;
using structure::C4ElementKind;

// The defaults give a System with no parent, so a test names a kind or parent only where the
// outcome depends on it.
c4::C4Element c4_element(std::string alias, std::string label, C4ElementKind kind = C4ElementKind::System,
                         std::string parent = {}) {
    c4::C4Element e;
    e.alias = std::move(alias);
    e.label = std::move(label);
    e.kind = kind;
    e.parent = std::move(parent);
    return e;
}

// The boundary kind is left at the struct's default, which the first import test sees stored as
// "Enterprise".
c4::C4Boundary c4_boundary(std::string alias, std::string label = {}, std::string parent = {}) {
    c4::C4Boundary b;
    b.alias = std::move(alias);
    b.label = std::move(label);
    b.parent = std::move(parent);
    return b;
}

c4::C4Relationship c4_rel(std::string from, std::string to, std::string label = "uses") {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.label = std::move(label);
    return r;
}

// Holds the state an import needs between calls. Two imports in one test draw from the same random
// source, so the second does not restart the id sequence.
class C4Import : public ::testing::Test {
protected:
    // order_ is an output here: after the call it has one slot per relationship of the diagram,
    // holding the id of the created relationship or an empty string where none was created.
    model::CanonicalDocument import(const c4::C4DiagramModel& diagram, model::ViewType type = model::ViewType::C4Context) {
        return mb::c4_diagram_to_model(diagram, context_, random_, type, &order_);
    }
    // Returns the first element whose import_name matches and throws when there is none, so a
    // failed lookup ends the test with a message. The reference points into the document, which
    // therefore has to stay alive while it is used.
    static const model::Element& by_import_name(const model::CanonicalDocument& document, std::string_view name) {
        for (const model::Element& e : document.elements()) {
            if (model::find_property(e.properties, "import_name") == name) return e;
        }
        throw std::runtime_error("no element " + std::string(name));
    }

    model::ImportContext context_{"Demo", {}, 0};
    // A fixed seed makes the generated ids the same from run to run.
    model::IdRandomSource random_{7};
    // Starts non-empty on purpose for the checks: three relationships must leave exactly three
    // slots, which fails if the import appends to the list instead of replacing it.
    Strings order_{"stale"};
};

TEST_F(C4Import, ElementsAndBoundariesKeepAliasesInImportName) {
    c4::C4DiagramModel diagram;
    // With no label given, both the id and the name of the boundary fall back to its alias "b1".
    diagram.boundaries = {c4_boundary("b1")};
    // Both labels are "API" while the aliases differ. Ids are built from the label, so the second
    // one collides with "api" and becomes "api-2"; the alias survives only in import_name.
    diagram.elements = {c4_element("api", "API", C4ElementKind::Component, "b1"),
                        c4_element("api2", "API", C4ElementKind::Interface)};
    diagram.elements[0].techn = "Go";
    diagram.elements[0].descr = "Serves";
    diagram.elements[0].tags = "a+b";
    const auto document = import(diagram);

    const model::Element& boundary = by_import_name(document, "b1");
    EXPECT_EQ(boundary.id, "b1");
    EXPECT_EQ(boundary.name, "b1");
    EXPECT_EQ(boundary.kind, model::ElementKind::Boundary);
    EXPECT_EQ(model::find_property(boundary.properties, "boundary_kind"), "Enterprise");

    const model::Element& first = by_import_name(document, "api");
    const model::Element& second = by_import_name(document, "api2");
    EXPECT_EQ(first.id, "api");
    EXPECT_EQ(second.id, "api-2");
    EXPECT_EQ(first.kind, model::ElementKind::Component);
    EXPECT_EQ(first.technology, "Go");
    EXPECT_EQ(first.description, "Serves");
    EXPECT_EQ(model::find_property(first.properties, "boundary_alias"), "b1");
    // The tag text is stored as a JSON list with a single entry; "a+b" is not split at the plus
    // sign.
    EXPECT_EQ(model::find_property(first.properties, "tags"), R"(["a+b"])");
    // An Interface becomes a Generic element, so the c4_element_kind property is what keeps the
    // exact C4 kind for a later export.
    EXPECT_EQ(second.kind, model::ElementKind::Generic);
    EXPECT_EQ(model::find_property(second.properties, "c4_element_kind"), "Interface");
    // The boundary opens right before the element it holds.
    ASSERT_EQ(document.views().size(), 1u);
    EXPECT_EQ(document.views()[0].element_ids, (Strings{"b1", "api", "api-2"}));
}

TEST_F(C4Import, RelationshipsAndTheirOrder) {
    c4::C4DiagramModel diagram;
    diagram.elements = {c4_element("a", "A"), c4_element("b", "B")};
    // This relationship has both an arrow and a direction. No c4_rel_direction is expected for it,
    // whereas the third one has a direction without an arrow and stores "up".
    auto arrow = c4_rel("a", "b", "calls");
    arrow.arrow.emplace();
    arrow.direction = structure::C4LayoutDirection::Down;
    auto directed = c4_rel("b", "a", "answers");
    directed.direction = structure::C4LayoutDirection::Up;
    directed.variant = structure::C4RelationDirection::Back;
    directed.bidirectional = true;
    directed.index = 3;
    directed.index_macro = c4::C4IndexMacro{c4::C4IndexMacroKind::SetIndex, 4, 1};
    directed.index_steps = {{c4::C4IndexStepKind::Increment, 1}, {c4::C4IndexStepKind::SetIndex, 9}};
    // An offset counts as set through its flag, not through its value. Only the y flag is raised,
    // so c4_rel_offset_y is stored and no x key appears.
    directed.appearance.offset_y = -1;
    directed.appearance.has_offset_y = true;
    // "ghost" is the alias of no element, so the middle relationship is left out of the document.
    // Its slot in order_ stays as an empty string, which keeps the positions in order_ aligned
    // with diagram.relationships: slot 0 is the first arrow and slot 2 is the third.
    diagram.relationships = {arrow, c4_rel("ghost", "b"), directed};
    const auto document = import(diagram);

    ASSERT_EQ(order_.size(), 3u);
    EXPECT_EQ(order_[1], "");
    ASSERT_EQ(document.relationships().size(), 2u);
    const model::Relationship* first = document.find_relationship(order_[0]);
    const model::Relationship* third = document.find_relationship(order_[2]);
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->kind, model::RelationshipKind::Flow);
    EXPECT_FALSE(model::has_property(first->properties, "c4_rel_direction"));
    // Compares the whole map, so an unexpected extra key fails as well as a lacking one.
    // SetIndex(4) shows that an offset of 1 is left out of the call text.
    EXPECT_EQ(third->properties, (model::PropertyMap{
                                     {"c4_rel_kind", "back"},
                                     {"c4_rel_direction", "up"},
                                     {"element_is_bidirectional", "true"},
                                     {"c4_rel_sequence_num", "3"},
                                     {"c4_rel_index_call", "SetIndex(4)"},
                                     {"c4_rel_index_steps", R"j(["increment()","setIndex(9)"])j"},
                                     {"c4_rel_offset_y", "-1"},
                                 }));
}

TEST_F(C4Import, NotesOnlyWithPlantUmlPart) {
    c4::C4DiagramModel diagram;
    diagram.elements = {c4_element("a", "A")};
    // The target is the alias that an unnamed note at index 1 receives. Without the PlantUML part
    // there is no such note, and the import yields just the one element.
    diagram.relationships = {c4_rel("a", "__c4_note_1")};
    EXPECT_EQ(import(diagram).elements().size(), 1u);

    // Gives access to the PlantUML part of the diagram, creating it if needed. The reference
    // points into diagram, so the assignments below change what the next import sees.
    auto& extras = mb::ensure_c4_plantuml_extras(diagram);
    // The second note has no alias and sits at zero-based index 1, so it is imported as
    // "__c4_note_1". The first keeps its own alias "n0" and its anchor "a".
    extras.notes = {{"n0", "first", "a", diagram::NoteSide::Right}, {"", "second", "", diagram::NoteSide::Floating}};
    extras.legend_mode = c4::C4Visibility::show;
    extras.layout_as_sketch = true;
    extras.layout_hints = {{"a", "n0", c4::C4HintDirection::right, 0}};
    const auto document = import(diagram);
    const model::Element& note = by_import_name(document, "__c4_note_1");
    EXPECT_EQ(note.kind, model::ElementKind::Note);
    EXPECT_EQ(note.name, "second");
    EXPECT_EQ(model::find_property(by_import_name(document, "n0").properties, "note_anchors"), R"(["a"])");
    // The relationship that had no target in the first import now resolves, because the note
    // exists under that alias.
    EXPECT_NE(order_[0], "");
    EXPECT_EQ(document.find_relationship(order_[0])->target, note.id);
    const model::PropertyMap& view = document.views()[0].properties;
    EXPECT_EQ(model::find_property(view, "c4_legend_mode"), "show");
    EXPECT_EQ(model::find_property(view, "c4_layout_as_sketch"), "true");
    // The members of each hint come out in alphabetical order, not in the order of the struct's
    // fields, so the text can be compared exactly.
    EXPECT_EQ(model::find_property(view, "c4_layout_hints"), R"([{"dir":"right","dist":0,"from":"a","to":"n0"}])");
}

TEST_F(C4Import, MermaidViewKeys) {
    c4::C4DiagramModel diagram;
    diagram.title = "System";
    // Layout values still at their defaults are not written to the view; the title is the only
    // key. The values 3 and 1 set further down do get keys.
    const model::PropertyMap defaults = import(diagram).views()[0].properties;
    EXPECT_EQ(defaults, (model::PropertyMap{{"title", "System"}}));

    diagram.layout.shapes_in_row = 3;
    diagram.layout.boundaries_in_row = 1;
    diagram.acc_descr = "d";
    const model::PropertyMap set = import(diagram, model::ViewType::C4Dynamic).views()[0].properties;
    EXPECT_EQ(set, (model::PropertyMap{
                       {"title", "System"}, {"acc_description", "d"}, {"c4_shape_in_row", "3"}, {"c4_boundary_in_row", "1"}}));
}

TEST_F(C4Import, InvalidUtf8DoesNotThrow) {
    c4::C4DiagramModel diagram;
    // A lone \xc3 starts a two-byte UTF-8 sequence that never ends, and \xff and \xfe cannot occur
    // in UTF-8 at all. The tags end up in JSON text, where the bad byte is replaced by U+FFFD, the
    // bytes EF BF BD. For the name and the table row the test asks only that the import gets
    // through.
    diagram.elements = {c4_element("a", "A\xc3")};
    diagram.elements[0].tags = "t\xff";
    diagram.elements[0].properties.rows = {{"\xfe"}};
    const auto document = import(diagram);
    EXPECT_EQ(model::find_property(document.elements()[0].properties, "tags"), "[\"t\xef\xbf\xbd\"]");
}

// Export: documents built by hand, resolved and exported.
class C4Export : public ::testing::Test {
protected:
    // Uses the id as the name too. The returned reference points into elements_, and the next
    // add() may reallocate that vector, so use it at once, as add("def", ...).technology = "gRPC"
    // does.
    model::Element& add(std::string id, model::ElementKind kind, model::PropertyMap properties = {}) {
        model::Element e;
        e.id = id;
        e.name = id;
        e.kind = kind;
        e.properties = std::move(properties);
        elements_.push_back(std::move(e));
        return elements_.back();
    }
    // The ends are element ids, not aliases; nothing checks here that they exist.
    void relate(std::string id, std::string source, std::string target, model::PropertyMap properties = {}) {
        model::Relationship r;
        r.id = std::move(id);
        r.source = std::move(source);
        r.target = std::move(target);
        r.properties = std::move(properties);
        relationships_.push_back(std::move(r));
    }
    // Puts every collected element and relationship into one view "v", in the order they were
    // added, and exports it. The vectors are copied, not consumed, so a test can change a property
    // and call run() again. Pass notes to collect the messages about stored data that could not be
    // read.
    c4::C4DiagramModel run(Strings* notes = nullptr) {
        model::View view;
        view.id = "v";
        view.type = type_;
        view.properties = view_properties_;
        view.raw_directives = directives_;
        for (const auto& e : elements_) view.element_ids.push_back(e.id);
        for (const auto& r : relationships_) view.relationship_ids.push_back(r.id);
        // Starts from an empty document so that a repeated run() does not add a second view with
        // the id "v".
        document_ = {};
        document_.set_elements(elements_);
        document_.set_relationships(relationships_);
        document_.add_view(std::move(view));
        return mb::view_to_c4_diagram(model::resolve_view(document_, "v", {}), notes);
    }

    std::vector<model::Element> elements_;
    std::vector<model::Relationship> relationships_;
    model::PropertyMap view_properties_;
    std::vector<model::RawDirective> directives_;
    model::ViewType type_ = model::ViewType::C4Container;
    // A member rather than a local of run(), so that the deletion tests can work on the document
    // after the export has returned.
    model::CanonicalDocument document_;
};

TEST_F(C4Export, BoundaryAliasesAreUniqueAndReferencesChecked) {
    // Both boundaries claim the import name "b". The first keeps it and the second becomes "b_2".
    // Its parent_alias "b-2" is its element id, not an alias in use, so the parent is dropped.
    add("b", model::ElementKind::Boundary, {{"import_name", "b"}});
    add("b-2", model::ElementKind::Boundary, {{"import_name", "b"}, {"parent_alias", "b-2"}});
    add("self", model::ElementKind::Boundary, {{"parent_alias", "self"}});
    add("in", model::ElementKind::Container, {{"boundary_alias", "b"}});
    // "in" does exist, but as an element and not as a boundary, so it cannot serve as a parent.
    // With no c4_element_kind stored, a Database is exported as SystemDb.
    add("out", model::ElementKind::Database, {{"boundary_alias", "in"}});
    const auto diagram = run();

    ASSERT_EQ(diagram.boundaries.size(), 3u);
    EXPECT_EQ(diagram.boundaries[0].alias, "b");
    EXPECT_EQ(diagram.boundaries[1].alias, "b_2");
    EXPECT_EQ(diagram.boundaries[1].parent, "");  // named no boundary alias
    EXPECT_EQ(diagram.boundaries[2].parent, "");  // its own parent
    ASSERT_EQ(diagram.elements.size(), 2u);
    EXPECT_EQ(diagram.elements[0].parent, "b");
    EXPECT_EQ(diagram.elements[0].kind, C4ElementKind::Container);
    EXPECT_EQ(diagram.elements[1].parent, "");
    EXPECT_EQ(diagram.elements[1].kind, C4ElementKind::SystemDb);
}

TEST_F(C4Export, StoredDataItCannotReadIsNoted) {
    // The second row holds a number instead of a text. One such row is enough to make the whole
    // table unreadable, including the good first row.
    const char* bad_table = R"({"rows":[["a"],[1]]})";
    const std::string table_note = "c4_properties: a row is not a list of texts; the table is not read";
    add("b", model::ElementKind::Boundary, {{"c4_properties", bad_table}});
    add("e", model::ElementKind::Container, {{"c4_properties", bad_table}});
    add("f", model::ElementKind::Container);
    relate("r", "e", "f", {{"c4_properties", bad_table}});
    // The two entries show that a list is read up to the first bad entry: the hint from e to f is
    // kept, and the number in the second entry stops the reading there.
    view_properties_ = {{"c4_layout_hints", R"([{"from":"e","to":"f"},{"from":2}])"},
                        {"c4_dynamic_sequence", "not json"}};
    type_ = model::ViewType::C4Dynamic;
    Strings notes;
    const auto diagram = run(&notes);
    ASSERT_EQ(diagram.relationships.size(), 1u);
    // The order of the notes is fixed by the checks below: boundary and element tables first, then
    // relationships, then the settings of the view, with the sequence before the layout hints.
    ASSERT_EQ(notes.size(), 5u) << ::testing::PrintToString(notes);
    EXPECT_EQ(notes[0], "element b: " + table_note);
    EXPECT_EQ(notes[1], "element e: " + table_note);
    EXPECT_EQ(notes[2], "relationship r: " + table_note);
    // Only the prefix is compared, which leaves the wording of the parse error after it free to
    // change.
    EXPECT_EQ(notes[3].rfind("c4_dynamic_sequence: ", 0), 0u) << notes[3];
    EXPECT_EQ(notes[4],
              "c4_layout_hints: reading stopped at entry 2 of 2 (a member has the wrong type); "
              "the entry before it is kept");

    // The second half makes sure that readable data adds no note. The fixture is emptied first,
    // because run() would otherwise export the bad tables again.
    notes.clear();
    view_properties_.clear();
    elements_.clear();
    relationships_.clear();
    add("e", model::ElementKind::Container, {{"c4_properties", R"({"header":["k"],"rows":[["v"]]})"}});
    run(&notes);
    EXPECT_TRUE(notes.empty());
}

TEST(C4BoundaryCycles, FirstOfTheCycleLosesItsParent) {
    // a and b name each other as parent. Clearing the parent of a, the first in the list, is
    // enough: b can stay below a. c only hangs from the cycle and keeps its parent, and d keeps
    // "x" although no boundary has that alias, since this step deals with cycles alone.
    std::vector<c4::C4Boundary> boundaries = {c4_boundary("a", "", "b"), c4_boundary("b", "", "a"),
                                              c4_boundary("c", "", "a"), c4_boundary("d", "", "x")};
    mb::break_c4_boundary_cycles(boundaries);
    EXPECT_EQ(boundaries[0].parent, "");
    EXPECT_EQ(boundaries[1].parent, "a");
    EXPECT_EQ(boundaries[2].parent, "a");
    EXPECT_EQ(boundaries[3].parent, "x");
}

TEST(C4UniqueAlias, SuffixesFromTwo) {
    // "x" and "x_2" are taken, so the count goes on to "x_3". Each returned alias is also added to
    // the set, which is what keeps later calls from handing it out again.
    mb::AliasSet used{"x", "x_2"};
    EXPECT_EQ(mb::unique_c4_alias("x", used), "x_3");
    EXPECT_EQ(mb::unique_c4_alias("y", used), "y");
    EXPECT_TRUE(used.contains("x_3") && used.contains("y"));
}

TEST_F(C4Export, InstanceOfFillsEmptyTechnology) {
    add("def", model::ElementKind::Container).technology = "gRPC";
    // The instance has no technology of its own, so it takes "gRPC" from the element that
    // c4_instance_of names by id.
    add("inst", model::ElementKind::Container, {{"c4_instance_of", "def"}, {"c4_element_kind", "ContainerInstance"}});
    const auto diagram = run();
    ASSERT_EQ(diagram.elements.size(), 2u);
    EXPECT_EQ(diagram.elements[1].techn, "gRPC");
    EXPECT_EQ(diagram.elements[1].kind, C4ElementKind::ContainerInstance);
}

TEST_F(C4Export, NotesAndRelationshipEnds) {
    add("a", model::ElementKind::Person);
    add("n1", model::ElementKind::Note, {{"note_anchors", R"(["a"])"}, {"note_side", "right"}});
    add("n2", model::ElementKind::Note, {{"note_alias", "N"}});
    // n1 has no alias, so a relationship to it has nothing to name as its end and is left out. r2
    // stays because n2 has the alias "N".
    relate("r1", "a", "n1");
    // Unreadable values fall back one by one without spoiling the rest: "sideways" gives Forward,
    // the number -1 gives index 0, and "bad()" is skipped while increment(2) next to it is kept.
    relate("r2", "a", "n2", {{"c4_rel_kind", "sideways"}, {"c4_rel_sequence_num", "-1"},
                             {"c4_rel_index_steps", R"j(["increment(2)","bad()"])j"}, {"c4_rel_offset_x", "5"}});
    const auto diagram = run();
    // Notes live in the PlantUML part, so that part exists here even though the notation stays
    // Mermaid. Code that wants to know the notation must read the notation field, not test for the
    // part.
    EXPECT_EQ(diagram.notation, c4::C4Notation::Mermaid);
    ASSERT_TRUE(diagram.plantuml);
    ASSERT_EQ(diagram.plantuml->notes.size(), 2u);
    EXPECT_EQ(diagram.plantuml->notes[0], (c4::C4Note{"", "n1", "a", diagram::NoteSide::Right}));
    ASSERT_EQ(diagram.relationships.size(), 1u);
    const c4::C4Relationship& r = diagram.relationships[0];
    EXPECT_EQ(r.id, "r2");
    EXPECT_EQ(r.to, "N");
    EXPECT_EQ(r.statement_key, "@relation:r2");
    EXPECT_EQ(r.variant, structure::C4RelationDirection::Forward);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.index_steps, (std::vector<c4::C4IndexStep>{{c4::C4IndexStepKind::Increment, 2}}));
    EXPECT_TRUE(r.appearance.has_offset_x);
    EXPECT_EQ(r.appearance.offset_x, 5);
}

TEST_F(C4Export, ViewSettings) {
    struct Case {
        const char* shapes;
        int expected;
    };
    // Only a whole positive number is taken over. Zero, negative values and "3x" with its trailing
    // letter give the default of 4.
    for (const Case& c : {Case{"0", 4}, Case{"-2", 4}, Case{"3", 3}, Case{"3x", 4}}) {
        view_properties_ = {{"c4_shape_in_row", c.shapes}};
        const auto diagram = run();
        EXPECT_EQ(diagram.layout.shapes_in_row, c.expected) << c.shapes;
        // The row setting belongs to the common layout, so it does not bring the PlantUML part
        // into being; the legend mode below does.
        EXPECT_FALSE(diagram.plantuml);
    }
    // An unknown page layout word becomes unset and does not affect the other settings.
    view_properties_ = {{"c4_legend_mode", "show"}, {"c4_page_layout", "sideways"}, {"title", "T"}};
    const auto diagram = run();
    ASSERT_TRUE(diagram.plantuml);
    EXPECT_EQ(diagram.plantuml->legend_mode, c4::C4Visibility::show);
    EXPECT_EQ(diagram.plantuml->page_layout, c4::C4PageLayout::unset);
    EXPECT_EQ(diagram.title, "T");
}

TEST_F(C4Export, DynamicNumberingReplacesStoredNumbers) {
    type_ = model::ViewType::C4Dynamic;
    add("a", model::ElementKind::System);
    relate("r1", "a", "a", {{"c4_rel_sequence_num", "4"}, {"c4_rel_index_steps", R"j(["increment(3)"])j"}});
    relate("r2", "a", "a", {{"c4_rel_sequence_num", "6"}});
    // The metadata names r1 only. Its number 9 replaces the stored 4, and its empty steps list
    // removes the stored increment(3) rather than meaning "not given". r2 keeps 6 from its own
    // property.
    view_properties_ = {{"c4_dynamic_sequence", R"({"r1":{"numbering":{"mode":"number","value":9},"steps":[]}})"}};
    auto diagram = run();
    ASSERT_EQ(diagram.relationships.size(), 2u);
    EXPECT_TRUE(diagram.dynamic);
    EXPECT_EQ(diagram.relationships[0].index, 9);
    EXPECT_TRUE(diagram.relationships[0].index_steps.empty());
    EXPECT_EQ(diagram.relationships[1].index, 6);

    // Metadata that does not resolve keeps what the properties gave.
    view_properties_ = {{"c4_dynamic_sequence", R"({"r1":"bad"})"}};
    diagram = run();
    EXPECT_EQ(diagram.relationships[0].index, 4);
    EXPECT_EQ(diagram.relationships[0].index_steps,
              (std::vector<c4::C4IndexStep>{{c4::C4IndexStepKind::Increment, 3}}));
}

TEST_F(C4Export, BoxStyleFromDirectives) {
    view_properties_ = {{"puml_subtype", "plantuml"}};
    directives_ = {{"d1", "!ROUNDED_STYLE=1", diagram::text::Dialect::plantuml},
                   {"d2", "!NEW_C4_STYLE = 1", diagram::text::Dialect::plantuml}};
    // With both switches at 1 the box style is NewStyle, and the spaces around the equals sign do
    // no harm. Once the second is set to 0 below, the rounded style takes effect. Both directives
    // are also kept as header entries.
    auto diagram = run();
    EXPECT_EQ(diagram.notation, c4::C4Notation::PlantUml);
    ASSERT_TRUE(diagram.plantuml);
    EXPECT_EQ(diagram.plantuml->box_style, c4::C4BoxStyle::NewStyle);
    EXPECT_EQ(diagram.header_entries.size(), 2u);

    directives_[1].text = "!NEW_C4_STYLE=0";
    EXPECT_EQ(run().plantuml->box_style, c4::C4BoxStyle::Rounded);
}

TEST_F(C4Import, RoundTripThroughTheView) {
    c4::C4DiagramModel diagram;
    diagram.notation = c4::C4Notation::PlantUml;
    diagram.boundaries = {c4_boundary("sys", "System", "")};
    diagram.boundaries[0].kind = structure::C4BoundaryKind::System;
    diagram.boundaries[0].text_side = c4::C4TextSide::right;
    diagram.elements = {c4_element("web", "Web", C4ElementKind::Container, "sys"),
                        c4_element("db", "DB", C4ElementKind::ContainerDb, "sys")};
    diagram.elements[1].style.bg_color = "#123";
    diagram.elements[1].properties = {{"Property", "Value"}, {{"k", "v"}}};
    auto rel = c4_rel("web", "db", "reads");
    rel.techn = "SQL";
    rel.index_macro = c4::C4IndexMacro{c4::C4IndexMacroKind::Index, 2, 1};
    diagram.relationships = {rel};
    auto& extras = mb::ensure_c4_plantuml_extras(diagram);
    c4::C4TagStyle tag;
    tag.name = "legacy";
    tag.style.bg_color = "grey";
    extras.tag_styles = {tag};
    extras.rel_style_update.line_color = "blue";

    auto document = import(diagram);
    // The notation of the exported diagram follows this view property, so it has to be set before
    // the view is resolved.
    model::insert_or_assign_property(document.mutable_views()[0].properties, "puml_subtype", "plantuml");
    const auto back = mb::view_to_c4_diagram(model::resolve_view(document, document.views()[0].id, {}));

    // Whole structs are compared from here on, so a field that the import forgets to store or the
    // export forgets to read fails the test, even if no line names it.
    EXPECT_EQ(back.boundaries, diagram.boundaries);
    EXPECT_EQ(back.elements, diagram.elements);
    ASSERT_EQ(back.relationships.size(), 1u);
    // The id is created during import and the statement key is derived from it on export. The
    // source relationship had neither, so both are filled in before the comparison.
    rel.id = order_[0];
    rel.statement_key = "@relation:" + order_[0];
    EXPECT_EQ(back.relationships[0], rel);
    EXPECT_EQ(back.plantuml, diagram.plantuml);
}

// Deletion follow-ups.
class C4Deletion : public C4Export {
protected:
    // Calls run() only for its effect on document_. The reference is to the fixture's member, so
    // another run() changes what it shows.
    const model::CanonicalDocument& document() {
        run();
        return document_;
    }
};

TEST_F(C4Deletion, CompanionsThatLoseTheirLastConnection) {
    add("comp", model::ElementKind::Component, {{"c4_element_kind", "Component"}});
    // port and kept are of kinds that go away with their last connection. user is a Person and is
    // not removed that way. kept is spared for another reason: the layout hint below names its
    // alias "k".
    add("port", model::ElementKind::Generic, {{"c4_element_kind", "Interface"}});
    add("kept", model::ElementKind::Generic, {{"c4_element_kind", "Actor"}, {"import_name", "k"}});
    add("user", model::ElementKind::Person, {{"c4_element_kind", "Person"}});
    relate("r", "port", "comp");
    relate("rk", "kept", "comp");
    relate("ru", "user", "comp");
    view_properties_ = {{"c4_layout_hints", R"([{"from":"x","to":"k"}])"}};
    const auto& doc = document();

    struct Case {
        mb::IdSet elements;
        mb::IdSet relationships;
        Strings expected;
    };
    // Each case lists the deleted elements, the deleted relationships and the companions expected
    // in return. Deleting comp counts as deleting its relationships too, so port is returned
    // without r being listed. If port is itself being deleted, it is not reported a second time.
    const Case cases[] = {
        {{}, {"r"}, {"port"}},
        {{"comp"}, {}, {"port"}},
        {{}, {}, {}},
        {{}, {"ru"}, {}},
        {{"port"}, {"r"}, {}},
        {{}, {"rk"}, {}},  // named by a layout hint
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mb::c4_companions_to_delete(doc, "v", c.elements, c.relationships), c.expected);
    }
    EXPECT_TRUE(mb::c4_companions_to_delete(doc, "missing", {"comp"}, {}).empty());
}

TEST_F(C4Deletion, SecondConnectionKeepsTheCompanion) {
    add("comp", model::ElementKind::Component);
    add("other", model::ElementKind::Component);
    add("port", model::ElementKind::Generic, {{"c4_element_kind", "UseCase"}});
    relate("r1", "comp", "port");
    // Either end of a relationship counts as a connection: port is the target of r1 and the source
    // of r2, so it still has one left after r1 is gone.
    relate("r2", "port", "other");
    EXPECT_TRUE(mb::c4_companions_to_delete(document(), "v", {}, {"r1"}).empty());
}

TEST_F(C4Deletion, BoundaryReleases) {
    add("b", model::ElementKind::Boundary, {{"import_name", "b"}});
    add("c", model::ElementKind::Boundary, {{"import_name", "c"}, {"parent_alias", "b"}});
    add("inner", model::ElementKind::Container, {{"boundary_alias", "b"}, {"fill", "red"}});
    add("elsewhere", model::ElementKind::Container, {{"boundary_alias", "c"}});
    add("gone", model::ElementKind::Container, {{"boundary_alias", "b"}});
    const auto& doc = document();

    // Deleting b sets free what sits directly in it: the nested boundary c and the element inner.
    // elsewhere belongs to c, which remains, and gone is being deleted itself, so neither gets a
    // command.
    const auto commands = mb::c4_boundary_release_commands(doc, "v", {"b", "gone"});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->affected_ids(), model::command::IdSet{"c"});
    EXPECT_EQ(commands[1]->affected_ids(), model::command::IdSet{"inner"});
    // Works on a copy so that doc stays as the reference for the comparison after the undo.
    model::CanonicalDocument released = doc;
    for (const auto& command : commands) command->apply(released);
    // Only the link to the parent is removed; other properties such as the import name and the
    // fill stay.
    EXPECT_EQ(released.find_element("c")->properties, (model::PropertyMap{{"import_name", "c"}}));
    EXPECT_EQ(released.find_element("inner")->properties, (model::PropertyMap{{"fill", "red"}}));
    EXPECT_EQ(released.find_element("elsewhere")->properties, doc.find_element("elsewhere")->properties);
    // Undoes the commands in reverse order, as an undo stack would, and must arrive at a document
    // equal to the one before.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) (*it)->revert(released);
    EXPECT_EQ(released, doc);

    // Elements that are not boundaries hold nothing, so deleting them releases nothing. An unknown
    // view gives an empty list instead of a failure.
    EXPECT_TRUE(mb::c4_boundary_release_commands(doc, "v", {"inner", "elsewhere"}).empty());
    EXPECT_TRUE(mb::c4_boundary_release_commands(doc, "missing", {"b"}).empty());
}

}  // namespace
