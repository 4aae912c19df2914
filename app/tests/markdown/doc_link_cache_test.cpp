/*
 * Runs refresh_doc_link_cards on real files in a temporary folder and checks which cards are read,
 * built, kept or dropped. Each refresh takes the current link entries and one cache that lasts for
 * the whole test, with cards found by entry key. A built card is kept while its target, file time
 * and revision stay the same, and a card whose key is no longer listed goes away. The counting
 * read function and builder make the work visible, so a kept card can be told from one rebuilt
 * with equal content.
 */
#include "app/markdown/doc_link_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "app/preview/markdown_preview_records.hpp"

namespace diagram::markdown {
namespace {

namespace fs = std::filesystem;

// The korvane_document line makes a YAML file count as a diagram; plain.yaml below lacks it and
// ends up as not_canonical.
constexpr std::string_view kNative = "korvane_document: diagram\nviews: []\n";

// A folder of linked files, a read function that counts reads, and a
// builder that counts builds.
class DocLinkCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps the folders of separate tests and runs apart.
        root_ = fs::temp_directory_path() / ("korvane_doclinks_" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "docs");
        env_.revision = 1;
        env_.build_diagram = [this](std::string_view body, std::string_view) {
            ++builds_;
            DiagramBlockContent c;
            // Draws nothing; it is there so that the content has a draw function at all.
            c.draw = [](ui2::IUIRenderContext&, const diagram::render::RenderViewport&, int, glm::vec4) {};
            // The title carries the body, so a test can see which text reached the builder.
            c.title = std::string(body);
            return c;
        };
        read_ = [this](const std::string& path) -> std::optional<std::string> {
            // Counted before the file is opened, so a failed read counts too.
            ++reads_;
            std::ifstream in(path);
            if (!in) return std::nullopt;
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string path(std::string_view rel) const { return (root_ / rel).string(); }
    void write(std::string_view rel, std::string_view text) { std::ofstream(root_ / rel) << text; }
    // A second write soon after the first could leave the same file time; a step of five seconds
    // is sure to show.
    void touch(std::string_view rel) {
        fs::last_write_time(root_ / rel, fs::last_write_time(root_ / rel) + std::chrono::seconds(5));
    }
    static BlockEntry link(std::uint64_t key, std::string target) {
        BlockEntry e;
        e.kind = BlockKind::doc_link;
        e.key = key;
        e.target = std::move(target);
        return e;
    }
    // guide.md is the document that holds the links, and targets are resolved from its folder:
    // a.mmd becomes docs/a.mmd. The list has to be complete each time, as a card whose entry is
    // left out is dropped.
    void refresh(const std::vector<BlockEntry>& entries) {
        refresh_doc_link_cards(entries, caches_, path("docs/guide.md"), read_, nullptr, env_, render_canonical_);
    }

    fs::path root_;
    BlockLayoutEnv env_;
    BoundaryReadFn read_;
    // Empty unless a test sets it; a native YAML target then ends up as missing.
    CanonicalRenderFn render_canonical_;
    app::MarkdownPreviewCaches caches_;
    int builds_ = 0;
    int reads_ = 0;
};

// Takes one target of each kind through a single pass. Just a.mmd and plain.yaml end up with a
// file time, and only a.mmd reaches the builder.
TEST_F(DocLinkCacheTest, CardFlagsForEachKindOfTarget) {
    write("docs/a.mmd", "flowchart LR\n  a --> b");
    write("docs/plain.yaml", "a: 1\n");
    write("docs/native.yaml", kNative);
    write("docs/other.md", "# other");
    refresh({link(1, "a.mmd"), link(2, "guide.md"), link(3, "plain.yaml"), link(4, "native.yaml"),
             link(5, "missing.puml"), link(6, "other.md"), link(7, "gone.md#x")});
    struct Expect {
        std::uint64_t key;
        bool loaded, missing, self_reference, plain_link, not_canonical, timed;
        std::string name;
    };
    // guide.md is the document itself, yet it is marked as a plain link and not as a self
    // reference. gone.md#x keeps its name without the fragment.
    const Expect expects[] = {
        {1, true, false, false, false, false, true, "a.mmd"},
        {2, false, true, false, true, false, false, "guide.md"},  // Markdown targets are plain links
        {3, false, false, false, false, true, true, "plain.yaml"},  // timed: read again only once it changes
        {4, false, true, false, false, false, false, "native.yaml"},  // no render function
        {5, false, true, false, false, false, false, "missing.puml"},
        {6, true, false, false, true, false, false, "other.md"},
        {7, false, true, false, true, false, false, "gone.md"},
    };
    ASSERT_EQ(caches_.link_cards.size(), 7u);
    for (const Expect& e : expects) {
        const DocLinkRenderState& s = caches_.link_cards.at(e.key);
        EXPECT_EQ(s.loaded, e.loaded) << e.key;
        EXPECT_EQ(s.missing, e.missing) << e.key;
        EXPECT_EQ(s.self_reference, e.self_reference) << e.key;
        EXPECT_EQ(s.plain_link, e.plain_link) << e.key;
        EXPECT_EQ(s.not_canonical, e.not_canonical) << e.key;
        EXPECT_EQ(s.file_time != 0, e.timed) << e.key;
        EXPECT_EQ(s.name, e.name) << e.key;
        // Every card has a content object, even one with nothing to draw, so code that shows cards
        // can follow the pointer.
        ASSERT_NE(s.diagram.content, nullptr) << e.key;
        EXPECT_EQ(s.last_seen, caches_.link_card_mark) << e.key;
    }
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content->language, "mermaid");
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content->title, "flowchart LR\n  a --> b");
    EXPECT_EQ(builds_, 1);
}

