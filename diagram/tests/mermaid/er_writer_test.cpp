/*
 * Pins the writer that turns an entity relationship model into Mermaid text, along with the graph
 * and the edge orientation derived from the same model. Small builders make entities,
 * relationships and attributes; the tests then check single lines and blocks, the keys that tie
 * comments to statements, and whole texts from build_mermaid_er_text followed by
 * render_document_text. Style statements and directives that cannot be written are dropped and
 * recorded as notes. Two tests near the end send a text through reader and writer and expect it
 * back unchanged.
 */
#include "diagram/mermaid/er_writer.hpp"

#include "diagram/text/body_plan.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::erdiag {
namespace {

ErEntity entity(std::string name) {
    ErEntity e;
    e.name = std::move(name);
    return e;
}

// Arguments stand in the order of the written line: name, its cardinality, the other cardinality,
// the other name. An empty optional is an end whose cardinality is not set.
ErRelationship rel(std::string a, std::optional<ErCardinality> ca, std::optional<ErCardinality> cb, std::string b,
                   std::string label = "x") {
    ErRelationship r;
    r.first = std::move(a);
    r.second = std::move(b);
    r.first_cardinality = ca;
    r.second_cardinality = cb;
    r.label = std::move(label);
    return r;
}

// The id is a1 for each attribute made here, so a test that needs different ids sets them itself.
ErAttribute attribute(std::string type, std::string name, std::uint8_t keys = 0, std::string comment = {}) {
    ErAttribute a;
    a.type = std::move(type);
    a.name = std::move(name);
    a.keys = keys;
    a.comment = std::move(comment);
    a.id = "a1";
    return a;
}

std::string render(const ErDiagramModel& m, const text::Trivia& trivia = {}) {
    const text::TextDocument doc = build_mermaid_er_text(m, trivia);
    return text::render_document_text(doc, text::dialect_profile(text::Dialect::mermaid), trivia).text;
}

bool has_note(const text::TextDocument& doc, std::string_view subject, std::string_view message) {
    for (const text::WriteNote& n : doc.notes)
        if (n.subject == subject && n.message == message) return true;
    return false;
}

// Above the keyword line an unclosed directive would swallow the diagram.
TEST(ErWriter, UnclosedDirectivesAreDropped) {
    ErDiagramModel m;
    m.entities = {entity("A")};
    // Directive text is held without its leading %% but with its closing }%%. "{init: {" lacks
    // that ending, so it is left out and noted under its own key.
    m.directives = {{"d1", "{wrap}%%"}, {"d2", "{init: {"}};
    const text::TextDocument doc = build_mermaid_er_text(m, {});
    EXPECT_EQ(render(m), "%%{wrap}%%\nerDiagram\n    A\n");
    EXPECT_TRUE(has_note(doc, text::directive_key("d2"), text::kUnclosedDirectiveLossMessage));
}

TEST(ErRelationshipLine, CardinalitiesLineAndLabel) {
    struct Case {
        ErRelationship r;
        const char* line;
    };
    const std::optional<ErCardinality> none;
    // A u is written at the left end, so when just the second cardinality is unset the ends are
    // swapped: A with 3 and B unset become "B u--|{ A". With both unset the second falls back to
    // ||, as does the out-of-range 9, while 4 gives }o. An empty label is written as "" instead of
    // being left out. A label of two words is quoted because the reader takes just one bare word
    // as the label.
    std::vector<Case> cases = {
        {rel("CUSTOMER", 0, 2, "ORDER", "places"), "CUSTOMER ||--o{ ORDER : places"},
        {rel("A", none, 1, "B"), "A u--o| B : x"},
        {rel("A", 3, none, "B"), "B u--|{ A : x"},
        {rel("A", none, none, "B"), "A u--|| B : x"},
        {rel("A", 1, 3, "B"), "A |o--|{ B : x"},
        {rel("A", 4, 9, "B"), "A }o--|| B : x"},
        {rel("A", 0, 0, "B", ""), "A ||--|| B : \"\""},
        {rel("A", 0, 0, "B", "places order"), "A ||--|| B : \"places order\""},
        {rel("A", 0, 0, "B", "1st"), "A ||--|| B : \"1st\""},
        {rel("2FA", 0, 0, "Order Line"), "\"2FA\" ||--|| \"Order Line\" : x"},
    };
    cases[0].r.dotted = false;
    ErRelationship dotted = rel("CUSTOMER", 0, 2, "ORDER", "places");
    dotted.dotted = true;
    cases.push_back({dotted, "CUSTOMER ||..o{ ORDER : places"});
    for (const Case& c : cases) EXPECT_EQ(relationship_line(c.r), c.line);
}

TEST(ErEntityBlock, HeadAliasRowsAndKeys) {
    ErEntity customer = entity("CUSTOMER");
    customer.alias = "Customer";
    text::Statement s = entity_block_statement(customer);
    EXPECT_EQ(s.text, "CUSTOMER[\"Customer\"]");
    EXPECT_TRUE(s.body.empty());
    EXPECT_TRUE(s.closing.empty());
    // An empty alias is still an alias and keeps its brackets; the entities further down without
    // one are written without them.
    customer.alias = "";
    EXPECT_EQ(entity_block_statement(customer).text, "CUSTOMER[\"\"]");

    ErEntity order = entity("@ORDER");
    order.attributes = {attribute("int", "id", 3), attribute("decimal(10,2)", "total", 4, "primary key of the order")};
    s = entity_block_statement(order);
    // Generated keys such as @relation:0 start with @, so an entity name that does gets a
    // backslash in its key. The attribute key keeps the name unescaped behind its own @attr:
    // prefix.
    EXPECT_EQ(s.key, "\\@ORDER");
    EXPECT_EQ(s.text, "\"@ORDER\" {");
    EXPECT_EQ(s.closing, "}");
    ASSERT_EQ(s.body.size(), 2u);
    EXPECT_EQ(s.body[0].text, "int id PK, FK");
    EXPECT_EQ(s.body[1].text, "\"decimal(10,2)\" total UK \"primary key of the order\"");
    EXPECT_EQ(s.body[0].key, "@attr:@ORDER/a1");

    // The spelling list wins over the key bits: keys is 1, which alone gives PK, yet the row says
    // "fk, PK" as listed.
    ErAttribute spelled = attribute("string", "name", 1);
    spelled.key_spelling = {"fk", "PK"};
    EXPECT_EQ(attribute_row(spelled), "string name fk, PK");
    EXPECT_EQ(attribute_row(attribute("string", "")), "string \"\"");

    ErEntity slash = entity("a/b");
    slash.attributes = {attribute("int", "x")};
    slash.attributes[0].id = "c";
    ErEntity plain = entity("a");
    plain.attributes = {attribute("int", "x")};
    plain.attributes[0].id = "b/c";
    // Joined by plain slashes, entity a/b with row c and entity a with row b/c would both give
    // a/b/c, and the two rows would share one key.
    EXPECT_NE(entity_block_statement(slash).body[0].key, entity_block_statement(plain).body[0].key);
}

TEST(ErEntityBlock, BareAttributeWords) {
    // A dash may stand inside a word but not first, and letters beyond ASCII pass. The empty word
    // would vanish from its row, so it counts as one to be quoted. Parentheses are allowed but a
    // comma is not, which is why decimal(10,2) is quoted above and varchar(255) stays bare.
    for (const char* bare : {"varchar(255)", "string[]", "List~int~", "*id", "int-array", "\xc3\xa9t\xc3\xa9"})
        EXPECT_TRUE(is_bare_attribute_word(bare)) << bare;
    for (const char* quoted : {"", "-id", "a b", "a,b", "a.b", "a:b", "a/b", "a\"b", "a\x7f"})
        EXPECT_FALSE(is_bare_attribute_word(quoted)) << quoted;
}

TEST(ErWriter, EmptyModelHasOnlyItsHeader) {
    ErDiagramModel m;
    EXPECT_EQ(render(m), "erDiagram\n");
    m.direction = static_cast<Direction>(4);
    EXPECT_EQ(render(m), "erDiagram\n    direction TD\n");
    m.direction = Direction::left_right;
    m.acc_title = "Orders";
    EXPECT_EQ(render(m), "erDiagram\n    direction LR\n    accTitle: Orders\n");
}

TEST(ErWriter, BodyMentionsRelationshipsThenBlocksAfterABreak) {
    ErDiagramModel m;
    m.entities = {entity("CUSTOMER"), entity("ORDER"), entity("LONE"), entity("TAIL")};
    m.entities[0].alias = "Customer";
    m.entities[3].attributes = {attribute("int", "id", 1)};
    m.relationships = {rel("CUSTOMER", 0, 2, "ORDER", "places")};
    const text::TextDocument doc = build_mermaid_er_text(m, {});
    // The break counts body statements: the relationship and the mention of LONE come first, so
    // the blocks start at index 2 and a blank line goes before them. LONE is mentioned because no
    // relationship or block would bring it into the text; TAIL needs no mention, since it has a
    // block.
    EXPECT_EQ(doc.body_break, std::optional<std::size_t>(2));
    EXPECT_EQ(render(m),
              "erDiagram\n"
              "    CUSTOMER ||--o{ ORDER : places\n"
              "    LONE\n"
              "\n"
              "    CUSTOMER[\"Customer\"]\n"
              "    TAIL {\n"
              "        int id PK\n"
              "    }\n");
}

TEST(ErWriter, OnlyBlocksSetNoBreak) {
    ErDiagramModel m;
    m.entities = {entity("A"), entity("B")};
    m.entities[0].alias = "a";
    m.entities[1].alias = "b";
    const text::TextDocument doc = build_mermaid_er_text(m, {});
    // With no statement ahead of the blocks there is nothing to set them apart from, so the break
    // stays unset and no blank line appears under the keyword.
    EXPECT_FALSE(doc.body_break.has_value());
    EXPECT_EQ(render(m), "erDiagram\n    A[\"a\"]\n    B[\"b\"]\n");
}

TEST(ErWriter, RelationshipToAMissingEntityIsWrittenAndNoted) {
    ErDiagramModel m;
    m.entities = {entity("A")};
    m.relationships = {rel("A", 0, 2, "Ghost"), rel("Nobody", 0, 0, "Ghost")};
    text::TextDocument doc;
    ASSERT_NO_THROW(doc = build_mermaid_er_text(m, {}));
    // Each relationship is noted under its own key, and both are still written, so a dangling end
    // takes nothing out of the text.
    EXPECT_TRUE(has_note(doc, "@relation:0", kMissingEntityMessage));
    EXPECT_TRUE(has_note(doc, "@relation:1", kMissingEntityMessage));
    const std::string out = render(m);
    EXPECT_NE(out.find("A ||--o{ Ghost : x"), std::string::npos) << out;
    EXPECT_NE(out.find("Nobody ||--|| Ghost : x"), std::string::npos) << out;
}

TEST(ErWriter, InvalidUtf8PassesThroughWithoutThrowing) {
    ErDiagramModel m;
    m.entities = {entity("A\xff"), entity("B")};
    m.entities[1].attributes = {attribute("int", "\xc3", 0, "bad \xfe")};
    m.relationships = {rel("A\xff", 0, 0, "B", "l\xff")};
    m.acc_descr = "x\xff";
    // Broken bytes in names, comments, labels and the description must get through without an
    // exception; what comes out is not compared.
    EXPECT_NO_THROW(render(m));
}

TEST(ErWriter, KeysOfEntitiesAndRelationships) {
    ErDiagramModel m;
    m.entities = {entity("@x"), entity("\\y")};
    m.relationships = {rel("@x", 0, 0, "\\y"), rel("\\y", 0, 0, "@x")};
    m.relationships[1].key = "@relation:kept";
    const ErKeys keys = er_keys(m);
    // A leading @ or backslash gets a backslash in front. Escaping the backslash as well keeps an
    // entity named \@x apart from one named @x.
    EXPECT_EQ(keys.entity_keys, (std::vector<std::string>{"\\@x", "\\\\y"}));
    // A relationship that carries a key keeps it, and the other gets one from its index.
    EXPECT_EQ(keys.relationship_keys, (std::vector<std::string>{"@relation:0", "@relation:kept"}));
    const text::TextOutline outline = er_outline(m, keys, {});
    ASSERT_EQ(outline.relations.size(), 2u);
    EXPECT_EQ(outline.relations[1].from, "\\\\y");
    EXPECT_EQ(outline.nodes.size(), 2u);
}

TEST(ErWriter, TrailingBlocksNoRelationshipNamesGetNoNode) {
    ErDiagramModel m;
    m.entities = {entity("A"), entity("B"), entity("C"), entity("D")};
    for (ErEntity& e : m.entities) e.attributes = {attribute("int", "id")};
    m.relationships = {rel("A", 0, 0, "B")};
    EXPECT_EQ(er_outline(m, er_keys(m), {}).nodes.size(), 2u);
    m.relationships.push_back(rel("D", 0, 0, "A"));
    // C and D had no node before, as blocks at the end that no relationship names. Once D is
    // named, C no longer belongs to that tail and gets a node too, although it is still in no
    // relationship.
    EXPECT_EQ(er_outline(m, er_keys(m), {}).nodes.size(), 4u);
}

TEST(ErWriter, TriviaMarksEntitiesWrittenInTheText) {
    ErDiagramModel m;
    m.entities = {entity("B"), entity("A")};
    m.entities[0].alias = "b";
    text::TriviaEntry comment;
    comment.key = "A";
    comment.text = "%% kept";
    text::TriviaEntry other = comment;
    other.key = "B";
    const text::Trivia trivia({comment, other});
    const text::TextOutline outline = er_outline(m, er_keys(m), trivia);
    ASSERT_EQ(outline.nodes.size(), 2u);
    // Both entities have a comment under their key, but B has an alias and so is written as a
    // block; the mark goes to A, which is a plain mention.
    EXPECT_EQ(outline.nodes[0].declared_in_text, 0);
    EXPECT_EQ(outline.nodes[1].declared_in_text, 1);
}

TEST(ErStyles, ClassDefsClassesAndStyles) {
    ErDiagramModel m;
    ErClassDef important;
    important.name = "important";
    important.style.fill = "#f00";
    ErClassDef blank;
    blank.name = "blank";
    ErClassDef included = important;
    included.name = "inc";
    included.included = true;
    m.class_defs = {important, blank, included};
    m.entities = {entity("A"), entity("B"), entity("C"), entity("Order Line")};
    m.entities[0].classes = {"c1"};
    m.entities[1].classes = {"c1"};
    m.entities[2].classes = {"c2"};
    m.entities[3].classes = {"c1", "c2"};
    m.entities[0].style = StyleDefinition{};
    m.entities[0].style->stroke = "#00f";
    m.entities[3].style = StyleDefinition{};
    m.entities[3].style->fill = "#0f0";
    m.entities[2].style = StyleDefinition{};

    std::vector<text::WriteNote> notes;
    const std::vector<text::Statement> out = style_statements(m, notes);
    std::vector<std::string> lines;
    for (const text::Statement& s : out) lines.push_back(s.key + " | " + s.text);
    // Three things are skipped without a note: blank, which sets nothing, inc, which is flagged as
    // included, and the empty style of C. "Order Line" would need quotes, so its classes and its
    // style are dropped with notes, the two classes sharing one under c1. A and B share one
    // statement for c1, keyed by A.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "@classDef:important | classDef important " + format_style_declarations(important.style),
                         "@class:A/c1 | class A,B c1",
                         "@class:C/c2 | class C c2",
                         "@style:A | style A " + format_style_declarations(*m.entities[0].style),
                     }));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].subject, "@class:Order Line/c1");
    EXPECT_EQ(notes[0].message, kQuotedStyleLossMessage);
    EXPECT_EQ(notes[0].code, diagram::text::WriteNoteCode::NotationLoss);
    EXPECT_EQ(notes[1].subject, "@style:Order Line");
}

