/*
 * Checks when the index from source keys to editor lines is rebuilt and when the text behind it is
 * read again. A refresh takes the path, text and diagram state from the app, reuses the cached
 * reading if path and text are unchanged, and fills the editor's index from it. The Editor helper
 * records file reads, so a test can tell a reuse from a new reading.
 */
#include "app/edits/source_index_refresh.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "tests/reading/memory_files.hpp"

namespace app {
namespace {

constexpr const char* kWithInclude = "flowchart TD\n%% @include parts.mmd\nA\n";
constexpr const char* kGantt = "gantt\n    dateFormat YYYY-MM-DD\n    section Build\n    Write :w1, 2024-01-01, 3d\n";

// A state whose includes read from memory, counting every file read.
struct Editor {
    AppState app;
    std::vector<std::string> asked;

    // The host goes on writing to the address of asked after construction, so an Editor has to
    // stay where it was built.
    Editor() { app.reading_host = reading_test::host_with({{"docs/parts.mmd", "  X --> Y\n"}}, &asked); }
    // Only sets the inputs; the index stays stale until refresh_source_index runs.
    void open(std::string path, std::string text, DiagramState state) {
        app.active_path = std::move(path);
        app.document_text.text = std::move(text);
        app.diagram_state = std::move(state);
    }
};

TEST(RefreshSourceIndex, ReadsATextOnceAndAgainForAnotherPath) {
    Editor e;
    e.open("docs/main.mmd", kWithInclude, FlowchartFamilyState{});
    refresh_source_index(e.app);
    const std::size_t reads = e.asked.size();
    ASSERT_GT(reads, 0u);
    EXPECT_TRUE(e.app.source_reading_cache.expanded);
    // A reference into the editor, so the later checks see each rebuild without fetching it again.
    const SourceIndex& index = e.app.editor.source_index;
    EXPECT_EQ(index.key_lines.at("A"), 2);
    ASSERT_EQ(e.app.source_reading_cache.secondary_line_keys.size(), 1u);
    const std::string& included = e.app.source_reading_cache.secondary_line_keys.at(1);
    EXPECT_EQ(index.key_lines.at(included), 1) << "an included statement finds its include line";

    // A cursor left from the old index is planted here to show that a refresh resets it even when
    // the reading is reused.
    e.app.editor.cursor_key = "A";
    e.app.editor.cursor_line = 2;
    refresh_source_index(e.app);
    EXPECT_EQ(e.asked.size(), reads) << "the unchanged text is not read again";
    EXPECT_EQ(index.key_lines.at("A"), 2) << "rebuilt from the kept reading";
    EXPECT_TRUE(e.app.editor.cursor_key.empty());
    EXPECT_EQ(e.app.editor.cursor_line, 0);

    // The path belongs to the cache key because a relative include is found from it. The new path
    // is in the same folder and would give the same file, yet the text is read again.
    e.app.active_path = "docs/other.mmd";
    refresh_source_index(e.app);
    EXPECT_GT(e.asked.size(), reads) << "the same text under another path";
    EXPECT_EQ(e.app.source_reading_cache.path, "docs/other.mmd");
}

TEST(RefreshSourceIndex, ACanonicalYamlDocumentHasNoIndexAndKeepsTheCache) {
    Editor e;
    e.open("plan.mmd", kGantt, GanttState{});
    refresh_source_index(e.app);
    ASSERT_FALSE(e.app.editor.source_index.empty());

    // The extension is matched without regard to case. The index is emptied, but the reading of
    // plan.mmd stays in the cache.
    for (const char* path : {"plan.yaml", "PLAN.YML"}) {
        SCOPED_TRACE(path);
        e.app.active_path = path;
        refresh_source_index(e.app);
        EXPECT_TRUE(e.app.editor.source_index.empty());
        EXPECT_EQ(e.app.source_reading_cache.path, "plan.mmd");
        EXPECT_FALSE(e.app.source_reading_cache.line_keys.empty());
    }
    e.open("plan.mmd", "", GanttState{});
    refresh_source_index(e.app);
    EXPECT_TRUE(e.app.editor.source_index.empty()) << "an empty text";
}

TEST(RefreshSourceIndex, AGraphTextGetsAnIndexOnlyThroughItsIncludes) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        DiagramState state;
        bool indexed;
    };
    const Case cases[] = {
        {"a flowchart without includes", "flow.mmd", "flowchart TD\n    A --> B\n", FlowchartFamilyState{}, false},
        {"a flowchart with an include", "docs/main.mmd", kWithInclude, FlowchartFamilyState{}, true},
        {"a gantt chart, which has no graph", "plan.mmd", kGantt, GanttState{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Editor for each case keeps one case's cached reading from answering for the next.
        Editor e;
        e.open(c.path, c.text, c.state);
        refresh_source_index(e.app);
        EXPECT_FALSE(e.app.source_reading_cache.line_keys.empty()) << "the reading is kept either way";
        EXPECT_EQ(!e.app.editor.source_index.empty(), c.indexed);
    }
}

TEST(StoreSourceReading, ReplacesTheMapsAndKeepsItsOwnStrings) {
    AppState app;
    store_source_reading(app, "text", "a.mmd", true, {{1, "A"}}, {{2, "B"}});
    store_source_reading(app, app.source_reading_cache.text, app.source_reading_cache.path, false, {{3, "C"}}, {});
    const SourceReadingCache& cache = app.source_reading_cache;
    EXPECT_EQ(cache.text, "text");
    EXPECT_EQ(cache.path, "a.mmd");
    EXPECT_FALSE(cache.expanded);
    EXPECT_EQ(cache.line_keys, (LineMap{{3, "C"}}));
    EXPECT_TRUE(cache.secondary_line_keys.empty());
}

}  // namespace
}  // namespace app