// With a render function the native file is loaded and timed, unlike in the test above. The
// function gets the file's text unchanged, final newline included, and is called once.
TEST_F(DocLinkCacheTest, NativeYamlGoesThroughTheRenderFunction) {
    write("docs/native.yaml", kNative);
    int rendered = 0;
    render_canonical_ = [&rendered](std::string_view text) {
        ++rendered;
        DiagramBlockContent c;
        c.source = std::string(text);
        return make_render_state(std::make_shared<const DiagramBlockContent>(std::move(c)));
    };
    refresh({link(4, "native.yaml")});
    const DocLinkRenderState& s = caches_.link_cards.at(4);
    EXPECT_TRUE(s.loaded);
    EXPECT_NE(s.file_time, 0u);
    EXPECT_EQ(s.diagram.content->source, kNative);
    EXPECT_EQ(rendered, 1);
}

// The build count follows the passes: 2 after the first, still 2 when nothing changed, 3 after
// b.puml is touched, 4 after the new revision, 5 when key 1 points to another file.
TEST_F(DocLinkCacheTest, KeepsUnchangedCardsAndDropsVanishedOnes) {
    write("docs/a.mmd", "flowchart LR\n  a --> b");
    write("docs/b.puml", "@startuml\n[A] --> [B]\n@enduml");
    refresh({link(1, "a.mmd"), link(2, "b.puml")});
    ASSERT_EQ(builds_, 2);
    // A raw pointer that is compared but not followed. The cached card keeps the object alive
    // until the revision changes, so an equal address before that means the same object.
    const DiagramBlockContent* a_content = caches_.link_cards.at(1).diagram.content.get();

    refresh({link(1, "a.mmd"), link(2, "b.puml")});
    EXPECT_EQ(builds_, 2);
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content.get(), a_content);

    touch("docs/b.puml");
    refresh({link(1, "a.mmd"), link(2, "b.puml")});
    EXPECT_EQ(builds_, 3);
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content.get(), a_content);

    refresh({link(1, "a.mmd")});
    EXPECT_EQ(caches_.link_cards.size(), 1u);
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content.get(), a_content);

    // A new revision rebuilds the card though its file is untouched. The builder in SetUp leaves
    // the content's revision alone, so the 2 comes from the env.
    env_.revision = 2;
    refresh({link(1, "a.mmd")});
    EXPECT_EQ(builds_, 4);
    EXPECT_EQ(caches_.link_cards.at(1).diagram.content->revision, 2u);

    refresh({link(1, "b.puml")});  // same key, another target
    EXPECT_EQ(builds_, 5);
    EXPECT_EQ(caches_.link_cards.at(1).name, "b.puml");

    refresh({});
    EXPECT_TRUE(caches_.link_cards.empty());
}

