/*
 * Exercises the conversion between class diagram models and canonical documents, first in each
 * direction and then as a round trip. One fixture converts hand-built models and looks elements up
 * by their import_name property, because their ids are generated during the conversion. The other
 * fixture collects elements and relationships, and its rebuild() puts them into a document with
 * one view, resolves that view and reads a class model back. The round trips chain both
 * conversions, so a property that one side writes and the other fails to read shows up there. Many
 * cases feed broken or unknown values, since reading is expected to fall back and not to throw.
 */
#include "model/bridge/class_bridge.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

namespace cd = diagram::classdiag;
using Strings = std::vector<std::string>;

// Keeps the converter's inputs as members. convert() passes ids by address, so a test reads the
// relation ids from the fixture after the call, next to the returned document.
class ClassToDocumentTest : public ::testing::Test {
protected:
    model::CanonicalDocument convert(const cd::ClassDiagramModel& model) {
        return app::model_bridge::class_diagram_to_document(model, naming, random, &ids);
    }

    // The returned reference points into the document, so the document has to be kept in a local
    // variable; calling this on a temporary would leave the reference dangling.
    const model::Element& element_named(const model::CanonicalDocument& document, std::string_view import_name) {
        for (const model::Element& element : document.elements()) {
            if (model::find_property(element.properties, "import_name") == import_name) return element;
        }
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded and the first element stands in so that the test can go on, which needs a
        // document with at least one element.
        ADD_FAILURE() << "no element " << import_name;
        return document.elements().front();
    }

    model::ImportContext naming{"Shop", {}, 0};
    // The fixed seed keeps random choices the same from run to run.
    std::mt19937 random{11};
    // Starts with an entry so that a test can tell a list the converter cleared from one it left
    // alone. EmptyModelGivesOneBareClassView relies on this.
    Strings ids{"stale"};
};

// The id goes into import_name, and leaving it out makes an unnamed relation. The kind is set to
// Association because reading falls back to Link, so a lost kind is noticeable in a round trip.
cd::ClassRelation relation(std::string from, std::string to, std::string id = {}) {
    cd::ClassRelation r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.import_name = std::move(id);
    r.kind = cd::ClassRelationKind::Association;
    return r;
}

// The parent and the members are given as ids, not labels: "geo" and not "Geometry". The tests
// also pass ids here that match nothing.
cd::ClassNamespace package(std::string label, std::string id, std::string parent = {}, Strings members = {}) {
    cd::ClassNamespace p;
    p.label = std::move(label);
    p.id = std::move(id);
    p.parent_id = std::move(parent);
    p.class_ids = std::move(members);
    return p;
}

// The direction is written even for an untouched model, while the other settings leave no property
// when empty. The view takes its name from the naming context, as the model has no title.
TEST_F(ClassToDocumentTest, EmptyModelGivesOneBareClassView) {
    const model::CanonicalDocument document = convert(cd::ClassDiagramModel{});
    EXPECT_TRUE(document.elements().empty());
    EXPECT_TRUE(document.relationships().empty());
    ASSERT_EQ(document.views().size(), 1u);
    const model::View& view = document.views().front();
    EXPECT_EQ(view.type, model::ViewType::ClassDiagram);
    EXPECT_EQ(view.name, "Shop");
    EXPECT_EQ(view.properties, (model::PropertyMap{{"direction", "TB"}}));
    EXPECT_TRUE(ids.empty());
}

