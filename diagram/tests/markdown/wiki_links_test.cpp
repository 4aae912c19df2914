/*
 * Pins how double-bracket wiki links and Markdown link references are found in a text, and how the
 * wiki links are rewritten as Markdown links. Cases go from the inside of one pair of brackets to
 * whole texts where code, HTML, comments and escapes hide links, then to offsets and views that
 * must point back into the source. The rewrite tests come last and expect the text around each
 * link to stay as it was.
 */
#include "diagram/markdown/wiki_links.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::markdown {
namespace {

std::vector<std::string> targets_of(std::string_view text) {
    std::vector<std::string> out;
    for (const WikiLink& link : find_wiki_links(text)) out.push_back(link.target);
    return out;
}

TEST(WikiLinks, ParsesTheInside) {
    struct Case {
        std::string_view inside;
        bool found;
        WikiLinkKind kind;
        std::string_view target;
    };
    // A prefix counts in lower case alone: "EL:x" is no element link, and its colon also bars it
    // from being a page name, as in "a:b". Blanks around the target are trimmed, so "file:  " has
    // nothing left and is refused.
    const Case cases[] = {
        {"el:Order", true, WikiLinkKind::wiki_element, "Order"},
        {" el: Order Service ", true, WikiLinkKind::wiki_element, "Order Service"},
        {"file: docs/a b.md", true, WikiLinkKind::wiki_file, "docs/a b.md"},
        {"Some Page", true, WikiLinkKind::wiki_name, "Some Page"},
        {"el:", false, {}, ""},
        {"file:  ", false, {}, ""},
        {"EL:x", false, {}, ""},
        {"a:b", false, {}, ""},
        {"a[b", false, {}, ""},
        {" \t", false, {}, ""},
    };
    for (const Case& c : cases) {
        const std::optional<WikiTarget> parsed = parse_wiki_target(c.inside);
        ASSERT_EQ(parsed.has_value(), c.found) << c.inside;
        if (!parsed) continue;
        EXPECT_EQ(parsed->kind, c.kind) << c.inside;
        EXPECT_EQ(parsed->target, c.target) << c.inside;
    }
}

TEST(WikiLinks, SkipsCodeHtmlCommentsAndEscapes) {
    struct Case {
        std::string_view text;
        std::vector<std::string> targets;
    };
    // Where a case hides [[A]], a later visible link shows that scanning picks up again. A fence
    // of four tildes is not closed by three, so the "~~~" line leaves [[C]] inside the code. In
    // "[[A [[B]] [[C]]" the second opening spoils the first pair, and the search goes on after
    // "[[B]]".
    const Case cases[] = {
        {"see `[[A]]` and [[B]]", {"B"}},
        {"```\n[[A]]\n```\n[[B]]", {"B"}},
        {"~~~~\n[[A]]\n~~~\n[[C]]\n~~~~\n[[B]]", {"B"}},
        {"text\n\n    [[A]]\n\n[[B]]", {"B"}},
        {"<pre>\n[[A]]\n</pre>\n\n[[B]]", {"B"}},
        {"<!-- [[A]] --> [[B]]", {"B"}},
        {"<!-- open\n[[A]]\nstill --> [[B]]\n[[C]]", {"B", "C"}},
        // the comment runs on until its "-->", as the viewer shows it
        {"a <!-- [[A]]\n[[B]]\nc --> [[C]]", {"C"}},
        {"\\[[A]] [[B]]", {"B"}},
        {"[[A [[B]] [[C]]", {"C"}},
        {"[[a:b]] [[B]]", {"B"}},
        {"[[open\n[[B]]", {"B"}},
        {"[[el:]] [[file:]] [[]]", {}},
        {"[[", {}},
        {"[[A]", {}},
        {"[[x] y]]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(targets_of(c.text), c.targets) << c.text;
}

TEST(WikiLinks, OffsetsCountFromTheWholeText) {
    const std::string text = "ab\r\ncd [[el:X]]\r[[file:y.md]] [[Z]]\n";
    const std::vector<WikiLink> links = find_wiki_links(text);
    ASSERT_EQ(links.size(), 3u);
    const std::string_view expected[] = {"[[el:X]]", "[[file:y.md]]", "[[Z]]"};
    const WikiLinkKind kinds[] = {WikiLinkKind::wiki_element, WikiLinkKind::wiki_file, WikiLinkKind::wiki_name};
    // Offsets are bytes of the whole text, with end one past the last bracket. The CRLF counts as
    // two, so "[[el:X]]" starts at 7.
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(text.substr(links[i].start, links[i].end - links[i].start), expected[i]);
        EXPECT_EQ(links[i].kind, kinds[i]);
    }
}

TEST(WikiLinks, ListsLinkReferencesAsViewsIntoTheText) {
    const std::string text =
        "[a](docs/a%20b.md#x) ![img](<pics/p q.png> \"t\")\n"
        "[def]: ../d.md\n"
        "[[file: docs/a b.md]] [[el:E]] [[Name]]\n"
        "```\n[c](code.md)\n```\n"
        "[no](bad dest) [bare]\n";
    const std::vector<LinkReference> refs = find_link_references(text);
    // A target keeps the spelling of the text, so "%20" stays encoded, while the angle brackets
    // around "pics/p q.png" are left out. Of the wiki links, the file link alone gives a
    // reference, with markdown_link false.
    const std::pair<std::string_view, bool> expected[] = {
        {"docs/a%20b.md#x", true}, {"pics/p q.png", true}, {"../d.md", true}, {"docs/a b.md", false}};
    ASSERT_EQ(refs.size(), std::size(expected));
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].target, expected[i].first);
        EXPECT_EQ(refs[i].markdown_link, expected[i].second);
        // The bounds fail if a target is a view of a decoded or copied string instead of a slice
        // of text.
        EXPECT_GE(refs[i].target.data(), text.data());
        EXPECT_LE(refs[i].target.data() + refs[i].target.size(), text.data() + text.size());
    }
}

