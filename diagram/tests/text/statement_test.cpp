/*
 * Covers the statement value type and the keys that address statements. Statements are built from
 * text or lines, found by key through nested lists, copied, moved and stored in document parts.
 * Keys are built with escaping and parsed back, so names that contain the marker, the separator or
 * the escape character survive. Two trimming helpers for writer lines complete the set.
 */
#include "diagram/text/document_parts.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

using Lines = std::vector<std::string>;

TEST(MultilineStatement, SplitsAtLineFeeds) {
    struct Case {
        std::string_view text;
        std::string head;
        Lines continuation;
    };
    // A final line feed ends the last line and adds no empty one, but an empty line in the middle
    // is kept. Only line feeds split, so the carriage return stays in "a\r".
    const Case cases[] = {
        {"", "", {}},
        {"one", "one", {}},
        {"one\n", "one", {}},
        {"a\n\nc", "a", {"", "c"}},
        {"a\r\nb\n", "a\r", {"b"}},
    };
    for (const Case& c : cases) {
        Statement s = make_multiline_statement(2, "k", c.text);
        EXPECT_EQ(s.text, c.head) << c.text;
        EXPECT_EQ(s.continuation, c.continuation) << c.text;
        EXPECT_EQ(s.key, "k");
        EXPECT_TRUE(s.leading.empty());
    }
}

TEST(StatementFromLines, LastLineIsTheHeadAndEarlierLinesLead) {
    Statement s = make_statement_from_lines(6, "@member:A/x", {"first", "second", "third"});
    EXPECT_EQ(s.text, "third");
    EXPECT_EQ(s.key, "@member:A/x");
    ASSERT_EQ(s.leading.size(), 2u);
    EXPECT_EQ(s.leading[0].text, "first");
    EXPECT_EQ(s.leading[1].text, "second");
    // The leading lines take the kind and key of the head, so they remain tied to the same
    // statement.
    for (const Statement& l : s.leading) {
        EXPECT_EQ(l.kind, 6);
        EXPECT_EQ(l.key, "@member:A/x");
    }

    Statement single = make_statement_from_lines(1, "A", {"only"});
    EXPECT_EQ(single.text, "only");
    EXPECT_TRUE(single.leading.empty());

    // No lines still give a usable statement: the text is empty and the key is set.
    Statement none = make_statement_from_lines(1, "A", {});
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.key, "A");
}

TEST(FindStatementByKey, SearchesLeadingBeforeBodyAndReturnsTheFirst) {
    std::vector<Statement> list;
    // Three statements share the key "target", in leading, in body and later in the list, so the
    // text of the hit shows which one was reached first.
    Statement block(4, "outer", "namespace X {");
    block.opens_block = true;
    block.body.emplace_back(1, "target", "in body");
    block.leading.emplace_back(2, "target", "in leading");
    // Stores a copy, so changes to block after this point would not reach the list.
    list.push_back(block);
    list.emplace_back(1, "target", "later");

    // as_const selects the const overload; the plain calls below use the one that returns a
    // mutable pointer.
    const Statement* hit = find_statement_by_key(std::as_const(list), "target");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->text, "in leading");
    EXPECT_EQ(find_statement_by_key(list, "missing"), nullptr);

    Statement* mutable_hit = find_statement_by_key(list, "outer");
    ASSERT_NE(mutable_hit, nullptr);
    // The pointer leads into the list itself and not to a copy, so it must not be used once the
    // list has grown or been changed in size.
    mutable_hit->text = "changed";
    EXPECT_EQ(list[0].text, "changed");
}

TEST(StatementValue, CopyIsDeepAndMoveEmptiesTheSource) {
    Statement s(4, "A", "A {");
    s.opens_block = true;
    s.body.emplace_back(1, "b", "b");
    s.continuation = {"c"};
    Statement copy = s;
    copy.body[0].text = "changed";
    EXPECT_EQ(s.body[0].text, "b");

    // The standard leaves a moved-from std::string valid but with unspecified content. These
    // checks ask for more: the source must end up empty, key and text included.
    Statement moved = std::move(s);
    EXPECT_EQ(moved.body.size(), 1u);
    EXPECT_TRUE(s.key.empty());         // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(s.text.empty());        // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(s.body.empty());        // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(s.continuation.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(DocumentParts, PartsAreAddressedByIndex) {
    DocumentParts parts;
    statements_of_part(parts, document_part::notes).emplace_back(9, "n", "note");
    const DocumentParts& view = parts;
    // Index 4 is the notes part filled above, so the plain number and the named constant must keep
    // meaning the same list.
    EXPECT_EQ(statements_of_part(view, 4).size(), 1u);
    EXPECT_TRUE(statements_of_part(view, document_part::body).empty());
}

