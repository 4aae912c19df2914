// Creation, destruction, look-ups and parenting of the element tree.

#include "ui2/core/context.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;
#include "src/core/context_impl.hpp"

namespace {

using ui2::ElementId;
using ui2::UIContext;

// googletest builds a new fixture object for each test, so ids restart at 1 every time. The
// literal ids in the assertions and log texts below rely on that.
class ElementTree : public testing::Test {
protected:
    // Creates a named element under parent.
    ElementId add(const std::string& name, ElementId parent = 0) { return ctx.create(name, parent); }
    // The tree links elements by slot index, not by id. This translates them, so that expectations
    // stay valid whatever slots were reused. Each listed slot must hold a live element, because
    // the result of element_at is dereferenced unchecked.
    std::vector<ElementId> child_ids(ElementId id) const {
        std::vector<ElementId> out;
        for (uint32_t i : ctx.children_of(id)) out.push_back(ctx.element_at(i)->id);
        return out;
    }
    // A chain of n elements, each a child of the one before; returns their ids.
    std::vector<ElementId> chain(size_t n) {
        std::vector<ElementId> ids;
        // The first element gets parent 0 and becomes a root as long as no default parent is set.
        // In a fresh context the ids are 1 to n, so ids[i] sits i levels below the root.
        for (size_t i = 0; i < n; ++i) ids.push_back(add("c" + std::to_string(i), ids.empty() ? 0 : ids.back()));
        return ids;
    }

    // Declared before ctx, so it is constructed first and destroyed after the context.
    LogCapture log;
    UIContext ctx;
};

TEST_F(ElementTree, IdsCountUpAndSlotsAreReused) {
    const ElementId a = add("a"), b = add("b"), c = add("c");
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    // Read before the destroy, because index_of gives kNoIndex for an id that is gone.
    const size_t slot_b = ctx.index_of(b);
    ctx.destroy(b);
    EXPECT_EQ(ctx.find_element(b), nullptr);
    EXPECT_EQ(ctx.element_at(slot_b), nullptr);
    // Ids and slots behave differently here: d gets the new id 4 but takes the slot that b left,
    // so slot_count stays at 3. An old id therefore cannot come to mean the new element.
    const ElementId d = add("d");
    EXPECT_EQ(d, 4u);
    EXPECT_EQ(ctx.index_of(d), slot_b);
    EXPECT_EQ(ctx.slot_count(), 3u);
    EXPECT_EQ(ctx.element_count(), 3u);
}

TEST_F(ElementTree, NewElementIsRegisteredAndMarked) {
    const ElementId root = add("root");
    // Read after root exists, so the +1 checks below count the creation of kid alone.
    const uint32_t sv = ctx.structure_version(), ev = ctx.element_set_version();
    const ElementId kid = add("kid", root);
    const ui2::Element* k = ctx.find_element(kid);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->dirty, 7);
    // Element::parent holds the signed slot index of the parent, not its id.
    EXPECT_EQ(k->parent, static_cast<int32_t>(ctx.index_of(root)));
    EXPECT_EQ(child_ids(root), std::vector<ElementId>{kid});
    EXPECT_EQ(ctx.roots(), std::vector<ElementId>{root});
    const ui2::Element* r = ctx.find_element(root);
    EXPECT_TRUE(r->subtree_layout_dirty);
    EXPECT_TRUE(r->dirty & ui2::Dirty::LayoutBelow);
    EXPECT_EQ(ctx.structure_version(), sv + 1);
    EXPECT_EQ(ctx.element_set_version(), ev + 1);
    EXPECT_EQ(ctx.find_id("kid"), kid);
}

