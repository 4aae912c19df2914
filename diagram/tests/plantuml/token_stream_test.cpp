/*
 * Checks the token stream, which lays a single push-back slot over a statement scanner, and the
 * clause readers built on the two. Most tests read a clause and then ask for the next token,
 * because a reader must stop exactly where the next one starts, and must leave the token in place
 * when its clause is absent. Readers that take the scanner work on raw text, while those that take
 * the stream work on tokens.
 */
#include "diagram/plantuml/token_stream.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "diagram/plantuml/inline_style.hpp"

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::TokenClass;
using pu::TokenKind;

constexpr std::array<std::string_view, 2> kKeywords{"as", "class"};

// Joins a scanner and a stream over one text. The scanner must be declared first, since members
// are initialised in declaration order and the stream is built from it.
struct Fixture {
    explicit Fixture(std::string_view text) : scanner(text, kKeywords, TokenClass::DottedWord), stream(scanner) {}
    pu::StatementScanner scanner;
    pu::TokenStream stream;
};

TEST(TokenStream, PushBackAndRewind) {
    Fixture f("a b\nc");
    const pu::Token a = f.stream.next();
    const pu::Token b = f.stream.next();
    f.stream.push_back(a);
    f.stream.push_back(b);
    EXPECT_EQ(f.stream.next().text, "b");  // the second push-back replaced the first
    EXPECT_FALSE(f.stream.take_pending());
    f.stream.push_back(b);
    const auto pending = f.stream.take_pending();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->text, "b");
    EXPECT_EQ(f.stream.next().kind, TokenKind::line_end);

    const pu::Token c = f.stream.next();
    f.stream.push_back(c);
    f.stream.rewind_pending();
    EXPECT_FALSE(f.stream.has_pending());
    EXPECT_EQ(f.scanner.line(), 2);
    EXPECT_EQ(f.scanner.column(), 1);
    // Comparing the data pointers proves that the same place in the source is read again, not just
    // an equal text.
    EXPECT_EQ(f.stream.next().text.data(), c.text.data());

    // Rewinding the end token must not move the scanner back into the text.
    const pu::Token end = f.stream.next();
    ASSERT_EQ(end.kind, TokenKind::end_of_text);
    f.stream.push_back(end);
    f.stream.rewind_pending();
    EXPECT_TRUE(f.scanner.at_end());
}

// After the colon the scanner hands out the rest of the line as one label token. Rewinding goes
// back to the label's first character, so read_line gets both words.
TEST(TokenStream, RewindLeavesLabelMode) {
    Fixture f("a: two words");
    f.stream.next();
    f.stream.next();
    const pu::Token label = f.stream.next();
    ASSERT_EQ(label.kind, TokenKind::label);
    f.stream.push_back(label);
    f.stream.rewind_pending();
    EXPECT_EQ(f.scanner.read_line(), "two words");
}

struct AliasCase {
    std::string_view text;  // after the declared name
    std::optional<std::string> name;
    std::optional<std::string> label;
    bool parenthesised;
    bool has_as;
    // Text of the token that follows the clause, which shows how much was consumed.
    std::string_view next;
};

TEST(ClauseReaders, AliasClause) {
    // A quoted alias becomes the label, with its \n escape turned into a line break, and a bare or
    // parenthesised one becomes the name. If the parentheses are empty or unclosed, only "as" is
    // consumed and "(" is still the next token.
    const AliasCase cases[] = {
        {"as \"Long\\nname\" x", std::nullopt, "Long\nname", false, true, "x"},
        {"AS short x", "short", std::nullopt, false, true, "x"},
        {"as (in parens) x", "in parens", std::nullopt, true, true, "x"},
        {"as\nx", std::nullopt, std::nullopt, false, true, "\n"},
        {"as ()", std::nullopt, std::nullopt, false, true, "("},
        {"as (open\nx", std::nullopt, std::nullopt, false, true, "("},
        {"x as y", std::nullopt, std::nullopt, false, false, "x"},
    };
    for (const AliasCase& c : cases) {
        Fixture f(c.text);
        const pu::AliasClause a = pu::read_alias_clause(f.stream, TokenClass::DottedWord);
        EXPECT_EQ(a.name, c.name) << c.text;
        EXPECT_EQ(a.label, c.label) << c.text;
        EXPECT_EQ(a.parenthesised, c.parenthesised) << c.text;
        EXPECT_EQ(a.has_as, c.has_as) << c.text;
        EXPECT_EQ(f.stream.next().text, c.next) << c.text;
    }
}

