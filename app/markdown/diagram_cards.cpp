/*
 * Builds the element trees that show a diagram block in a markdown preview: a full card with
 * toolbar, canvas and source panel, a note card, an error card, and a link card that can hold one
 * of these. Builders create a container first and hang the children on its id, so the order of
 * creation is the order in the layout. Zoom buttons and the canvas renderer share the viewport
 * inside the caller's render state by pointer, so that state must outlive the elements and stay at
 * its address. The content is shared by ownership instead.
 */
#include "app/markdown/diagram_cards.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/markdown/block_viewport.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"

namespace diagram::markdown {
namespace {

constexpr float kCardMaxWidth = 1400.0f;
constexpr float kToolbarHeight = 24.0f;
constexpr glm::vec4 kToolbarColor{0.18f, 0.18f, 0.20f, 0.92f};
constexpr glm::vec4 kButtonColor{0.25f, 0.25f, 0.30f, 1.0f};
constexpr glm::vec4 kButtonInk{0.75f, 0.80f, 0.85f, 1.0f};
// Comes out square on the toolbar because the height fills the bar: 24 pixels less 1 pixel of
// padding above and below leaves 22.
constexpr float kButtonWidth = 22.0f;
constexpr float kIconSize = 14.0f;
// Applies to the letters that stand in for an icon when the fonts carry no icon provider.
constexpr int kLetterSize = 10;
constexpr float kCanvasMinHeight = 80.0f;
// Caps toolbar and canvas together, so with the toolbar shown the canvas itself ends at 1200 - 24
// = 1176.
constexpr float kCanvasMaxHeight = 1200.0f;
// Taken off the width before the scale is worked out and added back to the height afterwards.
constexpr float kFitMargin = 40.0f;

// Passes the whole font family on, so the face chosen by the caller, such as Italic for notices,
// can be looked up in it.
ui2::TextStyle body_style(const MarkdownFontConfig& fonts, ui2::TextFace face, int size, glm::vec4 color) {
    ui2::TextStyle style;
    style.family = fonts.fonts;
    style.face = face;
    style.size = size;
    style.color = color;
    return style;
}

// Fills just the regular slot of the family, which is why the face is fixed to Regular here and
// not left to the caller.
ui2::TextStyle code_style(const MarkdownFontConfig& fonts, glm::vec4 color) {
    ui2::TextStyle style;
    style.family.regular = fonts.code_font;
    style.face = ui2::TextFace::Regular;
    style.size = fonts.font_size;
    style.color = color;
    return style;
}

// A bordered panel of the card background.
void card_panel(ui2::ElementBuilder& b, const MarkdownCardStyle& style) {
    b.panel_color(style.card_background).border(1.0f, style.border_color, 15).corner_radius(3.0f);
}

// A 22-pixel square button under parent, as on the toolbar.
std::uint32_t add_card_button(ui2::UIContext& ui, std::uint32_t parent, std::string name,
                              const MarkdownFontConfig& fonts, std::string_view icon, std::string_view letters,
                              std::string tooltip, std::function<void()> action) {
    ui2::ElementBuilder b;
    b.name(std::move(name))
        .width(ui2::Size::fixed(kButtonWidth))
        .height(ui2::Size::fill(1.0f))
        .panel_color(kButtonColor)
        .corner_radius(3.0f)
        .interactable(true)
        .button(ui2::ButtonTrait(std::move(action)))
        .tooltip(std::move(tooltip));
    // The tooltip gets its fonts here, after tooltip() has supplied its text, because tooltip_ is
    // dereferenced directly.
    b.tooltip_->style.family = fonts.fonts;
    b.tooltip_->style.face = ui2::TextFace::Regular;
    // A button shows either an icon or its letters. The letters take over when there is no
    // provider, so the toolbar stays usable without an icon font.
    if (fonts.icons != nullptr) {
        ui2::IconTrait icon_trait;
        icon_trait.provider = fonts.icons;
        icon_trait.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(fonts.icons, icon));
        icon_trait.tint = kButtonInk;
        icon_trait.width = kIconSize;
        icon_trait.height = kIconSize;
        b.icon(icon_trait);
    } else {
        b.text(std::string(letters))
            .text_style(body_style(fonts, ui2::TextFace::Regular, kLetterSize, kButtonInk))
            .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Centre);
    }
    return ui.create(std::move(b), parent);
}

// The content's own copy travels with the action.
template <class Fn>
std::function<void()> with_content(std::shared_ptr<const DiagramBlockContent> content, Fn fn) {
    // The shared pointer is moved into the closure, so the reference given to fn is valid whenever
    // the button is pressed, even if the render state has since taken other content. The content
    // must not be null, as it is dereferenced without a test.
    return [content = std::move(content), fn = std::move(fn)] { fn(*content); };
}