TEST_F(ElementTree, StaleParentCreatesNothing) {
    const ElementId gone = add("gone");
    ctx.destroy(gone);
    // Taken after the destroy, which raises the version itself. Any later difference would come
    // from the refused creation.
    const uint32_t sv = ctx.structure_version();
    const size_t count = ctx.element_count();
    log.clear();
    EXPECT_EQ(add("orphan", gone), 0u);
    EXPECT_EQ(log.count_containing("UIContext::create: parent 1 does not exist (stale/dangling ElementId) -- "
                                   "element 'orphan' NOT created."),
              1u);
    EXPECT_EQ(ctx.structure_version(), sv);
    EXPECT_EQ(ctx.element_count(), count);
    EXPECT_EQ(add("next"), 2u);  // no id was consumed

    // A destroyed default parent makes even parent 0 fail.
    const ElementId p = add("p");
    // Parent 0 means the current default parent. Destroying p does not reset that default, so
    // create resolves 0 to a dead id and refuses. After the pop the default is 0 again and y is
    // created as a root.
    ctx.push_default_parent(p);
    ctx.destroy(p);
    EXPECT_EQ(add("x"), 0u);
    ctx.pop_default_parent();
    EXPECT_NE(add("y"), 0u);
}

TEST_F(ElementTree, DefaultParentAndScopes) {
    const ElementId outer = add("outer"), inner = add("inner");
    {
        // The scope sets the default parent for its lifetime and restores the previous one at the
        // closing brace. The nested blocks check that each level returns to the one around it.
        ui2::UIParentScope s1(ctx, outer);
        EXPECT_EQ(ctx.parent_of(add("o1"))->id, outer);
        {
            ui2::UIParentScope s2(ctx, inner);
            EXPECT_EQ(ctx.parent_of(add("i1"))->id, inner);
        }
        EXPECT_EQ(ctx.default_parent(), outer);
        {
            // Pushing 0 hides the outer default, so r becomes a root although the scope for outer
            // is still open.
            ui2::UIParentScope roots_here(ctx, 0);
            const ElementId r = add("r");
            EXPECT_EQ(ctx.parent_of(r), nullptr);
            EXPECT_EQ(ctx.roots().back(), r);
        }
    }
    EXPECT_EQ(ctx.default_parent(), 0u);

    // A default set without a push has nothing to restore, so the unmatched pop is logged and puts
    // the default back to 0.
    ctx.set_default_parent(outer);
    log.clear();
    ctx.pop_default_parent();
    EXPECT_EQ(log.count_containing("pop_default_parent without matching push"), 1u);
    EXPECT_EQ(ctx.default_parent(), 0u);

    // The push saves the current default, 0. The set that follows is logged but still takes effect
    // until the pop brings back 0 and drops inner.
    ctx.push_default_parent(outer);
    ctx.set_default_parent(inner);
    EXPECT_EQ(log.count_containing("set_default_parent called while UIParentScope is active"), 1u);
    EXPECT_EQ(ctx.default_parent(), inner);
    ctx.pop_default_parent();
    EXPECT_EQ(ctx.default_parent(), 0u);  // the value saved at the push wins

    // An id without an element is reported at the push itself, before anything is created under
    // it.
    ctx.push_default_parent(999);
    EXPECT_EQ(log.count_containing("UIContext: push_default_parent with invalid id=999"), 1u);
    ctx.pop_default_parent();
}

TEST_F(ElementTree, NameMapKeepsTheNewest) {
    const ElementId first = add("dup");
    const ElementId second = add("dup");
    EXPECT_EQ(log.count_containing("UIContext::create: name collision 'dup' -- id 2 overrides id 1."), 1u);
    EXPECT_EQ(ctx.find_id("dup"), second);
    // Destroying an element may remove the map entry just when it still points to that element.
    // Here it points to second, so it has to stay.
    ctx.destroy(first);  // the newer entry stays
    EXPECT_EQ(ctx.find_id("dup"), second);
    const ElementId third = add("other");
    const ElementId fourth = add("other");
    // The map keeps one id per name and no history. Once the newest holder is gone the name finds
    // nothing, even though third is alive and still carries it.
    ctx.destroy(fourth);
    EXPECT_EQ(ctx.find("other"), nullptr);
    EXPECT_TRUE(ctx.contains(third));
}

