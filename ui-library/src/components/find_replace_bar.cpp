/*
 * Puts a find and replace bar on a text input: it paints the matches of a query into the target,
 * steps through them and replaces them. The bar's FindBarState holds the search model and a set of
 * requests. Key filters and several buttons merely leave requests there, because they have no
 * UIInput to move focus with; update carries them out and then calls sync, while handle_keys does
 * most of its actions directly. The search has to be synced with the target's text and revision
 * before its matches are used as offsets, and replacements reach the target through
 * apply_target_text.
 */
#include "ui2/components/find_replace_bar.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {
namespace {

namespace Scan {
inline constexpr uint16_t F = 9;
inline constexpr uint16_t H = 11;
}  // namespace Scan
using input::Key::Escape;
using input::Key::F3;
using input::Key::KeypadEnter;
using input::Key::Return;

// Bit flags. A test with == kCtrl asks for Ctrl alone, so Ctrl+Shift, which is 3, fails it; a test
// with & kCtrl accepts further modifiers.
constexpr uint8_t kCtrl = 1, kShift = 2, kAlt = 4;
constexpr float kReplaceRowHeight = 30.0f;
constexpr const char* kMinusSign = "\xE2\x88\x92";

FindBarState* bar_state(UIContext& ctx, ElementId bar) { return find_component<FindBarState>(ctx, bar); }

// The target's text, with its cached copy made current.
const std::string* target_text(UIContext& ctx, ElementId target) {
    // The returned pointer leads into the target's own buffer, so it must not be used after an
    // edit of that buffer. Null means the element has no text input.
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(target);
    return input ? &input->buffer.text() : nullptr;
}

uint64_t target_revision(UIContext& ctx, ElementId target) {
    const TextInputTrait* input = ctx.try_trait<TextInputTrait>(target);
    return input ? input->buffer.revision : 0;
}

// Empties the whole span list of the target, not just spans known to come from this bar. A repaint
// is asked for only when there was something to remove.
void clear_highlights(UIContext& ctx, ElementId target) {
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(target)) {
        if (!input->background_spans.empty()) {
            input->background_spans.clear();
            ctx.mark_dirty(target, Dirty::Paint);
        }
    }
}

// The selection of an input: the live one while it is being edited.
TextInputSelection selection_of(UIContext& ctx, UIInput& ui, ElementId id) {
    const TextEditHandler& edit = ui.text_edit_handler();
    // The last two members are plain zeros here; open_find reads only the anchor and the caret.
    if (edit.active && edit.element == id) return {edit.anchor, edit.caret, 0.0f, 0.0f};
    return text_input_selection(ctx, id);
}

// Mirrors a text into a field without its edit path: no change callback,
// and the field's undo history is dropped.
void show_field_text(UIContext& ctx, ElementId id, std::string_view text) {
    if (set_text_input_value(ctx, id, text)) ctx.mark_dirty(id, Dirty::Layout);
}

void focus_all_of(UIContext& ctx, UIInput& ui, ElementId field) {
    const std::string* text = target_text(ctx, field);
    // Selects from 0 to the string's size, which counts bytes and not characters.
    ui.focus_text(ctx, field, 0, text ? static_cast<int32_t>(text->size()) : 0);
}

// Only records the wish. The revision is kept so that update can drop the request if the target
// was edited in between; the replacement text is read when the request is carried out.
void request_replace(UIContext& ctx, FindBarState& s, ElementId target, ReplaceKind kind) {
    if (!s.replace_enabled || !ctx.has_trait<TextInputTrait>(target)) return;
    s.replace_kind = kind;
    s.replace_requested = true;
    s.replace_revision = target_revision(ctx, target);
}

// Only Shift matters here, so Ctrl+Shift also steps backwards.
MatchStep step_for(uint8_t modifiers) { return (modifiers & kShift) ? MatchStep::Previous : MatchStep::Next; }

// Writes a whole new text into the target as one undoable edit, takes it
// into the search and tells the target's owner.
void apply_target_text(UIContext& ctx, ElementId bar, ElementId target, const std::string& text, int32_t position,
                       bool select) {
    if (!ctx.has_trait<TextInputTrait>(target)) return;
    // A false result ends the work here: the search is left alone and the owner is not called.
    if (!set_text_input_value_undoable(ctx, target, text, 0)) return;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(target);
    if (FindBarState* s = bar_state(ctx, bar)) {
        // The search takes what the buffer really holds, which may differ from the text passed in.
        // The owner's callback below runs only if the two are equal.
        s->search.sync_text(input->buffer.text(), input->buffer.revision);
        if (select) s->search.select_from(position);
        s->highlights_synced = false;
    }
    ctx.mark_dirty(target, Dirty::Layout);
    if (input->buffer.text() != text || !input->on_change) return;
    // The copy keeps the function alive while it runs, even if the owner replaces the callback or
    // removes the target from inside it.
    const auto on_change = input->on_change;
    on_change(text);
}

