/*
 * Turns key, text and pointer input into edits and caret moves on the focused text input. Each
 * frame update first brings history, selection and queued changes in line with the current text,
 * then runs keyboard, then inserts text that was promised earlier and has now arrived. Edits share
 * one path: an undo snapshot of the old text, the buffer change, the new caret, then
 * after_text_mutation, which runs the change callback and scrolls to the caret. Callbacks may
 * remove the input, so the trait is looked up again after them. The pointer path shares anchor,
 * caret and granularity with the keyboard path.
 */
#include "ui2/input/text_edit_handler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/click_resolver.hpp"
#include "ui2/input/caret_reveal.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_positions.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/shortcuts.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {

namespace {

namespace Scan {
// The numbers match the USB HID keyboard usages, and key tests in this file index the input source
// with them.
constexpr uint16_t A = 4, C = 6, D = 7, K = 14, L = 15, V = 25, X = 27, Y = 28, Z = 29;
constexpr uint16_t Return = 40, Backspace = 42, Tab = 43, Home = 74, PageUp = 75, Delete = 76, End = 77,
                   PageDown = 78, Right = 79, Left = 80, Down = 81, Up = 82, KeypadEnter = 88;
}  // namespace Scan

bool has(uint8_t mods, uint8_t bit) { return (mods & bit) != 0; }
// Modifiers are asked for per key, so a chord is judged by what belongs to that key's event and
// not by what is held at the moment of the test.
uint8_t mods_of(const input::IUIInputSource& s, uint16_t key) { return s.key_event_modifiers(key); }

// Null stands for no element, a removed element and an element without text alike, so callers also
// use this to test whether an input survived a callback.
TextInputTrait* text_input(UIContext& ctx, ElementId id) { return id ? ctx.try_trait<TextInputTrait>(id) : nullptr; }
bool editable(const TextInputTrait& in) { return detail::text_input_editable(in); }
// Queued for the text the input holds now: neither another text loaded nor
// the buffer changed since.
bool queued_for_this_text(const TextInputTrait& in, const TextInputTrait::PendingEdit& edit) {
    return edit.text_stamp == in.text_stamp && edit.revision == in.buffer.revision;
}
// Positions in this file are byte offsets into the text, held as signed 32-bit values, not
// character counts.
int32_t length_of(const std::string& text) { return static_cast<int32_t>(text.size()); }

// Hidden, behind an open modal, or outside the popup that takes the input:
// keys and late text must not reach the element.
bool shut_off(UIContext& ctx, ElementId id) {
    return !ctx.is_effectively_active(id) || ModalStack::is_blocked_by_modal(ctx, id) ||
           is_outside_top_popup(ctx, id);
}

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Leading spaces and tabs of the line holding pos, up to pos.
std::string leading_blanks(const std::string& text, int32_t pos) {
    // Stopping at pos matters when Enter is pressed inside the indentation: with four leading
    // spaces and pos after the second, only two are returned.
    int32_t i = line_start_at(text, pos);
    const int32_t start = i;
    while (i < pos && (text[static_cast<std::size_t>(i)] == ' ' || text[static_cast<std::size_t>(i)] == '\t')) ++i;
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
}

// The lines covering [from, to), or the line of from when the range is empty.
LineSpan block_of(const std::string& text, int32_t from, int32_t to) {
    // The block includes the line's own break: in "ab\ncd" an empty range at 1 gives [0, 3).
    return from < to ? line_span(text, from, to) : LineSpan{line_start_at(text, from), next_line_start(text, from)};
}

}  // namespace

// Accepts the first press and the repeats of a held key, for actions that should go on while the
// key is down.
bool key_triggered(const input::IUIInputSource& source, uint16_t key) {
    return source.key_pressed(key) || source.key_repeated(key);
}

// Repeats do not count, so holding Ctrl+D duplicates once. Alt is ruled out because AltGr arrives
// as Ctrl+Alt on Windows, and such keys are meant to type characters.
bool ctrl_chord_pressed(const input::IUIInputSource& source, uint16_t key) {
    const uint8_t mods = mods_of(source, key);
    return source.key_pressed(key) && has(mods, KeyMod::Control) && !has(mods, KeyMod::Alt);
}

// Leaves Alt combinations to other commands, such as Alt+Up, which moves lines.
bool key_triggered_without_alt(const input::IUIInputSource& source, uint16_t key) {
    return key_triggered(source, key) && !has(mods_of(source, key), KeyMod::Alt);
}

// Claims all keys triggered in this frame, so that whoever reads the consumed list afterwards does
// not act on them. The early return spares the loop over the whole key range in frames without key
// events.
void collect_triggered_keys(const input::IUIInputSource& source, input::ConsumedKeys& consumed) {
    if (!input::any_key_event(source)) return;
    for (uint16_t key = 0; key < input::kKeyCount; ++key) {
        if (key_triggered(source, key) && !consumed.contains(key)) consumed.add(key);
    }
}

void sync_text_wrap_width(UIContext& ctx, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    Element* e = id ? ctx.find_element(id) : nullptr;
    if (!input || !e || !input->multiline) return;
    // Layout is marked dirty only if the wrap width really changed, so calling this on each
    // pointer update does not cause endless relayouts.
    if (text::follow_wrap_width(*input, e->computed_size.x)) ctx.mark_dirty(id, Dirty::Layout);
}

// ---------------------------------------------------------------- state

void TextEditHandler::begin(ElementId id, int32_t offset) {
    // A promised insert belongs to the previous caret, so it is dropped before the state moves to
    // the new element.
    drop_deferred_insert();
    element = id;
    anchor = caret = offset;
    active = true;
    granularity = SelectionGranularity::Character;
    pointer_in_text = false;
    blink_time = 0.0f;
    // Only the flag is set here, with no platform call. It makes blur_text_input stop the
    // platform's text input later.
    text_input_started = true;
    // A negative value means no remembered column; move_vertical then takes the caret's current x.
    preferred_x = -1.0f;
}

// Offsets can point past the end or inside a character once the text has changed. Both ends must
// pass through here before they index the buffer.
void TextEditHandler::snap(const std::string& text) {
    anchor = snap_text_position(text, anchor);
    caret = snap_text_position(text, caret);
}

// Records the selection for the element in the context. Blink time and composing are left at their
// defaults because they describe the moment, not the selection.
void TextEditHandler::remember(UIContext& ctx) {
    remember_text_selection(ctx, TextEditState{element, anchor, caret, active, granularity});
}

// Ends the current undo group, so that later typing does not join the step before it. An input
// without a history is left without one.
void TextEditHandler::seal(UIContext& ctx, ElementId id) {
    if (UndoStateMap* map = find_undo_state_map(ctx)) {
        if (TextUndoHistory* history = map->find_history(id)) history->seal();
    }
}

// Must run before the buffer changes: callers often pass a reference to the live text, and the
// entry has to hold the old text with its caret and anchor.
void TextEditHandler::push_undo_snapshot(UIContext& ctx, ElementId id, const std::string& text, int32_t at_caret,
                                         int32_t at_anchor, bool coalesce) {
    // An undo or redo is in progress. Edits made by change callbacks during it must not be
    // recorded as new steps.
    if (restoring_history) return;
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    TextUndoHistory& history = undo_state_map(ctx).history_for(id);
    // The depth is applied at each push, so a changed undo_depth takes effect with the next edit.
    history.set_depth(input->undo_depth);
    history.push(text, at_caret, at_anchor, coalesce, 0);
}

// Ends editing and clears the caller's focused id through the reference. Nothing here asks whether
// the element may lose focus.
void TextEditHandler::blur_text_input(UIContext& ctx, ElementId& focused, input::IUIInputPlatform& platform) {
    drop_deferred_insert();
    composing = false;
    composition_committed = false;
    if (focused != 0) {
        // Sealing and remembering come before the reset below, which wipes the element and offsets
        // they need.
        seal(ctx, focused);
        if (element == focused) remember(ctx);
        if (Element* e = ctx.find_element(focused)) {
            if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(focused)) {
                input->focused = false;
                ctx.mark_dirty(focused, Dirty::Paint);
            } else if ((e->trait_bits & ElementFlag::Focusable) == 0) {
                log::write_line(log::Level::Warn, "UIInput: blur_text_input: elem={} has no TextInputTrait", focused);
            }
        }
    }
    focused = 0;
    element = 0;
    anchor = caret = 0;
    active = false;
    granularity = SelectionGranularity::Character;
    pointer_in_text = false;
    preferred_x = -1.0f;
    // The platform is stopped only if text input was marked as started, so a second blur makes no
    // second stop call.
    if (text_input_started) {
        platform.stop_text_input();
        text_input_started = false;
    }
}

