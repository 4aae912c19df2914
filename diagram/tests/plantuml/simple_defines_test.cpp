/*
 * Covers constant !if blocks, which are resolved by blanking lines in the text, and simple
 * defines, which are put into the labels of a finished graph. parse_simple_define reads one line,
 * build_definition_scopes records as JSON how many defines stand before an element, and the
 * substitution uses that count so that an element sees just the defines written above it. An
 * element without a usable count sees them all, so recording and substitution must count the same
 * directives as simple defines.
 */
#include "diagram/plantuml/simple_defines.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;

// Gives number=text; for each kept line, numbered from 1 in the input. It also checks the fields
// that are the same for all kept lines, so the tables need no columns for them.
std::string kept_of(const pu::ConditionalBlocksResult& r) {
    std::string out;
    for (const auto& k : r.kept_lines) {
        out += std::to_string(k.line) + "=" + k.text + ";";
        EXPECT_EQ(k.kind, 2);
        EXPECT_EQ(k.dialect, diagram::text::Dialect::plantuml);
        EXPECT_FALSE(k.statement_bound);
    }
    return out;
}

TEST(ConditionalBlocks, ResolvedTexts) {
    struct Case {
        std::string_view text;
        std::string_view out;
        std::string_view kept;
    };
    const Case cases[] = {
        {"!if 0\na\n!else\nb\n!endif\n", "\n\n\nb\n\n", "1=!if 0;2=a;3=!else;5=!endif;"},
        {"  !if (( 1 ))\na\n\n!endif", "\na\n\n", "1=  !if (( 1 ));4=!endif;"},
        {"!if 0\n\nx\n!endif\n", "\n\n\n\n", "1=!if 0;3=x;4=!endif;"},
        // A nested block inside a false branch stays off, its !else too.
        {"!if 0\n!if 1\na\n!else\nb\n!endif\n!endif\nc\n", "\n\n\n\n\n\n\nc\n",
         "1=!if 0;2=!if 1;3=a;4=!else;5=b;6=!endif;7=!endif;"},
        {"!if 1\na\n!elseif 1\nb\n!else\nc\n!endif\n", "\na\n\n\n\n\n\n",
         "1=!if 1;3=!elseif 1;4=b;5=!else;6=c;7=!endif;"},
        {"!if 0\na\n!elseif 1\nb\n!endif\n", "\n\n\nb\n\n", "1=!if 0;2=a;3=!elseif 1;5=!endif;"},
        {"!if 1\r\na\r\n!endif\r\n", "\na\r\n\n", "1=!if 1\r;3=!endif\r;"},
    };
    for (const Case& c : cases) {
        const auto r = pu::resolve_conditional_blocks(c.text);
        // The result is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, c.out) << c.text;
        EXPECT_EQ(kept_of(*r), c.kept) << c.text;
    }
}

// There is no partial result: in the third row the first block could be resolved, but the !ifdef
// after it makes the whole text come back without one. The same goes for conditions other than 0
// or 1, text after !else or !endif, a branch after !else, a missing or stray !endif, and an !if
// inside a block comment.
TEST(ConditionalBlocks, TextsLeftAlone) {
    const std::string_view cases[] = {
        "",
        "a\n!else\n!endif\n",
        "!if 0\na\n!endif\n!ifdef X\n!endif\n",
        "!if X\n!endif\n",
        "!if 2\n!endif\n",
        "!if\n!endif\n",
        "!if(1)\n!endif\n",
        "!if 1\n!endif ' done\n",
        "!if 1\n!else x\n!endif\n",
        "!if 1\n!else\n!else\n!endif\n",
        "!if 1\n!else\n!elseif 1\n!endif\n",
        "!if 1\na\n",
        "!endif\n",
        "/'\n!if 1\n'/\n",
        "!while 1\n",
        "a !if 1\n",
    };
    for (std::string_view text : cases) EXPECT_FALSE(pu::resolve_conditional_blocks(text)) << text;
}

