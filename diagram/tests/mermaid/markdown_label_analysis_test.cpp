/*
 * Covers how entity codes are hidden behind placeholder characters while a label is parsed, and
 * how two labels are compared by appearance. Protecting a text swaps each code for a private-use
 * character and records its source and HTML forms under the same index. Expanding with one list or
 * the other then gives back the typed text or its HTML. The comparison tests work on styled runs,
 * so different markup that shows the same text in the same styles is equal.
 */
#include "diagram/mermaid/markdown_label_analysis.hpp"

#include <gtest/gtest.h>

#include <ui2/utf8.hpp>

#include <string>
#include <vector>

namespace {

using namespace diagram::mermaid;

// Gives the UTF-8 form of placeholder n, four bytes long.
std::string placeholder(std::uint32_t n) { return ui2::utf8_encode(diagram::markdown::placeholder_char(n)); }

TEST(Placeholders, IndexRange) {
    // The index is the code point minus 0xF0000. 0xFFFE is the answer for a character that is no
    // placeholder, so the last usable index is 0xFFFD.
    EXPECT_EQ(diagram::markdown::placeholder_index(0xF0000), 0u);
    EXPECT_EQ(diagram::markdown::placeholder_index(0xFFFFD), 0xFFFDu);
    EXPECT_EQ(diagram::markdown::placeholder_index(0xFFFFE), 0xFFFEu);
    EXPECT_EQ(diagram::markdown::placeholder_index(0xEFFFF), 0xFFFEu);
    EXPECT_EQ(diagram::markdown::placeholder_index(0x41), 0xFFFEu);
}

TEST(Placeholders, ProtectAndExpandRoundTrip) {
    EntityCodeTable codes;
    // "#;" has nothing between its signs and is not a code, so it passes through and takes no
    // index.
    const std::string protected_text = protect_entity_codes("a#quot;b#35;c#;d", codes);
    EXPECT_EQ(protected_text, "a" + placeholder(0) + "b" + placeholder(1) + "c#;d");
    EXPECT_EQ(codes.html, (std::vector<std::string>{"&quot;", "&#35;"}));
    EXPECT_EQ(codes.source, (std::vector<std::string>{"#quot;", "#35;"}));
    EXPECT_EQ(expand_entity_placeholders(protected_text, codes.source), "a#quot;b#35;c#;d");
    EXPECT_EQ(expand_entity_placeholders(protected_text, codes.html), "a&quot;b&#35;c#;d");

    EntityCodeTable none;
    EXPECT_EQ(protect_entity_codes("plain & text", none), "plain & text");
    EXPECT_TRUE(none.html.empty());
}

TEST(Placeholders, NumbersBeyondTheListAndCutUnitsStay) {
    const std::vector<std::string> three{"x", "y", "z"};
    // Index 5 lies past a list of three, so the character must be left alone, not dropped or read
    // out of bounds.
    const std::string stray = "a" + placeholder(5) + "b";
    EXPECT_EQ(expand_entity_placeholders(stray, three), stray);
    // Two of the placeholder's four bytes; the cut sequence must come back byte for byte.
    const std::string cut = "a" + placeholder(0).substr(0, 2);
    EXPECT_EQ(expand_entity_placeholders(cut, three), cut);
    EXPECT_EQ(expand_entity_placeholders("caf\xC3\xA9", three), "caf\xC3\xA9");
}

TEST(Placeholders, BrokenSequencesBeforeACodeKeepTheCode) {
    // A lead byte without its continuation bytes, or a stray continuation
    // byte, right before an entity code.
    const char* const texts[] = {"g\xEF#58;#58;", "g\xC3#58;", "g\xF0\x9F#58;", "g\x80#58;x", "\xEF\xBB#35;"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EntityCodeTable codes;
        const std::string protected_text = protect_entity_codes(text, codes);
        // Without this check the round trip would also pass if the code had not been recognised at
        // all.
        EXPECT_FALSE(codes.source.empty());
        EXPECT_EQ(expand_entity_placeholders(protected_text, codes.source), text);
    }
}

TEST(Placeholders, CodesPastTheLimitStayAsWritten) {
    std::string text;
    // One code more than the limit. Each protected code shrinks to a 4-byte placeholder, and the
    // last one stays as its 3 source bytes.
    for (std::size_t i = 0; i < kMaxEntityPlaceholders + 1; ++i) text.append("#1;");
    EntityCodeTable codes;
    const std::string out = protect_entity_codes(text, codes);
    EXPECT_EQ(codes.html.size(), kMaxEntityPlaceholders);
    EXPECT_EQ(out.size(), kMaxEntityPlaceholders * 4 + 3);
    EXPECT_EQ(out.substr(out.size() - 3), "#1;");
}

TEST(LabelLines, Join) {
    EXPECT_EQ(join_label_lines({"a"}, {}), "a");
    // There is one flag per gap between lines. True writes a newline with four spaces of indent,
    // false writes a br tag; a single line needs no flags.
    EXPECT_EQ(join_label_lines({"a", "b", "c"}, {true, false}), "a\n    b<br>c");
    EXPECT_EQ(join_label_lines({"", ""}, {false}), "<br>");
}

TEST(LooksAlike, Table) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    };
    // Runs of equal style merge, white at the ends is trimmed and repeated white collapses. A
    // blank's style still counts where it is the sole gap, so "a<b> </b>b" differs from "a b", but
    // a bold blank after a plain one vanishes.
    const Case cases[] = {
        {"a", "a", true},
        {"a  b", "a b", true},
        {"a ", "a", true},
        {"<b>a</b> ", "<b>a</b>", true},
        {"<b>a</b><b>b</b>", "<strong>ab</strong>", true},
        {"a<br>b", "a b", false},
        {"<b>a</b>", "a", false},
        {"<i>a</i><i> </i>", "<i>a</i>", true},
        {"<p>a</p>", "a", true},
        {"ab", "a b", false},
        {"a<b> </b>b", "a b", false},
        // Runs are compared while the text is read: differences early, late
        // and in the line count, and runs the trim or the blank merge remove.
        {"<b>a</b>x<i>c</i>", "<b>a</b>y<i>c</i>", false},
        {"<b>a</b>b<i>c</i>", "<b>a</b>b<i>d</i>", false},
        {"x<b>a</b>", "<b>a</b>", false},
        {"<b>a</b>b<b>c</b>", "<b>a</b>b", false},
        {"<b>a</b>b", "<b>a</b>b<b>c</b>", false},
        {"a<br>b<br>c", "a<br>b", false},
        {"a<br>b", "a<br>b<br>c", false},
        {"a<br><b>b</b>c", "a<br/><strong>b</strong>c", true},
        {"a <b> </b><i>b</i>", "a <i>b</i>", true},
        {"<b>a</b> <i>b</i> ", "<b>a</b> <i>b</i>", true},
    };
    for (const Case& c : cases) EXPECT_EQ(labels_look_alike(c.a, c.b), c.alike) << c.a << " vs " << c.b;
}