// The anchor is a and the caret is c. Passing 5 and 2 selects the same text as 2 and 5 but leaves
// the caret at the front. Focus and scroll position stay as they are.
void TextEditHandler::select_range(UIContext& ctx, ElementId id, int32_t a, int32_t c) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    element = id;
    anchor = a;
    caret = c;
    snap(input->buffer.text());
    active = true;
    granularity = SelectionGranularity::Character;
    blink_time = 0.0f;
    remember(ctx);
}

// The common end of an edit: callers must already have changed the buffer and set the caret.
// Returns the trait as it is after the callback, or null if the callback removed the input.
TextInputTrait* TextEditHandler::after_text_mutation(UIContext& ctx, ElementId id, int32_t, int32_t, int32_t) {
    // Stored before the callback runs, so code called from there finds the new selection.
    if (id == element) remember(ctx);
    if (TextInputTrait* input = text_input(ctx, id)) {
        if (caret_cache_) caret_cache_->invalidate(id);
        ctx.mark_dirty(id, Dirty::Layout);
        // The callback and the text are both passed as copies, because the callback may replace
        // itself, change the buffer or remove the input.
        if (auto on_change = input->on_change) on_change(std::string(input->buffer.text()));
    }
    // Marked after the callback, so that text the callback set is covered as well.
    mark_text_history_synced(ctx, id);
    TextInputTrait* input = text_input(ctx, id);
    if (input && id == element) {
        // The callback may have shortened the text, so the offsets are corrected before they are
        // used for scrolling.
        snap(input->buffer.text());
        reveal_caret(ctx, id);
    }
    return input;
}

// ---------------------------------------------------------------- frame

void TextEditHandler::reveal_caret(UIContext& ctx, ElementId id) { reveal_offset(ctx, id, id == element ? caret : 0); }

// Scrolls the input until the offset is in view. Multiline text needs the layout engine,
// single-line text the caret cache and the measurer; without them the scroll position stays as it
// is.
void TextEditHandler::reveal_offset(UIContext& ctx, ElementId id, int32_t offset) {
    TextInputTrait* input = text_input(ctx, id);
    Element* e = ctx.find_element(id);
    if (!input || !e) return;
    const Rect box{e->computed_position.x, e->computed_position.y, e->computed_size.x, e->computed_size.y};
    if (input->multiline) {
        if (!engine_) return;
        reveal_caret_multiline(text::multiline_model_for(ctx, *e, *engine_), *input, box, offset);
    } else {
        if (!caret_cache_ || !measure_) return;
        reveal_caret_single_line(*input, caret_cache_->layout_for(ctx, *e, *measure_), box, offset);
    }
    // The scroll offset may just have changed, so the scrollbars are brought in line with it.
    sync_scrollbars_of(ctx, id);
}

// Runs once per frame for the focused input. The service pointers are kept in members for the
// helpers, some of which are also reached outside this call, so they must stay valid beyond it.
void TextEditHandler::update(UIContext& ctx, const input::IUIInputSource& source, ElementId focused,
                             input::IUIInputPlatform& platform, input::ConsumedKeys& consumed, float dt,
                             CaretLayoutCache* caret_cache, IUITextMeasure* measure,
                             text::TextLayoutEngine* engine) {
    caret_cache_ = caret_cache;
    measure_ = measure;
    engine_ = engine;
    TextInputTrait* input = text_input(ctx, focused);
    // Focus is elsewhere or has no text input, so no key is handled; only a promised insert that
    // has lost its target is cleaned up.
    if (!input || focused != element) {
        if (deferred_.pending && !deferred_valid(ctx, focused)) drop_deferred_insert();
        return;
    }
    // The application may have replaced the text since the last frame. History and offsets are
    // settled before a key can act on them.
    sync_text_history(ctx, focused, *input);
    snap(input->buffer.text());
    // Queued edits come before the shut_off test, so changes made by the program reach an input
    // that is hidden or behind a modal, while keys do not.
    if (!apply_pending_replacement(ctx, focused) || shut_off(ctx, focused)) {
        if (deferred_.pending && !deferred_valid(ctx, focused)) drop_deferred_insert();
        return;
    }

    blink_time += dt;
    const bool was_composing = composing;
    composing = !source.composition_text().empty();
    // Text arriving together with Ctrl+V is not counted as a commit, or a paste would be taken for
    // the end of a composition.
    const bool paste_chord = key_triggered(source, Scan::V) && has(mods_of(source, Scan::V), KeyMod::Control) &&
                             !has(mods_of(source, Scan::V), KeyMod::Alt);
    const bool committed = !source.text_input().empty() && !paste_chord;
    // A commit is text arriving in the frame after composing, or in the frame where composing
    // starts. If the composition was "ni" last frame and is empty now while text came in, this
    // frame is a commit.
    if (was_composing) {
        composition_committed = committed;
    } else if (composing) {
        composition_committed = committed;
        // Closes the undo group when a composition starts, so the composed text is not merged with
        // the typing before it.
        seal(ctx, focused);
    } else {
        composition_committed = false;
    }
    keyboard(ctx, source, focused, platform, consumed);
    // Comes after the keys on purpose: if one of them changed the text or moved the caret, the
    // promised insert no longer matches and is dropped.
    flush_deferred_insert(ctx, focused);
}

// Reserves the current caret or selection for text that arrives later, and returns a ticket for
// delivering it, or 0 if the input cannot take text now. A new reservation replaces the previous
// one.
uint32_t TextEditHandler::begin_deferred_insert(UIContext& ctx, ElementId focused) {
    drop_deferred_insert();
    TextInputTrait* input = text_input(ctx, focused);
    if (focused == 0 || focused != element || !input || !editable(*input) || shut_off(ctx, focused)) {
        return 0;
    }
    // The counter skips 0 when it wraps, since 0 tells the caller that the request was refused.
    deferred_counter_ = deferred_counter_ == UINT32_MAX ? 1 : deferred_counter_ + 1;
    deferred_.ticket = deferred_counter_;
    deferred_.element = focused;
    // The text stamp, revision, anchor and caret together identify the exact state the text is
    // meant for.
    deferred_.generation = input->text_stamp;
    deferred_.revision = input->buffer.revision;
    deferred_.anchor = anchor;
    deferred_.caret = caret;
    deferred_.pending = true;
    return deferred_.ticket;
}

// Only stores the text; the insertion happens in the next flush. An old ticket, a second delivery
// or a changed input gives false, and the text is lost.
bool TextEditHandler::deliver_deferred_insert(UIContext& ctx, ElementId focused, uint32_t ticket, std::string text) {
    if (!deferred_.pending || deferred_.ticket != ticket || deferred_.delivered) return false;
    if (!deferred_valid(ctx, focused)) {
        drop_deferred_insert();
        return false;
    }
    deferred_.text = std::move(text);
    deferred_.delivered = true;
    return true;
}

// The reservation holds only while focus, text and both selection ends are unchanged. Pressing an
// arrow key is enough to break it, because the text would then land somewhere the user did not
// choose.
bool TextEditHandler::deferred_valid(UIContext& ctx, ElementId focused) {
    if (!deferred_.pending || focused == 0 || focused != deferred_.element || focused != element) return false;
    const TextInputTrait* input = text_input(ctx, focused);
    return input && editable(*input) && !shut_off(ctx, focused) &&
           input->text_stamp == deferred_.generation && input->buffer.revision == deferred_.revision &&
           anchor == deferred_.anchor && caret == deferred_.caret;
}

