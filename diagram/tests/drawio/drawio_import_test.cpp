/*
 * Checks the path from draw.io XML to C4 models, both stage by stage and as a whole. Small helpers
 * (label cleaning, style lookup, node ids) are tested with tables of inputs and results. The
 * builder tests feed hand-made cells to build_c4_model, so geometry, parents and edges can be set
 * without XML, while one test reads cells from an XML tree. The import tests run whole documents,
 * from fixture files or inline text, and compare pages, models and the exact order of warnings.
 */
#include "diagram/drawio/drawio_import.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "diagram/drawio/drawio_c4_builder.hpp"
#include "diagram/drawio/drawio_cells.hpp"
#include "diagram/drawio/node_ids.hpp"

namespace diagram::drawio {
namespace {

using structure::C4BoundaryKind;
using structure::C4ElementKind;
using structure::C4LayoutDirection;

// Reads in binary mode so the importer sees the bytes as stored. A file that cannot be opened
// gives an empty string, which the importer then reports as an XML parse error.
std::string fixture(const char* name) {
    std::ifstream in(std::filesystem::path(KORVANE_TEST_DATA) / "drawio" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A line break tag turns into a space, while formatting tags, comments and processing instructions
// vanish without a warning. A '<' that opens no complete tag stays as text, as in "Latency < 100
// ms" and "x <b". Spaces and line breaks are trimmed at the ends, but tabs are kept.
TEST(DrawioLabelMarkup, CleansLabels) {
    struct Case {
        const char* label;
        const char* expected;
    };
    // Two cases depend on order and quoting. "&lt;team&gt;" must come out as "<team>", so decoded
    // entities may not be taken for tags afterwards. The '>' inside the quoted font colour must
    // not end the tag, or b"> would leak into the label. The expected "\xC3\xA9" "A" is split in
    // two because a hex escape would otherwise swallow the A.
    for (const Case& c : {
             Case{"  <b>Web App</b>  ", "Web App"},
             Case{"A<br>B", "A B"},
             Case{"A<BR>B", "A B"},
             Case{"A<br/>B<Br />C", "A B C"},
             Case{"Latency < 100 ms", "Latency < 100 ms"},
             Case{"a <> b > c", "a <> b > c"},
             Case{"x <b", "x <b"},
             Case{"<b>API</b><br>[Container: Go]", "API [Container: Go]"},
             Case{"R&amp;D &lt;team&gt; &#233;&#x41;", "R&D <team> \xC3\xA9" "A"},
             Case{"fish &chips", "fish &chips"},
             Case{"<font color=\"a>b\">Red</font>", "Red"},
             Case{"<!-- note -->Text<?pi?>", "Text"},
             Case{"\tTab\t\n", "\tTab\t"},
             Case{"\r\n  \n", ""},
         }) {
        std::vector<std::string> warnings;
        EXPECT_EQ(strip_label_markup(c.label, &warnings), c.expected) << c.label;
        EXPECT_TRUE(warnings.empty()) << c.label;
    }
}

// Tags outside the known markup are removed too, but that may lose real text such as a type
// argument, so it is reported. Both dropped tags share one warning, which names the label in its
// cleaned form.
TEST(DrawioLabelMarkup, WarnsWhenAnUnknownTagIsDropped) {
    std::vector<std::string> warnings;
    EXPECT_EQ(strip_label_markup("List<String> of <Item>", &warnings), "List of");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Label 'List of': markup dropped: <String><Item>");
    // Without a warning list the tag is dropped just the same.
    EXPECT_EQ(strip_label_markup("List<String>"), "List");
}

// A key must match a whole entry name: "fontshape=x" does not answer for "shape", and the search
// goes on to a later "shape=y". The value runs from the first '=' to the next ';', so "shape=a=b
// ;" gives "a=b " with its space. A missing key and an empty value both give an empty string, so
// callers cannot tell them apart.
TEST(DrawioStyle, ValueOfAKey) {
    struct Case {
        const char* style;
        const char* key;
        const char* expected;
    };
    for (const Case& c : {
             Case{"shape=cylinder3;whiteSpace=wrap;direction=south", "direction", "south"},
             Case{"shape=cylinder3;whiteSpace=wrap", "shape", "cylinder3"},
             Case{"fontshape=x", "shape", ""},
             Case{"fontshape=x;shape=y", "shape", "y"},
             Case{"a=1;shape=", "shape", ""},
             Case{"shape=a=b ;", "shape", "a=b "},
             Case{"", "shape", ""},
         }) {
        EXPECT_EQ(style_value(c.style, c.key), c.expected) << c.style;
    }
}

// Names become lower case, whitespace runs become one underscore, and punctuation such as '-' is
// dropped before that, so "a - b" gives "a_b". A leading digit gets an underscore in front. Names
// that are blank, hold nothing but punctuation or contain non-ASCII letters fall back to node_1,
// node_2 and so on.
TEST(DrawioNodeIds, SlugsAndSuffixes) {
    struct Case {
        std::vector<const char*> names;
        std::vector<const char*> ids;
    };
    // The last case shows how the fallback counter and the suffixes interact. "node 3" takes
    // node_3 first; the third blank name also reaches node_3 and becomes node_3_2, and the counter
    // then moves on to node_4. Likewise "A 2" slugs to a_2, which the second "a" already holds,
    // and so becomes a_2_2.
    for (const Case& c : {
             Case{{"Web Server", "web server", "Web  Server "}, {"web_server", "web_server_2", "web_server_3"}},
             Case{{"", "Node 1", "\xC3\x84rger", "   ", "!!!"}, {"node_1", "node_1_2", "node_2", "node_3", "node_4"}},
             Case{{"Caf\xC3\xA9"}, {"node_1"}},
             Case{{"42", "42", "3rd Party"}, {"_42", "_42_2", "_3rd_party"}},
             Case{{"API-Gateway", "a - b", "x__y", "tail_", "_x", "a\nb"},
                  {"apigateway", "a_b", "x__y", "tail", "_x", "ab"}},
             Case{{"a", "a", "A 2"}, {"a", "a_2", "a_2_2"}},
             Case{{"node 3", "", "", "", "", ""}, {"node_3", "node_1", "node_2", "node_3_2", "node_4", "node_5"}},
         }) {
        // The generator remembers the ids it gave out and its fallback count, so a fresh one per
        // case keeps the cases independent. Within a case the order of names matters.
        NodeIdGenerator ids;
        // Stops here on a length mismatch, since the loop indexes both vectors by the same i.
        ASSERT_EQ(c.names.size(), c.ids.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(make_node_id(ids, c.names[i]), c.ids[i]) << i;
    }
}

// The default size is not zero because the builder treats a box without size as having no usable
// position. With the defaults the centre is at (x + 50, y + 50).
DrawioCell box(const char* id, const char* type, const char* name, float x, float y, float w = 100, float h = 100) {
    DrawioCell cell;
    cell.id = id;
    cell.type = type;
    cell.name = name;
    cell.x = x;
    cell.y = y;
    cell.width = w;
    cell.height = h;
    return cell;
}

// Has no id and no geometry: the direction of a relationship comes from the two boxes it joins.
// Source and target are cell ids, not the aliases used in the model.
DrawioCell edge(const char* source, const char* target, const char* description = "", const char* technology = "") {
    DrawioCell cell;
    cell.type = "Relationship";
    cell.source = source;
    cell.target = target;
    cell.description = description;
    cell.technology = technology;
    return cell;
}

// The first semicolon in the description splits label from technology, and both parts are trimmed:
// "a ;  b; c" gives "a" and "b; c". When nothing follows the semicolon, as in "Reads from;", the
// separate technology field is used.
TEST(DrawioC4Builder, LabelAndTechnologyOfRelationships) {
    struct Case {
        const char* description;
        const char* technology;
        const char* label;
        const char* expected_technology;
    };
    for (const Case& c : {
             Case{"Reads from; JDBC", "", "Reads from", "JDBC"},
             Case{"Reads from;", "SQL", "Reads from", "SQL"},
             Case{"Calls", "", "Calls", ""},
             Case{"Calls", "gRPC", "Calls", "gRPC"},
             Case{"a ;  b; c", "", "a", "b; c"},
         }) {
        const C4ImportResult r = build_c4_model({box("a", "Person", "A", 0, 0), box("b", "Person", "B", 0, 0),
                                                 edge("a", "b", c.description, c.technology)});
        ASSERT_EQ(r.model.relationships.size(), 1u);
        EXPECT_EQ(r.model.relationships[0].label, c.label) << c.description;
        EXPECT_EQ(r.model.relationships[0].techn, c.expected_technology) << c.description;
    }
}

TEST(DrawioC4Builder, DirectionsFromCentres) {
    struct Case {
        float x, y;
        C4LayoutDirection expected;
    };
    for (const Case& c : {Case{100, 300, C4LayoutDirection::Down}, Case{100, -50, C4LayoutDirection::Up},
                          Case{300, 120, C4LayoutDirection::Right}, Case{-300, 120, C4LayoutDirection::Left},
                          Case{100.05f, 100, C4LayoutDirection::None}, Case{200, 200, C4LayoutDirection::Right}}) {
        // Centres (100, 100) and (c.x, c.y).
        const C4ImportResult r = build_c4_model({box("s", "Person", "S", 50, 50),
                                                 box("t", "Person", "T", c.x - 50, c.y - 50), edge("s", "t")});
        ASSERT_EQ(r.model.relationships.size(), 1u);
        EXPECT_EQ(r.model.relationships[0].direction, c.expected) << c.x << "," << c.y;
    }
    // A source without width and height yields no direction, although the target lies clearly
    // below it.
    const C4ImportResult flat = build_c4_model({box("s", "Person", "S", 0, 0, 0, 0), box("t", "Person", "T", 0, 300),
                                                edge("s", "t")});
    EXPECT_EQ(flat.model.relationships.at(0).direction, C4LayoutDirection::None);
}

// The shape refines a Container: "cylinder3" makes it a database and "cylinder3_south" a queue.
// The level of the diagram follows from the deepest kind present.
TEST(DrawioC4Builder, KindsAndLevel) {
    DrawioCell db = box("d", "Container", "D", 0, 0);
    db.shape = "cylinder3";
    DrawioCell queue = box("q", "Container", "Q", 0, 0);
    queue.shape = "cylinder3_south";
    const C4ImportResult r = build_c4_model({box("p", "Person", "P", 0, 0), box("s", "Software System", "S", 0, 0),
                                             box("c", "Container", "C", 0, 0), db, queue});
    ASSERT_EQ(r.model.elements.size(), 5u);
    const C4ElementKind kinds[] = {C4ElementKind::Person, C4ElementKind::System, C4ElementKind::Container,
                                   C4ElementKind::ContainerDb, C4ElementKind::ContainerQueue};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.model.elements[i].kind, kinds[i]) << i;
    EXPECT_EQ(r.c4_kind, c4::C4Level::container);
    // The container comes after the component here, so this also shows that a later, shallower
    // kind does not lower the level.
    EXPECT_EQ(build_c4_model({box("p", "Person", "P", 0, 0), box("c", "Component", "C", 0, 0),
                              box("k", "Container", "K", 0, 0)})
                  .c4_kind,
              c4::C4Level::component);
    EXPECT_EQ(build_c4_model({box("p", "Person", "P", 0, 0), box("s", "Software System", "S", 0, 0)}).c4_kind,
              c4::C4Level::context);
}

// A cell's named parent is tried before geometry. "Far" lies outside both boxes but names b2 and
// lands in "two". "Named" lies inside both, yet its unknown parent leaves it at the top level
// instead of falling back to its position.
TEST(DrawioC4Builder, BoundariesFromGeometryAndParents) {
    DrawioCell outside = box("far", "Person", "Far", 900, 900);
    outside.parent = "b2";
    DrawioCell named_elsewhere = box("n", "Person", "Named", 10, 10);
    named_elsewhere.parent = "nothing";
    const C4ImportResult r = build_c4_model({
        box("b1", "SystemScopeBoundary", "One", 0, 0, 200, 200),
        box("b2", "ContainerScopeBoundary", "Two", 0, 0, 400, 400),
        box("edge_on", "Person", "On Edge", 150, 50),  // centre (200, 100): on b1's right edge
        box("in_two", "Person", "In Two", 250, 250),
        outside,
        named_elsewhere,
        box("flat", "Person", "Flat", 10, 10, 0, 0),
    });
    ASSERT_EQ(r.model.boundaries.size(), 2u);
    EXPECT_EQ(r.model.boundaries[0].kind, C4BoundaryKind::System);
    EXPECT_EQ(r.model.boundaries[1].kind, C4BoundaryKind::Generic);
    // "On Edge" shows that the border counts as inside; it lies in both boxes and gets the inner
    // one. The centre of "In Two" is (300, 300), beyond b1 but within b2. "Flat" has no size, so
    // its position is not used.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"on_edge", "one"}, {"in_two", "two"}, {"far", "two"}, {"named", ""}, {"flat", ""}};
    ASSERT_EQ(r.model.elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.model.elements[i].alias, expected[i].first);
        EXPECT_EQ(r.model.elements[i].parent, expected[i].second) << expected[i].first;
    }
    // An unknown parent is dropped silently, unlike an unknown end of an edge.
    EXPECT_TRUE(r.warnings.empty());
}

// The parent chain must stay free of loops, or code that walks up through parents would not end.
// Links are accepted in cell order: a in b, then b in c, so c in a is the one refused and
// reported. A cell naming itself is left at the top level without a warning.
TEST(DrawioC4Builder, NoCellIsItsOwnBoundaryAndBoundariesFormNoCycle) {
    DrawioCell self = box("s", "SystemScopeBoundary", "Self", 0, 0);
    self.parent = "s";
    DrawioCell a = box("a", "SystemScopeBoundary", "A", 0, 0);
    a.parent = "b";
    DrawioCell b = box("b", "SystemScopeBoundary", "B", 0, 0);
    b.parent = "c";
    DrawioCell c = box("c", "SystemScopeBoundary", "C", 0, 0);
    c.parent = "a";  // would close a -> b -> c -> a
    DrawioCell element = box("e", "Person", "E", 0, 0);
    element.parent = "e";
    // The parent "e" exists but is not a boundary, so the link is dropped. All cells share one
    // position, which shows that such a link is not replaced by a geometric match either.
    DrawioCell in_element = box("i", "Person", "I", 0, 0);
    in_element.parent = "e";  // an element holds no other element
    const C4ImportResult r = build_c4_model({self, a, b, c, element, in_element});
    ASSERT_EQ(r.model.boundaries.size(), 4u);
    EXPECT_EQ(r.model.boundaries[0].parent, "");
    EXPECT_EQ(r.model.boundaries[1].parent, "b");
    EXPECT_EQ(r.model.boundaries[2].parent, "c");
    EXPECT_EQ(r.model.boundaries[3].parent, "");
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "Boundary 'c' cannot lie inside 'a', which lies inside it");
    EXPECT_EQ(r.model.elements.at(0).parent, "");
    EXPECT_EQ(r.model.elements.at(1).parent, "");
}

// Edges are resolved by cell id, so two elements with the same name stay distinct: cell 2a gets
// the alias api_2, and both kept relationships use it. Edges with an empty or unknown end are
// dropped with a warning, and the rest keep their order.
TEST(DrawioC4Builder, EdgesToUnknownCellsAndDuplicateNames) {
    const C4ImportResult r = build_c4_model({box("1a", "Person", "API", 0, 0), box("2a", "Person", "API", 0, 0),
                                             edge("1a", "2a"), edge("", "2a"), edge("1a", "e3"), edge("2a", "1a")});
    EXPECT_EQ(r.model.elements.at(1).alias, "api_2");
    ASSERT_EQ(r.model.relationships.size(), 2u);
    EXPECT_EQ(r.model.relationships[0].to, "api_2");
    EXPECT_EQ(r.model.relationships[1].from, "api_2");
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"Edge references unknown element (source=, target=2a)",
                                                    "Edge references unknown element (source=1a, target=e3)"}));
}