TEST_F(ClassToDocumentTest, ViewCarriesTheDiagramSettings) {
    cd::ClassDiagramModel model;
    model.direction = diagram::Direction::left_right;
    model.title = "T";
    model.acc_descr = "D";
    model.chrome.legend = "L";
    model.chrome.legend_placement = {diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Right};
    model.mainframe = "M";
    model.separator = "::";
    // Only the name reaches the expected JSON. The empty style, the 3 and the false leave nothing
    // behind in class_style_defs.
    model.class_defs.push_back({"hot", {}, 3, false});
    model.assoc_bindings.push_back({"A", "B", "C", ""});
    // The last value of each block is its parent, counted from 1, with 0 for no parent. The second
    // block therefore sits inside the first, and the three parents are stored in order as
    // "[0,1,0]". The third block is empty but still keeps its place, because the numbers depend on
    // position.
    model.togethers = {{{"A"}, {}, "", 0}, {{"A", "B"}, {}, "", 1}, {{}, {}, "", 0}};
    model.classes = {cd::ClassInfo{"A"}, cd::ClassInfo{"B"}};
    const model::CanonicalDocument document = convert(model);
    EXPECT_EQ(document.views().front().properties,
              (model::PropertyMap{{"direction", "LR"},
                                  {"title", "T"},
                                  {"acc_description", "D"},
                                  {"chrome_legend", "L"},
                                  {"chrome_legend_placement", "top right"},
                                  {"class_mainframe", "M"},
                                  {"class_separator", "::"},
                                  {"class_style_defs", R"([{"name":"hot"}])"},
                                  {"class_assoc_bindings", R"([{"assoc_class":"C","class_a":"A","class_b":"B","link":""}])"},
                                  {"class_togethers", "[0,1,0]"}}));
    // A is listed in blocks 1 and 2 and keeps the first, since an element stores a single block
    // number. B is only in the second block and gets "2".
    EXPECT_EQ(model::find_property(element_named(document, "A").properties, "class_together"), "1");
    EXPECT_EQ(model::find_property(element_named(document, "B").properties, "class_together"), "2");
}

// Containment becomes Composition relationships from the container to its content. Ghost is no
// class of the model and Orphan names an unknown parent, so neither adds a relationship, but
// Orphan is still an element.
TEST_F(ClassToDocumentTest, PackagesContainClassesAndPackages) {
    cd::ClassDiagramModel model;
    model.classes = {cd::ClassInfo{"Circle"}, cd::ClassInfo{"Loose"}};
    model.namespaces = {package("Geometry", "geo"), package("Shapes", "shapes", "geo", {"Circle", "Ghost"}),
                        package("Orphan", "orphan", "missing")};
    const model::CanonicalDocument document = convert(model);
    const std::string geo = element_named(document, "geo").id;
    const std::string shapes = element_named(document, "shapes").id;
    const std::string circle = element_named(document, "Circle").id;
    std::vector<std::pair<std::string, std::string>> compositions;
    for (const model::Relationship& r : document.relationships()) {
        EXPECT_EQ(r.kind, model::RelationshipKind::Composition);
        EXPECT_TRUE(r.properties.empty());
        compositions.emplace_back(r.source, r.target);
    }
    // The comparison includes the order: the package inside a package comes before the class
    // inside a package.
    EXPECT_EQ(compositions, (std::vector<std::pair<std::string, std::string>>{{geo, shapes}, {shapes, circle}}));
    EXPECT_TRUE(ids.empty()) << "containment is not listed as relations";
    const model::View& view = document.views().front();
    // Two classes and three packages. Ghost, which is only a member name, adds no element.
    EXPECT_EQ(view.element_ids.size(), 5u);
    EXPECT_EQ(view.relationship_ids.size(), 2u);
}

// The id list runs parallel to model.relations. A relation that cannot be resolved leaves an empty
// string in its slot, so the positions after it do not shift.
TEST_F(ClassToDocumentTest, RelationsKeepTheirPositionsAndFirstIdWins) {
    cd::ClassDiagramModel model;
    model.classes = {cd::ClassInfo{"A"}, cd::ClassInfo{"B"}};
    model.namespaces = {package("Pkg", "pkg")};
    // Three relations share the name "dup". The first has no valid target and makes no
    // relationship, so a note linked to "dup" must find the second one, ids[1]. The third ends at
    // a package, which is allowed as an end just like a class.
    model.relations = {relation("A", "Nowhere", "dup"), relation("A", "B", "dup"), relation("B", "pkg", "dup"),
                       relation("A", "B")};
    cd::ClassNote linked;
    linked.text = "on dup";
    linked.link = "dup";
    cd::ClassNote dangling;
    dangling.text = "on nothing";
    dangling.link = "none";
    // The target and the anchors are stored as one list with the target first, here ["A","B"].
    // NotesAnchorToRelationIds checks that reading splits the list the same way.
    dangling.target = "A";
    dangling.anchors = {"B"};
    dangling.position = diagram::NoteSide::Right;
    model.notes = {linked, dangling};

    const model::CanonicalDocument document = convert(model);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "");
    EXPECT_FALSE(ids[1].empty());
    EXPECT_FALSE(ids[3].empty());
    const model::Relationship* to_package = document.find_relationship(ids[2]);
    ASSERT_NE(to_package, nullptr);
    // Relations are stored as Flow, which keeps them apart from the Composition relationships that
    // stand for package containment. The relation's own kind travels in the properties.
    EXPECT_EQ(to_package->kind, model::RelationshipKind::Flow);
    EXPECT_EQ(to_package->target, element_named(document, "pkg").id);
    // Duplicate names are kept as they are. Only the lookup from a note has to choose between
    // them.
    EXPECT_EQ(model::find_property(to_package->properties, "import_name"), "dup");

    std::vector<const model::Element*> notes;
    for (const model::Element& e : document.elements()) {
        if (e.kind == model::ElementKind::Note) notes.push_back(&e);
    }
    ASSERT_EQ(notes.size(), 2u);
    // The stored link is the id of the relationship in the document, not the import name used in
    // the model. A link that matches nothing leaves the property out, as the next check shows.
    EXPECT_EQ(model::find_property(notes[0]->properties, "note_link"), ids[1]);
    EXPECT_FALSE(model::has_property(notes[1]->properties, "note_link"));
    EXPECT_EQ(model::find_property(notes[1]->properties, "note_anchors"), R"(["A","B"])");
    EXPECT_EQ(model::find_property(notes[1]->properties, "note_side"), "right");
    // This note was given no id, yet it still receives an import name.
    EXPECT_FALSE(model::find_property(notes[0]->properties, "import_name").empty());
}

