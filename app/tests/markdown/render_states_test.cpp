/*
 * Checks that two default render states share one non-null content object without a drawing, and
 * start with an unfitted viewport.
 */
#include <gtest/gtest.h>

#include "app/markdown/diagram_block.hpp"

namespace diagram::markdown {
namespace {

TEST(RenderStates, DefaultStatesShareOneEmptyContent) {
    const DiagramBlockRenderState a = make_default_render_state();
    const DiagramBlockRenderState b = make_default_render_state();
    // Two null pointers would also compare equal below, so null is ruled out first.
    ASSERT_NE(a.content, nullptr);
    EXPECT_EQ(a.content.get(), b.content.get());
    EXPECT_FALSE(has_draw(*a.content));
    EXPECT_TRUE(a.viewport.needs_fit);
    EXPECT_EQ(a.viewport.cached_scale, -1.0f);
    EXPECT_FALSE(a.show_source);
}

}  // namespace
}  // namespace diagram::markdown