// The label takes the full width of its parent and as much height as its text needs. Pass
// selectable for text that the user may want to mark and copy, such as the source.
std::uint32_t add_label(ui2::UIContext& ui, std::uint32_t parent, std::string name, std::string text,
                        const ui2::TextStyle& style, bool selectable) {
    ui2::ElementBuilder b;
    b.name(std::move(name))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text(std::move(text))
        .text_style(style)
        .selectable(selectable);
    return ui.create(std::move(b), parent);
}

}  // namespace

// Joins parent id and block index: parent 7 and block 2 give the prefix "7_2". Two cards under the
// same parent therefore need different block indexes to keep their names apart.
CardNames make_card_names(std::uint32_t parent, int block_index) {
    return CardNames{std::to_string(parent) + "_" + std::to_string(block_index), 0};
}

// Appends the prefix and a running number, then advances the number: base "dblk_outer" with prefix
// "7_2" and counter 0 gives "dblk_outer_7_2_0". The counter makes names differ even for equal
// bases, so the parts of one card must share one CardNames by reference. Adding or leaving out an
// element shifts the numbers of those created after it.
std::string card_element_name(CardNames& names, std::string_view base) {
    std::string name(base);
    name += '_';
    name += names.prefix;
    name += '_';
    name += std::to_string(names.counter);
    ++names.counter;
    return name;
}

// Draws the name from the toolbar's shared counter and leaves the rest to add_card_button, with
// the toolbar row as parent.
std::uint32_t add_toolbar_button(ToolbarContext& toolbar, std::string_view base, std::string_view icon,
                                 std::string_view letters, std::string tooltip, std::function<void()> action) {
    return add_card_button(toolbar.ui, toolbar.toolbar, card_element_name(toolbar.names, base), toolbar.fonts, icon,
                           letters, std::move(tooltip), std::move(action));
}

// Gives the canvas height, without the toolbar, that suits a diagram scaled to the card width.
// Example with bounds 800 by 400, width 640 and toolbar: the scale is (640 - 40) / 800 = 0.75, the
// preferred height 0.75 * 400 + 40 + 24 = 364, and the result 364 - 24 = 340.
float canvas_height_for_width(const DiagramBlockContent& content, bool show_toolbar, float width_hint,
                              float width) {
    // Written as a negated comparison so that a NaN width falls back to the hint as well, along
    // with widths of 1 or less.
    if (!(width > 1.0f)) width = width_hint;
    // The bounds are read as left, top, right, bottom.
    const float bw = content.bounds[2] - content.bounds[0];
    const float bh = content.bounds[3] - content.bounds[1];
    const float t = show_toolbar ? kToolbarHeight : 0.0f;
    float preferred = kCanvasMinHeight;
    // Bounds under one unit either way give no useful scale and could divide by zero, so the
    // minimum height stands: 80, or 56 for the canvas below a toolbar.
    if (bw >= 1.0f && bh >= 1.0f) {
        // A small diagram is not enlarged, since the scale stops at 1, and a huge one does not
        // shrink below a tenth. The inner maximum keeps the available width positive on cards
        // narrower than the margin.
        const float s = std::clamp(std::max(width - kFitMargin, 1.0f) / bw, 0.1f, 1.0f);
        preferred = std::min(kCanvasMaxHeight, std::max(kCanvasMinHeight, s * bh + kFitMargin + t));
    }
    // The toolbar share goes out again, because the toolbar is an element of its own above the
    // canvas.
    return std::max(1.0f, preferred - t);
}

