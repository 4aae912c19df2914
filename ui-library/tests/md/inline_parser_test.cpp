/*
 * Checks how inline Markdown text becomes runs, how the search for a closing emphasis delimiter
 * works with a memo, and how a heading becomes a slug. The run tables go through expect_runs,
 * which parses a text, prints the runs with dump_runs as one string and compares it with the
 * expected string. under_each_locale repeats a table under up to three locales. The memo test has
 * no fixed answers: it sets two calls of the same search against each other.
 */
#include "ui2/md/inline_parser.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../support/locale_scope.hpp"
#include "../support/md_dump.hpp"

namespace {

using ui2_test::dump_runs;

struct InlineCase {
    std::string text;
    std::string runs;
};

// Every case under the C locale, the machine's German UTF-8 locale and an
// 8-bit locale, where the C library would call bytes of UTF-8 text letters
// or punctuation and lower-case them: the results must not move.
template <class Check>
void under_each_locale(Check check) {
    for (const char* name : {"C", "de_DE.utf8", ui2_test::kLatin1Locale}) {
        const ui2_test::ScopedLocale locale(name);
        // A locale that cannot be set is passed over, so such a machine runs fewer passes instead
        // of failing.
        if (!locale.active()) continue;
        // The expected strings are the same in each pass, so this trace is what tells which locale
        // a failure came from.
        SCOPED_TRACE(name);
        check();
    }
}

void expect_runs(const InlineCase* begin, const InlineCase* end) {
    under_each_locale([&] {
        for (const InlineCase* c = begin; c != end; ++c) {
            EXPECT_EQ(dump_runs(ui2::md::parse_inline_text(c->text, nullptr)), c->runs) << ui2_test::quoted(c->text);
        }
    });
}

TEST(MdInlineParser, LineEndsAndEscapes) {
    // One space before a newline stays and the newline becomes a blank, so "a \nb" gives two
    // blanks; two spaces make a break and vanish.
    const InlineCase cases[] = {
        {"a\nb", R"(plain "a b")"},
        {"a  \nb", R"(plain "a" | br | plain "b")"},
        {"a \t \nb", "plain \"a \t  b\""},  // a tab ends the count of trailing spaces
        {"a \nb", R"(plain "a  b")"},
        {"\nb", R"(plain " b")"},
        {"a\\\nb", R"(plain "a" | br | plain "b")"},
        {"\\*x\\*", R"(plain "*x*")"},
        {"\\q", R"(plain "\\q")"},
        {"a\\", R"(plain "a\\")"},
        {"\\\\*a*", R"(plain "\\" | styled(italic) "a")"},
        {"\\\xD7\x90", "plain \"\\\\\xD7\x90\""},  // no punctuation after the backslash: it stays
    };
    expect_runs(std::begin(cases), std::end(cases));
}

TEST(MdInlineParser, EmphasisAndStrikeThrough) {
    // A delimiter cannot open before a blank or close after one. In "*a **b** c*" the first star
    // after "a " follows a blank, so the second one closes the emphasis, and "b** c*" is left as
    // plain text. A run of four opens with three: in "****a****" the fourth star is content, and
    // the last one is plain.
    const InlineCase cases[] = {
        {"*a*", R"(styled(italic) "a")"},
        {"_a_", R"(styled(italic) "a")"},
        {"**a**", R"(styled(bold) "a")"},
        {"***a***", R"(styled(bold+italic) "a")"},
        {"****a****", R"(styled(bold+italic) "*a" | plain "*")"},
        {"*a**", R"(styled(italic) "a" | plain "*")"},
        {"**a*", R"(plain "*" | styled(italic) "a")"},
        {"* a*", R"(plain "* a*")"},
        {"*a *", R"(plain "*a *")"},
        {"snake_case_name", R"(plain "snake_case_name")"},
        {"_a_b", R"(plain "_a_b")"},
        {"\xC3\xA4_x_", "plain \"\xC3\xA4_x_\""},  // a UTF-8 byte before "_" is a word byte
        {"_\xC3\xA4_", "styled(italic) \"\xC3\xA4\""},
        {"*a `*` b*", R"(styled(italic) "a " | code(italic) "*" | styled(italic) " b")"},
        {"*a <!-- * --> b*", R"(styled(italic) "a  b")"},
        {"*a <!-- b*", R"(plain "*a ")"},  // the unclosed comment hides the rest
        {"**a *b* c**", R"(styled(bold) "a " | styled(bold+italic) "b" | styled(bold) " c")"},
        {"*a **b** c*", R"(styled(italic) "a *" | plain "b** c*")"},
        {"*[a](u)*", R"(link(italic) "a" -> u)"},
        {"~a~", R"(plain "~a~")"},
        {"~~a~~", R"(styled(strike) "a")"},
        {"~~~a~~", R"(styled(strike) "~a")"},
        {"~~ a~~", R"(plain "~~ a~~")"},
        {"**~~a~~**", R"(styled(bold+strike) "a")"},
    };
    expect_runs(std::begin(cases), std::end(cases));
}

TEST(MdInlineParser, CodeSpans) {
    // A newline turns into a blank before one blank is taken off both ends, so "` a\n`" gives "a".
    // A span of blanks alone keeps them.
    const InlineCase cases[] = {
        {"``a`b``", R"(code "a`b")"},
        {"` a `", R"(code "a")"},
        {"`  `", R"(code "  ")"},
        {"`a\nb`", R"(code "a b")"},
        {"` a\n`", R"(code "a")"},
        {"`\\*&amp;`", R"(code "\\*&amp;")"},
        {"`a", R"(plain "`a")"},
        {"``a`", R"(plain "``a`")"},
        {"x `y` z", R"(plain "x " | code "y" | plain " z")"},
        {"**`y`**", R"(code(bold) "y")"},
    };
    expect_runs(std::begin(cases), std::end(cases));
}

TEST(MdInlineParser, CharacterReferences) {
    // Zero, surrogates and values above 0x10FFFF become U+FFFD: 1234567 is above 1114111. Eight
    // digits in either base are too many, and the reference stays as text even when its value is
    // small, as with x00000041.
    const InlineCase cases[] = {
        {"&amp;&#65;&#x42;&copy;", "plain \"&AB\xC2\xA9\""},
        {"&#0;", "plain \"\xEF\xBF\xBD\""},
        {"&#xD800;", "plain \"\xEF\xBF\xBD\""},
        {"&#x110000;", "plain \"\xEF\xBF\xBD\""},
        {"&#1234567;", "plain \"\xEF\xBF\xBD\""},
        {"&#X10FFFF;", "plain \"\xF4\x8F\xBF\xBF\""},
        {"&#x00000041;", R"(plain "&#x00000041;")"},  // eight digits
        {"&#12345678;", R"(plain "&#12345678;")"},
        {"&#;&#x;&#65", R"(plain "&#;&#x;&#65")"},
        {"&AMP;", R"(plain "&AMP;")"},
        {"&foo;", R"(plain "&foo;")"},
        {"&amp", R"(plain "&amp")"},
        {"&" + std::string(33, 'a') + ";", "plain \"&" + std::string(33, 'a') + ";\""},
        {"&nbsp;&uarr;&Auml;", "plain \"\xC2\xA0\xE2\x86\x91&Auml;\""},
        {"**&lt;b&gt;**", R"(styled(bold) "<b>")"},
    };
    expect_runs(std::begin(cases), std::end(cases));
}

TEST(MdInlineParser, CommentsAndBareLinks) {
    const InlineCase cases[] = {
        {"a<!-- c -->b", R"(plain "ab")"},
        {"a<!-- c", R"(plain "a")"},
        {"<!-->", ""},
        {"<!---->x", R"(plain "x")"},
        {"see <https://x.org/a?b=c>.", R"(plain "see " | autolink https://x.org/a?b=c | plain ".")"},
        {"<http://x\ny>", "autolink http://x\ny"},
        {"<https://x.org/a b>", R"(plain "<https://x.org/a b>")"},
        {"<HTTPS://x.org>", R"(plain "<HTTPS://x.org>")"},
        {"<ftp://x.org>", R"(plain "<ftp://x.org>")"},
        {"<https://x.org", R"(plain "<https://x.org")"},
        {"< <https://a>", R"(plain "< " | autolink https://a)"},
    };
    expect_runs(std::begin(cases), std::end(cases));
}

TEST(MdInlineParser, NestingStopsAtEightLevels) {
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "<b>";
    nine += "x";
    for (int i = 0; i < 9; ++i) nine += "</b>";
    // Eight open tags use up the levels, so the ninth <b> and its closing tag are text. The second
    // case shows that tags count, not styles: i and em are both italic, yet with the other six
    // they leave no level for the link, ~~ or * inside.
    const InlineCase cases[] = {
        {nine, R"(styled(bold) "<b>x</b>")"},
        {"<i><b><u><s><em><tt><kbd><sup>[a](u) ~~b~~ *c*</sup></kbd></tt></em></s></u></b></i>",
         R"(styled(bold+italic+underline+strike+sup+samp+kbd) "[a](u) ~~b~~ *c*")"},
    };
    expect_runs(std::begin(cases), std::end(cases));
}

// Searches that share a memo find what searches without one find, over
// texts dense in delimiters, blanks, code spans, comments and escapes.
TEST(MdInlineParser, CloserSearchWithAMemoFindsTheSameCloser) {
    // The fixed seed gives the same 400 texts on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    const std::string alphabet = "**__~~ a\n\\`<!-->";
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = 1 + rng() % 60;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        ui2::md::EmphasisCloseMemo memo(text.size());  // shared, as one parse shares it
        for (std::size_t p = 0; p < text.size(); ++p) {
            for (const auto& [c, n] : {std::pair{'*', 1}, {'*', 2}, {'*', 3}, {'_', 1}, {'_', 2}, {'_', 3}, {'~', 2}}) {
                const auto plain = ui2::md::find_emphasis_close(text, p, c, n);
                const auto remembered = ui2::md::find_emphasis_close(text, p, c, n, &memo);
                // This must stop the test: without it, a closer found by the plain search alone
                // would make the comparison below read an empty optional.
                ASSERT_EQ(plain.has_value(), remembered.has_value()) << ui2_test::quoted(text) << " at " << p << c << n;
                if (plain) {
                    EXPECT_EQ(plain->end, remembered->end) << ui2_test::quoted(text) << " at " << p;
                }
            }
        }
    }
}

TEST(MdInlineParser, HeadingSlugs) {
    // Blanks become "-" one for one and punctuation is dropped, so the two blanks in "C++ & C#"
    // give "c--c". The literal is split before "ber" because b and e are hex digits and would join
    // the \x9C escape.
    const struct {
        const char* heading;
        const char* slug;
    } cases[] = {
        {"Hello, World!", "hello-world"},
        {" a_b-c ", "-a_b-c-"},
        {"a  b", "a--b"},
        {"\tTab", "-tab"},
        {"C++ & C#", "c--c"},
        {"\xC3\x84rger \xC3\x9C" "ber", "\xC3\x84rger-\xC3\x9C" "ber"},  // UTF-8 bytes are kept as they are
        {"", ""},
    };
    under_each_locale([&] {
        for (const auto& c : cases) EXPECT_EQ(ui2::md::slugify_heading(c.heading), c.slug) << c.heading;
    });
}

}  // namespace
