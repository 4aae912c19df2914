/*
 * Exercises label text on its way into Mermaid and back: special characters become codes such as
 * "#quot;" or "#35;", line breaks become "<br>", and decoding turns both back. Table-driven cases
 * fix the exact output per text mode, and round trips then tie the two directions together,
 * exactly for plain text and up to normalisation for HTML. The remaining tests cover the helpers
 * around this path: code and tag measuring, backslash escapes, quoting, loss notes and icon words.
 */
#include "diagram/text/mermaid_label_text.hpp"

#include "diagram/text/html_conversions.hpp"
#include "diagram/text/label_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::LabelTextMode;
namespace mermaid = diagram::mermaid;

// Shared by the escaping tests and the quoted label test. The mode is kept as a number and turned
// into a LabelTextMode where the case runs.
struct ModeCase {
    std::string_view in;
    std::uint8_t mode;
    std::string_view out;
};

class EscapeLabel : public testing::TestWithParam<ModeCase> {};

TEST_P(EscapeLabel, WritesTheLabelForMermaidText) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(mermaid::escape_label_text(c.in, LabelTextMode{c.mode}), c.out);
}

// A "#" is coded only where it begins something that would read back as a code: "#amp;" becomes
// "#35;amp;", but "#", "#abc" and "#;" stay. A "<br>" typed in the text gets its "<" coded, which
// keeps it apart from the "<br>" written for a real line break.
INSTANTIATE_TEST_SUITE_P(
    PlainText, EscapeLabel,
    testing::Values(ModeCase{"a\nb", 1, "a<br>b"}, ModeCase{"\"w\"", 1, "#quot;w#quot;"},
                    ModeCase{"x<br>y", 1, "x#lt;br>y"}, ModeCase{"x<BR />y", 1, "x#lt;BR />y"},
                    ModeCase{"<b>bold</b>", 1, "<b>bold</b>"}, ModeCase{"end<br", 1, "end<br"},
                    ModeCase{"#amp;", 1, "#35;amp;"}, ModeCase{"#", 1, "#"}, ModeCase{"#abc", 1, "#abc"},
                    ModeCase{"#;", 1, "#;"}, ModeCase{"a&b", 1, "a&b"}, ModeCase{"a\rb", 1, "a\rb"},
                    ModeCase{"\xC3\xA9#x;", 1, "\xC3\xA9#35;x;"}));

// The reference "&amp;" shrinks to "&" only if the rest can't turn it into another reference:
// "&amp; x" gives "& x", but "&amp;lt;" must stay coded as "#amp;lt;", or it would read as "&lt;".
// A decimal reference such as "&#65;" just loses its "&". The hexadecimal "&#x41;" keeps it and
// has its "#" coded instead, since "#x41;" has the form of a named code.
INSTANTIATE_TEST_SUITE_P(
    MarkupModes, EscapeLabel,
    testing::Values(ModeCase{"a < b", 0, "a #lt; b"}, ModeCase{"a < b", 4, "a < b"},
                    ModeCase{"a <= b", 5, "a <= b"}, ModeCase{"a&b", 0, "a&b"},
                    ModeCase{"&amp;lt;", 0, "#amp;lt;"}, ModeCase{"&foo;", 0, "#foo;"},
                    ModeCase{"&foo;", 4, "#foo;"}, ModeCase{"<a title=\"t\">x</a>", 0, "<a title=#quot;t#quot;>x</a>"},
                    ModeCase{"<b title=\"&#65;\">", 0, "<b title=#quot;#65;#quot;>"},
                    ModeCase{"<b title=\"&#x41;\">", 0, "<b title=#quot;&#35;x41;#quot;>"},
                    ModeCase{"a\nb", 0, "a<br>b"}, ModeCase{"a\nb", 4, "a<br>b"}, ModeCase{"a\nb", 6, "a<br>b"},
                    ModeCase{"a<BR/>b", 2, "a<br>b"}, ModeCase{"\"q\"", 3, "#quot;q#quot;"},
                    ModeCase{"&lt;x", 0, "#lt;x"}, ModeCase{"&lt;x", 4, "#lt;x"}, ModeCase{"&amp; x", 0, "& x"},
                    ModeCase{"#59; x", 0, "#35;59; x"}, ModeCase{"<!--\n-->", 0, "<!--<br>-->"},
                    ModeCase{"<b>x", 9, "<b>x"}, ModeCase{"a < b", 9, "a #lt; b"}));