// Port stands first in model.classes but has to be the last element. The order of A and its
// package is left open, since only the count and the last entry are checked.
TEST_F(ClassToDocumentTest, ClassesOutsideTheBodyOrderComeAfterIt) {
    cd::ClassDiagramModel model;
    cd::ClassInfo lollipop{"Port"};
    lollipop.figure = cd::ClassFigure::Lollipop;
    model.classes = {lollipop, cd::ClassInfo{"A"}};
    model.namespaces = {package("Pkg", "pkg", "", {"A"})};
    const model::CanonicalDocument document = convert(model);
    Strings order;
    for (const model::Element& e : document.elements()) {
        order.emplace_back(model::find_property(e.properties, "import_name"));
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "Port");
}

// The bytes FF and FE do not occur in UTF-8, and C3 is a lead byte without its continuation. They
// are placed in names, references and values that end up inside JSON text, such as tags and
// bindings. Only the absence of an exception is checked here; class_properties_test.cpp checks the
// replacement text.
TEST_F(ClassToDocumentTest, InvalidUtf8DoesNotEscape) {
    cd::ClassDiagramModel model;
    model.classes = {cd::ClassInfo{"A\xFF"}};
    model.classes[0].tags = {"\xFE"};
    model.assoc_bindings.push_back({"\xFF", "B", "C", ".."});
    model.relations = {relation("A\xFF", "A\xFF", "\xC3")};
    model.relations[0].link_style.third_text = "\xFF";
    cd::ClassNote note;
    note.target = "\xFF";
    model.notes = {note};
    EXPECT_NO_THROW(convert(model));
}

// Builds a document with one view holding every element and relationship.
class DocumentToClassTest : public ::testing::Test {
protected:
    // The reference points into the elements vector, and the next add() may reallocate it. Use it
    // before adding more.
    model::Element& add(std::string id, std::string name, model::PropertyMap properties = {},
                        model::ElementKind kind = model::ElementKind::Generic) {
        model::Element e;
        e.id = std::move(id);
        e.name = std::move(name);
        e.kind = kind;
        e.properties = std::move(properties);
        elements.push_back(std::move(e));
        return elements.back();
    }

    // The ends are not checked against the elements, which lets a test connect to an id that does
    // not exist. The returned reference is valid only until the next connect().
    model::Relationship& connect(std::string id, std::string source, std::string target,
                                 model::RelationshipKind kind = model::RelationshipKind::Flow,
                                 model::PropertyMap properties = {}) {
        model::Relationship r;
        r.id = std::move(id);
        r.source = std::move(source);
        r.target = std::move(target);
        r.kind = kind;
        r.properties = std::move(properties);
        relationships.push_back(std::move(r));
        return relationships.back();
    }

