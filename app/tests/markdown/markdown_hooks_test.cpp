/*
 * Checks how make_markdown_hooks turns an environment of entries, stored states and callbacks into
 * the hooks that a Markdown viewer calls. A build goes from block index to entry, from entry to
 * stored state (by key for previews, by position for chat), and from there to a card; a miss on
 * the way gives no value. The environment points at entries and caches owned by the fixture, so
 * these have to outlive the hooks. Clicks on built cards and on links come back through the
 * callbacks, which log to one list.
 */
#include "app/markdown/markdown_hooks.hpp"

#include <gtest/gtest.h>

#include "app/preview/markdown_preview_records.hpp"
#include "card_fixture.hpp"

namespace diagram::markdown {
namespace {

using app::testing::drawn_content;
using app::testing::failed_content;
using app::testing::noted_content;

ui2::md::Block code_block(std::string info, std::string text) { return ui2::md::CodeBlock{std::move(info), std::move(text)}; }
ui2::md::Block paragraph() { return ui2::md::ParagraphBlock{}; }

// key finds the state in a preview, ordinal finds it in a chat, and tasks_before is how many task
// items come before this block.
BlockEntry entry(BlockKind kind, std::uint64_t key, std::uint64_t ordinal = 0, std::int32_t tasks_before = 0) {
    BlockEntry e;
    e.kind = kind;
    e.key = key;
    e.ordinal = ordinal;
    e.tasks_before = tasks_before;
    return e;
}

// The card is built only if the fence text equals the stored source, so the same constant serves
// for both.
const char* const kNativeYaml = "korvane_document: diagram\nviews: []";

// A preview with one fence per entry; every hook callback logs its call.
class PreviewHooks : public ::testing::Test, public app::testing::CardTree {
protected:
    std::vector<BlockEntry> entries;
    app::MarkdownPreviewCaches caches;
    std::vector<std::string> calls;

