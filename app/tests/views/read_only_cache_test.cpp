/*
 * Checks a formatter that fills at most two "{}" marks and a cache that keeps the answer of a
 * read-only check until the state behind it changes. The cache is tested by counting how often the
 * check runs, so a needless recomputation shows even when the answer stays the same.
 */
#include "app/views/read_only_cache.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FormatTwoPlaceholders, FillsTheFirstTwoAndKeepsTheRest) {
    const struct {
        const char* format;
        const char* first;
        std::string second;
        std::string expected;
    } cases[] = {
        {"no placeholder", "a", "b", "no placeholder"},
        {"one {} here", "a", "b", "one a here"},
        {"{} then {}", "a", "b", "a then b"},
        {"{}{}{} three", "a", "b", "ab{} three"},
        // A null first argument is named, and the text after it is still written.
        {"capture failed for {}: {}", nullptr, "no layout", "capture failed for (null): no layout"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format_two_placeholders(c.format, c.first, c.second), c.expected) << c.format;
}

// Lives outside the test because counting_check receives nothing but the AppState; the test resets
// it before use.
int g_checks = 0;
bool counting_check(const AppState& app) {
    ++g_checks;
    return app.active_path == "ro.mmd";
}

TEST(ReadOnlyCheckCache, ComputesOnceUntilThePathOrARootChanges) {
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    app->active_path = "ro.mmd";
    ReadOnlyCheckCache cache;
    g_checks = 0;
    EXPECT_FALSE(cache.matches(*app));
    EXPECT_TRUE(cache.is_read_only(*app, counting_check));
    EXPECT_TRUE(cache.is_read_only(*app, counting_check));
    EXPECT_EQ(g_checks, 1);

    // The changes pile up on one AppState, so their order matters: the last row returns to ro.mmd
    // and gets true again while the file and both roots stay changed.
    const struct {
        const char* name;
        void (*change)(AppState&);
        bool answer;
    } changes[] = {
        {"active path", [](AppState& a) { a.active_path = "rw.mmd"; }, false},
        {"read-only file", [](AppState& a) { a.read_only_area.file = "x"; }, false},
        {"read-only root", [](AppState& a) { a.read_only_area.root = "/lib"; }, false},
        {"project root", [](AppState& a) { a.project_root = "/p"; }, false},
        {"back to the read-only path", [](AppState& a) { a.active_path = "ro.mmd"; }, true},
    };
    for (const auto& c : changes) {
        const int before = g_checks;
        c.change(*app);
        // Asking matches() runs no check: the count rises by exactly one over this call and the
        // next.
        EXPECT_FALSE(cache.matches(*app)) << c.name;
        EXPECT_EQ(cache.is_read_only(*app, counting_check), c.answer) << c.name;
        EXPECT_EQ(g_checks, before + 1) << c.name;
        EXPECT_TRUE(cache.matches(*app)) << c.name;
    }
}

}  // namespace
}  // namespace app