    // Reads the collected inputs without consuming them, so a test can change view_properties and
    // call it again. The document and the resolved view stay in members, which lets a test convert
    // resolved once more with its own name map.
    cd::ClassDiagramModel rebuild() {
        // Starting from an empty document matters for the table tests: otherwise a second call
        // would add the view "v" and the same elements again.
        document = model::CanonicalDocument{};
        model::View view;
        view.id = "v";
        view.type = model::ViewType::ClassDiagram;
        view.properties = view_properties;
        for (const auto& e : elements) {
            view.element_ids.push_back(e.id);
            document.add_element(e);
        }
        for (const auto& r : relationships) {
            view.relationship_ids.push_back(r.id);
            document.add_relationship(r);
        }
        document.add_view(view);
        resolved = model::resolve_view(document, "v", model::ResolveScope{});
        return app::model_bridge::class_diagram_of_view(resolved);
    }

    // The inputs persist between calls of rebuild(). A loop that wants different elements has to
    // clear this vector first.
    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::PropertyMap view_properties;
    model::CanonicalDocument document;
    model::ResolvedView resolved;
};

TEST_F(DocumentToClassTest, ViewWithoutPropertiesHasNoBlocksOrBindings) {
    const cd::ClassDiagramModel model = rebuild();
    EXPECT_EQ(model.direction, diagram::Direction::top_bottom);
    EXPECT_TRUE(model.togethers.empty());
    EXPECT_TRUE(model.assoc_bindings.empty());
    EXPECT_TRUE(model.class_defs.empty());
}

// One stored text with the parent expected for each block. An empty list means that no block is
// read at all.
struct TogetherCase {
    const char* text;
    std::vector<std::uint64_t> parents;
};

// A parent must name another existing block, otherwise it becomes 0. "[1]" makes block 1 its own
// parent and "[5,0]" points past two blocks. An object is read in key order: {"b":2,"a":0} gives
// a=0 and then b=2, so block 2 names itself and is reset. "[2,1]" stays as it is, so two blocks
// may name each other. A bare 7 counts as one block, and malformed JSON gives none.
TEST_F(DocumentToClassTest, TogetherParentsStayInRange) {
    const std::vector<TogetherCase> cases = {
        {"[0,1,0]", {0, 1, 0}}, {"[1]", {0}}, {"[5,0]", {0, 0}}, {R"({"b":2,"a":0})", {0, 0}},
        {"[2,1]", {2, 1}},      {"[-1,\"2\",1.5,3]", {0}}, {"7", {0}}, {"[1", {}},
    };
    for (const TogetherCase& c : cases) {
        view_properties = {{"class_togethers", c.text}};
        const cd::ClassDiagramModel model = rebuild();
        std::vector<std::uint64_t> parents;
        for (const auto& block : model.togethers) parents.push_back(block.parent);
        EXPECT_EQ(parents, c.parents) << c.text;
    }
}

// With two blocks only "1" and "2" are accepted. A sign, a leading space, trailing text or an
// empty value rejects the number, and so does the last case, whose twenty digits do not fit into
// 64 bits. A rejected number leaves the class in no block.
TEST_F(DocumentToClassTest, TogetherNumberMustBeAWholeNumberInRange) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {"2", true}, {"0", false}, {"3", false}, {"-1", false},
        {"+1", false}, {" 1", false}, {"1x", false}, {"", false}, {"99999999999999999999", false},
    };
    view_properties = {{"class_togethers", "[0,0]"}};
    for (const auto& [text, listed] : cases) {
        elements.clear();
        add("a", "A", {{"class_together", text}});
        const cd::ClassDiagramModel model = rebuild();
        std::size_t count = 0;
        for (const auto& block : model.togethers) count += block.class_ids.size();
        EXPECT_EQ(count, listed ? 1u : 0u) << text;
    }
}

