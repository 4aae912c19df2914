/*
 * Gives a test a UI context ready for layout and reads the results back as plain rectangles. The
 * constructor installs the layout pass and sets the viewport; a test then creates elements from
 * parent ids, may attach traits through the public context, and asks for an update. Rectangles
 * come from the computed fields, looked up by name, so they show the last update and not later
 * edits.
 */
#pragma once

// A context with the layout pass installed, and short ways to build trees.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/context.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace layout_test {

inline constexpr ui2::LayoutDirection kRow = ui2::LayoutDirection::Horizontal;
inline constexpr ui2::LayoutDirection kColumn = ui2::LayoutDirection::Vertical;

using ui2::ElementId;
using ui2::Size;

class Tree {
public:
    explicit Tree(glm::vec2 viewport = {800.0f, 600.0f}) {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size(viewport);
    }

    ElementId add(ElementId parent, std::string name, Size w, Size h,
                  const std::function<void(ui2::Element&)>& setup = {}) {
        ui2::Element e;
        e.name = std::move(name);
        e.width = w;
        e.height = h;
        // Runs after the name and sizes are filled in, so it can override them, but before the
        // element has an id, so traits must be set afterwards.
        if (setup) setup(e);
        return ctx.create(std::move(e), parent);
    }
    // A stack container: a row or a column.
    ElementId stack(ElementId parent, std::string name, Size w, Size h, ui2::LayoutDirection direction, float gap,
                    const std::function<void(ui2::Element&)>& setup = {}) {
        return add(parent, std::move(name), w, h, [&](ui2::Element& e) {
            e.trait_bits |= ui2::ElementFlag::LayoutContainer;
            e.direction = direction;
            e.gap = gap;
            if (setup) setup(e);
        });
    }
    // The name must belong to an element already added, since the lookup result is dereferenced
    // directly.
    ui2::Element& el(const std::string& name) { return *ctx.find(name); }
    glm::vec4 rect(const std::string& name) {
        const ui2::Element& e = el(name);
        return {e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
    }
    void run() { ctx.update_layout(); }

    ui2::UIContext ctx;
};

}  // namespace layout_test
