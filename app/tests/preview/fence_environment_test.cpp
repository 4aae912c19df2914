/*
 * Tests two functions a preview uses for fenced blocks: one reads files for a document through the
 * app's file provider, the other renders YAML text as a diagram block. The read test puts a
 * recording provider into the app state, then compares the returned texts and the exact list of
 * paths that got through. The render test passes a layout environment with a fake diagram builder
 * and looks at the content that comes back.
 */
#include "app/preview/fence_environment.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/reading/include_reader.hpp"

namespace app {
namespace {

// Files by exact path; a path ending in "/" is a folder.
class Files final : public IFileProvider {
public:
    explicit Files(std::vector<std::string>* asked) : asked_(asked) {}
    std::optional<FileRecord> read_file(const std::string& path) override {
        // Recorded before the lookup, so a path that finds nothing, such as none.mmd, still counts
        // as asked.
        asked_->push_back(path);
        if (path == "/p/docs/dir") return FileRecord{path, "dir", "", true};
        // The record exists but carries an error text; the reader must turn that into no value,
        // not into an empty file.
        if (path == "/p/docs/broken.mmd") return FileRecord{path, "broken.mmd", "", false, "Permission denied"};
        const auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return FileRecord{path, "", it->second};
    }

private:
    std::map<std::string, std::string> files_{{"/p/docs/a.mmd", "flowchart LR"}, {"/elsewhere/b.mmd", "x"}};
    std::vector<std::string>* asked_;
};

TEST(FenceEnvironment, BoundaryReadStaysInsideTheProject) {
    std::unique_ptr<AppState> app = make_app_state();
    std::vector<std::string> asked;
    app->file_provider = std::make_unique<Files>(&asked);
    app->project_root = "/p";
    // The function follows later changes of the state: clearing project_root below changes its
    // answers without building it again.
    const diagram::markdown::BoundaryReadFn read = make_boundary_read_fn(*app, "/p/docs/guide.md");
    EXPECT_EQ(read("/p/docs/a.mmd"), std::optional<std::string>("flowchart LR"));
    EXPECT_EQ(read("/p/docs/none.mmd"), std::nullopt);
    EXPECT_EQ(read("/p/docs/dir"), std::nullopt);
    EXPECT_EQ(read("/p/docs/broken.mmd"), std::nullopt);
    EXPECT_EQ(read("/elsewhere/b.mmd"), std::nullopt);
    // The text begins with /p/docs but climbs to /elsewhere/b.mmd, so comparing raw prefixes would
    // let it through.
    EXPECT_EQ(read("/p/docs/../../elsewhere/b.mmd"), std::nullopt);
    // Refused paths never reach the provider.
    EXPECT_EQ(asked, (std::vector<std::string>{"/p/docs/a.mmd", "/p/docs/none.mmd", "/p/docs/dir",
                                               "/p/docs/broken.mmd"}));
    // Outside any project a document may read anything.
    app->project_root.clear();
    EXPECT_EQ(read("/elsewhere/b.mmd"), std::optional<std::string>("x"));
}

TEST(FenceEnvironment, CanonicalRenderBuildsAYamlFence) {
    diagram::markdown::BlockLayoutEnv env;
    env.revision = 9;
    std::vector<std::string> languages;
    env.build_diagram = [&languages](std::string_view, std::string_view language) {
        languages.emplace_back(language);
        return diagram::markdown::DiagramBlockContent{};
    };
    const auto render = make_canonical_render_fn(env);
    const auto state = render("korvane_document: diagram\nviews: []\n");
    ASSERT_NE(state.content, nullptr);
    EXPECT_EQ(state.content->language, "yaml");
    EXPECT_EQ(state.content->revision, 9u);
    EXPECT_EQ(languages, (std::vector<std::string>{"yaml"}));
    // The fake builder returns default content with no diagram in it, which the block reports as
    // an unknown language.
    EXPECT_EQ(render("a: 1").content->error, "Unknown diagram language: yaml");
}

}  // namespace
}  // namespace app