// ---------------------------------------------------------------- building

struct BarBuilder {
    // Borrowed references, so the builder is good only during construction. The button callback
    // therefore captures the context pointer and the bar id, not the builder.
    UIContext& ctx;
    const FindReplaceConfig& config;
    ElementId bar = 0;

    ElementId row(ElementId parent) const {
        ElementBuilder b;
        // Rows share the bar's fixed height by flex, so room for another row comes from
        // refresh_bar changing the bar's height.
        b.width(Size::fill(1.0f)).height(Size::flex(1.0f)).layout(LayoutDirection::Horizontal, 4.0f);
        return ctx.create(std::move(b), parent);
    }

    ElementId field(ElementId parent, std::string name, std::string placeholder,
                    std::function<void(const std::string&)> on_change) const {
        ElementBuilder b;
        b.name(std::move(name)).width(Size::flex(1.0f)).height(Size::fill(1.0f));
        b.text_input(config.font, config.font_size).text_color(config.text_color).text_align(TextAlign::Start, TextAlign::Centre);
        if (on_change) b.on_change(std::move(on_change));
        // Has to come after the text_input call above, which sets up the record dereferenced here.
        TextInputTrait& input = *b.text_input_;
        input.placeholder = std::move(placeholder);
        input.padding = 6.0f;
        input.focused_visual = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, config.button_color};
        input.normal_visual = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, config.background_color};
        return ctx.create(std::move(b), parent);
    }

    ElementId button(ElementId parent, std::string name, std::string label, std::string tooltip,
                     std::function<void(FindBarState&)> action) const {
        ButtonTrait record;
        const auto fill = [](glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; };
        record.normal = fill(config.button_color);
        record.hovered = fill(config.button_active_color);
        record.pressed = fill(config.button_active_color);
        record.disabled = fill(config.button_color);
        record.label = std::move(label);
        record.label_style.family.regular = config.font;
        record.label_style.size = config.font_size;
        record.label_style.color = config.text_color;
        UIContext* context = &ctx;
        // The state is looked up at click time. While the buttons are built it is still a local
        // object of find_replace_bar, so a pointer to it would dangle later. Once the state is
        // gone a click does nothing.
        record.on_click = [context, bar = bar, action = std::move(action)] {
            if (FindBarState* s = bar_state(*context, bar)) action(*s);
        };
        ElementBuilder b;
        b.name(std::move(name)).width(Size::fixed(28.0f)).height(Size::fill(1.0f));
        b.button(std::move(record)).tooltip(std::move(tooltip));
        return ctx.create(std::move(b), parent);
    }
};

// The query change of the find field: the current match stays at or after
// the place the search was at.
void change_query(UIContext& ctx, ElementId bar, const std::string& query) {
    FindBarState* s = bar_state(ctx, bar);
    if (!s) return;
    // Read before set_query, which works on the same matches. If the match at 40 is current, the
    // new query starts from 40; without a match the lower end of the saved selection counts, so
    // anchor 12 and caret 7 give 7.
    const int32_t from = s->search.count() > 0 ? s->search.current_match().start
                                               : std::min(s->saved_anchor, s->saved_caret);
    s->search.set_query(query, s->search.search_options());
    s->search.select_from(from);
}

