/*
 * Checks how label text with icon names such as "fa:fa-user" is split into text and icon spans,
 * for plain labels, for spans that already have a style, and for Markdown labels. Results go
 * through shown(), which flattens a RichText to one string per block, so a whole label can be
 * compared at once.
 */
#include "diagram/style/rich_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/mermaid/markdown_rich_text.hpp"

namespace {

using namespace diagram;

// A line per block, "[icon]" for icon spans, "*" after bold text.
std::vector<std::string> shown(const RichText& text) {
    std::vector<std::string> out;
    for (const RichBlock& block : text) {
        std::string line;
        for (const RichSpan& span : block.spans) {
            if (!span.icon.empty()) {
                EXPECT_EQ(span.text, kRichPlaceholder);
                line += "[" + span.icon + "]";
                // Skips the bold mark, so a bold icon prints as "[car]" without "*". The face of
                // an icon has to be checked on the span itself.
                continue;
            }
            line += span.text;
            if (span.face == TextFace::Bold) line += "*";
        }
        out.push_back(line);
    }
    return out;
}

TEST(PlainLabelRichText, LinesBecomeParagraphsAndIconNamesIcons) {
    // "sofa:fa-x" contains "fa:fa-x" but stays text, because the match would start inside a word.
    // An empty label still gives one empty paragraph.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"fa:fa-user Customer", {"[user] Customer"}},
        {"Call fa:fa-phone\nor fab:fa-github", {"Call [phone]", "or [github]"}},
        {"a\n\nb", {"a", "", "b"}},
        {"sofa:fa-x", {"sofa:fa-x"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        const RichText text = plain_label_rich_text(c.text);
        EXPECT_EQ(shown(text), c.lines) << c.text;
        for (const RichBlock& block : text) EXPECT_EQ(block.kind, RichBlockKind::Paragraph);
    }
    // Several lines alone do not make a text rich.
    EXPECT_TRUE(is_plain_rich_text(plain_label_rich_text("no icons\nhere")));
}

TEST(SplitLabelIcons, IconsKeepTheSpanStyleAndMediaSpansStay) {
    RichSpan bold;
    bold.text = "go fa:fa-car";
    bold.face = TextFace::Bold;
    RichSpan linked;
    linked.text = "fa:fa-link";
    linked.link = "https://example.org";
    RichText text{RichBlock{}};
    text[0].spans = {bold, linked};
    split_label_icons(text);
    // The bold span splits into "go " and the icon; the linked span is the third and keeps its
    // icon name as text.
    ASSERT_EQ(text[0].spans.size(), 3u);
    EXPECT_EQ(text[0].spans[1].icon, "car");
    EXPECT_EQ(text[0].spans[1].face, TextFace::Bold);
    EXPECT_EQ(text[0].spans[2].text, "fa:fa-link");
    EXPECT_TRUE(text[0].spans[2].icon.empty());
}

TEST(SplitLabelIcons, MarkdownLabelsShowTheirIcons) {
    EXPECT_EQ(shown(mermaid::markdown_to_rich_text("fa:fa-user **Bold**", 14)),
              (std::vector<std::string>{"[user] Bold*"}));
}

}  // namespace