void TextEditHandler::flush_deferred_insert(UIContext& ctx, ElementId focused) {
    if (!deferred_.pending) return;
    if (!deferred_valid(ctx, focused)) {
        drop_deferred_insert();
        return;
    }
    // Still waiting for the text, so the reservation stays for a later frame.
    if (!deferred_.delivered) return;
    const std::string text = std::move(deferred_.text);
    // Dropped before inserting, because the change callback may open a new reservation, which a
    // later drop would destroy.
    drop_deferred_insert();
    insert_text(ctx, focused, text, true);
    blink_time = 0.0f;
}

// Forgets a composition, a pointer drag and a promised insert, but keeps focus and selection. The
// undo group is closed too, so later typing starts a new step.
void TextEditHandler::reset_composition(UIContext& ctx) {
    pointer_in_text = false;
    composing = false;
    composition_committed = false;
    drop_deferred_insert();
    if (active) seal(ctx, element);
}

void TextEditHandler::prepare_selection_view(UIContext& ctx, ElementId focused, const CrossSelection& cross,
                                             const VirtualizedSelection& virtualized, CaretLayoutCache& cache,
                                             IUITextMeasure& measure, text::TextLayoutEngine* engine) {
    // The handler's selection counts only while it belongs to the focused element. Otherwise the
    // view gets element 0 and an inactive state, whatever the offsets still hold.
    const bool bound = active && focused != 0 && element == focused;
    view_state_ = TextEditState{bound ? element : 0, anchor, caret, bound, granularity, blink_time, composing};
    build_selection_view(view_, ctx, cache, focused, cross, virtualized, blink_time, view_state_, bound, composing,
                         measure, engine);
}

// Tries the actions in a fixed order and mostly stops at the first that applies: typed text, undo
// and redo, the key filter, Enter, clipboard, line commands, Tab, deletion, navigation. The caller
// must have checked that id has a text input.
void TextEditHandler::keyboard(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                               input::IUIInputPlatform& platform, input::ConsumedKeys& consumed) {
    const bool suppressed = source.ctrl_down() && !source.alt_down();
    bool shortcut_pending = suppressed;
    // Ctrl may already be up when the frame is handled. Looking at each key's own modifiers still
    // finds a chord pressed earlier in the frame.
    for (uint16_t key = 0; !shortcut_pending && key < input::kKeyCount; ++key) {
        const uint8_t mods = mods_of(source, key);
        shortcut_pending = key_triggered(source, key) && has(mods, KeyMod::Control) && !has(mods, KeyMod::Alt);
    }
    // Callbacks can remove the input or move the focus, so this is asked again after steps that
    // may have run one.
    const auto still_focused = [&] { return text_input(ctx, id) != nullptr && element == id; };
    const auto ctrl_chord = [&](uint16_t key) {
        if (!ctrl_chord_pressed(source, key)) return false;
        consumed.add(key);  // the window's shortcuts must not act on it too
        return true;
    };

    TextInputTrait* input = text_input(ctx, id);
    // A read-only input still allows selecting, copying and moving the caret; this branch returns
    // before any edit can happen.
    if (!editable(*input)) {
        const bool select_all = ctrl_chord_pressed(source, Scan::A);
        const bool copy = ctrl_chord_pressed(source, Scan::C);
        if (select_all || copy) {
            // With no selection the clipboard handler declines the copy, and a multiline input
            // then copies the caret's line.
            if (!handle_clipboard_keys(ctx, source, id, platform) && copy && input->multiline) {
                copy_or_cut_line(ctx, id, false, platform);
            }
        }
        // Edit chords do nothing here but are still claimed; otherwise Ctrl+Z in a read-only field
        // could trigger a window shortcut.
        for (uint16_t key : {Scan::Z, Scan::Y, Scan::X, Scan::V, Scan::D, Scan::K}) {
            const uint8_t mods = mods_of(source, key);
            if (key_triggered(source, key) && has(mods, KeyMod::Control) && !has(mods, KeyMod::Alt)) consumed.add(key);
        }
        // During a composition the arrows belong to the input method, so the caret moves only if a
        // Ctrl chord is in play.
        if ((!composing && !composition_committed) || shortcut_pending) {
            handle_navigation_keys(ctx, source, id);
            return;
        }
        collect_triggered_keys(source, consumed);
        return;
    }

    const std::string& typed = source.text_input();
    // While Ctrl is held, characters are side products of a shortcut and are ignored, unless they
    // finish a composition.
    if (!typed.empty() && (!suppressed || composition_committed)) {
        insert_text(ctx, id, typed, false);
        blink_time = 0.0f;
        if (!still_focused()) return;
    }
    // The key that ends a composition, often Enter, must not also submit or break the line, so all
    // keys of the frame are claimed.
    if (composition_committed || (composing && !shortcut_pending)) {
        collect_triggered_keys(source, consumed);
        return;
    }
    if (ctrl_chord(Scan::Z)) {
        step_history(ctx, id, has(mods_of(source, Scan::Z), KeyMod::Shift));
        return;
    }
    if (ctrl_chord(Scan::Y)) {
        step_history(ctx, id, true);
        return;
    }
    // The filter runs before Enter, clipboard, line and delete keys and can replace them, but it
    // is not called in a frame where undo or redo was taken.
    if (run_key_intercept(ctx, source, id) || !still_focused()) return;
    if (handle_enter(ctx, source, id)) return;
    if (handle_clipboard_keys(ctx, source, id, platform)) {
        for (uint16_t key : {Scan::A, Scan::C, Scan::X, Scan::V}) {
            if (key_triggered(source, key)) consumed.add(key);
        }
        return;
    }
    // Has to follow the clipboard step: Ctrl+C and Ctrl+X without a selection are declined there
    // and become whole-line commands here.
    if (handle_line_commands(ctx, source, id, platform)) {
        for (uint16_t key : {Scan::D, Scan::L, Scan::K, Scan::C, Scan::X, Scan::Up, Scan::Down}) {
            if (source.key_pressed(key)) consumed.add(key);
        }
        return;
    }
    input = text_input(ctx, id);
    // handle_tab declines when there is no indentation to remove, and Tab then stays unclaimed for
    // others.
    if (input && input->tab_inserts_indent && handle_tab(ctx, source, id)) {
        consumed.add(Scan::Tab);
        return;
    }
    if (handle_delete_keys(ctx, source, id)) return;
    handle_navigation_keys(ctx, source, id);
}

// ---------------------------------------------------------------- edits

void TextEditHandler::insert_text(UIContext& ctx, ElementId id, std::string_view given, bool paste) {
    // Replaces the selection, or inserts at the caret, after fitting the text to the input. With
    // paste set the text becomes an undo step of its own.
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return;
    const std::string& current = input->buffer.text();  // valid until the buffer changes
    std::string text;
    // Multiline text takes over the line ending already in use, so a paste does not mix styles. A
    // single-line input drops the breaks: "a\nb" becomes "ab".
    if (input->multiline) {
        text = given.find_first_of("\r\n") == std::string_view::npos
                   ? std::string(given)
                   : normalize_line_endings(given, first_line_ending(current));
    } else {
        for (char c : given) {
            if (c != '\r' && c != '\n') text.push_back(c);
        }
    }
    if (text.empty()) return;
    preferred_x = -1.0f;

    if (!has_selection()) {
        // Cuts the new text down to the room that is left. This comes before the snapshot, so a
        // full input does not collect undo steps that change nothing.
        if (truncate_to_max_chars(text, input->max_length, current) == 0) return;
        const bool coalesce = !(paste || composing || composition_committed);
        // A blank starts a new undo group, so after typing "ab cd" the first undo takes back " cd"
        // and the next "ab".
        if (coalesce && is_blank_byte(text.front())) seal(ctx, id);
        push_undo_snapshot(ctx, id, current, caret, anchor, coalesce);
        const int32_t at = caret;
        input->buffer.insert(static_cast<std::size_t>(at), text);
        anchor = caret = at + length_of(text);
        after_text_mutation(ctx, id, at, at, caret);
        return;
    }
    const int32_t lo = selection_min();
    const int32_t hi = selection_max();
    push_undo_snapshot(ctx, id, current, caret, anchor, false);
    // The selection goes first, so its length counts as free room. In "hello" with a limit of 5
    // and "ell" selected, typing "abcd" keeps "abc".
    input->buffer.erase(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
    anchor = caret = lo;
    if (truncate_to_max_chars(text, input->max_length, input->buffer.text()) == 0) {
        // Nothing of the new text fits, but the selection has already been removed, so that change
        // still has to be reported.
        after_text_mutation(ctx, id, lo, hi, lo);
        return;
    }
    input->buffer.insert(static_cast<std::size_t>(lo), text);
    anchor = caret = lo + length_of(text);
    after_text_mutation(ctx, id, lo, hi, caret);
}

// Swaps the bytes in [start, end) for the text and puts the caret behind it. The range must
// already lie inside the buffer, and the input must exist.
void TextEditHandler::replace_range(UIContext& ctx, ElementId id, int32_t start, int32_t end, std::string_view text) {
    TextInputTrait* input = text_input(ctx, id);
    push_undo_snapshot(ctx, id, input->buffer.text(), caret, anchor, false);
    seal(ctx, id);
    // The buffer's replace takes a start and an end, while its erase takes a start and a length.
    input->buffer.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end), text);
    anchor = caret = start + static_cast<int32_t>(text.size());
    after_text_mutation(ctx, id, start, end, caret);
}