// Keys of the find and replace fields, turned into requests.
bool field_key_filter(UIContext& ctx, ElementId bar, ElementId target, bool replace_field,
                      const input::IUIInputSource& keys) {
    // Returning true tells the field that the key has been used up. The checks run in order, so
    // one call leaves at most one kind of request.
    FindBarState* s = bar_state(ctx, bar);
    if (!s) return false;
    if (keys.key_pressed(Scan::F) && keys.key_event_modifiers(Scan::F) == kCtrl) {
        s->find_requested = true;
        return true;
    }
    if (keys.key_pressed(Scan::H) && keys.key_event_modifiers(Scan::H) == kCtrl) {
        s->toggle_requested = true;
        return true;
    }
    if (keys.key_pressed(Escape)) {
        s->close_requested = true;
        return true;
    }
    const bool enter = keys.key_pressed(Return) || keys.key_pressed(KeypadEnter);
    if (enter) {
        // The modifiers belong to the key that was pressed; if both Enter keys are down, Return
        // decides.
        const uint8_t mods = keys.key_event_modifiers(keys.key_pressed(Return) ? Return : KeypadEnter);
        // With the replace row in use, Enter in the replace field replaces, whereas the find field
        // needs Ctrl as well. Shift+Enter in the find field falls through to a backward step.
        // handle_keys follows the same rule, so change both together.
        if (s->replace_row_shown && s->replace_enabled && (replace_field || (mods & kCtrl))) {
            const bool all = (mods & kCtrl) && (mods & kAlt);
            request_replace(ctx, *s, target, all ? ReplaceKind::All : ReplaceKind::Current);
        } else {
            s->navigate_request = step_for(mods);
        }
        return true;
    }
    if (keys.key_pressed(F3)) {
        s->navigate_request = step_for(keys.key_event_modifiers(F3));
        return true;
    }
    return false;
}

using KeyFilter = std::function<bool(const input::IUIInputSource&, GapBuffer&, int&)>;

// F3 in the target steps through the matches; every other key goes to the
// target's own filter.
KeyFilter chain_target_filter(UIContext& ctx, ElementId bar, KeyFilter previous) {
    UIContext* context = &ctx;
    return [context, bar, previous = std::move(previous)](const input::IUIInputSource& keys, GapBuffer& buffer,
                                                          int& caret) {
        // Without a state or a query F3 is not taken, and the target's earlier filter sees it like
        // other keys.
        FindBarState* s = bar_state(*context, bar);
        if (s && s->search.has_query() && keys.key_pressed(F3)) {
            s->navigate_request = step_for(keys.key_event_modifiers(F3));
            return true;
        }
        return previous ? previous(keys, buffer, caret) : false;
    };
}

void toggle_option(FindBarState& s, bool TextSearchOptions::*option) {
    // Works on copies of the options and the query, because set_query changes the model they are
    // read from. The member pointer lets both option buttons share this code.
    TextSearchOptions options = s.search.search_options();
    options.*option = !(options.*option);
    const std::string query = s.search.query_text();
    s.search.set_query(query, std::move(options));
}

// The three rows and their controls; the ids the state keeps go into ids.
void build_controls(UIContext& ctx, const BarBuilder& make, FindReplaceBar& handle, FindBarState& ids) {
    // Bar and target must already be set in the handle; the field and counter ids are filled in
    // here. The state passed as ids is not registered yet, so callbacks must not capture a
    // reference to it.
    const ElementId bar = handle.bar;
    const ElementId target = handle.target;
    UIContext* context = &ctx;

    const ElementId find_row = make.row(bar);
    handle.find_input = make.field(find_row, "find_input", "Find",
                                   [context, bar](const std::string& query) { change_query(*context, bar, query); });
    make.button(find_row, "find_close_btn", "\xC3\x97", "Close (Escape)",
                [](FindBarState& s) { s.close_requested = true; });
    // Unlike the close button this one acts at once, since showing the row needs no UIInput.
    ids.toggle_button = make.button(find_row, "find_replace_toggle", "+", "Toggle replace (Ctrl+H)",
                                    [context, bar](FindBarState& s) {
                                        if (!s.replace_enabled) return;
                                        s.replace_row_shown = !s.replace_row_shown;
                                        refresh_bar(*context, bar, s);
                                    });
    // The toggle was created last in its row and is moved to the front, giving toggle, field,
    // close.
    ctx.move_child(find_row, ids.toggle_button, 0);

    ids.replace_row = make.row(bar);
    handle.replace_input = make.field(ids.replace_row, "find_replace_input", "Replace", {});
    ids.replace_button = make.button(ids.replace_row, "find_replace_current_btn", "Replace",
                                     "Replace (Enter / Ctrl+Enter)", [context, target](FindBarState& s) {
                                         request_replace(*context, s, target, ReplaceKind::Current);
                                     });
    ids.replace_all_button = make.button(ids.replace_row, "find_replace_all_btn", "Replace all",
                                         "Replace all (Ctrl+Alt+Enter)", [context, target](FindBarState& s) {
                                             request_replace(*context, s, target, ReplaceKind::All);
                                         });
    // BarBuilder::button makes square-ish buttons 28 wide; these two carry words and get their own
    // widths afterwards.
    for (const auto& [id, width] : {std::pair{ids.replace_button, 64.0f}, std::pair{ids.replace_all_button, 80.0f}}) {
        if (Element* e = ctx.find_element(id)) e->width = Size::fixed(width);
    }
    ctx.set_active(ids.replace_row, false);

    const ElementId options_row = make.row(bar);
    ids.case_button = make.button(options_row, "find_case_btn", "Aa", "Match case",
                                  [](FindBarState& s) { toggle_option(s, &TextSearchOptions::match_case); });
    ids.word_button = make.button(options_row, "find_word_btn", "ab", "Match whole word",
                                  [](FindBarState& s) { toggle_option(s, &TextSearchOptions::whole_word); });
    ElementBuilder counter;
    counter.name("find_match_count").width(Size::flex(1.0f)).height(Size::fill(1.0f));
    TextStyle style;
    style.family.regular = make.config.font;
    style.size = make.config.font_size;
    style.color = make.config.text_color;
    counter.text("").text_style(style).text_align(TextAlign::End, TextAlign::Centre);
    handle.match_count = ctx.create(std::move(counter), options_row);
    make.button(options_row, "find_prev_btn", "\xE2\x86\x91", "Previous (Shift+Enter / Shift+F3)",
                [](FindBarState& s) { s.navigate_request = MatchStep::Previous; });
    make.button(options_row, "find_next_btn", "\xE2\x86\x93", "Next (Enter / F3)",
                [](FindBarState& s) { s.navigate_request = MatchStep::Next; });
}