TEST_F(ElementTree, RenamingMovesTheNameMapEntry) {
    const ElementId a = add("a");
    const ElementId b = add("b");
    ctx.set_name(a, "renamed");
    EXPECT_EQ(ctx.find_id("renamed"), a);
    EXPECT_EQ(ctx.find_id("a"), 0u);
    EXPECT_EQ(ctx.find_element(a)->name, "renamed");
    ctx.set_name(b, "renamed");  // taken over, as a new element would
    EXPECT_EQ(log.count_containing("name collision 'renamed'"), 1u);
    EXPECT_EQ(ctx.find_id("renamed"), b);
    // The name field of a still reads "renamed", but the map entry for it belongs to b. A rename
    // that erased the old name without comparing ids would make b unfindable.
    ctx.set_name(a, "a");
    EXPECT_EQ(ctx.find_id("renamed"), b) << "the old name of a was not a's any more";
    EXPECT_EQ(ctx.find_id("a"), a);
    // An unknown id must not leave a map entry that points to no element.
    ctx.set_name(9999, "ghost");
    EXPECT_EQ(ctx.find_id("ghost"), 0u);
}

TEST_F(ElementTree, OverlayRootWarnsOnce) {
    ui2::Element e;
    e.name = "floaty";
    e.overlay = true;
    const ElementId id = ctx.create(std::move(e), 0);
    const ElementId host = add("host");
    // The element starts as a root, moves under host and returns to the root level. It is a
    // parentless overlay twice, yet one line is logged, because the bit in once_warnings remembers
    // the first.
    ASSERT_TRUE(ctx.set_parent(id, host));
    ASSERT_TRUE(ctx.set_parent(id, 0));
    EXPECT_EQ(log.count_containing("Element 'floaty' has overlay=true but no parent (root)"), 1u);
    EXPECT_TRUE(ctx.find_element(id)->once_warnings & 0x4000);
}

TEST_F(ElementTree, IdSearchWrapsAndSkipsLiveIds) {
    const ElementId one = add("one");  // id 1 stays live
    // Set through the implementation, since getting there by creation would take over four billion
    // elements. The 32-bit counter wraps to 0 after this id, and the search then passes 0 and the
    // live 1 and settles on 2.
    ctx.impl().next_id = 0xFFFFFFFFu;
    EXPECT_EQ(add("last"), 0xFFFFFFFFu);
    EXPECT_EQ(add("wrapped"), 2u);  // 0 is never used and 1 is taken
    EXPECT_TRUE(ctx.contains(one));
}

TEST_F(ElementTree, IdSearchGivesUpAtTheBound) {
    add("a");
    add("b");
    // The search starts at 1 and may try two ids. Both 1 and 2 are live, so it gives up and
    // returns 0, although 3 would be free.
    ctx.impl().next_id = 1;
    ctx.impl().max_id_attempts = 2;
    EXPECT_EQ(add("c"), 0u);
    EXPECT_EQ(log.count_containing("ElementId space exhausted"), 1u);
}

TEST_F(ElementTree, CreationDropsStaleChildIndices) {
    const ElementId other = add("other");
    ui2::Element e;
    // A description may carry child indices, for instance when copied from a live element. If
    // creation kept them, destroying the new element would also destroy other, which was never its
    // child.
    e.children = {static_cast<uint32_t>(ctx.index_of(other))};
    const ElementId id = ctx.create(std::move(e), 0);
    EXPECT_TRUE(ctx.children_of(id).empty());
    ctx.destroy(id);
    EXPECT_TRUE(ctx.contains(other));
}