    // Sets just copy and extract, so a card for a drawing has zoom in, zoom out, fit, toggle, copy
    // and extract as 2 to 7. Tests add further callbacks to the returned value before they make
    // the hooks from it.
    MarkdownHookEnv env() {
        MarkdownHookEnv e;
        e.entries = &entries;
        e.preview_states = &caches;
        e.state_lookup = StateLookup::by_key;
        e.copy_text = [this](const std::string& t) { calls.push_back("copy " + t); };
        e.extract_fence = [this](const std::string& s, const std::string& l) { calls.push_back("extract " + s + l); };
        return e;
    }
    // Entry and stored state share the key, and the entry's place in the list is the block index
    // to build with: the first fence added is 0.
    void add_fence(std::uint64_t key, std::shared_ptr<const DiagramBlockContent> content) {
        entries.push_back(entry(BlockKind::diagram_fence, key));
        caches.fences[key].state = make_render_state(std::move(content));
    }
    std::optional<std::uint32_t> build(const ui2::md::BlockBuildHooks& hooks, const ui2::md::Block& block, int index) {
        return hooks.custom_block(ui, host, block, index);
    }
    // Height of the canvas of the fence with the key, as last built.
    float canvas_height(std::uint64_t key) {
        const ui2::Element* clip = ui.find_element(caches.fences[key].state.canvas_clip_id);
        // -1 marks a canvas that is not there and cannot be mistaken for a height. The clip's
        // child is an element index, so it goes through element_at.
        if (clip == nullptr || clip->children.empty()) return -1.0f;
        return ui.element_at(clip->children[0])->height.value;
    }
    std::string built_name(const std::optional<std::uint32_t>& id) {
        return id ? ui.find_element(*id)->name : std::string("(nothing)");
    }
};

// The kind of content picks the card: a drawing, a note or an error. The block index goes into the
// name, so the second fence gives a name ending in 1_0. The error card's copy button is number 3,
// after the card, its action row and the spacer.
TEST_F(PreviewHooks, EachKindOfContentGetsItsCard) {
    add_fence(11, drawn_content({0, 0, 100, 100}));
    add_fence(12, noted_content("(empty diagram)"));
    add_fence(13, failed_content("graph TD", "Parse error"));
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(env());
    const std::string p = "_" + id_text() + "_";
    EXPECT_EQ(built_name(build(hooks, code_block("mermaid", "graph TD\nA-->B"), 0)), "dblk_outer" + p + "0_0");
    EXPECT_EQ(built_name(build(hooks, code_block("mermaid", "graph TD"), 1)), "dblk_empty" + p + "1_0");
    EXPECT_EQ(built_name(build(hooks, code_block("mermaid", "graph TD"), 2)), "dblk_error" + p + "2_0");
    EXPECT_TRUE(has("dblk_err_btn_copy" + p + "2_3"));
}

// An empty result means that the hook builds nothing for the block. The five entries have indexes
// 0 to 4, so -1 and 5 are just outside. The stored state must also match the fence's text and
// language, or an edited fence would show the drawing of its older text.
TEST_F(PreviewHooks, NothingIsBuiltForWhatTheHooksDoNotOwn) {
    add_fence(11, drawn_content({0, 0, 100, 100}));
    entries.push_back(entry(BlockKind::other, 12));
    entries.push_back(entry(BlockKind::image, 13));
    entries.push_back(entry(BlockKind::doc_link, 14));
    add_fence(15, drawn_content({0, 0, 100, 100}));
    // Leaves the entry in the list but takes its state away.
    caches.fences.erase(15);
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(env());
    struct Case {
        const char* what;
        ui2::md::Block block;
        int index;
    };
    const Case cases[] = {
        {"index -1", code_block("mermaid", "graph TD\nA-->B"), -1},
        {"index past the entries", code_block("mermaid", "graph TD\nA-->B"), 5},
        {"state built from older text", code_block("mermaid", "graph TD\nA-->C"), 0},
        {"state of another language", code_block("plantuml", "graph TD\nA-->B"), 0},
        {"fence entry over a paragraph", paragraph(), 0},
        {"ordinary block", paragraph(), 1},
        {"image paragraph", paragraph(), 2},
        {"link card not in the cache", paragraph(), 3},
        {"fence not in the cache", code_block("mermaid", "graph TD\nA-->B"), 4},
    };
    for (const Case& c : cases) EXPECT_FALSE(build(hooks, c.block, c.index).has_value()) << c.what;

    // The same block and index that would build a card give nothing once lookup is switched off,
    // or once there is no preview store.
    MarkdownHookEnv other = env();
    other.state_lookup = StateLookup::none;
    EXPECT_FALSE(build(make_markdown_hooks(std::move(other)), code_block("mermaid", "graph TD\nA-->B"), 0));
    MarkdownHookEnv no_store = env();
    no_store.preview_states = nullptr;
    EXPECT_FALSE(build(make_markdown_hooks(std::move(no_store)), code_block("mermaid", "graph TD\nA-->B"), 0));
}

// A fence that already holds a native document gets no extract button, though the callback is set;
// the mermaid fence beside it does.
TEST_F(PreviewHooks, NativeYamlFencesCannotBeExtracted) {
    add_fence(11, drawn_content({0, 0, 100, 100}, std::make_shared<int>(0), kNativeYaml, "yaml"));
    add_fence(12, drawn_content({0, 0, 100, 100}));
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(env());
    const std::string p = "_" + id_text() + "_";
    build(hooks, code_block("yaml", kNativeYaml), 0);
    build(hooks, code_block("mermaid", "graph TD\nA-->B"), 1);
    // 7 is the place the button would have, as the second card shows. With a wrong number this
    // check would pass for no reason.
    EXPECT_FALSE(has("dblk_btn_extract" + p + "0_7"));
    EXPECT_TRUE(has("dblk_btn_extract" + p + "1_7"));
    click("dblk_btn_extract" + p + "1_7");
    EXPECT_EQ(calls, std::vector<std::string>{"extract graph TD\nA-->Bmermaid"});
}

// Without a content_width callback the width is 1400. With one, both available_width and the card
// layout follow it: at 1040 the scale is (1040 - 40) / 2000 = 0.5, and 500 * 0.5 + 40 = 290.
TEST_F(PreviewHooks, CardsAreLaidOutForTheContentWidth) {
    add_fence(11, drawn_content({0, 0, 2000, 500}));
    const ui2::md::Block block = code_block("mermaid", "graph TD\nA-->B");
    const ui2::md::BlockBuildHooks wide = make_markdown_hooks(env());
    EXPECT_FLOAT_EQ(wide.available_width(), 1400.0f);
    const std::uint32_t first = *build(wide, block, 0);
    // 2000 x 500 at 1400: scale 0.68, 340 + 40.
    EXPECT_FLOAT_EQ(canvas_height(11), 380.0f);
    // Both cards use block index 0, so the first goes before the second is built.
    ui.destroy(first);

    MarkdownHookEnv narrow = env();
    narrow.content_width = [] { return 1040.0f; };
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(std::move(narrow));
    EXPECT_FLOAT_EQ(hooks.available_width(), 1040.0f);
    const std::uint32_t second = *build(hooks, block, 0);
    EXPECT_FLOAT_EQ(canvas_height(11), 290.0f);
    ui.destroy(second);
}

// The callback gets the block index, 1, and not the key, 12. show_source changes in the cached
// state, so the choice survives when the card's elements are built again.
TEST_F(PreviewHooks, TheToggleReportsTheResizedBlock) {
    add_fence(11, drawn_content({0, 0, 100, 100}));
    add_fence(12, drawn_content({0, 0, 100, 100}));
    MarkdownHookEnv e = env();
    e.block_resized = [this](int index) { calls.push_back("resized " + std::to_string(index)); };
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(std::move(e));
    build(hooks, code_block("mermaid", "graph TD\nA-->B"), 1);
    click("dblk_btn_tog_" + id_text() + "_1_5");
    EXPECT_EQ(calls, std::vector<std::string>{"resized 1"});
    EXPECT_TRUE(caches.fences[12].state.show_source);
}

// The link line calls open_file with the stored path, even for a target marked missing.
TEST_F(PreviewHooks, DocumentLinksOpenTheirFile) {
    entries.push_back(entry(BlockKind::doc_link, 21));
    DocLinkRenderState& link = caches.link_cards[21];
    link.loaded = true;
    // The missing flag gives a message card, so the test needs no diagram in the state.
    link.missing = true;
    link.path = "docs/a.mmd";
    link.name = "a.mmd";
    MarkdownHookEnv e = env();
    e.open_file = [this](const std::string& p) { calls.push_back("file " + p); };
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(std::move(e));
    const auto id = build(hooks, paragraph(), 0);
    EXPECT_EQ(built_name(id), "dl_card_" + id_text() + "_0_0");
    click("dl_link_" + id_text() + "_0_1");
    EXPECT_EQ(calls, std::vector<std::string>{"file docs/a.mmd"});
}

// custom_block and available_width are there even for an empty environment. The others depend on
// their callback, so the viewer can tell from an empty hook that nobody handles the event.
TEST_F(PreviewHooks, InstallsOnlyTheHooksItHasCallbacksFor) {
    MarkdownHookEnv bare;
    const ui2::md::BlockBuildHooks none = make_markdown_hooks(std::move(bare));
    EXPECT_TRUE(none.custom_block);
    EXPECT_TRUE(none.available_width);
    EXPECT_FALSE(none.on_link_click);
    EXPECT_FALSE(none.on_task_toggle);
    EXPECT_FALSE(none.on_copy);
    EXPECT_FALSE(none.highlight_code);
    EXPECT_FALSE(none.make_image);
    EXPECT_FALSE(none.custom_code_block);

    MarkdownHookEnv full = env();
    full.open_anchor = [](const std::string&, const std::string&) {};
    full.toggle_task = [](int) {};
    full.highlight_code = [](std::string_view, const std::string&) {
        return std::optional<std::vector<ui2::text::RichTextSpan>>{};
    };
    // Only the lookup is given, so the hook that stores metrics stays empty: the two are installed
    // separately.
    full.table_metrics = [](int, int) -> const ui2::md::TableColumnMetrics* { return nullptr; };
    const ui2::md::BlockBuildHooks some = make_markdown_hooks(std::move(full));
    EXPECT_TRUE(some.on_link_click);
    EXPECT_TRUE(some.on_task_toggle);
    EXPECT_TRUE(some.on_copy);
    EXPECT_TRUE(some.highlight_code);
    EXPECT_TRUE(some.cached_table_metrics);
    EXPECT_FALSE(some.store_table_metrics);
}

// Four targets give three calls, as the ftp link is dropped. The element name arrives decoded,
// with %20 turned into a space, and #intro goes to open_anchor.
TEST_F(PreviewHooks, LinkClicksBecomeActions) {
    MarkdownHookEnv e = env();
    e.document_path = "docs/guide.md";
    e.open_file = [this](const std::string& p) { calls.push_back("file " + p); };
    e.open_url = [this](const std::string& u) { calls.push_back("url " + u); };
    e.open_element = [this](const std::string& id) { calls.push_back("element " + id); };
    e.open_anchor = [this](const std::string& p, const std::string& a) { calls.push_back("anchor " + p + " " + a); };
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(std::move(e));
    for (const char* target : {"el:Order%20Service", "https://example.org/x", "ftp://example.org/x", "#intro"}) {
        hooks.on_link_click(target);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "element Order Service");
    EXPECT_EQ(calls[1], "url https://example.org/x");
    EXPECT_EQ(calls[2].rfind("anchor ", 0), 0u);

    calls.clear();
    MarkdownHookEnv urls_only;
    urls_only.open_url = [this](const std::string& u) { calls.push_back("url " + u); };
    const ui2::md::BlockBuildHooks only = make_markdown_hooks(std::move(urls_only));
    // One link callback is enough to install the hook. A click that needs a callback which is not
    // set, here a link to another document, then does nothing.
    ASSERT_TRUE(only.on_link_click);
    only.on_link_click("other.md");
    EXPECT_TRUE(calls.empty());
}

// The hook gets a block index and a task's place in that block, and reports the task's place in
// the whole document: block 3 has two tasks before it, so its task 1 becomes 2 + 1 = 3. Indexes 4
// and -1 lie outside the four entries and are ignored.
TEST_F(PreviewHooks, TaskClicksCountTheTasksOfEarlierBlocks) {
    entries = {entry(BlockKind::other, 1), entry(BlockKind::other, 2, 0, 1), entry(BlockKind::other, 3, 0, 2),
               entry(BlockKind::other, 4, 0, 2)};
    std::vector<int> toggled;
    MarkdownHookEnv e = env();
    e.toggle_task = [&toggled](int ordinal) { toggled.push_back(ordinal); };
    const ui2::md::BlockBuildHooks hooks = make_markdown_hooks(std::move(e));
    hooks.on_task_toggle(3, 1, true);
    hooks.on_task_toggle(0, 0, false);
    hooks.on_task_toggle(4, 0, true);
    hooks.on_task_toggle(-1, 0, true);
    EXPECT_EQ(toggled, (std::vector<int>{3, 0}));
}

// The notice colour has no theme colour of its own here and takes the code text colour. Fonts and
// icons go in by handle and pointer, so the icon source has to outlive the config.
TEST(CardTheme, FontsAndColoursComeFromTheViewerTheme) {
    ui2::md::PreviewTheme theme;
    theme.code_font = ui2::FontHandle{3, 1};
    theme.code_bold_font = ui2::FontHandle{4, 1};
    theme.base_px = 15;
    app::testing::FixedIcons icons;
    const MarkdownFontConfig fonts = card_font_config(theme, &icons);
    EXPECT_EQ(fonts.code_font, theme.code_font);
    EXPECT_EQ(fonts.code_bold_font, theme.code_bold_font);
    EXPECT_EQ(fonts.font_size, 15);
    EXPECT_EQ(fonts.icons, &icons);
    const MarkdownCardStyle style = card_style_of(theme);
    EXPECT_EQ(style.link_color, theme.link_color);
    EXPECT_EQ(style.notice_color, theme.code_text_color);
    EXPECT_EQ(style.code_text_color, theme.code_text_color);
    EXPECT_EQ(style.card_background, theme.code_background);
    EXPECT_EQ(style.border_color, theme.border_color);
}

// Chat hooks read their entries and diagrams from one ChatMarkdownState, which has to outlive
// them. No callbacks are set.
class ChatHooks : public ::testing::Test, public app::testing::CardTree {
protected:
    ChatMarkdownState chat;

