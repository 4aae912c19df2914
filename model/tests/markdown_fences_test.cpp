/*
 * Pins how fenced code blocks are found in Markdown text and how their bodies are taken out and
 * put back. The scanner returns fences holding byte offsets into the text it scanned, so the body
 * helper must be given that same text. The fence also carries the indent that is stripped when a
 * body is extracted and added again when it is indented. A last test covers which file names count
 * as Markdown.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/markdown_fences.hpp"

namespace model {
namespace {

TEST(MarkdownFences, ListsBlocksWithOffsets) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<MarkdownFence> fences;
    };
    // Each fence lists the start of the opening line, body start, start of the closing line, end,
    // indent, line number from 1, first info word and whether it was closed. In "closed", the
    // opening line takes 11 bytes with its newline, the body 9, so the closing line starts at 20
    // and ends at 23. Without a closing line the last two offsets both equal the text length.
    const Case cases[] = {
        {"none", "plain\ntext\n", {}},
        {"closed", "```mermaid\ngraph TD\n```\n", {{0, 11, 20, 23, 0, 1, "mermaid", true}}},
        {"crlf", "```mermaid\r\ngraph TD\r\n```\r\n", {{0, 12, 22, 25, 0, 1, "mermaid", true}}},
        {"info_first_word", "```mermaid title=x\n```", {{0, 19, 19, 22, 0, 1, "mermaid", true}}},
        {"open_on_last_line", "text\n```", {{5, 8, 8, 8, 0, 2, "", false}}},
        {"unclosed", "~~~\na\nb", {{0, 4, 7, 7, 0, 1, "", false}}},
        {"shorter_run_inside", "````\n```\n````\n", {{0, 5, 9, 13, 0, 1, "", true}}},
        {"backtick_in_info", "```a`b\n", {}},
        {"four_spaces", "    ```\n", {}},
        {"tilde_closes_only_tilde", "~~~\n```\n~~~", {{0, 4, 8, 11, 0, 1, "", true}}},
        {"two_blocks", "```a\n```\n\n```b\nx\n```", {{0, 5, 5, 8, 0, 1, "a", true}, {10, 15, 17, 20, 0, 4, "b", true}}},
        {"indented", "  ```\n    x\n  ```", {{0, 6, 12, 17, 2, 1, "", true}}},
        {"three_spaces", "   ```\n   ```", {{0, 7, 7, 13, 3, 1, "", true}}},
        {"tab_indent", "\t```\n", {}},
        {"close_with_text_is_body", "```\n``` x\n```", {{0, 4, 10, 13, 0, 1, "", true}}},
        {"long_fence_closed_by_31", std::string(40, '`') + "\nx\n" + std::string(31, '`'),
         {{0, 41, 43, 74, 0, 1, "", true}}},
        {"list_item_line", "- ```\nx\n", {}},
        // HTML comments and blocks hide fences
        {"comment_hides_fence", "<!--\n```\n-->\n```\nx\n```", {{13, 17, 19, 22, 0, 4, "", true}}},
        {"comment_opened_after_text", "a <!-- b\n```\n```\n", {}},
        {"comment_in_code_span", "a `<!--` b\n```\nx\n```", {{11, 15, 17, 20, 0, 2, "", true}}},
        {"pre_block", "<pre>\n```\n</pre>\n", {}},
        {"comment_in_details_line", "<details><!--\n```\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_markdown_fences(c.text), c.fences) << c.name;
}

TEST(MarkdownFences, BodyAndReindent) {
    const std::string text = "```mermaid\ngraph TD\n```\n";
    const auto fences = scan_markdown_fences(text);
    ASSERT_EQ(fences.size(), 1u);
    EXPECT_EQ(fenced_block_body(text, fences[0]), "graph TD\n");

    // The indent is 2, and at most that many spaces leave each line: four spaces become two, the
    // single space before y goes, and the tab before z stays.
    const std::string indented = "  ```\n    x\n y\n\n\tz\n  ```\n";
    const auto inner = scan_markdown_fences(indented);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(fenced_block_body(indented, inner[0]), "  x\ny\n\n\tz\n");
    // Blank lines get no indent, and a last line without a newline does not gain one.
    EXPECT_EQ(indent_fenced_body("x\n\ny\n", inner[0]), "  x\n\n  y\n");
    EXPECT_EQ(indent_fenced_body("x\n\ny", inner[0]), "  x\n\n  y");

    const std::string unclosed = "```\na\nb";
    EXPECT_EQ(fenced_block_body(unclosed, scan_markdown_fences(unclosed)[0]), "a\nb");
    const std::string last = "```";
    EXPECT_EQ(fenced_block_body(last, scan_markdown_fences(last)[0]), "");
    // Offset 9 lies past the two bytes of text, so a fence from another text throws instead of
    // returning an empty body.
    EXPECT_THROW(fenced_block_body("ab", MarkdownFence{0, 9, 9, 9, 0, 1, "", false}), std::out_of_range);
}

TEST(MarkdownFences, ReindentRoundTrip) {
    // The round trip is exact because each body line that is not blank has the full three spaces
    // of indent. A line with fewer would come back with more than it had.
    const std::string text = "- item\n   ```\n   a\n\n   b\n   ```\n";
    const MarkdownFence fence = scan_markdown_fences(text).at(0);
    const std::string body = fenced_block_body(text, fence);
    EXPECT_EQ(indent_fenced_body(body, fence), text.substr(fence.body_start, fence.close_start - fence.body_start));
}

TEST(MarkdownFences, Extension) {
    // The match is case-sensitive and needs something before the extension, so a bare ".md" is
    // refused.
    for (const auto& [name, md] : {std::pair{"notes.md", true}, std::pair{"a/b.md", true}, std::pair{".md", false},
                                   std::pair{"notes.MD", false}, std::pair{"notes.markdown", false},
                                   std::pair{"notes.mdx", false}}) {
        EXPECT_EQ(has_markdown_extension(name), md) << name;
    }
}

}  // namespace
}  // namespace model
