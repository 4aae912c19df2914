// Selectable labels of a selection scope and positions in their joined text.

#include <gtest/gtest.h>

#include "element_fixtures.hpp"
#include "ui2/elements/selectable_text.hpp"

namespace {

using namespace ui2;

// scope
//   A "ab" (selectable)
//   group
//     B "--" (not selectable)
//     nested (a scope)
//       N "nn" (selectable)
//   C "xyz" (selectable)
class ScopeFixture : public ::testing::Test {
protected:
    // Creation order among siblings sets the document order the tests expect: A, B, N, C. C is
    // created last and so follows everything inside the group.
    void SetUp() override {
        scope = ctx.create("scope", 0);
        ctx.find_element(scope)->trait_bits |= ElementFlag::SelectionScope;
        a = label("A", scope, "ab", true);
        group = ctx.create("group", scope);
        b = label("B", group, "--", false);
        nested = ctx.create("nested", group);
        ctx.find_element(nested)->trait_bits |= ElementFlag::SelectionScope;
        n = label("N", nested, "nn", true);
        c = label("C", scope, "xyz", true);
    }
    ElementId label(const char* name, ElementId parent, const char* text, bool selectable) {
        const ElementId id = ctx.create(name, parent);
        LabelTrait l;
        l.text = text;
        l.selectable = selectable ? 1 : 0;
        ctx.set_trait<LabelTrait>(id, std::move(l));
        return id;
    }
    using Ids = std::vector<ElementId>;