void install_key_filters(UIContext& ctx, const FindReplaceBar& handle) {
    UIContext* context = &ctx;
    for (const auto& [field, replace_field] : {std::pair{handle.find_input, false}, std::pair{handle.replace_input, true}}) {
        TextInputTrait* input = ctx.try_trait<TextInputTrait>(field);
        if (!input) continue;
        // The init captures give the lambda ordinary variables; before C++20 a structured binding
        // such as replace_field could not be captured directly.
        input->key_filter = [context, bar = handle.bar, target = handle.target, replace_field = replace_field](
                                const input::IUIInputSource& keys, GapBuffer&, int&) {
            return field_key_filter(*context, bar, target, replace_field, keys);
        };
    }
    if (TextInputTrait* target = ctx.try_trait<TextInputTrait>(handle.target)) {
        // The target's own filter is moved into the new one, so it goes on working behind F3.
        target->key_filter = chain_target_filter(ctx, handle.bar, std::move(target->key_filter));
    }
}

}  // namespace

// ---------------------------------------------------------------- construction

FindReplaceBar find_replace_bar(UIContext& ctx, ElementId parent, ElementId target, const FindReplaceConfig& config) {
    ElementBuilder b;
    b.name("find_replace_bar").width(Size::fill(1.0f)).height(Size::fixed(config.height));
    b.layout(LayoutDirection::Vertical, 4.0f).padding(4.0f).panel_color(config.background_color);
    FindReplaceBar handle;
    handle.target = target;
    handle.bar = ctx.create(std::move(b), parent);
    // Without a bar element there is nothing to attach to, so an empty handle is returned and the
    // target stays untouched.
    if (handle.bar == 0) return {};

    FindBarState fresh;
    fresh.config = config;
    build_controls(ctx, BarBuilder{ctx, config, handle.bar}, handle, fresh);
    install_key_filters(ctx, handle);
    // Comes after build_controls, because that call writes the control ids into fresh and the
    // state is moved away here.
    register_component(ctx, handle.bar, std::move(fresh));

    if (Element* e = ctx.find_element(handle.bar)) {
        UIContext* context = &ctx;
        // A destroyed bar can no longer sync, so its highlights would stay in the target without
        // this callback.
        e->destroy_callbacks.push_back([context, target] { clear_highlights(*context, target); });
    }
    // The bar starts hidden; opening it, stepping with F3 or set_visible brings it up.
    ctx.set_active(handle.bar, false);
    return handle;
}

