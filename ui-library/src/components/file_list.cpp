/*
 * Builds the file dialog's list of entries and turns pointer and key input into selection changes,
 * folder navigation and queued dialog commands. create_file_vlist hands the list two callbacks:
 * one makes the four cells of a pooled row, the other fills them for an entry index. Both look the
 * dialog state up by overlay id on each call, while the input handlers get that state passed in.
 * Row numbers, selection and last click are all indices into state.entries, so refresh_file_list
 * has to run once the entries have changed.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "ui2/components/file_dialog.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2::internal {

namespace {

inline constexpr uint16_t kBackspace = 42;
// The walk counts the hit element itself, so it looks at that element and at most seven of its
// ancestors.
inline constexpr int kMaxRowDepth = 8;  // from a pressed cell up to its row

// What the rows are made and bound with, copied into the list's callbacks.
struct RowLook {
    FileDialogConfig config;
    FileDialogStyle style;
};

// Both names must resolve to a nonzero id. A provider that knows just one of them counts as having
// no icons, so new rows get text markers instead of a mix.
bool icons_available(IIconProvider* provider) {
    return provider != nullptr && lookup_icon(provider, "folder") != 0 && lookup_icon(provider, "file") != 0;
}

ElementId create_cell(UIContext& ctx, ElementId row, const RowLook& look, Size width, glm::vec4 color, TextAlign align,
                      glm::vec4 padding) {
    ElementBuilder cell;
    cell.width(width).height(Size::fill()).text("").padding(padding);
    const FileDialogStyle& style = look.style;
    cell.text_style(TextStyle{FontFamilyHandles{style.font}, TextFace::Regular, style.small_font_size, color});
    cell.text_align(align, TextAlign::Centre);
    return ctx.create(std::move(cell), row);
}

// Creates the cells in the order bind_row indexes them: marker, name, size, date. A change of
// order or number here needs the same change there.
void make_row(UIContext& ctx, uint32_t overlay_id, const RowLook& look, ElementId row) {
    if (Element* e = ctx.find_element(row)) e->interactable = true;
    float size_width = look.config.size_column_width;
    float date_width = look.config.date_column_width;
    // The live widths win over the configured ones, so a row the pool makes later still lines up
    // with the current columns.
    if (const FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id)) {
        size_width = s->live_size_width;
        date_width = s->live_date_width;
    }
    if (icons_available(look.config.icon_provider)) {
        const float side = static_cast<float>(look.style.small_font_size);
        IconTrait icon;
        icon.provider = look.config.icon_provider;
        icon.tint = look.style.secondary_text_color;
        icon.width = side;
        icon.height = side;
        ElementBuilder marker;
        marker.width(Size::fixed(28.0f)).height(Size::fill()).icon(std::move(icon));
        ctx.create(std::move(marker), row);
    } else {
        create_cell(ctx, row, look, Size::fixed(28.0f), look.style.secondary_text_color, TextAlign::Centre,
                    glm::vec4{0.0f});
    }
    // The name cell flexes and takes the width that the three fixed cells leave over.
    create_cell(ctx, row, look, Size::flex(1.0f), look.style.text_color, TextAlign::Start, {6.0f, 0.0f, 0.0f, 0.0f});
    create_cell(ctx, row, look, Size::fixed(size_width), look.style.secondary_text_color, TextAlign::End,
                {0.0f, 0.0f, 6.0f, 0.0f});
    create_cell(ctx, row, look, Size::fixed(date_width), look.style.secondary_text_color, TextAlign::Start,
                {6.0f, 0.0f, 0.0f, 0.0f});
}

// Copies the fill fields of a default Element over the row's, so that panel_color alone decides
// how a reused row looks.
void set_row_fill(Element& row, glm::vec4 color) {
    const Element defaults;
    row.fill_kind = defaults.fill_kind;
    row.fill_params = defaults.fill_params;
    row.fill_scale = defaults.fill_scale;
    row.fill_extra = defaults.fill_extra;
    row.fill_strength = defaults.fill_strength;
    row.fill_texture = defaults.fill_texture;
    row.panel_color = color;
    row.trait_bits |= ElementFlag::Panel;
    row.interactable = true;
}

// Fills a pooled row for the entry it now stands for. An index outside the entries returns before
// anything is touched, so the row keeps its former content.
void bind_row(UIContext& ctx, uint32_t overlay_id, const RowLook& look, int index, Element& row_ref) {
    const FileDialogInternalState* s = find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr || index < 0 || static_cast<std::size_t>(index) >= s->state.entries.size()) return;
    const bool selected =
        std::find(s->state.selection.begin(), s->state.selection.end(), index) != s->state.selection.end();
    const FileDialogStyle& style = look.style;
    // Selection colour wins over the stripes. Unselected, index 4 gets the even colour and index 5
    // the odd one.
    set_row_fill(row_ref, selected ? style.selection_color : (index % 2 == 0 ? style.even_row_color : style.odd_row_color));
    const ElementId row = row_ref.id;
    ctx.mark_dirty(row, Dirty::Paint);
    // The fixed reads of cells 0 to 3 below need all four children; a row with fewer gets its
    // background and nothing else.
    if (row_ref.children.size() < 4) return;
    ElementId cells[4];
    for (std::size_t i = 0; i < 4; ++i) cells[i] = ctx.element_at(row_ref.children[i])->id;
    const fs::DirectoryEntry& entry = s->state.entries[static_cast<std::size_t>(index)];
    const uint32_t icon_id = lookup_icon(look.config.icon_provider, entry.is_directory ? "folder" : "file");
    // The marker's kind was settled when make_row created the row, so the trait is tested here and
    // not the provider.
    if (IconTrait* icon = ctx.try_trait<IconTrait>(cells[0])) {
        // A provider that stopped knowing a name leaves the cell blank.
        icon->provider = look.config.icon_provider;
        icon->icon_id = static_cast<int32_t>(icon_id);
        icon->tint = look.style.secondary_text_color;
        ctx.mark_dirty(cells[0], Dirty::Paint);
    } else {
        ctx.set_label_text(cells[0], entry.is_directory ? "[D]" : "[F]");
    }
    ctx.set_label_text(cells[1], entry.name);
    ctx.set_label_text(cells[2], format_file_size(entry.size, entry.is_directory));
    ctx.set_label_text(cells[3], format_file_date(entry.modified));
}

// The entry of the pooled row the element belongs to; -1 when none.
int pressed_entry(UIContext& ctx, const FileDialogInternalState& s, ElementId hit) {
    ElementId id = hit;
    for (int depth = 0; id != 0 && depth < kMaxRowDepth; ++depth) {
        // Compares the element with each pooled row before climbing to its parent, so a press on a
        // cell ends at the row around it. Slots bound to no entry are passed over.
        for (const RowSlot& slot : s.file_list->pool()) {
            if (slot.id != 0 && slot.id == id && slot.bound >= 0) return slot.bound;
        }
        // Reaching the list's own element means the press landed inside the list but on no bound
        // row.
        if (id == s.file_list_id) return -1;
        const Element* parent = ctx.parent_of(id);
        id = parent != nullptr ? parent->id : 0;
    }
    return -1;
}

void open_directory(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s, const fs::DirectoryEntry& entry) {
    if (s.fs == nullptr) return;
    s.state.navigate_to(join_path(s.state.current_dir, entry), *s.fs);
    refresh_view(ctx, overlay_id);
}

// Replaces the whole selection by this one index. The selection changes even without a list; the
// rebind then moves the highlight from the old row to the new one.
void move_cursor(FileDialogInternalState& s, int32_t index) {
    s.state.selection.assign(1, index);
    s.selection_changed = true;
    if (s.file_list) {
        s.file_list->scroll_to_index(index, ScrollAlign::Nearest);
        s.file_list->rebind_all();
    }
}

// The focused name field takes these keys itself.
bool text_field_focused(UIContext& ctx, const InputState& state) {
    // Holds for whichever element with a text input has the focus, not for one particular field.
    return state.focused_element != 0 && ctx.has_trait<TextInputTrait>(state.focused_element);
}

}  // namespace

void create_file_vlist(UIContext& ctx, FileDialogInternalState& s) {
    // The old list goes first, so when the list's element is gone file_list stays null, which the
    // other functions here test for.
    s.file_list.reset();
    if (s.file_list_id == 0 || !ctx.contains(s.file_list_id)) return;
    VirtualListConfig c;
    c.item_count = static_cast<int32_t>(s.state.entries.size());
    c.item_height = s.style.row_height;
    c.spacing = 0.0f;
    c.overscan = 4;
    c.height_mode = ItemHeights::Fixed;
    c.anchor_scroll = 1;
    c.row_direction = RowCells::SideBySide;
    c.column_spacing = 0.0f;
    c.measure_timeout = 2.0f;
    s.file_list = std::make_unique<VirtualList>(ctx, s.file_list_id, c);
    // Both callbacks keep their own copy of this look. Later changes to s.config or s.style reach
    // the rows only when the list is created again.
    RowLook look{s.config, s.style};
    UIContext* context = &ctx;
    const uint32_t overlay_id = s.overlay_id;
    s.file_list->set_create_func(
        [overlay_id, look](UIContext& c2, uint32_t row) { make_row(c2, overlay_id, look, row); });
    // The bind callback is given no context, so it holds a pointer to it; the context has to
    // outlive the list.
    s.file_list->set_bind_func(
        [context, overlay_id, look](int index, Element& row) { bind_row(*context, overlay_id, look, index, row); });
}

void refresh_file_list(FileDialogInternalState& s) {
    if (s.file_list) {
        s.file_list->set_item_count(static_cast<int>(s.state.entries.size()));
        s.file_list->rebind_all();
    }
    // An index may now stand for another entry, so the last click is forgotten. -1 equals no valid
    // index, which makes the next press a first click.
    s.last_click_index = -1;
    s.last_click_name.clear();
}

void handle_file_list_clicks(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s, const InputState& state,
                             const input::IUIInputSource& source) {
    if (!state.pointer_pressed || !s.file_list || s.file_list->pool().empty()) return;
    const int index = pressed_entry(ctx, s, state.hit_element);
    if (index < 0 || static_cast<std::size_t>(index) >= s.state.entries.size()) return;
    // A copy, because opening a folder changes the state that the entry lives in.
    const fs::DirectoryEntry entry = s.state.entries[static_cast<std::size_t>(index)];
    // The name is compared as well as the index, so two quick presses on the same row count as one
    // double click only while it shows the same entry.
    const bool double_click = index == s.last_click_index && entry.name == s.last_click_name &&
                              s.since_last_click < s.config.double_click_time;
    s.since_last_click = 0.0f;
    if (double_click) {
        if (entry.is_directory) {
            open_directory(ctx, overlay_id, s, entry);
        } else if (s.state.mode == FileDialogMode::Open) {
            s.state.select(index, false, false);
            s.selection_changed = true;
            s.file_list->rebind_all();
            enqueue_file_dialog_command(ctx, {overlay_id, FileDialogCommandKind::Accept, {}});
        }
        return;
    }
    s.state.select(index, source.ctrl_down(), source.shift_down());
    s.last_click_index = index;
    s.last_click_name = entry.name;
    s.selection_changed = true;
    if (s.state.mode == FileDialogMode::Save && !entry.is_directory) {
        s.state.file_name = entry.name;
        show_file_name(ctx, s);
    }
    s.file_list->rebind_all();
}

void handle_file_list_keys(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s, const InputState& state,
                           const input::IUIInputSource& source) {
    if (top_modal(ctx) != overlay_id) return;
    const bool field_keys = text_field_focused(ctx, state);
    const int32_t count = static_cast<int32_t>(s.state.entries.size());
    if (count > 0 && !field_keys) {
        // The entry last in the selection serves as cursor, and -1 stands for none. Down then
        // gives 0, while Up does nothing.
        const int32_t cursor = s.state.selection.empty() ? -1 : s.state.selection.back();
        int32_t target = -2;
        if (source.key_pressed(input::Key::Down) || source.key_repeated(input::Key::Down)) {
            target = std::min(cursor + 1, count - 1);
        }
        if ((source.key_pressed(input::Key::Up) || source.key_repeated(input::Key::Up)) && cursor >= 0) {
            target = std::max(cursor - 1, 0);
        }
        // The -2 start value means no arrow key was used. The clamp also covers a cursor past the
        // end: with 3 entries and cursor 7, Up gives 6, which becomes 2.
        if (target >= 0) move_cursor(s, std::min(target, count - 1));
    }
    if (!field_keys && source.key_pressed(input::Key::Return)) {
        // Return looks at the first selected index, not the last. A folder there is opened, except
        // in SelectFolder mode, where Return accepts.
        const std::vector<int32_t>& sel = s.state.selection;
        if (!sel.empty() && sel.front() >= 0 && sel.front() < count &&
            s.state.entries[static_cast<std::size_t>(sel.front())].is_directory &&
            s.state.mode != FileDialogMode::SelectFolder) {
            const fs::DirectoryEntry entry = s.state.entries[static_cast<std::size_t>(sel.front())];
            open_directory(ctx, overlay_id, s, entry);
            return;
        }
        enqueue_file_dialog_command(ctx, {overlay_id, FileDialogCommandKind::Accept, {}});
    }
    if (!field_keys && source.key_pressed(kBackspace) && s.fs != nullptr) {
        s.state.go_up(*s.fs);
        refresh_view(ctx, overlay_id);
        return;
    }
    // Unlike the keys above, Escape is obeyed while a text field has the focus.
    if (state.escape_pressed) enqueue_file_dialog_command(ctx, {overlay_id, FileDialogCommandKind::Cancel, {}});
}

}  // namespace ui2::internal