// Creates the bar, then adds the buttons from left to right. Zoom and fit are present on each
// toolbar; the others depend on a callback or an option. state.content must be set, which
// create_diagram_card_body sees to before it calls this.
std::uint32_t create_diagram_toolbar(ui2::UIContext& ui, std::uint32_t outer, DiagramBlockRenderState& state,
                                     const MarkdownFontConfig& fonts, bool show_source_toggle,
                                     const MarkdownCardCallbacks& callbacks, CardNames& names) {
    ui2::ElementBuilder bar;
    bar.name(card_element_name(names, "dblk_toolbar"))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(kToolbarHeight))
        .layout(ui2::LayoutDirection::Horizontal, 2.0f)
        .padding(1.0f)
        .panel_color(kToolbarColor);
    ToolbarContext toolbar{names, fonts, ui, ui.create(std::move(bar), outer)};
    // Captured as a bare pointer by the zoom and fit actions, and the same viewport is handed to
    // the canvas renderer, which is how a click reaches the drawing.
    DiagramBlockViewport* viewport = &state.viewport;
    const std::shared_ptr<const DiagramBlockContent>& content = state.content;

    add_toolbar_button(toolbar, "dblk_btn_zin", "plus", "+", "Zoom in",
                       [viewport] { zoom_in(*viewport, kCardMinZoom, kCardMaxZoom); });
    add_toolbar_button(toolbar, "dblk_btn_zout", "minus", "-", "Zoom out",
                       [viewport] { zoom_out(*viewport, kCardMinZoom, kCardMaxZoom); });
    add_toolbar_button(toolbar, "dblk_btn_fit", "maximize", "[]", "Fit to card", [viewport] { request_fit(*viewport); });
    // Full screen needs something to draw as well as a callback. The lambda captures content by
    // copy, so although it is a reference here, the action holds its own shared pointer.
    if (callbacks.open_full_screen && content->draw) {
        add_toolbar_button(toolbar, "dblk_btn_expand", "maximize", "[+]", "Open full screen",
                           [content, open = callbacks.open_full_screen] { open(content); });
    }
    if (show_source_toggle) {
        // Context and state are captured by address, so both have to be alive for as long as this
        // button can be pressed.
        ui2::UIContext* context = &ui;
        DiagramBlockRenderState* target = &state;
        add_toolbar_button(toolbar, "dblk_btn_tog", "eye", "o", "Show or hide the source",
                           [context, target, changed = callbacks.size_changed] {
                               // The switch comes first, so that the listener finds the card in
                               // its new state when it measures or lays out again.
                               toggle_source(*context, *target);
                               if (changed) changed();
                           });
    }
    // Copies the source held in the content, not the text of the label, so it works while the
    // source panel is hidden.
    if (callbacks.copy_text) {
        add_toolbar_button(toolbar, "dblk_btn_copy", "copy", "c", "Copy the source",
                           with_content(content, [copy = callbacks.copy_text](const DiagramBlockContent& c) {
                               copy(c.source);
                           }));
    }
    if (callbacks.open_in_editor) {
        add_toolbar_button(toolbar, "dblk_btn_open", "pencil", "e", "Open in the editor",
                           with_content(content, [open = callbacks.open_in_editor](const DiagramBlockContent& c) {
                               open(c.source, c.language);
                           }));
    }
    // Receives the source together with the language, as the editor action does, because the text
    // alone does not say how to read it.
    if (callbacks.extract) {
        add_toolbar_button(toolbar, "dblk_btn_extract", "share-2", "x", "Extract to a project file",
                           with_content(content, [extract = callbacks.extract](const DiagramBlockContent& c) {
                               extract(c.source, c.language);
                           }));
    }
    return toolbar.toolbar;
}

// Creates the canvas and the source panel as siblings and activates exactly one of them. Both
// exist from the start, so switching views needs no rebuild, and their ids are stored in state so
// that they can be found again later. state.content must not be null.
void create_diagram_canvas_and_source(ui2::UIContext& ui, std::uint32_t outer, DiagramBlockRenderState& state,
                                      const MarkdownFontConfig& fonts, const MarkdownCardStyle& style,
                                      bool show_toolbar, float width, float source_min_height,
                                      float source_max_height, CardNames& names) {
    ui2::ElementBuilder clip;
    clip.name(card_element_name(names, "dblk_canvas_clip"))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .padding(0.0f)
        .clip_children(true);
    state.canvas_clip_id = ui.create(std::move(clip), outer);

    // The layout offers no width-dependent height: the canvas takes the
    // height for the width the card is built for.
    ui2::ElementBuilder canvas;
    canvas.name(card_element_name(names, "dblk_canvas"))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(canvas_height_for_width(*state.content, show_toolbar, width, width)))
        .custom_render(make_diagram_block_renderer(state.content, &state.viewport));
    ui.create(std::move(canvas), state.canvas_clip_id);

    ui2::ElementBuilder source;
    source.name(card_element_name(names, "dblk_source"))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .min_height(source_min_height)
        .max_height(source_max_height)
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .padding(12.0f)
        .clip_children(true)
        .scroll(3);
    card_panel(source, style);
    // The scroll settings are changed through scroll_ directly, so this has to follow the scroll()
    // call in the chain above.
    source.scroll_->auto_hide = true;
    source.scroll_->thickness = 6.0f;
    state.source_panel_id = ui.create(std::move(source), outer);

    ui2::ElementBuilder text;
    // The label is as wide as its text and not as wide as the panel, which together with the
    // single_line setting below keeps long source lines in their own shape.
    text.name(card_element_name(names, "dblk_source_txt"))
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .text(state.content->source)
        .text_style(code_style(fonts, style.code_text_color))
        .selectable(true);
    const std::uint32_t text_id = ui.create(std::move(text), state.source_panel_id);
    // Set on the finished element through its trait; the pointer is tested because the lookup may
    // find no label.
    if (auto* label = ui.try_trait<ui2::LabelTrait>(text_id)) label->single_line = 1;

    // Follows the stored flag instead of starting with the canvas, so a rebuilt card reopens on
    // the view the user had chosen.
    ui.set_active(state.canvas_clip_id, !state.show_source);
    ui.set_active(state.source_panel_id, state.show_source);
}