// Brings the row, the bar's height and the buttons in line with the state. sync calls it whenever
// it redraws, so the replace buttons follow the number of matches.
void refresh_bar(UIContext& ctx, ElementId bar, FindBarState& s) {
    // Two separate flags: while replacing is disabled the row is hidden but replace_row_shown is
    // kept, so the row returns once replacing is enabled again.
    const bool shown = s.replace_row_shown && s.replace_enabled;
    ctx.set_active(s.replace_row, shown);
    // With a configured height of 60 the bar is 60 high without the replace row and 90 with it.
    const float height = s.config.height + (shown ? kReplaceRowHeight : 0.0f);
    if (Element* e = ctx.find_element(bar); e && e->height != Size::fixed(height)) {
        e->height = Size::fixed(height);
        ctx.mark_dirty(bar, Dirty::Layout);
    }
    if (ButtonTrait* toggle = ctx.try_trait<ButtonTrait>(s.toggle_button)) {
        toggle->enabled = s.replace_enabled;
        ctx.set_button_text(s.toggle_button, shown ? kMinusSign : "+");
        ctx.mark_dirty(s.toggle_button, Dirty::Paint);
    }
    // Replacing needs at least one match, so the buttons are disabled for an empty result as well
    // as for a target that may not be replaced in.
    const bool can_replace = s.replace_enabled && s.search.count() > 0;
    for (ElementId id : {s.replace_button, s.replace_all_button}) {
        if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(id); button && button->enabled != can_replace) {
            button->enabled = can_replace;
            ctx.mark_dirty(id, Dirty::Paint);
        }
    }
}

// ---------------------------------------------------------------- operations

FindBarState* FindReplaceBar::state(UIContext& ctx) const { return bar_state(ctx, bar); }

void FindReplaceBar::set_replace_enabled(UIContext& ctx, bool enabled) const {
    FindBarState* s = state(ctx);
    if (!s) return;
    // Asked every frame: the same answer changes nothing and asks for no paint.
    if (s->replace_enabled == enabled && (enabled || !s->replace_requested)) return;
    s->replace_enabled = enabled;
    if (!enabled) s->replace_requested = false;
    refresh_bar(ctx, bar, *s);
}

void FindReplaceBar::reset_for_document(UIContext& ctx) const {
    FindBarState* s = state(ctx);
    if (!s) return;
    // Query and options are copied out because the model is replaced as a whole; they survive the
    // change of document while the old matches do not.
    const std::string query = s->search.query_text();
    TextSearchOptions options = s->search.search_options();
    s->search = TextSearchModel{};
    s->search.set_query(query, std::move(options));
    s->toggle_requested = false;
    s->navigate_request = MatchStep::None;
    // Saved offsets belong to the old text and would point at unrelated places in the new one.
    s->saved_anchor = s->saved_caret = 0;
    s->close_requested = false;
    s->find_requested = false;
    s->replace_requested = false;
    s->highlights_synced = false;
    // The largest value stands for no generation revealed yet, so the next update with a visible
    // bar scrolls to the current match.
    s->revealed_generation = ~uint64_t{0};
    clear_highlights(ctx, target);
}

void FindReplaceBar::sync(UIContext& ctx, const std::string& target_text) const {
    FindBarState* s = state(ctx);
    if (!s || !ctx.has_trait<TextInputTrait>(target)) return;
    // A hidden bar paints nothing. Clearing the flag makes the first sync after it is shown redraw
    // everything, even if the search has not changed.
    if (!ctx.is_effectively_active(bar)) {
        clear_highlights(ctx, target);
        s->highlights_synced = false;
        return;
    }
    s->search.sync_text(target_text, target_revision(ctx, target));
    // The generation count of the search stands for its whole visible result. If it is the one
    // last shown, the spans, counter and buttons are already right.
    if (s->highlights_synced && s->search.generation_count() == s->synced_generation) return;
    s->synced_generation = s->search.generation_count();
    s->highlights_synced = true;

    refresh_bar(ctx, bar, *s);
    show_field_text(ctx, find_input, s->search.query_text());
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(target)) {
        std::vector<ColoredSpan>& spans = input->background_spans;
        spans.clear();
        const std::vector<TextMatch>& matches = s->search.match_list();
        spans.reserve(matches.size());
        for (size_t k = 0; k < matches.size(); ++k) {
            // Exactly one span can get the current colour, the one whose position in the list
            // equals current_index.
            const bool current = static_cast<int32_t>(k) == s->search.current_index();
            spans.push_back({matches[k].start, matches[k].end,
                             current ? s->config.current_match_color : s->config.match_color});
        }
    }
    std::string counter;
    if (s->search.count() > 0) {
        // The index counts from 0 and the label from 1: index 2 of 7 matches reads "3 of 7". With
        // no query the counter stays empty.
        counter = std::to_string(s->search.current_index() + 1) + " of " + std::to_string(s->search.count());
    } else if (s->search.has_query()) {
        counter = "No results";
    }
    ctx.set_label_text(match_count, std::move(counter));
    const TextSearchOptions& options = s->search.search_options();
    for (const auto& [id, on] : {std::pair{s->case_button, options.match_case}, std::pair{s->word_button, options.whole_word}}) {
        if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(id)) {
            // The active colour on the button's normal look is what shows that an option is
            // switched on.
            button->normal.color = on ? s->config.button_active_color : s->config.button_color;
            ctx.mark_dirty(id, Dirty::Paint);
        }
    }
    ctx.mark_dirty(target, Dirty::Paint);
}

