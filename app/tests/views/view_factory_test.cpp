#include "app/views/view_factory.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "diagram/interaction/alignment_lines.hpp"
#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

struct CountingBehavior final : IDiagramViewBehavior {
    CountingBehavior(int* alive, std::vector<std::string>* moved) : alive(alive), moved(moved) { ++*alive; }
    CountingBehavior(CountingBehavior&& other) noexcept : alive(other.alive), moved(other.moved) { ++*alive; }
    ~CountingBehavior() override { --*alive; }

    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    std::optional<std::string> hit_test(glm::vec2) const override { return "hit"; }
    void set_node_position(const std::string& id, glm::vec2, bool) override { moved->push_back(id); }
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override { return std::nullopt; }

    int* alive;
    std::vector<std::string>* moved;
};

TEST(AnyViewBehavior, HoldsOneBehaviourAcrossMovesAndDestroysIt) {
    int alive = 0;
    std::vector<std::string> positions;
    {
        AnyViewBehavior empty;
        EXPECT_EQ(empty.get(), nullptr);
        AnyViewBehavior held;
        held.emplace<CountingBehavior>(ViewBehaviorKind::flowchart, &alive, &positions);
        EXPECT_EQ(alive, 1);
        AnyViewBehavior moved = std::move(held);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(held.get(), nullptr);
        ASSERT_NE(moved.get(), nullptr);
        EXPECT_EQ(moved.kind(), ViewBehaviorKind::flowchart);
        EXPECT_EQ(moved.get()->hit_test({0.0f, 0.0f}), "hit");

        // The defaults: one id moves alone, positions go one by one without making room.
        EXPECT_EQ(moved.get()->expand_node_ids("a"), std::vector<std::string>{"a"});
        EXPECT_EQ(moved.get()->drag_set_for("a"), std::unordered_set<std::string>{"a"});
        moved.get()->set_node_positions({{"a", {1.0f, 2.0f}}});
        EXPECT_EQ(positions, std::vector<std::string>{"a"});
        EXPECT_TRUE(moved.get()->guide_lines({}).vertical.empty());
    }
    EXPECT_EQ(alive, 0);
}

struct ThrowingBehavior final : testing::StubViewBehavior {
    ThrowingBehavior() { throw std::runtime_error("no"); }
};

TEST(AnyViewBehavior, AFailedConstructionLeavesItValueless) {
    AnyViewBehavior holder;
    EXPECT_THROW(holder.emplace<ThrowingBehavior>(ViewBehaviorKind::gantt), std::runtime_error);
    EXPECT_EQ(holder.kind(), ViewBehaviorKind::valueless);
    EXPECT_THROW(holder.get(), std::bad_variant_access);
    EXPECT_THROW(static_cast<const AnyViewBehavior&>(holder).get_const(), std::bad_variant_access);
}

}  // namespace
}  // namespace app