// The offsets hold one output position per input byte and no end position. For a"b the quote
// begins at 1 and fills the six bytes of "#quot;", so b begins at 7. The vector starts with 99 in
// it to show that old contents are replaced, and empty input must leave it empty.
TEST(EscapeTextRun, RecordsWhereEachInputByteBegins) {
    std::vector<std::size_t> offsets{99};
    EXPECT_EQ(mermaid::escape_text_run("a\"b", &offsets, false), "a#quot;b");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 7}));
    EXPECT_EQ(mermaid::escape_text_run("#x;", &offsets, false), "#35;x;");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 4, 5}));
    EXPECT_EQ(mermaid::escape_text_run("", &offsets, true), "");
    EXPECT_TRUE(offsets.empty());
    // The offsets pointer may be null. With the last argument true, the "<" in front of a letter
    // is coded while the lone "<" at the end stays.
    EXPECT_EQ(mermaid::escape_text_run("<b <", nullptr, true), "#lt;b <");
}

struct DecodeCase {
    std::string_view in;
    std::uint8_t mode;
    std::string_view out;
};

class DecodeLabel : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLabel, ReadsTheLabelBack) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(diagram::decode_label_text(c.in, LabelTextMode{c.mode}), c.out);
}

// Numbers that name no usable character decode to U+FFFD: zero, 99999999999, which is past the
// Unicode range and too big for 32 bits, and 55296, which is 0xD800, the first surrogate. Mode 0
// output is still markup, so "#lt;b" becomes the reference "&lt;b" there, whereas mode 1 gives the
// bare character.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeLabel,
    testing::Values(DecodeCase{"x#lt;br>y", 1, "x<br>y"}, DecodeCase{"a<BR />b", 1, "a\nb"},
                    DecodeCase{"#35;amp;", 1, "#amp;"}, DecodeCase{"#123;", 1, "{"},
                    DecodeCase{"#foo;", 1, "&foo;"}, DecodeCase{"a\\nb", 1, "a\\nb"},
                    DecodeCase{"#quot;#amp;#lt;", 1, "\"&<"}, DecodeCase{"#0;", 1, "\xEF\xBF\xBD"},
                    DecodeCase{"#99999999999;", 1, "\xEF\xBF\xBD"}, DecodeCase{"#55296;", 1, "\xEF\xBF\xBD"},
                    DecodeCase{"#amp; x", 0, "& x"}, DecodeCase{"#lt;b", 0, "&lt;b"},
                    DecodeCase{"a<br>b", 0, "a\nb"}, DecodeCase{"<b>#quot;</b>", 0, "<b>\"</b>"},
                    DecodeCase{"#amp;lt;", 0, "&amp;lt;"}));

// The original spelling can't be promised for HTML, because escaping already drops some of it,
// such as the reference in "a &amp; b". The decoded text is therefore compared with the normalised
// input.
TEST(HtmlLabel, EscapeThenDecodeGivesTheNormalForm) {
    const std::string_view labels[] = {
        "<span style=\"color:red\">x</span>", "<span title=\"a b\">x</span>", "a &amp; b", "&lt;b&gt;",
        "say \"hi\"", "#1; &#35;", "<a href='x y'>z</a>", "a < b\nc", "&foo; <b title=\"&#65;\">z</b>",
        "&amp;lt;", "<!-- \"c\" -->",
    };
    for (std::string_view t : labels) {
        const std::string e = mermaid::escape_label_text(t, LabelTextMode::html);
        EXPECT_EQ(diagram::decode_label_text(e, LabelTextMode::html), diagram::html::normalize_text(t)) << e;
    }
}

// Markdown has two spellings for bold, and the decoder settles on asterisks.
TEST(DecodeLabel, MarkdownFormsGiveTheCanonicalSpelling) {
    EXPECT_EQ(diagram::decode_label_text("__x__", LabelTextMode::markdown), "**x**");
    EXPECT_EQ(diagram::decode_label_text("", LabelTextMode::markdown_string), "");
}

TEST(PlainLabel, EscapeThenDecodeGivesEveryByteStringBack) {
    // Bytes chosen to meet every rule: tags, codes, quotes, line breaks.
    const std::string_view alphabet = "<>bBrR /#;_a1&\"\n\r\\%\xC3";
    // The fixed seed makes a failing string turn up again on the next run with the same standard
    // library. Strings have 0 to 12 bytes, and the lone 0xC3 in the alphabet makes many of them
    // invalid UTF-8, so escaping has to work byte by byte.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string t;
        for (int i = length(rng); i > 0; --i) t.push_back(alphabet[pick(rng)]);
        const std::string e = mermaid::escape_label_text(t, LabelTextMode::plain);
        ASSERT_EQ(diagram::decode_label_text(e, LabelTextMode::plain), t) << "escaped as " << e;
    }
}

