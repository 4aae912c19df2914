/*
 * Exercises both directions of the old arrow-style activity syntax: text is read into a graph plus
 * a map, and graph and map together are written back as text. The map is a JSON array in which
 * strings hold source text kept as it was and small arrays name the graph element whose label
 * belongs at that spot. The writer tests read a text first, usually edit the graph, then hand over
 * the graph with the map of that same reading. The result is either one multi-line statement or a
 * refusal: a single note and an empty body.
 */
#include "diagram/plantuml/legacy_activity.hpp"

#include "diagram/plantuml/activity_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::ActivityRole;
using diagram::DiagramGraph;
using diagram::DiagramNode;

// Gives three nodes and two edges, of which only the second carries a guard. Several reader and
// writer tests rely on this, so an added line would shift the legacy_N names and edge indexes they
// expect.
constexpr std::string_view kHello =
    "@startuml\n"
    "(*) --> \"Hello\"\n"
    "\"Hello\" -->[ok] (*)\n"
    "@enduml\n";

std::string doc(std::string_view body) { return "@startuml\n" + std::string(body) + "@enduml\n"; }

// Returns the first match, as a reference into the graph, so the graph must outlive it. A miss is
// recorded as a non-fatal failure and the caller goes on with an empty node.
const DiagramNode& node_labelled(const DiagramGraph& graph, std::string_view label) {
    for (const DiagramNode& node : graph.nodes) {
        if (node.label == label) return node;
    }
    ADD_FAILURE() << "no node labelled " << label;
    // Static, because the reference handed out has to stay valid after the return.
    static const DiagramNode none;
    return none;
}

std::string name_of(const DiagramGraph& graph, std::uint32_t id) {
    // An edge whose end is not in the graph shows up as "?" in the compared list instead of
    // dereferencing null.
    const DiagramNode* node = graph.find_node(id);
    return node != nullptr ? node->name : std::string("?");
}

// "from->to" per edge, by node name.
std::vector<std::string> edge_ends(const DiagramGraph& graph) {
    std::vector<std::string> out;
    for (const diagram::DiagramEdge& edge : graph.edges) {
        out.push_back(name_of(graph, edge.from) + "->" + name_of(graph, edge.to));
    }
    return out;
}

// ---- reading ----

TEST(LegacyActivityReader, WorkedExampleGraphAndMap) {
    // The quotes around Hello are missing from the text pieces, so they belong to the action
    // record and the writer has to put them back. Hello is mentioned twice and gets two records
    // with one name. The number in the guard record is an edge index: 1 is the edge labelled "ok".
    // The two (*) make separate nodes, a start where it is the source and a stop where it is the
    // target, and neither has a record.
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(kHello);
    ASSERT_TRUE(reading.result.diagnostics.empty());
    EXPECT_EQ(reading.statements,
              R"(["@startuml\n(*) --> ",["action","legacy_1",false],"\n",["action","legacy_1",false],)"
              R"(" -->[",["guard",1],"] (*)\n@enduml\n"])");
    const DiagramGraph& graph = reading.result.graph;
    ASSERT_EQ(graph.nodes.size(), 3u);
    EXPECT_EQ(graph.nodes[0].name, "legacy_0");
    EXPECT_EQ(graph.nodes[0].activity_role(), ActivityRole::Start);
    EXPECT_EQ(graph.nodes[0].shape, model::NodeShape::Circle);
    EXPECT_EQ(graph.nodes[1].label, "Hello");
    EXPECT_EQ(graph.nodes[1].activity_role(), ActivityRole::None);
    EXPECT_EQ(graph.nodes[2].activity_role(), ActivityRole::Stop);
    EXPECT_EQ(graph.nodes[2].label, "stop");
    EXPECT_EQ(edge_ends(graph), (std::vector<std::string>{"legacy_0->legacy_1", "legacy_1->legacy_2"}));
    EXPECT_EQ(graph.edges[0].label, "");
    EXPECT_EQ(graph.edges[1].label, "ok");
    // 0-based lines: the start and Hello come from line 2, the stop from line 3.
    EXPECT_EQ(reading.result.element_lines.at(1), "legacy_0");
    EXPECT_EQ(reading.result.element_lines.at(2), "legacy_2");
    EXPECT_EQ(reading.result.statement_keys.repeated_lines, (std::vector<int>{1, 2, 3, 4}));
}

