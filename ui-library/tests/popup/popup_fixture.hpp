#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

// A context with a small stand-in layout pass: fixed sizes are taken as
// they are, everything else keeps its computed size; children sit at
// parent corner + position; z adds up along the parent chain.
class PopupFixture : public ::testing::Test {
protected:
    PopupFixture() {
        ui2::ContextServices services;
        services.run_layout_pass = [](ui2::UIContext& c, ui2::LayoutScratch&, const std::vector<ui2::ElementId>& roots,
                                      ui2::LayoutRect) {
            for (ui2::ElementId r : roots) place(c, r, {0.0f, 0.0f}, 0, 0);
        };
        ctx.set_services(std::move(services));
        ctx.set_viewport_size({800.0f, 600.0f});
    }

    static void place(ui2::UIContext& c, ui2::ElementId id, glm::vec2 origin, int32_t z, int depth) {
        ui2::Element* e = c.find_element(id);
        if (!e || depth > 64) return;
        if (e->width.mode == ui2::Size::Mode::Fixed) e->computed_size.x = e->width.value;
        if (e->height.mode == ui2::Size::Mode::Fixed) e->computed_size.y = e->height.value;
        e->computed_position = origin + e->position;
        e->computed_z = z + e->z_order;
        const glm::vec2 corner = e->computed_position;
        const int32_t ez = e->computed_z;
        const std::vector<uint32_t> children = e->children;
        for (uint32_t child : children) {
            const ui2::Element* ce = c.element_at(child);
            if (ce) place(c, ce->id, corner, ez, depth + 1);
        }
    }

    // A root (or child) box at a position with a fixed size.
    ui2::ElementId box(glm::vec2 pos, glm::vec2 size, ui2::ElementId parent = 0, int32_t z = 0) {
        ui2::Element e;
        e.position = pos;
        e.width = ui2::Size::fixed(size.x);
        e.height = ui2::Size::fixed(size.y);
        e.z_order = z;
        const ui2::ElementId id = ctx.create(std::move(e), parent);
        ctx.update_layout();
        return id;
    }

    static ui2::BuildResult panel(glm::vec2 size) {
        ui2::ElementBuilder b;
        b.width(ui2::Size::fixed(size.x)).height(ui2::Size::fixed(size.y));
        return b.build();
    }

    const ui2::Element& el(ui2::ElementId id) {
        const ui2::Element* e = ctx.find_element(id);
        EXPECT_NE(e, nullptr) << "element " << id;
        static const ui2::Element missing;
        return e ? *e : missing;
    }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;  // after ctx: it stops listening before ctx goes
};