// Removes the selected bytes whichever way the selection was made, and leaves the caret where they
// began. Without a selection no undo step is added.
void TextEditHandler::delete_selection(UIContext& ctx, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input) || !has_selection()) return;
    const int32_t lo = selection_min();
    const int32_t hi = selection_max();
    push_undo_snapshot(ctx, id, input->buffer.text(), caret, anchor, false);
    input->buffer.erase(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
    anchor = caret = lo;
    after_text_mutation(ctx, id, lo, hi, lo);
}

void TextEditHandler::delete_char_or_word(UIContext& ctx, ElementId id, bool forward, bool word) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return;
    preferred_x = -1.0f;
    // A selection is deleted as a whole, even with Ctrl held; the word option matters only for a
    // bare caret.
    if (has_selection()) {
        delete_selection(ctx, id);
        return;
    }
    const std::string& text = input->buffer.text();
    // At the edge of the text there is nothing to remove. The undo group is closed, but no step is
    // added and no callback runs.
    if ((!forward && caret == 0) || (forward && caret >= length_of(text))) {
        seal(ctx, id);
        return;
    }
    push_undo_snapshot(ctx, id, text, caret, anchor, false);
    seal(ctx, id);
    if (forward) {
        // The end is computed before the erase because text refers to the live buffer. Position
        // helpers are used instead of adding 1, since one caret step may span several bytes.
        const int32_t end = word ? next_word_boundary(text, caret) : next_caret_position(text, caret);
        const int32_t at = caret;
        input->buffer.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at));
        anchor = caret = at;
        after_text_mutation(ctx, id, at, end, at);
    } else {
        const int32_t start = word ? prev_word_boundary(text, caret) : previous_caret_position(text, caret);
        const int32_t end = caret;
        input->buffer.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        anchor = caret = start;
        after_text_mutation(ctx, id, start, end, start);
    }
}

// Ctrl widens the deletion to a word. If both keys were triggered in one frame, only Backspace
// acts.
bool TextEditHandler::handle_delete_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id) {
    for (const auto& [key, forward] : {std::pair{Scan::Backspace, false}, std::pair{Scan::Delete, true}}) {
        if (!key_triggered_without_alt(source, key)) continue;
        delete_char_or_word(ctx, id, forward, has(mods_of(source, key), KeyMod::Control));
        blink_time = 0.0f;
        return true;
    }
    return false;
}

// Returns true once Enter is dealt with, even if nothing happened, so that later steps do not see
// it. With Alt held it returns false and leaves the key alone.
bool TextEditHandler::handle_enter(UIContext& ctx, const input::IUIInputSource& source, ElementId id) {
    const bool ret = key_triggered(source, Scan::Return);
    if (!ret && !key_triggered(source, Scan::KeypadEnter)) return false;
    const uint16_t key = ret ? Scan::Return : Scan::KeypadEnter;
    const uint8_t mods = mods_of(source, key);
    if (has(mods, KeyMod::Alt)) return false;
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return true;
    // A multiline input with on_submit submits on plain Enter and breaks the line with Shift or
    // Ctrl. Without on_submit plain Enter breaks the line. A single-line input does not break
    // lines.
    if (input->multiline && (has(mods, KeyMod::Shift) || has(mods, KeyMod::Control) || !input->on_submit)) {
        std::string text = "\n";
        // The indentation comes from the line where the selection starts, because the break will
        // be inserted there.
        if (input->auto_indent) text += leading_blanks(input->buffer.text(), selection_min());
        insert_text(ctx, id, text, false);
        preferred_x = -1.0f;
        blink_time = 0.0f;
        return true;
    }
    if (!source.key_pressed(key)) return true;  // a held key submits once
    if (auto on_submit = input->on_submit) {
        on_submit(std::string(input->buffer.text()));
        // Submitting often clears the text or closes the form, so the input is looked up again and
        // the offsets are corrected.
        if (TextInputTrait* again = text_input(ctx, id)) snap(again->buffer.text());
    }
    blink_time = 0.0f;
    return true;
}

// Indents or, with Shift, outdents the selected lines; without a selection it works at the caret.
// Returns false when Tab was not used.
bool TextEditHandler::handle_tab(UIContext& ctx, const input::IUIInputSource& source, ElementId id) {
    const uint8_t mods = mods_of(source, Scan::Tab);
    if (!key_triggered(source, Scan::Tab) || has(mods, KeyMod::Control) || has(mods, KeyMod::Alt)) return false;
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return true;
    const bool outdent = has(mods, KeyMod::Shift);
    const std::string text = input->buffer.text();
    const int32_t width = length_of(input->indent_text);
    const auto unindent_at = [&](int32_t line_start) {
        return leading_indent_to_remove(std::string_view(text).substr(static_cast<std::size_t>(line_start)), width);
    };

    if (!has_selection()) {
        if (!outdent) {
            insert_text(ctx, id, input->indent_text, false);
            blink_time = 0.0f;
            return true;
        }
        const int32_t start = line_start_at(text, caret);
        const int32_t n = unindent_at(start);
        // Shift+Tab on a line without indentation is handed back, so that it can still serve
        // another purpose.
        if (n == 0) return false;
        push_undo_snapshot(ctx, id, text, caret, anchor, false);
        seal(ctx, id);
        input->buffer.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
        // The caret moves back with its text but not past the line start: 2 bytes into a line that
        // loses 4, it ends at the start.
        anchor = caret = std::max(caret - n, start);
        after_text_mutation(ctx, id, start, start + n, start);
        blink_time = 0.0f;
        return true;
    }

    const LineSpan block = line_span(text, selection_min(), selection_max());
    std::string rewritten;
    int32_t caret_shift = 0;
    int32_t anchor_shift = 0;
    // Builds the new block line by line and sums how far each end moves. Indenting "a\nb" by four
    // spaces with anchor 0 and caret 3 shifts the anchor by 4 and the caret by 8, giving 4 and 11.
    for (int32_t line = block.start; line < block.end;) {
        const int32_t next = next_line_start(text, line);
        const std::string_view content = std::string_view(text).substr(static_cast<std::size_t>(line),
                                                                       static_cast<std::size_t>(next - line));
        if (outdent) {
            const int32_t u = unindent_at(line);
            rewritten.append(content.substr(static_cast<std::size_t>(u)));
            // An end standing inside the removed indentation moves only as far as its line's
            // start: 2 bytes in with 4 removed counts as 2.
            if (caret >= line) caret_shift -= std::min(u, caret - line);
            if (anchor >= line) anchor_shift -= std::min(u, anchor - line);
        } else {
            rewritten.append(input->indent_text);
            rewritten.append(content);
            if (caret >= line) caret_shift += width;
            if (anchor >= line) anchor_shift += width;
        }
        // Guards against an endless loop if the next line start does not advance.
        if (next == line) break;
        line = next;
    }
    const std::string_view old_block =
        std::string_view(text).substr(static_cast<std::size_t>(block.start), static_cast<std::size_t>(block.end - block.start));
    // If no line changed, there is no undo step and no change callback, yet Tab still counts as
    // used.
    if (rewritten != old_block) {
        push_undo_snapshot(ctx, id, text, caret, anchor, false);
        seal(ctx, id);
        input->buffer.replace(static_cast<std::size_t>(block.start), static_cast<std::size_t>(block.end), rewritten);
        const int32_t length = static_cast<int32_t>(input->buffer.length());
        caret = std::clamp(caret + caret_shift, 0, length);
        anchor = std::clamp(anchor + anchor_shift, 0, length);
        after_text_mutation(ctx, id, block.start, block.end, block.start + length_of(rewritten));
        blink_time = 0.0f;
    }
    return true;
}