// Joining the strings and filling in the records must reproduce the source, so spacing such as the
// two blanks after "title" stays in the strings.
TEST(LegacyActivityReader, MapShapes) {
    struct Case {
        const char* name;
        std::string text;
        std::string map;
    };
    // Nodes share one counter: in the third case the start is legacy_0, the condition legacy_1,
    // "a" legacy_2 and the note legacy_3. The condition record leaves its quotes in the text
    // around it, unlike the action record. The last field of a note record is true for the block
    // form and false for the form after a colon.
    const std::vector<Case> cases = {
        {"no records", doc("(*) --> (*)\n"), R"(["@startuml\n(*) --> (*)\n@enduml\n"])"},
        {"words", doc("(*) --> A\nA -> B\n"),
         R"(["@startuml\n(*) --> ",["action","legacy_1",false],"\n",["action","legacy_1",false],)"
         R"(" -> ",["action","legacy_2",false],"\n@enduml\n"])"},
        {"title, note, condition, partition",
         doc("title  My T\npartition P #red {\n(*) --> if \"c\" then\n-->[y] \"a\"\nnote left: n\nelse\n--> (*)\n"
             "endif\n}\n"),
         R"(["@startuml\ntitle  ",["title"],"\npartition ",["partition","legacy_partition_0"],)"
         R"(" #red {\n(*) --> if \"",["condition","legacy_1"],"\" then\n-->[",["guard",1],"] ",)"
         R"(["action","legacy_2",false],"\nnote left: ",["note","legacy_3",false],)"
         R"("\nelse\n--> (*)\nendif\n}\n@enduml\n"])"},
        {"block note", doc("(*) --> A\nnote right\n  line 1\n  line 2\nend note\n"),
         R"(["@startuml\n(*) --> ",["action","legacy_1",false],"\nnote right\n  ",["note","legacy_2",true],)"
         R"("\nend note\n@enduml\n"])"},
        {"styles and bars stay text", doc("skinparam activityBackgroundColor red\n(*) --> ===B1===\n"),
         R"(["@startuml\nskinparam activityBackgroundColor red\n(*) --> ===B1===\n@enduml\n"])"},
    };
    for (const Case& c : cases) {
        const pu::LegacyActivityReading reading = pu::read_legacy_activity(c.text);
        EXPECT_TRUE(reading.result.diagnostics.empty()) << c.name;
        EXPECT_EQ(reading.statements, c.map) << c.name;
    }
}

