#include "layout/routing/c4_kernel.hpp"

#include <gtest/gtest.h>

namespace {

using diagram::layout::c4_engine_mode;
using diagram::layout::C4EngineMode;
using diagram::layout::is_dagre_kind;

TEST(C4EngineMode, ByEngineKind) {
    const std::pair<int, C4EngineMode> cases[] = {
        {0, C4EngineMode::Layered},    {9, C4EngineMode::Layered},    {-1, C4EngineMode::Layered},
        {10, C4EngineMode::Layered},   {2, C4EngineMode::Elk},        {3, C4EngineMode::Elk},
        {4, C4EngineMode::Elk},        {5, C4EngineMode::Elk},        {6, C4EngineMode::Elk},
        {1, C4EngineMode::NullEngine}, {7, C4EngineMode::NullEngine}, {8, C4EngineMode::NullEngine},
    };
    for (const auto& [kind, mode] : cases) {
        const auto k = static_cast<layout::LayoutEngineKind>(kind);
        EXPECT_EQ(c4_engine_mode(k), mode) << kind;
        EXPECT_EQ(is_dagre_kind(k), mode == C4EngineMode::Layered) << kind;
    }
}

}  // namespace
