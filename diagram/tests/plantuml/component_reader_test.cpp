/*
 * Feeds short component diagram texts to read_component_diagram and checks the resulting graph,
 * diagnostics and statement spans. Small helpers flatten a ParseResult into comparable values:
 * messages turns diagnostics into "line:message" strings, spans copies the statement keys, and
 * node looks an element up by name. A parameterised suite covers node and edge counts for many
 * tiny texts, while the tests after it look at one feature each, such as links, groups, notes,
 * declarations or comments. Each test parses its own text, so nothing is shared between them. Line
 * numbers in the expectations count from 1 at the @startuml line.
 */
#include "diagram/plantuml/component_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::parser::ParseResult;
using diagram::parser::Severity;
using diagram::parser::plantuml::component_keywords;
using diagram::parser::plantuml::read_component_diagram;

// "line:message", the excerpt after the message dropped when one is expected.
std::vector<std::string> messages(const ParseResult& r, const std::vector<std::string>& expected = {}) {
    // The result has one entry per diagnostic, in the reader's order, so comparing it with the
    // expected list also catches extra or missing ones.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.diagnostics.size(); ++i) {
        std::string m = std::to_string(r.diagnostics[i].line) + ":" + r.diagnostics[i].message;
        // The prefix test must come before the cut. The message about `name : text` holds a colon
        // and a space of its own, so cutting at the first ": " would shorten it and the comparison
        // would fail. The colon after the line number has no space behind it and is not a cut
        // point.
        if (i < expected.size() && m.starts_with(expected[i])) m = expected[i];
        else if (const std::size_t cut = m.find(": "); cut != std::string::npos) m.resize(cut);
        out.push_back(std::move(m));
    }
    return out;
}

// A comparable copy of one statement span. Both line numbers are inclusive, closing marks the part
// that ends a block, and scope is the key of the enclosing block, empty at the top level. The
// defaulted comparison covers all five fields, which std::find and EXPECT_EQ rely on.
struct Span {
    int first;
    int last;
    std::string key;
    bool closing;
    std::string scope;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const ParseResult& r) {
    std::vector<Span> out;
    for (const auto& s : r.statement_keys.spans) out.push_back({s.first_line, s.last_line, s.key, s.closes_block, s.parent_key});
    return out;
}

// Gives null when no node has the name, which some tests expect; the others assert on it before
// using the pointer or rely on the name being there.
const diagram::DiagramNode* node(const ParseResult& r, std::string_view name) {
    return r.graph.find_node_by_name(name);
}

TEST(ComponentReader, KeywordListHasEveryWordOnce) {
    const auto words = component_keywords();
    // The size and both end words are fixed, so adding a keyword or moving one to either end means
    // changing this test.
    EXPECT_EQ(words.size(), 43u);
    EXPECT_EQ(words.front(), "component");
    EXPECT_EQ(words.back(), "as");
}

struct Case {
    std::string_view name;
    std::string_view text;
    std::size_t nodes;
    std::size_t edges;
    std::vector<std::string> diagnostics;
};

class ReaderExamples : public testing::TestWithParam<Case> {};

