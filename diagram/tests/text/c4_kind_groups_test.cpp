#include "diagram/text/c4_kind_groups.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(C4Kinds, GroupsFollowTheCodeRanges) {
    struct Range {
        bool (*test)(structure::C4ElementKind);
        int first;
        int last;
    };
    const Range ranges[] = {
        {diagram::is_person_kind, 0, 1},           {diagram::is_system_kind, 2, 7},
        {diagram::is_plain_container_kind, 8, 9},  {diagram::is_container_db_kind, 10, 11},
        {diagram::is_container_queue_kind, 12, 13}, {diagram::is_container_kind, 8, 13},
        {diagram::is_plain_component_kind, 14, 15}, {diagram::is_component_db_kind, 16, 17},
        {diagram::is_component_queue_kind, 18, 19}, {diagram::is_component_kind, 14, 19},
        {diagram::is_container_instance_kind, 20, 22},
    };
    for (const Range& r : ranges) {
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(r.test(static_cast<structure::C4ElementKind>(code)), code >= r.first && code <= r.last)
                << "code " << code << " range " << r.first;
        }
    }
}

TEST(C4Flags, BangFlagIsOne) {
    const std::pair<std::string_view, bool> cases[] = {
        {"  !NEW_C4_STYLE = 1", true}, {"!NEW_C4_STYLE=1", true},   {"\t!NEW_C4_STYLE =\t10", true},
        {"!NEW_C4_STYLE 1", false},    {"!NEW_C4_STYLE =", false},  {"!NEW_C4_STYLE = ", false},
        {"!NEW_C4_STYLE = 0", false},  {"!NEW_C4_STYLEX = 1", false}, {"NEW_C4_STYLE = 1", false},
        {"! NEW_C4_STYLE = 1", false}, {"", false},                  {"!NEW_C4", false},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(diagram::bang_flag_is_one(line, "NEW_C4_STYLE"), expected) << line;
    }
}

}  // namespace
