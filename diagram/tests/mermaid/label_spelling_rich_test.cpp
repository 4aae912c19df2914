/*
 * Checks how html_label_to_rich_text turns an HTML label into lines of styled spans. A
 * parameterised test covers the splitting into lines and runs by joining span texts, and the
 * remaining tests look at single spans for face, colour, decoration, size and baseline shift. The
 * second argument of the call is the base font size, on which the subscript and superscript
 * numbers depend.
 */
#include "diagram/mermaid/label_spelling_rich.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using diagram::RichSpan;
using diagram::RichText;
using diagram::TextFace;

// Lines as "|"-joined span texts, e.g. {"a|b", ""}.
std::vector<std::string> line_texts(const RichText& text) {
    std::vector<std::string> out;
    for (const auto& block : text) {
        std::string line;
        for (std::size_t i = 0; i < block.spans.size(); ++i) {
            // The bar goes between spans, so a line without spans and a line with one empty span
            // both give "".
            if (i) line.push_back('|');
            line.append(block.spans[i].text);
        }
        out.push_back(line);
    }
    return out;
}

struct LineCase {
    const char* html;
    std::vector<std::string> lines;
};

class RichLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RichLines, SplitsIntoLinesAndRuns) {
    EXPECT_EQ(line_texts(diagram::html_label_to_rich_text(GetParam().html, 16)), GetParam().lines);
}

// Neighbouring runs of equal style merge, so bold and strong give "ab", and a stray closing tag is
// ignored. An empty paragraph makes no line, but a second break does. Blanks before text are kept,
// while blanks alone or between blocks are dropped. The svg and thead rows lose their content too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichLines,
    ::testing::Values(LineCase{"", {""}}, LineCase{"a<br>b", {"a", "b"}}, LineCase{"a<br><br>b", {"a", "", "b"}},
                      LineCase{"<br>a", {"", "a"}}, LineCase{"a\nb", {"a", "b"}},
                      LineCase{"<p>a</p><p>b</p>", {"a", "b"}}, LineCase{"<p></p>x", {"x"}},
                      LineCase{"<b>a<i>b</i></b>", {"a|b"}}, LineCase{"<b>a</b><strong>b</strong>", {"ab"}},
                      LineCase{"x</i>y", {"xy"}}, LineCase{"<svg><text>t</text></svg>x", {"x"}},
                      LineCase{"<thead>h</thead>", {""}}, LineCase{"<img src=a>b", {"b"}},
                      LineCase{"a<hr>b", {"a", "b"}}, LineCase{"   a", {"   a"}}, LineCase{"   ", {""}},
                      LineCase{"a<b> </b>c", {"a| |c"}}, LineCase{"<div>a</div>  <div>b</div>", {"a", "b"}},
                      LineCase{"a<!-- c -->b", {"ab"}}));

// Expects one line and returns its last span, which matters for labels with several. The
// expectations do not stop the function, so the check below them avoids reading an empty list.
RichSpan only_span(const char* html, int base = 16) {
    const RichText text = diagram::html_label_to_rich_text(html, base);
    EXPECT_EQ(text.size(), 1u) << html;
    EXPECT_FALSE(text.empty() || text[0].spans.empty()) << html;
    if (text.empty() || text[0].spans.empty()) return {};
    return text[0].spans.back();
}