// Builds the toolbar, if wanted, and then canvas and source panel inside one outer column. The
// naming counter comes from the caller, so a link card can place this body among its own elements
// without a clash of names.
std::uint32_t create_diagram_card_body(ui2::UIContext& ui, std::uint32_t parent, CardNames& names,
                                       DiagramBlockRenderState& state, const MarkdownFontConfig& fonts,
                                       const MarkdownCardStyle& style, const DiagramCardOptions& options,
                                       const MarkdownCardCallbacks& callbacks, float width) {
    // Every part of the card reads the content: a state without one shows
    // the empty content.
    if (!state.content) state.content = make_default_render_state().content;
    ui2::ElementBuilder outer;
    outer.name(card_element_name(names, "dblk_outer"))
        .width(ui2::Size::fill(1.0f))
        .max_width(kCardMaxWidth)
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .clip_children(true);
    const std::uint32_t outer_id = ui.create(std::move(outer), parent);
    if (options.show_toolbar) {
        create_diagram_toolbar(ui, outer_id, state, fonts, options.show_source_toggle, callbacks, names);
    }
    // The limits differ by the toolbar's 24 pixels (80 - 24 = 56 and 600 - 24 = 576), so the card
    // spans the same range of heights in source view with or without the toolbar.
    const float source_min = options.show_toolbar ? 56.0f : 80.0f;
    const float source_max = options.show_toolbar ? 576.0f : 600.0f;
    create_diagram_canvas_and_source(ui, outer_id, state, fonts, style, options.show_toolbar, width, source_min,
                                     source_max, names);
    return outer_id;
}

// Entry point for a fence that stands in the document itself: it starts a fresh naming counter,
// whereas the link card passes on its own.
std::uint32_t create_diagram_block_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        DiagramBlockRenderState& state, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style, const DiagramCardOptions& options,
                                        const MarkdownCardCallbacks& callbacks, float width) {
    CardNames names = make_card_names(parent, block_index);
    return create_diagram_card_body(ui, parent, names, state, fonts, style, options, callbacks, width);
}

// Shows the content's note in italics in place of a canvas, for content that is neither drawable
// nor in error.
std::uint32_t create_diagram_empty_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        const DiagramBlockContent& content, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style) {
    CardNames names = make_card_names(parent, block_index);
    ui2::ElementBuilder card;
    card.name(card_element_name(names, "dblk_empty"))
        .width(ui2::Size::fill(1.0f))
        .max_width(kCardMaxWidth)
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .padding(24.0f);
    card_panel(card, style);
    const std::uint32_t card_id = ui.create(std::move(card), parent);
    add_label(ui, card_id, card_element_name(names, "dblk_empty_note"), content.note,
              body_style(fonts, ui2::TextFace::Italic, fonts.font_size, style.notice_color), false);
    return card_id;
}

// Puts the error below the source in comment form: source "a" and error "b" give "a", a line break
// and "// Error: b".
std::string error_card_copy_text(const DiagramBlockContent& content) {
    return content.source + "\n// Error: " + content.error;
}

