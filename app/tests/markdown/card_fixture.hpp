/*
 * Supplies the pieces that card tests share: diagram contents in a drawn, a failed and a noted
 * form, an icon provider without images, and a UI tree under one host element. A test builds cards
 * under the host, then finds elements by name to read labels or press buttons. The contents are
 * handed out as pointers to const, so a test cannot alter one after making it.
 */
#pragma once

// A UI tree without a window for building cards under, and diagram
// contents whose drawing is one counted rectangle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/markdown/diagram_block.hpp"
#include "app/markdown/diagram_cards.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/render_context/render_context.hpp"

namespace app::testing {

// A content drawing one 10 x 10 rectangle at the diagram origin; *draws
// counts the calls.
inline std::shared_ptr<const diagram::markdown::DiagramBlockContent> drawn_content(
    std::array<float, 4> bounds, std::shared_ptr<int> draws = std::make_shared<int>(0), std::string source = "graph TD\nA-->B",
    std::string language = "mermaid") {
    auto content = std::make_shared<diagram::markdown::DiagramBlockContent>();
    content->source = std::move(source);
    content->language = std::move(language);
    content->bounds = bounds;
    // The counter is captured as a shared pointer, so the drawing function stays valid even after
    // the test has dropped its own.
    content->draw = [draws](ui2::IUIRenderContext& context, const diagram::render::RenderViewport& view, int layer,
                            glm::vec4) {
        ++*draws;
        // Position and size follow the viewport, which lets a test read pan and zoom from the
        // rectangle: at zoom 0.5 it measures 5 by 5.
        context.fill_rect({view.offset.x, view.offset.y, 10.0f * view.zoom, 10.0f * view.zoom}, glm::vec4{1.0f},
                          layer);
    };
    return content;
}

// Sets no drawing function, only the error beside the source.
inline std::shared_ptr<const diagram::markdown::DiagramBlockContent> failed_content(std::string source,
                                                                                    std::string error) {
    auto content = std::make_shared<diagram::markdown::DiagramBlockContent>();
    content->source = std::move(source);
    content->language = "mermaid";
    content->error = std::move(error);
    return content;
}

// Carries a note but neither an error nor a drawing function, so a card's handling of the note
// shows by itself.
inline std::shared_ptr<const diagram::markdown::DiagramBlockContent> noted_content(std::string note) {
    auto content = std::make_shared<diagram::markdown::DiagramBlockContent>();
    content->source = "graph TD";
    content->language = "mermaid";
    content->note = std::move(note);
    return content;
}

class FixedIcons final : public ui2::IIconProvider {
public:
    // The id depends on the length of the name alone: "close" gives 105, and so does any other
    // name of five letters.
    std::uint32_t find_icon(std::string_view name) override { return static_cast<std::uint32_t>(100 + name.size()); }
    ui2::IconImage icon_image(std::uint32_t, int) override { return {}; }
};

struct CardTree {
    // The host gets the id asked for when the context hands out small ids
    // in order (fillers take the ids before it).
    explicit CardTree(std::uint32_t host_id = 0) {
        // Makes elements until one has an id of at least the one asked for; 0 takes the first.
        // With ids from 1 and 3 asked for, 1 and 2 become fillers. Renaming these leaves just one
        // element called "host", so a lookup by name cannot hit a filler.
        for (;;) {
            ui2::ElementBuilder b;
            b.name("host").layout(ui2::LayoutDirection::Vertical);
            host = ui.create(std::move(b), 0);
            if (host_id == 0 || host >= host_id) break;
            ui.set_name(host, "filler_" + std::to_string(host));
        }
    }

    // Names of the element and everything under it, in tree order.
    std::vector<std::string> names_under(std::uint32_t id) {
        std::vector<std::string> out;
        collect(id, out);
        return out;
    }
    std::vector<std::string> names() { return names_under(host); }
    std::string id_text() const { return std::to_string(host); }

    ui2::Element& element(std::string_view name) {
        ui2::Element* e = ui.find(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    bool has(std::string_view name) { return ui.find(name) != nullptr; }
    ui2::LabelTrait& label(std::string_view name) { return ui.trait<ui2::LabelTrait>(element(name).id); }
    // Calls the button's handler directly, with no pointer event or hit test. A failed assertion
    // returns from this function only; the calling test carries on.
    void click(std::string_view name) {
        ui2::ButtonTrait* button = ui.try_trait<ui2::ButtonTrait>(element(name).id);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->on_click) << name;
        button->on_click();
    }

    ui2::UIContext ui;
    std::uint32_t host = 0;
    diagram::markdown::MarkdownFontConfig fonts;
    diagram::markdown::MarkdownCardStyle style;

private:
    void collect(std::uint32_t id, std::vector<std::string>& out) {
        const ui2::Element* e = ui.find_element(id);
        if (e == nullptr) return;
        out.push_back(e->name);
        // Children are stored as indices into the context, not as ids, so each is resolved to its
        // element before the walk goes on by id. A parent is listed ahead of its children.
        for (std::uint32_t index : e->children) {
            if (const ui2::Element* child = ui.element_at(index)) collect(child->id, out);
        }
    }
};

}  // namespace app::testing
