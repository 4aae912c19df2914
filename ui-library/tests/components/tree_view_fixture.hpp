#pragma once

// A tree view over a small map of nodes, in a 300 x 240 scroll container on
// a context with the real layout pass and the headless text stack, fed by
// ui2::input::Input.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace tree_test {

inline constexpr uint16_t kCtrl = 224;
inline constexpr uint16_t kShift = 225;
inline constexpr uint16_t kAlt = 226;

class TreeViewFixture : public ::testing::Test {
protected:
    TreeViewFixture() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::Element e;
        e.name = "tree";
        e.width = ui2::Size::fixed(300.0f);
        e.height = ui2::Size::fixed(240.0f);
        container = ctx.create(std::move(e), 0);
        ui2::ScrollTrait scroll;
        scroll.flags = 1;
        ctx.set_trait<ui2::ScrollTrait>(container, std::move(scroll));
        ctx.update_layout();
        // 1 { 2 { 4 5 } 3 }  6 { 7 }
        kids = {{1, {2, 3}}, {2, {4, 5}}, {6, {7}}};
        roots = {1, 6};
        labels = {{1, "alpha"}, {2, "beta"}, {3, "gamma"}, {4, "delta"}, {5, "epsilon"}, {6, "zeta"}, {7, "eta"}};
    }

    ui2::TreeDataSource source() {
        ui2::TreeDataSource d;
        d.roots = [this] { return roots; };
        d.children = [this](int id) {
            const auto it = kids.find(id);
            return it == kids.end() ? std::vector<int>{} : it->second;
        };
        d.has_children = [this](int id) { return kids.count(id) != 0; };
        d.label = [this](int id) {
            const auto it = labels.find(id);
            return it == labels.end() ? std::string("r") + std::to_string(id) : it->second;
        };
        return d;
    }

    ui2::TreeViewCallbacks recording() {
        ui2::TreeViewCallbacks c;
        c.on_expand = [this](int id) { events.push_back("expand " + std::to_string(id)); };
        c.on_collapse = [this](int id) { events.push_back("collapse " + std::to_string(id)); };
        c.on_selection_changed = [this](const std::unordered_set<int>& s) {
            ++selection_changes;
            last_selection = s;
        };
        c.on_activate = [this](int id) { events.push_back("activate " + std::to_string(id)); };
        c.on_escape = [this] { events.push_back("escape"); };
        return c;
    }

    ui2::TreeView& make(ui2::TreeViewConfig config = default_config(), ui2::TreeViewCallbacks callbacks = {}) {
        if (!callbacks.on_expand && !callbacks.on_selection_changed) callbacks = recording();
        tree = std::make_unique<ui2::TreeView>(ctx, container, source(), config, std::move(callbacks));
        return *tree;
    }

    static ui2::TreeViewConfig default_config() {
        ui2::TreeViewConfig c;
        c.row_height = 24.0f;
        c.indent = 16.0f;
        c.overscan = 4;
        c.twisty_cell = 0;
        return c;
    }

    // A twisty cell and a label cell in each row.
    static void two_cells(ui2::UIContext& c, unsigned row) {
        ui2::Element twisty;
        twisty.name = "twisty";
        twisty.width = ui2::Size::fixed(16.0f);
        twisty.height = ui2::Size::fixed(16.0f);
        c.create(std::move(twisty), row);
        ui2::Element text;
        text.name = "text";
        text.width = ui2::Size::flex();
        text.height = ui2::Size::fill();
        c.create(std::move(text), row);
    }

    void frame(float dt = 1.0f / 60.0f) {
        ctx.update_layout();
        tree->update(dt);
    }

    // One frame of keys: pressed (or repeated) with the held modifiers.
    void keys(std::initializer_list<uint16_t> pressed, std::initializer_list<uint16_t> held = {},
              const char* text = nullptr, bool repeat = false) {
        in.begin_frame();
        for (uint16_t k : held) in.set_key(k, true);
        for (uint16_t k : pressed) {
            if (repeat) {
                in.key_repeat(k);
            } else {
                in.set_key(k, true);
            }
        }
        if (text) in.append_text(text);
        consumed.clear();
        tree->handle_key(in, consumed);
        in.begin_frame();
        for (uint16_t k : pressed) in.set_key(k, false);
        for (uint16_t k : held) in.set_key(k, false);
        frame();
    }

    std::vector<int> visible_ids() const {
        std::vector<int> out;
        for (const ui2::FlatNode& n : tree->flat_list()) out.push_back(n.id);
        return out;
    }

    ui2::ElementId row_of(int node) {
        ui2::ElementId found = 0;
        tree->for_each_bound_row([&](unsigned row, int index) {
            if (tree->flat_list()[static_cast<size_t>(index)].id == node) found = row;
        });
        return found;
    }

    int single_selected() const {
        return tree->selected().size() == 1 ? *tree->selected().begin() : -1;
    }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ui2::input::Input in;
    ui2::input::ConsumedKeys consumed;
    ui2::ElementId container = 0;
    std::map<int, std::vector<int>> kids;
    std::vector<int> roots;
    std::map<int, std::string> labels;
    std::vector<std::string> events;
    int selection_changes = 0;
    std::unordered_set<int> last_selection;
    std::unique_ptr<ui2::TreeView> tree;
};

}  // namespace tree_test
