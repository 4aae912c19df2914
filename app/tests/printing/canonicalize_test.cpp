/*
 * Runs canonicalize_document_text over diagram text, native YAML and Markdown held in strings, and
 * compares the text, refusals and losses that come back. Most tests go through the canonicalize
 * helper, which passes an empty include reader; the include tests call the function directly with
 * a reader built on an in-memory host. The path decides how a text is read, so the same text can
 * be a diagram under one name and refused under another. Two rules recur: a refused diagram comes
 * back as it went in, and a second run over a written text changes nothing.
 */
#include "app/printing/canonicalize.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "../reading/memory_files.hpp"
#include "fuzz/app_reader_checks.hpp"
#include "model/canonical_yaml.hpp"

namespace app {
namespace {

// Already in the written form, with four spaces of indentation and blanks around the arrow, so it
// serves as input and expected output alike.
const std::string kFlow = "flowchart TD\n    %% the start\n    A[Start] --> B[End]\n";
// Same meaning, not in the written form: no indentation, an extra blank.
const std::string kLooseFlow = "flowchart TD\n%% the start\nA[Start]-->B[End]\n";

// The empty third argument stands where the include tests pass make_include_reader(host).
CanonicalizeResult canonicalize(const std::string& text, const std::string& path) {
    return canonicalize_document_text(text, path, {});
}

// Gives one line per refusal in the form kind@line message, with the kind as its enum number. The
// tests stream it into failing checks, so a surprise refusal shows its reason in the log.
std::string refusal_summary(const CanonicalizeResult& r) {
    std::string out;
    for (const auto& refusal : r.refusals) {
        out += std::to_string(static_cast<int>(refusal.kind)) + "@" + std::to_string(refusal.line) + " " +
               refusal.message + "\n";
    }
    return out;
}

TEST(CanonicalizeDocumentText, DiagramTextIsRewrittenAndCanonicalTextIsKept) {
    const CanonicalizeResult first = canonicalize(kLooseFlow, "a.mmd");
    ASSERT_TRUE(first.refusals.empty()) << refusal_summary(first);
    // Without this check, a function that handed back its input would also pass the fixed-point
    // check below.
    EXPECT_NE(first.text, kLooseFlow);
    EXPECT_NE(first.text.find("%% the start"), std::string::npos) << first.text;

    // The canonical text is a fixed point.
    const CanonicalizeResult again = canonicalize(first.text, "a.mmd");
    // A refused text is returned unchanged, so equal text alone would not prove that the second
    // run read and wrote the diagram.
    EXPECT_TRUE(again.refusals.empty()) << refusal_summary(again);
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(canonicalize(kFlow, "a.mmd").text, kFlow);
}

// A quoted label broken over lines reads alike at every line end: one line
// break in the label, and the lines after it keep their places.
TEST(CanonicalizeDocumentText, QuotedLabelBrokenAtAnyLineEndIsOneLineBreak) {
    // Just the break inside the quotes varies; the other line ends stay line feeds, so the text is
    // mixed for the carriage-return cases. The view is turned into a std::string because it cannot
    // be appended to a literal directly.
    const auto text_with = [](std::string_view end) {
        return "flowchart TD\n    a[\"x" + std::string(end) + "y\"] --> b\n    %% after a\n    c --> d\n";
    };
    const CanonicalizeResult want = canonicalize(text_with("\n"), "a.mmd");
    ASSERT_TRUE(want.refusals.empty()) << refusal_summary(want);
    // Pins the line-feed result in full, as the other line ends are compared with it rather than
    // with a literal. The comment must still stand between the two edges: a break counted twice or
    // not at all could shift it.
    EXPECT_EQ(want.text, "flowchart TD\n    a[\"x<br>y\"] --> b\n    %% after a\n    c --> d\n");
    for (std::string_view end : {"\r\n", "\r"}) {
        const CanonicalizeResult got = canonicalize(text_with(end), "a.mmd");
        EXPECT_TRUE(got.refusals.empty()) << refusal_summary(got);
        // Prints the last character's code, 10 for the CR LF case and 13 for the lone CR, since
        // the characters themselves would be invisible in the log.
        EXPECT_EQ(got.text, want.text) << int(end.back());
    }
}

// One input that must be refused exactly once. The name becomes part of the GoogleTest test name,
// so it has to be unique and made of letters, digits or underscores.
struct RefusedCase {
    const char* name;
    std::string path;
    std::string text;
    RefusalKind kind;
    // Counted from 1 in the given text; 0 when the refusal points at no single line, as for a
    // wrong suffix or an empty file.
    std::int32_t line;
    // Compared as a prefix, so the rest of the message may carry details that the case does not
    // fix.
    std::string message_start;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, LeavesTheTextAsItWas) {
    const RefusedCase& c = GetParam();
    const CanonicalizeResult r = canonicalize(c.text, c.path);
    EXPECT_EQ(r.text, c.text);
    // Stops the test here on any other count, because the checks below index the first refusal.
    ASSERT_EQ(r.refusals.size(), 1u) << refusal_summary(r);
    EXPECT_EQ(r.refusals[0].kind, c.kind);
    EXPECT_EQ(r.refusals[0].line, c.line);
    EXPECT_TRUE(r.refusals[0].message.starts_with(c.message_start)) << r.refusals[0].message;
    // Nothing was written for a refused text, so there is no loss to report either.
    EXPECT_TRUE(r.losses.empty());
}

// The cases fix how a path selects a reader. The suffix comes from the last path component, so
// dir.mmd/notes has none, and its case does not matter, as .YML, .PUML and .MMD show. A YAML
// suffix alone is not enough: without the korvane_document key, model.yaml is not a document. In
// LostLine the stray words are the third line of the text, so both the line field and the start of
// the message say 3.
INSTANTIATE_TEST_SUITE_P(
    Paths, Refused,
    ::testing::Values(
        RefusedCase{"Txt", "notes.txt", kFlow, RefusalKind::not_a_document, 0, std::string(kNotADocumentMessage)},
        RefusedCase{"NoExtension", "dir.mmd/notes", kFlow, RefusalKind::not_a_document, 0,
                    std::string(kNotADocumentMessage)},
        RefusedCase{"PlainYaml", "model.yaml", "a: 1\nb: [2]\n", RefusalKind::not_a_document, 0,
                    std::string(kNotADocumentMessage)},
        RefusedCase{"YamlViewsList", "view.YML",
                    "korvane_document: diagram\nschema_version: 1\nviews:\n  - id: v\n", RefusalKind::does_not_read,
                    0, "unsupported 'views:' array"},
        RefusedCase{"YamlViewNotAMap", "view.yaml", "korvane_document: diagram\nschema_version: 1\nview: 3\n",
                    RefusalKind::read_with_warnings, 0, "The 'view' field is not a map"},
        RefusedCase{"EmptyMermaid", "a.mmd", "", RefusalKind::does_not_read, 0, "the text does not read"},
        RefusedCase{"Unsupported", "a.mmd", "pie\n  \"a\": 1\n", RefusalKind::does_not_read, 1,
                    "the text does not read"},
        RefusedCase{"PlantumlByUpperCaseSuffix", "DIAGRAM.PUML", "@startmindmap\n* a\n@endmindmap\n",
                    RefusalKind::does_not_read, 1, "the text does not read"},
        RefusedCase{"LostLine", "diagram.MMD", "erDiagram\n    A ||--o{ B : has\n    junk here\n",
                    RefusalKind::read_with_warnings, 3, "line 3 "}),
    [](const auto& info) { return info.param.name; });

// The expected text comes from write_canonical_yaml itself, so the test follows the writer's
// layout instead of holding a copy of it.
TEST(CanonicalizeDocumentText, NativeYamlIsWrittenAgain) {
    model::CanonicalDocument document;
    document.id = "doc";
    model::View view;
    view.id = "v";
    view.name = "Main";
    document.add_view(std::move(view));
    const std::string canonical = model::write_canonical_yaml(document).text;
    ASSERT_FALSE(canonical.empty());

    const CanonicalizeResult same = canonicalize(canonical, "d/view.yaml");
    EXPECT_TRUE(same.refusals.empty()) << refusal_summary(same);
    EXPECT_EQ(same.text, canonical);

    // A comment and a quoted marker are not the written form.
    std::string loose = "# a comment\n" + canonical;
    const std::size_t marker = loose.find("korvane_document: diagram");
    ASSERT_NE(marker, std::string::npos) << canonical;
    // 25 is the length of the text searched for: 16 for the key, 2 for the colon and blank, 7 for
    // the value. A changed marker needs a new count, or the replacement eats into the next
    // characters or leaves some behind.
    loose.replace(marker, 25, "korvane_document:  'diagram'");
    const CanonicalizeResult rewritten = canonicalize(loose, "view.yaml");
    EXPECT_TRUE(rewritten.refusals.empty()) << refusal_summary(rewritten);
    // The leading YAML comment is gone and no refusal speaks of it, unlike a Mermaid comment,
    // which is carried into the written text.
    EXPECT_EQ(rewritten.text, canonical);
}

TEST(CanonicalizeMarkdownText, RewritesDiagramBlocksInPlace) {
    const std::string markdown =
        "# Title\n\n"
        "```mermaid\n" + kLooseFlow + "```\n\n"
        "text between\n\n"
        "```plantuml\n@startmindmap\n* a\n@endmindmap\n```\n\n"
        "```json\n{\"a\":1}\n```\n"
        "   ```mermaid\n   flowchart TD\n   A-->B\n   ```\n";
    const CanonicalizeResult r = canonicalize(markdown, "docs/a.md");

    // The same diagram canonicalized as a file gives the expected block body, so the test does not
    // depend on the exact flowchart layout.
    const CanonicalizeResult block = canonicalize(kLooseFlow, "docs/a.mmd");
    ASSERT_TRUE(block.refusals.empty());
    EXPECT_NE(r.text.find("```mermaid\n" + block.text + "```\n"), std::string::npos) << r.text;
    // The refused PlantUML block and the JSON block stay verbatim.
    EXPECT_NE(r.text.find("```plantuml\n@startmindmap\n* a\n@endmindmap\n```\n"), std::string::npos);
    EXPECT_NE(r.text.find("```json\n{\"a\":1}\n```\n"), std::string::npos);
    // The indented block is rewritten and keeps its indentation.
    EXPECT_NE(r.text.find("   ```mermaid\n   flowchart TD\n       A --> B\n   ```\n"), std::string::npos) << r.text;
    // Text outside the blocks is copied as it stands, the blank line before the first fence
    // included.
    EXPECT_TRUE(r.text.starts_with("# Title\n\n```mermaid\n"));

    // One refused block does not stop the others: the Mermaid blocks before and after it were
    // rewritten. The JSON block adds no refusal, as it is not a diagram.
    ASSERT_EQ(r.refusals.size(), 1u) << refusal_summary(r);
    EXPECT_EQ(r.refusals[0].line, 12);  // the PlantUML block's first line: mind maps do not read
    EXPECT_EQ(canonicalize(r.text, "docs/a.md").text, r.text);
}

// The stray line is the third of the block, and three lines (intro, blank, fence) stand before the
// block's text, so it must be reported as 3 + 3 = 6. The shift has to reach the line field, the
// context and the number inside the message; leaving one out would send the user to two different
// places.
TEST(CanonicalizeMarkdownText, MovesALostLineIntoTheDocument) {
    const std::string markdown = "intro\n\n```mermaid\nerDiagram\n    A ||--o{ B : has\n    junk here\n```\n";
    const CanonicalizeResult r = canonicalize(markdown, "a.md");
    EXPECT_EQ(r.text, markdown);
    ASSERT_EQ(r.refusals.size(), 1u) << refusal_summary(r);
    EXPECT_EQ(r.refusals[0].line, 6);
    ASSERT_TRUE(r.refusals[0].context.has_value());
    EXPECT_EQ(r.refusals[0].context->line, 6);
    EXPECT_TRUE(r.refusals[0].message.starts_with("line 6 ")) << r.refusals[0].message;

    // A fence without a language is not a diagram block, so it is neither rewritten nor refused.
    const std::string plain = "no blocks\n```\nplain\n```\n";
    const CanonicalizeResult untouched = canonicalize(plain, "a.md");
    EXPECT_EQ(untouched.text, plain);
    EXPECT_TRUE(untouched.refusals.empty());
    EXPECT_TRUE(untouched.losses.empty());
}

// Every block of docs/a.md is canonicalized as docs/a.mmd or docs/a.puml:
// the same text and losses as that file alone, at the fence's line.
TEST(CanonicalizeMarkdownText, BlocksReadAsTheDocumentsDiagramFiles) {
    const std::string mermaid = "flowchart TD\nA-->B\n";
    const std::string plantuml = "@startuml\n'!korx_diagram state\n[*]-->Open\n@enduml\n";
    const std::string markdown = "# A\n\n```mermaid\n" + mermaid + "```\n\n```plantuml\n" + plantuml + "```\n";
    const CanonicalizeResult r = canonicalize(markdown, "docs/a.md");
    ASSERT_TRUE(r.refusals.empty()) << refusal_summary(r);
    const CanonicalizeResult alone_mermaid = canonicalize(mermaid, "docs/a.mmd");
    const CanonicalizeResult alone_plantuml = canonicalize(plantuml, "docs/a.puml");
    ASSERT_TRUE(alone_mermaid.refusals.empty() && alone_plantuml.refusals.empty());
    // Compares the whole document, so a line feed lost or added at a fence fails here too.
    EXPECT_EQ(r.text, "# A\n\n```mermaid\n" + alone_mermaid.text + "```\n\n```plantuml\n" + alone_plantuml.text +
                          "```\n");
    // Compares the number of losses, not their lines, which differ between a block and a file of
    // its own.
    EXPECT_EQ(r.losses.size(), alone_mermaid.losses.size() + alone_plantuml.losses.size());

    // An include of the block resolves next to docs/a.mmd.
    std::vector<std::string> asked;
    const ReadingHost host = reading_test::host_with({{"/p/docs/part.mmd", "C --> D\n"}}, &asked);
    const std::string with_include = "```mermaid\nflowchart TD\n    %% @include part.mmd\n    A --> B\n```\n";
    // The result is dropped on purpose: the test looks at the path that the host was asked for.
    // The name part.mmd has to be joined to the Markdown file's folder, /p/docs.
    canonicalize_document_text(with_include, "/p/docs/a.md", make_include_reader(host));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "/p/docs/part.mmd");
}

// The rewritten body ends in a line feed before the closing fence, also when
// the block's last line had none; indentation and other blocks stay.
TEST(CanonicalizeMarkdownText, ClosingFenceStaysOnItsOwnLine) {
    struct Case {
        const char* name;
        std::string markdown;
        std::string want;
    };
    // Indentation is taken off before the block is read and put back afterwards, so the edge in
    // the first case ends up behind seven blanks: three from the fence and four from the flowchart
    // layout. The third text ends right after its closing fence, and no line feed may be added
    // there.
    const Case cases[] = {
        {"three spaces", "   ```mermaid\n   flowchart TD\n   A-->B\n   ```\n",
         "   ```mermaid\n   flowchart TD\n       A --> B\n   ```\n"},
        {"tilde fence", "~~~mermaid\nflowchart TD\nA-->B\n~~~\n", "~~~mermaid\nflowchart TD\n    A --> B\n~~~\n"},
        {"no final line feed", "```mermaid\nflowchart TD\nA-->B\n```", "```mermaid\nflowchart TD\n    A --> B\n```"},
        {"json untouched", "```json\n{ }\n```\n", "```json\n{ }\n```\n"},
    };
    for (const Case& c : cases) {
        const CanonicalizeResult r = canonicalize(c.markdown, "a.md");
        EXPECT_TRUE(r.refusals.empty()) << c.name << refusal_summary(r);
        EXPECT_EQ(r.text, c.want) << c.name;
        EXPECT_EQ(canonicalize(r.text, "a.md").text, r.text) << c.name;
    }
}

// Gantt files are written again by the gantt writers, checked by reading
// them back; a second run changes nothing.
TEST(CanonicalizeDocumentText, GanttFilesAreRewritten) {
    struct Case {
        const char* path;
        std::string text;
        std::string want;
    };
    // Each text differs from the written form in one place: the Mermaid writer puts a blank line
    // before the section, and the PlantUML writer says requires where the text says lasts.
    const Case cases[] = {
        {"plan.mmd", "gantt\n    title Plan\n    section S\n    Task :a1, 2024-01-01, 3d\n",
         "gantt\n    title Plan\n\n    section S\n    Task :a1, 2024-01-01, 3d\n"},
        {"plan.PUML", "@startgantt\n[Task] lasts 3 days\n@endgantt\n",
         "@startgantt\n[Task] requires 3 days\n@endgantt\n"},
    };
    for (const Case& c : cases) {
        const CanonicalizeResult r = canonicalize(c.text, c.path);
        EXPECT_TRUE(r.refusals.empty()) << c.path << refusal_summary(r);
        EXPECT_EQ(r.text, c.want) << c.path;
        const CanonicalizeResult again = canonicalize(r.text, c.path);
        // Needed beside the comparison below, which a refusal of the second run would satisfy by
        // returning its input.
        EXPECT_TRUE(again.refusals.empty()) << c.path << refusal_summary(again);
        EXPECT_EQ(again.text, r.text) << c.path;
    }
}

TEST(CanonicalizeDocumentText, IncludesResolveThroughTheReader) {
    std::vector<std::string> asked;
    const ReadingHost host = reading_test::host_with({{"/p/part.mmd", "C --> D\n"}}, &asked);
    const std::string text = "flowchart TD\n    %% @include part.mmd\n    A --> B\n";
    // Calls the function directly, since the helper has no way to pass a reader.
    const CanonicalizeResult r = canonicalize_document_text(text, "/p/main.mmd", make_include_reader(host));
    EXPECT_FALSE(asked.empty());
    // The directive itself stays in the written text, so the file still refers to its part after a
    // rewrite.
    EXPECT_NE(r.text.find("@include part.mmd"), std::string::npos) << r.text << refusal_summary(r);
}

// Texts with comments, blank lines, subgraphs, styles and links: each either
// is refused untouched or reaches a canonical text that stays as it is.
TEST(CanonicalizeDocumentText, CanonicalTextIsAFixedPoint) {
    // The texts mix CR LF line ends, front matter, Markdown with two blocks and both Gantt
    // dialects. They go in without a path, unlike in the tests above.
    for (const std::string& text : {
             kLooseFlow,
             std::string("flowchart LR\n\n\n%% a\nsubgraph s [S]\na-->b\nend\n%% b\nb-.->c\nclassDef k fill:#f00\nclass c k\n"),
             std::string("graph TB\r\n  A((round)) -- label --> B{{hex}}\r\n  click A \"https://x.org\"\r\n"),
             std::string("flowchart TD\n  A --> B\n  linkStyle 0 stroke:#f00\n  style B fill:#0f0\n%% end\n"),
             std::string("erDiagram\n  CUSTOMER ||--o{ ORDER : places\n  ORDER {\n    string id PK\n  }\n  %% note\n"),
             std::string("---\ntitle: T\n---\nflowchart TD\n  A --> B\n"),
             std::string("sequenceDiagram\n%% c\nautonumber\nbox Aqua Team\nactor A as Ann\nend\nA->>+B: hi\n"
                         "loop again\nB-->>A: ok\nend\ncreate participant C\nB->>C: new\ndestroy C\nC-xA: bye\n"),
             std::string("sequenceDiagram\nparticipant B\nparticipant A\nA->>B: hi\nA->>C: on\n"),
             std::string("# Doc\n```mermaid\nflowchart TD\nA-->B\n```\n```mermaid\nerDiagram\nA ||--|{ B : x\n```\n"),
             std::string("gantt\n    dateFormat YYYY-MM-DD\n    title Plan\n    %% c\n    section S\n    A :a1, 2024-01-01, 3d\n"
                         "    B :after a1, 2d\n"),
             std::string("@startgantt Plan\n' c\nProject starts 2024-01-01\n[A] lasts 3 days\n[B] starts at [A]'s end\n"
                         "@endgantt\n"),
         }) {
        // An empty text from the check means that it found nothing wrong; otherwise the text says
        // what failed, and the input is printed next to it.
        EXPECT_EQ(fuzz::check_canonicalize(text).text(), "") << text;
    }
}

}  // namespace
}  // namespace app
