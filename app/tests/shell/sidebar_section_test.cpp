#include "app/shell/sidebar_section.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(SidebarSectionNames, ReadBackExactlyAndFallBackToTheExplorer) {
    for (const SidebarSection section : {SidebarSection::explorer, SidebarSection::structure, SidebarSection::problems,
                                         SidebarSection::ai, SidebarSection::project}) {
        EXPECT_EQ(sidebar_section_from_name(sidebar_section_name(section)), section);
    }
    EXPECT_EQ(sidebar_section_name(SidebarSection::ai), "ai");
    EXPECT_EQ(sidebar_section_name(static_cast<SidebarSection>(5)), "explorer");
    EXPECT_EQ(sidebar_section_name(static_cast<SidebarSection>(-1)), "explorer");
    for (const char* unknown : {"Explorer", "AI", "", "problems ", "projects"}) {
        EXPECT_EQ(sidebar_section_from_name(unknown), std::nullopt) << unknown;
    }
}

}  // namespace
}  // namespace app