TEST(RichText, FacesFromTagsAndStyles) {
    struct Case {
        const char* html;
        std::optional<TextFace> face;
    };
    // Numeric weights become bold from 600 upwards; a negative number or one with a unit is
    // ignored. A style overrides its own tag, as in the bold element set to normal. In the last
    // row, closing the bold element leaves the italic one open, so "x" is italic.
    const Case cases[] = {
        {"<b>x</b>", TextFace::Bold},
        {"<em>x</em>", TextFace::Italic},
        {"<h3><i>x</i></h3>", TextFace::BoldItalic},
        {"<span style='font-weight: 600'>x</span>", TextFace::Bold},
        {"<span style='font-weight: 599'>x</span>", std::nullopt},
        {"<span style='font-weight: -700'>x</span>", std::nullopt},
        {"<span style='font-weight: 700px'>x</span>", std::nullopt},
        {"<span style='font-weight: bolder'>x</span>", TextFace::Bold},
        {"<b style='font-weight: normal'>x</b>", std::nullopt},
        {"<span style='FONT-STYLE: Oblique'>x</span>", TextFace::Italic},
        {"<b><i>a</b>x", TextFace::Italic},
    };
    for (const Case& c : cases) EXPECT_EQ(only_span(c.html).face, c.face) << c.html;
}

TEST(RichText, ColoursAndDecorations) {
    const RichSpan red = only_span("<span style='COLOR: Red; font-weight: 700'>a</span>");
    ASSERT_TRUE(red.color.has_value());
    EXPECT_FLOAT_EQ(red.color->r, 1.0f);
    EXPECT_FLOAT_EQ(red.color->g, 0.0f);
    EXPECT_EQ(red.face, TextFace::Bold);

    const RichSpan blue = only_span("<font color=blue>a</font>");
    ASSERT_TRUE(blue.color.has_value());
    EXPECT_FLOAT_EQ(blue.color->b, 1.0f);
    EXPECT_FALSE(only_span("<font color=nonsense>a</font>").color.has_value());
    // The invalid later value replaces the valid red one, leaving no colour at all.
    EXPECT_FALSE(only_span("<span style='color:red;color:nonsense'>a</span>").color.has_value());

    const RichSpan inner = only_span("<span style='color:red'><span style='color:blue'>a</span></span>");
    ASSERT_TRUE(inner.color.has_value());
    EXPECT_FLOAT_EQ(inner.color->b, 1.0f);

    const RichSpan bg = only_span("<span style='background-color:#00ff00'>a</span>");
    ASSERT_TRUE(bg.background.has_value());
    EXPECT_FLOAT_EQ(bg.background->g, 1.0f);

    const RichSpan deco = only_span("<span style='text-decoration: underline line-through'>a</span>");
    EXPECT_TRUE(deco.underline);
    EXPECT_TRUE(deco.strike);
    EXPECT_TRUE(only_span("<u>a</u>").underline);
    EXPECT_TRUE(only_span("<del>a</del>").strike);
    EXPECT_TRUE(only_span("<code>a</code>").monospace);
    EXPECT_TRUE(only_span("<span style='font-family: Courier New'>a</span>").monospace);
    // The font family in the style wins over the monospace default of the tag.
    EXPECT_FALSE(only_span("<code style='font-family: serif'>a</code>").monospace);
}

TEST(RichText, SubscriptAndSuperscript) {
    const RichText sub = diagram::html_label_to_rich_text("x<sub>2</sub>", 16);
    ASSERT_EQ(sub.size(), 1u);
    // Stops before the indexing below if the text was not split into two spans.
    ASSERT_EQ(sub[0].spans.size(), 2u);
    EXPECT_FALSE(sub[0].spans[0].size.has_value());
    EXPECT_EQ(sub[0].spans[1].size, 12);
    EXPECT_EQ(sub[0].spans[1].baseline_shift, 4);

    const RichSpan sup = only_span("<sup>2</sup>");
    EXPECT_EQ(sup.size, 12);
    EXPECT_EQ(sup.baseline_shift, -6);

    // The result is not compounded: 8 fits three quarters of 10, rounded up from 7.5, whereas
    // shrinking twice would give less than 6. The positive shift is the downward one of the inner
    // subscript.
    const RichSpan nested = only_span("<sup><sub>2</sub></sup>", 10);
    EXPECT_EQ(nested.size, 8);
    EXPECT_EQ(nested.baseline_shift, 3);
}

}  // namespace
