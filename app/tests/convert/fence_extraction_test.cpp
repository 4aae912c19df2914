/*
 * Checks the steps that turn a fenced diagram in Markdown into a file of its own: finding the
 * block by language and body, choosing a free YAML path under src, and replacing the block with a
 * link to it. A span is a pair of byte offsets with the end exclusive, and the extraction takes
 * such a pair together with the body. Failures come back as an error text in the result, and
 * diagnostics count lines of the whole document.
 */
#include "app/convert/fence_extraction.hpp"

#include <gtest/gtest.h>

#include <set>

namespace app {
namespace {

TEST(FindFenceSpan, FirstClosedBlockOfTheLanguageWithTheBody) {
    const std::string md =
        "intro\n"
        "```mermaidx\nflowchart TD\n```\n"
        "```Mermaid title\nflowchart TD\n```\n"
        "```mermaid\nflowchart TD\n```\n"
        "```mermaid\nflowchart LR";
    // The mermaidx block is passed over because the language must match as a whole word. Case, the
    // title and the extra newline at the end of the wanted body don't matter, so the titled block
    // wins over the plain one after it.
    const auto span = find_fence_span(md, "MERMAID", "flowchart TD\n\n");
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(md.substr(span->start, span->end - span->start), "```Mermaid title\nflowchart TD\n```");
    EXPECT_FALSE(find_fence_span(md, "mermaid", "flowchart LR").has_value());  // unclosed
    EXPECT_FALSE(find_fence_span(md, "mermaid", "").has_value());
    EXPECT_TRUE(find_fence_span("```mermaid\n```\n", "mermaid", "").has_value());
}

TEST(UniqueExtractionPath, StemUnderSrc) {
    std::set<std::string> taken = {"src/overview.yaml", "src/overview-1.yaml"};
    const auto is_taken = [&](const std::string& p) { return taken.count(p) > 0; };
    EXPECT_EQ(unique_extraction_path("docs/overview.md", is_taken), "src/overview-2.yaml");
    EXPECT_EQ(unique_extraction_path("notes.md", is_taken), "src/notes.yaml");
    // Nothing stands before .md, so the stem is empty, and a path ending in a slash gives the
    // same.
    EXPECT_EQ(unique_extraction_path(".md", is_taken), "src/.yaml");
    EXPECT_EQ(unique_extraction_path("docs/", is_taken), "src/.yaml");
    EXPECT_THROW(unique_extraction_path("a.md", {}), std::bad_function_call);
}

TEST(ExtractFenceToCanonical, ReplacesTheBlockWithALink) {
    const std::string block = "```mermaid\nflowchart TD\n    A --> B\n```";
    const std::string md = "# T\n\n" + block + "\nafter\n";
    const std::size_t start = md.find("```");
    std::mt19937 rng(5);
    const FenceExtraction r = extract_fence_to_canonical(md, start, start + block.size(), rng, "mermaid",
                                                         "flowchart TD\n    A --> B\n", "src/my notes.yaml", "docs/a.md");
    ASSERT_TRUE(r.ok) << r.error;
    // The link is relative to the folder of docs/a.md, hence the step up, and the space is
    // percent-encoded. The newline after the block survives because the range ends at the closing
    // fence.
    EXPECT_EQ(r.markdown, "# T\n\n[[file:../src/my%20notes.yaml]]\nafter\n");
    EXPECT_NE(r.yaml.find("korvane_document"), std::string::npos);
    EXPECT_TRUE(r.diagnostics.empty());

    const FenceExtraction whole = extract_fence_to_canonical(block, 0, block.size(), rng, "mermaid",
                                                             "flowchart TD\n    A --> B\n", "src/a.yaml", "a.md");
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.markdown, "[[file:src/a.yaml]]");
}

TEST(ExtractFenceToCanonical, FailuresAndDiagnosticsOnDocumentLines) {
    std::mt19937 rng(5);
    const std::string md(200, '\n');
    EXPECT_EQ(extract_fence_to_canonical(md, 5, 4, rng, "mermaid", "", "src/a.yaml", "a.md").error, "invalid fence range");
    EXPECT_EQ(extract_fence_to_canonical(md, 0, 201, rng, "mermaid", "", "src/a.yaml", "a.md").error, "invalid fence range");

    // The block starts on line 10.
    const std::size_t start = 9;
    const FenceExtraction lost = extract_fence_to_canonical(md, start, start + 3, rng, "mermaid",
                                                            "erDiagram\n    A ||--o{ B : has\n    junk here\n", "src/a.yaml", "a.md");
    ASSERT_TRUE(lost.ok) << lost.error;
    ASSERT_EQ(lost.diagnostics.size(), 1u);
    EXPECT_EQ(lost.diagnostics[0].line, 13);

    const FenceExtraction gantt = extract_fence_to_canonical(md, start, start + 3, rng, "plantuml",
                                                             "@startgantt\n[T] lasts 1 day\n@endgantt\n", "src/a.yaml", "a.md");
    EXPECT_FALSE(gantt.ok);
    EXPECT_EQ(gantt.error, "Gantt diagrams have no canonical view type.");
    ASSERT_EQ(gantt.diagnostics.size(), 1u);
    // A refusal of the whole diagram lands on the fence line itself.
    EXPECT_EQ(gantt.diagnostics[0].line, 10);
    EXPECT_TRUE(gantt.markdown.empty());
}

}  // namespace
}  // namespace app