// Handles select all, copy, cut and paste. False also covers copy and cut without a selection,
// which lets the caller try the whole-line versions.
bool TextEditHandler::handle_clipboard_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                                            input::IUIInputPlatform& platform) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return false;
    if (ctrl_chord_pressed(source, Scan::A)) {
        // The caret goes to the end and the anchor to the start, so a following Shift+Left
        // shortens the selection from its end.
        anchor = 0;
        caret = static_cast<int32_t>(input->buffer.length());
        active = true;
        blink_time = 0.0f;
        remember(ctx);
        reveal_caret(ctx, id);
        return true;
    }
    const auto copy_selection = [&] {
        // A masked input never hands its text to the clipboard.
        if (is_masked(*input)) return;
        const std::string& text = input->buffer.text();
        // substr throws when its start lies past the end, so both offsets are clamped before they
        // are used.
        const int32_t lo = std::clamp(selection_min(), 0, length_of(text));
        const int32_t hi = std::clamp(selection_max(), lo, length_of(text));
        platform.set_clipboard_text(std::string_view(text).substr(static_cast<std::size_t>(lo),
                                                                  static_cast<std::size_t>(hi - lo)));
    };
    if (ctrl_chord_pressed(source, Scan::C) && has_selection()) {
        copy_selection();
        return true;
    }
    const bool cut = ctrl_chord_pressed(source, Scan::X);
    const uint8_t v_mods = mods_of(source, Scan::V);
    // Unlike copy and cut, paste also answers to key repeats, so holding Ctrl+V pastes again and
    // again.
    const bool paste = key_triggered(source, Scan::V) && has(v_mods, KeyMod::Control) && !has(v_mods, KeyMod::Alt);
    if (!cut && !paste) return false;
    // A read-only input claims the chord but neither cuts nor pastes.
    if (!editable(*input)) return true;
    if (cut && has_selection()) {
        if (is_masked(*input)) return true;  // without the clipboard a cut would lose the text
        copy_selection();
        delete_selection(ctx, id);
        blink_time = 0.0f;
        return true;
    }
    if (!paste) return false;
    // The platform delivers the pasted text by its own route; the chord is claimed here without
    // reading the clipboard.
    if (platform.handles_paste()) return true;
    const std::string clip = platform.clipboard_text();
    // An empty clipboard leaves a selection standing instead of deleting it.
    if (!clip.empty()) {
        insert_text(ctx, id, clip, true);
        blink_time = 0.0f;
    }
    return true;
}

// Commands that work on whole lines. Apart from Ctrl+D they need a multiline input; false lets the
// key go on to Tab, deletion and navigation.
bool TextEditHandler::handle_line_commands(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                                           input::IUIInputPlatform& platform) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return false;
    const bool multiline = input->multiline;
    const auto move_chord = [&](uint16_t key) {
        const uint8_t mods = mods_of(source, key);
        const bool alt_only = has(mods, KeyMod::Alt) && !has(mods, KeyMod::Control);
        // Ctrl+Shift with an arrow is accepted beside Alt. It has to be caught here, since
        // navigation would take it as extending the selection.
        const bool ctrl_shift = has(mods, KeyMod::Control) && has(mods, KeyMod::Shift) && !has(mods, KeyMod::Alt);
        return multiline && source.key_pressed(key) && (alt_only || ctrl_shift);
    };
    if (move_chord(Scan::Up)) {
        move_lines(ctx, id, true);
        return true;
    }
    if (move_chord(Scan::Down)) {
        move_lines(ctx, id, false);
        return true;
    }
    if (multiline && ctrl_chord_pressed(source, Scan::K) && has(mods_of(source, Scan::K), KeyMod::Shift)) {
        delete_lines(ctx, id);
        return true;
    }
    // The chord counts as handled even where duplicate does nothing, as in a single-line input
    // without a selection.
    if (ctrl_chord_pressed(source, Scan::D)) {
        duplicate(ctx, id);
        return true;
    }
    if (multiline && ctrl_chord_pressed(source, Scan::L)) {
        const std::string& text = input->buffer.text();
        // Pressing Ctrl+L again adds a line. In "ab\ncd\nef" with the caret at 1, the first press
        // selects [0, 3) and the second [0, 6).
        if (has_selection() && line_start_at(text, anchor) == anchor) {
            caret = next_line_start(text, caret);
        } else {
            anchor = line_start_at(text, caret);
            caret = next_line_start(text, caret);
        }
        active = true;
        blink_time = 0.0f;
        remember(ctx);
        return true;
    }
    if (multiline && !has_selection()) {
        if (ctrl_chord_pressed(source, Scan::C)) {
            copy_or_cut_line(ctx, id, false, platform);
            return true;
        }
        if (ctrl_chord_pressed(source, Scan::X)) {
            copy_or_cut_line(ctx, id, true, platform);
            return true;
        }
    }
    return false;
}

// Copies the caret's line and, if asked, removes it. The copied and the removed range can differ,
// because cutting the last line must also take the break in front of it.
void TextEditHandler::copy_or_cut_line(UIContext& ctx, ElementId id, bool cut, input::IUIInputPlatform& platform) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || (cut && !editable(*input)) || is_masked(*input)) return;
    const std::string text = input->buffer.text();
    const int32_t n = length_of(text);
    const int32_t s = line_start_at(text, caret);
    const int32_t e = next_line_start(text, caret);
    int32_t copy_from = s, copy_to = e, cut_from = s, cut_to = e;
    if (n > 0 && s == e) {
        // The empty last line after a final break: that break.
        copy_from = cut_from = s - line_break_length_before(text, s);
    } else if (line_break_length_before(text, e) == 0 && s > 0) {
        // In "a\nb\nc" with the caret on the last line, "c" is copied but "\nc" is removed,
        // leaving "a\nb".
        cut_from = s - line_break_length_before(text, s);  // no empty line remains
    }
    platform.set_clipboard_text(std::string_view(text).substr(static_cast<std::size_t>(copy_from),
                                                              static_cast<std::size_t>(copy_to - copy_from)));
    // With an empty range there is nothing to remove, so no undo step is added.
    if (!cut || cut_from == cut_to) return;
    push_undo_snapshot(ctx, id, text, caret, anchor, false);
    seal(ctx, id);
    input->buffer.erase(static_cast<std::size_t>(cut_from), static_cast<std::size_t>(cut_to - cut_from));
    anchor = caret = std::min(cut_from, static_cast<int32_t>(input->buffer.length()));
    after_text_mutation(ctx, id, cut_from, cut_to, cut_from);
    blink_time = 0.0f;
}

// Doubles the selection, or the caret's line when nothing is selected. In a single-line input it
// works only on a selection.
void TextEditHandler::duplicate(UIContext& ctx, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input) || (!has_selection() && !input->multiline)) return;
    const std::string text = input->buffer.text();
    push_undo_snapshot(ctx, id, text, caret, anchor, false);
    seal(ctx, id);
    if (has_selection()) {
        const int32_t hi = selection_max();
        const std::string copy = text.substr(static_cast<std::size_t>(selection_min()),
                                             static_cast<std::size_t>(hi - selection_min()));
        input->buffer.insert(static_cast<std::size_t>(hi), copy);
        // The caret ends behind the copy and the selection is gone: duplicating "ab" in "abc"
        // gives "ababc" with the caret at 4.
        anchor = caret = hi + length_of(copy);
        after_text_mutation(ctx, id, hi, hi, caret);
    } else {
        const int32_t s = line_start_at(text, caret);
        const int32_t e = next_line_start(text, caret);
        std::string copy = text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
        int32_t added = 0;
        // A last line has no break of its own, so one is put in front of the copy. Duplicating "b"
        // in "a\nb" gives "a\nb\nb".
        if (line_break_length_before(text, e) == 0 || s == e) {
            const std::string_view eol = first_line_ending(text);
            copy.insert(0, eol);
            added = static_cast<int32_t>(eol.size());
        }
        input->buffer.insert(static_cast<std::size_t>(e), copy);
        // The caret lands at the start of the copied line, past the added break: at 4 in that
        // example.
        anchor = caret = e + added;
        after_text_mutation(ctx, id, e, e, e + length_of(copy));
    }
    blink_time = 0.0f;
}

