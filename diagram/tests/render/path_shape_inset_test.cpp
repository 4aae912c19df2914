/*
 * Pins the inset of selected path shape numbers: three get 8, one gets 5, and the others, up to
 * the largest 32-bit value, get 0.
 */
#include "diagram/render/path_shape_inset.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(PathShapeInset, CaseTable) {
    const std::pair<std::uint32_t, float> rows[] = {
        {6, 8.0f}, {9, 8.0f}, {11, 8.0f}, {12, 5.0f}, {0, 0.0f},
        {7, 0.0f}, {10, 0.0f}, {13, 0.0f}, {34, 0.0f}, {0xFFFFFFFFu, 0.0f},
    };
    for (const auto& [shape, inset] : rows) {
        SCOPED_TRACE(shape);
        EXPECT_EQ(diagram::render::path_shape_inset(static_cast<diagram::PathShape>(shape)), inset);
    }
}

}  // namespace