// Runs the full path on one page. A cell of unknown type is reported and left out of the model
// without making the import fail.
TEST(DrawioImport, ReadsAPageOfC4Shapes) {
    const std::string text = fixture("c4_shapes.drawio");
    const DrawioImportResult r = import_drawio_document(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"Unknown c4Type: Database",
                                                    "Edge references unknown element (source=db, target=legacy)"}));
    ASSERT_EQ(r.pages.size(), 1u);
    const DrawioPage& page = r.pages[0];
    EXPECT_EQ(page.name, "Shop & Stock");
    EXPECT_EQ(page.c4_kind, c4::C4Level::container);
    const c4::C4DiagramModel& m = page.model;
    ASSERT_EQ(m.boundaries.size(), 1u);
    EXPECT_EQ(m.boundaries[0].alias, "shop");
    struct Element {
        const char* alias;
        C4ElementKind kind;
        const char* technology;
        const char* description;
        const char* parent;
    };
    // Parents are given as boundary aliases. The rows follow the order of elements in the model,
    // so a change of order fails the test as well.
    const Element elements[] = {
        {"customer", C4ElementKind::Person, "", "Buys things", ""},
        {"web_app", C4ElementKind::Container, "Go", "", "shop"},
        {"orders_db", C4ElementKind::ContainerDb, "PostgreSQL", "", "shop"},
        {"events", C4ElementKind::ContainerQueue, "", "", "shop"},
    };
    ASSERT_EQ(m.elements.size(), std::size(elements));
    for (std::size_t i = 0; i < m.elements.size(); ++i) {
        EXPECT_EQ(m.elements[i].alias, elements[i].alias);
        EXPECT_EQ(m.elements[i].kind, elements[i].kind) << elements[i].alias;
        EXPECT_EQ(m.elements[i].techn, elements[i].technology) << elements[i].alias;
        EXPECT_EQ(m.elements[i].descr, elements[i].description) << elements[i].alias;
        EXPECT_EQ(m.elements[i].parent, elements[i].parent) << elements[i].alias;
    }
    struct Relationship {
        const char* from;
        const char* to;
        const char* label;
        const char* technology;
        C4LayoutDirection direction;
    };
    // Ends are aliases made from the names, not cell ids. The labels and technologies are those
    // left after markup cleaning and the split at the semicolon.
    const Relationship relationships[] = {
        {"web_app", "orders_db", "Reads from", "JDBC", C4LayoutDirection::Down},
        {"customer", "web_app", "Uses daily", "HTTPS", C4LayoutDirection::Left},
        {"web_app", "events", "Publishes", "", C4LayoutDirection::Right},
    };
    ASSERT_EQ(m.relationships.size(), std::size(relationships));
    for (std::size_t i = 0; i < m.relationships.size(); ++i) {
        EXPECT_EQ(m.relationships[i].from, relationships[i].from) << i;
        EXPECT_EQ(m.relationships[i].to, relationships[i].to) << i;
        EXPECT_EQ(m.relationships[i].label, relationships[i].label) << i;
        EXPECT_EQ(m.relationships[i].techn, relationships[i].technology) << i;
        EXPECT_EQ(m.relationships[i].direction, relationships[i].direction) << i;
    }
}