// Swaps the selected lines, or the caret's line, with the neighbouring line and keeps the
// selection on the moved text.
void TextEditHandler::move_lines(UIContext& ctx, ElementId id, bool up) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return;
    const std::string text = input->buffer.text();
    const int32_t n = length_of(text);
    const LineSpan block = block_of(text, has_selection() ? selection_min() : caret,
                                    has_selection() ? selection_max() : caret);
    // The block already touches that end of the text, so there is no line to swap with and nothing
    // is recorded.
    if (up ? block.start <= 0 : block.end >= n) return;
    const auto piece = [&](int32_t from, int32_t to) {
        return std::string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    int32_t from, to, shift;
    MovedLine moved;
    if (up) {
        // One position back from the block lies in the line above, whose start opens the range.
        // Moving "b" up in "a\nb\nc" rewrites [0, 4) as "b\na\n" and shifts the caret by -2.
        from = line_start_at(text, previous_caret_position(text, block.start));
        to = block.end;
        moved = join_moved_line(piece(from, block.start), piece(block.start, block.end));
        shift = from - block.start;
    } else {
        from = block.start;
        to = next_line_start(text, block.end);
        moved = join_moved_line(piece(block.start, block.end), piece(block.end, to));
        // Going down, the block starts after the line that was below it, and the joined result
        // tells how far in that is.
        shift = moved.offset;
    }
    push_undo_snapshot(ctx, id, text, caret, anchor, false);
    seal(ctx, id);
    input->buffer.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to), moved.text);
    const int32_t length = static_cast<int32_t>(input->buffer.length());
    // Both ends move by the same distance, so the same text stays selected and the command can be
    // repeated.
    caret = std::clamp(caret + shift, 0, length);
    anchor = std::clamp(anchor + shift, 0, length);
    after_text_mutation(ctx, id, 0, n, length);
    blink_time = 0.0f;
}

// Removes the selected lines, or the caret's line, as a single undo step.
void TextEditHandler::delete_lines(UIContext& ctx, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input)) return;
    const std::string text = input->buffer.text();
    const int32_t n = length_of(text);
    LineSpan block = block_of(text, has_selection() ? selection_min() : caret,
                              has_selection() ? selection_max() : caret);
    // At the end of the text the break before the block goes too, or an empty line would remain:
    // deleting "b" from "a\nb" leaves "a".
    if (block.end == n && (block.start == block.end || line_break_length_before(text, n) == 0) && block.start > 0) {
        block.start -= line_break_length_before(text, block.start);
    }
    // Happens for an empty text, where there is neither a line nor a break to remove.
    if (block.start == block.end) return;
    push_undo_snapshot(ctx, id, text, caret, anchor, false);
    seal(ctx, id);
    input->buffer.erase(static_cast<std::size_t>(block.start), static_cast<std::size_t>(block.end - block.start));
    anchor = caret = std::min(block.start, static_cast<int32_t>(input->buffer.length()));
    after_text_mutation(ctx, id, block.start, block.end, block.start);
    blink_time = 0.0f;
}

// Lets the input's own filter act first. It works directly on the buffer and caret, so the change
// has to be detected and recorded afterwards. Typed text of this frame has already been inserted
// when it runs.
bool TextEditHandler::run_key_intercept(UIContext& ctx, const input::IUIInputSource& source, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !input->key_filter || !editable(*input)) return false;
    if (!input::any_key_event(source) && source.text_input().empty()) return false;
    // Copied now because the filter edits in place, and the undo entry needs the text from before.
    const std::string before = input->buffer.text();
    const int32_t old_caret = caret;
    const int32_t old_anchor = anchor;
    const uint64_t revision = input->buffer.revision;
    int moved = caret;
    // The filter is called through a copy, since it may replace itself or remove the input while
    // it runs.
    const auto filter = input->key_filter;
    if (!filter(source, input->buffer, moved)) return false;
    input = text_input(ctx, id);
    if (!input) return true;
    const int32_t length = static_cast<int32_t>(input->buffer.length());
    const int32_t at = std::clamp(static_cast<int32_t>(moved), 0, length);
    // An unchanged revision means the filter moved the caret at most, so neither an undo step nor
    // a change callback follows.
    if (input->buffer.revision == revision) {
        if (moved != old_caret) {
            anchor = caret = at;
            reveal_caret(ctx, id);
        }
        return true;
    }
    // However many edits the filter made, they become one undo step that returns to the old text,
    // caret and anchor.
    push_undo_snapshot(ctx, id, before, old_caret, old_anchor, false);
    seal(ctx, id);
    anchor = caret = at;
    after_text_mutation(ctx, id, std::min(at, old_caret), length_of(before), length);
    return true;
}

void TextEditHandler::step_history(UIContext& ctx, ElementId id, bool redo) {
    const TextHistoryDirection direction = redo ? TextHistoryDirection::Redo : TextHistoryDirection::Undo;
    // Another handler may take the step for this element; the local history is used only when none
    // does.
    if (dispatch_text_history_step(ctx, id, direction)) return;
    TextInputTrait* input = text_input(ctx, id);
    UndoStateMap* map = find_undo_state_map(ctx);
    TextUndoHistory* history = map ? map->find_history(id) : nullptr;
    if (!input || !editable(*input) || !history) return;
    // after_text_mutation runs callbacks that may edit the text. The flag keeps those edits out of
    // the history until the step is finished.
    restoring_history = true;
    const std::string& current = input->buffer.text();
    const int32_t old_length = length_of(current);
    // The current text and selection are handed over too, so that the opposite step can bring them
    // back.
    auto state = redo ? history->redo(current, caret, anchor) : history->undo(current, caret, anchor);
    if (state) {
        input->buffer.replace_all(state->text);
        const int32_t length = length_of(state->text);
        caret = std::clamp(state->caret, 0, length);
        anchor = std::clamp(state->anchor, 0, length);
        // Typing after an undo or redo must start a new step and not join the restored one.
        history->seal();
        after_text_mutation(ctx, id, 0, old_length, length);
    }
    restoring_history = false;
}

// Carries out what the program has asked for since the last frame: first a caret or selection,
// then a text edit. Returns false only if the input no longer exists.
bool TextEditHandler::apply_pending_replacement(UIContext& ctx, ElementId id) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return false;
    const std::string& text = input->buffer.text();
    // An explicit caret request wins over a stored selection, which is discarded so that it cannot
    // come back next frame.
    if (input->caret_request_pending) {
        input->caret_request_pending = false;
        clear_pending_text_selection(ctx, id);
        anchor = caret = snap_text_position(text, input->caret_request);
        remember(ctx);
        if (caret_cache_) caret_cache_->invalidate(id);
        reveal_caret(ctx, id);
    } else if (const auto pending = take_pending_text_selection(ctx, id)) {
        anchor = snap_text_position(text, pending->first.anchor);
        caret = snap_text_position(text, pending->first.caret);
        remember(ctx);
        if (caret_cache_) caret_cache_->invalidate(id);
        // The stored entry says whether the view should follow; without it the selection changes
        // and the scroll position stays.
        if (pending->second) reveal_caret(ctx, id);
    }
    if (!input->pending_edit) return true;
    // The edit is taken out before it is applied. Its change callback may queue another one, which
    // a later reset would throw away.
    const TextInputTrait::PendingEdit edit = std::move(*input->pending_edit);
    input->pending_edit.reset();
    input->has_pending_change = false;
    ctx.release_pending_text_input();
    // An edit queued for an older text would hit the wrong bytes, so it is dropped. The input
    // itself is still fine, hence true.
    if (!editable(*input) || !queued_for_this_text(*input, edit)) return true;
    const int32_t length = static_cast<int32_t>(input->buffer.length());
    // Offsets are forced into the text with end not before start: for length 10, start 12 and end
    // 4 both become 10, which appends.
    const int32_t start = std::clamp(static_cast<int32_t>(edit.start), 0, length);
    const int32_t end = std::clamp(std::max(static_cast<int32_t>(edit.end), start), 0, length);
    replace_range(ctx, id, start, end, edit.text);
    blink_time = 0.0f;
    return text_input(ctx, id) != nullptr;
}