    ui2::md::BlockBuildHooks hooks() {
        MarkdownHookEnv e;
        e.entries = &chat.entries;
        e.chat_states = &chat;
        e.state_lookup = StateLookup::by_position;
        return make_markdown_hooks(std::move(e));
    }
};

TEST_F(ChatHooks, FencesFindTheirStateByPosition) {
    chat.entries = {entry(BlockKind::diagram_fence, 0, 0), entry(BlockKind::doc_link, 0, 0),
                    entry(BlockKind::diagram_fence, 0, 1), entry(BlockKind::diagram_fence, 0, 2)};
    chat.diagrams.push_back(std::make_unique<DiagramBlockRenderState>(make_render_state(drawn_content({0, 0, 9, 9}))));
    chat.diagrams.push_back(nullptr);
    const ui2::md::BlockBuildHooks h = hooks();
    // Any text: a chat state is built for its message and not matched again.
    EXPECT_TRUE(h.custom_block(ui, host, code_block("mermaid", "x"), 0).has_value());
    EXPECT_FALSE(h.custom_block(ui, host, paragraph(), 1).has_value());
    EXPECT_FALSE(h.custom_block(ui, host, code_block("mermaid", "x"), 2).has_value());
    EXPECT_FALSE(h.custom_block(ui, host, code_block("mermaid", "x"), 3).has_value());
}

}  // namespace
}  // namespace diagram::markdown
