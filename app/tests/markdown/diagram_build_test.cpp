/*
 * Checks how the source of a diagram becomes a drawable block, from a single fence through a list
 * of jobs to a whole chat message. A fake builder stands in for the real layout work, and its call
 * counter shows whether a request got as far as the builder. What it returns is wrong on purpose
 * in several fields, so the tests can tell which values the surrounding code sets itself. The
 * environment carries the builder and a revision, which ends up in each content.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/log_message.hpp"
#include "app/markdown/diagram_block.hpp"
#include "app/markdown/diagram_jobs.hpp"
#include "diagram/layout/class_box.hpp"
#include "ui2/md/parser.hpp"

namespace diagram::markdown {
namespace {

using diagram::DiagramType;

constexpr std::string_view kFlow = "flowchart LR\n  a --> b";
constexpr std::string_view kC4 = "C4Context\n  Person(a, \"A\")";
constexpr std::string_view kNative = "korvane_document: diagram\nviews: []\n";

// A builder that answers with a drawable content of the given kind and
// counts its calls.
struct FakeBuilder {
    // Shared with the function made in env(), so calls through any copy of the environment are
    // counted here.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    DiagramType kind = DiagramType::Sequence;

    BlockLayoutEnv env(std::uint64_t revision = 7) const {
        BlockLayoutEnv e;
        e.revision = revision;
        // Captures copies of the members, not the object, so the environment may outlive the fake.
        e.build_diagram = [calls = calls, kind = kind](std::string_view body, std::string_view) {
            ++*calls;
            DiagramBlockContent c;
            // Source, language and the revision 999 below are values no test expects; a result
            // that shows them was not overwritten after the build.
            c.source = "builder's own";
            c.language = "builder's own";
            c.kind = kind;
            c.title = std::string(body.substr(0, 4));
            c.bounds = {0, 0, 10, 20};
            // Draws nothing, but its being set is enough for the content to count as drawable.
            c.draw = [](ui2::IUIRenderContext&, const diagram::render::RenderViewport&, int, glm::vec4) {};
            c.revision = 999;
            return c;
        };
        return e;
    }
};

// A measure that is present but throws when used. It tells apart code that only asks whether
// measuring is possible from code that really measures.
diagram::layout::MetricsFn some_measure() {
    return [](int) -> const diagram::layout::ITextMetrics& { throw std::logic_error("not measured here"); };
}

// Each case has to stop before the builder is called, and still carry the source, language and
// revision it was asked for.
TEST(DiagramBuild, Refusals) {
    const FakeBuilder fake;
    const BlockLayoutEnv env = fake.env();
    const BlockLayoutEnv no_builder{};
    struct Case {
        const char* name;
        std::string_view body;
        std::string_view language;
        bool measure;
        const BlockLayoutEnv* env;
        std::string error;
        DiagramType kind;
    };
    // The order of the cases shows which check comes first: an empty body is reported even with
    // the unknown language "cobol". The kind is filled in only where it was recognised before the
    // refusal, as for C4 without a measure; for yaml it stays Unknown, since only the builder can
    // tell it.
    const Case cases[] = {
        {"empty body", "", "cobol", true, &env, "Empty diagram source", DiagramType::Unknown},
        {"capital M", kFlow, "Mermaid", true, &env, "Unknown diagram language: Mermaid", DiagramType::Unknown},
        {"capital yaml", kNative, "YAML", true, &env, "Unknown diagram language: YAML", DiagramType::Unknown},
        {"yaml not native", "a: 1", "yaml", true, &env, "Unknown diagram language: yaml", DiagramType::Unknown},
        {"no info", kFlow, "", true, &env, "Unknown diagram language: ", DiagramType::Unknown},
        {"pie", "pie\n  \"a\": 1", "mermaid", true, &env, "Diagram type not yet supported in inline preview",
         DiagramType::Unknown},
        {"c4 without measure", kC4, "mermaid", false, &env,
         "Skipped: no text measure available for this diagram type", DiagramType::C4Context},
        {"no builder", kFlow, "mermaid", true, &no_builder, "No diagram builder for this preview",
         DiagramType::Flowchart},
        {"no builder, yaml", kNative, "yaml", true, &no_builder, "No diagram builder for this preview",
         DiagramType::Unknown},
    };
    for (const Case& c : cases) {
        const DiagramBlockContent content =
            build_diagram_block(c.body, c.language, c.measure ? some_measure() : nullptr, *c.env);
        EXPECT_EQ(content.error, c.error) << c.name;
        EXPECT_EQ(content.kind, c.kind) << c.name;
        EXPECT_EQ(content.source, c.body) << c.name;
        EXPECT_EQ(content.language, c.language) << c.name;
        EXPECT_EQ(content.revision, c.env->revision) << c.name;
        EXPECT_FALSE(has_draw(content)) << c.name;
    }
    // The fake was offered in all but the two cases without a builder, and none of them reached
    // it.
    EXPECT_EQ(*fake.calls, 0);
}

TEST(DiagramBuild, MergesTheBuildersResult) {
    const FakeBuilder fake;  // reports Sequence for everything
    const BlockLayoutEnv env = fake.env(42);
    // No measure is needed here: a flowchart is built without one, whereas the C4 diagram further
    // down is given one.
    const DiagramBlockContent flow = build_diagram_block(kFlow, "mermaid", nullptr, env);
    EXPECT_TRUE(flow.error.empty());
    EXPECT_TRUE(has_draw(flow));
    EXPECT_EQ(flow.kind, DiagramType::Flowchart);  // the kind found before the build holds
    EXPECT_EQ(flow.source, kFlow);
    EXPECT_EQ(flow.language, "mermaid");
    EXPECT_EQ(flow.revision, 42u);
    // The title and the bounds are taken over from the builder; the title is the first four
    // characters of the body.
    EXPECT_EQ(flow.title, "flow");
    EXPECT_EQ(flow.bounds[3], 20.0f);

    const DiagramBlockContent native = build_diagram_block(kNative, "yaml", nullptr, env);
    EXPECT_EQ(native.kind, DiagramType::Sequence);  // yaml takes the builder's kind
    EXPECT_EQ(native.language, "yaml");

    const DiagramBlockContent c4 = build_diagram_block(kC4, "mermaid", some_measure(), env);
    EXPECT_TRUE(c4.error.empty());
    EXPECT_EQ(c4.kind, DiagramType::C4Context);
    // One call for each build. The C4 build did not use its measure, which would have thrown.
    EXPECT_EQ(*fake.calls, 3);
}

// An exception from the builder ends inside the build function and becomes the block's error text,
// while kind, source and revision are filled in as for any other result.
TEST(DiagramBuild, ThrowingBuilderIsLoggedAndWorded) {
    BlockLayoutEnv env;
    env.revision = 3;
    env.build_diagram = [](std::string_view, std::string_view) -> DiagramBlockContent {
        throw std::runtime_error("bad layout");
    };
    std::vector<std::pair<int, std::string>> lines;
    // The sink refers to a local list, so it has to be taken out again before the list goes out of
    // scope.
    app::set_log_sink([&lines](int level, const std::string& text) { lines.emplace_back(level, text); });
    const DiagramBlockContent content = build_diagram_block(kFlow, "mermaid", nullptr, env);
    app::set_log_sink({});
    EXPECT_EQ(content.error, "Diagram build failed: bad layout");
    EXPECT_EQ(content.kind, DiagramType::Flowchart);
    EXPECT_EQ(content.source, kFlow);
    EXPECT_EQ(content.revision, 3u);
    EXPECT_FALSE(has_draw(content));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, app::kLogError);
    // The exception's type appears under its mangled name as GCC and Clang give it, so this text
    // depends on the compiler's ABI.
    EXPECT_EQ(lines[0].second, "diagram block build failed (mermaid): St13runtime_error: bad layout");
}

// An error the builder reports itself gets no prefix, unlike a thrown one, and its note survives;
// the kind is still set from the source.
TEST(DiagramBuild, BuilderErrorStaysAsMade) {
    BlockLayoutEnv env;
    env.build_diagram = [](std::string_view, std::string_view) {
        DiagramBlockContent c;
        c.error = "Parse error";
        c.note = "kept";
        return c;
    };
    const DiagramBlockContent content = build_diagram_block(kFlow, "mermaid", nullptr, env);
    EXPECT_EQ(content.error, "Parse error");
    EXPECT_EQ(content.note, "kept");
    EXPECT_EQ(content.kind, DiagramType::Flowchart);
}

// A content matches a block when language and text are both equal; to be current it also needs the
// same revision. A new revision thus makes a block stale although its text has not changed.
TEST(RenderStates, MatchAndCurrency) {
    const FakeBuilder fake;
    const DiagramBlockRenderState state = build_render_state(kFlow, "mermaid", nullptr, fake.env(5));
    ASSERT_NE(state.content, nullptr);
    // A new state has not been fitted yet, so the first draw has to choose zoom and pan.
    EXPECT_TRUE(state.viewport.needs_fit);
    EXPECT_EQ(state.viewport.zoom, 1.0f);
    EXPECT_EQ(state.canvas_clip_id, 0u);
    const auto block = [](std::string_view info, std::string_view text) {
        return ui2::md::Block{ui2::md::CodeBlock{std::string(info), std::string(text)}};
    };
    EXPECT_TRUE(content_matches_block(*state.content, block("mermaid", kFlow)));
    EXPECT_TRUE(content_is_current(*state.content, block("mermaid", kFlow), 5));
    EXPECT_FALSE(content_is_current(*state.content, block("mermaid", kFlow), 6));
    EXPECT_FALSE(content_matches_block(*state.content, block("mermaid", "flowchart TD")));
    EXPECT_FALSE(content_matches_block(*state.content, block("plantuml", kFlow)));
    EXPECT_FALSE(content_matches_block(*state.content, ui2::md::Block{ui2::md::ParagraphBlock{}}));
}

TEST(DiagramJobs, BuildsInOrderUntilCancelled) {
    const FakeBuilder fake;
    const BlockLayoutEnv env = fake.env();
    const std::vector<DiagramJob> jobs{{11, "mermaid", std::string(kFlow)},
                                       {12, "mermaid", std::string(kC4)},
                                       {13, "mermaid", std::string(kFlow)}};
    int asked = 0;
    // The callback counts and answers true, which would cancel; with no jobs it is not asked at
    // all.
    EXPECT_TRUE(build_diagram_jobs({}, env, [&] { return ++asked, true; }).empty());
    EXPECT_EQ(asked, 0);
    // Cancellation is checked ahead of the first job, so an early stop yields nothing.
    EXPECT_TRUE(build_diagram_jobs(jobs, env, [] { return true; }).empty());

    // A null callback means the run cannot be cancelled.
    const auto all = build_diagram_jobs(jobs, env, nullptr);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, 11u);
    EXPECT_TRUE(all[0].state.content->error.empty());
    // Jobs are given no text measure, so a C4 diagram is refused here, though the other two are
    // built. The refusal still takes its place in the results.
    EXPECT_EQ(all[1].state.content->error, "Skipped: no text measure available for this diagram type");

    int built = 0;
    // Asked once before each job: the answers for 0 and 1 let two jobs run, and the third
    // question, at 2, stops the run. What was finished by then is kept.
    const auto two = build_diagram_jobs(jobs, env, [&] { return built++ >= 2; });
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].key, 12u);
}

// Unlike the job list, the chat path passes its measure on, so the C4 fence is built. Empty yaml
// is no diagram, while empty plantuml is one and gives an error.
TEST(ChatMarkdown, BuildsEveryDiagramFence) {
    const FakeBuilder fake;
    const std::string text = std::string("Intro\n\n```mermaid\n") + std::string(kC4) +
                             "\n```\n\n```python\nprint(1)\n```\n\n```plantuml\n```\n\n```yaml\n```\n";
    const ChatMarkdownState state = build_chat_markdown_state(text, some_measure(), fake.env());
    ASSERT_EQ(state.blocks.size(), 5u);
    ASSERT_EQ(state.entries.size(), 5u);
    EXPECT_EQ(state.entries[1].kind, BlockKind::diagram_fence);
    EXPECT_EQ(state.entries[2].kind, BlockKind::other);
    EXPECT_EQ(state.entries[3].kind, BlockKind::diagram_fence);
    EXPECT_EQ(state.entries[3].ordinal, 1u);
    EXPECT_EQ(state.entries[4].kind, BlockKind::other);  // empty yaml
    // This list holds only the diagram fences, so its index is the entry's ordinal and not its
    // position: the second diagram belongs to entry 3.
    ASSERT_EQ(state.diagrams.size(), 2u);
    EXPECT_TRUE(state.diagrams[0]->content->error.empty());  // measured in chat
    EXPECT_EQ(state.diagrams[1]->content->error, "Empty diagram source");

    const ChatMarkdownState plain = build_chat_markdown_state("# A\n\ntext\n", some_measure(), fake.env());
    EXPECT_EQ(plain.entries.size(), 2u);
    EXPECT_TRUE(plain.diagrams.empty());
}

}  // namespace
}  // namespace diagram::markdown