// Applies a queued edit without using or setting the handler's anchor and caret, unlike
// apply_pending_replacement. If the element is the one being edited, after_text_mutation still
// corrects its offsets.
void TextEditHandler::apply_queued_value(UIContext& ctx, ElementId id, const TextInputTrait::PendingEdit& edit) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || !editable(*input) || !queued_for_this_text(*input, edit)) return;
    sync_text_history(ctx, id, *input);
    const int32_t length = static_cast<int32_t>(input->buffer.length());
    const int32_t start = std::clamp(static_cast<int32_t>(edit.start), 0, length);
    const int32_t end = std::clamp(std::max(static_cast<int32_t>(edit.end), start), 0, length);
    // Undone, the caret stands where the edit began.
    push_undo_snapshot(ctx, id, input->buffer.text(), start, start, false);
    seal(ctx, id);
    input->buffer.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end), edit.text);
    after_text_mutation(ctx, id, start, end, start + static_cast<int32_t>(edit.text.size()));
}

// ---------------------------------------------------------------- caret movement

void TextEditHandler::move_horizontal(UIContext& ctx, ElementId id, bool extend, bool word, bool right) {
    // Moves the caret by one position or one word. Shift keeps the anchor, which grows or shrinks
    // the selection.
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    preferred_x = -1.0f;
    blink_time = 0.0f;
    // Without Shift a selection only collapses to the side of the arrow: with 2 to 5 selected,
    // Left gives 2 and Right gives 5, and no further step is taken.
    if (!extend && has_selection()) {
        anchor = caret = right ? selection_max() : selection_min();
        remember(ctx);
        reveal_caret(ctx, id);
        return;
    }
    const std::string& text = input->buffer.text();
    caret = right ? (word ? next_word_boundary(text, caret) : next_caret_position(text, caret))
                  : (word ? prev_word_boundary(text, caret) : previous_caret_position(text, caret));
    if (!extend) anchor = caret;
    remember(ctx);
    reveal_caret(ctx, id);
}

// Handles Home and End. With document_edge, or in a single-line input, the edge is that of the
// whole text.
void TextEditHandler::move_to_line_edge(UIContext& ctx, ElementId id, bool extend, bool document_edge, bool end) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    preferred_x = -1.0f;
    const std::string& text = input->buffer.text();
    Element* e = ctx.find_element(id);
    // With the engine available the edge is that of the visual row, so Home in a wrapped line
    // stops at the row and not at the start of the paragraph. Masked text uses the lines of the
    // real text instead.
    if (input->multiline && !document_edge && engine_ && e && !is_masked(*input)) {
        text::MultilineTextModel& model = text::multiline_model_for(ctx, *e, *engine_);
        const int32_t row = model.position_of(caret).visual_line;
        if (end) {
            const int32_t row_end = model.visual_line_end(row);
            // A row's end may include its break. End stops before it, or the caret would show up
            // on the next line.
            caret = row_end - line_break_length_before(text, row_end);
            // If stepping back over the break would land before this row, the row's end is kept.
            if (caret < model.visual_line_start(row)) caret = row_end;
        } else {
            caret = model.visual_line_start(row);
        }
    } else if (input->multiline && !document_edge) {
        const int32_t next = next_line_start(text, caret);
        caret = end ? next - line_break_length_before(text, next) : line_start_at(text, caret);
    } else {
        caret = end ? length_of(text) : 0;
    }
    if (!extend) anchor = caret;
    blink_time = 0.0f;
    remember(ctx);
    reveal_caret(ctx, id);
}

// Moves the caret by visual rows, for multiline inputs that are not masked. The engine is
// required, because rows exist only after layout.
void TextEditHandler::move_vertical(UIContext& ctx, ElementId id, int32_t delta, bool extend) {
    TextInputTrait* input = text_input(ctx, id);
    Element* e = ctx.find_element(id);
    if (!input || !e || !input->multiline || !engine_ || is_masked(*input)) return;
    text::MultilineTextModel& model = text::multiline_model_for(ctx, *e, *engine_);
    const std::string& text = input->buffer.text();
    const text::VisualPosition at = model.position_of(caret);
    // The column is remembered at the first vertical move and kept for the next ones, so passing a
    // short line does not pull the caret left for good.
    if (preferred_x < 0.0f) preferred_x = at.x;
    const int32_t target = at.visual_line + delta;
    // Going above the first row leads to the start of the text, going below the last row to its
    // end.
    if (target < 0) {
        caret = 0;
    } else if (target >= model.visual_line_count()) {
        caret = length_of(text);
    } else {
        caret = snap_text_position(text, model.offset_at(target, preferred_x));
    }
    if (!extend) anchor = caret;
    blink_time = 0.0f;
    remember(ctx);
}

// Acts on a single key per frame, the first in list order, so Left beats Right if both are
// triggered.
void TextEditHandler::handle_navigation_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id) {
    const uint16_t keys[] = {Scan::Left, Scan::Right, Scan::Up, Scan::Down, Scan::PageUp, Scan::PageDown,
                             Scan::Home, Scan::End};
    const TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    const bool vertical_keys = input->multiline;
    uint16_t key = 0;
    for (uint16_t k : keys) {
        const bool vertical = k == Scan::Up || k == Scan::Down || k == Scan::PageUp || k == Scan::PageDown;
        // In a single-line input the vertical keys are passed over, leaving them free for others.
        if ((vertical_keys || !vertical) && key_triggered_without_alt(source, k)) {
            key = k;
            break;
        }
    }
    if (key == 0) return;
    // Moving the caret ends the typing group, so text typed at the new place is undone separately.
    seal(ctx, id);
    const uint8_t mods = mods_of(source, key);
    const bool extend = has(mods, KeyMod::Shift);
    const bool ctrl = has(mods, KeyMod::Control);
    switch (key) {
        case Scan::Left:
        case Scan::Right:
            move_horizontal(ctx, id, extend, ctrl, key == Scan::Right);
            break;
        case Scan::Up:
        case Scan::Down:
            move_vertical(ctx, id, key == Scan::Up ? -1 : 1, extend);
            break;
        case Scan::PageUp:
        case Scan::PageDown: {
            Element* e = ctx.find_element(id);
            float line_height = 1.0f;
            if (engine_ && e) line_height = text::multiline_model_for(ctx, *e, *engine_).visual_line_height;
            const auto rows = static_cast<int32_t>(e ? e->computed_size.y / std::max(line_height, 1.0f) : 0.0f);
            // A page is the number of rows that fit, less one for overlap: a height of 200 with
            // rows of 20 moves 9. Very small boxes still move by 1.
            const int32_t n = std::max(rows - 1, 1);
            move_vertical(ctx, id, key == Scan::PageUp ? -n : n, extend);
            break;
        }
        default:
            move_to_line_edge(ctx, id, extend, ctrl, key == Scan::End);
            break;
    }
}

// ---------------------------------------------------------------- pointer

