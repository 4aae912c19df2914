/*
 * Checks the text helpers around the C4 model: containment lookups, label and table text, tag
 * lists, macro text clean-up and element references. The tests are independent and mostly compare
 * one call with an exact string. References are covered in both directions: read_element_reference
 * turns text into a name and a kind, element_reference_length measures one inside a longer line,
 * and endpoint_reference_text writes one for an alias in the model.
 */
#include "diagram/c4/c4_texts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace c4 = diagram::c4;
using structure::C4ElementKind;

TEST(C4Containment, AncestorWalksEndOnCycles) {
    // One chain, a to b to c, and one loop between x and y. The walk for x must notice the loop,
    // or it would never return.
    const c4::C4ParentMap parents{{"a", "b"}, {"b", "c"}, {"x", "y"}, {"y", "x"}};
    EXPECT_TRUE(c4::alias_in_set_or_ancestors("a", {"c"}, parents));
    // The alias itself counts, not just its ancestors.
    EXPECT_TRUE(c4::alias_in_set_or_ancestors("a", {"a"}, parents));
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("a", {"z"}, parents));
    // An empty alias matches nothing, even when the set contains an empty string.
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("", {""}, parents));
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("x", {"z"}, parents));  // the cycle ends the walk

    c4::C4Boundary b;
    b.alias = "outer";
    // An entry with an empty list is not a child; one name in either map is enough.
    EXPECT_FALSE(c4::boundary_has_children(b, {{"outer", {}}}, {}));
    EXPECT_TRUE(c4::boundary_has_children(b, {{"outer", {}}}, {{"outer", {"inner"}}}));
    EXPECT_TRUE(c4::boundary_has_children(b, {{"outer", {"e"}}}, {}));
}

TEST(C4Texts, PropertyTables) {
    struct Case {
        const char* name;
        c4::C4Properties table;
        std::string expected;
    };
    // With a header, rows use plain bars. Without one, the second cell of a row is marked as a
    // heading cell, and only that one: the third in "empty middle cell" stays plain. Empty cells
    // at the end of a row are cut and an inner one is kept as blanks. A header alone gives no text
    // at all.
    const Case cases[] = {
        {"header without rows", {{"P", "V"}, {}}, ""},
        {"header and row", {{"P", "V"}, {{"a", "b"}}}, "|= P |= V |\n| a | b |"},
        {"row without header", {{}, {{"a", "b"}}}, "| a |= b |"},
        {"empty middle cell", {{}, {{"a", "", "c"}}}, "| a |=   | c |"},
        {"trailing empty cells", {{"P"}, {{"a", "b", "", ""}}}, "|= P |\n| a | b |"},
        {"all-empty header", {{"", ""}, {{"a"}}}, "|\n| a |"},
        {"empty row", {{}, {{}}}, "|   |"},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::property_table_text(c.table), c.expected) << c.name;
}

TEST(C4Texts, RelationshipLabels) {
    c4::C4Relationship r;
    r.label = "A\nB";
    r.techn = "T";
    r.descr = "D";
    // Each line of the label gets its own pair of bold markers, since a pair does not reach across
    // a line break. The technology follows in small italics, and an empty line sets off the
    // description.
    EXPECT_EQ(c4::relationship_label_text(r), "**A**\n**B**\n//<size:12>[T]</size>//\n\nD");
    c4::C4Relationship only_description;
    only_description.descr = "D";
    // With nothing above it, the description starts at once, without the empty line.
    EXPECT_EQ(c4::relationship_label_text(only_description), "D");
    c4::C4Relationship with_table;
    with_table.label = "\nx";
    with_table.properties = {{}, {{"k"}}};
    // The empty first line of the label is dropped, and the table follows on the next line.
    EXPECT_EQ(c4::relationship_label_text(with_table), "**x**\n| k |");
    // A blank label draws nothing; blanks around a line stay outside the
    // bold markers.
    const struct {
        const char* label;
        const char* expected;
    } blanks[] = {{" ", ""}, {"\t \n", ""}, {" uses ", "**uses**"}, {"a\n \nb", "**a**\n\n**b**"}};
    // In the last case the blank line between a and b survives as an empty line without markers.
    for (const auto& c : blanks) {
        c4::C4Relationship blank;
        blank.label = c.label;
        EXPECT_EQ(c4::relationship_label_text(blank), c.expected) << c.label;
    }
}

TEST(C4Texts, BoundaryTypeLabels) {
    const auto label = [](structure::C4BoundaryKind kind, std::string techn, std::string type) {
        c4::C4Boundary b;
        b.kind = kind;
        b.techn = std::move(techn);
        b.type = std::move(type);
        // Starts with some text to show that the function appends and does not overwrite.
        std::string text = "> ";
        c4::append_boundary_type_label(text, b);
        return text;
    };
    // The technology wins over the type here; the next two checks fall back to the type and then
    // to the name of the kind.
    EXPECT_EQ(label(structure::C4BoundaryKind::DeploymentNode, "T", "ty"), "> [T]");
    EXPECT_EQ(label(structure::C4BoundaryKind::Generic, "", "ty"), "> [ty]");
    EXPECT_EQ(label(structure::C4BoundaryKind::System, "", ""), "> [System]");
    // A kind value without a name appends nothing, not even empty brackets.
    EXPECT_EQ(label(static_cast<structure::C4BoundaryKind>(8), "", ""), "> ");
}

