/*
 * Follows a Markdown label through analysis to HTML, splitting into tokens, writing the tokens
 * back and choosing one canonical spelling. The mode decides how breaks are written and whether
 * entity codes stay as placeholders, so many cases repeat a source under another mode. Canonical
 * results also report whether the chosen text reads back as the same label. Fixed tables pin exact
 * spellings, while a seeded random run checks that results stay valid UTF-8.
 */
#include "diagram/markdown/html_fragment.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/text/label_text.hpp"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

namespace {

using namespace diagram::mermaid;

// The default mode, which is also what an unknown text mode falls back to.
constexpr LabelMode kPlain{};
constexpr LabelMode kMarkdownString{LabelVariant::plain, true};
constexpr LabelMode kRawHtml{LabelVariant::raw_html, false};
constexpr LabelMode kKeptCodes{LabelVariant::kept_codes, false};

// One text token without style. The escaped flag makes the writer put a backslash before it.
MarkdownLabelToken text_token(std::string text, bool escaped = false) {
    MarkdownLabelToken t;
    t.text = std::move(text);
    t.escaped = escaped ? 1 : 0;
    return t;
}

MarkdownLabelToken markup(std::string text) {
    MarkdownLabelToken t;
    t.kind = MarkdownLabelTokenKind::Markup;
    t.text = std::move(text);
    return t;
}

// Markup is shown in brackets, so a break token appears as a bracketed newline and cannot be
// confused with a newline in text.
std::string joined(const MarkdownLabelTokenList& list) {
    std::string out;
    for (const auto& t : list) out += (t.kind == MarkdownLabelTokenKind::Markup ? "[" + t.text + "]" : t.text);
    return out;
}

TEST(AnalysedLabel, EntityCodesByVariant) {
    const AnalysedLabel plain = analyse_label("#quot;x", kPlain);
    EXPECT_EQ(plain.text, "&quot;x");
    EXPECT_FALSE(plain.keeps_placeholders);
    const AnalysedLabel kept = analyse_label("#quot;x", kKeptCodes);
    EXPECT_TRUE(kept.keeps_placeholders);
    // In this mode the HTML still holds the placeholder; rendered_html() expands it, which is why
    // both modes agree on the next line.
    EXPECT_EQ(kept.html.find("&quot;"), std::string::npos);
    EXPECT_EQ(kept.rendered_html(), plain.rendered_html());
    EXPECT_TRUE(analyse_label("no codes", kPlain).codes.html.empty());
    // An unclosed tag is closed and the label is wrapped in a paragraph.
    EXPECT_EQ(label_html("<b>x", kPlain), "<p><b>x</b></p>");
}

TEST(AnalysedLabel, LiteralPlaceholderCharactersSurvive) {
    // U+F0000 typed into a label that also holds a code.
    const std::string own = "\xF3\xB0\x80\x80";
    // The literal character has the same bytes as the placeholder for index 0, so a careless
    // expansion would turn it into a second "#35;".
    EXPECT_EQ(normalise_label_html("#35;" + own + "<b>"), "#35;" + own + "<b></b>");
    EXPECT_EQ(canonical_markdown_label("#35;" + own, kPlain).text, "#" + own);
}

TEST(AnalysedLabel, NormalisedHtmlKeepsCodes) {
    EXPECT_EQ(normalise_label_html("a & #amp; b"), "a & #amp; b");
    EXPECT_EQ(normalise_label_html("#35;<b>x"), "#35;<b>x</b>");
}

TEST(AnalysedLabel, TokensOfBreaksAndStyles) {
    // Breaks at either end vanish, and a blank line between paragraphs counts as one break. A code
    // span stays text with its backticks: double spaces inside it survive, but a newline with its
    // surrounding spaces becomes one space.
    const struct {
        const char* source;
        const char* tokens;
    } cases[] = {
        {"a<br>b", "a[\n]b"},
        {"<br>", ""},
        {"a<br> <br>b", "a[\n] [\n]b"},
        {"a\n\nb", "a[\n]b"},
        {"a\n\n\n\n", "a"},
        {"a<br>", "a"},
        {"**a**", "a"},
        {"\\*x", "*x"},
        {"`a  b`", "`a  b`"},
        {"`a \n b`", "`a b`"},
        {"a\n  b", "a[\n]  b"},
    };
    for (const auto& c : cases) {
        const MarkdownLabelTokenList list = label_tokens(analyse_label(c.source, kPlain), false, nullptr);
        EXPECT_EQ(joined(list), c.tokens) << c.source;
    }
    const MarkdownLabelTokenList strong = label_tokens(analyse_label("x**y**", kPlain), false, nullptr);
    // The star delimiters leave no tokens; their effect shows as the strong flag on "y".
    ASSERT_EQ(strong.size(), 2u);
    EXPECT_EQ(strong[0].strong, 0);
    EXPECT_EQ(strong[1].strong, 1);
}

TEST(LabelLines, NewlineBreaksAndSources) {
    EXPECT_TRUE(choose_newline_breaks({"a"}).empty());
    EXPECT_EQ(label_source_for_mode("a", kMarkdownString), "a");
    EXPECT_EQ(label_source_for_mode("a\nb", kMarkdownString), "a\n    b");
    // The blank line turns into a br tag at the end of the line before it, so two lines come back,
    // not three.
    EXPECT_EQ(markdown_label_lines("a\n\nb"), (std::vector<std::string>{"a<br>", "b"}));
    // There is one flag per gap, true for a plain newline. The gap before the empty last line gets
    // false, since a newline there would not show as a break.
    EXPECT_EQ(choose_newline_breaks({"a", "b", ""}), (std::vector<bool>{true, false}));
    EXPECT_EQ(label_source_for_mode("a\n# b", kMarkdownString), "a\n    # b");
    // Two spaces before the newline are a hard break in Markdown, which is written here as a br
    // tag.
    EXPECT_EQ(label_source_for_mode("a  \nb", kMarkdownString), "a  <br>b");
    EXPECT_EQ(label_source_for_mode("a<b\"", kRawHtml), label_source_for_mode("a<b\"", kPlain));
    EXPECT_EQ(label_display_html("x", kPlain), "<p>x</p>");
}

TEST(WrittenLabel, OffsetsAndBreaks) {
    EXPECT_TRUE(write_label_tokens({}, false, kPlain).text.empty());
    const WrittenLabel w = write_label_tokens({text_token("a"), text_token("*", true), text_token("b")}, false, kPlain);
    EXPECT_EQ(w.text, "a\\*b");
    // Each offset points at the token's character and not at its backslash: the star sits at 2,
    // after the backslash at 1.
    EXPECT_EQ(w.offsets, (std::vector<std::size_t>{0, 2, 3}));
    const MarkdownLabelTokenList lines{text_token("a"), markup("\n"), text_token("b")};
    // The same break token is written as a newline with four spaces in Markdown string mode, and
    // as a bare newline in plain mode when the second argument is true.
    EXPECT_EQ(write_label_tokens(lines, false, kMarkdownString).text, "a\n    b");
    EXPECT_EQ(write_label_tokens(lines, true, kPlain).text, "a\nb");
    const WrittenLabel kept = write_label_tokens({text_token("#35;")}, false, kKeptCodes);
    // With kept codes the output begins with the placeholder for index 0. In plain mode the
    // literal "#" is written as "&#35;", so typed text that looks like a code is not decoded as
    // one.
    EXPECT_EQ(kept.text.substr(0, 4), "\xF3\xB0\x80\x80");
    EXPECT_EQ(write_label_tokens({text_token("#35;")}, false, kPlain).text, "&#35;35;");
}

TEST(WrittenLabel, EscapesOnlyActivePunctuation) {
    // Escaping the first star is enough, because the second then has no partner and is plain text.
    // The second call therefore finds nothing to do and returns false.
    MarkdownLabelTokenList pair{text_token("*"), text_token("x"), text_token("*")};
    EXPECT_TRUE(escape_first_active_punctuation(pair, false, kPlain));
    EXPECT_TRUE(pair[0].escaped);
    EXPECT_FALSE(escape_first_active_punctuation(pair, false, kPlain));
    EXPECT_FALSE(pair[2].escaped);
    // A star with space on both sides cannot open emphasis, so it needs no backslash.
    MarkdownLabelTokenList lone{text_token("a"), text_token(" "), text_token("*"), text_token(" ")};
    EXPECT_FALSE(escape_first_active_punctuation(lone, false, kPlain));
    // Text that spells a tag is not given a backslash either.
    MarkdownLabelTokenList quote{text_token("<"), text_token("b"), text_token(">")};
    EXPECT_FALSE(escape_first_active_punctuation(quote, false, kPlain));
}

TEST(CanonicalLabel, Spellings) {
    // The writer picks the fewest escapes: an escaped star at both ends comes back with just the
    // first one escaped. Underscore emphasis turns into stars, while underscores inside a word
    // stay.
    const struct {
        const char* source;
        LabelMode mode;
        const char* text;
    } cases[] = {
        {"__w__", kPlain, "**w**"},
        {"_w_", kPlain, "*w*"},
        {"\\*x\\*", kPlain, "\\*x*"},
        {"  a  ", kPlain, "a"},
        {"a \n b", kMarkdownString, "a\nb"},
        {"<b></b>", kPlain, "<b></b>"},
        {"a#35;b", kPlain, "a#b"},
        {"snake_case", kPlain, "snake_case"},
    };
    for (const auto& c : cases) {
        const CanonicalLabel label = canonical_markdown_label(c.source, c.mode);
        EXPECT_EQ(label.text, c.text) << c.source;
        EXPECT_TRUE(label.reads_back) << c.source;
    }
    const CanonicalLabel empty = canonical_markdown_label("", kPlain);
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(empty.reads_back);
}

TEST(CanonicalLabel, ClassForms) {
    EXPECT_EQ(canonical_class_label(""), "");
    EXPECT_EQ(canonical_class_label("__w__"), "**w**");
    // Member labels end their emphasis with underscores, and a literal final star becomes "#42;",
    // because Mermaid reads a trailing star on a member as a classifier.
    EXPECT_EQ(class_member_label_text("*run*"), "_run_");
    EXPECT_EQ(class_member_label_text("run()*"), "run()#42;");
}

TEST(CanonicalLabel, ReaderEntryPoints) {
    using diagram::LabelTextMode;
    EXPECT_EQ(label_mode_of_text_mode(LabelTextMode::markdown_variant_1), kRawHtml);
    EXPECT_EQ(label_mode_of_text_mode(LabelTextMode::markdown_string), kMarkdownString);
    EXPECT_EQ(label_mode_of_text_mode(LabelTextMode{9}), kPlain);
    // The flowchart source holds a backslash and the letter n, which is read as a line break, so
    // the result equals that of a label with a real newline.
    EXPECT_EQ(unescape_flowchart_label("__a__\\nb", LabelTextMode::markdown).text,
              unescape_label_text("__a__\nb", LabelTextMode::markdown_variant_2).text);
    EXPECT_EQ(decode_markdown_label("__a__", kMarkdownString), "**a**");
    EXPECT_EQ(diagram::decode_label_text("_a_", diagram::LabelTextMode::markdown_variant_3), "*a*");
}

TEST(CanonicalLabel, LongDelimiterRunsStayBounded) {
    // A thousand stars on each side could make a retry for every delimiter very costly. The exact
    // spelling is left open; a non-empty result is enough.
    const std::string stars(1000, '*');
    const CanonicalLabel label = canonical_markdown_label(stars + "x" + stars, kPlain);
    EXPECT_FALSE(label.text.empty());
}

}  // namespace