TEST_F(ElementTree, DestroyRunsChildrenFirst) {
    std::vector<std::string> ran;
    const ElementId r = add("R"), a = add("A", r), a1 = add("A1", a), b = add("B", r);
    // The name is copied into the callback and the element is looked up by id again, because the
    // callback runs after the element has been unmapped.
    for (ElementId id : {r, a, a1, b}) {
        ui2::Element* e = ctx.find_element(id);
        const std::string name = e->name;
        e->destroy_callbacks.push_back([&ran, &c = ctx, id, name] {
            EXPECT_EQ(c.find_element(id), nullptr);  // already unmapped
            ran.push_back(name);
        });
    }
    const uint32_t sv = ctx.structure_version();
    ctx.destroy(r);
    // The order is post-order: A1 before its parent A, then the sibling B, and R last. The whole
    // subtree counts as one structure change.
    EXPECT_EQ(ran, (std::vector<std::string>{"A1", "A", "B", "R"}));
    EXPECT_EQ(ctx.structure_version(), sv + 1);
    EXPECT_TRUE(ctx.empty());
    EXPECT_EQ(ctx.impl().free_slots.back(), 0u);  // the subtree root's slot on top
    // Four ids were used, so the next is 5. It takes slot 0, which R held and which lies on top of
    // the free list.
    EXPECT_EQ(add("again"), 5u);
    EXPECT_EQ(ctx.index_of(5), 0u);
}

TEST_F(ElementTree, DestroyLeafKeepsSiblingOrderAndMarksParent) {
    const ElementId p = add("p"), x = add("x", p), y = add("y", p), z = add("z", p);
    // Cleared first, so that the Layout bit seen below can come from the destroy and not from the
    // creations.
    ctx.find_element(p)->dirty = 0;
    const uint32_t ev = ctx.element_set_version();
    ctx.destroy(y);
    EXPECT_EQ(child_ids(p), (std::vector<ElementId>{x, z}));
    EXPECT_TRUE(ctx.find_element(p)->dirty & ui2::Dirty::Layout);
    EXPECT_EQ(ctx.element_set_version(), ev + 1);
    const ElementId q = add("q");
    ctx.destroy(p);
    EXPECT_EQ(ctx.roots(), std::vector<ElementId>{q});
}

TEST_F(ElementTree, DestroyOfUnknownIds) {
    const uint32_t sv = ctx.structure_version();
    // 0 stands for no element and is ignored without a line. An unknown id other than 0 is logged
    // once, and neither changes the structure version.
    ctx.destroy(0);
    EXPECT_TRUE(log.lines().empty());
    ctx.destroy(77);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].first, 0);
    EXPECT_EQ(log.lines()[0].second, "UIContext::destroy: element id=77 not found (already destroyed or invalid)");
    EXPECT_EQ(ctx.structure_version(), sv);
}

TEST_F(ElementTree, DestroyCallbackMayDestroyOthersAndItself) {
    const ElementId r = add("r"), a = add("a", r), b = add("b", r), other = add("other");
    // Destroying r runs a before b, so b is still waiting its turn when this callback removes it.
    // The outer destroy has to cope with entries that vanish in the meantime. The id of a is 2,
    // already unmapped here, hence the one "not found" line.
    ctx.find_element(a)->destroy_callbacks.push_back([&] {
        ctx.destroy(b);      // a later element of the same collection
        ctx.destroy(a);      // itself: only the debug line
        ctx.destroy(other);  // an unrelated element
    });
    ctx.destroy(r);
    EXPECT_TRUE(ctx.empty());
    EXPECT_EQ(log.count_containing("element id=2 not found"), 1u);
}

TEST_F(ElementTree, DestroyCallbackThatClearsStopsCleanly) {
    const ElementId r = add("r"), a = add("a", r);
    int later = 0;
    ui2::Element* ea = ctx.find_element(a);
    // Clearing from inside a callback ends the running destroy: neither the second callback of a
    // nor the one of r may run afterwards. Ids 1 and 2 stay used up, so the next element gets 3.
    ea->destroy_callbacks.push_back([&] { ctx.clear(); });
    ea->destroy_callbacks.push_back([&] { ++later; });
    ctx.find_element(r)->destroy_callbacks.push_back([&] { ++later; });
    ctx.destroy(r);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(ctx.empty());
    EXPECT_EQ(add("fresh"), 3u);
}

