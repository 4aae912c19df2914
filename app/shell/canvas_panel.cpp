#include "app/shell/canvas_panel.hpp"

#include <algorithm>
#include <cctype>

#include "app/app_state.hpp"
#include "app/project/document_paths.hpp"
#include "app/shell/icon_button.hpp"
#include "app/shell/view_mode.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace app {

namespace {

constexpr glm::vec4 kCanvasBackground{0.95f, 0.95f, 0.97f, 1.0f};
constexpr float kMinCanvasWidth = 300.0f;
constexpr float kHideEditorAt = 200.0f;
constexpr float kHideCanvasAt = 300.0f;

// A scroll area of the canvas body, filling it; only one of them is shown.
ui2::ElementBuilder body_area(const char* name) {
    ui2::ElementBuilder area;
    area.name(name).width(ui2::Size::fill(1.0f)).height(ui2::Size::fill(1.0f)).layout(ui2::LayoutDirection::Vertical);
    return area;
}

void set_shown(ui2::UIContext& ui, std::uint32_t id, bool shown) {
    if (id == 0 || !ui.contains(id)) return;
    ui.set_active(id, shown);
    ui.mark_dirty(id, ui2::Dirty::Layout);
}

bool ends_with_nocase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::uint32_t build_canvas_panel(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ui2::ElementBuilder panel;
    panel.name("canvas_panel")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill(1.0f))
        .min_width(kMinCanvasWidth)
        .layout(ui2::LayoutDirection::Vertical);
    const std::uint32_t panel_id = ui.create(std::move(panel), parent);

    ui2::SplitterTrait divider;
    divider.handle_thickness = 1;
    divider.direction = ui2::LayoutDirection::Vertical;
    divider.grab_padding = 3.0f;
    divider.handle_color = {0.173f, 0.192f, 0.231f, 1.0f};
    divider.handle_hover_color = {0.29f, 0.561f, 0.906f, 1.0f};
    divider.handle_active_color = {0.29f, 0.561f, 0.906f, 1.0f};
    ui2::ElementBuilder body;
    body.name("canvas_body")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical)
        .splitter(std::move(divider));
    const std::uint32_t body_id = ui.create(std::move(body), panel_id);

    // The canvas is painted under the UI tree in its own background, so the
    // panel and the diagram's area draw none. It plays out wheel and drag
    // pans itself, with an ease: the library's own wheel scrolling leaves it
    // alone.
    ui2::ElementBuilder scroll = body_area("diagram_scroll");
    scroll.scroll(3);
    apply_wide_scrollbar(scroll);
    scroll.scroll_->wheel_step = 0.0f;
    scroll.scroll_->wheel_target = 0;
    app.canvas_element = ui.create(std::move(scroll), body_id);

    ui2::ElementBuilder content;
    content.name("diagram_content")
        .width(ui2::Size::fixed(800.0f))
        .height(ui2::Size::fixed(600.0f))
        .layout_excluded(true)  // sized to the scrolled extent by the canvas
        .z_order(2);
    app.canvas_content_element = ui.create(std::move(content), app.canvas_element);

    ui2::ElementBuilder markdown = body_area("md_scroll");
    markdown.panel_color(kCanvasBackground);
    app.markdown_scroll_element = ui.create(std::move(markdown), body_id);
    ui.set_active(app.markdown_scroll_element, app.content_kind == DocumentContentKind::markdown);
    return panel_id;
}

void wire_workspace_resize(ui2::UIContext& ui, AppState& app, std::uint32_t split, std::uint32_t first_pane,
                           std::uint32_t second_pane) {
    ui2::SplitterTrait* splitter = split != 0 && ui.contains(split) ? ui.try_trait<ui2::SplitterTrait>(split) : nullptr;
    if (splitter == nullptr) return;
    splitter->on_resize = [&ui, &app, first_pane, second_pane](unsigned pane, float size,
                                                               const ui2::SplitterTrait::SplitterResizeInfo& info) {
        on_workspace_split_resized(ui, app, first_pane, second_pane, pane, size, info);
    };
}

void on_workspace_split_resized(ui2::UIContext& ui, AppState& app, std::uint32_t first_pane,
                                std::uint32_t second_pane, std::uint32_t pane, float size,
                                const ui2::SplitterTrait::SplitterResizeInfo& info) {
    if (pane == first_pane) {
        if (size <= kHideEditorAt) {
            set_view_mode(ui, app, ViewMode::Visual);
        } else if (pane == second_pane && size <= kHideCanvasAt) {
            set_view_mode(ui, app, ViewMode::Code);
        } else if (info.partner_at_limit) {
            // the canvas is at its limit: the width shown is not the user's
        } else if (!app.project_root.empty()) {
            app.project_editor_width = size;
        } else {
            app.settings.panel_sizes.editor_width = size;
            app.settings_dirty = true;
        }
        return;
    }
    if (pane == second_pane && size <= kHideCanvasAt) {
        set_view_mode(ui, app, ViewMode::Code);
        return;
    }
    app.settings_dirty = true;
}

ui2::Rect canvas_viewport_rect(const ui2::UIContext& ui, const AppState& app) {
    const ui2::Element* scroll = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    const std::uint32_t split_id = app.view_mode.split;
    const ui2::Element* split = split_id != 0 ? ui.find_element(split_id) : nullptr;
    if (scroll == nullptr || split == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float right = std::min(split->computed_position.x + split->computed_size.x,
                                 scroll->computed_position.x + scroll->computed_size.x);
    return {scroll->computed_position.x, scroll->computed_position.y,
            std::max(right - scroll->computed_position.x, 0.0f), scroll->computed_size.y};
}

DocumentContentKind document_content_kind_for(std::string_view path, std::string_view text) {
    if (is_image_path(path)) return DocumentContentKind::image;
    if (ends_with_nocase(path, ".md") || ends_with_nocase(path, ".markdown")) return DocumentContentKind::markdown;
    if (is_yaml_or_plantuml_path(path) || detect_diagram_kind(text) != diagram::DiagramType::Unknown) {
        return DocumentContentKind::diagram;
    }
    return DocumentContentKind::plain_text;
}

void set_document_content_kind(AppState& app, ui2::UIContext& ui, DocumentContentKind kind) {
    app.content_kind = kind;
    // Until a preview fills the Markdown area, the canvas draws Markdown itself.
    const ui2::Element* area =
        app.markdown_scroll_element != 0 ? ui.find_element(app.markdown_scroll_element) : nullptr;
    const bool markdown = kind == DocumentContentKind::markdown && area != nullptr && !area->children.empty();
    set_shown(ui, app.canvas_element, !markdown);
    set_shown(ui, app.markdown_scroll_element, markdown);
    if (!markdown && app.markdown_scroll_element != 0 && ui.contains(app.markdown_scroll_element)) {
        ui.destroy_children(app.markdown_scroll_element);
    }
}

}  // namespace app