// A rejected statement is reported with e1 at the line where it starts. Text that ends while a
// marker, condition or partition is still open is reported with e2 at the last line, which is 0
// for empty input. Note and style blocks without an end count as rejected statements, so they get
// e1 at their opening line.
TEST(LegacyActivityReader, Errors) {
    struct Case {
        const char* name;
        std::string text;
        std::string_view message;
        int line;
    };
    const std::string_view e1 = pu::kLegacyStatementError;
    const std::string_view e2 = pu::kLegacyUnclosedError;
    const std::vector<Case> cases = {
        {"empty", "", e2, 0},
        {"no start marker", "' c\n\n(*) --> A\n", e1, 3},
        {"no end marker", "@startuml\n(*) --> A\n", e2, 2},
        {"second start marker", "@startuml\n@startuml\n@enduml\n", e1, 2},
        {"statement after both markers", "@enduml\n@startuml\n(*) --> A\n", e1, 3},
        {"cut direction", doc("(*) -dow-> A\n"), e1, 2},
        {"cut direction left", doc("(*) -lef-> A\n"), e1, 2},
        {"arrow style", doc("(*) -[#red]-> A\n"), e1, 2},
        {"no arrow head", doc("(*) -- A\n"), e1, 2},
        {"if without then", doc("(*) --> if \"c\"\n"), e1, 2},
        {"if not quoted", doc("(*) --> if c then\n"), e1, 2},
        {"note block unclosed", doc("(*) --> A\nnote left\ntext\n"), e1, 3},
        {"floating note", doc("(*) --> A\nnote floating: x\n"), e1, 3},
        {"note first", doc("note left: x\n"), e1, 2},
        {"nested partition", doc("partition A {\npartition B {\n}\n"), e1, 3},
        {"stray brace", doc("}\n"), e1, 2},
        {"partition without brace", doc("partition A\n"), e1, 2},
        {"partition bad colour", doc("partition A #nocolour {\n}\n"), e1, 2},
        {"style block unclosed", "@startuml\nskinparam activity {\nBackgroundColor red\n", e1, 2},
        {"new syntax action", doc(":a;\n"), e1, 2},
        {"else without if", doc("else\n"), e1, 2},
        {"endif without if", doc("endif\n"), e1, 2},
        {"arrow without source", doc("--> A\n"), e1, 2},
        {"text after target", doc("(*) --> A B\n"), e1, 2},
        {"unclosed stereotype", doc("(*) --> A <<x\n"), e1, 2},
        {"second stereotype", doc("(*) --> A <<x>> <<y>>\n"), e1, 2},
        {"word with a dot", doc("(*) --> a.b\n"), e1, 2},
        {"unclosed condition", doc("(*) --> if \"c\" then\n--> A\n"), e2, 4},
        {"unclosed partition", doc("partition A {\n(*) --> A\n"), e2, 4},
        {"line after a two-line quote", doc("(*) --> \"a\nb\"\n:x;\n"), e1, 4},
    };
    for (const Case& c : cases) {
        const pu::LegacyActivityReading reading = pu::read_legacy_activity(c.text);
        // Has to stop the test on a mismatch, since the next line takes element 0.
        ASSERT_EQ(reading.result.diagnostics.size(), 1u) << c.name;
        const diagram::parser::ParseError& error = reading.result.diagnostics[0];
        EXPECT_EQ(error.message, c.message) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        // Errors point at whole statements, so the column stays 1 wherever in the line the trouble
        // is.
        EXPECT_EQ(error.column, 1) << c.name;
        EXPECT_EQ(error.severity, diagram::parser::Severity::Error) << c.name;
        EXPECT_EQ(error.kind, diagram::parser::ParseErrorKind::Syntax) << c.name;
        // A failed reading gives no map, so its graph cannot be written back through one.
        EXPECT_TRUE(reading.statements.empty()) << c.name;
        EXPECT_TRUE(reading.result.statement_keys.repeated_lines.empty()) << c.name;
    }
}

TEST(LegacyActivityReader, FailureKeepsWhatWasBuilt) {
    const pu::LegacyActivityReading reading =
        pu::read_legacy_activity("@startuml\nskinparam activity {\nBackgroundColor red\n(*) --> A\n");
    ASSERT_EQ(reading.result.diagnostics.size(), 1u);
    // With no closing brace the style block runs to the end of the text, so the arrow line ends up
    // inside the directive and is not read as a statement.
    EXPECT_EQ(reading.directive_lines,
              (std::vector<std::string>{"skinparam activity {\nBackgroundColor red\n(*) --> A"}));
    const pu::LegacyActivityReading partial = pu::read_legacy_activity(doc("(*) --> A\nB --> C <<x\n"));
    ASSERT_EQ(partial.result.diagnostics.size(), 1u);
    EXPECT_EQ(partial.result.graph.nodes.size(), 4u);  // start, A, B and C stay
    // The second statement fails at its stereotype, after both endpoints were made but before the
    // edge was added. Only the edge from the start to A is left.
    EXPECT_EQ(partial.result.graph.edges.size(), 1u);
}