namespace {

// Checks the byte structure: the lead byte gives the length, and the following bytes must be
// continuation bytes. 0xC3 0xA9 gives n = 2 and passes.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // Returning on n = 0 also keeps the loop from standing still on a stray continuation byte.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// Random labels in every reading mode: a spelling always comes back, in
// valid UTF-8 when the label was.
TEST(CanonicalLabel, RandomLabelsGetASpelling) {
    const std::string_view alphabet = "*_`~\\[]()!<>/b-#;|\"& \t\nax\xC3\xA9";
    // The fixed seed and the standard's exact definition of this generator make a failing label
    // reproducible.
    std::minstd_rand next(7);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = next() % 16;
        for (std::size_t i = 0; i < length;) {
            const char c = alphabet[next() % alphabet.size()];
            // The alphabet lists both bytes of the accented letter, and drawing either adds the
            // whole character, so the input is always valid UTF-8. It can run one byte past the
            // drawn length, 16 bytes at most.
            if (c == '\xC3' || c == '\xA9') {
                text += "\xC3\xA9";
                i += 2;
            } else {
                text.push_back(c);
                ++i;
            }
        }
        for (diagram::LabelTextMode mode :
             {diagram::LabelTextMode::markdown, diagram::LabelTextMode::markdown_variant_1,
              diagram::LabelTextMode::markdown_variant_3, diagram::LabelTextMode::markdown_string}) {
            const CanonicalLabel label = unescape_label_text(text, mode);
            EXPECT_TRUE(valid_utf8(label.text)) << text;
        }
        EXPECT_TRUE(valid_utf8(class_member_label_text(text))) << text;
    }
}

}  // namespace