TEST(ClauseReaders, Tags) {
    // A sign set apart from its name is joined to it, so "$ b" reads as "$b". Reading stops at the
    // first word without a sign.
    Fixture two("$a $ b rest");
    const pu::TagList tags = pu::read_tags(two.stream);
    EXPECT_EQ(tags.tags, (std::vector<std::string>{"$a", "$b"}));
    EXPECT_TRUE(tags.saw_tag_sign);
    EXPECT_EQ(two.stream.next().text, "rest");

    // A sign with no name on its line is consumed and yields no tag; saw_tag_sign is what tells
    // this apart from having no tags.
    Fixture lost("$\nx");
    const pu::TagList none = pu::read_tags(lost.stream);
    EXPECT_TRUE(none.tags.empty());
    EXPECT_TRUE(none.saw_tag_sign);
    EXPECT_EQ(lost.stream.next().kind, TokenKind::line_end);

    Fixture plain("x");
    EXPECT_FALSE(pu::read_tags(plain.stream).saw_tag_sign);
    EXPECT_EQ(plain.stream.next().text, "x");
}

TEST(ClauseReaders, Stereotypes) {
    Fixture f("<<a>> << b >>   rest");
    const auto clause = pu::read_stereotype_clause(f.stream);
    ASSERT_TRUE(clause);
    EXPECT_EQ(clause->stereotypes, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(clause->closed);
    EXPECT_EQ(f.stream.next().text, "rest");

    // An unclosed group ends at the line break, which stays in the stream so that the next line is
    // still a statement of its own.
    Fixture open("<<a\nx");
    const auto unclosed = pu::read_stereotype_clause(open.stream);
    ASSERT_TRUE(unclosed);
    EXPECT_FALSE(unclosed->closed);
    EXPECT_EQ(open.stream.next().kind, TokenKind::line_end);

    Fixture none("< x");
    EXPECT_FALSE(pu::read_stereotype_clause(none.stream));
    EXPECT_EQ(none.stream.next().text, "<");
}

TEST(ClauseReaders, QuotedAndBalancedText) {
    // Inside quotes an escaped \n and a real line break both come out as a line break.
    Fixture q("  \"a\\nb\nc\" d");
    EXPECT_EQ(pu::read_quoted_argument(q.scanner), "a\nb\nc");
    EXPECT_EQ(q.scanner.next_token().text, "d");
    Fixture unclosed(" \"runs on");
    EXPECT_EQ(pu::read_quoted_argument(unclosed.scanner), "runs on");
    // With no quote nothing is returned, but the two leading spaces have been skipped, hence
    // column 3.
    Fixture bare("  x");
    EXPECT_FALSE(pu::read_quoted_argument(bare.scanner));
    EXPECT_EQ(bare.scanner.column(), 3);

    // The caller consumes the opening bracket first, here as the second token. Inner pairs are
    // counted, so the text ends at the bracket matching that one, which is consumed as well.
    Fixture nested("f(a (b) $ c) d");
    nested.scanner.next_token();
    nested.scanner.next_token();
    EXPECT_EQ(pu::read_balanced_text(nested.scanner, '(', ')'), "a (b) $c");
    Fixture inner(" a (b) ) d");
    EXPECT_EQ(pu::read_balanced_text(inner.scanner, '(', ')'), "a (b)");
    EXPECT_EQ(inner.scanner.next_token().text, "d");
    // A bracket that is not closed on its own line gives no value, and the scanner is left at the
    // line end.
    Fixture open("(a\nb)");
    open.scanner.next_token();
    EXPECT_FALSE(pu::read_balanced_text(open.scanner, '(', ')'));
    EXPECT_EQ(open.scanner.next_token().kind, TokenKind::line_end);

    // White space after $ is dropped only when a name follows, so the last "$ !" stays as it is.
    EXPECT_EQ(pu::join_variable_names("$ a and $\tb, $ !"), "$a and $b, $ !");
}

// True reports that the skipped text ran into @enduml, as on the second line; reaching a plain
// line end or the end of the text gives false.
TEST(ClauseReaders, SkipRestOfStatement) {
    Fixture f("a b ' c\nd @enduml e\nf");
    EXPECT_FALSE(pu::skip_rest_of_statement(f.scanner));
    EXPECT_TRUE(pu::skip_rest_of_statement(f.scanner));
    EXPECT_FALSE(pu::skip_rest_of_statement(f.scanner));
    EXPECT_FALSE(pu::skip_rest_of_statement(f.scanner));
}

TEST(ClauseReaders, ColorClause) {
    Fixture f("#pink;line:red x");
    const auto spec = pu::read_color_clause(f.stream);
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->color, "pink");
    EXPECT_EQ(spec->line, "red");
    EXPECT_EQ(f.stream.next().text, "x");

    // A lone # still counts as a clause, with an empty colour, whereas a text without # gives no
    // clause and keeps its token.
    Fixture empty("# x");
    const auto nothing = pu::read_color_clause(empty.stream);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->color.empty());

    Fixture none("x");
    EXPECT_FALSE(pu::read_color_clause(none.stream));
    EXPECT_EQ(none.stream.next().text, "x");
}

}  // namespace