// Reading stops at the first item that is not an object or has a field of the wrong type, and
// keeps what came before. In the third case A is kept, 5 ends the reading and B is lost. A missing
// link becomes "..", and an object around the items works like an array.
TEST_F(DocumentToClassTest, AssociationBindingsReadUntilTheFirstBadItem) {
    const std::vector<std::pair<const char*, std::vector<cd::AssocClassBinding>>> cases = {
        {R"([{"class_a":"A","class_b":"B","assoc_class":"C"}])", {{"A", "B", "C", ".."}}},
        {R"({"x":{"class_a":"A","link":"--"}})", {{"A", "", "", "--"}}},
        {R"([{"class_a":"A"},5,{"class_a":"B"}])", {{"A", "", "", ".."}}},
        {R"([{"class_a":"A"},{"class_b":1},{"class_a":"B"}])", {{"A", "", "", ".."}}},
        {"not json", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(app::model_bridge::parse_assoc_bindings(text), expected) << text;
    }
}

// Whether a Composition means containment depends on its source. c1 and c2 start at groups and set
// a parent and a member, while c3 starts at a class and stays an ordinary relation.
TEST_F(DocumentToClassTest, CompositionsFromGroupsArePackageContainment) {
    add("geo", "Geometry", {{"is_group", "true"}, {"class_package_keyword", "namespace"}});
    add("shapes", "Shapes", {{"is_group", "true"}, {"class_package_keyword", "Package"}, {"class_together", "1"}});
    add("circle", "Circle", {{"class_together", "1"}});
    add("square", "Square", {{"class_together", "2"}});
    connect("c1", "geo", "shapes", model::RelationshipKind::Composition);
    connect("c2", "shapes", "circle", model::RelationshipKind::Composition);
    connect("c3", "circle", "geo", model::RelationshipKind::Composition);
    // Only one block exists, so the "2" stored on Square is out of range and Square is listed in
    // no block.
    view_properties = {{"class_togethers", "[0]"}};
    const cd::ClassDiagramModel model = rebuild();

    ASSERT_EQ(model.namespaces.size(), 2u);
    EXPECT_EQ(model.namespaces[0].keyword, "namespace");
    EXPECT_EQ(model.namespaces[1].keyword, "package");
    // The elements have no import_name, so references in the rebuilt model use the display name
    // and not the element id "geo".
    EXPECT_EQ(model.namespaces[1].parent_id, "Geometry");
    EXPECT_EQ(model.namespaces[1].class_ids, Strings{"Circle"});
    ASSERT_EQ(model.classes.size(), 2u);
    ASSERT_EQ(model.relations.size(), 1u);
    EXPECT_EQ(model.relations[0].from, "Circle");
    EXPECT_EQ(model.relations[0].to, "Geometry");
    ASSERT_EQ(model.togethers.size(), 1u);
    EXPECT_EQ(model.togethers[0].package_ids, Strings{"Shapes"});
    EXPECT_EQ(model.togethers[0].class_ids, Strings{"Circle"});
}

// Unreadable values fall back one by one without spoiling the rest: "bogus" becomes Link, "3x"
// becomes the length 1, and "lots" leaves the crow foot unset. A relation without an import name
// is named after its position, so the third one is "r_2" even though the second brings its own
// name.
TEST_F(DocumentToClassTest, RelationsReadTheirProperties) {
    add("a", "A");
    add("b", "B");
    connect("r0", "a", "b");
    connect("r1", "a", "b", model::RelationshipKind::Flow, {{"import_name", "own"}});
    connect("r2", "b", "a", model::RelationshipKind::Flow,
            {{"relation_type", "Inheritance"}, {"class_rel_co_head", "bogus"}, {"edge_min_length", "3x"},
             {"edge_direction_hint", "down"}, {"edge_line_style", "Thick"}, {"crow_foot_from", "many"},
             {"crow_foot_to", "lots"}, {"class_rel_mirrored", "true"}, {"stereotypes", R"(["s"])"},
             {"edge_dashed", "true"}});
    // No element has the id "ghost", so this relationship yields no relation and three remain.
    connect("r3", "a", "ghost");
    const cd::ClassDiagramModel model = rebuild();
    ASSERT_EQ(model.relations.size(), 3u);
    EXPECT_EQ(model.relations[0].import_name, "r_0");
    EXPECT_EQ(model.relations[0].kind, cd::ClassRelationKind::Link);
    EXPECT_EQ(model.relations[1].import_name, "own");
    const cd::ClassRelation& r = model.relations[2];
    EXPECT_EQ(r.import_name, "r_2");
    EXPECT_EQ(r.statement_name, "r2");
    EXPECT_EQ(r.kind, cd::ClassRelationKind::Inheritance);
    EXPECT_EQ(r.co_head, cd::ClassRelationKind::Link);
    EXPECT_EQ(r.min_length, 1);
    EXPECT_EQ(r.direction_hint, diagram::EdgeDirectionHint::Down);
    EXPECT_EQ(r.line_style, model::LineStyle::Thick);
    EXPECT_EQ(r.crow_foot_from, std::optional<std::uint8_t>(4));
    EXPECT_FALSE(r.crow_foot_to);
    EXPECT_TRUE(r.mirrored);
    EXPECT_EQ(r.link_style.third_text, "s");
    EXPECT_TRUE(r.link_style.dashed);
}

// A stored note_link holds a relationship id, which has to be turned back into the relation's
// name: "r0" gives "ab" and the unnamed "r1" gives "r_1". The unknown "zz" gives an empty link.
// The first anchor becomes the target, and anchors are taken over literally, even "c", which is no
// element.
TEST_F(DocumentToClassTest, NotesAnchorToRelationIds) {
    add("a", "A");
    add("b", "B");
    connect("r0", "a", "b", model::RelationshipKind::Flow, {{"import_name", "ab"}});
    connect("r1", "b", "a");
    add("n1", "first", {{"note_link", "r0"}, {"note_anchors", R"(["a","b","c"])"}, {"note_side", "top"}},
        model::ElementKind::Note);
    add("n2", "second", {{"note_link", "r1"}, {"note_after", "a"}, {"fill", "#ff0"}}, model::ElementKind::Note);
    add("n3", "third", {{"note_link", "zz"}}, model::ElementKind::Note);
    const cd::ClassDiagramModel model = rebuild();
    ASSERT_EQ(model.notes.size(), 3u);
    EXPECT_EQ(model.notes[0].link, "ab");
    EXPECT_EQ(model.notes[0].target, "a");
    EXPECT_EQ(model.notes[0].anchors, (Strings{"b", "c"}));
    EXPECT_EQ(model.notes[0].position, diagram::NoteSide::Top);
    EXPECT_EQ(model.notes[0].id, "n1");
    EXPECT_EQ(model.notes[1].link, "r_1");
    EXPECT_EQ(model.notes[1].fill, "#ff0");
    EXPECT_EQ(model.notes[2].link, "");
}

TEST_F(DocumentToClassTest, NoteFlaggedAsGroupIsNoPackage) {
    add("a", "A");
    add("n", "note", {{"is_group", "true"}}, model::ElementKind::Note);
    connect("c", "n", "a", model::RelationshipKind::Composition);
    // The returned model is not needed; the call is there to fill resolved.
    rebuild();
    // A caller's name map may name the note too; the note still holds nothing.
    const app::model_bridge::ClassNameMap names = {{"a", "A"}, {"n", "N"}};
    cd::ClassDiagramModel model;
    ASSERT_NO_THROW(model = app::model_bridge::document_to_class_diagram(resolved, names));
    EXPECT_TRUE(model.namespaces.empty());
    ASSERT_EQ(model.relations.size(), 1u);
    EXPECT_EQ(model.relations[0].from, "N");
    ASSERT_EQ(model.notes.size(), 1u);
}

// Names survive, but package references change their form: the packages were linked by the ids
// "geo" and "inner", and come back under their labels "Geometry" and "Inner". The expectations for
// parents, owners and relation ends below follow from that.
TEST(ClassBridgeRoundTrip, ReadingSurvivesAdoptionAndRebuild) {
    cd::ClassDiagramModel model;
    model.direction = diagram::Direction::bottom_top;
    model.title = "Shapes";
    model.separator = ".";
    cd::ClassInfo circle{"Circle"};
    circle.stereotype = "shape";
    circle.tags = {"t"};
    model.classes = {circle, cd::ClassInfo{"Square"}};
    model.namespaces = {package("Geometry", "geo", "", {"Circle"}), package("Inner", "inner", "geo", {"Square"})};
    model.namespaces[0].keyword = "namespace";
    cd::ClassRelation r = relation("Circle", "Square", "cs");
    r.label = "next to";
    r.multiplicity_to = "*";
    model.relations = {r, relation("Square", "inner")};
    model.togethers = {{{"Circle"}, {}, "geo", 0}};
    model.assoc_bindings = {{"Circle", "Square", "Link", ".."}};
    cd::ClassNote note;
    note.text = "hello";
    note.link = "cs";
    note.target = "Circle";
    model.notes = {note};

    const model::ImportContext naming{"Shapes", {}, 0};
    std::mt19937 random(5);
    // The id list is optional, and nullptr is passed when the caller has no use for the relation
    // ids.
    const model::CanonicalDocument document =
        app::model_bridge::class_diagram_to_document(model, naming, random, nullptr);
    const model::ResolvedView view =
        model::resolve_view(document, document.views().front().id, model::ResolveScope{});
    const cd::ClassDiagramModel back = app::model_bridge::class_diagram_of_view(view);

    EXPECT_EQ(back.direction, diagram::Direction::bottom_top);
    EXPECT_EQ(back.title, "Shapes");
    EXPECT_EQ(back.separator, ".");
    ASSERT_EQ(back.classes.size(), 2u);
    // Compares whole classes, so the stereotype and the tag of Circle are covered without checks
    // of their own.
    EXPECT_EQ(back.classes[0], model.classes[0]);
    EXPECT_EQ(back.classes[1], model.classes[1]);
    ASSERT_EQ(back.namespaces.size(), 2u);
    EXPECT_EQ(back.namespaces[0].label, "Geometry");
    EXPECT_EQ(back.namespaces[0].keyword, "namespace");
    EXPECT_EQ(back.namespaces[0].class_ids, Strings{"Circle"});
    EXPECT_EQ(back.namespaces[1].parent_id, "Geometry");
    EXPECT_EQ(back.namespaces[1].class_ids, Strings{"Square"});
    ASSERT_EQ(back.relations.size(), 2u);
    EXPECT_EQ(back.relations[0].import_name, "cs");
    EXPECT_EQ(back.relations[0].label, "next to");
    EXPECT_EQ(back.relations[0].multiplicity_to, "*");
    EXPECT_EQ(back.relations[0].kind, cd::ClassRelationKind::Association);
    // This relation had no name, so reading numbers it by its position, counted from 0.
    EXPECT_EQ(back.relations[1].import_name, "r_1");
    EXPECT_EQ(back.relations[1].to, "Inner");
    ASSERT_EQ(back.togethers.size(), 1u);
    EXPECT_EQ(back.togethers[0].class_ids, Strings{"Circle"});
    EXPECT_EQ(back.togethers[0].owner_id, "Geometry");
    EXPECT_EQ(back.assoc_bindings, model.assoc_bindings);
    ASSERT_EQ(back.notes.size(), 1u);
    EXPECT_EQ(back.notes[0].text, "hello");
    // The link went from "cs" to a relationship id and back again, so it depends on the relation
    // keeping its import name.
    EXPECT_EQ(back.notes[0].link, "cs");
    EXPECT_EQ(back.notes[0].target, "Circle");
}

}  // namespace