// The length runs from "#" through ";" and is 0 unless a code begins exactly at the given
// position, so "a#b;" at 0 isn't searched further. Names may hold letters, digits and underscores,
// but no space or non-ASCII byte. In a reference only a decimal number keeps its "#": "#35;" gives
// "&#35;", while "#x41;" is taken as a name and gives "&x41;".
TEST(EntityCodes, LengthAndReference) {
    EXPECT_EQ(mermaid::entity_code_length("#quot;", 0), 6u);
    EXPECT_EQ(mermaid::entity_code_length("x#35;", 1), 4u);
    EXPECT_EQ(mermaid::entity_code_length("#a_1;", 0), 5u);
    EXPECT_EQ(mermaid::entity_code_length("#;", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_length("#ab", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_length("#ab c;", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_length("#", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_length("a#b;", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_length("#\xC3\xA9;", 0), 0u);
    EXPECT_EQ(mermaid::entity_code_to_reference("#35;"), "&#35;");
    EXPECT_EQ(mermaid::entity_code_to_reference("#amp;"), "&amp;");
    EXPECT_EQ(mermaid::entity_code_to_reference("#x41;"), "&x41;");
}

// At most one space is allowed, and a slash must stand right before ">", so "<br/ >" and "<br  >"
// measure 0. A position past the end also gives 0 instead of reading outside the text.
TEST(LineBreakTag, MeasuresTheFourShapes) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::size_t length;
    };
    const Case cases[] = {
        {"<br>", 0, 4}, {"<BR/>", 0, 5}, {"<br >", 0, 5}, {"<br />", 0, 6}, {"<bR>", 0, 4},
        {"x<br>", 1, 4}, {"<br/ >", 0, 0}, {"<br  >", 0, 0}, {"<br", 0, 0}, {"<br ", 0, 0},
        {"<br/", 0, 0}, {"<bx>", 0, 0}, {"<br>", 1, 0}, {"<br>", 9, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::line_break_tag_length(c.text, c.pos), c.length) << c.text << " at " << c.pos;
    }
}

// At level 2 a doubled backslash reads as one, at level 1 only the newline escape is read, and at
// level 0 not even that. So two backslashes and an n at level 1 give a backslash followed by a
// line break. Unknown escapes and a final backslash stay as written.
TEST(BackslashSequences, ReadsEscapesPairsAndTags) {
    struct Case {
        std::string_view in;
        int newline_escapes;
        bool keep_tags;
        std::string_view out;
    };
    // The escape letter comes first, then the byte it stands for. The calls pass 1 for this
    // two-byte array, so that argument counts pairs.
    const char pairs[] = {'t', '\t'};
    const Case cases[] = {
        {"a\\nb", 2, false, "a\nb"},     {"a\\\\b", 2, false, "a\\b"},   {"a\\tb", 2, false, "a\tb"},
        {"a\\xb", 2, false, "a\\xb"},    {"a\\\\b", 1, false, "a\\\\b"}, {"a\\nb", 0, false, "a\\nb"},
        {"a\\", 2, false, "a\\"},        {"a<br>b", 2, true, "a<br>b"},  {"a<br>b", 2, false, "a\nb"},
        {"\\<br>", 2, false, "\\\n"},    {"\\\\n", 1, false, "\\\n"},    {"", 2, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::unescape_backslash_sequences(c.in, c.newline_escapes, pairs, 1, c.keep_tags), c.out)
            << c.in;
    }
}

// Doubling the backslashes is what makes the round trip exact: a typed backslash and n come out as
// two backslashes and n, which can't be mistaken for a line break. A carriage return passes
// through unchanged.
TEST(BackslashesAndNewlines, EscapeAndReadBack) {
    EXPECT_EQ(diagram::escape_backslashes_and_newlines("a\\b\nc\r"), "a\\\\b\\nc\r");
    EXPECT_EQ(diagram::escape_backslashes_and_newlines("plain"), "plain");
    EXPECT_EQ(diagram::unescape_backslashes_and_newlines("a\\\\b\\nc\\x\\"), "a\\b\nc\\x\\");
    for (std::string_view t : {"", "a\\", "\\n", "\\\\n\n", "x\\\"y", "\"\\"}) {
        EXPECT_EQ(diagram::unescape_backslashes_and_newlines(diagram::escape_backslashes_and_newlines(t)), t);
    }
}

TEST(QuoteWithBackslashEscapes, KeepsQuotesInsideTheString) {
    EXPECT_EQ(diagram::quote_with_backslash_escapes("a\\b\n", '"'), "\"a\\\\b\\n\"");
    EXPECT_EQ(diagram::quote_with_backslash_escapes("say \"hi\"", '"'), "\"say \\\"hi\\\"\"");
    // The inside reads back as the label, quotes included.
    for (std::string_view t : {"say \"hi\"", "\\\"", "\"", "a\\n\"\n", ""}) {
        const std::string q = diagram::quote_with_backslash_escapes(t, '"');
        const std::string_view inside = std::string_view(q).substr(1, q.size() - 2);
        EXPECT_EQ(diagram::unescape_backslashes_and_newlines(inside), t) << q;
        // The string ends at its last byte only: no unescaped quote inside.
        for (std::size_t i = 0; i < inside.size(); ++i) {
            // A backslash covers the byte after it, so both are skipped; looking at that byte
            // alone would take an escaped quote for a bare one.
            if (inside[i] == '\\') {
                ++i;
            } else {
                EXPECT_NE(inside[i], '"') << q;
            }
        }
    }
}

TEST(QuoteText, DropsQuotesAndLineBreaksAndSaysSo) {
    EXPECT_EQ(diagram::quote_text("a\"b\nc", '"'), "\"abc\"");
    EXPECT_EQ(diagram::strip_line_breaks("a\r\nb\n"), "ab");
    std::vector<diagram::text::WriteNote> notes;
    EXPECT_EQ(diagram::quote_text("https://x/?q=\"1\"", '"', "@click:n", notes), "\"https://x/?q=1\"");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].subject, "@click:n");
    EXPECT_EQ(notes[0].message, diagram::kQuotedTextLossMessage);
    EXPECT_EQ(notes[0].code, diagram::text::WriteNoteCode::PlannerLoss);
    // Nothing is dropped from this text, so the count must stay at one: a note is added only on
    // loss.
    EXPECT_EQ(diagram::quote_text("tip", '"', "@click:n", notes), "\"tip\"");
    EXPECT_EQ(notes.size(), 1u);
}

TEST(LineBreakTests, CoverEmptyTextsAndTheExtraByte) {
    EXPECT_FALSE(diagram::has_line_break_or_char("", '"'));
    EXPECT_TRUE(diagram::has_line_break_or_char("a\rb", '"'));
    EXPECT_TRUE(diagram::has_line_break_or_char("a\"b", '"'));
    EXPECT_FALSE(diagram::has_line_break_or_char("ab", '"'));
    EXPECT_TRUE(diagram::has_line_break("x\n"));
    EXPECT_FALSE(diagram::has_line_break("x"));
}

// A backslash at the end would stand directly against the closing quote, so it is written as
// "#92;". One before n is coded too, but one before t is left alone.
TEST(QuotedLabels, GuardBackslashesInsideQuotes) {
    const ModeCase cases[] = {
        {"a\\", 0, "a#92;"}, {"\\n", 0, "#92;n"}, {"\\t", 0, "\\t"}, {"\"", 0, "#quot;"}, {"a\nb", 0, "a<br>b"},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(mermaid::escape_quoted_label_text(c.in, LabelTextMode{c.mode}), c.out) << c.in;
    }
    EXPECT_EQ(mermaid::quote_escaped_label("", LabelTextMode::html, '"'), "\"\"");
    EXPECT_EQ(mermaid::quote_escaped_label("a\"", LabelTextMode::markdown_variant_3, '"'), "\"a#quot;\"");
    EXPECT_EQ(mermaid::quote_escaped_label_guarded("x\\", '"'), "\"x#92;\"");
}

// A code already in the text is stepped over whole: the ";" that ends "#59;" matches the predicate
// and still isn't coded again, while the one in "x;" is. Bytes are written as unsigned decimals,
// so 0xE9 gives 233 and not a negative number.
TEST(CharsAsCodes, WritesSelectedBytesAndKeepsCodes) {
    const mermaid::CodePredicate colons_and_semicolons = [](std::string_view t, std::size_t i) {
        return t[i] == ':' || t[i] == ';';
    };
    EXPECT_EQ(mermaid::escape_chars_as_codes("a:b", colons_and_semicolons), "a#58;b");
    EXPECT_EQ(mermaid::escape_chars_as_codes("#59;", colons_and_semicolons), "#59;");
    EXPECT_EQ(mermaid::escape_chars_as_codes("x;", colons_and_semicolons), "x#59;");
    EXPECT_EQ(mermaid::escape_chars_as_codes("\xE9", [](std::string_view, std::size_t) { return true; }),
              "#233;");
    EXPECT_EQ(mermaid::escape_chars_as_codes("\x01", [](std::string_view, std::size_t) { return true; }), "#1;");
    // The predicate sees neighbours: only a colon that ends the text or doubles.
    const mermaid::CodePredicate trailing_colon = [](std::string_view t, std::size_t i) {
        // The end test comes first so that the next byte is read only if there is one. In
        // "a:b::c:" the colons at 3 and 6 match, and those at 1 and 4 don't.
        return t[i] == ':' && (i + 1 == t.size() || t[i + 1] == ':');
    };
    EXPECT_EQ(mermaid::escape_chars_as_codes("a:b::c:", trailing_colon), "a:b#58;:c#58;");
}

// In Mermaid ";" can end a statement and "%%" starts a comment. Each "%" followed by another is
// coded, so "%%%" becomes "#37;#37;%" and "50%" stays. A "#" is coded here even without a closing
// ";", unlike in label text.
TEST(LineText, EscapesStatementBreakers) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a;b", "a#59;b"}, {"#1", "#35;1"},       {"50%", "50%"},          {"%%", "#37;%"},
        {"%%%", "#37;#37;%"}, {"x<br>y", "x#lt;br>y"}, {"a\nb", "a<br>b"}, {"\"&\r", "\"&#13;"}, {"a\rb", "a#13;b"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mermaid::escape_line_text(in), out) << in;
}

