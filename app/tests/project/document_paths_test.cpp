/*
 * Checks that extensions come in lower case from the file name alone, and that a project without a
 * name is shown by its root folder.
 */
#include "app/project/document_paths.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace {

TEST(DocumentPathsTest, ExtensionIsTheLastDotOfTheFileName) {
    // A dot in a folder does not count, with either separator, so "dir.d\file" has no extension.
    // The name ".env" is an extension as a whole.
    const std::pair<const char*, const char*> cases[] = {
        {"a/B.MMD", ".mmd"}, {"a.tar.GZ", ".gz"}, {"dir.d/file", ""}, {"dir.d\\file", ""}, {"noext", ""}, {".env", ".env"},
    };
    for (const auto& [path, extension] : cases) EXPECT_EQ(app::lowercase_extension(path), extension) << path;
    EXPECT_TRUE(app::is_image_path("x/Logo.JPEG"));
    EXPECT_FALSE(app::is_image_path("x.png/readme"));
    EXPECT_TRUE(app::is_yaml_or_plantuml_path("a.YML"));
    EXPECT_TRUE(app::is_yaml_or_plantuml_path("a.Wsd"));
    EXPECT_FALSE(app::is_yaml_or_plantuml_path("a.md"));
}

TEST(DocumentPathsTest, ProjectDisplayNameFallsBackToTheFolder) {
    auto app = app::make_app_state();
    EXPECT_EQ(app::project_display_name(*app), "");
    app->project_root = "/work/demo";
    EXPECT_EQ(app::project_display_name(*app), "demo");
    app->project_name = "Demo";
    EXPECT_EQ(app::project_display_name(*app), "Demo");
}

}  // namespace
