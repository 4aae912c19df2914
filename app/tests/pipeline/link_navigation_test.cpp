/*
 * Sends links through navigation against a recording workspace and checks three outcomes together:
 * the workspace call, the status text and the logged warnings. The fixture adds a temporary
 * project folder and a log sink to the three-view document it inherits. A table test sets up one
 * scope per row and tries a link from it; the others vary the log threshold and follow drill-down
 * links from elements. Apart from the folders made in SetUp, the paths need not exist, since
 * opening is only recorded.
 */
#include "app/pipeline/link_navigation.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/log_message.hpp"
#include "tests/pipeline/navigation_fixtures.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

class LinkNavigation : public testing::ThreeViewDocument {
protected:
    // The document is opened before the sink goes in, so warnings from the rebuild never reach the
    // vector.
    void SetUp() override {
        ThreeViewDocument::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        root = fs::temp_directory_path() / ("links-" + std::to_string(::getpid()));
        fs::create_directories(root / "docs");
        set_log_sink([this](int level, const std::string& text) {
            if (level == kLogWarn) warnings.push_back(text);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it has to be replaced before the fixture is
        // destroyed; a later log call would otherwise write into a dead vector.
        set_log_sink({});
        fs::remove_all(root);
    }

    // "@" stands for the project root.
    std::string expand(std::string text) const {
        // The search restarts at the front after each replacement, so the root path itself must
        // not contain "@" or the loop would not end. With root /tmp/links-42, "@/../outside.md"
        // becomes "/tmp/links-42/../outside.md", with the dots left for navigation to resolve.
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root.string());
        return text;
    }

    fs::path root;
    std::vector<std::string> warnings;
};

TEST_F(LinkNavigation, LinksStayInsideTheContentTheyComeFrom) {
    enum class Scope { none, project, shared_file, shared_project };
    struct Case {
        const char* name;
        Scope scope;
        const char* source;
        const char* target;
        LinkMode mode;
        const char* opened;  // the workspace call; empty when refused
        const char* refusal;
    };
    const char* const kProject = "Link points outside the project; navigation cancelled";
    const char* const kShared = "Link points outside the shared project; navigation cancelled";
    // The source selects the boundary and the target is tested against it, which is why "/s" and
    // "/sx/a.md" may link anywhere while "/s/a.md" may not. "/s/./sub/../b.md" passes because it
    // resolves to the listed "/s/b.md", yet the workspace receives it as written. Drill-downs are
    // opened with history, preview links without.
    const Case cases[] = {
        {"no boundary: any drill-down", Scope::none, "@/docs/a.md", "/elsewhere/x.md", LinkMode::drilldown,
         "open+history /elsewhere/x.md", ""},
        {"no boundary: any preview link", Scope::none, "@/docs/a.md", "/elsewhere/x.md", LinkMode::markdown_preview,
         "open /elsewhere/x.md", ""},
        {"project: inside", Scope::project, "@/docs/a.md", "@/b.md", LinkMode::drilldown, "open+history @/b.md", ""},
        {"project: the root itself", Scope::project, "@/docs/a.md", "@", LinkMode::drilldown, "open+history @", ""},
        {"project: drill-down outside", Scope::project, "@/docs/a.md", "/elsewhere/x.md", LinkMode::drilldown, "",
         kProject},
        {"project: climbing out", Scope::project, "@/docs/a.md", "@/../outside.md", LinkMode::drilldown, "", kProject},
        {"project: preview link outside", Scope::project, "@/docs/a.md", "/elsewhere/x.md",
         LinkMode::markdown_preview, "", kProject},
        {"shared file: itself", Scope::shared_file, "/__shared__/note", "/__shared__/note", LinkMode::drilldown,
         "open+history /__shared__/note", ""},
        {"shared file: anything else", Scope::shared_file, "/__shared__/note", "/__shared__/other",
         LinkMode::markdown_preview, "", kShared},
        {"shared project: a listed document", Scope::shared_project, "/s/a.md", "/s/./sub/../b.md",
         LinkMode::drilldown, "open+history /s/./sub/../b.md", ""},
        {"shared project: an unlisted one", Scope::shared_project, "/s/a.md", "/s/c.md", LinkMode::drilldown, "",
         kShared},
        {"shared project: the prefix itself is not in it", Scope::shared_project, "/s", "/elsewhere/x.md",
         LinkMode::drilldown, "open+history /elsewhere/x.md", ""},
        {"shared project: a sibling folder is not in it", Scope::shared_project, "/sx/a.md", "/elsewhere/x.md",
         LinkMode::drilldown, "open+history /elsewhere/x.md", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three scope fields are set afresh for each row, so a boundary from the previous row
        // cannot decide this one.
        app->project_root = c.scope == Scope::project ? root.string() : std::string();
        app->shared_file = {};
        app->shared_project = {};
        if (c.scope == Scope::shared_file) app->shared_file = {"share-1", "/__shared__/note"};
        if (c.scope == Scope::shared_project) app->shared_project = {"share-2", "/s", {"/s/a.md", "/s/b.md"}};
        app->document_ui.status_text->set("");
        workspace->calls.clear();
        warnings.clear();

        const bool opened = navigate_link(*app, ui, expand(c.source), expand(c.target), c.mode);
        EXPECT_EQ(opened, c.opened[0] != '\0');
        const std::vector<std::string> calls =
            opened ? std::vector<std::string>{expand(c.opened)} : std::vector<std::string>{};
        EXPECT_EQ(workspace->calls, calls);
        EXPECT_EQ(app->document_ui.status_text->peek(), c.refusal);
        // A refusal logs exactly one warning, and a link that opens logs none.
        EXPECT_EQ(warnings.size(), opened ? 0u : 1u);
    }
    // Following or refusing these links leaves the active view where it was.
    EXPECT_EQ(app->canonical.active_view_id, main_id);
}

TEST_F(LinkNavigation, ARefusalIsLoggedOnlyWhenWarningsAreAdmitted) {
    app->project_root = root.string();
    // The threshold affects only the log: the link is still refused. It is lowered again before
    // the second attempt, so the single warning expected at the end comes from that attempt.
    set_min_log_level(kLogError);
    EXPECT_FALSE(navigate_link(*app, ui, expand("@/docs/a.md"), "/elsewhere/x.md", LinkMode::drilldown));
    set_min_log_level(kLogDebug);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(navigate_link(*app, ui, expand("@/docs/a.md"), "/elsewhere/x.md", LinkMode::drilldown));
    EXPECT_EQ(warnings, (std::vector<std::string>{"document reference escapes the content boundary \xE2\x80\x94 refused"}));
}

TEST_F(LinkNavigation, ADrillDownOpensItsTargetBesideTheActiveDocument) {
    // A relative target resolves against the folder of the active document: "/p/main.mmd" with
    // "../specs/./a.md" gives "/specs/a.md". The absolute target below is passed on unchanged.
    EXPECT_TRUE(follow_drilldown_link(*app, ui, {id_of("A"), "../specs/./a.md"}));
    EXPECT_TRUE(follow_drilldown_link(*app, ui, {id_of("B"), "/abs/b.md"}));
    EXPECT_EQ(workspace->calls, (std::vector<std::string>{"open+history /specs/a.md", "open+history /abs/b.md"}));

    // Without a workspace there is nothing to open.
    app->document_workspace.reset();
    // The reset destroyed the recorder, so the fixture's workspace pointer must not be used from
    // here on. The call fails without the boundary message, which keeps this case distinct from a
    // refusal.
    EXPECT_FALSE(follow_drilldown_link(*app, ui, {id_of("A"), "a.md"}));
    EXPECT_EQ(app->document_ui.status_text->peek().find("Link points"), std::string::npos);
}

}  // namespace
}  // namespace app