void FindReplaceBar::navigate(UIContext& ctx, UIInput& input, bool backwards) const {
    const std::string* text = target_text(ctx, target);
    if (!text || !state(ctx)) return;
    // Comes before the step, so that the match chosen has offsets into the text as it is now.
    sync(ctx, *text);
    FindBarState* s = state(ctx);
    if (!s->search.has_query()) return;
    // Drops a request that a field's filter may have left for the same key press; update would
    // otherwise step a second time.
    s->navigate_request = MatchStep::None;
    if (backwards) {
        s->search.select_previous();
    } else {
        s->search.select_next();
    }
    const TextMatch m = s->search.current_match();
    // With the focus in the target the match becomes its selection. From the bar the target is
    // only scrolled, so the focus stays in the field being typed in.
    if (input.focused_element() == target && s->search.count() > 0) {
        input.focus_text(ctx, target, m.start, m.end);
    } else {
        input.reveal_text_position(ctx, target, m.end);
    }
}

void FindReplaceBar::open_find(UIContext& ctx, UIInput& input) const {
    FindBarState* s = state(ctx);
    const std::string* text = target_text(ctx, target);
    if (!s || !text || !ctx.is_effectively_active(target)) return;
    s->find_requested = false;
    const bool target_focused = input.focused_element() == target;
    // Read before the bar is made active below, since it decides whether the current match is
    // chosen anew.
    const bool was_visible = ctx.is_effectively_active(bar);
    int32_t from = 0;
    if (target_focused) {
        const TextInputSelection sel = selection_of(ctx, input, target);
        // Saved only while the target has the focus. Ctrl+F pressed inside the bar therefore keeps
        // the earlier selection for close to return to.
        s->saved_anchor = sel.anchor;
        s->saved_caret = sel.caret;
        const auto length = static_cast<int32_t>(text->size());
        // Anchor and caret may come in either order. Anchor 12 and caret 7 give lo 7 and hi 12, a
        // selection of 5 bytes.
        const int32_t lo = std::clamp(std::min(sel.anchor, sel.caret), 0, length);
        const int32_t hi = std::clamp(std::max(sel.anchor, sel.caret), 0, length);
        const std::string_view selected = std::string_view(*text).substr(static_cast<size_t>(lo),
                                                                        static_cast<size_t>(hi - lo));
        // A selection within one line becomes the query. An empty one, or one with a line break,
        // leaves the previous query in place.
        if (lo < hi && selected.find_first_of("\r\n") == std::string_view::npos) {
            const std::string query(selected);
            show_field_text(ctx, find_input, query);
            s->search.set_query(query, s->search.search_options());
        }
        from = std::min(sel.anchor, sel.caret);
    }
    // Must come before sync, which only clears highlights while the bar is hidden.
    ctx.set_active(bar, true);
    s->highlights_synced = false;
    sync(ctx, *text);
    s = state(ctx);
    if (!s) return;
    // Opening again from within a visible bar keeps the current match. Otherwise the search starts
    // at the selection, or at 0 when the target was not focused.
    if (!was_visible || target_focused) s->search.select_from(from);
    s->revealed_generation = ~uint64_t{0};
    focus_all_of(ctx, input, find_input);
}

void FindReplaceBar::open_replace(UIContext& ctx, UIInput& input) const {
    open_find(ctx, input);
    FindBarState* s = state(ctx);
    if (!s) return;
    s->toggle_requested = false;
    // Where replacing is disabled this ends as a plain find, with the focus in the find field.
    if (!s->replace_enabled) return;
    s->replace_row_shown = true;
    // The row has to be active before the focus moves into its field.
    refresh_bar(ctx, bar, *s);
    focus_all_of(ctx, input, replace_input);
}