TEST_F(ElementTree, DestroyChildren) {
    const ElementId p = add("p");
    const uint32_t sv = ctx.structure_version();
    // Without children there is nothing to destroy, so the version must not move.
    ctx.destroy_children(p);
    EXPECT_EQ(ctx.structure_version(), sv);
    add("a", p);
    add("b", p);
    ctx.destroy_children(p);
    EXPECT_TRUE(ctx.children_of(p).empty());
    EXPECT_EQ(ctx.element_count(), 1u);
    // Each child is destroyed by itself and raises the version once, unlike destroying a parent,
    // where the whole subtree raises it once.
    EXPECT_EQ(ctx.structure_version(), sv + 4);  // two creations, two destroys
}

TEST_F(ElementTree, LookUpsOfUnknownIds) {
    const ElementId a = add("a");
    ctx.destroy(a);
    EXPECT_EQ(ctx.find_element(0), nullptr);
    EXPECT_EQ(ctx.find_element(a), nullptr);
    EXPECT_EQ(ctx.index_of(a), ui2::kNoIndex);
    EXPECT_EQ(ctx.parent_of(a), nullptr);
    // Comparing addresses shows that unknown ids share one empty list. children_of returns a
    // reference, so it needs an object that outlives the call.
    EXPECT_EQ(&ctx.children_of(a), &ctx.children_of(12345));
    EXPECT_TRUE(ctx.children_of(a).empty());
    EXPECT_EQ(ctx.find_descendant(a, "a"), 0u);
    EXPECT_FALSE(ctx.is_effectively_active(a));
    EXPECT_EQ(ctx.element_at(99), nullptr);
}

TEST_F(ElementTree, FindDescendantPreOrder) {
    const ElementId root = add("x");
    const ElementId first = add("m", root);
    const ElementId deep = add("deep", first);
    add("m", root);
    // The search tests the starting element itself before its descendants. With two children named
    // "m" the earlier one wins, and starting at first does not climb back up to "x".
    EXPECT_EQ(ctx.find_descendant(root, "x"), root);
    EXPECT_EQ(ctx.find_descendant(root, "m"), first);
    EXPECT_EQ(ctx.find_descendant(root, "deep"), deep);
    EXPECT_EQ(ctx.find_descendant(first, "x"), 0u);
    EXPECT_EQ(ctx.find_descendant(root, "none"), 0u);
}

TEST_F(ElementTree, IsAncestorLooksSixtyFourUp) {
    const auto ids = chain(70);
    const ElementId bottom = ids.back();
    EXPECT_FALSE(ctx.is_ancestor(bottom, bottom));
    EXPECT_TRUE(ctx.is_ancestor(ids[68], bottom));
    // The bottom is ids[69]. 64 steps up is ids[5], which is still found; 65 steps up is ids[4], a
    // real ancestor that is reported as false. A false result therefore proves nothing for deeper
    // trees.
    EXPECT_TRUE(ctx.is_ancestor(ids[69 - 64], bottom));
    EXPECT_FALSE(ctx.is_ancestor(ids[69 - 65], bottom));
    EXPECT_FALSE(ctx.is_ancestor(bottom, ids[0]));
    EXPECT_FALSE(ctx.is_ancestor(ids[0], 4242));
}

TEST_F(ElementTree, EffectiveActivity) {
    const ElementId r = add("r"), p = add("p", r), k = add("k", p);
    EXPECT_TRUE(ctx.is_effectively_active(k));
    ctx.set_active(p, false);
    EXPECT_FALSE(ctx.is_effectively_active(k));
    // Switching off p leaves the own flag of k untouched. The effective state comes from the
    // ancestors, so k is active again as soon as p is.
    EXPECT_TRUE(ctx.find_element(k)->active);
    EXPECT_TRUE(ctx.is_effectively_active(r));
    ctx.set_active(p, true);
    EXPECT_TRUE(ctx.is_effectively_active(k));
}

