/*
 * Checks how C4 macro calls are split into arguments, how those fill elements, boundaries and
 * relationships, and how the text after the call is judged. Much of it is tables of cases run in a
 * loop, with the case's text or name as the failure message so that a failing row can be found.
 * The plantuml flag switches between two sets of quoting, escape, comment and argument order
 * rules, so a change to one must leave the rows of the other passing.
 */
#include "diagram/c4/c4_arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
using Args = std::vector<c4::MacroArgument>;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

// A positional argument is one with an empty name, and the tables compare whole arguments, name
// included.
c4::MacroArgument pos(std::string value) { return {"", std::move(value)}; }
c4::MacroArgument named(std::string name, std::string value) { return {std::move(name), std::move(value)}; }

// Empty parentheses give no arguments, but a single comma gives two empty ones. A call that is
// never closed gives none at all, while a quote that is never closed is kept as plain text.
TEST(C4Arguments, Splitting) {
    struct Case {
        const char* text;
        bool plantuml;
        Args expected;
    };
    // Several texts appear under both flags to show where the rules part. Blanks inside quotes are
    // trimmed without the flag and kept with it; "<U+0022>" is decoded only with it, and "#35;"
    // only without it. A named argument needs an unquoted "$", a name without blanks and "=", so
    // "$my tag=x" and the quoted "$descr=x" stay positional. Commas inside quotes or nested
    // parentheses do not split.
    const Case cases[] = {
        {"Person()", false, {}},
        {"Person( )", false, {}},
        {"Person(,)", false, {pos(""), pos("")}},
        {"Person(a,)", false, {pos("a"), pos("")}},
        {"Person(a, b", false, {}},  // not closed
        {"Person(a, \"x, (y)\")", false, {pos("a"), pos("x, (y)")}},
        {"Person(a, 'x, y')", true, {pos("a"), pos("x, y")}},
        {"Person(\"abc\"x)", false, {pos("abcx")}},
        {"Person(\"abc\" )", false, {pos("abc")}},
        {"Person(\"  padded  \")", false, {pos("padded")}},
        {"Person(\"  padded  \")", true, {pos("  padded  ")}},
        {"Person(\"a\\nb\", \"c\\\"d\", \"e\\qf\")", true, {pos("a\nb"), pos("c\"d"), pos("e\\qf")}},
        {"Person(a<br/>b<br>c)", false, {pos("a\nb\nc")}},
        {"Person(a<BR>b)", false, {pos("a<BR>b")}},
        {"Person(say <U+0022>hi<U+0022>)", true, {pos("say \"hi\"")}},
        {"Person(say <U+0022>hi<U+0022>)", false, {pos("say <U+0022>hi<U+0022>")}},
        {"Person(a #35; b)", false, {pos("a # b")}},
        {"Person(a #35; b)", true, {pos("a #35; b")}},
        {"Person(a, $descr = x)", false, {pos("a"), named("descr", "x")}},
        {"Person(a, $descr=\"x, y\")", false, {pos("a"), named("descr", "x, y")}},
        {"Person(a, $my tag=x)", false, {pos("a"), pos("$my tag=x")}},
        {"Person(a, \"$descr=x\")", false, {pos("a"), pos("$descr=x")}},
        {"Person(a, f(\"x\", y))", false, {pos("a"), pos("f(\"x\", y)")}},
        {"Person(\"unclosed)", false, {pos("\"unclosed")}},
        {"Person", false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::macro_arguments(c.text, c.plantuml), c.expected) << c.text;
    // The offset is that of the closing parenthesis itself: "Rel(" fills 0 to 3 and "a, b" fills 4
    // to 7, so ")" is at 8.
    EXPECT_EQ(c4::split_macro_arguments("Rel(a, b) x", false).close_paren, 8u);
    EXPECT_EQ(c4::split_macro_arguments("Rel(a, b", false).close_paren, std::string_view::npos);
}

TEST(C4Arguments, ValuesAndNames) {
    // "descr" comes twice on purpose: the first value must be the one found.
    const Args args{pos("a"), named("descr", "d"), pos("b"), named("descr", "later")};
    EXPECT_EQ(c4::positional_values(args), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c4::named_argument_value(args, "descr"), "d");
    // Positional arguments have empty names, so an empty name finds the first of them.
    EXPECT_EQ(c4::named_argument_value(args, ""), "a");
    EXPECT_EQ(c4::named_argument_value(args, "link"), "");
    EXPECT_EQ(c4::macro_field_by_name("baseShape"), c4::MacroField::BaseShape);
    // Field names are matched exactly, so a capital letter is enough to miss.
    EXPECT_FALSE(c4::macro_field_by_name("Techn"));
    EXPECT_TRUE(c4::is_reader_named_argument("alias"));
    EXPECT_FALSE(c4::parse_named_argument_prefix("$=x"));
    EXPECT_FALSE(c4::parse_named_argument_prefix("descr=x"));
    // The second member is where the value starts, after the blanks around "=": "$ descr =" fills
    // 0 to 8, the tab is at 9 and "x" at 10.
    EXPECT_EQ(c4::parse_named_argument_prefix("$ descr =\tx")->second, 10u);
}

// The same position means different fields for different kinds. A system starts with the
// description, while a container or component starts with the technology. With the flag, a system
// can also take a type, stored in techn, and a base shape.
TEST(C4Arguments, ElementsTakeTheirFamilyOrder) {
    struct Case {
        const char* name;
        C4ElementKind kind;
        bool plantuml;
        std::vector<std::string> rest;
        std::string techn, descr, sprite, tags, link, base_shape;
        bool understood;
    };
    // Values beyond the last field are ignored when empty and make the call fail otherwise. A
    // person takes four without the flag, so a fifth "" passes and a fifth "x" fails. The queue
    // row fails because "round" has no field to go to.
    const Case cases[] = {
        {"Mermaid system", C4ElementKind::System, false, {"d", "s", "t1 + t2", "l"}, "", "d", "s", "t1+t2", "l", "", true},
        {"Mermaid container", C4ElementKind::Container, false, {"java", "d"}, "java", "d", "", "", "", "", true},
        {"PlantUML system with type and base shape", C4ElementKind::System, true, {"d", "", "", "", "ty", "round"},
         "ty", "d", "", "", "", "round", true},
        {"PlantUML queue has no base shape", C4ElementKind::SystemQueue, true, {"d", "", "", "", "ty", "round"}, "ty",
         "d", "", "", "", "", false},
        {"PlantUML component", C4ElementKind::Component, true, {"go", "d", "", "", "", "b"}, "go", "d", "", "", "", "b",
         true},
        {"surplus empty value ignored", C4ElementKind::Person, false, {"d", "", "", "", ""}, "", "d", "", "", "", "", true},
        {"surplus value fails after setting the rest", C4ElementKind::Person, false, {"d", "s", "t", "l", "x"}, "",
         "d", "s", "t", "l", "", false},
    };
    for (const Case& c : cases) {
        c4::C4Element e;
        // The kind has to be set first, since it selects the argument order.
        e.kind = c.kind;
        EXPECT_EQ(c4::apply_element_arguments(c.rest, {}, c.plantuml, e), c.understood) << c.name;
        // The fields are checked for failing rows too, because the values that did fit must still
        // be stored.
        EXPECT_EQ(e.techn, c.techn) << c.name;
        EXPECT_EQ(e.descr, c.descr) << c.name;
        EXPECT_EQ(e.sprite, c.sprite) << c.name;
        EXPECT_EQ(e.tags, c.tags) << c.name;
        EXPECT_EQ(e.link, c.link) << c.name;
        EXPECT_EQ(e.base_shape, c.base_shape) << c.name;
    }
}

TEST(C4Arguments, NamedArgumentsOverridePositions) {
    c4::C4Element e;
    e.kind = C4ElementKind::Person;
    // The named description must replace the positional one. "alias" is accepted here without any
    // effect on the checked fields.
    const Args args{named("descr", "named"), named("link", "javascript:alert(1)"), named("alias", "ignored")};
    EXPECT_TRUE(c4::apply_element_arguments(std::vector<std::string>{"positional"}, args, false, e));
    EXPECT_EQ(e.descr, "named");
    EXPECT_EQ(e.link, "javascript:alert(1)");  // kept as written; consumers check links
    // An unknown name fails the call even when there is nothing else to apply.
    EXPECT_FALSE(c4::apply_element_arguments({}, Args{named("Techn", "x")}, false, e));

    c4::C4Boundary node;
    node.kind = C4BoundaryKind::DeploymentNode;
    // A deployment node reads its technology before its description, and a named base shape does
    // not make the call fail.
    EXPECT_TRUE(c4::apply_boundary_arguments(std::vector<std::string>{"k8s", "d"}, Args{named("baseShape", "x")}, false, node));
    EXPECT_EQ(node.techn, "k8s");
    EXPECT_EQ(node.descr, "d");
    c4::C4Boundary system;
    system.kind = C4BoundaryKind::System;
    // With the flag, a system boundary starts with the tags and has the description third.
    EXPECT_TRUE(c4::apply_boundary_arguments(std::vector<std::string>{"t", "l", "d"}, {}, true, system));
    EXPECT_EQ(system.tags, "t");
    EXPECT_EQ(system.descr, "d");
    // Without the flag the first position is the type, and the named type still wins over it. The
    // boundary from the previous call is used again.
    EXPECT_TRUE(c4::apply_boundary_arguments(std::vector<std::string>{"ty"}, Args{named("type", "named")}, false, system));
    EXPECT_EQ(system.type, "named");
}

TEST(C4Arguments, RelationshipsAndIndexes) {
    c4::C4Relationship r;
    // "calls" must replace the positional "uses", while the other two positions keep their values.
    EXPECT_TRUE(c4::apply_relationship_arguments(std::vector<std::string>{"uses", "https", "d"},
                                                 Args{named("label", "calls"), named("index", "SetIndex(5)")}, r));
    EXPECT_EQ(r.label, "calls");
    EXPECT_EQ(r.techn, "https");
    EXPECT_EQ(r.descr, "d");
    // ASSERT stops the test here; going on would read an empty optional.
    ASSERT_TRUE(r.index_macro);
    EXPECT_EQ(r.index_macro->kind, c4::C4IndexMacroKind::SetIndex);
    EXPECT_EQ(r.index_macro->value, 5);
    // SetIndex(5) names no offset, so it falls back to 1.
    EXPECT_EQ(r.index_macro->offset, 1);

    struct Case {
        const char* text;
        bool ok;
    };
    // A plain index must be above 0. The macro forms are also held to their argument counts:
    // LastIndex takes none, two are too many for Index, and three are too many for SetIndex.
    for (const Case& c : {Case{"0", false}, {"-2", false}, {"3", true}, {"Index()", true}, {"Index(1, 2)", false},
                          {"LastIndex()", true}, {"LastIndex(1)", false}, {"SetIndex(1, 2, 3)", false}, {"x", false}}) {
        c4::C4Relationship fresh;
        EXPECT_EQ(c4::parse_relationship_index(c.text, fresh), c.ok) << c.text;
        // Each row starts from a fresh relationship, so comparing with a default one shows that a
        // rejected index changed nothing.
        if (!c.ok) EXPECT_EQ(fresh, c4::C4Relationship{}) << c.text;
    }
    c4::C4Relationship indexed;
    ASSERT_TRUE(c4::parse_relationship_index("Index()", indexed));
    EXPECT_EQ(indexed.index_macro->kind, c4::C4IndexMacroKind::Index);
    // Index() without an argument counts as 1.
    EXPECT_EQ(indexed.index_macro->value, 1);

    c4::C4Relationship bad;
    EXPECT_FALSE(c4::apply_relationship_arguments({}, Args{named("index", "0")}, bad));
    // Arguments are applied in order, so the unknown "bogus" ends the call before "index" can
    // store 4.
    EXPECT_FALSE(c4::apply_relationship_arguments({}, Args{named("bogus", "x"), named("index", "4")}, bad));
    EXPECT_EQ(bad.index, 0);  // a failed argument stops before the index
}

TEST(C4Arguments, TagLists) {
    // Blanks around "+" and at the ends go away, but empty entries stay: "a+" keeps its last "+"
    // and " a ++ b" becomes "a++b".
    const std::pair<const char*, const char*> cases[] = {{"a + b +c", "a+b+c"}, {"a+", "a+"}, {"+a", "+a"}, {"", ""},
                                                         {" a ++ b", "a++b"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(c4::normalize_tag_list(in), out) << in;
}

// The tail is what follows the closing parenthesis: perhaps a block, perhaps a comment, and
// anything else is junk that makes it unclean.
TEST(C4Arguments, TextAfterTheCall) {
    struct Case {
        const char* text;
        bool plantuml;
        c4::MacroBlock block;
        bool clean;
        std::string_view comment;
        std::size_t junk;
    };
    // A lone "{" opens a block, and "{}" is an empty one even with a blank inside. "%%" starts a
    // comment without the flag, "'" or "/'" with it. Junk offsets count from the start of the
    // whole text: in "B(a, b) x {" the "x" is at 8, and in "B(a, b) { y" the "y" is at 10.
    const Case cases[] = {
        {"B(a, b)", false, c4::MacroBlock::none, true, "", 0},
        {"B(a, b) { %% open", false, c4::MacroBlock::opens, true, "open", 0},
        {"B(a, b) {'open", true, c4::MacroBlock::opens, true, "open", 0},
        {"B(a, b) { /' open '/", true, c4::MacroBlock::opens, true, "open", 0},
        {"B(a, b) { /' open '/ x", true, c4::MacroBlock::opens, false, "", 0},
        {"B(a, b) {}", false, c4::MacroBlock::empty, true, "", 0},
        {"B(a, b) { }", false, c4::MacroBlock::empty, true, "", 0},
        {"B(a, b) x {", false, c4::MacroBlock::none, false, "", 8},
        {"B(a, b) { y", false, c4::MacroBlock::opens, false, "", 10},
        {"B(a, b", false, c4::MacroBlock::none, false, "", 0},
        {"B(a, b) %% note", false, c4::MacroBlock::none, true, "note", 8},
    };
    for (const Case& c : cases) {
        const c4::MacroTail tail = c4::macro_call_tail(c.text, c.plantuml);
        EXPECT_EQ(tail.block, c.block) << c.text;
        EXPECT_EQ(tail.clean, c.clean) << c.text;
        EXPECT_EQ(tail.comment, c.comment) << c.text;
        // The offset is compared only for unclean rows, so its value in a clean row has no effect.
        if (!c.clean) EXPECT_EQ(tail.junk_offset, c.junk) << c.text;
    }
    EXPECT_EQ(c4::macro_call_junk_offset("B(a, b) x", false), 8u);
    EXPECT_EQ(c4::macro_call_junk_offset("B(a, b) {", false), std::nullopt);
    // Text without an opening parenthesis is not a call, so no junk is reported, whereas a call
    // left open reports offset 0.
    EXPECT_EQ(c4::macro_call_junk_offset("B x", false), std::nullopt);
    EXPECT_EQ(c4::macro_call_junk_offset("B(x", false), 0u);
}

}  // namespace
