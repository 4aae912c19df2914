/*
 * Checks what read_flowchart makes of small texts: the graph, the diagnostics, the statement spans
 * and the extra records. The dump helpers turn each part into a compact string, so a table row can
 * state the whole expected outcome, including what survives a broken statement. Later tests build
 * their input in loops to reach the limits on subgraph depth and edge count, to feed random
 * fragments, and to compare line ends. Enumerators are printed as numbers, so reordering an enum
 * such as the shapes or the error kinds changes the expected strings throughout.
 */
#include "diagram/mermaid/flowchart_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/line_ends.hpp"

namespace diagram::parser::flowchart {
namespace {

// Nodes as name[label]shape, "*" for a Markdown label; edges as
// from-to:label/style.start.end/length; subgraphs as name{label|members}.
std::string dump_graph(const DiagramGraph& g) {
    std::string out;
    // Edges and subgraphs refer to nodes by id. An id without a node prints as "?", so a dangling
    // reference shows up as a mismatch in the string and not as a null dereference.
    auto name_of = [&](std::uint32_t id) {
        const DiagramNode* n = g.find_node(id);
        return n ? n->name : std::string("?");
    };
    for (const DiagramNode& n : g.nodes) {
        out += n.name + "[" + n.label + "]" + std::to_string(static_cast<int>(n.shape));
        if (n.is_markdown) out += "*";
        // The "^" marks a hidden node. In the "subgraphs" case Z is first a node inside T and then
        // the name of a subgraph, so the node stays in the list but prints as Z[Z]0^.
        if (n.hidden) out += "^";
        out += ' ';
    }
    for (const DiagramEdge& e : g.edges) {
        out += name_of(e.from) + "-" + name_of(e.to) + ":" + e.label + "/" + std::to_string(static_cast<int>(e.line_style)) +
               "." + std::to_string(static_cast<int>(e.arrow_start)) + "." + std::to_string(static_cast<int>(e.arrow_end)) +
               "/" + std::to_string(e.min_length);
        if (!e.name.empty()) out += "#" + e.name;
        out += ' ';
    }
    for (const DiagramSubgraph& s : g.subgraphs) {
        out += s.name + "{" + s.label + "|";
        for (std::uint32_t m : s.members) out += name_of(m) + ",";
        out += "}";
        // The direction number follows the brace, and the parent's id follows a "<". T{T|}0<1 is
        // therefore a subgraph with direction TB inside the subgraph with id 1. A parent id of 0
        // stands for none and prints nothing.
        if (s.direction) out += std::to_string(static_cast<int>(*s.direction));
        if (s.parent_id != 0) out += "<" + std::to_string(s.parent_id);
        out += ' ';
    }
    // Drops the separator after the last item. The check is needed because pop_back on an empty
    // string is undefined, and an empty graph is one of the cases.
    if (!out.empty()) out.pop_back();
    return out;
}

std::string dump_diagnostics(const std::vector<ParseError>& diagnostics) {
    std::string out;
    for (const ParseError& d : diagnostics) {
        if (!out.empty()) out += " | ";
        out += std::to_string(d.line) + ":" + std::to_string(d.column) + " " +
               std::to_string(static_cast<int>(d.kind)) + " " + d.message;
    }
    return out;
}

std::string dump_spans(const text::StatementKeyMap& keys) {
    std::string out;
    for (const text::StatementSpan& s : keys.spans) {
        if (!out.empty()) out += ' ';
        // A span reads as lines=key, then @parent, then "!" if it closes a block. 14-15=@acc
        // covers two lines, 4=D@S is D inside S, and 5=S! is the end of S. Keys may start with '@'
        // themselves, so @config:title@@prologue is the key @config:title under the parent
        // @prologue.
        out += std::to_string(s.first_line);
        if (s.last_line != s.first_line) out += "-" + std::to_string(s.last_line);
        out += "=" + s.key;
        if (!s.parent_key.empty()) out += "@" + s.parent_key;
        if (s.closes_block) out += "!";
    }
    return out;
}

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* text;
    const char* graph;
    const char* diagnostics;
};

class FlowchartGraph : public ::testing::TestWithParam<ReadCase> {};

// Graph and diagnostics are compared for each case, so a row for broken input fixes both the
// message and what is still read around it.
TEST_P(FlowchartGraph, ReadsGraphAndDiagnostics) {
    const ReadCase& c = GetParam();
    FlowchartParseResult r = read_flowchart(c.text, 0, "");
    EXPECT_EQ(dump_graph(r.graph), c.graph) << c.text;
    EXPECT_EQ(dump_diagnostics(r.diagnostics), c.diagnostics) << c.text;
}

// An edge prints as style.start.end/length, so A--->B gives 0.0.1/2. Groups are multiplied out
// source by source, and an edge id goes to the first edge of the product alone. Where a link has
// an inline label and a |label|, the latter wins. Recovery depends on the fault: "A -->" keeps A,
// but "A B" or a keyword used as a node drops the whole statement. Columns count bytes: the
// two-byte letter and the tab in "byte_columns" put the end of the arrow at column 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowchartGraph,
    ::testing::Values(
        ReadCase{"empty", "", "", ""},
        ReadCase{"bare_node", "graph TD\nA", "A[A]0", ""},
        ReadCase{"shapes",
                 "flowchart\nA[s]\nB(s)\nC{s}\nD((s))\nE([s])\nF[(s)]\nG{{s}}\nH>s]\nI[/s\\]\nJ[\\s/]\nK[/s/]\n"
                 "L[\\s\\]\nM(((s)))\nN[[s]]\nO(-s-)",
                 "A[s]0 B[s]1 C[s]2 D[s]3 E[s]4 F[s]5 G[s]6 H[s]7 I[s]8 J[s]9 K[s]10 L[s]11 M[s]12 N[s]13 O[s]15",
                 ""},
        ReadCase{"quoted_slanted", "graph\nA[/\"x y\"/]", "A[x y]10", ""},
        ReadCase{"empty_slanted", "graph\nA[/]", "", "2:2 8 empty shape label"},
        ReadCase{"unclosed_label", "graph\nA[Label\nB", "A[Label]0 B[B]0", "2:8 8 unclosed shape label"},
        ReadCase{"two_line_label", "graph\nA[\"one  \n    two\"]", "A[one\ntwo]0", ""},
        ReadCase{"pipe_in_bracket", "graph\nA[|x| text]", "A[text]0", ""},
        ReadCase{"markdown_bracket", "graph\nA[\"`**b**`\"]", "A[**b**]0*", ""},
        ReadCase{"arrows",
                 "graph\nA-->B\nA--->B\nA----B\nA-.->B\nA==>B\nA~~~B\nA<-->B\nA--oB\nA x--x B",
                 "A[A]0 B[B]0 A-B:/0.0.1/1 A-B:/0.0.1/2 A-B:/0.0.0/2 A-B:/1.0.1/1 A-B:/2.0.1/1 A-B:/3.0.0/1 "
                 "A-B:/0.1.1/1 A-B:/0.0.7/1 A-B:/0.4.4/1",
                 ""},
        ReadCase{"labels", "graph\nA-->|yes| B\nA-- yes -->B\nA-- \"q\" -->B\nA-- one -->|two| B",
                 "A[A]0 B[B]0 A-B:yes/0.0.1/1 A-B:yes/0.0.1/1 A-B:q/0.0.1/1 A-B:two/0.0.1/1", ""},
        ReadCase{"markdown_edge", "graph\nA-->|\"`*e*`\"| B", "A[A]0 B[B]0 A-B:*e*/0.0.1/1", ""},
        ReadCase{"groups", "graph\nA & B --> C & D", "A[A]0 B[B]0 C[C]0 D[D]0 A-C:/0.0.1/1 A-D:/0.0.1/1 B-C:/0.0.1/1 B-D:/0.0.1/1", ""},
        ReadCase{"edge_id_first_only", "graph\nA & B e1@--> C", "A[A]0 B[B]0 C[C]0 A-C:/0.0.1/1#e1 B-C:/0.0.1/1", ""},
        ReadCase{"chain", "graph\nA --> B --> C", "A[A]0 B[B]0 C[C]0 A-B:/0.0.1/1 B-C:/0.0.1/1", ""},
        ReadCase{"missing_target", "graph\nA -->\nB", "A[A]0 B[B]0", "2:6 8 expected node identifier after arrow"},
        ReadCase{"missing_node_after_id", "graph\ne1@ --> B", "", "2:5 8 expected node identifier"},
        ReadCase{"two_words", "graph\nA B", "", "2:1 0 unrecognised statement: A B"},
        ReadCase{"keyword_as_target", "graph\nA --> style\nA --> click", "",
                 "2:1 0 unrecognised statement: A --> style | 3:1 0 unrecognised statement: A --> click"},
        ReadCase{"shorthand_then_bracket", "graph\nA:::hot[Label]", "A[A]0", "2:8 1 statement not fully read: A:::hot[Label]"},
        ReadCase{"end_at_top", "graph\nend\nA", "A[A]0", "2:1 8 unexpected 'end' outside subgraph"},
        ReadCase{"second_header", "graph\nflowchart LR", "", "2:1 8 unexpected token: 'flowchart'"},
        ReadCase{"stray_link", "graph\n--> B", "", "2:1 8 unexpected token: ''"},
        ReadCase{"click_link", "graph\nclick --> B\nclick[Go]", "click[Go]0",
                 "2:1 0 unrecognised statement: click --> B"},
        ReadCase{"style_without_word", "graph\nstyle\n", "", "2:1 0 unrecognised statement: style"},
        ReadCase{"trailing_comment", "graph\nA --> B %% note", "A[A]0 B[B]0 A-B:/0.0.1/1",
                 "2:0 6 trailing comment is not a comment in mermaid.js"},
        ReadCase{"subgraphs",
                 "flowchart LR\nX\nsubgraph S [Title]\nX\nY\nsubgraph T\ndirection TB\nY\nZ\nend\nend\nsubgraph Z\nend",
                 "X[X]0 Y[Y]0 Z[Z]0^ S{Title|X,Y,} T{T|}0<1 Z{Z|}", ""},
        ReadCase{"subgraph_ids", "graph\nsubgraph\nend\nsubgraph Two words\nend\nsubgraph\nend\nsubgraph \"Quoted\"\nend\nsubgraph a:b\nend",
                 "subgraph_0{|} subGraph1{Two words|} subgraph_2{|} subGraph3{Quoted|} a:b{a:b|}", ""},
        ReadCase{"unclosed_subgraph", "graph\nsubgraph S\nA", "A[A]0 S{S|A,}", "2:1 8 unclosed subgraph 'S'"},
        ReadCase{"direction_at_top", "graph\ndirection LR", "",
                 "2:1 0 mermaid.js draws no direction outside a subgraph: direction LR"},
        ReadCase{"class_too_short", "graph\nclass A", "", "2:1 0 a class statement names a node and a class: class A"},
        ReadCase{"metadata_shape", "graph\nA@{ shape: rounded }\nB@{ shape: blob }", "A[A]1 B[B]0",
                 "3:0 6 shape 'blob' is not a mermaid.js shape; kept as written"},
        ReadCase{"metadata_labels", "graph\nA@{ label: 'Hello' }\nB@{ label: \"Hi\", labelType: text }", "A[Hello]0* B[Hi]0", ""},
        ReadCase{"image_without_label", "graph\nA@{ img: 'pic.png', w: 60 }\nB@{ icon: 'x', label: 'User' }", "A[]0 B[User]0*", ""},
        ReadCase{"edge_metadata", "graph\nA e1@--> B\ne1@{ curve: basis }\ne9@{ curve: basis }",
                 "A[A]0 B[B]0 e9[e9]0 A-B:/0.0.1/1#e1", ""},
        ReadCase{"link_style_beyond_edges", "graph\nA-->B\nlinkStyle 5,7 stroke:red\nlinkStyle 0 color:blue", "A[A]0 B[B]0 A-B:/0.0.1/1",
                 "3:0 1 statement not fully read: linkStyle 5,7 stroke:red"},
        ReadCase{"bom", "\xEF\xBB\xBFgraph LR\nA", "A[A]0", ""},
        ReadCase{"keyword_after_quoted_pipe", "graph\nA -->|\"a\nb\"| style", "",
                 "2:1 0 unrecognised statement: A -->|\"a"},
        ReadCase{"keyword_after_ampersand", "graph\nA & class", "", "2:1 0 unrecognised statement: A & class"},
        ReadCase{"keywords_in_labels", "graph\nA[style] --> B[click]\nC -->|linkStyle| D", 
                 "A[style]0 B[click]0 C[C]0 D[D]0 A-B:/0.0.1/1 C-D:linkStyle/0.0.1/1", ""},
        ReadCase{"keyword_after_semicolon", "graph\nA --> B; style A fill:red", "A[A]0 B[B]0 A-B:/0.0.1/1", ""},
        ReadCase{"keyword_in_trailing_comment", "graph\nA --> B %% class", "A[A]0 B[B]0 A-B:/0.0.1/1",
                 "2:0 6 trailing comment is not a comment in mermaid.js"},
        ReadCase{"no_break_space_ends_word", "graph\nA\xC2\xA0" "B\nC\xE2\x80\x83-->D", "C[C]0 D[D]0 C-D:/0.0.1/1",
                 "2:1 0 unrecognised statement: A\xC2\xA0" "B"},
        ReadCase{"byte_columns", "graph\nn\xC5\x93ud\t-->", "n\xC5\x93ud[n\xC5\x93ud]0",
                 "2:10 8 expected node identifier after arrow"},
        ReadCase{"crlf_lines", "graph\r\nA --> B\r\nC -->", "A[A]0 B[B]0 C[C]0 A-B:/0.0.1/1",
                 "3:6 8 expected node identifier after arrow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowchartReader, HeaderDirections) {
    using enum Direction;
    // A missing direction reads as top to bottom, and the signs v, >, ^ and < stand for the four
    // directions. The header is kept as written apart from the ';', which ends the statement and
    // is not part of it.
    const std::pair<const char*, std::pair<Direction, const char*>> cases[] = {
        {"flowchart", {top_bottom, "flowchart"}},     {"graph LR", {left_right, "graph LR"}},
        {"flowchart v", {top_bottom, "flowchart v"}}, {"flowchart >", {left_right, "flowchart >"}},
        {"flowchart ^", {bottom_top, "flowchart ^"}}, {"flowchart <", {right_left, "flowchart <"}},
        {"graph RL;", {right_left, "graph RL"}},
    };
    for (const auto& [text, want] : cases) {
        FlowchartParseResult r = read_flowchart(text, 0, "");
        EXPECT_EQ(r.graph.direction, want.first) << text;
        EXPECT_EQ(r.extras.header, want.second) << text;
        EXPECT_EQ(dump_spans(r.statement_keys), "1=@header") << text;
        EXPECT_TRUE(r.diagnostics.empty()) << text;
    }
    // Without a header the statements are still read, and the third argument becomes the title.
    // Two statements on one line get two spans with the same line number and different keys.
    FlowchartParseResult none = read_flowchart("A --> B; B --> C", 0, "Orders");
    EXPECT_EQ(none.graph.edges.size(), 2u);
    EXPECT_EQ(none.graph.title, "Orders");
    EXPECT_EQ(dump_spans(none.statement_keys), "1=@relation:0 1=@relation:1");
}

TEST(FlowchartReader, StatementSpansAndLineMaps) {
    FlowchartParseResult r = read_flowchart(
        "graph\nA --> B --> C\nsubgraph S\nD\nend\nA;\nA\nstyle A fill:red\nclassDef hot,cold fill:#f00\n"
        "class A,B hot\nlinkStyle default stroke:#0f0\nclick A call f()\naccTitle: T\naccDescr {\n  x\n}\nA --> B; C --> D",
        0, "");
    EXPECT_EQ(dump_spans(r.statement_keys),
              "1=@header 2=@relation:0 3=S 4=D@S 5=S! 6=A 7=A 8=@style:A 9=@classDef:hot 10=@class:A/hot "
              "11=@setting:linkStyle0 12=@click:A 13=@acc 14-15=@acc 16=@acc! 17=@relation:2 17=@relation:3");
    EXPECT_EQ(r.element_lines.at(1), "A");
    EXPECT_EQ(r.element_lines.at(2), "S");
    EXPECT_EQ(r.relationship_lines.at(1), "A->B");
    EXPECT_EQ(r.relationship_lines.at(16), "A->B");
    EXPECT_EQ(r.extras.acc_title, "T");
    EXPECT_EQ(r.extras.acc_descr, "x");
    // Names stand in the order of their first mention, subgraphs among the nodes. S comes before
    // its member D, and the later mentions of A add nothing.
    EXPECT_EQ(r.extras.element_order, (std::vector<std::string>{"A", "B", "C", "S", "D"}));
    EXPECT_TRUE(r.diagnostics.empty()) << dump_diagnostics(r.diagnostics);
}

// A group without a link is keyed by its first node. "B --> C & D" makes two edges, so the
// relation after it starts at 2. The parent is the innermost open subgraph: B, after the end of T,
// belongs to S again. Metadata for an edge id shares the key of the relation that edge came from.
TEST(FlowchartReader, SpanKeysOfGroupsAndNestedSubgraphs) {
    const std::pair<const char*, const char*> cases[] = {
        {"graph\nA & B\nB --> C & D\nC & D --> E --> F", "1=@header 2=A 3=@relation:0 4=@relation:2"},
        {"graph\nsubgraph S\nsubgraph T\nA\nend\nB\nend\nC",
         "1=@header 2=S 3=T@S 4=A@T 5=T@S! 6=B@S 7=S! 8=C"},
        {"graph\nA e1@--> B\ne1@{ curve: basis } & C", "1=@header 2=@relation:0 3=@relation:0"},
    };
    for (const auto& [text, spans] : cases) {
        EXPECT_EQ(dump_spans(read_flowchart(text, 0, "").statement_keys), spans) << text;
    }
}

TEST(FlowchartReader, CommentsAndDirectives) {
    FlowchartParseResult r = read_flowchart(
        "%%{init: {'theme': 'dark'}}%%\n%%{wrap}%%\ngraph\n%% own line\nA --> B %% after", 0, "");
    EXPECT_EQ(dump_spans(r.statement_keys), "1=@header 2=@directive:d1 3=@header 5=@relation:0");
    EXPECT_EQ(r.front_matter, "config:\n  theme: dark\n");
    ASSERT_EQ(r.directives.size(), 1u);
    EXPECT_EQ(r.directives[0].id, "d1");
    ASSERT_EQ(r.comments.size(), 2u);
    EXPECT_EQ(r.comments[0].text, "own line");
    EXPECT_FALSE(r.comments[0].trailing);
    EXPECT_TRUE(r.comments[1].trailing);
    ASSERT_EQ(r.trivia_lines.size(), 2u);
    EXPECT_TRUE(r.trivia_lines[1].statement_bound);
    EXPECT_EQ(dump_diagnostics(r.diagnostics), "5:0 6 trailing comment is not a comment in mermaid.js");
}

TEST(FlowchartReader, FrontMatterIsSkippedAndKept) {
    const char* text = "---\ntitle: Flow\n---\ngraph LR\nA";
    FlowchartParseResult r = read_flowchart(text, read_front_matter(text).line_offset(), "Other");
    EXPECT_EQ(r.front_matter, "title: Flow\n");
    EXPECT_EQ(dump_spans(r.statement_keys), "1=@prologue 2=@config:title@@prologue 3=@prologue! 4=@header 5=A");
    EXPECT_EQ(dump_graph(r.graph), "A[A]0");
    EXPECT_EQ(r.graph.title, "Other");
}

TEST(FlowchartReader, StyleDeclarationWithoutANameIsReported) {
    struct Case {
        const char* statement;
        const char* diagnostics;
    };
    // Commas separate declarations, so "9,5,5" breaks into the value 9 and two pieces without a
    // name, of which the first is reported. Spaces do not split, and commas inside parentheses do
    // not either, which keeps rgb(1,2,3) whole.
    const Case cases[] = {
        {"style A stroke-dasharray: 9,5,5", "3:0 1 a style declaration without a name and ':' is not read: 5"},
        {"style A stroke-dasharray: 9 5 5", ""},
        {"style A fill:red,:blue", "3:0 1 a style declaration without a name and ':' is not read: :blue"},
        {"style A fill:rgb(1,2,3)", ""},
        {"classDef dash stroke-dasharray:4,2", "3:0 1 a style declaration without a name and ':' is not read: 2"},
        {"linkStyle 0 stroke-dasharray:4,2", "3:0 1 a style declaration without a name and ':' is not read: 2"},
        {"linkStyle default interpolate basis stroke:red,thick",
         "3:0 1 a style declaration without a name and ':' is not read: thick"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("graph\nA-->B\n") + c.statement + "\n";
        FlowchartParseResult r = read_flowchart(text, 0, "");
        EXPECT_EQ(dump_diagnostics(r.diagnostics), c.diagnostics) << c.statement;
    }
    // What has a name is still read.
    FlowchartParseResult r = read_flowchart("graph\nA\nstyle A stroke-dasharray: 9,5,5,fill:red\n", 0, "");
    ASSERT_EQ(r.extras.styles.size(), 1u);
    // A piece without a name is dropped by itself: the value before it and the named declaration
    // after it both stay.
    EXPECT_EQ(r.extras.styles[0].declarations,
              (std::vector<StyleDeclaration>{{"stroke-dasharray", "9"}, {"fill", "red"}}));
}

TEST(FlowchartReader, StyleClassAndLinkStyleRecords) {
    FlowchartParseResult r = read_flowchart(
        "graph\nA-->B\nstyle A fill:#f9f,stroke:#333;\nclassDef hot, cold fill:#f00\nclass A hot\nclass A hot\n"
        "linkStyle 0,1,2 interpolate basis stroke:#f00\nlinkStyle 0, 1 stroke:red\nlinkStyle 0,,3,x,-1 color:blue\n"
        "linkStyle Default stroke:red\nlinkStyle default interpolate linear\nA:::cold:::warm",
        0, "");
    const FlowchartExtras& x = r.extras;
    ASSERT_EQ(x.styles.size(), 1u);
    EXPECT_EQ(x.styles[0].text, "fill:#f9f,stroke:#333");
    EXPECT_EQ(x.styles[0].declarations.size(), 2u);
    ASSERT_EQ(x.class_defs.size(), 1u);
    EXPECT_EQ(x.class_defs[0].name, "hot");
    // The blank after the comma ends the list of names, so "cold" is not a second class here but
    // becomes part of the property. In "hot,cold", without a blank, both are names.
    EXPECT_EQ(x.class_defs[0].declarations, (std::vector<StyleDeclaration>{{"cold fill", "#f00"}}));
    // Classes are kept in order and with duplicates: two "class A hot" statements give hot twice,
    // then the ::: shorthand adds cold and warm. The shorthand makes no class assignment record,
    // hence two of those and not four.
    EXPECT_EQ(x.node_classes.at("A"), (std::vector<std::string>{"hot", "hot", "cold", "warm"}));
    EXPECT_EQ(x.class_assignments.size(), 2u);
    std::string links;
    for (const FlowchartLinkStyle& ls : x.link_styles) {
        // Prints index or "d", curve, text and statement number. In "0, 1 stroke:red" the blank
        // ends the index list, so the 1 goes into the text. In "0,,3,x,-1" the empty, non-numeric
        // and negative entries are skipped, which leaves 0 and 3.
        links += (ls.is_default ? std::string("d") : std::to_string(ls.index)) + ":" + ls.curve + ":" + ls.text + ":" +
                 std::to_string(ls.statement) + " ";
    }
    EXPECT_EQ(links,
              "0:basis:stroke:#f00:0 1:basis:stroke:#f00:0 2:basis:stroke:#f00:0 0::1 stroke:red:1 0::color:blue:2 "
              "3::color:blue:2 d:linear::4 ");
    // "Default" with a capital leaves no record but still takes number 3, so the last statement is
    // number 4 and the count is 5.
    EXPECT_EQ(x.link_style_count, 5u);
    // Edges 1, 2 and 3 do not exist: one warning per statement line.
    EXPECT_EQ(dump_diagnostics(r.diagnostics),
              "7:0 1 statement not fully read: linkStyle 0,1,2 interpolate basis stroke:#f00 | "
              "9:0 1 statement not fully read: linkStyle 0,,3,x,-1 color:blue");
}

struct ClickCase {
    const char* statement;
    const char* fields;  // link|target|callback|args|tooltip
    const char* diagnostics;
};

TEST(FlowchartReader, ClickStatements) {
    // A quoted string without href is a link, an unquoted word a callback. Keywords are
    // case-sensitive: HREF is read as a callback and the string after it as its tooltip. The
    // column of a warning is where reading stopped: in "click A call show(1" the open parenthesis
    // is character 18, the callback is kept and its arguments stay empty. A click on Z, which
    // names no node here, leaves A as it was.
    const ClickCase cases[] = {
        {"click A href \"/docs/a.html\" \"Open the page\" _blank", "/docs/a.html|_blank|||Open the page", ""},
        {"click A \"/docs\" \"tip\"", "/docs||||tip", ""},
        {"click A showDetails", "||showDetails||", ""},
        {"click A call showDetails()", "||showDetails||", ""},
        {"click A call show(1, 2) \"More\"", "||show|1, 2|More", ""},
        {"click A call show (1)", "||show |1|", ""},
        {"click A call show(1", "||show||", "3:18 1 statement not fully read: click A call show(1"},
        {"click A href page.html", "||||", "3:14 1 statement not fully read: click A href page.html"},
        {"click A href \"/a\" extra", "/a||||", "3:19 1 statement not fully read: click A href \"/a\" extra"},
        {"click A href \"/a\" \"open", "/a||||", "3:19 1 statement not fully read: click A href \"/a\" \"open"},
        {"click A call", "||||", ""},
        {"click A HREF \"/x\"", "||HREF||/x", ""},
        {"click A href \"javascript:alert(1)\"", "javascript:alert(1)||||", ""},
        {"click Z href \"/z\"", "||||", ""},
    };
    for (const ClickCase& c : cases) {
        FlowchartParseResult r = read_flowchart(std::string("graph\nA\n") + c.statement, 0, "");
        const DiagramNode* a = r.graph.find_node_by_name("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->link_url + "|" + a->link_target + "|" + a->callback_name + "|" + a->callback_args + "|" + a->link_tooltip,
                  c.fields)
            << c.statement;
        EXPECT_EQ(dump_diagnostics(r.diagnostics), c.diagnostics) << c.statement;
    }
}

TEST(FlowchartReader, MetadataKeptAsWritten) {
    FlowchartParseResult r = read_flowchart(
        "graph\nA e1@--> B\ne1@{ curve: basis }\nI@{ icon: 'fa:fa-user', form: circle, label: 'User' }\n"
        "J@{ icon: 'x', form: hexagon }\nP@{ img: 'pic.png', w: 60 }\nR@{ shape: rounded }",
        0, "");
    EXPECT_EQ(r.graph.edges[0].interpolate, "basis");
    EXPECT_EQ(r.extras.edge_metadata.at("e1"), "curve: basis");
    EXPECT_EQ(r.graph.find_node_by_name("e1"), nullptr);
    EXPECT_EQ(r.graph.find_node_by_name("I")->media->form, diagram::IconForm::Circle);
    // A form the reader does not know gives None, while the icon itself is kept.
    EXPECT_EQ(r.graph.find_node_by_name("J")->media->form, diagram::IconForm::None);
    const DiagramNode* p = r.graph.find_node_by_name("P");
    ASSERT_TRUE(p->media.has_value());
    EXPECT_EQ(p->media->source, "pic.png");
    EXPECT_EQ(p->media->is_icon, 0);
    EXPECT_EQ(r.extras.node_metadata.at("P"), "img: 'pic.png', w: 60");
    EXPECT_EQ(r.extras.node_shape_names.at("R"), "rounded");
    // Metadata that holds a shape and nothing else is stored as a shape name, not as metadata
    // text, so R appears in the first map and is absent from the second.
    EXPECT_EQ(r.extras.node_metadata.count("R"), 0u);
    EXPECT_EQ(dump_spans(r.statement_keys), "1=@header 2=@relation:0 3=@relation:0 4=I 5=J 6=P 7=R");
}

TEST(FlowchartReader, SubgraphDepthLimit) {
    std::string text = "graph\n";
    for (int i = 0; i < 33; ++i) text += "subgraph s" + std::to_string(i) + "\n";
    text += "X\nend\nY\n";
    for (int i = 0; i < 32; ++i) text += "end\n";
    FlowchartParseResult r = read_flowchart(text, 0, "");
    EXPECT_EQ(r.graph.subgraphs.size(), 32u);
    EXPECT_EQ(r.graph.find_node_by_name("X"), nullptr);
    const DiagramNode* y = r.graph.find_node_by_name("Y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(r.graph.subgraphs.back().members, std::vector<std::uint32_t>{y->id});
    EXPECT_EQ(dump_diagnostics(r.diagnostics), "34:1 2 subgraph nesting depth limit exceeded");
    EXPECT_EQ(r.diagnostics[0].end_line, 36);
    EXPECT_TRUE(flowchart_reading_ok(r));
}

TEST(FlowchartReader, EdgesOfOneStatementAreBounded) {
    // Builds a node group: prefix 'n' and count 3 give "n0 & n1 & n2".
    auto group = [](char prefix, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += (i ? " & " : "") + (prefix + std::to_string(i));
        return out;
    };
    struct Case {
        int sources, targets;
        std::size_t edges;
        bool partial;
    };
    // "A --> B" comes first and "C --> D" last: a product of 9998 edges leaves room for both.
    for (const Case c : {Case{2, 4999, 10000, false}, Case{201, 201, 10000, true}}) {
        SCOPED_TRACE(std::to_string(c.sources) + " x " + std::to_string(c.targets));
        const std::string text = "graph\nA --> B\n" + group('n', c.sources) + " --> " + group('m', c.targets) + "\nC --> D\n";
        const FlowchartParseResult r = read_flowchart(text, 0, "");
        // Nodes are not subject to the edge limit. Those of a cut product are kept, as is D, whose
        // edge is lost.
        EXPECT_EQ(r.graph.nodes.size(), static_cast<std::size_t>(c.sources + c.targets + 4));
        EXPECT_EQ(r.graph.edges.size(), c.edges);
        EXPECT_NE(r.graph.find_node_by_name("D"), nullptr);
        if (!c.partial) {
            EXPECT_EQ(dump_diagnostics(r.diagnostics), "");
            continue;
        }
        ASSERT_EQ(r.diagnostics.size(), 2u);
        EXPECT_EQ(r.diagnostics[0].line, 3);
        EXPECT_EQ(r.diagnostics[1].line, 4);
        EXPECT_EQ(r.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
        EXPECT_NE(r.diagnostics[0].message.find("10000 edges"), std::string::npos) << r.diagnostics[0].message;
    }
    // The limit holds for the whole chain, and is reported once.
    const FlowchartParseResult chain =
        read_flowchart("graph\n" + group('a', 100) + " --> " + group('b', 100) + " --> " + group('c', 100) + "\n", 0, "");
    // The first link fills the limit with 100 x 100 edges, so the second adds none. Its nodes are
    // still read, which gives 300.
    EXPECT_EQ(chain.graph.edges.size(), 10000u);
    EXPECT_EQ(chain.graph.nodes.size(), 300u);
    EXPECT_EQ(chain.diagnostics.size(), 1u);
}

// Statements that each stay below the limit share it: the statement that
// reaches it and every later one that loses edges say so, once each.
TEST(FlowchartReader, EdgesOfTheWholeDiagramAreBounded) {
    auto group = [](char prefix, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += (i ? " & " : "") + (prefix + std::to_string(i));
        return out;
    };
    const std::string product = group('a', 60) + " --> " + group('b', 60) + "\n";
    struct Case {
        int statements;
        std::size_t edges;
        std::vector<std::int32_t> warned_lines;
    };
    // The last line, "C --> D", loses its edge once the limit is reached.
    for (const Case& c : {Case{2, 7201, {}}, Case{3, 10000, {4, 5}}, Case{5, 10000, {4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.statements);
        std::string text = "graph\n";
        for (int i = 0; i < c.statements; ++i) text += product;
        text += "C --> D\n";
        const FlowchartParseResult r = read_flowchart(text, 0, "");
        EXPECT_EQ(r.graph.edges.size(), c.edges);
        // Repeated products name the same nodes, so the count stays at 60 + 60 plus C and D,
        // however many statements there are.
        EXPECT_EQ(r.graph.nodes.size(), 122u);
        std::vector<std::int32_t> warned;
        for (const ParseError& d : r.diagnostics) {
            EXPECT_EQ(d.kind, ParseErrorKind::PartiallyRead);
            EXPECT_NE(d.message.find("10000 edges"), std::string::npos) << d.message;
            warned.push_back(d.line);
        }
        EXPECT_EQ(warned, c.warned_lines);
    }
}

}  // namespace
}  // namespace diagram::parser::flowchart

namespace diagram::parser::flowchart {
namespace {

// Random statements made of flowchart fragments: every reading ends, and
// every diagnostic and span points at a line of the text.
TEST(FlowchartReader, NoiseNeverBreaksTheReader) {
    const char* pieces[] = {"A", "B", " ", "-->", "--", "-.", "==", "|x|", "[", "]", "(", ")", "{", "}", "\"", "'",
                            "@{", "@", ":::", "&", ";", "\n", "\r", "%%", "%%{", "subgraph", "end", "style", "click",
                            "class", "classDef", "linkStyle", "direction", "LR", "accDescr", "accTitle", ":", "<", ">",
                            "/", "\\", "x", "o", "~~~", ",", "`", "#", "\xC3\xA9", "\xE2\x80\x83", "interpolate "};
    const std::size_t n = sizeof(pieces) / sizeof(pieces[0]);
    // The fixed seed makes a failure repeatable, and the text printed with it shows the input.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 400; ++round) {
        // Odd rounds start with a header, even ones without, so both entries into the reader meet
        // the noise.
        std::string text = round % 2 ? "flowchart TD\n" : "";
        for (int i = 0; i < 60; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short periods, so the lowest eight are
            // shifted out before the remainder picks a piece.
            text += pieces[(seed >> 8) % n];
        }
        FlowchartParseResult r = read_flowchart(text, 0, "");
        // Counts '\n' and '\r' separately, so a \r\n pair counts twice. The result is an upper
        // bound for the line numbers, which is enough for the checks below.
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r')) + 1;
        for (const ParseError& d : r.diagnostics) {
            EXPECT_GE(d.line, 1) << text;
            EXPECT_LE(d.line, lines) << text;
        }
        for (const text::StatementSpan& s : r.statement_keys.spans) {
            EXPECT_LE(s.first_line, s.last_line) << text;
            EXPECT_LE(s.last_line, lines) << text;
        }
        for (const DiagramEdge& e : r.graph.edges) {
            EXPECT_NE(r.graph.find_node(e.from), nullptr);
            EXPECT_NE(r.graph.find_node(e.to), nullptr);
        }
    }
}

// Same statements, same lines, whichever line end the text uses.
TEST(FlowchartReader, LineEndsOfEveryKind) {
    const std::string text =
        "---\ntitle: Flow\n---\ngraph LR\n%% note\nA[Start] --> B{Ask}\nsubgraph S\n  C\nend\n"
        "B -- yes --> C\nstyle A fill:red\nclick A call f() extra\nA B C\nD[\"quoted\"]\n"
        "E[\"one\n  two\"] -->|\"three\nfour\"| F[\"`five\nsix`\"]\n";
    // Joins graph, spans, diagnostics, front matter and line map into one string, so a shift of a
    // single line number is seen. The line map is sorted first to be independent of its iteration
    // order.
    auto dump = [](const std::string& t) {
        const FlowchartParseResult r = read_flowchart(t, read_front_matter(t).line_offset(), "");
        std::string out = dump_graph(r.graph) + "\n" + dump_spans(r.statement_keys) + "\n" +
                          dump_diagnostics(r.diagnostics) + "\n" + r.front_matter;
        std::vector<std::pair<int, std::string>> lines(r.element_lines.begin(), r.element_lines.end());
        std::sort(lines.begin(), lines.end());
        for (const auto& [line, name] : lines) out += " " + std::to_string(line) + "=" + name;
        return out;
    };
    const std::string want = dump(text);
    // Makes sure the reference holds the front matter key and the label of two lines. Without
    // this, the comparisons below would also pass if these were missing from every reading.
    EXPECT_NE(want.find("2=@config:title"), std::string::npos) << want;
    EXPECT_NE(want.find("E[one\ntwo]"), std::string::npos) << want;
    for (std::string_view end : diagram::testing::kLineEnds) {
        // The failure message gives the character code of the line end, since the line end itself
        // would be invisible in the output.
        EXPECT_EQ(dump(diagram::testing::with_line_end(text, end)), want) << int(end.back());
    }
}

// Inputs whose reading once took time growing with the square of their
// size, at a small scale: the reading itself must not change.
TEST(FlowchartReader, ManyUnclosedShapesAndStatementsOnOneLine) {
    std::string shapes = "flowchart TD\n";
    // The same node with an unclosed flag shape on 300 lines: B is one node with label x, but each
    // line brings its own diagnostic.
    for (int i = 0; i < 300; ++i) shapes += "B>x\n";
    const FlowchartParseResult unclosed = read_flowchart(shapes, 0, "");
    EXPECT_EQ(dump_graph(unclosed.graph), "B[x]7");
    EXPECT_EQ(unclosed.diagnostics.size(), 300u);

    std::string one_line = "flowchart TD\n";
    for (int i = 0; i < 300; ++i) one_line += "n" + std::to_string(i) + ";";
    // Comes after 300 statements on the same line. The nodes named here exist by then, so the
    // count stays at 300 and one edge is added.
    one_line += "n0 --> n1; click n2 call f()\n";
    const FlowchartParseResult many = read_flowchart(one_line, 0, "");
    EXPECT_EQ(many.graph.nodes.size(), 300u);
    EXPECT_EQ(many.graph.edges.size(), 1u);
    EXPECT_TRUE(many.diagnostics.empty()) << dump_diagnostics(many.diagnostics);

    std::string clicks = "flowchart TD\nA\n";
    for (int i = 0; i < 300; ++i) clicks += "click A call f() x\n";
    const FlowchartParseResult partly = read_flowchart(clicks, 0, "");
    ASSERT_EQ(partly.diagnostics.size(), 300u);
    EXPECT_EQ(partly.diagnostics.back().line, 302);
}

}  // namespace
}  // namespace diagram::parser::flowchart
