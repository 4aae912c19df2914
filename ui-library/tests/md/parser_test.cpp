/*
 * Pins the Markdown parser by turning block trees into text dumps and comparing those with
 * expected dumps. The whole-document parse is the yardstick: the other entry points, which take
 * split lines or a single block span with its stored scanner state, have to give the same blocks.
 * Link definitions are gathered before inline text is read, so a link can come before its
 * definition, and a ParseContext can supply them from outside and collect the labels a text refers
 * to. Several checks run again under other locales, because character handling must not depend on
 * the process. Task marker offsets are checked against the bytes they point at.
 */
#include "ui2/md/parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/locale_scope.hpp"
#include "../support/md_dump.hpp"
#include "diagram/parser/line_index.hpp"
#include "ui2/md/block_spans.hpp"
#include "util/read_whole_file.hpp"

namespace ui2::md {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// TaskMarker; otherwise a failed comparison would print raw bytes. A checked marker at 11 prints
// as {11, checked}.
void PrintTo(const TaskMarker& m, std::ostream* out) { *out << "{" << m.offset << (m.checked ? ", checked}" : "}"); }
}  // namespace ui2::md

namespace {

using ui2::md::ParseContext;
using ui2::md::ReferenceMap;
using ui2::md::TaskMarker;
using ui2_test::dump_blocks;

std::string parse(const std::string& text) { return dump_blocks(ui2::md::parse_document(text).blocks); }

std::string read_fixture(const char* name) {
    const util::FileReadResult file =
        util::read_whole_file((std::filesystem::path(KORVANE_TEST_DATA) / "md" / name).string());
    // A fatal assertion needs a function returning void, so a failed read is reported here and the
    // caller goes on with whatever bytes came back.
    EXPECT_TRUE(file.ok()) << name << ": " << file.message;
    return file.bytes;
}

struct DocumentCase {
    const char* name;
    std::string text;
    std::string blocks;
};

// The dump has one line per block, with children indented by two spaces. Definitions leave a
// paragraph without runs in their place, which is why lines that end right after "paragraph: "
// appear. In img_sizes a height of 50px counts as 0, and a width of 1000001 or a height of -5 is
// dropped.
const DocumentCase kDocumentCases[] = {
    {"setext_and_atx_levels", "T\n=\nS\n--\n# 1\n## 2\n### 3\n#### 4\n##### 5\n###### 6\n####### 7\n#x",
     "heading 1 setext: plain \"T\"\nheading 2 setext: plain \"S\"\nheading 1: plain \"1\"\nheading 2: plain \"2\"\n"
     "heading 3: plain \"3\"\nheading 4: plain \"4\"\nheading 5: plain \"5\"\nheading 6: plain \"6\"\n"
     "paragraph: plain \"####### 7 #x\"\n"},
    {"four_stars", "****a****", "paragraph: styled(bold+italic) \"*a\" | plain \"*\"\n"},
    {"italic_closed_early", "*a **b** c*", "paragraph: styled(italic) \"a *\" | plain \"b** c*\"\n"},
    {"snake_case", "snake_case_name", "paragraph: plain \"snake_case_name\"\n"},
    {"entities", "&amp;&#65;&#x42;&copy; &#0; &AMP;", "paragraph: plain \"&AB\xC2\xA9 \xEF\xBF\xBD &AMP;\"\n"},
    {"nested_brackets_and_parentheses", "[a](b(c)d) [a [b](c) d](e)",
     "paragraph: link \"a\" -> b(c)d | plain \" \" | link \"a [b](c) d\" -> e\n"},
    {"undefined_reference", "[x][nope]", "paragraph: plain \"[x][nope]\"\n"},
    {"img_sizes", "<img src=\"a.png\" width=\"100\" height=\"50px\"><img src=b width=1000001 height=-5>",
     "paragraph: image \"\" src=a.png 100x0 | image \"\" src=b\n"},
    {"ten_digit_marker", "1234567890. x", "paragraph: plain \"1234567890. x\"\n"},
    {"tab_after_marker", "-\tx\n     y", "list\n  item\n    paragraph: plain \"x y\"\n"},
    {"definition_anywhere", "[foo bar]\n\n[Foo  Bar]: /u", "paragraph: link \"foo bar\" -> /u\nparagraph: \n"},
    {"definition_in_quote", "> [a]: /u\n\n[a]", "quote\n  paragraph: \nparagraph: link \"a\" -> /u\n"},
    {"definition_in_list_and_details", "- [l]: /l\n\n<details>\n[d]: /d\n</details>\n\n[l] [d]",
     "list\n  item\n    paragraph: \ndetails: \n  paragraph: \nparagraph: link \"l\" -> /l | plain \" \" | link \"d\" -> /d\n"},
    {"indented_definition_is_code", "    [a]: /u\n\n[a]", "code indented: \"[a]: /u\"\nparagraph: plain \"[a]\"\n"},
    {"first_definition_wins", "[a]: /one\n[A]: /two\n\n[a]", "paragraph: \nparagraph: link \"a\" -> /one\n"},
    {"definition_continuing_a_paragraph", "a\n[x]: /u\n\n[x]", "paragraph: plain \"a [x]: /u\"\nparagraph: plain \"[x]\"\n"},
    {"definition_unescaped", "[a]: /u\\*x 't'\n[b]: <c d>\n\n[a] [b]",
     "paragraph: \nparagraph: link \"a\" -> /u*x | plain \" \" | link \"b\" -> c d\n"},
    {"non_ascii_label", "[Stra\xC3\x9F" "e]: /s\n\n[STRASSE]", "paragraph: \nparagraph: link \"STRASSE\" -> /s\n"},
    {"blank_text", "\n  \n\t\n", ""},
    {"empty_text", "", ""},
};

// The same documents whatever locale the process runs in.
TEST(MdParseDocument, BuildsEveryBlockKind) {
    for (const char* locale_name : {"C", "de_DE.utf8"}) {
        const ui2_test::ScopedLocale locale(locale_name);
        // A locale that does not become active is passed over, so a run may cover fewer locales
        // than the list names.
        if (!locale.active()) continue;
        for (const DocumentCase& c : kDocumentCases) EXPECT_EQ(parse(c.text), c.blocks) << c.name << " in " << locale_name;
    }
}

TEST(MdParseDocument, MixedFixtureReadsTheSameUnderEveryLocale) {
    const std::string text = read_fixture("mixed.md");
    // Parsed before a ScopedLocale exists, as the baseline for the runs below.
    const std::string in_c = parse(text);
    // These two searches make sure the fixture still holds a table with alignments and a non-ASCII
    // reference, the parts where a locale could matter. The literal below is split after \x9F
    // because the hex escape would otherwise swallow the following e as a digit.
    EXPECT_NE(in_c.find("table default center right"), std::string::npos) << in_c;
    EXPECT_NE(in_c.find("link \"Stra\xC3\x9F" "e\" -> /strasse"), std::string::npos) << in_c;
    for (const char* locale_name : {"de_DE.utf8", ui2_test::kLatin1Locale}) {
        const ui2_test::ScopedLocale locale(locale_name);
        if (!locale.active()) continue;
        EXPECT_EQ(parse(text), in_c) << locale_name;
    }
}

// What the incremental document relies on: every span built on its own,
// from its stored state and the document's definitions, is the document's
// block.
TEST(MdParseBlockSpan, EachSpanRebuildsItsBlock) {
    const std::string text = read_fixture("mixed.md");
    // The lines are views into text, which has to stay unchanged while they are in use.
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    const ui2::md::MarkdownDocument doc = ui2::md::parse_document(text);
    // Taken from the whole document, since a span may use a label that another span defines. The
    // keys are normalised labels, so Straße is stored as strasse.
    const ReferenceMap definitions = ui2::md::collect_definitions(lines, {});
    EXPECT_EQ(definitions, (ReferenceMap{{"ref", "https://example.invalid/ref"}, {"strasse", "/strasse"}}));
    ParseContext ctx;
    ctx.definitions = &definitions;
    const std::vector<ui2::md::BlockSpan> spans = ui2::md::collect_block_spans(lines, {});
    // Fatal, as the loop indexes the document's blocks by span number.
    ASSERT_EQ(spans.size(), doc.blocks.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // A block is rebuilt from three things: its own lines, the scanner state unpacked from the
        // span, and the definitions in ctx.
        const ui2::md::Lines span_lines = ui2::md::Lines(lines).subspan(
            static_cast<std::size_t>(spans[i].first_line), static_cast<std::size_t>(spans[i].line_count));
        const ui2::md::Block block =
            ui2::md::parse_block_span(span_lines, ui2::md::ScanState::unpack(spans[i].start_state), &ctx);
        // The dump shows a readable difference; the equality after it also covers fields a dump
        // might leave out.
        EXPECT_EQ(dump_blocks({block}), dump_blocks({doc.blocks[i]})) << "span " << i;
        EXPECT_TRUE(block == doc.blocks[i]) << "span " << i;
    }
}

TEST(MdParseLines, DefinitionsFromTheLinesOrFromTheCaller) {
    const std::vector<std::string_view> lines = {"[a] [b]", "", "[a]: /lines"};
    // With no context the definitions come from the lines themselves, even from a line below the
    // link.
    EXPECT_EQ(dump_blocks(ui2::md::parse_lines(lines, {}, nullptr)),
              "paragraph: link \"a\" -> /lines | plain \" [b]\"\nparagraph: \n");

    // A caller's map replaces the definitions in the lines: [a]: /lines is not consulted, so [a]
    // stays plain text and [b] resolves.
    const ReferenceMap mine{{"b", "/mine"}};
    std::vector<std::string> labels;
    ParseContext ctx;
    ctx.definitions = &mine;
    ctx.referenced_labels = &labels;
    EXPECT_EQ(dump_blocks(ui2::md::parse_lines(lines, {}, &ctx)),
              "paragraph: plain \"[a] \" | link \"b\" -> /mine\nparagraph: \n");
    // Labels are recorded whether or not they resolve: a has no entry in the caller's map and is
    // listed all the same.
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b"}));

    // A caller's sink is not filled by a build.
    ReferenceMap sink;
    ctx.definition_sink = &sink;
    EXPECT_EQ(dump_blocks({ui2::md::parse_block_span(std::vector<std::string_view>{"[c]: /c"}, {}, &ctx)}),
              "paragraph: \n");
    EXPECT_TRUE(sink.empty());
}

// An offset is the byte of the mark itself, counted in the original text with its line endings. "-
// [ ] x" and a newline take 8 bytes, so the second mark is at 8 + 3 = 11, or at 12 with a carriage
// return. The last row finds nothing: no text after the marker, a mark other than x, no list
// bullet, and a fenced code block.
TEST(MdTaskMarkers, OffsetsPointBetweenTheBrackets) {
    const struct {
        const char* name;
        std::string text;
        std::vector<TaskMarker> markers;
    } cases[] = {
        {"two_items", "- [ ] x\n- [x] y", {{3, false}, {11, true}}},
        {"crlf", "- [ ] x\r\n- [X] y", {{3, false}, {12, true}}},
        {"nested_and_quoted", "- [ ] a\n  - [X] b\n> - [x] q", {{3, false}, {13, true}, {23, true}}},
        {"after_blocks", "# h\n\n1. [ ] one\n\n<details>\n- [x] in\n</details>", {{9, false}, {30, true}}},
        {"not_tasks", "- [x]\n- [y] a\n[ ] b\n```\n- [ ] c\n```", {}},
    };
    for (const auto& c : cases) {
        const std::vector<TaskMarker> markers = ui2::md::collect_task_markers(c.text);
        EXPECT_EQ(markers, c.markers) << c.name;
        for (const TaskMarker& m : markers) {
            // Fatal, because the next lines index the text around the offset.
            ASSERT_LT(m.offset, c.text.size()) << c.name;
            EXPECT_EQ(c.text[m.offset - 1], '[') << c.name;
            EXPECT_EQ(c.text[m.offset + 1], ']') << c.name;
        }
    }
}

}  // namespace