int32_t TextEditHandler::offset_at_point(UIContext& ctx, ElementId id, glm::vec2 point) {
    // Turns a pointer position into a byte offset. An unknown element gives 0, and without layout
    // services the end of the text is returned.
    TextInputTrait* input = text_input(ctx, id);
    Element* e = ctx.find_element(id);
    if (!input || !e) return 0;
    const float left = e->computed_position.x + input->padding;
    if (input->multiline) {
        if (!engine_) return length_of(input->buffer.text());
        text::MultilineTextModel& model = text::multiline_model_for(ctx, *e, *engine_);
        const float pitch = std::max(model.visual_line_height, 1.0f);
        // Measured from the top of the whole text. A point 30 below the padding with a scroll of
        // 40 gives 70, which is row 3 at a pitch of 20.
        const float y = point.y - e->computed_position.y - input->padding + input->scroll_offset.y;
        const int32_t last = std::max(model.visual_line_count() - 1, 0);
        // Points above or below the text go to the first or last row, which keeps a drag outside
        // the box usable.
        const auto line = std::clamp(static_cast<int32_t>(std::floor(y / pitch)), 0, last);
        // Wrapped text does not scroll sideways, so its horizontal offset is left out.
        const float x = point.x - left + (input->wrap ? 0.0f : input->scroll_offset.x);
        // The model counts in displayed text, which differs from the real text when the input is
        // masked, so the offset is converted back.
        return snap_text_position(input->buffer.text(), to_text_offset(*input, model.offset_at(line, x)));
    }
    if (!caret_cache_ || !measure_) return length_of(input->buffer.text());
    const CaretLayout& layout = caret_cache_->layout_for(ctx, *e, *measure_);
    // Caret stops stand at their x from the text's left edge, which the
    // horizontal scroll moves; every point hits the first line.
    const float line_x = layout.line_x.empty() ? 0.0f : layout.line_x.front();
    const glm::vec2 origin{left - input->scroll_offset.x - line_x, e->computed_position.y};
    const glm::vec2 at{point.x, origin.y + layout.top_offset};
    return CaretLayoutCache::hit_test(layout, origin, at);
}

// Gives the line around an offset without its break: the visual row when the model is used,
// otherwise the line between breaks.
std::pair<int32_t, int32_t> TextEditHandler::line_bounds(UIContext& ctx, ElementId id, int32_t offset) {
    TextInputTrait* input = text_input(ctx, id);
    Element* e = ctx.find_element(id);
    if (!input || !e) return {offset, offset};
    const std::string& text = input->buffer.text();
    if (input->multiline && engine_) {
        text::MultilineTextModel& model = text::multiline_model_for(ctx, *e, *engine_);
        // A masked input shows other bytes than it holds, so the offset is converted on the way
        // into the model and back on the way out.
        const int32_t row = model.position_of(display_offset(*input, offset)).visual_line;
        const int32_t start = to_text_offset(*input, model.visual_line_start(row));
        int32_t end = to_text_offset(*input, model.visual_line_end(row));
        // The break is left out unless that would put the end before the start.
        if (end - line_break_length_before(text, end) >= start) end -= line_break_length_before(text, end);
        return {start, end};
    }
    if (input->multiline || !caret_cache_ || !measure_) {
        const int32_t next = next_line_start(text, offset);
        return {line_start_at(text, offset), next - line_break_length_before(text, next)};
    }
    return compute_line_select(caret_cache_->layout_for(ctx, *e, *measure_), text, offset);
}

// Selects by click count: two for a word, three or more for a line. A single click has already
// been handled by the caller.
void TextEditHandler::select_unit_at(UIContext& ctx, ElementId id, int32_t offset, int32_t count) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || count < 2) return;
    if (count >= 3) {
        std::tie(anchor, caret) = line_bounds(ctx, id, offset);
        granularity = SelectionGranularity::Line;
    } else {
        const WordSpan word = word_at(input->buffer.text(), offset);
        if (word.start < word.end) {
            anchor = word.start;
            caret = word.end;
            granularity = SelectionGranularity::Word;
        } else {
            // A double click beside any word selects nothing, and a drag from there goes on by
            // character.
            anchor = caret = offset;
            granularity = SelectionGranularity::Character;
        }
    }
    element = id;
    active = true;
}

// Moves only the caret and leaves the anchor alone, so a selection can grow by whole words or
// lines.
void TextEditHandler::extend_by_unit(UIContext& ctx, ElementId id, int32_t offset, int32_t count) {
    TextInputTrait* input = text_input(ctx, id);
    if (!input || count < 2) return;
    int32_t start = offset, end = offset;
    if (count >= 3) {
        std::tie(start, end) = line_bounds(ctx, id, offset);
        granularity = SelectionGranularity::Line;
    } else {
        const WordSpan word = word_at(input->buffer.text(), offset);
        if (word.start < word.end) std::tie(start, end) = std::pair{word.start, word.end};
        granularity = SelectionGranularity::Word;
    }
    // The far side of the unit is taken. With the anchor at 10, pointing into a word at 3 to 7
    // gives 3, and into one at 15 to 20 gives 20.
    caret = offset < anchor ? start : end;
}

// Places the caret, or extends the selection with Shift, and starts a possible drag. Focus is
// requested first, and the press ends there if it is refused.
void TextEditHandler::press_in_text(UIContext& ctx, ElementId id, const TextPointerFrame& frame,
                                    input::IUIInputPlatform& platform) {
    // The wrap width must match the current box before the pointer is turned into an offset,
    // because it decides which text is on which row.
    sync_text_wrap_width(ctx, id);
    TextInputTrait* input = text_input(ctx, id);
    if (!input) return;
    const bool extend = id == frame.focused && frame.shift && active && element == id;
    // The press decides the caret now, so positions queued earlier must not override it in the
    // next update.
    clear_pending_text_selection(ctx, id);
    input->caret_request_pending = false;
    if (id != frame.focused) {
        if (!frame.request_focus || !frame.request_focus(id) || !text_input(ctx, id)) return;
    } else if (!platform.is_text_input_active()) {
        platform.start_text_input();
    }
    // Found only after the focus change, whose callbacks may have altered the text or the scroll
    // position.
    const int32_t d = offset_at_point(ctx, id, frame.pointer);
    if (extend) {
        caret = d;
    } else {
        drop_deferred_insert();
        element = id;
        active = text_input_started = true;
        anchor = caret = d;
    }
    // Back to single characters first; a second or third click sets a larger unit below.
    granularity = SelectionGranularity::Character;
    blink_time = 0.0f;
    preferred_x = -1.0f;
    pointer_in_text = true;
    if (frame.clicks) {
        const int32_t count = frame.clicks->count_press(id, frame.pointer);
        if (count >= 2) extend ? extend_by_unit(ctx, id, d, count) : select_unit_at(ctx, id, d, count);
    }
    remember(ctx);
    if (frame.claim_pointer) frame.claim_pointer(frame.pointer_id);
}

// Runs the pointer side for one frame: a press places the caret, a held pointer drags the
// selection, and a release ends the drag.
void TextEditHandler::update_pointer(UIContext& ctx, const TextPointerFrame& frame, input::IUIInputPlatform& platform,
                                     CaretLayoutCache* caret_cache, IUITextMeasure* measure,
                                     text::TextLayoutEngine* engine) {
    use_text_services(caret_cache, measure, engine);
    sync_text_wrap_width(ctx, frame.focused);
    // A splitter being dragged owns the pointer, so a press over text then does not move the
    // caret.
    if (frame.pressed && frame.text_input != 0 && !frame.splitter_dragging) {
        press_in_text(ctx, frame.text_input, frame, platform);
        return;
    }
    if (frame.held && pointer_in_text) {
        TextInputTrait* input = text_input(ctx, element);
        Element* e = ctx.find_element(element);
        // If focus or the input was lost during the drag, moves are ignored, and the drag is
        // forgotten once the pointer is released.
        if (!active || !input || !e || frame.focused != element) {
            if (frame.released) pointer_in_text = false;
            return;
        }
        // Scrolling comes before the hit test, so the caret is found in the text now visible under
        // the pointer.
        drag_auto_scroll_text_input(ctx, *e, *input, frame.pointer, frame.dt);
        const int32_t d = offset_at_point(ctx, element, frame.pointer);
        if (granularity == SelectionGranularity::Character) {
            caret = d;
        } else {
            // The unit chosen by the click count stays in force for the whole drag, so dragging
            // after a double click goes word by word.
            extend_by_unit(ctx, element, d, granularity == SelectionGranularity::Word ? 2 : 3);
        }
        blink_time = 0.0f;
        preferred_x = -1.0f;
        remember(ctx);
        return;
    }
    if (!frame.held && frame.released) pointer_in_text = false;
}

}  // namespace ui2