TEST(LegacyActivityReader, ActivityResultCarriesTheMap) {
    const pu::ActivityParseResult read = pu::parse_legacy_activity(doc("skinparam x y\n(*) --> (*)\n"));
    EXPECT_TRUE(read.result.diagnostics.empty());
    EXPECT_EQ(read.text, R"(["@startuml\nskinparam x y\n(*) --> (*)\n@enduml\n"])");
    EXPECT_EQ(read.directive_lines, (std::vector<std::string>{"skinparam x y"}));
    EXPECT_EQ(read.result.graph.nodes.size(), 2u);
    // A missing end marker is an error, and the wrapper passes the empty map on as empty text.
    EXPECT_TRUE(pu::parse_legacy_activity("@startuml\n").text.empty());
}

// The markers may come in either order as long as both are there and nothing but comments and
// blank lines surrounds them. The map is then one string holding the whole source, not an empty
// array.
TEST(LegacyActivityReader, MarkersOnlyIsAnEmptyDiagram) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity("' x\n@enduml\n\n@startuml\n' y\n");
    EXPECT_TRUE(reading.result.diagnostics.empty());
    EXPECT_TRUE(reading.result.graph.nodes.empty());
    EXPECT_EQ(reading.statements, R"(["' x\n@enduml\n\n@startuml\n' y\n"])");
}