void FindReplaceBar::close(UIContext& ctx, UIInput& input) const {
    FindBarState* s = state(ctx);
    if (!s || !ctx.has_trait<TextInputTrait>(target)) return;
    s->close_requested = false;
    int32_t anchor = s->saved_anchor, caret = s->saved_caret;
    // The current match wins over the selection saved on opening: with a match at 30 to 34 the
    // target gets exactly that range selected.
    if (s->search.count() > 0) {
        const TextMatch m = s->search.current_match();
        anchor = m.start;
        caret = m.end;
    }
    ctx.set_active(bar, false);
    s->highlights_synced = false;
    clear_highlights(ctx, target);
    input.focus_text(ctx, target, anchor, caret);
}

// Unlike close, this leaves the focus and the target's selection as they are.
void FindReplaceBar::set_visible(UIContext& ctx, bool visible) const {
    FindBarState* s = state(ctx);
    if (!s) return;
    ctx.set_active(bar, visible);
    s->highlights_synced = false;
    if (!visible) clear_highlights(ctx, target);
}

bool FindReplaceBar::handle_keys(UIContext& ctx, UIInput& input, const input::IUIInputSource& keys) const {
    FindBarState* s = state(ctx);
    if (!s || !ctx.has_trait<TextInputTrait>(target) || !ctx.is_effectively_active(target)) return false;
    // A field's filter may have seen the same keys this frame: each action
    // below also clears the request the filter left.
    const auto pressed = [&](uint16_t key) { return keys.key_pressed(key); };
    const auto mods = [&](uint16_t key) { return keys.key_event_modifiers(key); };

    // Opening by Ctrl+F or Ctrl+H does not depend on where the focus is; an active target is
    // enough. The keys further down do depend on it.
    if (pressed(Scan::F) && mods(Scan::F) == kCtrl) {
        open_find(ctx, input);
        return true;
    }
    if (pressed(Scan::H) && mods(Scan::H) == kCtrl) {
        open_replace(ctx, input);
        return true;
    }
    const ElementId focused = input.focused_element();
    const bool in_bar = focused != 0 && (focused == bar || ctx.is_ancestor(bar, focused));
    const bool target_focused = focused == target;
    if (pressed(F3) && target_focused) {
        // F3 without a query has nothing to step through, so it opens the bar to ask for one.
        if (!s->search.has_query()) {
            open_find(ctx, input);
        } else {
            ctx.set_active(bar, true);
            s->highlights_synced = false;
            navigate(ctx, input, (mods(F3) & kShift) != 0);
        }
        return true;
    }
    // From here on the bar must be visible and the focus in it or in the target, so that Escape
    // and Enter elsewhere go to others.
    if (!ctx.is_effectively_active(bar) || !(in_bar || target_focused)) return false;
    if (pressed(Escape)) {
        close(ctx, input);
        return true;
    }
    // Falls back to the keypad key without knowing that it is down; the next line finds that out.
    const uint16_t enter_key = pressed(Return) ? Return : KeypadEnter;
    const bool enter = pressed(enter_key);
    const uint8_t m = mods(enter_key);
    // Enter counts only from inside the bar. In the target it is not consumed and remains an
    // ordinary key of the text.
    const bool enter_in_bar = in_bar && enter;
    if (enter_in_bar && s->replace_row_shown && s->replace_enabled && (focused == replace_input || (m & kCtrl))) {
        // Records a request instead of replacing at once. If a field's filter has left the same
        // one, it is overwritten, so one press makes one replacement.
        request_replace(ctx, *s, target, (m & kCtrl) && (m & kAlt) ? ReplaceKind::All : ReplaceKind::Current);
        return true;
    }
    if (pressed(F3)) {
        navigate(ctx, input, ((enter ? m : mods(F3)) & kShift) != 0);
        return true;
    }
    if (enter_in_bar) {
        navigate(ctx, input, (m & kShift) != 0);
        return true;
    }
    return false;
}