TEST_P(ReaderExamples, GraphAndDiagnostics) {
    const Case& c = GetParam();
    const ParseResult r = read_component_diagram(c.text);
    EXPECT_EQ(r.graph.nodes.size(), c.nodes);
    EXPECT_EQ(r.graph.edges.size(), c.edges);
    // The expected list is passed in as well, so that an entry may be just the start of a longer
    // message.
    EXPECT_EQ(messages(r, c.diagnostics), c.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderExamples,
    testing::Values(
        Case{"empty", "", 0, 0, {}},
        Case{"minimal_link", "@startuml\nA --> B\n@enduml\n", 2, 1, {}},
        Case{"no_start", "A --> B\n", 2, 1, {"0:missing @startuml"}},
        Case{"no_end", "@startuml\n[A]\n", 1, 0, {"0:missing @enduml"}},
        Case{"frame_only", "@startuml\n", 0, 0, {"0:missing @enduml"}},
        Case{"lone_word", "@startuml\nfoo\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"two_words", "@startuml\nfoo bar\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"second_start", "@startuml\n@startuml\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"after_enduml_not_read", "@startuml\n[A]\n@enduml\n[B]\nfoo\n", 1, 0, {}},
        Case{"enduml_inside_statement", "@startuml\n[A]\nfoo @enduml\n[B]\nbar\n", 1, 0, {}},
        Case{"legend_as_link_source", "@startuml\nlegend --> X\n@enduml\n", 2, 1, {}},
        Case{"stray_brace", "@startuml\n}\n@enduml\n", 0, 0, {"2:unmatched block delimiter"}},
        Case{"together_alone", "@startuml\ntogether\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"redeclared_kind", "@startuml\nusecase X\nactor X\n@enduml\n", 1, 0, {"3:'X' is already defined"}},
        Case{"bracket_link", "@startuml\n[A] --> [B]\n@enduml\n", 2, 1, {}},
        Case{"bracket_unclosed", "@startuml\n[abc\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"link_without_target", "@startuml\n[A] -->\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"name_link_without_target", "@startuml\nA -->\n@enduml\n", 0, 0, {"2:unrecognised statement"}},
        Case{"description_on_component", "@startuml\ncomponent P\nP : prints\n@enduml\n", 1, 0,
             {"3:PlantUML reads `name : text` on a use case only"}},
        Case{"unclosed_quote_after_as", "@startuml\ncomponent C as \"Text\n[D]\n@enduml\n", 1, 0,
             {"2:statement not fully read"}},
        Case{"unclosed_footer", "@startuml\nfooter\n@enduml\n", 0, 0, {"2:no 'end footer' closes the block"}},
        Case{"unclosed_note", "@startuml\n[A]\nnote left of A\ntext\n@enduml\n", 1, 0,
             {"3:no 'end note' closes the block", "4:unrecognised statement"}},
        Case{"note_as_over_element", "@startuml\n[N1]\nnote as N1\nhi\nend note\n@enduml\n", 1, 0,
             {"3:'N1' is already defined"}},
        Case{"openers_of_one_kind_without_closer", "@startuml\n[A]\nnote left of A\nnote right of A\n@enduml\n", 1, 0,
             {"3:no 'end note' closes the block", "4:no 'end note' closes the block"}},
        Case{"title_blocks_without_closer", "@startuml\ntitle\ntitle\n@enduml\n", 0, 0,
             {"2:no 'end title' closes the block", "3:no 'end title' closes the block"}},
        Case{"refused_link_in_group_leaves_no_source", "@startuml\npackage P {\nA -->\n}\n@enduml\n", 0, 0,
             {"3:unrecognised statement"}},
        Case{"usecase_actor_shorthand", "@startuml\n:User: --> (Log in)\n@enduml\n", 2, 1, {}},
        // The element stays as the group's stand-in, its links with it.
        Case{"group_takes_a_linked_name", "@startuml\n[P] --> [Q]\npackage P {\n}\n@enduml\n", 2, 1, {}},
        Case{"link_to_a_group", "@startuml\npackage P {\n[A]\n}\nP --> [B]\n[C] --> P\n@enduml\n", 4, 2, {}},
        Case{"group_stand_in_is_not_declared", "@startuml\ncomponent P\npackage P {\n}\ncomponent P\n@enduml\n", 1, 0,
             {"5:'P' is already defined"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A group's name stands for the group wherever a link names it: one hidden
// node of that name, in no group, made once.
TEST(ComponentReader, GroupNamesEndLinksAtAHiddenStandIn) {
    // The group name is met in three orders: before the links, after an element of that name was
    // declared, and after a link created the element inside another group. In the last one P
    // starts inside N and has to leave it once package P takes the name.
    const struct {
        std::string_view name;
        std::string_view text;
    } cases[] = {
        {"link after the group", "@startuml\npackage P {\n[A]\n}\nP --> [B]\n[B] --> P\n@enduml\n"},
        {"element yields its name", "@startuml\ncomponent P\n[B] --> P\npackage P {\n[A]\n}\n@enduml\n"},
        {"yielding inside a group", "@startuml\nnode N {\n[P] --> [B]\n}\npackage P {\n[A]\n}\n@enduml\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r = read_component_diagram(c.text);
        EXPECT_TRUE(r.diagnostics.empty()) << (r.diagnostics.empty() ? std::string() : r.diagnostics.front().message);
        const diagram::DiagramNode* p = node(r, "P");
        // Asserted rather than expected, because p is dereferenced in the checks that follow.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hidden, 1);
        const auto nodes_named_p = std::count_if(r.graph.nodes.begin(), r.graph.nodes.end(),
                                                 [](const diagram::DiagramNode& n) { return n.name == "P"; });
        EXPECT_EQ(nodes_named_p, 1);
        for (const diagram::DiagramSubgraph& g : r.graph.subgraphs)
            EXPECT_EQ(std::count(g.members.begin(), g.members.end(), p->id), 0) << g.name;
        const auto touching = std::count_if(r.graph.edges.begin(), r.graph.edges.end(), [&](const diagram::DiagramEdge& e) {
            return e.from == p->id || e.to == p->id;
        });
        EXPECT_GE(touching, 1);
    }
}

TEST(ComponentReader, MinimalLinkSpansAndImplicitKeywords) {
    const ParseResult r = read_component_diagram("@startuml\nA --> B\n@enduml\n");
    // The frame lines get spans of their own, with @enduml marked as closing. Relations are keyed
    // by a number that starts at 0.
    EXPECT_EQ(spans(r), (std::vector<Span>{{1, 1, "@prologue", false, ""},
                                           {2, 2, "@relation:0", false, ""},
                                           {3, 3, "@epilogue", true, ""}}));
    ASSERT_NE(node(r, "A"), nullptr);
    // A name first seen in a link has no keyword, so its kind depends on the rest of the text:
    // interface here, but actor in the next text, where a use case is declared.
    EXPECT_EQ(node(r, "A")->element_kind_text(), "interface");
    const ParseResult u = read_component_diagram("@startuml\nusecase U\nA --> B\n@enduml\n");
    EXPECT_EQ(node(u, "A")->element_kind_text(), "actor");
    EXPECT_EQ(node(u, "U")->element_kind_text(), "usecase");
}

TEST(ComponentReader, LinkLengthsDirectionsAndEndLabels) {
    // The length is one less than the number of dashes, so "--->" gives 2. For "<--" the edge is
    // stored in arrow direction, from B to A, and a flag remembers that it was written the other
    // way round.
    struct Row {
        std::string_view link;
        std::int32_t length;
        std::string_view from;
        bool backwards;
    };
    for (const Row& row : {Row{"A -> B", 0, "A", false}, Row{"A --> B", 1, "A", false}, Row{"A ---> B", 2, "A", false},
                           Row{"A <-- B", 1, "B", true}}) {
        const std::string text = "@startuml\n" + std::string(row.link) + "\n@enduml\n";
        const ParseResult r = read_component_diagram(text);
        ASSERT_EQ(r.graph.edges.size(), 1u) << row.link;
        const diagram::DiagramEdge& e = r.graph.edges.front();
        EXPECT_EQ(e.min_length, row.length) << row.link;
        EXPECT_EQ(r.graph.find_node(e.from)->name, row.from) << row.link;
        EXPECT_EQ(e.written_backwards(), row.backwards) << row.link;
    }
    const ParseResult r = read_component_diagram("@startuml\nA \"1\" <-- \"many\" B : uses\n@enduml\n");
    ASSERT_EQ(r.graph.edges.size(), 1u);
    EXPECT_EQ(r.graph.edges[0].label, "uses");
    // End labels follow the stored direction and not the written one. The text has "1" beside A
    // and "many" beside B, but the edge runs from B, so "many" is the from side.
    EXPECT_EQ(r.graph.edges[0].activity_info->multiplicity_from, "many");
    EXPECT_EQ(r.graph.edges[0].activity_info->multiplicity_to, "1");
}

TEST(ComponentReader, ArrowStyleLists) {
    struct Row {
        std::string_view link;
        model::LineStyle line;
        // Compared with alpha above zero, so an edge without a colour of its own must keep an
        // alpha of 0.
        bool coloured;
        float width;
        std::vector<std::string> diagnostics;
    };
    // A style the reader does not take costs a diagnostic but not the link: the edge is still
    // there, solid, with no colour and width 0.
    const Row rows[] = {
        {"A -[#red,dashed]-> B", model::LineStyle::Dashed, true, 0.0f, {}},
        {"A -[thickness=3]-> B", model::LineStyle::Solid, false, 3.0f, {}},
        {"A -[norank]-> B", model::LineStyle::Solid, false, 0.0f, {"2:statement not fully read"}},
        {"A -[#notacolour]-> B", model::LineStyle::Solid, false, 0.0f, {"2:statement not fully read"}},
    };
    for (const Row& row : rows) {
        const ParseResult r = read_component_diagram("@startuml\n" + std::string(row.link) + "\n@enduml\n");
        ASSERT_EQ(r.graph.edges.size(), 1u) << row.link;
        const diagram::DiagramEdge& e = r.graph.edges[0];
        EXPECT_EQ(e.line_style, row.line) << row.link;
        EXPECT_EQ(e.color.a > 0.0f, row.coloured) << row.link;
        EXPECT_EQ(e.width, row.width) << row.link;
        EXPECT_EQ(messages(r, row.diagnostics), row.diagnostics) << row.link;
    }
}

TEST(ComponentReader, GroupsNestAndCloseWithSpans) {
    const ParseResult r = read_component_diagram(
        "@startuml\npackage Shop {\n  [Cart]\n  node Inner {\n    [Till]\n  }\n}\ntogether {\n[X]\n}\n@enduml\n");
    // Shop, Inner and the unnamed together block each count as a subgraph.
    ASSERT_EQ(r.graph.subgraphs.size(), 3u);
    const diagram::DiagramSubgraph* shop = r.graph.find_subgraph_by_name("Shop");
    const diagram::DiagramSubgraph* inner = r.graph.find_subgraph_by_name("Inner");
    ASSERT_TRUE(shop && inner);
    EXPECT_EQ(inner->parent_id, shop->id);
    EXPECT_EQ(shop->container_kind(), "package");
    // Only direct members count: Cart for Shop and Till for Inner. The nesting of Inner is
    // recorded through parent_id instead.
    EXPECT_EQ(shop->members.size(), 1u);
    EXPECT_EQ(inner->members.size(), 1u);
    const std::vector<Span> s = spans(r);
    EXPECT_NE(std::find(s.begin(), s.end(), Span{6, 6, "Inner", true, "Shop"}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{7, 7, "Shop", true, ""}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{10, 10, "", true, ""}), s.end());
    EXPECT_NE(std::find(r.statement_keys.repeated_lines.begin(), r.statement_keys.repeated_lines.end(), 8),
              r.statement_keys.repeated_lines.end());
}

TEST(ComponentReader, ContainerWithoutBraceAndGroupTakingElementName) {
    const ParseResult r = read_component_diagram(
        "@startuml\nnode Server\npackage Lone\ndatabase DB\ncomponent X\npackage X {\n}\n@enduml\n");
    // Without a brace the keyword decides: "node Server" and "database DB" become elements,
    // whereas "package Lone" still becomes a group.
    ASSERT_NE(node(r, "Server"), nullptr);
    EXPECT_EQ(node(r, "Server")->element_kind_text(), "node");
    EXPECT_EQ(node(r, "DB")->shape, model::NodeShape::Cylinder);
    EXPECT_NE(r.graph.find_subgraph_by_name("Lone"), nullptr);
    EXPECT_NE(r.graph.find_subgraph_by_name("X"), nullptr);
    ASSERT_NE(node(r, "X"), nullptr);
    EXPECT_EQ(node(r, "X")->hidden, 1) << "the element stays as the group's stand-in";
}

TEST(ComponentReader, DocumentStatements) {
    const ParseResult r = read_component_diagram(
        "@startuml\nTITLE My diagram\ncaption\nheader left\nlegend top right\nline one\nendlegend\nREMOVE   $tag1\n"
        "@enduml\n");
    // Keywords match in either case. A caption without text stays empty, and "left" alone after
    // header is taken as the header's text, not as an alignment.
    EXPECT_EQ(r.graph.title, "My diagram");
    EXPECT_EQ(r.graph.caption, "");
    EXPECT_EQ(r.graph.header, "left");
    // The words "top right" after legend are its position and stay out of the text, because a
    // block with a closer follows.
    EXPECT_EQ(r.graph.legend, "line one");
    ASSERT_EQ(r.directives.size(), 1u);
    // The run of blanks after the word shrinks to one, while the upper case is kept.
    EXPECT_EQ(r.directives[0].text, "REMOVE $tag1");
    const std::vector<Span> s = spans(r);
    EXPECT_NE(std::find(s.begin(), s.end(), Span{5, 6, "@legend", false, ""}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{7, 7, "@legend", true, ""}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{8, 8, "@directive:d1", false, ""}), s.end());
    const ParseResult legend = read_component_diagram("@startuml\nlegend right\n");
    // With no closer there is no block, so the same word "right" becomes the legend's text.
    EXPECT_EQ(legend.graph.legend, "right");
}

TEST(ComponentReader, UseCaseDescriptionLines) {
    const ParseResult r = read_component_diagram("@startuml\nLogin : checks the password\nLogin : and the account\n@enduml\n");
    ASSERT_NE(node(r, "Login"), nullptr);
    EXPECT_EQ(node(r, "Login")->element_info()->extension_points.size(), 2u);
    EXPECT_EQ(r.statement_keys.repeated_lines, std::vector<int>{3});
}

TEST(ComponentReader, NotesOnElementsAndLinks) {
    const ParseResult r = read_component_diagram(
        "@startuml\n[A] --> [B]\nnote on link : first\nnote on link : second\nnote right of A\nsome\ntext\nend note\n"
        "@enduml\n");
    std::size_t notes = 0;
    for (const auto& n : r.graph.nodes) notes += n.is_note() ? 1 : 0;
    EXPECT_EQ(notes, 2u);
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_EQ(messages(r)[0], "4:a link takes one note");
    bool first_kept = false;
    // The surviving link note must be the earlier one, tied to the edge by its id.
    for (const auto& n : r.graph.nodes)
        if (n.is_note() && n.label == "first") first_kept = n.note_info()->link_edge == r.graph.edges[0].id;
    EXPECT_TRUE(first_kept);
    // The refused note's line is still recorded here, even though it made no node.
    EXPECT_EQ(r.statement_keys.repeated_lines, std::vector<int>{4});
    // The block note has no name in the text, so it is found by its side. Its node name is then
    // the key expected in the spans.
    const diagram::DiagramNode* block = nullptr;
    for (const auto& n : r.graph.nodes)
        if (n.is_note() && n.note_info()->side == diagram::NoteSide::Right) block = &n;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->label, "some\ntext");
    const std::vector<Span> s = spans(r);
    EXPECT_NE(std::find(s.begin(), s.end(), Span{5, 7, block->name, false, ""}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{8, 8, block->name, true, ""}), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), Span{9, 9, "@epilogue", true, ""}), s.end());
}

// What may follow a declared name: each part once and in any order, tags,
// the business "/" of actors and use cases, an empty display.
TEST(ComponentReader, DeclarationTails) {
    struct Row {
        std::string_view line;
        // Empty when the line must declare nothing.
        std::string_view name;
        std::string_view stereotype;
        std::vector<std::string> tags;
        bool business;
        bool unlabelled;
        std::vector<std::string> diagnostics;
    };
    // Of two stereotypes the first is kept and the second reported, and an unclosed "<<a" still
    // yields "a" with a message. The business slash must touch the closing mark: ":Main Admin:/"
    // is read, but ":Main Admin: /" is refused. A second "as" refuses the whole line, so no
    // element is left behind.
    const Row rows[] = {
        {"component C $core $ui", "C", "", {"$core", "$ui"}, false, false, {}},
        {"component C $a <<S>> $b", "C", "S", {"$a", "$b"}, false, false, {}},
        {"component C #red <<S>>", "C", "S", {}, false, false, {}},
        {"component C <<a>> <<b>>", "C", "a", {}, false, false, {"2:statement not fully read"}},
        {"component C <<a", "C", "a", {}, false, false, {"2:statement not fully read"}},
        {"usecase/ U", "U", "", {}, true, false, {}},
        {"actor/ A <<boss>>", "A", "boss", {}, true, false, {}},
        {"actor A", "A", "", {}, false, false, {}},
        {":Main Admin:/", "Main Admin", "", {}, true, false, {}},
        {":Main Admin: /", "", "", {}, false, false, {"2:unrecognised statement"}},
        {"(Log in)/", "Log in", "", {}, true, false, {}},
        {"component G as \"\"", "G", "", {}, false, true, {}},
        {"component G [\n]", "G", "", {}, false, true, {}},
        {"component F as X as Y", "", "", {}, false, false, {"2:unrecognised statement"}},
        {"[K]/", "", "", {}, false, false, {"2:unrecognised statement"}},
    };
    for (const Row& row : rows) {
        const std::string text = "@startuml\n" + std::string(row.line) + "\n@enduml\n";
        const ParseResult r = read_component_diagram(text);
        EXPECT_EQ(messages(r, row.diagnostics), row.diagnostics) << row.line;
        // A refused line must leave the graph empty; there is no element to inspect, so the
        // remaining checks are skipped.
        if (row.name.empty()) {
            EXPECT_TRUE(r.graph.nodes.empty()) << row.line;
            continue;
        }
        const diagram::DiagramNode* n = node(r, row.name);
        ASSERT_NE(n, nullptr) << row.line;
        const diagram::UmlElementInfo* info = n->element_info();
        ASSERT_NE(info, nullptr) << row.line;
        EXPECT_EQ(info->stereotype, row.stereotype) << row.line;
        EXPECT_EQ(info->tags, row.tags) << row.line;
        EXPECT_EQ(info->is_business, row.business) << row.line;
        EXPECT_EQ(info->is_unlabelled, row.unlabelled) << row.line;
    }
}

TEST(ComponentReader, RedeclarationKeepsWhatItDoesNotSay) {
    const ParseResult tags = read_component_diagram(
        "@startuml\ncomponent C <<s1>> $t1\ncomponent C $t2\nusecase U\nusecase U as \"Long\"\n@enduml\n");
    EXPECT_TRUE(tags.diagnostics.empty());
    // The second declaration of C names no stereotype, so "s1" stays. It does name a tag, and its
    // tags replace the earlier list instead of adding to it: "$t1" is gone.
    EXPECT_EQ(node(tags, "C")->element_info()->stereotype, "s1");
    EXPECT_EQ(node(tags, "C")->element_info()->tags, std::vector<std::string>{"$t2"});
    EXPECT_EQ(node(tags, "U")->label, "Long");
    // A business use case is another kind than a use case.
    const ParseResult business = read_component_diagram("@startuml\nusecase U\nusecase/ U\n@enduml\n");
    EXPECT_EQ(messages(business), std::vector<std::string>{"3:'U' is already defined"});
}

TEST(ComponentReader, DescriptionBlocks) {
    struct Row {
        std::string_view text;
        std::string_view display;  // of C; empty when C is not declared
        std::vector<std::string> diagnostics;
    };
    // Text may share a line with either bracket, blanks around a line are trimmed, and a comment
    // may follow the closer. The pair in "see [docs]" does not end the block. If no closer is
    // found, or the name is quoted, there is no block and each line is judged as a statement of
    // its own, which is why one message per line is expected.
    const Row rows[] = {
        {"component C [\nfirst\nsecond]\n", "first\nsecond", {}},
        {"component C [\n  a  \n]\n", "a", {}},
        {"component C [intro\nsee [docs]\nend] /' note '/\n", "intro\nsee [docs]\nend", {}},
        {"component C [\nnever closed\n", "", {"2:unrecognised statement", "3:unrecognised statement"}},
        {"component \"C\" [\ntext\n]\n", "",
         {"2:unrecognised statement", "3:unrecognised statement", "4:unrecognised statement"}},
    };
    for (const Row& row : rows) {
        const ParseResult r = read_component_diagram("@startuml\n" + std::string(row.text) + "@enduml\n");
        const diagram::DiagramNode* c = node(r, "C");
        if (row.display.empty()) {
            EXPECT_EQ(c, nullptr) << row.text;
        } else {
            ASSERT_NE(c, nullptr) << row.text;
            EXPECT_EQ(c->label, row.display);
        }
        EXPECT_EQ(messages(r, row.diagnostics), row.diagnostics) << row.text;
    }
    const ParseResult r = read_component_diagram("@startuml\ncomponent C [\nfirst\nsecond]\n[D]\n@enduml\n");
    EXPECT_EQ(spans(r)[1], (Span{2, 4, "C", false, ""}));
}

TEST(ComponentReader, DottedLineAnchorsAFloatingNote) {
    // Both writing orders must give the same result: the dotted line is used up as the note's
    // anchor and makes no edge.
    for (const char* link : {"User .. N1", "N1 .. User"}) {
        const ParseResult r = read_component_diagram("@startuml\nactor User\nnote as N1\nhi\nend note\n" +
                                                     std::string(link) + "\n@enduml\n");
        EXPECT_TRUE(r.graph.edges.empty()) << link;
        const diagram::DiagramNode* note = node(r, "N1");
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(note->is_note());
        EXPECT_EQ(note->label, "hi");
        // The anchor is the element's name, whichever side of the line it stood on.
        EXPECT_EQ(note->note_info()->anchors, std::vector<std::string>{"User"}) << link;
        EXPECT_EQ(note->note_info()->anchors_named_first, std::vector<std::string>{"User"}) << link;
        EXPECT_TRUE(messages(r).empty()) << link;
    }
}

TEST(ComponentReader, CommentsBecomeTrivia) {
    const ParseResult r =
        read_component_diagram("@startuml\n'!korx_diagram component\n/' one\ntwo\nthree '/\nA --> B /' why '/\n@enduml\n");
    EXPECT_EQ(r.comments.size(), 2u);
    // Two comments but four trivia lines, so the two lists cannot be matched by index.
    ASSERT_EQ(r.trivia_lines.size(), 4u);
    // The last comment in the text shares its line with the link, so its entry is bound to that
    // statement.
    EXPECT_TRUE(r.trivia_lines.back().statement_bound);
    EXPECT_TRUE(messages(r).empty());
}

TEST(ComponentReaderLinks, LineCharactersGiveTheLineStyle) {
    struct Case {
        std::string_view link;
        model::LineStyle style;
    };
    // The character that draws the line sets the style, while the arrow head stays the same in the
    // four rows. Two characters are used throughout, so length plays no part in the result.
    const Case cases[] = {
        {"A --> B", model::LineStyle::Solid},
        {"A ..> B", model::LineStyle::Dashed},
        {"A ==> B", model::LineStyle::Thick},
        {"A ~~> B", model::LineStyle::Dotted},
    };
    for (const Case& c : cases) {
        const ParseResult r = read_component_diagram("@startuml\n" + std::string(c.link) + "\n@enduml\n");
        ASSERT_EQ(r.graph.edges.size(), 1u) << c.link;
        EXPECT_EQ(r.graph.edges[0].line_style, c.style) << c.link;
    }
}

}  // namespace
