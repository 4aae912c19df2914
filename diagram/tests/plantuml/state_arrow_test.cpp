#include "diagram/plantuml/state_arrow.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(ScanStateArrow, LengthsOfArrowsAndNonArrows) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::size_t length;
    };
    const Case cases[] = {
        {"->", 0, 2},
        {"---> B", 0, 4},
        {"A --> B", 2, 3},
        {"-up->", 0, 5},
        {"-DOWN->", 0, 7},
        {"-le->", 0, 5},
        {"-[#blue,bold]->", 0, 15},
        {"<--", 0, 3},
        {"<-x B", 0, 3},
        {"<-up-", 0, 5},
        {"<-->", 0, 0},
        {"--", 0, 0},
        {"-up>", 0, 0},
        {"-[#red->", 0, 0},
        {"-[#red\n]->", 0, 0},
        {"<", 0, 0},
        {"x-->", 0, 0},
        {"-", 0, 0},
        {"->", 2, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(diagram::plantuml::scan_state_arrow(c.text, c.pos), c.length);
    }
}

}  // namespace
