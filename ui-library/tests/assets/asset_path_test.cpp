/*
 * Checks that the base directory is the running executable's folder, found through Linux's
 * /proc/self/exe, and that relative ids resolve below its assets folder, where the font file must
 * exist.
 */
#include "ui2/assets/asset_path.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(AssetPath, JoinsTheExecutableFolder) {
    const std::string base = ui2::assets::base_directory();
    EXPECT_EQ(base, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_FALSE(base.ends_with("/"));
    EXPECT_EQ(ui2::assets::asset_path("fonts/a.ttf"), base + "/assets/fonts/a.ttf");
    EXPECT_EQ(ui2::assets::asset_path("/x"), "/x");  // an absolute part replaces the base
    EXPECT_TRUE(std::filesystem::exists(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf")));
}

}  // namespace
