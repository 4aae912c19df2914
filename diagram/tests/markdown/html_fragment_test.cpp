/*
 * Checks the HTML sanitiser for fragments from two sides. Most tests pass markup through
 * sanitize_fragment as a whole and compare the serialised result: how unclosed or misnested tags
 * are repaired, which elements, attributes and URLs survive, and how far crafted input can grow.
 * The last two drive TreeBuilder by hand, whose nodes refer to each other by index and whose stack
 * of open elements and list of active formatting together decide where the next node goes.
 */
#include "diagram/markdown/html_fragment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::html::NodeIndex;
using diagram::html::sanitize_fragment;
using diagram::html::sanitize_if_markup;
using diagram::html::TreeBuilder;

// The search resumes one byte after each hit, so overlapping matches would be counted too; the
// tags looked for here cannot overlap themselves.
std::size_t count_of(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

struct Case {
    const char* in;
    const char* out;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(sanitize_fragment(c.in), c.out) << c.in;
}

// Without a tag the text comes back byte for byte, even a bare & or >. One tag sends the whole
// text through the sanitiser, which then escapes the same & as &amp;.
TEST(SanitizeIfMarkup, TextWithoutTagsIsUntouched) {
    EXPECT_EQ(sanitize_if_markup(""), "");
    EXPECT_EQ(sanitize_if_markup("a & b > c \"q\""), "a & b > c \"q\"");
    EXPECT_EQ(sanitize_if_markup("a & <b>b</b>"), "a &amp; <b>b</b>");
}

// Repairs follow the tree, not the tag order. In <b>1<p>2</b>3 the </b> arrives inside the
// paragraph, so the bold is split: one b keeps 1, a copy inside p wraps 2, and 3 stays plain in p.
// Content that may not sit directly in a table moves in front of it, which is why the div comes
// out before an empty table. A dd closes an open dd, but neither an open dt nor an open p.
TEST(SanitizeFragment, TreeConstruction) {
    expect_cases({
        {"<b>x", "<b>x</b>"},
        {"<p>a<p>b", "<p>a</p><p>b</p>"},
        {"x</p>y", "x<p></p>y"},
        {"<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
        {"<b>1<p>2</b>3", "<b>1</b><p><b>2</b>3</p>"},
        {"<li>a<li>b", "<li>a</li><li>b</li>"},
        {"<dd>a<dd>b", "<dd>a</dd><dd>b</dd>"},
        {"<dt>a<dd>b", "<dt>a<dd>b</dd></dt>"},
        {"<p>a<dd>b", "<p>a<dd>b</dd></p>"},
        {"<p>a<li>b", "<p>a</p><li>b</li>"},
        {"<h1>a<h2>b", "<h1>a</h1><h2>b</h2>"},
        {"<a href=x>1<a href=y>2", "<a href=\"x\">1</a><a href=\"y\">2</a>"},
        {"<table><tr><td>x", "<table><tbody><tr><td>x</td></tr></tbody></table>"},
        {"<table><div>x", "<div>x</div><table></table>"},
        {"<table>a<b>c", "a<b>c</b><table></table>"},
        {"a<!-- note -->b", "ab"},
        {"</i>x</span>", "x"},
        {"<span>a<div>b</span>c", "<span>a<div>bc</div></span>"},
        {"<div>a<span>b</div>c", "<div>a<span>b</span></div>c"},
        {"<b>a\nb</b>", "<b>a\nb</b>"},
        {"a<br>b</br>c<br class=\"x\">d", "a<br>b<br>c<br>d"},
        {"<b id=1 id=2 ID=3>x", "<b id=\"1\">x</b>"},
        {"<textarea>&lt;b&gt;<i>x</i></textarea>", "<textarea>&lt;b&gt;x</textarea>"},
    });
}

// Two kinds of removal are told apart: script, iframe, style, noscript and title go with all they
// contain, while an unknown tag such as custom-tag goes alone and leaves its children. An unclosed
// script takes the rest of the input with it.
TEST(SanitizeFragment, DropsScriptsFramesAndUnwrapsUnknownTags) {
    expect_cases({
        {"<script>alert(1)</script>after", "after"},
        {"<SCRIPT>alert(1)</SCRIPT>after", "after"},
        {"<iframe src=\"https://x.org\"><b>inner</b></iframe>z", "z"},
        {"<style>b { color: red }</style>z", "z"},
        {"<noscript><b>n</b></noscript>z", "z"},
        {"<b><title>t</title>z</b>", "<b>z</b>"},
        {"<custom-tag>a</custom-tag>b", "ab"},
        {"<blink2><b>a</b></blink2>", "<b>a</b>"},
        {"<head>h</head>", "<head>h</head>"},
        {"<svg><rect x=\"1\"></rect></svg>", "<svg><rect x=\"1\"></rect></svg>"},
        {"<script>never closed", ""},
    });
}

// Attributes are written back in double quotes whatever the input used, so a double quote inside a
// value becomes &quot; while one in text stays as it is. A data- attribute keeps even a value that
// looks like a script URL, because its value is not treated as a URL.
TEST(SanitizeFragment, AttributeRules) {
    expect_cases({
        {"<b onclick=\"x()\" onmouseover='y' on=\"z\" title=\"t\">a</b>", "<b title=\"t\">a</b>"},
        {"<b ONCLICK=\"x()\">a</b>", "<b>a</b>"},
        {"<span data-x=\"javascript:1\" aria-label=\"l\">a</span>",
         "<span data-x=\"javascript:1\" aria-label=\"l\">a</span>"},
        {"<span foo=\"1\" xlink:href=\"javascript:x\">a</span>", "<span>a</span>"},
        {"<input disabled>", "<input disabled=\"\">"},
        {"<b title='a\"b'>x</b>", "<b title=\"a&quot;b\">x</b>"},
        {"<b title=\"a&nbsp;b\">x&nbsp;y</b>", "<b title=\"a&nbsp;b\">x&nbsp;y</b>"},
        {"<b>1 < 2 & \"q\" > 0</b>", "<b>1 &lt; 2 &amp; \"q\" &gt; 0</b>"},
        {"<b>&unknownref; &amp;</b>", "<b>&amp;unknownref; &amp;</b>"},
    });
}

// A value is dropped when letters, plus signs, dots or hyphens run up to a colon and form no
// accepted scheme. A digit before the colon ends that run, so a1:b is kept while unknown+scheme:x
// is not. Blanks and control characters do not count, also when written as references, so
// java&#x0D;script: is still recognised.
TEST(SanitizeFragment, UrlSchemes) {
    struct UrlCase {
        const char* value;
        bool kept;
    };
    const UrlCase cases[] = {
        {"https://x.org/a?b=c", true},
        {"http://x.org", true},
        {"mailto:a@b.org", true},
        {"tel:+123", true},
        {"docs/a.md", true},
        {"#anchor", true},
        {"", true},
        {"1javascript:x", true},
        {"a1:b", true},
        {"javascript:alert(1)", false},
        {"JaVaScRiPt:alert(1)", false},
        {"java script:x", false},
        {"java\nscript:x", false},
        {"java\tscript:x", false},
        {"  javascript:x", false},
        {"&#1;javascript:x", false},
        {"&#x0;javascript:x", true},  // the reference decodes to U+FFFD, not a letter
        {"&#x1F;java&#x0D;script:x", false},
        {"jav&#x09;ascript:x", false},
        {"data:text/html,x", false},
        {"vbscript:x", false},
        {"unknown+scheme.v-1:x", true},
        {"unknown+scheme:x", false},
    };
    for (const UrlCase& c : cases) {
        const std::string in = std::string("<a href=\"") + c.value + "\">t</a>";
        const std::string out = sanitize_fragment(in);
        EXPECT_EQ(out.find("href=") != std::string::npos, c.kept) << c.value << " -> " << out;
        // The same rule has to hold for src on an image, so each value is tried in both places.
        const std::string img = sanitize_fragment(std::string("<img src=\"") + c.value + "\">");
        EXPECT_EQ(img.find("src=") != std::string::npos, c.kept) << c.value << " -> " << img;
        // An img is a void element and must be written without an end tag.
        EXPECT_EQ(img.find("</img>"), std::string::npos);
    }
}

// Labels crafted to make the tree grow: the output stays bounded, the text
// after the limit is kept, and nothing is left unclosed.
TEST(SanitizeFragment, CraftedNestingStaysSmall) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<span>";
    deep += "x";
    const std::string deep_out = sanitize_fragment(deep);
    EXPECT_LE(count_of(deep_out, "<span>"), diagram::html::kMaxOpenElements);
    EXPECT_EQ(count_of(deep_out, "<span>"), count_of(deep_out, "</span>"));
    // The tag name span has no x in it, so a hit can only be the text.
    EXPECT_NE(deep_out.find('x'), std::string::npos);

    std::string clones;
    // Each </div> closes a b that is still listed as active formatting, so later groups can open
    // copies of it beside their own. The node limit is what bounds that growth.
    for (int i = 0; i < 400; ++i) clones += "<div><b>x</div>";
    clones += "TAIL";
    const std::string clones_out = sanitize_fragment(clones);
    EXPECT_LE(count_of(clones_out, "<b>"), diagram::html::kMaxFragmentNodes);
    EXPECT_EQ(count_of(clones_out, "<b>"), count_of(clones_out, "</b>"));
    EXPECT_NE(clones_out.find("TAIL"), std::string::npos);

    std::string nested_b;
    for (int i = 0; i < 12; ++i) nested_b += "<b>";
    // The </div> matches no open element, so it must neither close nor copy any of the 12 nested b
    // elements.
    EXPECT_EQ(count_of(sanitize_fragment(nested_b + "x</div>y"), "<b>"), 12u);
}

// Sanitising output again must change nothing for these inputs, so text that has already been
// escaped or repaired is not escaped or moved a second time.
TEST(SanitizeFragment, SanitisedOutputIsStable) {
    const char* inputs[] = {
        "<b><i>x</b>y</i>", "<table><div>x<tr><td>c", "<a href=\"java\nscript:x\" onclick=1>t</a>",
        "<p>a<li>b<dd>c", "<textarea>&lt;b&gt;</textarea>&nbsp;&amp;", "<b>1<p>2</b>3",
    };
    for (const char* in : inputs) {
        const std::string once = sanitize_fragment(in);
        EXPECT_EQ(sanitize_fragment(once), once) << in;
    }
    // A heading the first pass leaves inside another is regrouped by the
    // second; the text stays.
    const std::string once = sanitize_fragment("<h2><a><table><h2><a>x");
    // The inner h2 was moved out of the table, so it stands before the table inside the first
    // link.
    EXPECT_EQ(once, "<h2><a><h2><a>x</a></h2><table></table></a></h2>");
    const std::string twice = sanitize_fragment(once);
    EXPECT_EQ(diagram::html::to_plain_text(twice), "x");
}

// The tree primitives on a builder set up by hand.
TEST(FragmentTreeBuilder, InsertionPlaces) {
    TreeBuilder b;
    const NodeIndex div = b.insert_element("div", {});
    b.insert_text("a");
    b.insert_text("b");
    // Text inserted next to a text node is appended to it, so a and b make one child.
    ASSERT_EQ(b.nodes[div].children.size(), 1u);
    EXPECT_EQ(b.nodes[b.nodes[div].children[0]].text, "ab");

    const NodeIndex table = b.insert_element("table", {});
    // With the table as current node, both the blank and the t go in front of it, where they join
    // the existing text: ab becomes "ab t" and the div still has two children.
    b.insert_text(" ");
    b.insert_text("t");
    ASSERT_EQ(b.nodes[div].children.size(), 2u);
    EXPECT_EQ(b.nodes[b.nodes[div].children[0]].text, "ab t");
    EXPECT_EQ(b.nodes[div].children[1], table);

    const NodeIndex tbody = b.insert_element("tbody", {});
    EXPECT_EQ(b.nodes[tbody].parent, table);
    // The span may not sit in tbody either, so its parent is the div, yet it becomes the current
    // node.
    const NodeIndex span = b.insert_element("span", {});
    EXPECT_EQ(b.nodes[span].parent, div);
    EXPECT_EQ(b.current(), span);
    // The span has to leave the stack first, or tbody would not be the current node when tr is
    // inserted.
    b.pop();
    const NodeIndex tr = b.insert_element("tr", {});
    const NodeIndex td = b.insert_element("td", {});
    EXPECT_EQ(b.nodes[tr].parent, tbody);
    EXPECT_EQ(b.nodes[td].parent, tr);
    EXPECT_EQ(b.nodes[tr].children.back(), td);
}

TEST(FragmentTreeBuilder, ReconstructsOnlyStaleFormatting) {
    TreeBuilder b;
    const NodeIndex bold = b.insert_element("b", {});
    b.push_formatting(bold);
    const NodeIndex italic = b.insert_element("i", {});
    b.push_formatting(italic);
    // The two pops close both elements but leave them in the formatting list, which is what makes
    // them stale.
    b.pop();
    b.pop();
    b.reconstruct_formatting();
    // Index 0 is the root, followed by the new b and i. The copies also replace the old entries in
    // the formatting list, so a second call would find them open.
    ASSERT_EQ(b.open.size(), 3u);
    const NodeIndex b2 = b.open[1];
    const NodeIndex i2 = b.open[2];
    EXPECT_NE(b2, bold);
    EXPECT_EQ(b.nodes[b2].name, "b");
    EXPECT_EQ(b.nodes[i2].name, "i");
    EXPECT_EQ(b.nodes[i2].parent, b2);
    EXPECT_EQ(b.formatting, (std::vector<NodeIndex>{b2, i2}));

    TreeBuilder c;
    const NodeIndex first = c.insert_element("b", {});
    c.push_formatting(first);
    c.pop();
    const NodeIndex second = c.insert_element("i", {});
    c.push_formatting(second);
    const std::size_t before = c.nodes.size();
    // The last entry, i, is still open, so nothing is rebuilt, although the b before it was
    // popped.
    c.reconstruct_formatting();
    EXPECT_EQ(c.nodes.size(), before);
    EXPECT_EQ(c.open.size(), 2u);
}

}  // namespace
