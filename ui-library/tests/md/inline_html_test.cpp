/*
 * Checks how inline markdown and inline HTML turn into runs, by comparing a printed form of the
 * runs with an expected string. The link, image and tag tables go through parse_with_definitions,
 * which supplies two fixed reference definitions. Further tests call the HTML helpers directly:
 * the dimension reader, the tag reader, and the closing-tag search with and without a memo.
 * Malformed input matters as much as valid input here, since text that forms no link or tag has to
 * come out as plain text.
 */
#include "ui2/md/inline_html.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../support/md_dump.hpp"
#include "ui2/md/inline_parser.hpp"

namespace {

using ui2::md::ParseContext;
using ui2::md::ReferenceMap;
using ui2_test::dump_runs;

struct InlineCase {
    std::string text;
    // The expected dump, with runs in text order and " | " between them. Adjacent plain runs are
    // not merged by it, so run borders are part of what is tested.
    std::string runs;
};

// Runs of the text with the definitions "foo" -> "/u" and "b c" -> "/bc".
std::string parse_with_definitions(const std::string& text, std::vector<std::string>* labels = nullptr) {
    // The keys are written the way labels are looked up, in lower case with single spaces: "[Foo]"
    // finds "foo" and "[B\nC]" finds "b c".
    const ReferenceMap definitions{{"foo", "/u"}, {"b c", "/bc"}};
    ParseContext ctx;
    // The context holds a pointer to a local map, which is fine because parsing and dumping both
    // end before this function returns.
    ctx.definitions = &definitions;
    // Null here, the default, means that the caller does not want the labels collected.
    ctx.referenced_labels = labels;
    return dump_runs(ui2::md::parse_inline_text(text, &ctx));
}

TEST(MdLinks, InlineAndReferenceForms) {
    // A quote opens a title only after a space, so (b 't') leads to b while (b't') keeps the
    // quotes in the url. Styled link text is split into several text runs that each carry the url,
    // and a hard break between them stands alone without one.
    const InlineCase cases[] = {
        {"[a](b)", R"(link "a" -> b)"},
        {"[a](<b c>)", R"(link "a" -> b c)"},
        {"[a](b 't')", R"(link "a" -> b)"},
        {"[a](b't')", R"(link "a" -> b't')"},
        {"[a](b(c)d)", R"(link "a" -> b(c)d)"},
        {"[a](b\\)c)", R"(link "a" -> b)c)"},
        {"[a](b&amp;c)", R"(link "a" -> b&amp;c)"},  // references are not decoded in urls
        {"[a](b", R"(plain "[a](b")"},
        {"[](b)", R"(link "" -> b)"},
        {"x [a]() y", R"(plain "x " | link "a" ->  | plain " y")"},
        {"[foo]", R"(link "foo" -> /u)"},
        {"[foo][]", R"(link "foo" -> /u)"},
        {"[x][foo]", R"(link "x" -> /u)"},
        {"[Foo]", R"(link "Foo" -> /u)"},
        {"[B\nC]", R"(link "B C" -> /bc)"},
        {"[foo](b", R"(link "foo" -> /u | plain "(b")"},  // no inline form: the shortcut
        {"[x][nope]", R"(plain "[x][nope]")"},
        {"[x][foo", R"(plain "[x][foo")"},
        {"[x][", R"(plain "[x][")"},
        {"[a [b](c) d](e)", R"(link "a [b](c) d" -> e)"},
        {"[*[b](c)*](e)", R"(link(italic) "b" -> e)"},
        {"[*a* `c`](u)", R"(link(italic) "a" -> u | link " " -> u | link(samp+kbd) "c" -> u)"},
        {"[**a** <https://x>](u)", R"(link(bold) "a" -> u | link " " -> u | link "https://x" -> u)"},
        {"[a\\\nb](u)", R"(link "a" -> u | br | link "b" -> u)"},
        {"**[a](u)**", R"(link(bold) "a" -> u)"},
    };
    for (const InlineCase& c : cases) EXPECT_EQ(parse_with_definitions(c.text), c.runs) << c.text;
}

TEST(MdLinks, LabelsLookedUpAreRecordedOnce) {
    std::vector<std::string> labels;
    parse_with_definitions("[foo] [x][nope] [Foo][] [x][foo] ![i][NOPE] [x][foo", &labels);
    // Labels are listed by first use, in lookup form and without repeats: [Foo][] adds nothing to
    // "foo", nor NOPE to "nope". The x of [x][foo] is link text and does not count, even in the
    // last piece, where the bracket is not closed.
    EXPECT_EQ(labels, (std::vector<std::string>{"foo", "nope"}));

    // Without definitions no reference form links, but labels are still recorded.
    ParseContext ctx;
    ctx.referenced_labels = &labels;
    // New labels are added to what the vector already holds, so without this the "nope" from above
    // would still be in it.
    labels.clear();
    EXPECT_EQ(dump_runs(ui2::md::parse_inline_text("[foo] [a](b)", &ctx)), R"(plain "[foo] " | link "a" -> b)");
    EXPECT_EQ(labels, (std::vector<std::string>{"foo"}));
    // A null context is allowed and acts like one with no definitions.
    EXPECT_EQ(dump_runs(ui2::md::parse_inline_text("[foo]", nullptr)), R"(plain "[foo]")");
}

TEST(MdLinks, Images) {
    // The alt text keeps emphasis marks as typed but resolves escapes and character references. In
    // the second case \* becomes * and &amp; becomes &, while \q is no escape and keeps its
    // backslash, which the dump prints doubled.
    const InlineCase cases[] = {
        {"![a *b*](i.png)", R"(image "a *b*" src=i.png)"},
        {"![a \\* &amp; \\q](i)", R"(image "a * & \\q" src=i)"},
        {"[![a](i)](u)", R"(image "a" src=i link=u)"},
        {"![foo]", R"(image "foo" src=/u)"},
        {"![x](<a b> \"t\")", R"(image "x" src=a b)"},
        {"![x](", R"(plain "![x](")"},
        {"![nope]", R"(plain "![nope]")"},
        {"!x", R"(plain "!x")"},
    };
    for (const InlineCase& c : cases) EXPECT_EQ(parse_with_definitions(c.text), c.runs) << c.text;
}

TEST(MdInlineHtml, BreaksCodeAndStylingTags) {
    // An unclosed styling tag reaches to the end of its line, as in "<b>x\ny". A closing tag
    // inside a comment is passed over for <b>, but <code> ends at the first </code> even there,
    // since its content is literal. Tags with unknown names stay visible as text, whereas known
    // ones without a style, such as <span>, vanish and still split the runs.
    const InlineCase cases[] = {
        {"a<br>b", R"(plain "a" | br | plain "b")"},
        {"a<br/>b", R"(plain "a" | br | plain "b")"},
        {"a<br />b", R"(plain "a" | br | plain "b")"},
        {"a<BR>b", R"(plain "a" | br | plain "b")"},
        {"a</br>b", R"(plain "a</br>b")"},
        {"a<wbr>b", R"(plain "ab")"},
        {"<b>x</b>", R"(styled(bold) "x")"},
        {"<B>x</b>", R"(styled(bold) "x")"},
        {"<b>x</b", R"(styled(bold) "x</b")"},
        {"<b>x\ny", R"(styled(bold) "x" | plain " y")"},
        {"<b><b>x</b>y</b>", R"(styled(bold) "x" | styled(bold) "y")"},
        {"a<span>b</span>c", R"(plain "a" | plain "b" | plain "c")"},
        {"a<b/>c", R"(plain "ac")"},
        {"<foo>x</foo>", R"(plain "<foo>x</foo>")"},
        {"<h1x-y>", R"(plain "<h1x-y>")"},
        {"</b>x", R"(plain "</b>x")"},
        {"<b title=\"a>b\">x</b>", R"(styled(bold) "x")"},
        {"<b title=\"a>x", R"(plain "<b title=\"a>x")"},  // an unclosed quote: no tag
        {"<code>a *b*</code>", R"(code "a *b*")"},
        {"<code>a\nb", R"(code "a" | plain " b")"},
        {"<code><!-- </code> --></code>", R"(code "<!-- " | plain " --></code>")"},
        {"<b>x<!-- </b> --></b>", R"(styled(bold) "x")"},
        {"<code/>x", R"(plain "<code/>x")"},
        {"<i><code>c</code></i>", R"(code(italic) "c")"},
        {"<mark>m</mark><sub>s</sub><sup>p</sup><small>a</small><big>b</big><center>c</center>",
         R"(styled(mark) "m" | styled(sub) "s" | styled(sup) "p" | styled(small) "a" | styled(big) "b" | )"
         R"(styled(center) "c")"},
        {"<ins>u</ins><del>d</del><strike>s</strike><var>v</var><cite>c</cite><samp>s</samp>",
         R"(styled(underline) "u" | styled(strike) "d" | styled(strike) "s" | styled(italic) "v" | )"
         R"(styled(italic) "c" | styled(samp) "s")"},
        {"<abbr>a</abbr><q>q</q><div>d</div>", R"(plain "a" | plain "q" | plain "d")"},
    };
    for (const InlineCase& c : cases) EXPECT_EQ(parse_with_definitions(c.text), c.runs) << c.text;
}

TEST(MdInlineHtml, ImageTags) {
    // The first of two equal attributes wins, with names compared regardless of case. An unquoted
    // value runs up to a space or the >, so src=a.png/> gives "a.png/". A quoted value may contain
    // >, and a size that can't be read, such as 50px, becomes 0.
    const InlineCase cases[] = {
        {"<img src=\"a.png\" alt=\"x &amp; y\" width=\"100\" height=\"50px\">", R"(image "x & y" src=a.png 100x0)"},
        {"<img SRC=a.png Alt=x src=b.png>", R"(image "x" src=a.png)"},
        {"<img src=a.png/>", R"(image "" src=a.png/)"},
        {"<img src='a>b.png' width=' 640 '>c", R"(image "" src=a>b.png 640x0 | plain "c")"},
        {"<img = src=a height=1000000>", R"(image "" src=a 0x1000000)"},
        {"<img / src=a>", R"(image "" src=)"},
        {"<img\nsrc=a\nalt=b>", R"(image "b" src=a)"},
        {"<img>", R"(image "" src=)"},
        {"x<img src=a>y", R"(plain "x" | image "" src=a | plain "y")"},
    };
    for (const InlineCase& c : cases) EXPECT_EQ(parse_with_definitions(c.text), c.runs) << c.text;
}

TEST(MdInlineHtml, Dimensions) {
    // Only digits with whitespace around them count, up to 1000000. Larger numbers give 0 and are
    // not cut to the limit, and the twenty-digit value would not even fit in 64 bits. A result of
    // 0 thus stands for a written 0 as well as for an unusable value.
    const struct {
        const char* value;
        float pixels;
    } cases[] = {
        {"640", 640}, {" 640 ", 640}, {"\t\n7\n", 7}, {"0", 0}, {"007", 7}, {"1000000", 1000000},
        {"1000001", 0}, {"99999999999999999999", 0}, {"-5", 0}, {"+5", 0}, {"1.5", 0}, {"50px", 0},
        {"50%", 0}, {"", 0}, {" ", 0}, {"5 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ui2::md::parse_html_dimension(c.value), c.pixels) << c.value;
}

// Searches that share a memo find what searches without one find, for every
// opening tag of texts dense in nested, unclosed and commented-out tags.
TEST(MdInlineHtml, ClosingTagSearchWithAMemoFindsTheSameTag) {
    std::mt19937 rng(9);
    const char* const pieces[] = {"<b>", "</b>", "<b/>", "<i>", "</i>", "<code>", "</code>", "<!--", "-->", "\n", "x",
                                  "<b x='>'>", "</b"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int n = 1 + static_cast<int>(rng() % 40); n > 0; --n) text += pieces[rng() % std::size(pieces)];
        // Each text gets a memo of its own, shared by the searches within that text. What it
        // remembers are positions, which would be meaningless in another string.
        ui2::md::ClosingTagMemo memo;
        // Moving on by one byte and not to the end of the tag also tries a < that sits inside a
        // comment or a quoted value. The searches reach the memo with rising start positions.
        for (std::size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
            const ui2::md::HtmlTag tag = ui2::md::parse_html_tag(text, pos);
            // Closing tags and broken ones have nothing to look for. Self-closing tags are not
            // skipped, so <b/> is searched for a partner too, and both ways must still agree.
            if (!tag.found || tag.closing) continue;
            const ui2::md::ClosingTag plain = ui2::md::find_closing_tag(text, tag.end, tag.name);
            const ui2::md::ClosingTag remembered = memo.find(text, tag.end, tag.name);
            EXPECT_EQ(remembered.found, plain.found) << ui2_test::quoted(text) << " at " << pos;
            EXPECT_EQ(remembered.start, plain.start) << ui2_test::quoted(text) << " at " << pos;
        }
    }
}

TEST(MdInlineHtml, ReadsTags) {
    // The end is the offset just past the >, so "<Br/>" ends at 5, and the name comes back in
    // lower case. A closing tag may hold whitespace but no attributes. When no tag is found the
    // other fields stay at false, an empty name and 0, which the table checks as well.
    const struct {
        const char* text;
        bool found;
        bool closing;
        bool self_closing;
        const char* name;
        std::size_t end;
    } cases[] = {
        {"<b>", true, false, false, "b", 3},
        {"<Br/>", true, false, true, "br", 5},
        {"</B \n>", true, true, false, "b", 6},
        {"</b x>", false, false, false, "", 0},
        {"<b", false, false, false, "", 0},
        {"</", false, false, false, "", 0},
        {"<", false, false, false, "", 0},
        {"< b>", false, false, false, "", 0},
        {"<a:b>", false, false, false, "", 0},
        {"<a href='x'>", true, false, false, "a", 12},
        {"<a <b>", false, false, false, "", 0},
        {"<\xC3\xA4>", false, false, false, "", 0},
    };
    for (const auto& c : cases) {
        const ui2::md::HtmlTag tag = ui2::md::parse_html_tag(c.text, 0);
        EXPECT_EQ(tag.found, c.found) << c.text;
        EXPECT_EQ(tag.closing, c.closing) << c.text;
        EXPECT_EQ(tag.self_closing, c.self_closing) << c.text;
        EXPECT_EQ(tag.name, c.name) << c.text;
        EXPECT_EQ(tag.end, c.end) << c.text;
    }
}

}  // namespace
