#pragma once

// The cards that rendered Markdown shows in place of diagram fences and of
// paragraphs that only link to a local document: the diagram card (toolbar,
// canvas, source panel), the empty card, the error card and the
// document-link card.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "app/markdown/diagram_block.hpp"
#include "diagram/markdown/font_config.hpp"

namespace ui2 {
class UIContext;
}

namespace diagram::markdown {

struct DiagramCardOptions {
    bool show_toolbar = true;
    bool show_source_toggle = true;
};

struct MarkdownCardStyle {
    glm::vec4 link_color{0.42f, 0.66f, 0.97f, 1.0f};
    glm::vec4 notice_color{0.7f, 0.72f, 0.78f, 1.0f};
    glm::vec4 card_background{0.07f, 0.07f, 0.09f, 1.0f};
    glm::vec4 code_text_color{0.62f, 0.9f, 0.62f, 1.0f};
    glm::vec4 border_color{1.0f, 1.0f, 1.0f, 0.09f};
};

// An empty member leaves its button out.
struct MarkdownCardCallbacks {
    std::function<void(const std::string& source, const std::string& language)> open_in_editor;
    std::function<void(const std::string& path)> open_document;
    std::function<void(const std::string& text)> copy_text;
    std::function<void()> size_changed;  // after the source was shown or hidden
    std::function<void(std::shared_ptr<const DiagramBlockContent>)> open_full_screen;
    std::function<void(const std::string& source, const std::string& language)> extract;
};

// Element names of one card build: base word, "_", prefix, "_", counter.
struct CardNames {
    std::string prefix;  // parent id "_" block index
    int counter = 0;
};

CardNames make_card_names(std::uint32_t parent, int block_index);
// The next name; the counter moves on.
std::string card_element_name(CardNames& names, std::string_view base);

struct ToolbarContext {
    CardNames& names;
    const MarkdownFontConfig& fonts;
    ui2::UIContext& ui;
    std::uint32_t toolbar = 0;
};

// One 22-pixel button: the icon when the fonts carry an icon provider, else
// the letters.
std::uint32_t add_toolbar_button(ToolbarContext& toolbar, std::string_view base, std::string_view icon,
                                 std::string_view letters, std::string tooltip, std::function<void()> action);

// Height of the canvas for a layout width; width_hint stands in for a width
// of 1 or less.
float canvas_height_for_width(const DiagramBlockContent& content, bool show_toolbar, float width_hint, float width);

std::uint32_t create_diagram_block_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        DiagramBlockRenderState& state, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style, const DiagramCardOptions& options,
                                        const MarkdownCardCallbacks& callbacks, float width);
// As create_diagram_block_card, numbering its elements on from names.
std::uint32_t create_diagram_card_body(ui2::UIContext& ui, std::uint32_t parent, CardNames& names,
                                       DiagramBlockRenderState& state, const MarkdownFontConfig& fonts,
                                       const MarkdownCardStyle& style, const DiagramCardOptions& options,
                                       const MarkdownCardCallbacks& callbacks, float width);
std::uint32_t create_diagram_toolbar(ui2::UIContext& ui, std::uint32_t outer, DiagramBlockRenderState& state,
                                     const MarkdownFontConfig& fonts, bool show_source_toggle,
                                     const MarkdownCardCallbacks& callbacks, CardNames& names);
void create_diagram_canvas_and_source(ui2::UIContext& ui, std::uint32_t outer, DiagramBlockRenderState& state,
                                      const MarkdownFontConfig& fonts, const MarkdownCardStyle& style,
                                      bool show_toolbar, float width, float source_min_height,
                                      float source_max_height, CardNames& names);

// Shows the content's note.
std::uint32_t create_diagram_empty_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        const DiagramBlockContent& content, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style);

// The source and "// Error: " with the failure; the copy button copies both.
std::uint32_t create_diagram_error_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        const DiagramBlockContent& content, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style, const MarkdownCardCallbacks& callbacks);
std::string error_card_copy_text(const DiagramBlockContent& content);

// The link line, then the linked diagram, its empty or error card, or a
// message saying why nothing is shown.
std::uint32_t create_doc_link_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                   DocLinkRenderState& state, const MarkdownFontConfig& fonts,
                                   const MarkdownCardStyle& style, const MarkdownCardCallbacks& callbacks,
                                   float width);

}  // namespace diagram::markdown