TEST(ErStyles, OutOfOrderClassesGoOnePerEntityAndClass) {
    ErDiagramModel m;
    m.entities = {entity("B"), entity("A")};
    m.entities[0].classes = {"c1"};
    m.entities[1].classes = {"c2", "c1"};
    std::vector<text::WriteNote> notes;
    std::vector<std::string> lines;
    for (const text::Statement& s : style_statements(m, notes)) lines.push_back(s.text);
    // One statement per class would give "class B,A c1" and then "class A c2", and A's classes
    // would read back as c1, c2. Keeping its order c2, c1 takes a statement for each entity and
    // class.
    EXPECT_EQ(lines, (std::vector<std::string>{"class B c1", "class A c2", "class A c1"}));
}

TEST(ErGraph, NodesPerEntityEdgesPerResolvedRelationship) {
    ErDiagramModel m;
    m.direction = Direction::bottom_top;
    m.entities = {entity("CUSTOMER"), entity("ORDER")};
    m.entities[0].alias = "Customer";
    m.entities[0].attributes = {attribute("int", "id", 1)};
    m.relationships = {rel("CUSTOMER", 0, 2, "NOPE"), rel("ORDER", 2, 0, "CUSTOMER", "a&lt;b")};
    m.relationships[1].relationship_id = "rel-1";
    const DiagramGraph g = build_er_graph(m);
    EXPECT_EQ(g.direction, Direction::bottom_top);
    ASSERT_EQ(g.nodes.size(), 2u);
    EXPECT_EQ(g.nodes[0].name, "CUSTOMER");
    EXPECT_EQ(g.nodes[0].label, "Customer");
    EXPECT_EQ(g.nodes[1].label, "ORDER");
    EXPECT_EQ(g.nodes[1].id, 2u);
    // The relationship to NOPE yields no edge, and ids count from 1 over the edges kept, so an
    // edge id is not the index of its relationship. relationship_id links back instead.
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0].id, 1u);
    EXPECT_EQ(g.edges[0].from, 2u);
    EXPECT_EQ(g.edges[0].to, 1u);
    EXPECT_EQ(g.edges[0].label, "a&lt;b");
    EXPECT_EQ(g.edges[0].relationship_id, "rel-1");
    EXPECT_EQ(build_er_graph(ErDiagramModel{}).nodes.size(), 0u);
}