TEST(StatementKeys, BuildersGiveTheirForms) {
    struct Case {
        std::string built;
        std::string_view expected;
    };
    // Only a marker or backslash at the very start is escaped, so "x@" stays. In keys with two
    // parts a slash inside a name is escaped, because a bare one separates the parts: a/b and c
    // become a\/b/c. A relation has one part and keeps its slash.
    const Case cases[] = {
        {escape_leading_marker("@x"), "\\@x"},
        {escape_leading_marker("\\x"), "\\\\x"},
        {escape_leading_marker("x@"), "x@"},
        {member_key("a/b", "c"), "@member:a\\/b/c"},
        {attr_key("e\\f", "g"), "@attr:e\\\\f/g"},
        {stream_key(0, 12), "@stream:0/12"},
        {link_style_setting_key(3), "@setting:linkStyle3"},
        {relation_key("a/b"), "@relation:a/b"},
        {config_key("config.theme"), "@config:config.theme"},
        {css_class_key("n", "c"), "@cssClass:n/c"},
        {ctl_key("if", "1"), "@ctl:if/1"},
        {lane_key("L"), "@lane:L"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(StatementKeys, ParseGivesKindAndParts) {
    struct Case {
        std::string_view key;
        bool ok;
        StatementKeyKind kind;
        std::string_view first;
        std::string_view second;
    };
    // Special names must match in full, so "@titles" fails. Two-part keys need an unescaped slash:
    // "@member:x" has none and fails, while "@member:/" is valid with two empty parts. In
    // "@member:a\/b/c" the first slash is escaped, so the split falls at the second and gives a/b
    // and c.
    const Case cases[] = {
        {"@title", true, StatementKeyKind::special, "@title", ""},
        {"@epilogue", true, StatementKeyKind::special, "@epilogue", ""},
        {"@titles", false, StatementKeyKind::special, "", ""},
        {"", false, StatementKeyKind::special, "", ""},
        {"@unknown:x", false, StatementKeyKind::special, "", ""},
        {"Alice", true, StatementKeyKind::plain, "Alice", ""},
        {"\\@x", true, StatementKeyKind::plain, "@x", ""},
        {"\\\\x", true, StatementKeyKind::plain, "\\x", ""},
        {"@relation:", true, StatementKeyKind::relation, "", ""},
        {"@relation:a/b", true, StatementKeyKind::relation, "a/b", ""},
        {"@member:a\\/b/c", true, StatementKeyKind::member, "a/b", "c"},
        {"@member:x", false, StatementKeyKind::member, "", ""},
        {"@member:/", true, StatementKeyKind::member, "", ""},
        {"@member:a\\", false, StatementKeyKind::member, "", ""},
        {"@class:n/c", true, StatementKeyKind::class_, "n", "c"},
        {"@classDef:big", true, StatementKeyKind::class_def, "big", ""},
        {"@stream:3/4", true, StatementKeyKind::stream, "3", "4"},
        {"@setting:linkStyle2", true, StatementKeyKind::setting, "linkStyle2", ""},
    };
    for (const Case& c : cases) {
        ParsedStatementKey p = parse_statement_key(c.key);
        EXPECT_EQ(p.ok, c.ok) << c.key;
        // In rows that must fail, the kind and parts are fillers and are not compared.
        if (!c.ok || !p.ok) continue;
        EXPECT_EQ(p.kind, c.kind) << c.key;
        EXPECT_EQ(p.first, c.first) << c.key;
        EXPECT_EQ(p.second, c.second) << c.key;
    }
}

TEST(StatementKeys, TwoPartKeysRoundTripAnyNames) {
    // Chosen to collide with the syntax. A name that ends in a backslash is the hard one:
    // unescaped, it would swallow the separator behind it and merge the two parts.
    const std::string_view names[] = {"", "a", "/", "\\", "a/b\\c", "\\/", "x\\"};
    for (std::string_view a : names) {
        for (std::string_view b : names) {
            ParsedStatementKey p = parse_statement_key(region_key(a, b));
            ASSERT_TRUE(p.ok) << a << " | " << b;
            EXPECT_EQ(p.first, a);
            EXPECT_EQ(p.second, b);
        }
        ParsedStatementKey plain = parse_statement_key(escape_leading_marker(a));
        // The empty name is left out because an empty key does not parse.
        if (!a.empty()) {
            EXPECT_TRUE(plain.ok);
            EXPECT_EQ(plain.first, a);
        }
    }
}

TEST(StatementKeys, ConfigKeyTest) {
    // The colon is required but the name behind it may be empty.
    EXPECT_TRUE(is_config_key("@config:"));
    EXPECT_TRUE(is_config_key("@config:a.b"));
    EXPECT_FALSE(is_config_key("@config"));
    EXPECT_FALSE(is_config_key("config:a"));
    // A pair of backslashes becomes one, and a single backslash at the end has nothing to escape
    // and stays.
    EXPECT_EQ(unescape_key_part("a\\\\b\\"), "a\\b\\");
}

TEST(WriterLines, Trim) {
    // Space, tab and carriage return are trimmed; a form feed is not a blank and protects what it
    // encloses.
    EXPECT_EQ(trim_blanks(" \t\r "), "");
    EXPECT_EQ(trim_blanks("\fx\f"), "\fx\f");
    EXPECT_EQ(trim_blanks("\t x \r"), "x");
    EXPECT_EQ(trim_trailing_blanks("  x \t\r"), "  x");
}

}  // namespace
}  // namespace diagram::text