TEST(LooksAlike, NormalisedRunsCarryWhiteAcrossRuns) {
    diagram::RichBlock line;
    diagram::RichSpan plain;
    // The joint holds two spaces, one from each run. The plain run keeps its own, the bold run
    // drops its leading one, and the line's trailing white is trimmed.
    plain.text = "a ";
    diagram::RichSpan bold;
    bold.text = " b  ";
    bold.face = diagram::TextFace::Bold;
    line.spans = {plain, bold};
    const std::vector<diagram::RichSpan> runs = normalise_line_runs(line);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a ");
    EXPECT_EQ(runs[1].text, "b");
}

TEST(FormatModes, Table) {
    using diagram::LabelTextFormat;
    EXPECT_EQ(markdown_mode_of_format(LabelTextFormat::MermaidEr), (LabelMode{LabelVariant::kept_codes, false}));
    EXPECT_EQ(markdown_mode_of_format(LabelTextFormat::MermaidState), (LabelMode{LabelVariant::plain, true}));
    // Formats without a Markdown mode of their own get the default mode.
    EXPECT_EQ(markdown_mode_of_format(LabelTextFormat::MermaidClass), LabelMode{});
    EXPECT_EQ(markdown_mode_of_format(LabelTextFormat::Plain), LabelMode{});
}

}  // namespace