TEST(C4Texts, TagListsAndTagStylesInUse) {
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(c4::split_tag_list(""), Parts{});
    EXPECT_EQ(c4::split_tag_list("a+"), Parts{"a"});
    // An empty part between two plus signs is kept, while a plus sign at the end adds none.
    EXPECT_EQ(c4::split_tag_list("a++b"), (Parts{"a", "", "b"}));
    EXPECT_TRUE(c4::tag_list_contains("a+b", "b"));
    // Follows from the split: an empty list has no parts, so not even an empty name is in it.
    EXPECT_FALSE(c4::tag_list_contains("", ""));

    c4::C4DiagramModel model;
    model.elements.emplace_back().tags = "hot";
    model.boundaries.emplace_back().tags = "zone";
    model.boundaries.emplace_back().tags = "rack";
    model.boundaries.back().kind = structure::C4BoundaryKind::DeploymentNode;
    model.relationships.emplace_back().tags = "async";
    const auto in_use = [&](std::string name, c4::C4TagScope scope) {
        c4::C4TagStyle style;
        style.name = std::move(name);
        style.scope = scope;
        return c4::tag_style_in_use(model, style);
    };
    EXPECT_TRUE(in_use("hot", c4::C4TagScope::element));
    EXPECT_TRUE(in_use("rack", c4::C4TagScope::element));  // deployment nodes count as elements
    EXPECT_FALSE(in_use("zone", c4::C4TagScope::element));
    EXPECT_TRUE(in_use("zone", c4::C4TagScope::boundary));
    EXPECT_TRUE(in_use("async", c4::C4TagScope::rel));
    // A tag counts only in its own scope: hot is used by an element, which does not make a
    // relationship style of that name used.
    EXPECT_FALSE(in_use("hot", c4::C4TagScope::rel));
}

TEST(C4Texts, MacroTextNormalisation) {
    EXPECT_EQ(c4::normalize_macro_text("a<br/>b<br>c", false), "a\nb\nc");
    // The flag selects which escapes are decoded. With true, <U+0022> becomes a quote while break
    // tags and #quot; stay as they are; with false it is the other way round.
    EXPECT_EQ(c4::normalize_macro_text("a<BR/>b", true), "a<BR/>b");
    EXPECT_EQ(c4::normalize_macro_text("<U+0022>#quot;", true), "\"#quot;");
    EXPECT_EQ(c4::normalize_macro_text("<U+0022>#quot;", false), "<U+0022>\"");
}

TEST(C4Texts, ElementReferences) {
    struct Case {
        const char* text;
        bool quoted;
        std::optional<std::pair<std::string, C4ElementKind>> expected;
    };
    // The brackets decide the kind and blanks inside them are trimmed. Quoted names are accepted
    // only when the flag allows them. A bare name may contain a dot but not start with one, and
    // brackets that are empty, blank or hold another closing bracket are refused.
    const Case cases[] = {
        {"[ my comp ]", false, std::pair{std::string("my comp"), C4ElementKind::DescriptionComponent}},
        {"(use)", false, std::pair{std::string("use"), C4ElementKind::UseCase}},
        {":user:", false, std::pair{std::string("user"), C4ElementKind::Actor}},
        {"\"my api\"", true, std::pair{std::string("my api"), C4ElementKind::Interface}},
        {"\"my api\"", false, std::nullopt},
        {"api.v2", false, std::pair{std::string("api.v2"), C4ElementKind::Interface}},
        {".api", false, std::nullopt},
        {"[]", false, std::nullopt},
        {"[a]b]", false, std::nullopt},
        {"[  ]", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::read_element_reference(c.text, c.quoted), c.expected) << c.text;

    // Offsets into this line: the bracketed name starts at 0, the arrow at 6, (c) at 9, the quoted
    // q at 13 and the bare name at 17.
    const std::string_view line = "[a b] -> (c) \"q\" name_1.x";
    EXPECT_EQ(c4::element_reference_length(line, 0, false), 5u);
    EXPECT_EQ(c4::element_reference_length(line, 9, false), 3u);
    EXPECT_EQ(c4::element_reference_length(line, 13, false), 0u);
    EXPECT_EQ(c4::element_reference_length(line, 13, true), 3u);
    // The length covers name_1 and stops before the dot, although read_element_reference accepts a
    // dot inside a bare name.
    EXPECT_EQ(c4::element_reference_length(line, 17, false), 6u);
    EXPECT_EQ(c4::element_reference_length(line, 6, false), 0u);
    // An offset past the end gives 0 and so does a bracket that is never closed, so callers can
    // treat 0 as "no reference here".
    EXPECT_EQ(c4::element_reference_length(line, 99, false), 0u);
    EXPECT_EQ(c4::element_reference_length("[open", 0, false), 0u);
}

TEST(C4Texts, EndpointReferences) {
    c4::C4DiagramModel model;
    const auto add = [&](std::string alias, C4ElementKind kind) {
        c4::C4Element& e = model.elements.emplace_back();
        e.alias = std::move(alias);
        e.kind = kind;
    };
    add("c", C4ElementKind::DescriptionComponent);
    add("u", C4ElementKind::UseCase);
    add("a", C4ElementKind::Actor);
    add("api.v1", C4ElementKind::Interface);
    add("my api", C4ElementKind::Interface);
    add("s", C4ElementKind::System);
    // Each kind gets its own marks. An interface is quoted only when its alias needs it, as the
    // blank in "my api" does, and an alias that is not in the model comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {{"c", "[c]"},       {"u", "(u)"},
                                                         {"a", ":a:"},       {"api.v1", "api.v1"},
                                                         {"my api", "\"my api\""}, {"s", "s"}, {"none", "none"}};
    for (const auto& [alias, text] : cases) EXPECT_EQ(c4::endpoint_reference_text(model, alias), text) << alias;
}

}  // namespace
