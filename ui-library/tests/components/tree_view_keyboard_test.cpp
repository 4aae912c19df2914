#include <gtest/gtest.h>

#include "tree_view_fixture.hpp"

namespace {

using tree_test::kAlt;
using tree_test::kCtrl;
using tree_test::kShift;
using tree_test::TreeViewFixture;

constexpr uint16_t kF = 9, kReturn = 40, kEscape = 41, kBackspace = 42, kHome = 74, kPageUp = 75, kDelete = 76,
                   kEnd = 77, kPageDown = 78, kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88;

class TreeKeysTest : public TreeViewFixture {
protected:
    TreeKeysTest() {
        for (int i = 100; i < 130; ++i) roots.push_back(i);  // 32 rows: more than a page
    }
    std::string overlay_text() {
        const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(tree->search_overlay());
        return l ? l->text : std::string("<none>");
    }
};

TEST_F(TreeKeysTest, NavigationMovesTheSingleSelection) {
    make();
    frame();
    struct Step {
        std::initializer_list<uint16_t> keys;
        std::initializer_list<uint16_t> held;
        bool repeat;
        int selected;
        bool consumed;
    };
    const Step steps[] = {
        {{kUp}, {}, false, 129, true},        // no anchor: Up takes the last row
        {{kHome}, {}, false, 1, true},
        {{kDown}, {}, true, 6, true},         // auto-repeat moves one row
        {{kDown}, {kShift}, false, 100, true},
        {{kDown}, {kCtrl}, false, 100, false},
        {{kDown}, {kAlt}, false, 100, false},
        {{kPageDown}, {}, false, 110, true},  // 240 / 24 = 10 rows
        {{kPageUp}, {}, false, 100, true},
        {{kPageUp}, {}, false, 1, true},      // clamped
        {{kEnd}, {}, false, 129, true},
        {{kDown}, {}, false, 129, true},      // stays on the last row
    };
    for (const Step& s : steps) {
        keys(s.keys, s.held, nullptr, s.repeat);
        EXPECT_EQ(single_selected(), s.selected) << "key " << *s.keys.begin();
        EXPECT_EQ(consumed.contains(*s.keys.begin()), s.consumed) << "key " << *s.keys.begin();
    }
    frame();
    EXPECT_NE(row_of(129), 0u);  // brought into view
}

TEST_F(TreeKeysTest, LeftRightAndReturnWalkTheTree) {
    make();
    tree->select(1);
    keys({kRight});
    EXPECT_TRUE(tree->is_expanded(1));
    keys({kRight});
    EXPECT_EQ(single_selected(), 2);  // first child
    keys({kRight});
    keys({kRight});
    EXPECT_EQ(single_selected(), 4);
    keys({kRight});  // leaf
    EXPECT_EQ(single_selected(), 4);
    keys({kLeft});
    EXPECT_EQ(single_selected(), 2);  // parent
    keys({kLeft});
    EXPECT_FALSE(tree->is_expanded(2));  // expanded parent collapses
    EXPECT_EQ(events, (std::vector<std::string>{"expand 1", "expand 2", "collapse 2"}));

    keys({kReturn});
    EXPECT_EQ(events.back(), "activate 2");
    keys({kReturn}, {}, nullptr, true);  // holding Return does not repeat
    keys({kKeypadEnter});
    EXPECT_EQ(std::count(events.begin(), events.end(), "activate 2"), 2);

    ui2::TreeViewCallbacks cb = recording();
    cb.on_activate = nullptr;
    make(default_config(), std::move(cb));
    tree->select(6);
    keys({kReturn});
    EXPECT_TRUE(tree->is_expanded(6));
    tree->select(7);
    keys({kReturn});
    EXPECT_EQ(visible_ids().size(), 33u);
}

TEST_F(TreeKeysTest, TypeToSearchSelectsMatchesAndShowsTheQuery) {
    make();
    tree->set_row_builder([this](const ui2::FlatNode& n) {
        ui2::ElementBuilder b;
        b.text(labels.count(n.id) ? labels[n.id] : "row");
        return b;
    });
    tree->expand_all();
    frame();
    keys({4}, {}, "e");
    EXPECT_TRUE(tree->search_active());
    EXPECT_EQ(tree->search_query(), "e");
    EXPECT_EQ(overlay_text(), "e  (5)");  // beta delta epsilon zeta eta
    EXPECT_EQ(single_selected(), 2);
    EXPECT_TRUE(consumed.contains(4));
    keys({5}, {}, "t");
    EXPECT_EQ(overlay_text(), "et  (3)");
    EXPECT_EQ(single_selected(), 2);
    frame();
    const ui2::LabelTrait& beta = ctx.trait<ui2::LabelTrait>(row_of(2));
    ASSERT_EQ(beta.rich_spans.size(), 1u);
    EXPECT_EQ(beta.rich_spans[0].start, 1);
    EXPECT_EQ(beta.rich_spans[0].end, 3);
    EXPECT_TRUE(ctx.trait<ui2::LabelTrait>(row_of(1)).rich_spans.empty());

    keys({kDown});
    EXPECT_EQ(single_selected(), 6);  // next match: zeta
    keys({kDown});
    keys({kDown});
    EXPECT_EQ(single_selected(), 2);  // wrapped
    keys({kDelete});
    EXPECT_TRUE(consumed.contains(kDelete));
    keys({kBackspace});
    EXPECT_EQ(tree->search_query(), "e");
    keys({kBackspace}, {kCtrl});
    EXPECT_EQ(overlay_text(), "Search...");
    EXPECT_TRUE(tree->search_active());

    keys({9}, {}, "q");
    EXPECT_EQ(overlay_text(), "q  (no matches)");
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(tree->search_overlay()).style.color,
              ui2::context_theme(ctx).color_accent_danger);
    EXPECT_EQ(single_selected(), 2);  // stays