// Line breaks pass through unchanged here; no "<br>" is written for them.
TEST(ArgumentText, EscapesQuotesAndCodeStarts) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\"", "#quot;"}, {"#amp;", "#35;amp;"}, {"#", "#"}, {"a\nb", "a\nb"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mermaid::escape_argument_text(in), out) << in;
}

struct IconCase {
    std::string_view text;
    std::vector<std::string> icons;  // as written, then the icon named
};

class LabelIcons : public testing::TestWithParam<IconCase> {};

TEST_P(LabelIcons, FindsTheIconWordsAndTheirNames) {
    const IconCase& c = GetParam();
    std::vector<std::string> got;
    for (const diagram::LabelIcon& icon : diagram::find_label_icons(c.text)) {
        got.emplace_back(c.text.substr(icon.start, icon.length));
        got.emplace_back(icon.icon);
    }
    EXPECT_EQ(got, c.icons);
    // The expected list holds two strings per icon, so it is empty exactly when the label has no
    // icon.
    EXPECT_EQ(diagram::has_label_icons(c.text), !c.icons.empty());
}

// A space, line break or "(" may stand before an icon word, but a letter or colon may not. The
// name takes letters, digits, "-" and "_", so in "fa:fa-car<b>x" it stops at "<".
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelIcons,
    testing::Values(IconCase{"fa:fa-user Customer", {"fa:fa-user", "user"}},
                    IconCase{"fab:fa-github", {"fab:fa-github", "github"}},
                    IconCase{"Call fas:fa-phone-alt_2 now", {"fas:fa-phone-alt_2", "phone-alt_2"}},
                    IconCase{"a\nfa:fa-car<b>x", {"fa:fa-car", "car"}},
                    IconCase{"fa:fa-a fa:fa-b", {"fa:fa-a", "a", "fa:fa-b", "b"}},
                    IconCase{"(fa:fa-cog)", {"fa:fa-cog", "cog"}},
                    // Not icons: inside a word, no name, an unknown style letter.
                    IconCase{"sofa:fa-x", {}}, IconCase{"x:fa:fa-y", {}}, IconCase{"fa:fa-", {}},
                    IconCase{"fax:fa-y", {}}, IconCase{"fa:user", {}}, IconCase{"fa", {}}, IconCase{"", {}}));

}  // namespace

// Inner quotes are left bare here, where quote_with_backslash_escapes would put a backslash before
// them; backslashes and line breaks are still escaped.
TEST(QuoteText, EscapedQuotingKeepsInnerQuotes) {
    EXPECT_EQ(diagram::quote_escaped_text("a\\b\nc", '"'), "\"a\\\\b\\nc\"");
    EXPECT_EQ(diagram::quote_escaped_text("say \"hi\"", '"'), "\"say \"hi\"\"");
    EXPECT_EQ(diagram::quote_escaped_text("", '\''), "''");
}