// A page without a readable model costs only that page: ok stays true and the other pages are
// returned in order. Type names are case-sensitive, so "person" is unknown. Cell, page and edge
// warnings share one list, whose exact order is compared.
TEST(DrawioImport, SkipsPagesItCannotReadAndKeepsWarningOrder) {
    const DrawioImportResult r = import_drawio_document(fixture("pages.drawio"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.pages[0].name, "First");
    EXPECT_EQ(r.pages[0].c4_kind, c4::C4Level::context);
    EXPECT_EQ(r.pages[1].name, "Third");
    EXPECT_EQ(r.pages[1].c4_kind, c4::C4Level::component);
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"Unknown c4Type: person", "Page 'Packed': no mxGraphModel found",
                                                    "Page '': no root found",
                                                    "Edge references unknown element (source=c, target=gone)"}));
}

// Only XML that does not parse makes ok false. A well-formed document without pages succeeds with
// an empty result, and that includes a bare mxGraphModel that is not wrapped in mxfile and
// diagram.
TEST(DrawioImport, WholeFileOutcomes) {
    const DrawioImportResult empty = import_drawio_document("");
    EXPECT_FALSE(empty.ok);
    // Only the prefix is compared, since the remainder depends on the wording of the XML parser.
    EXPECT_TRUE(empty.error.starts_with("XML parse error: ")) << empty.error;
    const DrawioImportResult broken = import_drawio_document("<mxfile><diagram>");
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.error.starts_with("XML parse error: ")) << broken.error;
    EXPECT_TRUE(broken.pages.empty());

    for (const char* text : {"<mxGraphModel><root/></mxGraphModel>", "<mxfile/>", "<mxfile><page/></mxfile>"}) {
        const DrawioImportResult r = import_drawio_document(text);
        EXPECT_TRUE(r.ok) << text;
        EXPECT_TRUE(r.pages.empty()) << text;
        EXPECT_TRUE(r.warnings.empty()) << text;
    }
    // A root holding nothing but the base cell still counts as a page. Its model is empty and the
    // level falls back to context.
    const DrawioImportResult blank =
        import_drawio_document("<mxfile><diagram name='P'><mxGraphModel><root><mxCell id='0'/></root>"
                               "</mxGraphModel></diagram></mxfile>");
    ASSERT_EQ(blank.pages.size(), 1u);
    EXPECT_TRUE(blank.pages[0].model.elements.empty());
    EXPECT_EQ(blank.pages[0].c4_kind, c4::C4Level::context);
}

