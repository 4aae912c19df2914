#pragma once

// A context to build Markdown blocks into, and readers of what was built.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../components/widget_fixture.hpp"
#include "ui2/md/parser.hpp"
#include "ui2/md/subtree_builder.hpp"

namespace ui2_test {

class MdBuildFixture : public WidgetFixture {
protected:
    static ui2::md::Block only_block(const std::string& text) {
        ui2::md::MarkdownDocument doc = ui2::md::parse_document(text);
        EXPECT_EQ(doc.blocks.size(), 1u) << text;
        return doc.blocks.empty() ? ui2::md::Block{ui2::md::ParagraphBlock{}} : doc.blocks.front();
    }

    // The block built under a fresh root, which is the block's element's parent.
    ui2::ElementId build(const ui2::md::Block& block, uint32_t index = 0) {
        return ui2::md::build_block_subtree(ctx, root(), block, theme, hooks, index);
    }
    ui2::ElementId build(const std::string& markdown) { return build(only_block(markdown)); }

    ui2::ElementId root() {
        if (root_ == 0) {
            ui2::ElementBuilder b;
            b.size(ui2::Size::fixed(600.0f), ui2::Size::fit()).layout(ui2::LayoutDirection::Vertical, 0.0f);
            root_ = ctx.create(std::move(b), 0);
        }
        return root_;
    }

    // Elements at and below id, depth first, children in order.
    std::vector<ui2::ElementId> subtree(ui2::ElementId id) {
        std::vector<ui2::ElementId> out{id};
        for (const ui2::ElementId c : children(id)) {
            const std::vector<ui2::ElementId> below = subtree(c);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
    std::vector<ui2::ElementId> labels_below(ui2::ElementId id) {
        std::vector<ui2::ElementId> out;
        for (const ui2::ElementId e : subtree(id)) {
            if (ctx.try_trait<ui2::LabelTrait>(e)) out.push_back(e);
        }
        return out;
    }
    // The label texts below id, in order.
    std::vector<std::string> texts(ui2::ElementId id) {
        std::vector<std::string> out;
        for (const ui2::ElementId e : labels_below(id)) out.push_back(label(e).text);
        return out;
    }
    // Selectable, active label texts joined: what selecting the block copies.
    std::string selectable_text(ui2::ElementId id) {
        std::string out;
        for (const ui2::ElementId e : labels_below(id)) {
            if (label(e).selectable && ctx.is_effectively_active(e)) out += label(e).text;
        }
        return out;
    }
    // The first label below id with this text; 0 when there is none.
    ui2::ElementId label_with(ui2::ElementId id, const std::string& text) {
        for (const ui2::ElementId e : labels_below(id)) {
            if (label(e).text == text) return e;
        }
        return 0;
    }
    const ui2::LabelTrait& label(ui2::ElementId id) {
        const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(id);
        EXPECT_NE(l, nullptr) << "no label on " << id;
        static const ui2::LabelTrait missing;
        return l ? *l : missing;
    }
    ui2::ElementId named(ui2::ElementId id, const std::string& name) { return ctx.find_descendant(id, name); }

    // The click the input layer would deliver to a plain element or a label.
    void press(ui2::ElementId id) {
        std::function<void()> copy;
        if (const ui2::PointerTrait* p = ctx.try_trait<ui2::PointerTrait>(id); p && p->on_click) copy = p->on_click;
        if (const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(id); !copy && l && l->on_click) {
            copy = l->on_click;
        }
        ASSERT_TRUE(copy) << "nothing to click on " << id;
        copy();
    }

    ui2::md::PreviewTheme theme;
    ui2::md::BlockBuildHooks hooks;

private:
    ui2::ElementId root_ = 0;
};

}  // namespace ui2_test
