#pragma once

// The preview side of the workspace: the canvas panel with the diagram's
// scroll area and the Markdown preview's, the editor/canvas splitter's
// resize rule, and the part of the canvas on screen.

#include <cstdint>
#include <string_view>

#include "ui2/core/traits.hpp"
#include "ui2/rect.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;
enum class DocumentContentKind : std::int32_t;

// "canvas_panel" under parent with "canvas_body", "diagram_scroll",
// "diagram_content" and "md_scroll"; keeps the three canvas ids. The panel's id.
std::uint32_t build_canvas_panel(ui2::UIContext& ui, AppState& app, std::uint32_t parent);

// Replaces the splitter's resize callback with on_workspace_split_resized;
// nothing when the element is no splitter. The first pane is the editor's.
void wire_workspace_resize(ui2::UIContext& ui, AppState& app, std::uint32_t split, std::uint32_t first_pane,
                           std::uint32_t second_pane);
// One drag step of one pane: a pane dragged small switches the view mode;
// otherwise the editor's width is kept and the settings are marked changed
// (saved once the button is up).
void on_workspace_split_resized(ui2::UIContext& ui, AppState& app, std::uint32_t first_pane,
                                std::uint32_t second_pane, std::uint32_t pane, float size,
                                const ui2::SplitterTrait::SplitterResizeInfo& info);

// The diagram scroll area cut at the splitter's right edge; empty when
// either is not laid out.
ui2::Rect canvas_viewport_rect(const ui2::UIContext& ui, const AppState& app);

// What a document is shown as, from its path and text: images, Markdown,
// diagrams (YAML, PlantUML, or a text that names a diagram kind), else text.
DocumentContentKind document_content_kind_for(std::string_view path, std::string_view text);
// Keeps the kind and shows the diagram scroll area for diagrams and images,
// the Markdown one for Markdown; the Markdown area is emptied for the others.
void set_document_content_kind(AppState& app, ui2::UIContext& ui, DocumentContentKind kind);

}  // namespace app
