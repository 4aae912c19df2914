#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/layout/layout_pass.hpp"

// A context with the real layout pass and an 800 x 600 viewport, and the
// pointer actions the input layer would take on an element.
class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({800.0f, 600.0f});
    }

    ui2::ElementId box(const std::string& name, glm::vec2 pos, glm::vec2 size, ui2::ElementId parent = 0) {
        ui2::ElementBuilder b;
        b.name(name).position(pos).width(ui2::Size::fixed(size.x)).height(ui2::Size::fixed(size.y));
        const ui2::ElementId id = ctx.create(std::move(b), parent);
        ctx.update_layout();
        return id;
    }

    // The input layer calls a copy: the callback may destroy its element.
    void click(ui2::ElementId id) {
        const ui2::ButtonTrait* b = ctx.try_trait<ui2::ButtonTrait>(id);
        ASSERT_NE(b, nullptr) << "no button on " << id;
        std::function<void()> copy = b->on_click;
        if (copy) copy();
    }
    // Pointer enter as the input layer makes it: hovered state, then the callback.
    void enter(ui2::ElementId id) {
        ui2::ButtonTrait* b = ctx.try_trait<ui2::ButtonTrait>(id);
        ASSERT_NE(b, nullptr) << "no button on " << id;
        b->state = ui2::ControlState::Hovered;
        std::function<void()> copy = b->on_hover;
        if (copy) copy();
    }

    const ui2::Element& el(ui2::ElementId id) {
        const ui2::Element* e = ctx.find_element(id);
        EXPECT_NE(e, nullptr) << "element " << id;
        static const ui2::Element missing;
        return e ? *e : missing;
    }
    std::vector<ui2::ElementId> children(ui2::ElementId id) {
        std::vector<ui2::ElementId> out;
        for (uint32_t index : el(id).children) out.push_back(ctx.element_at(index)->id);
        return out;
    }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;  // after ctx: it stops listening before ctx goes
};