    keys({kEscape});
    EXPECT_FALSE(tree->search_active());
    EXPECT_FALSE(ctx.find_element(tree->search_overlay())->active);
    EXPECT_TRUE(events.empty());
    keys({kEscape});
    EXPECT_EQ(events, (std::vector<std::string>{"escape"}));
    frame();
    EXPECT_TRUE(ctx.trait<ui2::LabelTrait>(row_of(2)).rich_spans.empty());
}

TEST_F(TreeKeysTest, SearchEdgeCases) {
    labels[3] = "gamm\xC3\xA9";
    make();
    tree->expand(1);
    frame();
    keys({kF}, {kCtrl});
    EXPECT_TRUE(tree->search_active());
    EXPECT_EQ(overlay_text(), "Search...");
    keys({kDelete});

    keys({4}, {}, "\xC3\xA9");
    EXPECT_EQ(single_selected(), 3);
    keys({kBackspace});  // the whole two-byte character goes
    EXPECT_EQ(tree->search_query(), "");

    keys({5}, {kCtrl}, "x");  // Ctrl alone: not a query
    EXPECT_EQ(tree->search_query(), "");
    keys({5}, {kCtrl, kAlt}, "x");
    EXPECT_EQ(tree->search_query(), "x");

    tree->on_key_focus(false);
    EXPECT_FALSE(tree->search_active());
    keys({kDelete});
    EXPECT_FALSE(consumed.contains(kDelete));

    // While composing, the listed keys are swallowed and nothing happens.
    in.begin_frame();
    in.set_composition("ka");
    in.set_key(kDown, true);
    in.set_key(kEscape, true);
    consumed.clear();
    const int before = single_selected();
    events.clear();
    tree->handle_key(in, consumed);
    EXPECT_TRUE(consumed.contains(kDown));
    EXPECT_TRUE(consumed.contains(kEscape));
    EXPECT_EQ(single_selected(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(TreeKeysTest, EscapeWithNothingToEndIsLeftToOthers) {
    ui2::TreeViewCallbacks callbacks;
    callbacks.on_selection_changed = [](const std::unordered_set<int>&) {};
    make(default_config(), std::move(callbacks));
    frame();
    keys({kEscape});
    EXPECT_FALSE(consumed.contains(kEscape));
    keys({kF}, {kCtrl});
    ASSERT_TRUE(tree->search_active());
    keys({kEscape});
    EXPECT_TRUE(consumed.contains(kEscape));
    EXPECT_FALSE(tree->search_active());
}

TEST_F(TreeKeysTest, KeyHandlerIsInstalledAndRemoved) {
    make();
    EXPECT_TRUE(ctx.has_trait<ui2::KeyHandlerTrait>(container));
    EXPECT_TRUE(ctx.find_element(container)->trait_bits & ui2::ElementFlag::Focusable);
    tree->set_search_query("a");
    frame();
    const ui2::ElementId overlay = tree->search_overlay();
    EXPECT_EQ(ctx.find_element(overlay)->name, "tree_speed_search");
    EXPECT_EQ(ctx.find_element(overlay)->z_order, 665360);
    tree.reset();
    EXPECT_FALSE(ctx.has_trait<ui2::KeyHandlerTrait>(container));
    EXPECT_FALSE(ctx.contains(overlay));

    ui2::TreeViewConfig c = default_config();
    c.keyboard = false;
    make(c);
    EXPECT_FALSE(ctx.has_trait<ui2::KeyHandlerTrait>(container));
}

}  // namespace