void FindReplaceBar::update(UIContext& ctx, UIInput& input) const {
    FindBarState* s = state(ctx);
    if (!s || !ctx.has_trait<TextInputTrait>(target)) return;
    // Replace goes before find, since open_replace calls open_find itself.
    if (s->toggle_requested) {
        s->toggle_requested = false;
        open_replace(ctx, input);
    } else if (s->find_requested) {
        s->find_requested = false;
        open_find(ctx, input);
    }
    // The state is looked up again after each step that may have run outside code; a removed bar
    // ends the update here.
    if (!(s = state(ctx))) return;
    if (s->close_requested) {
        s->close_requested = false;
        close(ctx, input);
        return;
    }
    if (s->replace_requested) {
        s->replace_requested = false;
        // A request made at revision 5 is dropped if the target is at 6 by now, because the match
        // the user saw may have moved.
        const bool unchanged = target_revision(ctx, target) == s->replace_revision;
        const std::string* replacement = target_text(ctx, replace_input);
        if (s->replace_enabled && ctx.is_effectively_active(bar) && unchanged && replacement) {
            // A copy, since the pointer leads into the replace field's buffer and the target's
            // change callback runs during the replacement.
            const std::string with = *replacement;
            if (s->replace_kind == ReplaceKind::All) {
                replace_all(ctx, with);
            } else {
                replace_current(ctx, with);
            }
        }
    }
    if (!(s = state(ctx))) return;
    // The request is taken out before it is carried out, so it steps once.
    const MatchStep step = std::exchange(s->navigate_request, MatchStep::None);
    if (step != MatchStep::None) {
        // A step shows a hidden bar first, because navigate relies on sync and sync skips a hidden
        // one.
        ctx.set_active(bar, true);
        s->highlights_synced = false;
        navigate(ctx, input, step == MatchStep::Previous);
    }
    const std::string* text = target_text(ctx, target);
    if (!text || !(s = state(ctx))) return;
    sync(ctx, *text);
    // Scrolls once per generation of the search. Without this test each update would pull the view
    // back to the match while the user scrolls elsewhere.
    if (ctx.is_effectively_active(bar) && s->revealed_generation != s->search.generation_count()) {
        s->revealed_generation = s->search.generation_count();
        if (s->search.count() > 0) input.reveal_text_position(ctx, target, s->search.current_match().end);
    }
}

void FindReplaceBar::replace_current(UIContext& ctx, std::string_view replacement) const {
    FindBarState* s = state(ctx);
    const std::string* text = target_text(ctx, target);
    if (!s || !text || !s->replace_enabled) return;
    s->search.sync_text(*text, target_revision(ctx, target));
    const TextMatch m = s->search.current_match();
    // An empty range means there is no current match to replace.
    if (m.start >= m.end) return;
    const auto length = static_cast<int32_t>(text->size());
    const int32_t start = std::clamp(m.start, 0, length);
    const int32_t end = std::clamp(m.end, start, length);
    const std::string_view found = std::string_view(*text).substr(static_cast<size_t>(start),
                                                                 static_cast<size_t>(end - start));
    // Replacing a match by the same text would change nothing, so no edit is made and the search
    // just moves on to the next match.
    if (found == replacement) {
        s->search.select_from(m.end);
        return;
    }
    std::string next = *text;
    next.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), replacement);
    // The search goes on behind the inserted text: a match at 10 to 13 replaced by 5 bytes
    // continues from 15. Replacing "a" with "aa" thus does not find its own result next.
    apply_target_text(ctx, bar, target, next, start + static_cast<int32_t>(replacement.size()), true);
}

void FindReplaceBar::replace_all(UIContext& ctx, std::string_view replacement) const {
    FindBarState* s = state(ctx);
    const std::string* text = target_text(ctx, target);
    if (!s || !text || !s->replace_enabled) return;
    s->search.sync_text(*text, target_revision(ctx, target));
    if (s->search.count() == 0) return;
    const size_t length = text->size();
    std::string next;
    next.reserve(length);
    size_t p = 0;
    // Copies the gaps between matches and puts the replacement in for each match. For "a cat, cat"
    // with matches 2 to 5 and 7 to 10 and "dog", this appends "a ", "dog", ", " and "dog". The new
    // text is not searched meanwhile, so a replacement containing the query is not replaced again.
    for (const TextMatch& m : s->search.match_list()) {
        const size_t start = std::min(static_cast<size_t>(m.start), length);
        if (start > p) next.append(*text, p, start - p);
        next.append(replacement);
        // p marks how much of the old text is used up and must not go back, or part of it would be
        // copied twice.
        p = std::max(p, std::min(static_cast<size_t>(m.end), length));
    }
    // Appends the tail after the last match. The start is capped at the length because
    // std::string::append throws for a start beyond the end.
    next.append(*text, std::min(p, length), std::string::npos);
    // The position 0 has no effect, since select is false and no match is chosen from it.
    apply_target_text(ctx, bar, target, next, 0, false);
}

}  // namespace ui2