// Plain edges become relationships, with the value as description and c4Technology ignored.
// Objects are kept when they have a c4Type, and their parent, style and geometry come from the
// inner mxCell. The plain vertex 'v' and the object 'n' without a type are skipped silently, which
// leaves five cells.
TEST(DrawioCells, ReadsEdgesParentsAndGeometry) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<root>"
        "<mxCell id='v' value='shape' vertex='1'/>"
        "<mxCell id='e1' edge='1' parent='1' source='a' target='b' value='uses' c4Technology='x'/>"
        "<mxCell id='e2' edge='1' parent='12'/>"
        "<mxCell id='e3' edge='1' parent='01'/>"
        "<object id='o' c4Type='Container' c4Name='N'>"
        "<mxCell parent='7' style='shape=cylinder3 '><mxGeometry x=' 1.5' y='+2' width='3e1' height='abc'/></mxCell>"
        "</object>"
        "<object id='r' c4Type='Relationship'/>"
        "<object id='n' c4Name='no type'/>"
        "</root>"));
    std::vector<std::string> warnings;
    const std::vector<DrawioCell> cells = read_drawio_cells(doc.child("root"), warnings);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].type, "Relationship");
    EXPECT_EQ(cells[0].description, "uses");
    EXPECT_EQ(cells[0].technology, "");
    // Parent "1" is read as no parent, which leaves the builder free to place a cell by geometry.
    // The match is exact: "12" and "01" below are kept.
    EXPECT_EQ(cells[0].parent, "");
    EXPECT_EQ(cells[0].source, "a");
    EXPECT_EQ(cells[0].target, "b");
    EXPECT_EQ(cells[1].parent, "12");
    EXPECT_EQ(cells[2].parent, "01");
    EXPECT_EQ(cells[3].parent, "7");
    // The style value is "cylinder3 " with a trailing space, so it does not match the known shape
    // and the field stays empty.
    EXPECT_EQ(cells[3].shape, "");
    // Numbers may have a leading space, a plus sign or an exponent: "3e1" gives 30. Text that is
    // no number, such as "abc", gives 0 rather than an error.
    EXPECT_FLOAT_EQ(cells[3].x, 1.5f);
    EXPECT_FLOAT_EQ(cells[3].y, 2.0f);
    EXPECT_FLOAT_EQ(cells[3].width, 30.0f);
    EXPECT_FLOAT_EQ(cells[3].height, 0.0f);
    EXPECT_EQ(cells[4].id, "r");
    EXPECT_EQ(cells[4].source, "");
}

}  // namespace
}  // namespace diagram::drawio
