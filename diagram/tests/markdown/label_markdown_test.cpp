/*
 * Checks the reader for Markdown in diagram labels, which returns HTML together with a kind and a
 * style for every byte of the source. The tables compare all three by printing kinds and styles as
 * strings that line up with the label. In the rows, 0 is ordinary text, 1 an escaping backslash, 2
 * a used emphasis marker, 3 inline HTML, 4 source kept as written, 5 a line end between blocks and
 * 6 blanks or line ends that are dropped. The remaining tests use long, malformed and random
 * labels, where the main demand is that both arrays stay as long as the text.
 */
#include "diagram/markdown/label_markdown.hpp"

#include <gtest/gtest.h>

#include <random>

#include <string>

namespace {

using diagram::markdown::parse_label_markdown;

// One digit per byte: its kind.
std::string kinds(const diagram::markdown::LabelMarkdown& r) {
    // One character per byte works only while kinds stay below 10; the random test at the end
    // holds them to 6.
    std::string out;
    for (auto k : r.byte_kinds) out.push_back(static_cast<char>('0' + k));
    return out;
}

// One letter per byte: '.' plain, 's' strong, 'e' emphasis, 'b' both.
std::string styles(const diagram::markdown::LabelMarkdown& r) {
    std::string out;
    // Strong is the low bit of the low byte and emphasis that of the high byte. Whatever is not
    // zero or exactly one of them prints as b.
    for (auto s : r.byte_styles) out.push_back(s == 0 ? '.' : s == 0x0001 ? 's' : s == 0x0100 ? 'e' : 'b');
    return out;
}

// A null kinds or styles skips that comparison. A null html is allowed only in the tables whose
// loop tests for it; the first two tables compare html without a check.
struct Case {
    const char* text;
    const char* html;
    const char* kinds;
    const char* styles = nullptr;
};

// In ***w*** the outermost star on each side makes em and the inner two make strong, so the strong
// markers already carry emphasis and only w has both: .eebee. In *a**b* the inner run cannot pair
// with either single star, because a run that can both open and close may not pair when the
// lengths add up to a multiple of 3, here 1 + 2. A marker left without a partner, as in **w*,
// turns back into text of kind 0.
TEST(LabelMarkdown, InlineReadings) {
    const Case cases[] = {
        {"", "", ""},
        {" \t\n ", "", "6666"},
        {"plain words", "<p>plain words</p>", "00000000000", "..........."},
        {"**bold**", "<p><strong>bold</strong></p>", "22000022", "..ssss.."},
        {"*it*", "<p><em>it</em></p>", "2002", ".ee."},
        {"__u__", "<p><strong>u</strong></p>", "22022"},
        {"***w***", "<p><em><strong>w</strong></em></p>", "2220222", ".eebee."},
        {"**w*", "<p>*<em>w</em></p>", "0202"},
        {"*w**", "<p><em>w</em>*</p>", "2020"},
        {"*a **b** c*", "<p><em>a <strong>b</strong> c</em></p>", "20022022002", ".eeeebeeee."},
        {"*a**b*", "<p><em>a**b</em></p>", "200002", ".eeee."},
        {"*a *b *c*", "<p>*a *b <em>c</em></p>", "000000202", ".......e."},
        {"*a***b*", "<p><em>a</em>*<em>b</em></p>", "2020202", ".e...e."},
        {"snake_case_name", "<p>snake_case_name</p>", "000000000000000"},
        {"a * b", "<p>a * b</p>", "00000"},
        {"a \\* b", "<p>a * b</p>", "001000"},
        {"`a*b` *c*", "<p>`a*b` <em>c</em></p>", "444440202"},
        {"``x`", "<p>``x`</p>", "0000"},
        {"[a*b](u) *c*", "<p>[a*b](u) <em>c</em></p>", "444444440202"},
        {"ab*", "<p>ab*</p>", "000"},
        {"a\n  b", "<p>a<br/>b</p>", "00000"},
        {"a  \nb", "<p>a   b</p>", "04440"},
        {"a  \n", "<p>a  </p>", "0006"},
        {"x ~~y~~ z", "<p>x ~~y~~ z</p>", "004444400"},
        {"x ~~~y~~~", "<p>x ~~~y~~~</p>", "000000000"},
        {"a <b>c</b>", "<p>a <b>c</b></p>", "0033303333"},
        {"see <http://x.io> now", "<p>see <http://x.io> now</p>", "000044444444444440000"},
        {"go www.x.io.", "<p>go www.x.io.</p>", "000444444440"},
        {"a\\", "<p>a\\</p>", "00"},
    };
    for (const Case& c : cases) {
        const auto r = parse_label_markdown(c.text);
        EXPECT_EQ(r.html, c.html) << c.text;
        if (c.kinds) {
            EXPECT_EQ(kinds(r), c.kinds) << c.text;
        }
        if (c.styles) {
            EXPECT_EQ(styles(r), c.styles) << c.text;
        }
        EXPECT_EQ(r.byte_styles.size(), std::string_view(c.text).size());
    }
}

// Only paragraphs are rendered; headings, lists, quotes, code, tables and HTML blocks come out as
// their own source, with inner line ends as blanks. So "- a\n\n  b" gives four blanks before b,
// two from the line ends and two from the indent. Near misses stay paragraphs: seven # signs, a
// fence whose info has a backtick, or a divider row with three cells under a header of two. A
// fence of three backticks is closed by four but not by two.
TEST(LabelMarkdown, Blocks) {
    const Case cases[] = {
        {"one\n\ntwo", "<p>one</p><p>two</p>", "00055000"},
        {"* item", "* item", "444444"},
        {"# h", "# h", "444"},
        {"#######", "<p>#######</p>", "0000000"},
        {"#", "#", "4"},
        {"* * *", "* * *", "44444"},
        {"***x", "<p>***x</p>", "0000"},
        {"    code\n\npara", "    code  <p>para</p>", "44444444550000"},
        {"```\nx", "``` x", "44444"},
        {"> q\nlazy", "> q lazy", "44444444"},
        {"> q\n# h", "> q# h", "4446444"},
        {"a\n===", "a ===", "44444"},
        {"a\n<div>", "<p>a</p><div>", "0544444"},
        {"|a|\n|-|", "|a| |-|", "4444444"},
        {"a|b\n-|-|-", "<p>a|b<br/>-|-|-</p>", nullptr},
        {"- a\n\n  b", "- a    b", "44444444"},
        {"- a\n\nb", "- a<p>b</p>", "444550"},
        {"```\nx\n````\ny", "``` x ````<p>y</p>", "44444444445"
                                                   "0"},
        {"```\nx\n``\ny", "``` x `` y", nullptr},
        {"``` a`b\nc", "<p>``` a`b<br/>c</p>", nullptr},
        {"a\n<DIV>", "<p>a</p><DIV>", nullptr},
        {"<SCRIPT>x</SCRIPT>\ny", "<SCRIPT>x</SCRIPT> y", nullptr},
        {"<script>x</script>\ny", "<script>x</script> <p>y</p>", nullptr},
        {"a\n<prefix", "<p>a</p><p><prefix</p>", nullptr},
        {"a|b\n-|-|-", "<p>a|b<br/>-|-|-</p>", nullptr},
        {"[x]: /url \"t\"\n\nz", "[x]: /url \"t\"  <p>z</p>", nullptr},
        {"a\n---", "a ---", nullptr},
    };
    for (const Case& c : cases) {
        const auto r = parse_label_markdown(c.text);
        EXPECT_EQ(r.html, c.html) << c.text;
        if (c.kinds) {
            EXPECT_EQ(kinds(r), c.kinds) << c.text;
        }
    }
}

// These rows sit on the edges of each construct. Backslashes are doubled by C++, so the title row
// whose kinds hold a 1 reads [a](b (t\)) in the label: the first ) is escaped, the second closes
// the title, none is left for the link, and all of it falls back to text. With one more ) it is a
// link. A bare www link takes a balanced (b) but stops before a parenthesis that is never closed.
TEST(LabelMarkdown, Recognisers) {
    const Case cases[] = {
        {"![i](u)x", "<p>![i](u)x</p>", "44444440"},
        {"[a `]` b](u)", "<p>[a `]` b](u)</p>", "444444444444"},
        {"[a](b(c)d)", "<p>[a](b(c)d)</p>", "4444444444"},
        {"[a](b(c)", "<p>[a](b(c)</p>", "00000000"},
        {"[a]()", "<p>[a]()</p>", "44444"},
        {"x<!-->y", "<p>x<!-->y</p>", "0333330"},
        {"x<!--->y", "<p>x<!--->y</p>", "03333330"},
        {"a <![cdata[x]]>", "<p>a <![cdata[x]]></p>", "000000000000000"},
        {"a<!DOCTYPEx>", "<p>a<!DOCTYPEx></p>", "000000000000"},
        {"a <b c=>", "<p>a <b c=></p>", "00000000"},
        {"a <b c=\"x>", "<p>a <b c=\"x></p>", "0000000000"},
        {"<a:b>", "<p><a:b></p>", "00000"},
        {"<a@b>", "<p><a@b></p>", "00000"},
        {"<a@b.c>", "<p><a@b.c></p>", "4444444"},
        {"<a^b@c.d>", "<p><a^b@c.d></p>", "000444440"},
        {"x www.a.io/(b) y", nullptr, "0044444444444400"},
        {"me@a.io-", "<p>me@a.io-</p>", "00000000"},
        {"me@a.io x", "<p>me@a.io x</p>", "444444400"},
        {"[a](b (t\\)))", nullptr, "444444444444"},
        {"[a](b (t\\\\))", nullptr, "444444444444"},
        {"[a](b (t\\))", nullptr, "00000000100"},
        {"[a](b 't\\'')", nullptr, "444444444444"},
        {"www.a(b www.c", nullptr, "4444400044444"},
        {"www.a(b) www.c(", nullptr, "444444440444440"},
    };
    for (const Case& c : cases) {
        const auto r = parse_label_markdown(c.text);
        if (c.html) {
            EXPECT_EQ(r.html, c.html) << c.text;
        }
        if (c.kinds) {
            EXPECT_EQ(kinds(r), c.kinds) << c.text;
        }
    }
}

// Destinations nest parentheses at most 32 deep.
TEST(LabelMarkdown, DestinationParenthesesNestAtMost32Deep) {
    for (const std::size_t depth : {1u, 32u, 33u}) {
        const std::string text = "[a](" + std::string(depth, '(') + std::string(depth, ')') + ")";
        const auto r = parse_label_markdown(text);
        // Depth 32 gives 4 + 64 + 1 = 69 bytes, all part of the link; at 33 the whole text of 71
        // bytes is ordinary.
        EXPECT_EQ(kinds(r), std::string(text.size(), depth <= 32 ? '4' : '0')) << depth;
    }
}

TEST(LabelMarkdown, MalformedUtf8AndLongInput) {
    // An invalid byte, a stray continuation byte and a lead byte cut off by the end: each must
    // still get its own kind.
    const std::string bad = "a\xFF\x80\xC3";
    const auto r = parse_label_markdown(bad);
    EXPECT_EQ(r.byte_kinds.size(), bad.size());
    EXPECT_EQ(kinds(r), "0000");

    // 10001 bytes with 5000 markers on each side of one letter, to load the pairing of delimiters.
    // Only the length of the result is checked.
    const std::string deep = std::string(5000, '*') + "x" + std::string(5000, '*');
    const auto d = parse_label_markdown(deep);
    EXPECT_EQ(d.byte_kinds.size(), deep.size());

    std::string open_runs;
    // Each star can open emphasis but is never closed, so 3000 openers are left waiting at the
    // end.
    for (int i = 0; i < 3000; ++i) open_runs += "*a ";
    EXPECT_EQ(parse_label_markdown(open_runs).byte_kinds.size(), open_runs.size());
}

// Look-aheads that once ran to the end of the label from every position:
// e-mail names, delimiter runs, tildes and stars that open but never close.
TEST(LabelMarkdown, LongRunsWithoutAnEnd) {
    auto repeat = [](std::string_view unit, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    };
    struct Long {
        std::string text;
        std::string html;
        char kind;  // of every byte
    } cases[] = {
        {repeat("ab_", 2000), "<p>" + repeat("ab_", 2000) + "</p>", '0'},
        {repeat("~e ", 2000), "<p>" + repeat("~e ", 2000) + "</p>", '0'},
        {repeat("*a_ ", 2000), "<p>" + repeat("*a_ ", 2000) + "</p>", '0'},
        {"x" + repeat("_", 3000), "<p>x" + repeat("_", 3000) + "</p>", '0'},
    };
    for (const Long& c : cases) {
        const auto r = parse_label_markdown(c.text);
        EXPECT_EQ(r.html, c.html) << c.text.substr(0, 12);
        // The shortest row has 3001 bytes, so a prefix of 2999 exists in all of them.
        EXPECT_EQ(kinds(r).substr(0, 2999), std::string(2999, c.kind)) << c.text.substr(0, 12);
    }
    // Three of the 3000 underscores close the run before x, one for em and two for strong; the
    // next one is already text, hence the 0 after the second 222. The HTML prefix compared is
    // exactly 30 characters long.
    const auto under = parse_label_markdown("___x" + repeat("_", 3000));
    EXPECT_EQ(under.html.substr(0, 30), "<p><em><strong>x</strong></em>");
    EXPECT_EQ(kinds(under).substr(0, 8), "22202220");

    // Short counterparts of the long rows, in which the same characters do find their end: an
    // underscore inside an e-mail name, a pair of single tildes, and tildes after an escaped
    // backslash. In **a**a**a the third run has no partner and stays text.
    const Case cases_short[] = {
        {"ab_cd@ex.com", "<p>ab_cd@ex.com</p>", "444444444444"},
        {"x ab_cd@ex.com", "<p>x ab_cd@ex.com</p>", "00444444444444"},
        {"~e ~x~ y", "<p>~e ~x~ y</p>", "44444400"},
        {"~~a\\\\~~b~~", "<p>~~a\\\\~~b~~</p>", "4444444000"},
        {"**a**a**a", "<p><strong>a</strong>a**a</p>", "220220000"},
    };
    for (const Case& c : cases_short) {
        const auto r = parse_label_markdown(c.text);
        if (c.html) {
            EXPECT_EQ(r.html, c.html) << c.text;
        }
        if (c.kinds) {
            EXPECT_EQ(kinds(r), c.kinds) << c.text;
        }
        EXPECT_EQ(r.byte_kinds.size(), std::string_view(c.text).size());
    }
}

}  // namespace

namespace {

// Random labels over the characters the passes look at: every byte must get
// a kind, and nothing may read outside the text.
TEST(LabelMarkdown, RandomLabelsAreClassifiedWhole) {
    // The last two bytes form one character in UTF-8 but are drawn separately, so malformed
    // sequences turn up as well.
    const std::string_view alphabet = "*_`~\\[]()!<>/?-=#|:\"' \t\nab1.@&;\xC3\xA9";
    // The fixed seed gives the same labels on every run, so a failure can be repeated.
    std::minstd_rand next(20261218);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so the empty label is among them.
        const std::size_t length = next() % 40;
        for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[next() % alphabet.size()]);
        const auto r = parse_label_markdown(text);
        ASSERT_EQ(r.byte_kinds.size(), text.size()) << text;
        ASSERT_EQ(r.byte_styles.size(), text.size()) << text;
        for (auto k : r.byte_kinds) ASSERT_LE(k, 6) << text;
    }
}

}  // namespace
