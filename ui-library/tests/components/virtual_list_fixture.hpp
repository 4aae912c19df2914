/*
 * Gives virtual list tests a fixed scroll container and a short way to build, advance and inspect
 * a list over it. The constructor lays the container out once, so its size is known before a list
 * is made. A test then calls make(), moves with scroll_to() and runs frame(), after which rows and
 * bindings can be read.
 */
#pragma once

// A scroll container 300 x 200 on a context with the real layout pass, and a
// list over it that records every binding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/layout_pass.hpp"

class VirtualListFixture : public ::testing::Test {
protected:
    VirtualListFixture() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::Element e;
        e.name = "list";
        e.position = {10.0f, 20.0f};
        e.width = ui2::Size::fixed(300.0f);
        e.height = ui2::Size::fixed(200.0f);
        container = ctx.create(std::move(e), 0);
        ui2::ScrollTrait scroll;
        scroll.flags = 1;
        ctx.set_trait<ui2::ScrollTrait>(container, std::move(scroll));
        ctx.update_layout();
    }

    // Fills in only the count and the height; the other settings keep their defaults for the test
    // to change.
    static ui2::VirtualListConfig fixed(int n, float h) {
        ui2::VirtualListConfig c;
        c.item_count = n;
        c.item_height = h;
        return c;
    }

    // Makes the list and records bindings.
    ui2::VirtualList& make(const ui2::VirtualListConfig& config) {
        list = std::make_unique<ui2::VirtualList>(ctx, container, config);
        list->set_bind_func([this](int i, ui2::Element&) { binds.push_back(i); });
        return *list;
    }

    // Layout has to come before update(), which logs a warning if no layout pass has run since its
    // last call.
    void frame(float dt = 1.0f / 60.0f) {
        ctx.update_layout();
        list->update(dt);
    }

    // Moves the offset at once, but the bound rows follow only at the next frame().
    void scroll_to(float y) { ui2::set_scroll_offset(ctx, container, {0.0f, y}); }
    float scroll_y() { return ctx.trait<ui2::ScrollTrait>(container).offset.y; }

    const ui2::Element& row_of(int index) {
        const ui2::Element* e = ctx.find_element(list->element_for_index(index));
        EXPECT_NE(e, nullptr) << "no row for item " << index;
        // A missing row fails the test and yields an empty element, so callers never dereference
        // null.
        static const ui2::Element missing;
        return e ? *e : missing;
    }
    // The item's top on screen relative to the container's top.
    float screen_top(int index) { return row_of(index).computed_position.y - 20.0f; }

    // The pool may hold more rows than the window needs; spare ones stay there inactive and are
    // not counted.
    int active_rows() const {
        int n = 0;
        for (const ui2::RowSlot& s : list->pool()) {
            const ui2::Element* e = ctx.find_element(s.id);
            n += e && e->active ? 1 : 0;
        }
        return n;
    }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ui2::ElementId container = 0;
    // Declared after ctx, so it is destroyed first, while the context still exists.
    std::unique_ptr<ui2::VirtualList> list;
    std::vector<int> binds;
};