namespace {

// The label becomes the element's name, so the id "Circle" survives only through import_name. If
// reading used the display name instead, the relation, the package, the block and the note would
// refer to "Round thing", which is no class id.
TEST(ClassBridgeRoundTrip, LabelledClassKeepsItsIdAndReferences) {
    cd::ClassDiagramModel model;
    cd::ClassInfo circle{"Circle"};
    circle.label = "Round thing";
    model.classes = {circle, cd::ClassInfo{"Square"}};
    model.namespaces = {package("Geometry", "geo", "", {"Circle"})};
    model.relations = {relation("Circle", "Square", "cs")};
    model.togethers = {{{"Circle"}, {}, "geo", 0}};
    cd::ClassNote note;
    note.text = "hello";
    note.target = "Circle";
    model.notes = {note};

    const model::ImportContext naming{"Shapes", {}, 0};
    std::mt19937 random(5);
    const model::CanonicalDocument document =
        app::model_bridge::class_diagram_to_document(model, naming, random, nullptr);
    const model::ResolvedView view =
        model::resolve_view(document, document.views().front().id, model::ResolveScope{});
    const cd::ClassDiagramModel back = app::model_bridge::class_diagram_of_view(view);

    ASSERT_EQ(back.classes.size(), 2u);
    EXPECT_EQ(back.classes[0].id, "Circle");
    EXPECT_EQ(back.classes[0].label, "Round thing");
    ASSERT_EQ(back.relations.size(), 1u);
    EXPECT_EQ(back.relations[0].from, "Circle");
    ASSERT_EQ(back.namespaces.size(), 1u);
    EXPECT_EQ(back.namespaces[0].class_ids, Strings{"Circle"});
    ASSERT_EQ(back.togethers.size(), 1u);
    EXPECT_EQ(back.togethers[0].class_ids, Strings{"Circle"});
    ASSERT_EQ(back.notes.size(), 1u);
    EXPECT_EQ(back.notes[0].target, "Circle");
}

}  // namespace