TEST_F(ElementTree, ClearKeepsIdsAndViewport) {
    const ElementId a = add("a");
    add("b", a);
    ctx.set_viewport_size({1024.0f, 768.0f});
    const uint32_t sv = ctx.structure_version(), ev = ctx.element_set_version();
    bool callback_ran = false;
    // clear() drops the elements without running their destroy callbacks, unlike destroy(). It
    // raises each version once however many elements there were, and the id counter goes on at 3.
    ctx.find_element(a)->destroy_callbacks.push_back([&] { callback_ran = true; });
    ctx.clear();
    EXPECT_FALSE(callback_ran);
    EXPECT_EQ(ctx.element_count(), 0u);
    EXPECT_TRUE(ctx.roots().empty());
    EXPECT_EQ(ctx.structure_version(), sv + 1);
    EXPECT_EQ(ctx.element_set_version(), ev + 1);
    EXPECT_EQ(ctx.viewport_size(), glm::vec2(1024.0f, 768.0f));
    EXPECT_EQ(add("c"), 3u);
    EXPECT_EQ(ctx.find_id("a"), 0u);
}

// Records, at its own destruction, whether the token had already expired. The bool it points to
// must outlive it.
struct TokenProbe {
    std::weak_ptr<char> token;
    bool* expired_at_destruction;
    ~TokenProbe() { *expired_at_destruction = token.expired(); }
};

TEST_F(ElementTree, AliveTokenExpiresBeforeStorageObjects) {
    bool expired = false;
    auto local = std::make_unique<UIContext>();
    // The temporary probe is destroyed on this line and writes false, as the token is still alive.
    // The value checked at the end is written by the copy held in the context, which reset()
    // destroys.
    auto probe = std::make_shared<TokenProbe>(TokenProbe{local->alive_token(), &expired});
    local->install_trait_storage(ui2::detail::type_id<TokenProbe>(), std::move(probe));
    std::weak_ptr<char> token = local->alive_token();
    EXPECT_FALSE(token.expired());
    local.reset();
    EXPECT_TRUE(token.expired());
    EXPECT_TRUE(expired);
}

TEST_F(ElementTree, MovedContextKeepsItsTree) {
    const ElementId a = add("a");
    UIContext moved(std::move(ctx));
    EXPECT_TRUE(moved.contains(a));
    // Moved back so that both move construction and move assignment are covered.
    ctx = std::move(moved);
    EXPECT_TRUE(ctx.contains(a));
}

// ---- parenting

TEST_F(ElementTree, SetParentRefusesSelfAndCycles) {
    const ElementId a = add("a"), mid = add("mid", a), b = add("b", mid);
    EXPECT_FALSE(ctx.set_parent(a, a));
    EXPECT_EQ(log.count_containing("UIContext: cannot parent element 1 to itself"), 1u);
    // a is 1 and b is 3, two levels below it, so this move would close a loop. The refusal must
    // come before any link changes, which the next lines check through roots and parents.
    EXPECT_FALSE(ctx.set_parent(a, b));
    EXPECT_EQ(log.count_containing("UIContext: cycle detected, 1 is ancestor of 3"), 1u);
    EXPECT_EQ(ctx.roots(), std::vector<ElementId>{a});
    EXPECT_EQ(ctx.parent_of(b)->id, mid);
    EXPECT_FALSE(ctx.set_parent(77, a));
    EXPECT_FALSE(ctx.set_parent(a, 77));
}

TEST_F(ElementTree, SetParentRefusesCyclesOfAnyDepth) {
    // 200 levels is far beyond the 64 that is_ancestor looks up, so the cycle check in set_parent
    // cannot stop at that bound.
    const auto ids = chain(200);
    EXPECT_FALSE(ctx.set_parent(ids.front(), ids.back()));
    EXPECT_EQ(log.count_containing("cycle detected"), 1u);
    // The tree is intact: destroy and find_descendant end.
    EXPECT_EQ(ctx.find_descendant(ids.front(), "none"), 0u);
    ctx.destroy(ids.front());
    EXPECT_TRUE(ctx.empty());
}