    UIContext ctx;
    ElementId scope = 0, a = 0, group = 0, b = 0, nested = 0, n = 0, c = 0;
};

TEST_F(ScopeFixture, ListsInDocumentOrder) {
    // The plain list stops at a nested scope, so N is left out; the other function goes into
    // nested scopes too.
    EXPECT_EQ(selectable_elements(ctx, scope), (Ids{a, c}));
    EXPECT_EQ(selectable_elements_including_nested(ctx, scope), (Ids{a, n, c}));
    // Id 0 and an id that does not exist both give an empty list.
    EXPECT_EQ(selectable_elements(ctx, 0), Ids{});
    EXPECT_EQ(selectable_elements(ctx, 777), Ids{});

    // The bit adds the unselectable B, but N stays out because the nested scope is still a
    // boundary.
    ctx.find_element(scope)->trait_bits |= ElementFlag::SelectsAllLabels;
    EXPECT_EQ(selectable_elements(ctx, scope), (Ids{a, b, c}));

    ctx.set_active(group, false);  // hides everything below, selectable or not
    // The bit set above is still on, so B and N would both be listed here if the group were
    // active.
    EXPECT_EQ(selectable_elements_including_nested(ctx, scope), (Ids{a, c}));
    ctx.set_active(group, true);
    // Exclusion from layout hides a subtree from the list just as inactivity does.
    ctx.find_element(group)->layout_excluded = true;
    EXPECT_EQ(selectable_elements_including_nested(ctx, scope), (Ids{a, c}));
}

TEST_F(ScopeFixture, OffsetsAndPositions) {
    // Joined text: "ab" "nn" "xyz".
    const std::tuple<ElementId, int32_t, int32_t> offsets[] = {{a, 0, 0}, {a, 2, 2}, {n, 1, 3}, {c, 1, 5}, {b, 0, -1}};
    // Offsets count the nested scope's text: N starts at 2 and C at 4, so character 1 of C is at
    // 5. B adds no text to the scope and gives -1.
    for (const auto& [id, offset, want] : offsets) EXPECT_EQ(scope_text_offset(ctx, scope, id, offset), want);

    using Pos = std::pair<ElementId, int32_t>;
    // A position on the border between two labels belongs to the start of the next one: 2 is (N,
    // 0), although (A, 2) also maps to offset 2. The two functions are therefore not exact
    // inverses. Positions outside the text go to the start of the first label or the end of the
    // last.
    const std::pair<int32_t, Pos> positions[] = {
        {0, {a, 0}}, {2, {n, 0}}, {4, {c, 0}}, {6, {c, 2}}, {7, {c, 3}}, {100, {c, 3}}, {-4, {a, 0}},
    };
    for (const auto& [pos, want] : positions) EXPECT_EQ(scope_position_at(ctx, scope, pos), want) << pos;

    // Labels of length 0 never match.
    ctx.trait<LabelTrait>(n).text.clear();
    // With N empty, the text is "ab" followed by "xyz", so position 2 skips N and lands on the
    // start of C.
    EXPECT_EQ(scope_position_at(ctx, scope, 2), (Pos{c, 0}));
    EXPECT_EQ(scope_position_at(ctx, group, 3), (Pos{n, 0}));  // past the end: the last label
    EXPECT_EQ(scope_position_at(ctx, b, 0), (Pos{0, 0}));      // no labels at all
}

TEST(ScopeExample, TwoLabelsAroundAnUnselectableOne) {
    UIContext ctx;
    const ElementId scope = ctx.create("scope", 0);
    ctx.find_element(scope)->trait_bits |= ElementFlag::SelectionScope;
    ElementId ids[3];
    const char* texts[3] = {"ab", "--", "xyz"};
    for (int k = 0; k < 3; ++k) {
        ids[k] = ctx.create("l" + std::to_string(k), scope);
        LabelTrait l;
        l.text = texts[k];
        // The middle label adds no length, so the last one starts at 2: its character 1 is at
        // offset 3, and position 4 is its character 2.
        l.selectable = k != 1;
        ctx.set_trait<LabelTrait>(ids[k], std::move(l));
    }
    EXPECT_EQ(scope_text_offset(ctx, scope, ids[2], 1), 3);
    EXPECT_EQ(scope_position_at(ctx, scope, 4), std::make_pair(ids[2], 2));
    EXPECT_EQ(scope_position_at(ctx, scope, 9), std::make_pair(ids[2], 3));
}

TEST_F(ScopeFixture, CacheFollowsStructureAndScope) {
    const std::vector<ElementId>* first = &cached_selectable_elements(ctx, scope);
    EXPECT_EQ(*first, (Ids{a, c}));
    // Not a structure change: the cached list stays as it was.
    ctx.trait<LabelTrait>(b).selectable = 1;
    EXPECT_EQ(cached_selectable_elements(ctx, scope), (Ids{a, c}));
    // An equal address shows that the same stored list is handed out again.
    EXPECT_EQ(&cached_selectable_elements(ctx, scope), first);

    const ElementId d = label("D", scope, "d", true);
    // Adding D changes the structure, so the list is rebuilt and now also picks up B, which was
    // made selectable earlier without any effect.
    EXPECT_EQ(cached_selectable_elements(ctx, scope), (Ids{a, b, c, d}));
    // Asking for another scope must not return the list of the previous one, even though the
    // structure is the same.
    EXPECT_EQ(cached_selectable_elements(ctx, nested), (Ids{n}));
    ctx.destroy(a);
    EXPECT_EQ(cached_selectable_elements(ctx, scope), (Ids{b, c, d}));
    EXPECT_EQ(cached_selectable_elements(ctx, 0), Ids{});
}

TEST_F(ScopeFixture, SelectabilityAndScopes) {
    // The search goes up through the parents and stops at the nearest scope, so N belongs to
    // nested and not to the outer scope.
    EXPECT_EQ(selection_scope_of(ctx, n), nested);
    EXPECT_EQ(selection_scope_of(ctx, nested), scope);  // itself not considered
    EXPECT_EQ(selection_scope_of(ctx, scope), 0u);
    EXPECT_EQ(selection_scope_of(ctx, 555), 0u);

    EXPECT_TRUE(is_text_selectable(ctx, a));
    EXPECT_FALSE(is_text_selectable(ctx, b));
    EXPECT_FALSE(is_text_selectable(ctx, group));  // no label
    EXPECT_FALSE(is_text_selectable(ctx, 555));
    // B is not selectable by itself; the bit on the scope above its group makes it so.
    ctx.find_element(scope)->trait_bits |= ElementFlag::SelectsAllLabels;
    EXPECT_TRUE(is_text_selectable(ctx, b));

    const ElementId input = label("input", scope, "typed", true);
    // A text input is refused even though its label is marked selectable and its scope selects all
    // labels.
    ctx.set_trait<TextInputTrait>(input, TextInputTrait{});
    EXPECT_FALSE(is_text_selectable(ctx, input));
}

}  // namespace