TEST(ErOrientation, ManySideBecomesTheTargetAndTiesByName) {
    const std::optional<ErCardinality> none;
    struct Case {
        const char* what;
        std::vector<std::string> entities;
        std::vector<ErRelationship> relationships;
        std::vector<std::uint8_t> reverse;
    };
    // reverse is 1 when the second entity is to be the source. Many ends become targets, so A with
    // 3 and B with 0 are turned. In the level cases R puts X and Y on one level; Y has three
    // relationships and X two, so Y comes first and the relationship from X to Y is turned.
    // Between B and A, both many, the smaller name A comes first. A self relation or an unknown
    // end is not turned.
    const std::vector<Case> cases = {
        {"one to many", {"A", "B"}, {rel("A", 0, 2, "B")}, {0}},
        {"many to one", {"A", "B"}, {rel("A", 3, 0, "B")}, {1}},
        {"many to many, smaller name roots", {"B", "A"}, {rel("B", 2, 2, "A")}, {1}},
        {"self relation", {"A"}, {rel("A", 2, 0, "A")}, {0}},
        {"same level, more relations first",
         {"R", "X", "Y", "Z"},
         {rel("R", 0, 2, "X"), rel("R", 0, 2, "Y"), rel("Y", 0, 0, "X"), rel("Y", 0, 2, "Z")},
         {0, 0, 0, 0}},
        {"same level, fewer relations reversed",
         {"R", "X", "Y", "Z"},
         {rel("R", 0, 2, "X"), rel("R", 0, 2, "Y"), rel("X", 0, 0, "Y"), rel("Y", 0, 2, "Z")},
         {0, 0, 1, 0}},
        {"dangling end", {"A"}, {rel("A", 0, 2, "Ghost"), rel("Ghost", none, none, "Ghost")}, {0, 0}},
    };
    for (const Case& c : cases) {
        ErDiagramModel m;
        for (const std::string& n : c.entities) m.entities.push_back(entity(n));
        m.relationships = c.relationships;
        const std::vector<RelationshipOrientation> out = orient_relationships(m, m.relationships);
        ASSERT_EQ(out.size(), c.reverse.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].reverse, c.reverse[i]) << c.what << " #" << i;
            EXPECT_EQ(out[i].layout_value, 1);
        }
    }
    // Without entities the result is empty instead of holding one entry per relationship, so a
    // caller has to check its size before indexing it.
    ErDiagramModel no_entities;
    no_entities.relationships = {rel("A", 0, 2, "B")};
    EXPECT_TRUE(orient_relationships(no_entities, no_entities.relationships).empty());
}

}  // namespace
}  // namespace diagram::erdiag

