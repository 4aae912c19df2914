/*
 * Checks how a root path is brought into one form and how a project folder is opened. Opening is
 * tried on real folders, one with a readable manifest, one without and one with broken YAML; an
 * empty returned text means the project is open, any other that it was refused.
 */
#include "app/project/project_root.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ProjectRoot, NormalizedRootPaths) {
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string path;
        std::optional<std::string> root;
    };
    // A relative path is joined to the working directory, but an empty one gives no value rather
    // than that directory.
    const Case cases[] = {
        {"/p/docs/", "/p/docs"},   {"/p/./docs//", "/p/docs"}, {"/p/docs/../x", "/p/x"}, {"/", "/"},
        {"rel", cwd + "/rel"},     {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::project::normalize_root_path(c.path), c.root) << c.path;
}

TEST(ProjectRoot, OpensAFolderWithAManifestOnly) {
    const fs::path dir = fs::temp_directory_path() / ("korvane-project-root-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "proj" / ".korvane");
    fs::create_directories(dir / "plain");
    fs::create_directories(dir / "broken" / ".korvane");
    std::ofstream(dir / "proj" / ".korvane" / "project.yaml") << "schema_version: 1\nid: p\nname: P\n";
    std::ofstream(dir / "broken" / ".korvane" / "project.yaml") << "\x01\x02: [unclosed\n";

    app::AppState opened;
    EXPECT_EQ(app::open_project_root(opened, (dir / "proj").string()), "");
    EXPECT_EQ(opened.project_root, (dir / "proj").string());
    EXPECT_TRUE(opened.reading_host.file_provider);

    // Each refusal gets a fresh state, so a root left by the successful opening above cannot blur
    // the check.
    for (const char* name : {"plain", "broken"}) {
        app::AppState state;
        EXPECT_NE(app::open_project_root(state, (dir / name).string()), "") << name;
        EXPECT_EQ(state.project_root, "") << name << ": no project is open";
    }
    fs::remove_all(dir);
}

}  // namespace