// "else" sets the source of the next arrow back to the condition, so both branches leave legacy_1.
// After "endif" the flow goes on from the last node of the last branch: "wait" (legacy_3) gets the
// edge to the stop, while "go" (legacy_2) gets none.
TEST(LegacyActivityReader, FlowOfConditions) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(
        doc("(*) --> if \"ready\" then\n-->[yes] \"go\"\nelse\n-->[no] \"wait\"\nendif\n--> (*)\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    const DiagramGraph& graph = reading.result.graph;
    const DiagramNode& condition = node_labelled(graph, "ready");
    EXPECT_EQ(condition.activity_role(), ActivityRole::IfCond);
    EXPECT_EQ(condition.shape, model::NodeShape::Hexagon);
    EXPECT_EQ(edge_ends(graph), (std::vector<std::string>{"legacy_0->legacy_1", "legacy_1->legacy_2",
                                                          "legacy_1->legacy_3", "legacy_3->legacy_4"}));
    EXPECT_EQ(graph.edges[1].label, "yes");
    EXPECT_EQ(graph.edges[2].label, "no");
    EXPECT_EQ(node_labelled(graph, "wait").name, "legacy_3");
}

TEST(LegacyActivityReader, Endpoints) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(
        doc("(*) --> \"Hello world\"\n\"Hello world\" --> Hello\n\"Long text\" as L --> L\nL --> \"Long text\"\n"
            "Hello --> ===B1===\n== B1 == --> A <<tag>>\nA <<tag>> --> (*top)\n\"a\\nb\" --> (*)\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    const DiagramGraph& graph = reading.result.graph;
    // In order of creation: start, Hello world, Hello, the node with alias L, the plain "Long
    // text", the bar, A, the stop and "a\nb". Nine is reached only if the (*) in the last line
    // reuses the stop that (*top) made.
    ASSERT_EQ(graph.nodes.size(), 9u);
    EXPECT_EQ(graph.nodes[1].label, "Hello world");
    EXPECT_EQ(graph.nodes[2].label, "Hello");
    EXPECT_EQ(graph.nodes[3].label, "Long text");  // keyed by its alias
    EXPECT_EQ(graph.nodes[4].label, "Long text");  // the quoted text without alias is another node
    const std::vector<std::string> ends = edge_ends(graph);
    EXPECT_EQ(ends[2], "legacy_3->legacy_3");
    EXPECT_EQ(ends[3], "legacy_3->legacy_4");
    const DiagramNode& bar = graph.nodes[5];
    EXPECT_EQ(bar.activity_role(), ActivityRole::Fork);
    EXPECT_EQ(bar.shape, model::NodeShape::Bar);
    EXPECT_EQ(ends[5], "legacy_5->legacy_6");  // both bar spellings are one node
    // A is written with the tag on two lines, and the tag is kept once.
    EXPECT_EQ(graph.nodes[6].activity_info()->stereotypes, (std::vector<std::string>{"tag"}));
    EXPECT_EQ(graph.nodes[7].activity_role(), ActivityRole::Stop);
    EXPECT_EQ(ends[6], "legacy_6->legacy_7");
    // The source has a backslash and an "n" here, which the reader turns into a real line break in
    // the label.
    EXPECT_EQ(graph.nodes[8].label, "a\nb");
    // The alias reference L makes no record; the escaped line break is one line.
    EXPECT_NE(reading.statements.find(R"(" as L --> L\nL --> ",["action","legacy_4",false])"), std::string::npos)
        << reading.statements;
    EXPECT_NE(reading.statements.find(R"(["action","legacy_8",false])"), std::string::npos);
}

TEST(LegacyActivityReader, DirectionsNotesAndPartitions) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(
        doc("partition Lane #LightBlue {\n(*) -down-> A\nA -d-> B\nB -LE-> C\nnote top: hi\n}\n"
            "partition Other {\nC --> D\n}\npartition Lane {\nD --> (*)\n}\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    const DiagramGraph& graph = reading.result.graph;
    // Direction words may be shortened and are matched without regard to case: "d" is down and
    // "LE" is left. Cut forms such as "dow" are refused, as the error table shows.
    EXPECT_EQ(graph.edges[0].direction_hint(), diagram::EdgeDirectionHint::Down);
    EXPECT_EQ(graph.edges[1].direction_hint(), diagram::EdgeDirectionHint::Down);
    EXPECT_EQ(graph.edges[2].direction_hint(), diagram::EdgeDirectionHint::Left);
    const DiagramNode& note = node_labelled(graph, "hi");
    ASSERT_TRUE(note.is_note());
    EXPECT_EQ(note.note_info()->side, diagram::NoteSide::Top);
    // A note is tied to the activity reached last, here C as the target of the arrow above it.
    // Anchors hold node names, not ids.
    EXPECT_EQ(note.note_info()->anchors, (std::vector<std::string>{node_labelled(graph, "C").name}));
    EXPECT_EQ(note.shape, model::NodeShape::Ellipse);
    // Three partition blocks give two subgraphs, because a repeated label reopens the earlier one.
    // The reopening line names no colour and the first fill stays.
    ASSERT_EQ(graph.subgraphs.size(), 2u);
    EXPECT_EQ(graph.subgraphs[0].name, "legacy_partition_0");
    EXPECT_EQ(graph.subgraphs[0].label, "Lane");
    EXPECT_EQ(graph.subgraphs[0].activity_role(), ActivityRole::Partition);
    EXPECT_GT(graph.subgraphs[0].fill.a, 0.0f);
    EXPECT_EQ(graph.subgraphs[1].name, "legacy_partition_1");
    // start, A, B, C, the note, and the stop made in the reopened partition.
    EXPECT_EQ(graph.subgraphs[0].members.size(), 6u);
    // Only D. A node belongs to the partition where it was first mentioned, so C stays in Lane
    // although Other uses it, and D stays in Other when Lane is reopened.
    EXPECT_EQ(graph.subgraphs[1].members.size(), 1u);
}

TEST(LegacyActivityReader, QuotedTextOverTwoLines) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(doc("(*) --> \"two\nlines\"\n\"x\" --> (*)\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    EXPECT_EQ(reading.result.graph.nodes[1].label, "two\nlines");
    // The flag is true because the quoted text covers two source lines; a label with an escaped
    // line break has false.
    EXPECT_NE(reading.statements.find(R"(["action","legacy_1",true])"), std::string::npos);
    // A lone quote with no quote after it keeps the statement on its line.
    EXPECT_EQ(pu::read_legacy_activity(doc("(*) --> \"x\n")).result.diagnostics.size(), 1u);
}

TEST(LegacyActivityReader, InvalidUtf8NeverThrows) {
    // The lone Latin-1 byte sits in a label and the other two bytes in a comment, so both records
    // and plain text are covered. The map is JSON, which has to be valid UTF-8.
    const std::string latin1 = doc("(*) --> \"caf\xe9\"\n' \xff\xfe\n");
    pu::LegacyActivityReading reading;
    EXPECT_NO_THROW(reading = pu::read_legacy_activity(latin1));
    EXPECT_TRUE(reading.result.diagnostics.empty());
    EXPECT_FALSE(reading.statements.empty());
    EXPECT_NE(reading.statements.find("' \xef\xbf\xbd"), std::string::npos);  // replaced, not dropped
}

TEST(LegacyActivityReader, ManyQuotedTextsOverTwoLines) {
    std::string text = "@startuml\n(*) --> A\n";
    // Each statement covers two lines and has three quotes, one of them inside the stereotype.
    // Pairing quotes by count alone would tie the third to the first quote of the next statement
    // and swallow it.
    for (int i = 0; i < 3000; ++i) text += "A --> \"x\ny\" <<q\"q>>\n";
    text += "A --> \"x\ny\"\n@enduml\n";
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(text);
    ASSERT_TRUE(reading.result.diagnostics.empty());
    EXPECT_EQ(reading.result.graph.nodes.size(), 3u);
    // One edge from the start to A, 3000 from the loop and one from the final statement. The
    // repeated text is one node, which leaves three nodes.
    EXPECT_EQ(reading.result.graph.edges.size(), 3002u);
}

TEST(LegacyActivityReader, QuotedStereotypeWithoutALaterQuote) {
    const pu::LegacyActivityReading reading = pu::read_legacy_activity(doc("(*) --> A <<q\"q>>\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    EXPECT_EQ(reading.result.graph.nodes[1].activity_info()->stereotypes, (std::vector<std::string>{"q\"q"}));
}

// ---- writing ----

std::string written_text(const diagram::text::TextDocument& document) {
    const auto& body = diagram::text::statements_of_part(document.parts, diagram::text::document_part::body);
    // Any other count becomes a visible text such as "<0 statements>", so the comparison fails
    // with a reason instead of reading past an empty list.
    if (body.size() != 1) return "<" + std::to_string(body.size()) + " statements>";
    std::string out = body[0].text;
    for (const std::string& line : body[0].continuation) out += "\n" + line;
    return out;
}

// A refusal is all or nothing: one note without a subject and no body, so partly written text does
// not count.
bool is_refusal(const diagram::text::TextDocument& document) {
    return document.notes.size() == 1 && document.notes[0].message == diagram::plantuml::kLegacyWriteRefused &&
           document.notes[0].subject.empty() &&
           document.notes[0].code == diagram::text::WriteNoteCode::WriteRefused &&
           diagram::text::statements_of_part(document.parts, diagram::text::document_part::body).empty();
}

// The text without its final line feed, as one multi-line statement holds it.
std::string as_statement(std::string text) {
    // Removes one line feed at most; further blank lines at the end stay part of the comparison.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(LegacyActivityWriter, UnchangedGraphGivesTheTextBack) {
    // Activities are quoted throughout, because the writer puts quotes around action records even
    // if the source had a bare word. Bars and alias references have no record, so their spelling,
    // as in "=== B ===", comes back as it was.
    const std::vector<std::string> texts = {
        std::string(kHello),
        doc("title  My T\npartition P #red {\n(*) --> if \"c\" then\n-->[y] \"a\"\nnote left: n\nelse\n--> (*)\n"
            "endif\n}\n"),
        doc("(*) --> \"A\"\nnote right\n  line 1\n  line 2\nend note\n\"A\" -right-> \"Long\" as L <<s>>\n"
            "L --> ===B===\n=== B === --> (*)\n"),
        doc("skinparam activity {\n  BackgroundColor red\n}\n' comment\n(*) --> \"two\nlines\"\n\"two\nlines\" --> "
            "(*)\n"),
    };
    for (const std::string& text : texts) {
        const pu::LegacyActivityReading reading = pu::read_legacy_activity(text);
        ASSERT_TRUE(reading.result.diagnostics.empty()) << text;
        const diagram::text::TextDocument document =
            diagram::plantuml::write_legacy_activity_text(reading.result.graph, reading.statements);
        EXPECT_TRUE(document.notes.empty()) << text;
        EXPECT_EQ(written_text(document), as_statement(text));
        EXPECT_EQ(diagram::text::statements_of_part(document.parts, diagram::text::document_part::body)[0].kind, 13);
    }
}

TEST(LegacyActivityWriter, RelabelledElementsAreWrittenInPlace) {
    pu::LegacyActivityReading reading = pu::read_legacy_activity(kHello);
    DiagramGraph& graph = reading.result.graph;
    graph.nodes[1].label = "Bye now";
    graph.edges[1].label = "done";
    EXPECT_EQ(written_text(diagram::plantuml::write_legacy_activity_text(graph, reading.statements)),
              "@startuml\n(*) --> \"Bye now\"\n\"Bye now\" -->[done] (*)\n@enduml");

    reading = pu::read_legacy_activity(
        doc("title T\npartition P {\n(*) --> A\nA --> if \"c\" then\n--> B\nnote left: n\nendif\n}\n"));
    ASSERT_TRUE(reading.result.diagnostics.empty());
    DiagramGraph& other = reading.result.graph;
    other.title = "New title";
    other.subgraphs[0].label = "Q";
    // The statement has to stay on its line, so the break is written as a backslash and "n", at
    // both mentions of the node. B is not edited, yet its bare word comes back quoted.
    other.find_node_by_name_mut("legacy_1")->label = "first\nstep";
    other.find_node_by_name_mut("legacy_2")->label = "cond";
    other.find_node_by_name_mut("legacy_4")->label = "a note";
    EXPECT_EQ(written_text(diagram::plantuml::write_legacy_activity_text(other, reading.statements)),
              "@startuml\ntitle New title\npartition Q {\n(*) --> \"first\\nstep\"\n\"first\\nstep\" --> if \"cond\" "
              "then\n--> \"B\"\nnote left: a note\nendif\n}\n@enduml");
}

TEST(LegacyActivityWriter, GuardsFollowTheirEdges) {
    pu::LegacyActivityReading reading =
        pu::read_legacy_activity(doc("(*) -->[first] A\nA -->[second] B\nB --> (*)\n"));
    DiagramGraph& graph = reading.result.graph;
    // The guard number counts edges in the order they were read, not by their present place in the
    // vector. After the swap position 0 holds the edge labelled "second", yet record 0 must still
    // give "first".
    std::swap(graph.edges[0], graph.edges[1]);
    graph.rebuild_edge_index();
    EXPECT_EQ(written_text(diagram::plantuml::write_legacy_activity_text(graph, reading.statements)),
              as_statement(doc("(*) -->[first] \"A\"\n\"A\" -->[second] \"B\"\n\"B\" --> (*)\n")));

    // Moved edges: a label on the unguarded one has no place in the text and
    // is refused; without it the guard is written from its own edge.
    reading = pu::read_legacy_activity(doc("(*) --> A\nA -->[yes] B\n"));
    DiagramGraph& moved = reading.result.graph;
    moved.edges[0].label = "x]y";
    std::swap(moved.edges[0], moved.edges[1]);
    moved.rebuild_edge_index();
    EXPECT_TRUE(diagram::text::statements_of_part(
                    diagram::plantuml::write_legacy_activity_text(moved, reading.statements).parts,
                    diagram::text::document_part::body)
                    .empty());
    // The unguarded edge was at position 0 when it got its label and has been at 1 since the swap,
    // so this removes "x]y".
    moved.edges[1].label.clear();
    EXPECT_EQ(written_text(diagram::plantuml::write_legacy_activity_text(moved, reading.statements)),
              as_statement(doc("(*) --> \"A\"\n\"A\" -->[yes] \"B\"\n")));
}

TEST(LegacyActivityWriter, Refusals) {
    struct Case {
        const char* name;
        std::string text;  // read for the graph and, unless map is set, the map
        std::string map;
        void (*edit)(DiagramGraph&);
    };
    const std::string hello(kHello);
    // The map has places for labels only, so changes to nodes, edges or subgraphs cannot be
    // expressed. Removing edge 0 is the subtle one: it has no guard, so no record points at the
    // gap. Other labels would change how the text reads: a quote, a "]" in a guard, a line break
    // in the title, an "end note" line in a block note. Two activities with one text would read
    // back as one node. The rows with a map leave the graph alone and test foreign or malformed
    // maps.
    const std::vector<Case> cases = {
        {"deleted node", hello, "", [](DiagramGraph& g) { g.remove_node(g.find_node_by_name("legacy_1")->id); }},
        {"lower edge removed", hello, "", [](DiagramGraph& g) { g.remove_edge(g.edges[0].id); }},
        {"added node", hello, "",
         [](DiagramGraph& g) {
             DiagramNode node;
             node.name = "extra";
             node.label = "extra";
             g.add_node(std::move(node));
         }},
        {"added edge", hello, "",
         [](DiagramGraph& g) {
             diagram::DiagramEdge edge;
             edge.from = g.nodes[1].id;
             edge.to = g.nodes[0].id;
             g.add_edge(std::move(edge));
         }},
        {"edge moved to another node", hello, "", [](DiagramGraph& g) { g.edges[1].to = g.nodes[1].id; }},
        {"label on an edge without guard", hello, "", [](DiagramGraph& g) { g.edges[0].label = "lost"; }},
        {"added subgraph", hello, "", [](DiagramGraph& g) { g.subgraphs.emplace_back(); }},
        {"quote in an activity", hello, "", [](DiagramGraph& g) { g.nodes[1].label = "say \"hi\""; }},
        {"bracket in a guard", hello, "", [](DiagramGraph& g) { g.edges[1].label = "a]b"; }},
        {"line break in the title", doc("title T\n(*) --> (*)\n"), "",
         [](DiagramGraph& g) { g.title = "a\n(*) --> X"; }},
        {"end note in a block note", doc("(*) --> \"A\"\nnote left\nx\nend note\n"), "",
         [](DiagramGraph& g) { g.nodes[2].label = "x\nend note\n(*) --> B"; }},
        {"two activities given one text", doc("(*) --> \"A\"\n\"A\" --> \"B\"\n\"B\" --> (*)\n"), "",
         [](DiagramGraph& g) { g.find_node_by_name_mut("legacy_2")->label = "A"; }},
        {"guard beyond the edges", hello, R"(["@startuml\n(*) -->[",["guard",7],"] (*)\n@enduml\n"])", nullptr},
        {"negative guard", hello, R"(["x",["guard",-1]])", nullptr},
        {"unknown kind", hello, R"(["x",["shape","legacy_1"]])", nullptr},
        {"one-element record", hello, R"(["x",["action"]])", nullptr},
        {"unknown partition", hello, R"(["x",["partition","legacy_partition_9"]])", nullptr},
        {"number element", hello, R"(["x",3])", nullptr},
        {"empty record", hello, R"(["x",[]])", nullptr},
        {"object", hello, "{}", nullptr},
        {"null", hello, "null", nullptr},
        {"not json", hello, "[\"a\"", nullptr},
        {"string", hello, "\"@startuml\"", nullptr},
        {"empty map for a graph", hello, "[]", nullptr},
    };
    for (const Case& c : cases) {
        pu::LegacyActivityReading reading = pu::read_legacy_activity(c.text);
        // A failed reading leaves an empty map, and the refusal that follows would pass the case
        // for the wrong reason.
        ASSERT_TRUE(reading.result.diagnostics.empty()) << c.name;
        if (c.edit != nullptr) c.edit(reading.result.graph);
        const std::string& map = c.map.empty() ? reading.statements : c.map;
        EXPECT_TRUE(is_refusal(diagram::plantuml::write_legacy_activity_text(reading.result.graph, map))) << c.name;
    }
}

TEST(LegacyActivityWriter, EmptyMapForAnEmptyGraph) {
    // "[]" fits only because the graph is empty too; the table above refuses it for a graph with
    // nodes. The body still has one statement with empty text, otherwise written_text would return
    // its count marker.
    const diagram::text::TextDocument document = diagram::plantuml::write_legacy_activity_text(DiagramGraph{}, "[]");
    EXPECT_TRUE(document.notes.empty());
    EXPECT_EQ(written_text(document), "");
}

}  // namespace
