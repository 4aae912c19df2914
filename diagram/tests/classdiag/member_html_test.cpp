/*
 * Checks how class member lines are cleaned of unknown tags, normalised as markdown, parsed and
 * written back. The raw text goes through sanitize_member_html and normalize_member_markdown,
 * parse_member_line gives a structured or raw member, and mermaid_member_text turns that member
 * into a line again.
 */
#include "diagram/classdiag/member_html.hpp"

#include "diagram/classdiag/class_member_text.hpp"
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"

#include <gtest/gtest.h>

namespace diagram::classdiag {
namespace {

TEST(MemberHtml, SanitisedAsDrawn) {
    struct Case {
        const char* written;
        const char* drawn;
    };
    // An unknown tag is removed, even when unclosed as in "Foo<Bar", while a "<" followed by a
    // blank or a digit stays as text.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"List<int> items", "List items"},
        {"Map<K, V>", "Map"},
        {"<b>bold</b> x", "<b>bold</b> x"},
        {"<B>loud</B>", "<B>loud</B>"},
        {"a < b", "a < b"},
        {"a <3", "a <3"},
        {"x<!-- gone -->y", "xy"},
        {"Foo<Bar", "Foo"},
        {"<br/>next", "<br/>next"},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitize_member_html(c.written), c.drawn) << c.written;
    EXPECT_FALSE(member_html_changes("same", "same"));
    EXPECT_TRUE(member_html_changes("List<int> items", "List items"));
}

// The shortcut past the markdown reading only takes text it keeps.
TEST(MemberHtml, PlainTextNeedsNoMarkdownReading) {
    // The full canonical reading runs beside the shortcut here, so a text wrongly accepted as
    // plain would show up as a difference.
    for (const char* text : {"name", "foo(a, b)", "List", "x: z", "a b c"}) {
        EXPECT_TRUE(is_plain_member_text(text)) << text;
        EXPECT_EQ(normalize_member_markdown(text), mermaid::canonical_class_label(text)) << text;
    }
    for (const char* text : {"__init__", "1. x", "a  b", " a", "*x*", "a~b~", "www.example"}) EXPECT_FALSE(is_plain_member_text(text)) << text;
}

// Member lines of a body keep the sanitised text, read with the Mermaid rules.
TEST(MemberHtml, MemberLinesKeepTheDrawnText) {
    // std::get throws when the parser chose another kind of member, so these lines also check the
    // choice between structured and raw.
    const auto field = std::get<structure::ClassMemberStructured>(parse_member_line("+List<int> items"));
    EXPECT_EQ(field.type, "List");
    EXPECT_EQ(field.name, "items");
    const auto generic = std::get<structure::ClassMemberStructured>(parse_member_line("-List~int~ items$"));
    EXPECT_EQ(generic.type, "List~int~");
    EXPECT_TRUE(generic.is_static);
    const auto raw = std::get<structure::ClassMemberRaw>(parse_member_line("+(x)"));
    EXPECT_EQ(raw.text, "+(x)");
}

// A member as kept reads back the same from its written line.
TEST(MemberHtml, KeptMembersReadBackFromTheirLines) {
    const char* const lines[] = {
        "+String name",  "-List~int~ items$", "count: int",   "String name : x", "+someMethod(int id) List~int~",
        "abstractMethod()*", "staticMethod()$", "foo(x) [int]", "(x)",             "{static} foo",
        "a < b",         "__init__()",        "x$ y",         "+x \\$",         "run()* int",
        "#items: List~T~", "a #35; b",        "*emph*",       "+",                "foo(",
    };
    for (const char* line : lines) {
        const structure::ClassMember kept = parse_member_line(line);
        const std::string written = mermaid_member_text(kept);
        // Members are compared, not lines, because the writer may spell a member differently from
        // its source as long as it parses to an equal value.
        EXPECT_EQ(parse_member_line(written), kept) << line << " written as " << written;
    }
}

}  // namespace
}  // namespace diagram::classdiag
