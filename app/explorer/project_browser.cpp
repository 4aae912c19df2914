/*
 * Creates the project browser's scrolling list inside a given container and stores both ids.
 */
#include "app/explorer/project_browser.hpp"

#include "app/shell/icon_button.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace app {

void ProjectBrowser::build(AppState&, ui2::UIContext& ui, std::uint32_t container) {
    container_ = container;
    ui2::ElementBuilder list;
    list.name("project_browser_list")
        .width(ui2::Size::fill())
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .scroll(1);
    // Styling has to be applied before the builder is moved into create.
    apply_thin_scrollbar(list);
    list_ = ui.create(std::move(list), container);
}

}  // namespace app
