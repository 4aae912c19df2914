/*
 * Checks how an image reference in a document becomes something to load. Relative ones resolve
 * against the document's folder and project: ones against the project root, web and data
 * references pass through unchanged, and refused ones give an empty string. The path test works on
 * real folders, since an escape through a symlink only shows on disk.
 */
#include "app/preview/image_assets.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "../project/project_fixture.hpp"

namespace {

class AssetPath : public TempFolderTest {};

TEST_F(AssetPath, LocalReferencesStayInsideTheProjectOrDocumentFolder) {
    const std::string root = path("p");
    write("p/docs/d.md", "");
    write("outside/secret.png", "");
    // The link lies inside the project but its target does not, so link/secret.png is refused
    // although its text never climbs out of docs.
    std::filesystem::create_symlink(path("outside"), path("p/docs/link"));
    app::AppState in_project;
    in_project.active_path = root + "/docs/d.md";
    in_project.project_root = root;
    // Without a project root the document's own folder is the boundary: ../p/docs/d.md is refused
    // although that file exists, and project: has nothing to resolve against.
    app::AppState loose;
    loose.active_path = path("loose/d.md");
    struct Case {
        const app::AppState* state;
        std::string reference;
        std::string expected;
    };
    // The expected image files are never created, so resolving must not depend on the target being
    // there.
    const Case cases[] = {
        {&in_project, "img/a.png", root + "/docs/img/a.png"},
        {&in_project, "../shared/b.png", root + "/shared/b.png"},
        {&in_project, "../../outside/secret.png", ""},
        {&in_project, "link/secret.png", ""},
        {&in_project, path("outside/secret.png"), ""},
        {&in_project, "/etc/passwd", ""},
        {&in_project, "file:///etc/passwd", ""},
        {&in_project, "file://localhost/etc/passwd", ""},
        {&in_project, "file://elsewhere/etc/passwd", ""},
        {&in_project, "file:../../outside/secret.png", ""},
        {&in_project, "file://" + root + "/docs/a%20b.png", root + "/docs/a b.png"},
        {&in_project, "file:img/a.png", root + "/docs/img/a.png"},
        {&in_project, "project:/assets/c.png", root + "/assets/c.png"},
        {&in_project, "project:/../outside/secret.png", ""},
        {&in_project, "https://x.test/a.png", "https://x.test/a.png"},
        {&in_project, "data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
        {&in_project, "javascript:alert(1)", ""},
        {&in_project, "ftp://x.test/a.png", ""},
        {&in_project, "", ""},
        {&loose, "a.png", path("loose/a.png")},
        {&loose, "../p/docs/d.md", ""},
        {&loose, "project:/a.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(app::resolve_asset_path(*c.state, c.reference), c.expected) << c.reference;
}

TEST(RemoteImageReference, LowerCaseHttpSchemesOnly) {
    EXPECT_TRUE(app::is_remote_image_reference("http://a"));
    EXPECT_TRUE(app::is_remote_image_reference("https://a"));
    EXPECT_FALSE(app::is_remote_image_reference("http:/a"));
    EXPECT_FALSE(app::is_remote_image_reference("HTTP://a"));
}

}  // namespace