TEST_F(ElementTree, WalksEndEvenOverCorruptLinks) {
    const ElementId a = add("a"), b = add("b", a), c = add("c", b);
    // Close a loop behind the context's back: c lists a as its child.
    ctx.find_element(c)->children.push_back(static_cast<uint32_t>(ctx.index_of(a)));
    // Looking for a name that does not exist forces a full walk, which would circle from c back to
    // a without end if visited elements were not noticed.
    EXPECT_EQ(ctx.find_descendant(a, "missing"), 0u);
    ctx.destroy(a);
    EXPECT_FALSE(ctx.contains(a));
    EXPECT_FALSE(ctx.contains(b));
    EXPECT_FALSE(ctx.contains(c));
}

TEST_F(ElementTree, SetParentMoves) {
    const ElementId p = add("p"), x = add("x", p), y = add("y", p), q = add("q");
    ctx.find_element(p)->dirty = 0;
    const uint32_t sv = ctx.structure_version();
    // Re-parenting to the current parent is not a no-op: x is taken out and appended, turning x, y
    // into y, x. The same holds below for a root moved to the root level.
    EXPECT_TRUE(ctx.set_parent(x, p));  // same parent: moves to the end
    EXPECT_EQ(child_ids(p), (std::vector<ElementId>{y, x}));
    EXPECT_TRUE(ctx.find_element(p)->dirty & ui2::Dirty::Layout);
    EXPECT_TRUE(ctx.set_parent(p, 0));  // a root to root: end of roots
    EXPECT_EQ(ctx.roots(), (std::vector<ElementId>{q, p}));
    EXPECT_TRUE(ctx.set_parent(y, q));
    EXPECT_EQ(ctx.parent_of(y)->id, q);
    EXPECT_EQ(child_ids(p), std::vector<ElementId>{x});
    EXPECT_TRUE(ctx.set_parent(y, 0));
    EXPECT_EQ(ctx.roots().back(), y);
    EXPECT_TRUE(child_ids(q).empty());
    EXPECT_EQ(ctx.structure_version(), sv);  // no version change of its own
    EXPECT_TRUE(ctx.layout_pending());
}

TEST_F(ElementTree, MoveChildPositions) {
    struct Case {
        size_t position;
        std::vector<int> order;  // indices into kids
    };
    const Case cases[] = {{0, {2, 0, 1}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}, {99, {0, 1, 2}}};
    // A fresh context per case, so each starts from the order k0, k1, k2. Moving k2 to position 1
    // gives k0, k2, k1, and a position past the end, such as 99, means last.
    for (const Case& c : cases) {
        UIContext local;
        const ElementId p = local.create("p", 0);
        const ElementId kids[] = {local.create("k0", p), local.create("k1", p), local.create("k2", p)};
        const uint32_t sv = local.structure_version();
        local.move_child(p, kids[2], c.position);
        std::vector<ElementId> want, got;
        for (int k : c.order) want.push_back(kids[k]);
        for (uint32_t i : local.children_of(p)) got.push_back(local.element_at(i)->id);
        EXPECT_EQ(got, want) << c.position;
        // The version rises even for position 2, where k2 is already in place.
        EXPECT_EQ(local.structure_version(), sv + 1);
    }
    const ElementId p = add("p"), stranger = add("s");
    const uint32_t sv = ctx.structure_version();
    // An element that is not a child of p, or an unknown parent, leaves everything as it was,
    // version included.
    ctx.move_child(p, stranger, 0);
    ctx.move_child(999, stranger, 0);
    EXPECT_EQ(ctx.structure_version(), sv);
}

}  // namespace