// Lists the copy row, the source and the error message from top to bottom. It reads content during
// the call and keeps no reference to it.
std::uint32_t create_diagram_error_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                        const DiagramBlockContent& content, const MarkdownFontConfig& fonts,
                                        const MarkdownCardStyle& style, const MarkdownCardCallbacks& callbacks) {
    CardNames names = make_card_names(parent, block_index);
    ui2::ElementBuilder card;
    card.name(card_element_name(names, "dblk_error"))
        .width(ui2::Size::fill(1.0f))
        .max_width(kCardMaxWidth)
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 4.0f)
        .padding(12.0f);
    card_panel(card, style);
    const std::uint32_t card_id = ui.create(std::move(card), parent);

    if (callbacks.copy_text) {
        ui2::ElementBuilder row;
        row.name(card_element_name(names, "dblk_error_actions"))
            .width(ui2::Size::fill(1.0f))
            .height(ui2::Size::fixed(kToolbarHeight))
            .layout(ui2::LayoutDirection::Horizontal, 2.0f);
        const std::uint32_t row_id = ui.create(std::move(row), card_id);
        // The flexible spacer takes up the free width of the row and so pushes the copy button to
        // the right edge.
        ui2::ElementBuilder spacer;
        spacer.name(card_element_name(names, "dblk_error_spacer")).width(ui2::Size::flex(1.0f)).height(ui2::Size::fit());
        ui.create(std::move(spacer), row_id);
        add_card_button(ui, row_id, card_element_name(names, "dblk_err_btn_copy"), fonts, "copy", "c",
                        "Copy the source and the error",
                        [copy = callbacks.copy_text, text = error_card_copy_text(content)] { copy(text); });
    }
    add_label(ui, card_id, card_element_name(names, "dblk_error_src"), content.source,
              code_style(fonts, style.code_text_color), true);
    // Carries the same "// Error: " prefix as the copied text, so what is shown and what is pasted
    // agree.
    add_label(ui, card_id, card_element_name(names, "dblk_error_msg"), "// Error: " + content.error,
              code_style(fonts, style.notice_color), false);
    return card_id;
}

// Shows the link line first and below it a diagram, a note, an error or a one-line message. A
// plain link that loaded gets the link line alone. As with the diagram card, state must stay at
// its address, because an embedded diagram points into it.
std::uint32_t create_doc_link_card(ui2::UIContext& ui, std::uint32_t parent, int block_index,
                                   DocLinkRenderState& state, const MarkdownFontConfig& fonts,
                                   const MarkdownCardStyle& style, const MarkdownCardCallbacks& callbacks,
                                   float width) {
    CardNames names = make_card_names(parent, block_index);
    ui2::ElementBuilder card;
    card.name(card_element_name(names, "dl_card"))
        .width(ui2::Size::fill(1.0f))
        .max_width(kCardMaxWidth)
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 4.0f);
    const std::uint32_t card_id = ui.create(std::move(card), parent);

    ui2::ElementBuilder link;
    link.name(card_element_name(names, "dl_link"))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text(state.name)
        .text_style(body_style(fonts, ui2::TextFace::Regular, fonts.font_size, style.link_color));
    if (callbacks.open_document) {
        ui2::ButtonTrait button([open = callbacks.open_document, path = state.path] { open(path); });
        // The button is transparent in its four states, so the line looks like a link and not like
        // a button.
        constexpr glm::vec4 kClear{0.0f};
        button.normal.color = kClear;
        button.hovered.color = kClear;
        button.pressed.color = kClear;
        button.disabled.color = kClear;
        link.interactable(true).button(std::move(button));
    }
    ui.create(std::move(link), card_id);

    std::string message;
    // The order matters: a self-reference is also marked as missing, and testing missing first
    // would report an existing file as not found.
    if (state.self_reference) {
        message = "Self-reference: " + state.name;
    } else if (state.not_canonical) {
        message = "Not a canonical diagram: " + state.name;
    } else if (state.missing) {
        message = "File not found: " + state.name;
    } else if (state.loaded && !state.plain_link && state.diagram.content) {
        const DiagramBlockContent& content = *state.diagram.content;
        if (content.draw) {
            MarkdownCardCallbacks linked = callbacks;
            // The embedded card must open the linked file, not a copy of its text. The inherited
            // editor action is dropped and, if documents can be opened, replaced by one that
            // ignores source and language and opens the path.
            linked.open_in_editor = nullptr;
            if (callbacks.open_document) {
                linked.open_in_editor = [open = callbacks.open_document, path = state.path](const std::string&,
                                                                                            const std::string&) {
                    open(path);
                };
            }
            // Passes names on by reference, so numbering continues after the link line. Toolbar
            // and source toggle are switched on here whatever the options of ordinary fences are.
            create_diagram_card_body(ui, card_id, names, state.diagram, fonts, style, DiagramCardOptions{true, true},
                                     linked, width);
        } else if (!content.note.empty()) {
            // These cards start a new counter, but their parent is card_id, so the prefix differs
            // from the one used above.
            create_diagram_empty_card(ui, card_id, block_index, content, fonts, style);
        } else {
            create_diagram_error_card(ui, card_id, block_index, content, fonts, style, callbacks);
        }
    }
    // An empty message means that a body was built or that the link line is enough.
    if (!message.empty()) {
        add_label(ui, card_id, card_element_name(names, "dl_fallback"), std::move(message),
                  body_style(fonts, ui2::TextFace::Italic, fonts.font_size, style.notice_color), false);
    }
    return card_id;
}

}  // namespace diagram::markdown
