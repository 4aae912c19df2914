/*
 * Builds the element tree of a modal file dialog and keeps it in step with the dialog's state. The
 * style has to be resolved first, then open_dialog_modal creates the modal and records its ids,
 * and build_dialog_content fills it with header, toolbar, main area and footer. The sidebar items
 * are added by build_sidebar_content, which finds the dialog by its overlay id and so works only
 * once that lookup succeeds. Callbacks keep the context pointer and the overlay id, not a state
 * pointer, and look the state up when they run. Navigation ends in refresh_view, while a change of
 * sort, filter or hidden files ends in the lighter apply_entry_change.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "ui2/components/file_dialog.hpp"
#include "ui2/components/sections.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/containers/split_pane.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/button_palette.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/font_spec.hpp"

namespace ui2::internal {

namespace {

using Member = void (FileDialogState::*)(const fs::IFileSystem&);

// The family is built from the one dialog font and the face is fixed to Regular, so labels differ
// only in size and colour.
TextStyle text_style(const FileDialogInternalState& s, int32_t size, glm::vec4 color) {
    return TextStyle{FontFamilyHandles{s.style.font}, TextFace::Regular, size, color};
}

// A configured title wins over the mode; with an empty title and Save mode the result is "Save
// File".
std::string title_of(const FileDialogConfig& config) {
    if (!config.title.empty()) return config.title;
    switch (config.mode) {
        case FileDialogMode::Open: return "Open File";
        case FileDialogMode::Save: return "Save File";
        case FileDialogMode::SelectFolder: return "Select Folder";
    }
    // Reached only when mode holds a value outside the three cases, which then gives an empty
    // title.
    return {};
}

// The label follows the mode alone; a custom title in the config does not change it.
std::string accept_label_of(FileDialogMode mode) {
    switch (mode) {
        case FileDialogMode::Open: return "Open";
        case FileDialogMode::Save: return "Save";
        case FileDialogMode::SelectFolder: return "Select";
    }
    return {};
}

// The returned action only posts a command with an empty last field, so accepting or cancelling is
// not carried out in the click handler itself. It captures plain values and can therefore outlive
// the builder call that made it.
std::function<void()> command_action(UIContext& ctx, uint32_t overlay_id, FileDialogCommandKind kind) {
    UIContext* context = &ctx;
    return [context, overlay_id, kind] { post_file_dialog_command(*context, {overlay_id, kind, {}}); };
}

// Lets back, forward and up share one handler: the member pointer picks the FileDialogState method
// to run. The method must take just the file system, which is why navigate_to, with its extra
// path, has handlers of its own.
std::function<void()> navigate_action(UIContext& ctx, uint32_t overlay_id, Member member) {
    UIContext* context = &ctx;
    return [context, overlay_id, member] {
        // Looked up at click time because the dialog may be gone by then; a missing dialog or file
        // system turns the click into a no-op.
        FileDialogInternalState* s = find_file_dialog_state(*context, overlay_id);
        if (s == nullptr || s->fs == nullptr) return;
        (s->state.*member)(*s->fs);
        // Runs whether or not the directory changed, since the called method reports nothing back.
        refresh_view(*context, overlay_id);
    };
}

// A square button with the named icon, or the fallback text without it.
ElementBuilder make_icon_button(const FileDialogInternalState& s, glm::vec4 base, int32_t font_size,
                                const std::string& fallback, float side, std::string_view icon,
                                std::function<void()> on_click) {
    ButtonTrait b;
    set_button_palette(b, base);
    b.on_click = std::move(on_click);
    // An id of 0 means there is no such icon, and the button then shows the fallback text, so each
    // caller has to pass a usable one.
    const uint32_t icon_id = lookup_icon(s.config.icon_provider, icon);
    if (icon_id != 0) {
        b.icon_provider = s.config.icon_provider;
        b.icon_id = static_cast<int32_t>(icon_id);
        b.icon_tint = s.style.text_color;
        // The icon is sized to match the text it replaces; a font size of 0 or less leaves the
        // trait's own default in place.
        if (font_size > 0) b.icon_size = {static_cast<float>(font_size), static_cast<float>(font_size)};
    } else {
        b.label = fallback;
        b.label_style = text_style(s, font_size, s.style.text_color);
    }
    ElementBuilder e;
    e.width(Size::fixed(side)).height(Size::fixed(side)).corner_radius(s.style.corner_radius_sm).interactable(true);
    e.button(std::move(b));
    return e;
}

// The label fills the height of its parent and centres the text in it, so the parent row decides
// the vertical position. Only the width is left to the caller.
ElementId create_label(UIContext& ctx, ElementId parent, std::string name, const std::string& text, TextStyle style,
                       Size width) {
    ElementBuilder label;
    label.name(std::move(name)).width(width).height(Size::fill()).text(text).text_style(style);
    label.text_align(TextAlign::Start, TextAlign::Centre);
    return ctx.create(std::move(label), parent);
}

// Width comes from the config and height from the parent row, so the footer buttons line up
// whatever their labels are.
ElementId create_text_button(UIContext& ctx, ElementId parent, std::string name, const FileDialogInternalState& s,
                             const std::string& label, glm::vec4 base, std::function<void()> on_click) {
    ButtonTrait b;
    set_button_palette(b, base);
    b.label = label;
    b.label_style = text_style(s, s.style.font_size, s.style.text_color);
    b.on_click = std::move(on_click);
    ElementBuilder e;
    e.name(std::move(name)).width(Size::fixed(s.config.button_width)).height(Size::fill());
    e.corner_radius(s.style.corner_radius_sm).interactable(true).button(std::move(b));
    return ctx.create(std::move(e), parent);
}

// Used both when the toolbar is built and on each refresh_view, so the rebuilt segments keep the
// same look and only the items follow current_dir.
BreadcrumbConfig make_breadcrumb_config(const FileDialogInternalState& s) {
    BreadcrumbConfig c;
    c.items = split_path_segments(s.state.current_dir);
    c.width = Size::flex(1.0f);
    c.height = s.style.tool_button_size;
    c.font = s.style.font;
    c.font_size = s.style.small_font_size;
    c.padding = 4.0f;
    c.overflow = BreadcrumbOverflow::Scroll;
    c.style = BreadcrumbStyle::Pills;
    c.icons = s.config.icon_provider;
    return c;
}

BreadcrumbCallbacks make_breadcrumb_callbacks(UIContext& ctx, uint32_t overlay_id) {
    UIContext* context = &ctx;
    BreadcrumbCallbacks callbacks;
    callbacks.on_segment_click = [context, overlay_id](int index, std::string_view) {
        FileDialogInternalState* s = find_file_dialog_state(*context, overlay_id);
        if (s == nullptr || s->fs == nullptr) return;
        // The clicked index is resolved against the directory current at click time, so the
        // segments on screen must match current_dir; refresh_view keeps them so after navigation.
        const std::string target = breadcrumb_target(s->state.current_dir, index);
        // Clicking the segment of the directory already shown would otherwise navigate and rebuild
        // the view for nothing.
        if (target == s->state.current_dir) return;
        s->state.navigate_to(target, *s->fs);
        // Kept as the last step because the refresh hands the breadcrumb bar a fresh set of
        // callbacks, including a replacement for this one.
        refresh_view(*context, overlay_id);
    };
    return callbacks;
}

void build_header(UIContext& ctx, ElementId parent, FileDialogInternalState& s) {
    ElementBuilder header;
    header.name("fd_header")
        .layout(LayoutDirection::Horizontal, 4.0f)
        .padding(4.0f)
        .width(Size::fill())
        .height(Size::fixed(s.config.header_height));
    header.panel_color(s.style.bar_color).interactable(true);
    const ElementId id = ctx.create(std::move(header), parent);
    // An id of 0 means the element was not created, so there is nothing to attach the children to.
    if (id == 0) return;
    // Binds the header to the content element as its move handle. This needs content_id, so
    // open_dialog_modal must have run before.
    ctx.set_trait<MoveHandleTrait>(id, MoveHandleTrait{s.content_id, {}, false});
    ElementBuilder title;
    title.name("fd_title").width(Size::flex(1.0f)).height(Size::fill()).text(title_of(s.config));
    title.text_style(text_style(s, s.style.font_size, s.style.text_color)).text_align(TextAlign::Start, TextAlign::Centre);
    ctx.create(std::move(title), id);
    // The side is the header height less the 4 units of padding above and below: a header 40 high
    // gives a button of 32.
    ElementBuilder close = make_icon_button(s, s.style.button_color, s.style.font_size, "\xC3\x97",
                                            s.config.header_height - 8.0f, "x",
                                            command_action(ctx, s.overlay_id, FileDialogCommandKind::Cancel));
    close.name("fd_close_btn");
    ctx.create(std::move(close), id);
}

// Flips the flag first, because rebuild_entries and the button colour both depend on the new
// value. No file system is passed along, so the entries are rebuilt from what the state already
// holds.
void toggle_hidden(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    s->state.show_hidden = !s->state.show_hidden;
    apply_entry_change(ctx, *s);
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(s->hidden_toggle_id)) {
        set_button_palette(*b, s->state.show_hidden ? s->style.accent_color : s->style.button_color);
        // Only colours changed, so a repaint is enough and no layout is requested.
        ctx.mark_dirty(s->hidden_toggle_id, Dirty::Paint);
    }
}

// Stores the ids of the elements that are updated later: back, forward, the breadcrumb and the
// hidden-files toggle. The up button is not changed after it is built, so its id is dropped.
void build_toolbar(UIContext& ctx, ElementId parent, FileDialogInternalState& s) {
    ElementBuilder bar;
    bar.name("fd_toolbar")
        .layout(LayoutDirection::Horizontal, 4.0f)
        .padding(4.0f)
        .width(Size::fill())
        .height(Size::fixed(s.config.toolbar_height));
    bar.panel_color(s.style.bar_color);
    const ElementId id = ctx.create(std::move(bar), parent);
    if (id == 0) return;
    const float side = s.style.tool_button_size;
    const int32_t f = s.style.font_size;
    ElementBuilder back = make_icon_button(s, s.style.button_color, f, "<", side, "arrow-left",
                                           navigate_action(ctx, s.overlay_id, &FileDialogState::go_back));
    // Back and forward start disabled; refresh_view later sets them from can_go_back and
    // can_go_forward.
    back.name("fd_back_btn").button_enabled(false);
    s.back_button_id = ctx.create(std::move(back), id);
    ElementBuilder forward = make_icon_button(s, s.style.button_color, f, ">", side, "arrow-right",
                                              navigate_action(ctx, s.overlay_id, &FileDialogState::go_forward));
    forward.name("fd_forward_btn").button_enabled(false);
    s.forward_button_id = ctx.create(std::move(forward), id);
    ElementBuilder up = make_icon_button(s, s.style.button_color, f, "^", side, "arrow-up",
                                         navigate_action(ctx, s.overlay_id, &FileDialogState::go_up));
    up.name("fd_up_btn");
    ctx.create(std::move(up), id);
    s.breadcrumb = breadcrumb_bar(ctx, id, make_breadcrumb_config(s), make_breadcrumb_callbacks(ctx, s.overlay_id));
    UIContext* context = &ctx;
    const uint32_t overlay_id = s.overlay_id;
    // The starting colour follows the same rule as toggle_hidden, so a dialog opened with hidden
    // files shown has the accent colour from the start.
    ElementBuilder hidden = make_icon_button(s, s.state.show_hidden ? s.style.accent_color : s.style.button_color,
                                             s.style.small_font_size, ".*", side, "eye",
                                             [context, overlay_id] { toggle_hidden(*context, overlay_id); });
    hidden.name("fd_toggle_hidden");
    s.hidden_toggle_id = ctx.create(std::move(hidden), id);
}

// A button of the small font whose label starts at its left edge.
ButtonTrait start_aligned_button(const FileDialogInternalState& s, glm::vec4 base, const std::string& label,
                                 glm::vec4 text_color) {
    ButtonTrait b;
    set_button_palette(b, base);
    b.label = label;
    b.label_style = text_style(s, s.style.small_font_size, text_color);
    b.h_align = TextAlign::Start;
    b.label_offset = {6.0f, 0.0f};
    return b;
}

// The click handler holds its own copy of the path, so it does not depend on the list of items the
// caller loops over.
void create_sidebar_item(UIContext& ctx, ElementId parent, const FileDialogInternalState& s, const std::string& label,
                         const std::string& path) {
    ButtonTrait b = start_aligned_button(s, s.style.surface_color, label, s.style.text_color);
    UIContext* context = &ctx;
    const uint32_t overlay_id = s.overlay_id;
    b.on_click = [context, overlay_id, path] {
        FileDialogInternalState* st = find_file_dialog_state(*context, overlay_id);
        if (st == nullptr || st->fs == nullptr) return;
        st->state.navigate_to(path, *st->fs);
        refresh_view(*context, overlay_id);
    };
    ElementBuilder e;
    e.width(Size::fill()).height(Size::fixed(s.style.row_height));
    e.corner_radius(s.style.corner_radius_sm)
        .layout(LayoutDirection::Horizontal)
        .padding(glm::vec4{6.0f, 0.0f, 0.0f, 0.0f})
        .interactable(true);
    e.button(std::move(b));
    ctx.create(std::move(e), parent);
}

// Flips one section's flag and then rebuilds the whole sidebar, as add_section reads the flags
// only while building. The old children go first, or the sections would appear twice. The
// arguments arrive by value, so the body does not need the captures of the callback that called
// it, whose element is among those destroyed.
void toggle_section(UIContext& ctx, uint32_t overlay_id, bool quick_access) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    bool& flag = quick_access ? s->quick_access_expanded : s->bookmarks_expanded;
    flag = !flag;
    ctx.destroy_children(s->sidebar_id);
    build_sidebar_content(ctx, overlay_id);
}

// The quick_access argument chooses which expanded flag the section reads and which one its toggle
// flips; both uses must agree, or a click would open or close the other section.
void add_section(UIContext& ctx, uint32_t overlay_id, const char* title, bool quick_access,
                 std::vector<std::pair<std::string, std::string>> items) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    CollapsibleSectionConfig config;
    config.title = title;
    config.gap = 2.0f;
    config.expanded_glyph = "\xE2\x96\xBC ";
    config.collapsed_glyph = "\xE2\x96\xB6 ";
    CollapsibleSectionCallbacks callbacks;
    UIContext* context = &ctx;
    callbacks.on_toggle = [context, overlay_id, quick_access] { toggle_section(*context, overlay_id, quick_access); };
    const bool expanded = quick_access ? s->quick_access_expanded : s->bookmarks_expanded;
    const ElementId sidebar = s->sidebar_id;
    // Takes ownership of the items, so the list lives as long as this callback does and not just
    // until add_section returns.
    auto children = [context, overlay_id, items = std::move(items)] {
        FileDialogInternalState* st = find_file_dialog_state(*context, overlay_id);
        if (st == nullptr) return;
        // The items go under whatever parent is the default while the section runs this callback,
        // not directly under the sidebar.
        const ElementId parent = context->default_parent();
        for (const auto& [label, path] : items) create_sidebar_item(*context, parent, *st, label, path);
    };
    collapsible_section(ctx, sidebar, config, expanded, std::move(children), std::move(callbacks));
}

// A click on the current sort column reverses the direction, and another column starts ascending.
// From Name ascending, a click on Name gives Name descending, and a click on Size then gives Size
// ascending.
void sort_by(UIContext& ctx, uint32_t overlay_id, FileDialogSortColumn column) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    if (s->state.sort_column == column) {
        s->state.sort_ascending = !s->state.sort_ascending;
    } else {
        s->state.sort_column = column;
        s->state.sort_ascending = true;
    }
    apply_entry_change(ctx, *s);
}

// Carries a drag in the column header over to the file rows. The pane argument is the element id
// of a header cell, compared with the ids stored by build_column_header.
void resize_columns(UIContext& ctx, uint32_t overlay_id, unsigned pane, float size) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    // Without a file list there are no rows to adjust, and the call ends before a new width is
    // stored.
    if (s == nullptr || !s->file_list) return;
    if (pane == s->size_header_id) {
        s->live_size_width = size;
    } else if (pane == s->date_header_id) {
        s->live_date_width = size;
    } else {
        // Only Size and Date have a stored width; the Name column is flexible and takes what is
        // left.
        return;
    }
    for (const RowSlot& slot : s->file_list->pool()) {
        Element* row = ctx.find_element(slot.id);
        // Cells 2 and 3 are read below, so a row with fewer than four children is skipped.
        // Changing the order of the cells in a row means changing these indices too.
        if (row == nullptr || row->children.size() < 4) continue;
        if (Element* cell = ctx.element_at(row->children[2])) cell->width = Size::fixed(s->live_size_width);
        if (Element* cell = ctx.element_at(row->children[3])) cell->width = Size::fixed(s->live_date_width);
        ctx.mark_dirty(slot.id, Dirty::Layout);
    }
    // Comes after the live widths are stored, so anything that reads them during the rebind sees
    // the new values.
    s->file_list->rebind_all();
}

void build_column_header(UIContext& ctx, ElementId parent, FileDialogInternalState& s) {
    ElementBuilder header;
    header.name("fd_column_header")
        .layout(LayoutDirection::Horizontal)
        .width(Size::fill())
        .height(Size::fixed(s.config.column_header_height));
    const ElementId id = ctx.create(std::move(header), parent);
    if (id == 0) return;
    ElementBuilder spacer;
    // Placed beside the splitter and not inside it, so this gap keeps its width of 28 while the
    // columns are dragged.
    spacer.width(Size::fixed(28.0f)).height(Size::fill()).panel_color(s.style.bar_color);
    ctx.create(std::move(spacer), id);
    SplitterTrait splitter;
    splitter.handle_thickness = 4;
    splitter.grab_padding = 5.0f;
    splitter.handle_color = {1.0f, 1.0f, 1.0f, 0.15f};
    splitter.handle_hover_color = {1.0f, 1.0f, 1.0f, 0.4f};
    splitter.handle_active_color = {0.4f, 0.7f, 1.0f, 0.6f};
    ElementBuilder split;
    split.name("fd_column_split")
        .layout(LayoutDirection::Horizontal)
        .width(Size::flex(1.0f))
        .height(Size::fill())
        .splitter(std::move(splitter));
    const ElementId split_id = ctx.create(std::move(split), id);
    if (split_id == 0) return;
    UIContext* context = &ctx;
    const uint32_t overlay_id = s.overlay_id;
    // This helper captures by reference and is used only within this function, but the click
    // handler inside it copies the context pointer, overlay id and column, because it runs long
    // after the function has returned.
    const auto cell = [&](const char* caption, Size width, FileDialogSortColumn column) {
        ButtonTrait b = start_aligned_button(s, s.style.bar_color, caption, s.style.secondary_text_color);
        b.on_click = [context, overlay_id, column] { sort_by(*context, overlay_id, column); };
        ElementBuilder e;
        e.name(std::string("fd_header_") + caption)
            .width(width)
            .height(Size::fill())
            .layout(LayoutDirection::Horizontal);
        e.padding(glm::vec4{6.0f, 0.0f, 0.0f, 0.0f}).interactable(true).button(std::move(b));
        return ctx.create(std::move(e), split_id);
    };
    // The creation order sets the order on screen, Name, Size, Date, and has to match the row
    // cells that resize_columns adjusts.
    const ElementId name_cell = cell("Name", Size::flex(1.0f), FileDialogSortColumn::Name);
    s.size_header_id = cell("Size", Size::fixed(s.live_size_width), FileDialogSortColumn::Size);
    s.date_header_id = cell("Date", Size::fixed(s.live_date_width), FileDialogSortColumn::Date);
    // Set up after the cells exist because the tables are keyed by their ids. Name absorbs the
    // leftover width, while Size and Date start at the live widths that the rows share.
    if (SplitterTrait* t = ctx.try_trait<SplitterTrait>(split_id)) {
        t->flex_absorber = name_cell;
        t->size_overrides[name_cell] = 0.0f;
        t->size_overrides[s.size_header_id] = s.live_size_width;
        t->size_overrides[s.date_header_id] = s.live_date_width;
        // Size can be dragged between 40 and 300 and Date between 60 and 300, so neither column
        // can be shrunk away.
        t->pane_limits[s.size_header_id] = {40.0f, 300.0f};
        t->pane_limits[s.date_header_id] = {60.0f, 300.0f};
        t->on_resize = [context, overlay_id](unsigned pane, float size, const SplitterTrait::SplitterResizeInfo&) {
            resize_columns(*context, overlay_id, pane, size);
        };
    }
}

// The flexible height lets this part take what the header, toolbar and footer leave over. It
// creates the frames for sidebar and list only; items and rows are added by other code.
void build_main_area(UIContext& ctx, ElementId parent, FileDialogInternalState& s) {
    ElementBuilder area;
    area.name("fd_main_area").width(Size::fill()).height(Size::flex(1.0f));
    const ElementId id = ctx.create(std::move(area), parent);
    if (id == 0) return;
    // The sidebar starts at its configured width and is limited to the range from 80 to 480.
    const SplitPaneResult split = split_two_panes(ctx, id, s.config.sidebar_width, 80.0f, 480.0f);
    if (split.container == 0 || split.panes.size() < 2) return;
    if (SplitterTrait* t = ctx.try_trait<SplitterTrait>(split.container)) {
        // Gives the file pane a lower limit of 200, so widening the sidebar cannot squeeze it out.
        t->pane_limits[split.panes[1]] = {200.0f, -1.0f};
    }
    ElementBuilder sidebar;
    sidebar.name("fd_sidebar")
        .layout(LayoutDirection::Vertical, 8.0f)
        .padding(4.0f)
        .width(Size::fill())
        .height(Size::fill());
    sidebar.panel_color(s.style.sidebar_color).scroll(1).clip_children(true);
    // Left empty here, because filling it needs a state lookup by overlay id;
    // build_sidebar_content does that and also rebuilds it after a toggle.
    s.sidebar_id = ctx.create(std::move(sidebar), split.panes[0]);

    ElementBuilder pane;
    pane.name("fd_file_pane").layout(LayoutDirection::Vertical).width(Size::fill()).height(Size::fill());
    const ElementId pane_id = ctx.create(std::move(pane), split.panes[1]);
    if (pane_id == 0) return;
    build_column_header(ctx, pane_id, s);
    ElementBuilder message;
    message.name("fd_list_message").width(Size::fill()).height(Size::fixed(s.style.row_height));
    message.text("").text_style(text_style(s, s.style.small_font_size, s.style.error_text_color));
    // Hidden until refresh_list_message finds a listing error to show.
    message.text_align(TextAlign::Start, TextAlign::Centre).padding(glm::vec4{6.0f, 0.0f, 0.0f, 0.0f}).visible(false);
    s.list_message_id = ctx.create(std::move(message), pane_id);
    ElementBuilder list;
    list.name("fd_file_list").width(Size::fill()).height(Size::flex(1.0f)).scroll(1).clip_children(true);
    s.file_list_id = ctx.create(std::move(list), pane_id);
    if (ScrollTrait* scroll = ctx.try_trait<ScrollTrait>(s.file_list_id)) {
        scroll->show_scrollbars = true;
        scroll->thickness = 6.0f;
    }
}

// A label "Images" with extension ".png" becomes "Images (*.png)"; with an empty extension the
// label is shown alone.
std::string filter_option(const FileDialogFilter& f) {
    return f.extension.empty() ? f.label : f.label + " (*" + f.extension + ")";
}

void build_footer(UIContext& ctx, ElementId parent, FileDialogInternalState& s) {
    ElementBuilder footer;
    footer.name("fd_footer")
        .layout(LayoutDirection::Vertical, 4.0f)
        .padding(glm::vec4{8.0f, 4.0f, 8.0f, 4.0f})
        .width(Size::fill());
    // The height fits the content because Save mode has a file name row above the button row and
    // the other modes do not.
    footer.height(Size::fit()).panel_color(s.style.bar_color);
    const ElementId id = ctx.create(std::move(footer), parent);
    if (id == 0) return;
    UIContext* context = &ctx;
    const uint32_t overlay_id = s.overlay_id;
    if (s.state.mode == FileDialogMode::Save) {
        ElementBuilder row;
        row.name("fd_file_name_row")
            .layout(LayoutDirection::Horizontal, 4.0f)
            .width(Size::fill())
            .height(Size::fixed(s.config.file_name_row_height));
        const ElementId row_id = ctx.create(std::move(row), id);
        create_label(ctx, row_id, "fd_file_name_label", "File name:",
                     text_style(s, s.style.font_size, s.style.secondary_text_color), Size::fit());
        ElementBuilder field;
        field.name("fd_file_name").width(Size::flex(1.0f)).height(Size::fill()).interactable(true);
        field.text_input(s.style.font, s.style.font_size).initial_text(s.state.file_name);
        // Copies the edited text into the state, so the name is there when the dialog is accepted.
        // show_file_name goes the other way, from state to field.
        field.on_change([context, overlay_id](const std::string& text) {
            if (FileDialogInternalState* st = find_file_dialog_state(*context, overlay_id)) st->state.file_name = text;
        });
        // Submitting the field posts the same Accept command as the button. The text is ignored
        // here, which relies on on_change having stored it.
        field.on_submit([context, overlay_id](const std::string&) {
            post_file_dialog_command(*context, {overlay_id, FileDialogCommandKind::Accept, {}});
        });
        s.file_name_field_id = ctx.create(std::move(field), row_id);
        if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(s.file_name_field_id)) {
            input->placeholder = "Enter filename...";
            input->placeholder_color = glm::vec4{0.5f, 0.5f, 0.5f, 0.5f};
        }
    }
    ElementBuilder row;
    row.name("fd_button_row")
        .layout(LayoutDirection::Horizontal, 4.0f)
        .width(Size::fill())
        .height(Size::fixed(s.config.button_row_height));
    const ElementId row_id = ctx.create(std::move(row), id);
    if (row_id == 0) return;
    if (!s.state.filters.empty()) {
        std::vector<std::string> options;
        // Options keep the order of the filters, so the index given to the dropdown callback can
        // be stored directly as active_filter.
        for (const FileDialogFilter& f : s.state.filters) options.push_back(filter_option(f));
        ElementBuilder dropdown;
        dropdown.name("fd_filter_dropdown").width(Size::fixed(s.config.filter_width)).height(Size::fill());
        dropdown.text_style(text_style(s, s.style.font_size, s.style.text_color)).interactable(true);
        dropdown.corner_radius(s.style.corner_radius_sm);
        dropdown.dropdown(std::move(options), s.config.active_filter, [context, overlay_id](int index, const std::string&) {
            FileDialogInternalState* st = find_file_dialog_state(*context, overlay_id);
            if (st == nullptr) return;
            st->state.active_filter = index;
            apply_entry_change(*context, *st);
        });
        s.filter_dropdown_id = ctx.create(std::move(dropdown), row_id);
        if (DropdownTrait* d = ctx.try_trait<DropdownTrait>(s.filter_dropdown_id)) {
            d->box_color = s.style.button_color;
            d->arrow_color = s.style.text_color;
        }
    }
    // Both branches add one flexible element that pushes the buttons to the right edge. In Save
    // mode it is a plain spacer, otherwise the status label, so status_label_id is set only
    // outside Save mode.
    if (s.state.mode == FileDialogMode::Save) {
        ElementBuilder spacer;
        spacer.name("fd_footer_spacer").width(Size::flex(1.0f)).height(Size::fill());
        ctx.create(std::move(spacer), row_id);
    } else {
        s.status_label_id = create_label(ctx, row_id, "fd_status_label", "",
                                         text_style(s, s.style.small_font_size, s.style.secondary_text_color),
                                         Size::flex(1.0f));
    }
    s.accept_button_id = create_text_button(ctx, row_id, "fd_accept_btn", s, accept_label_of(s.state.mode),
                                            s.style.accent_color,
                                            command_action(ctx, overlay_id, FileDialogCommandKind::Accept));
    create_text_button(ctx, row_id, "fd_cancel_btn", s, "Cancel", s.style.button_color,
                       command_action(ctx, overlay_id, FileDialogCommandKind::Cancel));
}

}  // namespace

// Adds quick access above the bookmarks and leaves out a section with no entries. It does not
// clear the sidebar itself, so a caller that rebuilds must destroy the old children first, as
// toggle_section does.
void build_sidebar_content(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr || s->sidebar_id == 0) return;
    std::vector<std::pair<std::string, std::string>> quick;
    if (s->config.show_quick_access && s->fs != nullptr) quick = quick_access_entries(s->fs->home_directory());
    // A copy, because the list is moved into the section below and the state has to keep its
    // bookmarks for the next rebuild.
    std::vector<std::pair<std::string, std::string>> marks = s->state.bookmarks;
    if (!quick.empty()) add_section(ctx, overlay_id, "Quick Access", true, std::move(quick));
    if (!marks.empty()) add_section(ctx, overlay_id, "Bookmarks", false, std::move(marks));
}

// Sizes and font come from the config where it sets them and otherwise from the theme, the
// context's own if there is one or else the default. Colours and corner radii are taken from the
// theme alone.
FileDialogStyle resolve_dialog_style(UIContext& ctx, const FileDialogConfig& config) {
    const UITheme* own = find_context_theme(ctx);
    const UITheme& t = own ? *own : default_theme();
    FileDialogStyle s;
    s.font = config.font.valid() ? config.font : t.ui_font.regular;
    s.font_size = config.font_size > 0 ? config.font_size : t.font_size_normal;
    // Two steps below the main size but at least 1: a size of 14 gives 12, and a size of 2 gives 1
    // instead of 0.
    s.small_font_size = std::max(1, s.font_size - 2);
    s.row_height = config.row_height > 0.0f ? config.row_height : t.row_height;
    // The toolbar has padding of 4 above and below, so a height of 36 leaves buttons of 28.
    s.tool_button_size = config.toolbar_height - 8.0f;
    s.corner_radius_sm = t.corner_radius_sm;
    s.corner_radius_md = t.corner_radius_md;
    s.text_color = t.color_text_primary;
    s.secondary_text_color = t.color_text_secondary;
    s.button_color = t.color_button_bg;
    s.accent_color = t.color_accent;
    s.surface_color = t.color_bg_surface;
    s.bar_color = t.color_bg_base;
    s.sidebar_color = t.color_bg_darkest;
    s.dialog_color = t.color_bg_popup;
    s.border_color = t.color_separator;
    s.selection_color = t.color_selection;
    s.even_row_color = t.color_bg_base;
    s.odd_row_color = t.color_bg_surface;
    s.error_text_color = t.color_accent_danger;
    return s;
}

// Reads the style and config from s and writes the new overlay and content ids back into it. Both
// are needed before build_dialog_content, since the callbacks made there copy the overlay id by
// value and would keep an old one.
std::pair<uint32_t, uint32_t> open_dialog_modal(UIContext& ctx, FileDialogInternalState& s) {
    ElementBuilder content;
    content.name("fd_content").width(Size::fixed(s.config.width)).height(Size::fixed(s.config.height));
    content.layout(LayoutDirection::Vertical, 4.0f)
        .padding(8.0f)
        .panel_color(s.style.dialog_color)
        .corner_radius(s.style.corner_radius_md);
    content.border(1.0f, s.style.border_color).shadow({0.0f, 8.0f}, 32.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.45f});
    content.clip_children(true);
    ModalConfig config;
    config.resizable = s.config.resizable;
    config.min_size = {s.config.min_width, s.config.min_height};
    config.max_size = {0.0f, 0.0f};
    // Escape cancels the dialog through its own key step, never by closing the modal.
    config.close_on_escape = false;
    const ModalIds ids = open_modal(ctx, content.build(), config, ModalCallbacks{});
    s.overlay_id = ids.overlay;
    s.content_id = ids.content;
    return {ids.overlay, ids.content};
}

// The parts are created from top to bottom, which is their order in the vertical layout. Each
// builder gets s directly, while the callbacks it sets up look the dialog up when they run. A
// content_id of 0 leaves the dialog empty.
void build_dialog_content(UIContext& ctx, FileDialogInternalState& s) {
    if (s.content_id == 0) return;
    // The builders look the dialog up by id; it is not on the stack yet.
    UIParentScope scope(ctx, s.content_id);
    build_header(ctx, s.content_id, s);
    build_toolbar(ctx, s.content_id, s);
    build_main_area(ctx, s.content_id, s);
    build_footer(ctx, s.content_id, s);
}

// Brings everything that depends on the current directory up to date: file rows, breadcrumb,
// history buttons and error message. It reads the state only, so navigation must be finished
// before the call.
void refresh_view(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    refresh_file_list(*s);
    if (s->breadcrumb.bar != 0) {
        rebuild_breadcrumb_segments(ctx, s->breadcrumb, make_breadcrumb_config(*s),
                                    make_breadcrumb_callbacks(ctx, overlay_id));
    }
    // Looked up again after the breadcrumb rebuild, so the steps below do not rely on a pointer
    // taken before it.
    s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    // Accepts an id of 0 or an element without a button trait and does nothing, so a toolbar that
    // was only partly built causes no trouble.
    const auto enable = [&ctx](uint32_t id, bool on) {
        ButtonTrait* b = id != 0 ? ctx.try_trait<ButtonTrait>(id) : nullptr;
        if (b == nullptr) return;
        b->enabled = on;
        ctx.mark_dirty(id, Dirty::Paint);
    };
    enable(s->back_button_id, s->state.can_go_back());
    enable(s->forward_button_id, s->state.can_go_forward());
    // Set without comparing selections, as a new listing can make the old one meaningless.
    s->selection_changed = true;
    refresh_list_message(ctx, *s);
}

// Text and visibility both come from listing_error, so an empty error clears the text and hides
// the line.
void refresh_list_message(UIContext& ctx, FileDialogInternalState& s) {
    if (s.list_message_id == 0 || !ctx.contains(s.list_message_id)) return;
    ctx.set_label_text(s.list_message_id, s.state.listing_error);
    ctx.set_visible(s.list_message_id, !s.state.listing_error.empty());
}

// Only Save mode creates the name field; in the other modes the id is expected to be 0 and the
// call does nothing.
void show_file_name(UIContext& ctx, FileDialogInternalState& s) {
    if (s.file_name_field_id == 0) return;
    if (set_text_input_value(ctx, s.file_name_field_id, s.state.file_name)) {
        if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(s.file_name_field_id)) {
            ++input->text_stamp;
            // Puts the caret behind the last character, counted in bytes: "report.txt" gives 10.
            set_text_input_caret(ctx, s.file_name_field_id, static_cast<uint32_t>(s.state.file_name.size()));
        }
    }
}

// For changes to which entries are shown or how they are sorted within the same directory, so
// breadcrumb and history buttons are left alone. The entries must be rebuilt before the list is
// refreshed, or the list would still show the old set.
void apply_entry_change(UIContext& ctx, FileDialogInternalState& s) {
    s.state.rebuild_entries();
    refresh_file_list(s);
    s.selection_changed = true;
    (void)ctx;
}

}  // namespace ui2::internal