namespace diagram::erdiag {
namespace {

TEST(ErWriter, RefusedPlanLeavesTheBodyEmptyAndSaysSo) {
    ErDiagramModel m;
    m.entities = {entity("A"), entity("A")};
    m.entities[1].attributes = {attribute("int", "id")};
    m.relationships = {rel("A", 0, 0, "A")};
    const text::TextDocument doc = build_mermaid_er_text(m, {});
    // Two entities named A clash, but whether that is refused is the planner's decision, so the
    // test skips itself where the plan is accepted. After a refusal neither body statements nor a
    // break may remain.
    if (!text::write_is_refused(doc.notes)) GTEST_SKIP() << "the planner accepts duplicate entities";
    EXPECT_TRUE(text::statements_of_part(doc.parts, text::document_part::body).empty());
    EXPECT_FALSE(doc.body_break.has_value());
}

TEST(ErWriter, ReadTextWritesBackUnchanged) {
    // The text comes back unchanged because it already has the writer's layout: four-space
    // indents, a blank line after the direction, another between relationships and blocks, and
    // quotes around names with a blank in them.
    const std::string source =
        "erDiagram\n"
        "    direction LR\n"
        "\n"
        "    CUSTOMER ||--o{ ORDER : places\n"
        "    ORDER ||--|{ \"LINE ITEM\" : contains\n"
        "    CUSTOMER }|..|{ \"DELIVERY ADDRESS\" : uses\n"
        "\n"
        "    CUSTOMER[\"Customer\"]\n"
        "    ORDER {\n"
        "        int id PK\n"
        "        string note \"free text\"\n"
        "    }\n";
    parser::erdiag::ErParseResult read = parser::erdiag::parse_er_diagram(source, 0, "", {});
    ASSERT_TRUE(read.is_usable());
    const ErDiagramModel& model = read;
    EXPECT_EQ(render(model), source);
}

}  // namespace
}  // namespace diagram::erdiag

#include "diagram/text/placement.hpp"

namespace diagram::erdiag {
namespace {

TEST(ErWriter, CommentsOfTheReadTextComeBackBesideTheirStatements) {
    const std::string source =
        "erDiagram\n"
        "    %% who orders\n"
        "    CUSTOMER ||--o{ ORDER : places\n"
        "    LONE\n"
        "\n"
        "    %% the order itself\n"
        "    ORDER {\n"
        "        int id PK\n"
        "    }\n";
    parser::erdiag::ErParseResult read = parser::erdiag::parse_er_diagram(source, 0, "", {});
    ASSERT_TRUE(read.is_usable());
    text::TriviaReading reading;
    reading.text = source;
    reading.kept_lines = read.trivia_lines;
    // This points into read, so read has to stay alive and its spans unchanged while reading is in
    // use.
    reading.spans = &read.statement_keys.spans;
    const text::Trivia trivia = text::place_trivia(reading);
    const ErDiagramModel& model = read;
    EXPECT_EQ(render(model, trivia), source);
}

}  // namespace
}  // namespace diagram::erdiag
