/*
 * Checks that the names of the five sections parse back to the same section, and how values
 * outside the enum and unknown names are handled.
 */
#include "app/shell/sidebar_section.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(SidebarSectionNames, ReadBackExactlyAndFallBackToTheExplorer) {
    for (const SidebarSection section : {SidebarSection::Explorer, SidebarSection::Structure, SidebarSection::Problems,
                                         SidebarSection::Ai, SidebarSection::Project}) {
        EXPECT_EQ(parse_sidebar_section(sidebar_section_name(section)), section);
    }
    EXPECT_EQ(sidebar_section_name(SidebarSection::Ai), "ai");
    EXPECT_EQ(sidebar_section_name(static_cast<SidebarSection>(5)), "explorer");
    EXPECT_EQ(sidebar_section_name(static_cast<SidebarSection>(0xFFFFFFFFu)), "explorer");
    // Matching is exact: case, a trailing space or an extra letter makes the name unknown, and the
    // caller gets nullopt, not the explorer.
    for (const char* unknown : {"Explorer", "AI", "", "problems ", "projects"}) {
        EXPECT_EQ(parse_sidebar_section(unknown), std::nullopt) << unknown;
    }
}

}  // namespace
}  // namespace app