// A definition line holds no wiki link, whether references are asked for
// or not: the rewrite leaves it alone.
TEST(WikiLinks, ADefinitionLineHoldsNoWikiLink) {
    const std::string text = "[def]:  [[B]]\r\n[[C]]\n";
    const std::vector<WikiLink> links = find_wiki_links(text);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].target, "C");
    std::vector<WikiLink> both;
    std::vector<LinkReference> references;
    scan_links(text, &both, &references);
    EXPECT_EQ(both.size(), 1u);
    // The definition line is 15 bytes long: 13 characters, then CR and LF.
    EXPECT_EQ(rewrite_wiki_links(text).substr(0, 15), "[def]:  [[B]]\r\n");
    // Nor does a Markdown link's label or destination.
    const std::string linked = "[see [[X]]](a.md) [[Y]]\n";
    ASSERT_EQ(find_wiki_links(linked).size(), 1u);
    EXPECT_EQ(find_wiki_links(linked)[0].target, "Y");
}

TEST(WikiLinks, RewritesIntoMarkdownLinks) {
    // Label and destination are encoded apart: the label gets backslashes before Markdown
    // characters, the destination percent codes. A file path is normalised in the destination
    // alone, so "./x/../c(1).md" stays whole as a label but points to "c%281%29.md"; its
    // parentheses are encoded because a bare one could end the destination early.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain text\r\nno links", "plain text\r\nno links"},
        {"[[el:Order]]", "[Order](el:Order)"},
        {"[[el:Order Service]]", "[Order Service](el:Order%20Service)"},
        {"[[file: docs/a b.md]]", "[docs/a b.md](docs/a%20b.md)"},
        {"a\r[[Some Page]]\r\nb", "a\r[Some Page](Some%20Page)\r\nb"},
        {"[[file:./x/../c(1).md]]", "[./x/../c(1).md](c%281%29.md)"},
        // labels keep their text, not their Markdown meaning
        {"[[el:*bold*]]", "[\\*bold\\*](el:*bold*)"},
        {"[[file:a]b.md]]", "[a\\]b.md](a%5Db.md)"},
        {"[[el:x_y\\z`<b>]]", "[x\\_y\\\\z\\`\\<b\\>](el:x_y%5Cz`%3Cb%3E)"},
        {"[[file:a\\]]", "[a\\\\](a%5C)"},
        {"[[<x>]]", "[\\<x\\>](%3Cx%3E)"},
        {"`[[A]]` [[B]]", "`[[A]]` [B](B)"},
    };
    for (const auto& [text, rewritten] : cases) EXPECT_EQ(rewrite_wiki_links(text), rewritten) << text;
}

}  // namespace
}  // namespace diagram::markdown