// The change check is false while the file is still absent and true once it is written, which is
// what lets the next refresh build the card under the same key. Without that a link to a file made
// later would stay missing.
TEST_F(DocLinkCacheTest, MissingTargetIsBuiltOnceItAppears) {
    refresh({link(5, "late.puml")});
    EXPECT_TRUE(caches_.link_cards.at(5).missing);
    EXPECT_FALSE(doc_link_changed_on_disk(caches_.link_cards.at(5)));
    write("docs/late.puml", "@startuml\n[A] --> [B]\n@enduml");
    EXPECT_TRUE(doc_link_changed_on_disk(caches_.link_cards.at(5)));
    refresh({link(5, "late.puml")});
    EXPECT_TRUE(caches_.link_cards.at(5).loaded);
    EXPECT_FALSE(caches_.link_cards.at(5).missing);
    EXPECT_EQ(builds_, 1);
}

// A file the boundary refuses, or a YAML file that is no diagram, is asked
// for once, not on every pass, and again once it changes.
TEST_F(DocLinkCacheTest, AFileThatGivesNoCardIsNotReadOnEveryPass) {
    // The file is really on disk and only the read function refuses it, so touching it later gives
    // a change to notice.
    write("docs/outside.mmd", "flowchart LR\n  a --> b");
    write("docs/plain.yaml", "a: 1\n");
    // Copied before read_ is replaced; a lambda that called read_ itself would recurse without
    // end.
    const BoundaryReadFn counting = read_;
    read_ = [this, counting](const std::string& p) -> std::optional<std::string> {
        if (p.ends_with("outside.mmd")) {
            ++reads_;
            return std::nullopt;
        }
        return counting(p);
    };
    refresh({link(1, "outside.mmd"), link(2, "plain.yaml")});
    ASSERT_TRUE(caches_.link_cards.at(1).missing);
    ASSERT_TRUE(caches_.link_cards.at(2).not_canonical);
    const int reads = reads_;
    refresh({link(1, "outside.mmd"), link(2, "plain.yaml")});
    refresh({link(1, "outside.mmd"), link(2, "plain.yaml")});
    EXPECT_EQ(reads_, reads);
    touch("docs/outside.mmd");
    refresh({link(1, "outside.mmd"), link(2, "plain.yaml")});
    // One more read, for outside.mmd; plain.yaml was not touched and is not read again.
    EXPECT_EQ(reads_, reads + 1);
}

// Calls the single-card function directly, with the document as its own target. The file exists,
// yet the card is also marked missing and the read count stays at 0.
TEST_F(DocLinkCacheTest, SelfReferenceIsNeverRead) {
    write("docs/guide.md", "# me");
    const DocLinkRenderState s =
        build_doc_link_card_state(path("docs/guide.md"), read_, nullptr, env_, nullptr, path("docs/guide.md"));
    EXPECT_TRUE(s.self_reference);
    EXPECT_TRUE(s.missing);
    EXPECT_EQ(reads_, 0);
    // A state that was never filled counts as unchanged.
    EXPECT_FALSE(doc_link_changed_on_disk(DocLinkRenderState{}));
}

}  // namespace
}  // namespace diagram::markdown
