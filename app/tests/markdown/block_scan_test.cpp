/*
 * Checks two decisions about markdown blocks: what each block counts as, and when and with which
 * layout engine a diagram fence is built. The scan tests send text through the real parser and
 * compare the entries and code keys that come out. The placement tests skip the parser and hand
 * fence text, or a diagram type, to the rules together with a layout environment set up by hand.
 * No test leaves state for another.
 */
#include "app/markdown/block_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/preview/markdown_preview_records.hpp"
#include "diagram/markdown/fence_rules.hpp"
#include "ui2/md/parser.hpp"

namespace diagram::markdown {
namespace {

using ::layout::LayoutEngineKind;

// A yaml fence counts as a diagram with this body but not with a body such as "a: 1", so the
// content decides and not the fence's language alone.
constexpr std::string_view kNative = "korvane_document: diagram\nviews: []\n";

std::vector<ui2::md::Block> parse(std::string_view text) { return ui2::md::parse_document(text).blocks; }

// The cases fix the edges of each kind. Fence languages are matched with their case, so "Mermaid"
// is no diagram. An empty mermaid fence still is one, but an empty yaml fence has no content to
// tell it by. A link counts only when it stands alone in its paragraph and points to a local
// document.
TEST(BlockScan, EntryKinds) {
    struct Case {
        std::string text;
        BlockKind kind;
    };
    const Case cases[] = {
        {"```mermaid\nflowchart LR\n```", BlockKind::diagram_fence},
        {"```plantuml\n@startuml\n@enduml\n```", BlockKind::diagram_fence},
        {"```mermaid\n```", BlockKind::diagram_fence},
        {"```Mermaid\nflowchart LR\n```", BlockKind::other},
        {"```yaml\n" + std::string(kNative) + "```", BlockKind::diagram_fence},
        {"```yaml\na: 1\n```", BlockKind::other},
        {"```yaml\n```", BlockKind::other},
        {"<pre><code class=\"language-mermaid\">flowchart LR</code></pre>", BlockKind::other},
        {"    indented code", BlockKind::other},
        {"[A](docs/a.mmd)", BlockKind::doc_link},
        {"[A](https://x.org/a.md)", BlockKind::other},
        {"See [A](docs/a.mmd)", BlockKind::other},
        {"![pic](img/a.png)", BlockKind::image},
        {"# Title", BlockKind::other},
    };
    for (const Case& c : cases) {
        const auto blocks = parse(c.text);
        // Each text must give exactly one block; otherwise the check on the first block would say
        // nothing about the rest.
        ASSERT_EQ(blocks.size(), 1u) << c.text;
        EXPECT_EQ(block_entry_kind(blocks[0]), c.kind) << c.text;
    }
}

// Ordinals count within a kind: the link is number 0 although a fence precedes it, and the second
// fence is number 1. Task counts run across the whole document instead.
TEST(BlockScan, OrdinalsTasksTargetsAndCodeKeys) {
    const std::string text =
        "```mermaid\nflowchart LR\n```\n\n"
        "[Plan](docs/a.mmd)\n\n"
        "> <details><summary>s</summary>\n>\n> - [ ] one\n> - [x] two\n>   - [ ] nested\n>\n> </details>\n\n"
        "```plantuml\n@startuml\n@enduml\n```\n\n"
        "- [ ] last\n\n"
        "![pic](img/a.png)\n";
    const auto blocks = parse(text);
    const BlockScan scan = scan_document_blocks(blocks);
    // One entry for each top-level block, in the same order; the details and the list inside the
    // quote add none of their own.
    ASSERT_EQ(scan.entries.size(), blocks.size());
    ASSERT_EQ(scan.entries.size(), 6u);
    const auto& e = scan.entries;
    EXPECT_EQ(e[0].kind, BlockKind::diagram_fence);
    EXPECT_EQ(e[0].ordinal, 0u);
    EXPECT_EQ(e[1].kind, BlockKind::doc_link);
    EXPECT_EQ(e[1].ordinal, 0u);
    EXPECT_EQ(e[1].target, "docs/a.mmd");
    EXPECT_EQ(e[1].text, "Plan");
    EXPECT_EQ(e[2].kind, BlockKind::other);
    // Tasks are counted at any depth of the block: "one", "two" and the nested item under "two"
    // make 3, ticked or not.
    EXPECT_EQ(e[2].task_count, 3);
    EXPECT_EQ(e[2].tasks_before, 0);
    EXPECT_EQ(e[3].kind, BlockKind::diagram_fence);
    EXPECT_EQ(e[3].ordinal, 1u);
    EXPECT_EQ(e[3].tasks_before, 3);
    EXPECT_EQ(e[4].task_count, 1);
    EXPECT_EQ(e[5].kind, BlockKind::image);
    // The quote's 3 tasks and the single one in the last list.
    EXPECT_EQ(e[5].tasks_before, 4);
    EXPECT_EQ(e[5].target, "img/a.png");
    EXPECT_EQ(e[5].text, "pic");
    // A plain list of blocks has no stable keys to take, so they stay 0; the incremental scan
    // below fills them in.
    for (const auto& entry : e) EXPECT_EQ(entry.key, 0u);
    // Keys come in document order, made from the language and the body without its closing line
    // break.
    EXPECT_EQ(scan.code_keys, (std::vector<std::uint64_t>{code_key("mermaid", "flowchart LR"),
                                                           code_key("plantuml", "@startuml\n@enduml")}));
}

// The scan looks into HTML for code to key, yet the entry keeps the kind other, so the two results
// may disagree on how many code blocks there are.
TEST(BlockScan, CodeOfAnHtmlBlockIsKeyedButNotDrawn) {
    const auto blocks = parse("<pre><code class=\"language-mermaid\">flowchart LR</code></pre>\n");
    const BlockScan scan = scan_document_blocks(blocks);
    ASSERT_EQ(scan.entries.size(), 1u);
    EXPECT_EQ(scan.entries[0].kind, BlockKind::other);
    EXPECT_EQ(scan.code_keys.size(), 1u);
}

// The keys are copied from the document's own blocks, index by index, so an entry can be matched
// to its block.
TEST(BlockScan, IncrementalScanTakesStableKeys) {
    MarkdownDocState state;
    state.doc.set_text("# A\n\n```mermaid\nflowchart LR\n```\n");
    const BlockScan scan = scan_incremental_blocks(state);
    ASSERT_EQ(scan.entries.size(), state.doc.blocks.size());
    for (std::size_t i = 0; i < scan.entries.size(); ++i) EXPECT_EQ(scan.entries[i].key, state.doc.blocks[i].key);
    EXPECT_EQ(scan.entries.back().kind, BlockKind::diagram_fence);
}

TEST(FencePlacement, BuildsAtOnce) {
    BlockLayoutEnv defaults;
    BlockLayoutEnv elk_request;
    // Asks for ELK whatever the fence says, so the cases using it depend only on the permission
    // flag.
    elk_request.engine_request = [](std::string_view, diagram::DiagramType) {
        return std::optional<LayoutEngineKind>(LayoutEngineKind::elk_layered);
    };
    // A copy of the environment above, so that the permission is the sole difference between the
    // two ELK cases.
    BlockLayoutEnv elk_allowed = elk_request;
    elk_allowed.allow_network_layout = true;
    BlockLayoutEnv graphviz_table;
    // The table is optional and has to exist before it can be filled.
    graphviz_table.engines.emplace();
    graphviz_table.engines->fill(LayoutEngineKind::graphviz);

    struct Case {
        const char* name;
        std::string_view info;
        std::string body;
        const BlockLayoutEnv* env;
        bool at_once;
    };
    // The same flowchart appears four times: not at once with dagre or with ELK refused, at once
    // with ELK allowed or with graphviz from the table.
    const Case cases[] = {
        {"empty body", "mermaid", "", &defaults, false},
        {"native yaml", "yaml", std::string(kNative), &defaults, true},
        {"pie", "mermaid", "pie\n\"a\": 1", &defaults, false},
        {"c4 needs a measure", "mermaid", "C4Context\nPerson(a, \"A\")", &defaults, true},
        {"plantuml component: graphviz", "plantuml", "@startuml\n[A] --> [B]\n@enduml", &defaults, true},
        {"flowchart: dagre", "mermaid", "flowchart LR\na --> b", &defaults, false},
        {"flowchart asks elk", "mermaid", "flowchart LR\na --> b", &elk_request, false},
        {"flowchart asks elk, allowed", "mermaid", "flowchart LR\na --> b", &elk_allowed, true},
        {"table says graphviz", "mermaid", "flowchart LR\na --> b", &graphviz_table, true},
    };
    for (const Case& c : cases) EXPECT_EQ(fence_builds_at_once(c.info, c.body, *c.env), c.at_once) << c.name;
}

// Sets out the precedence: a request made by the fence wins, then the table's entry for the type,
// and without a table a built-in choice, which for PlantUML components is graphviz.
TEST(FencePlacement, EngineChoice) {
    BlockLayoutEnv env;
    EXPECT_EQ(engine_for_kind(env, diagram::DiagramType::PlantumlComponent), LayoutEngineKind::graphviz);
    env.engines.emplace();
    env.engines->fill(LayoutEngineKind::dagre);
    (*env.engines)[static_cast<std::size_t>(diagram::DiagramType::Flowchart)] = LayoutEngineKind::elk_force;
    EXPECT_EQ(engine_for_kind(env, diagram::DiagramType::Flowchart), LayoutEngineKind::elk_force);
    EXPECT_EQ(engine_for_fence(env, diagram::DiagramType::Flowchart, "x"), LayoutEngineKind::elk_force);
    env.engine_request = [](std::string_view body, diagram::DiagramType) {
        return body == "ask" ? std::optional<LayoutEngineKind>(LayoutEngineKind::graphviz) : std::nullopt;
    };
    EXPECT_EQ(engine_for_fence(env, diagram::DiagramType::Flowchart, "ask"), LayoutEngineKind::graphviz);
    // A request function that answers with nothing falls back to the table.
    EXPECT_EQ(engine_for_fence(env, diagram::DiagramType::Flowchart, "other"), LayoutEngineKind::elk_force);
}

}  // namespace
}  // namespace diagram::markdown