// Blanks around the value are dropped and spaces inside it stay, as in a  b. A parameter list, a
// missing value, or a tab, quote or hyphen in the value makes the define not simple; letters
// outside ASCII are fine. The keyword must be lower case and stand as a whole word.
TEST(SimpleDefines, Lines) {
    struct Case {
        std::string_view line;
        bool simple;
        std::string_view name;
        std::string_view value;
    };
    const Case cases[] = {
        {"!define PRIMARY Main Service", true, "PRIMARY", "Main Service"},
        {"   !define\tX  a  b  ", true, "X", "a  b"},
        {"!define N_1 \xc3\xa9t\xc3\xa9", true, "N_1", "\xc3\xa9t\xc3\xa9"},
        {"!define X", false, "", ""},
        {"!define F(a) a", false, "", ""},
        {"!define X a\tb", false, "", ""},
        {"!define X \"a\"", false, "", ""},
        {"!define X a-b", false, "", ""},
        {"!DEFINE X a", false, "", ""},
        {"!definelong X a", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto d = pu::parse_simple_define(c.line);
        ASSERT_EQ(d.has_value(), c.simple) << c.line;
        // A refused line has no name or value to compare.
        if (!d) continue;
        EXPECT_EQ(d->name, c.name);
        EXPECT_EQ(d->value, c.value);
    }
}

// Makes a span of a single line. closing marks the line that ends a block, like the second B in
// the next test.
diagram::text::StatementSpan span(int line, std::string key, bool closing = false) {
    diagram::text::StatementSpan s;
    s.first_line = line;
    s.last_line = line;
    s.key = std::move(key);
    s.closes_block = closing;
    return s;
}

TEST(DefinitionScopes, RecordsElementsAndTitleBeforeTheLastDefine) {
    diagram::text::StatementKeyMap keys;
    keys.spans = {span(1, "@title"), span(2, "A"),           span(3, "@directive:d2"), span(4, "@relation:0"),
                  span(5, "B"),      span(6, "B", true),     span(7, "@directive:d1"), span(10, "@directive:d3"),
                  span(12, "C")};
    // d1 is no simple define: d2 and d3 are the first and second.
    const std::vector<std::string> directives{"skinparam x y", "!define X one", "!define Y two"};
    EXPECT_EQ(pu::build_definition_scopes(keys, directives), R"({"@title":0,"A":0,"B":1})");

    // With no simple define there is nothing to count, and the result is an empty string rather
    // than an empty object.
    EXPECT_EQ(pu::build_definition_scopes(keys, {"skinparam x y"}), "");
    // Statements after the last define see every define and are not recorded.
    diagram::text::StatementKeyMap early;
    early.spans = {span(1, "@directive:d1"), span(2, "A")};
    EXPECT_EQ(pu::build_definition_scopes(early, {"!define X y"}), "");
    // A define whose statement is not in the text records nothing.
    diagram::text::StatementKeyMap unplaced;
    unplaced.spans = {span(2, "A")};
    EXPECT_EQ(pu::build_definition_scopes(unplaced, {"!define X y"}), "");
}

// The JSON library throws by default when it writes a string that is not valid UTF-8, as the byte
// in this key is. The key has to come before the define, or it would not be recorded and the case
// would not arise.
TEST(DefinitionScopes, InvalidUtf8KeysDoNotThrow) {
    diagram::text::StatementKeyMap keys;
    keys.spans = {span(1, "A\xff"), span(2, "@directive:d1")};
    std::string scopes;
    EXPECT_NO_THROW(scopes = pu::build_definition_scopes(keys, {"!define X y"}));
    EXPECT_FALSE(scopes.empty());
    // With exceptions turned off, parse returns a discarded value for bad JSON, which shows up
    // here as a failed check.
    EXPECT_FALSE(nlohmann::json::parse(scopes, nullptr, false).is_discarded());
}

// A count of n makes the first n defines visible, and the last visible one of a name wins. So b,
// with 1, gets first for X and keeps Y, while a key without an entry gets second and why.
TEST(DefineSubstitution, Labels) {
    const std::vector<std::string> lines{"!define X first", "!define X second", "!define Y why"};
    std::vector<pu::SimpleDefine> defines;
    for (const auto& l : lines) defines.push_back(*pu::parse_simple_define(l));
    // The count of c is a string and is not used. Read as 2 it would leave Y alone; the expected
    // why shows that c sees all three defines.
    const nlohmann::json scopes = nlohmann::json::parse(R"({"a":0,"b":1,"c":"2"})");
    // A discarded value stands for scopes that could not be read; it hides no define.
    const nlohmann::json invalid = nlohmann::json::parse("{", nullptr, false);
    struct Case {
        const nlohmann::json* scope;
        std::string key;
        std::string label;
        std::string expected;
    };
    // Names are replaced as whole words. Brackets, commas and full stops end a word, but digits,
    // underscores and bytes outside ASCII continue it, so X1, _X and an X followed by an accented
    // letter stay.
    const Case cases[] = {
        {&scopes, "a", "X and Y", "X and Y"},
        {&scopes, "b", "X and Y", "first and Y"},
        {&scopes, "c", "X and Y", "second and why"},
        {&scopes, "other", "(X),Y.", "(second),why."},
        {&scopes, "other", "X1 _X X\xc3\xa9 XX", "X1 _X X\xc3\xa9 XX"},
        {&invalid, "a", "X", "second"},
        {&scopes, "other", "", ""},
    };
    for (const Case& c : cases) {
        // The substitution changes the label in place, so it works on a copy of the row's text.
        std::string label = c.label;
        pu::substitute_defines({defines, *c.scope}, label, c.key);
        EXPECT_EQ(label, c.expected) << c.key << " " << c.label;
    }
}

// The one define has three kinds of target here: elements with a count of 0, which must not
// change, one with a count of 1, and a group with no entry at all.
TEST(DefineSubstitution, Graph) {
    diagram::DiagramGraph graph;
    graph.title = "T X";
    diagram::DiagramNode a;
    a.id = 1;
    a.name = "a";
    a.label = "X";
    diagram::DiagramNode at;
    at.id = 2;
    // A name that begins with @ has a backslash before it in the scopes, which keeps it apart from
    // reserved keys such as @title.
    at.name = "@b";
    at.label = "X";
    graph.nodes.push_back(std::move(a));
    graph.nodes.push_back(std::move(at));
    diagram::DiagramEdge known;
    known.from = 1;
    known.label = "X";
    diagram::DiagramEdge unknown;
    // No node has this id, so the edge has no source whose count could be looked up.
    unknown.from = 9;
    unknown.label = "X";
    graph.edges.push_back(std::move(known));
    graph.edges.push_back(std::move(unknown));
    diagram::DiagramSubgraph group;
    group.name = "g";
    group.label = "X";
    graph.subgraphs.push_back(std::move(group));
    // The lists were filled by hand, so the indexes are built before the graph is used.
    graph.rebuild_indexes();

    pu::apply_simple_defines(graph, {"!define X v"}, R"({"a":0,"\\@b":1,"@title":0})");
    EXPECT_EQ(graph.nodes[0].label, "X");
    EXPECT_EQ(graph.nodes[1].label, "v");
    // Neither edge changes: this one starts at a, whose count is 0, and the next at an unknown
    // node.
    EXPECT_EQ(graph.edges[0].label, "X");
    EXPECT_EQ(graph.edges[1].label, "X");
    EXPECT_EQ(graph.subgraphs[0].label, "v");
    EXPECT_EQ(graph.title, "T X");

    diagram::DiagramGraph plain;
    plain.title = "X";
    // A skinparam line is no define even though it has a name and a value, and empty scopes are
    // accepted.
    pu::apply_simple_defines(plain, {"skinparam X v"}, "");
    EXPECT_EQ(plain.title, "X");
}

}  // namespace
