#pragma once

// Editing of the focused text input: typed text and composition, the editing
// keys and chords, undo and redo, and caret movement by character, word and
// line edge. Driven once per frame by the window's input.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/input/text_selection.hpp"

namespace ui2::input {
class IUIInputSource;
class ConsumedKeys;
class IUIInputPlatform;
}  // namespace ui2::input

namespace ui2 {

class UIContext;
class IUITextMeasure;
class CaretLayoutCache;
struct ClickDetector;
struct TextInputTrait;
namespace text {
class TextLayoutEngine;
}

// Pressed or auto-repeated this frame.
bool key_triggered(const input::IUIInputSource& source, uint16_t key);
// Pressed (not repeated) with Ctrl and without Alt.
bool ctrl_chord_pressed(const input::IUIInputSource& source, uint16_t key);
// Triggered, and the event's modifiers hold no Alt.
bool key_triggered_without_alt(const input::IUIInputSource& source, uint16_t key);
// Adds this frame's triggered keys in ascending order while there is room.
void collect_triggered_keys(const input::IUIInputSource& source, input::ConsumedKeys& consumed);

// One frame of the primary pointer for the text inputs, and the services of
// the input frame the pointer step calls.
struct TextPointerFrame {
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    glm::vec2 pointer{0.0f};
    int64_t pointer_id = -1;
    float dt = 0.0f;  // seconds
    ElementId text_input = 0;  // the text input the pointer is over, 0 for none
    ElementId focused = 0;
    bool shift = false;
    bool splitter_dragging = false;
    ClickDetector* clicks = nullptr;
    // Focuses the element for a pointer press; true when it holds the focus then.
    std::function<bool(ElementId)> request_focus;
    // The pointer is taken this frame.
    std::function<void(int64_t)> claim_pointer;
};

// Keeps the wrap width of a multiline input in step with its size; the
// input is laid out again when the width moved.
void sync_text_wrap_width(UIContext& ctx, ElementId id);

class TextEditHandler {
public:
    ElementId element = 0;
    int32_t anchor = 0;
    int32_t caret = 0;
    bool active = false;
    SelectionGranularity granularity = SelectionGranularity::Character;
    bool pointer_in_text = false;
    float blink_time = 0.0f;  // seconds since the caret last moved or the text changed
    bool text_input_started = false;
    bool composing = false;
    bool composition_committed = false;
    bool restoring_history = false;  // no undo step is recorded while set
    float preferred_x = -1.0f;

    // Starts editing with a collapsed selection at offset.
    void begin(ElementId id, int32_t offset);
    // Ends editing of the focused input; focused becomes 0.
    void blur_text_input(UIContext& ctx, ElementId& focused, input::IUIInputPlatform& platform);
    void select_range(UIContext& ctx, ElementId id, int32_t anchor, int32_t caret);
    // One frame of keyboard editing for the focused input. With a caret
    // cache and a text measure, single-line inputs keep the caret in view;
    // multiline inputs move by visual line through the layout engine.
    void update(UIContext& ctx, const input::IUIInputSource& source, ElementId focused,
                input::IUIInputPlatform& platform, input::ConsumedKeys& consumed, float dt,
                CaretLayoutCache* caret_cache = nullptr, IUITextMeasure* measure = nullptr,
                text::TextLayoutEngine* engine = nullptr);
    // The caret geometry later calls outside update() use.
    void use_text_services(CaretLayoutCache* caret_cache, IUITextMeasure* measure,
                           text::TextLayoutEngine* engine) noexcept {
        caret_cache_ = caret_cache;
        measure_ = measure;
        engine_ = engine;
    }
    // Scrolls the input so that its caret shows.
    void reveal_caret(UIContext& ctx, ElementId id);
    // Scrolls the input so that a byte offset shows, focused or not.
    void reveal_offset(UIContext& ctx, ElementId id, int32_t offset);

    // Text that arrives later for the focused input (from an asynchronous
    // source): a ticket now, the text delivered with it, inserted as a paste
    // at the end of the next update while the input, its text and its
    // selection stayed as they were; otherwise the ticket is dropped. 0 when
    // the focused input is not being edited or takes no edits.
    uint32_t begin_deferred_insert(UIContext& ctx, ElementId focused);
    // False for another or a dropped ticket, or one that already has text.
    bool deliver_deferred_insert(UIContext& ctx, ElementId focused, uint32_t ticket, std::string text);
    bool deferred_insert_pending() const noexcept { return deferred_.pending; }
    // The input state was reset: the pointer drag and any composition end,
    // a pending deferred insertion is dropped and the typing group sealed.
    void reset_composition(UIContext& ctx);
    bool composition_pending() const noexcept { return composing || composition_committed; }
    void reset_blink() noexcept { blink_time = 0.0f; }

    // Rebuilds what the renderer draws of carets and selections, after
    // layout: the edited input's caret and selection while it holds the
    // focus, and the highlights of the label selections.
    void prepare_selection_view(UIContext& ctx, ElementId focused, const CrossSelection& cross,
                                const VirtualizedSelection& virtualized, CaretLayoutCache& cache,
                                IUITextMeasure& measure, text::TextLayoutEngine* engine);
    const TextSelectionView& selection_view() const noexcept { return view_; }

    // ---- commands on the edited input
    void insert_text(UIContext& ctx, ElementId id, std::string_view text, bool paste);
    void delete_selection(UIContext& ctx, ElementId id);
    void delete_char_or_word(UIContext& ctx, ElementId id, bool forward, bool word);
    void copy_or_cut_line(UIContext& ctx, ElementId id, bool cut, input::IUIInputPlatform& platform);
    void duplicate(UIContext& ctx, ElementId id);
    void move_lines(UIContext& ctx, ElementId id, bool up);
    void delete_lines(UIContext& ctx, ElementId id);
    void step_history(UIContext& ctx, ElementId id, bool redo);
    // Applies a replacement queued on the input; false when the focused
    // input is gone afterwards.
    bool apply_pending_replacement(UIContext& ctx, ElementId id);
    // Applies a replacement taken from an input that is not being edited:
    // one undo step and the change callbacks, no caret move and no reveal.
    // Dropped when the input takes no edits or loaded another text since.
    void apply_queued_value(UIContext& ctx, ElementId id, const TextInputTrait::PendingEdit& edit);

    // ---- pointer
    // A press in a text input focuses it and puts the caret under the
    // pointer (a double click selects the word, a triple click the line,
    // Shift extends the selection); while the button is held the caret
    // follows by the press's unit and the text scrolls towards the pointer.
    void update_pointer(UIContext& ctx, const TextPointerFrame& frame, input::IUIInputPlatform& platform,
                        CaretLayoutCache* caret_cache, IUITextMeasure* measure, text::TextLayoutEngine* engine);
    // The byte offset of the input's text nearest to a point; the text's
    // length while its geometry is unknown.
    int32_t offset_at_point(UIContext& ctx, ElementId id, glm::vec2 point);
    // Selects the word (count 2) or the line (3 or more) at the offset.
    void select_unit_at(UIContext& ctx, ElementId id, int32_t offset, int32_t count);
    // Moves the caret to the far edge of the word or line at the offset.
    void extend_by_unit(UIContext& ctx, ElementId id, int32_t offset, int32_t count);

    // ---- caret movement
    void move_horizontal(UIContext& ctx, ElementId id, bool extend, bool word, bool right);
    void move_to_line_edge(UIContext& ctx, ElementId id, bool extend, bool document_edge, bool end);
    // By visual lines of a multiline input, keeping preferred_x; past the
    // first or last line the caret goes to the start or end of the text.
    void move_vertical(UIContext& ctx, ElementId id, int32_t delta, bool extend);

    // The common tail of every edit: callbacks, layout, the history's revision.
    // Null when the element is gone or no longer a text input.
    TextInputTrait* after_text_mutation(UIContext& ctx, ElementId id, int32_t start, int32_t old_end,
                                        int32_t new_end);

private:
    struct DeferredInsert {
        uint32_t ticket = 0;
        ElementId element = 0;
        uint64_t generation = 0;  // the input's text_stamp
        uint64_t revision = 0;    // of its buffer
        int32_t anchor = 0;
        int32_t caret = 0;
        std::string text;
        bool delivered = false;
        bool pending = false;
    };

    bool deferred_valid(UIContext& ctx, ElementId focused);
    void flush_deferred_insert(UIContext& ctx, ElementId focused);
    void drop_deferred_insert() { deferred_ = DeferredInsert{}; }

    DeferredInsert deferred_;
    uint32_t deferred_counter_ = 0;
    TextEditState view_state_;  // what view_ was built from; the view points at it
    TextSelectionView view_;
    CaretLayoutCache* caret_cache_ = nullptr;  // of the current update
    IUITextMeasure* measure_ = nullptr;
    text::TextLayoutEngine* engine_ = nullptr;

    bool has_selection() const noexcept { return active && anchor != caret; }
    int32_t selection_min() const noexcept { return anchor < caret ? anchor : caret; }
    int32_t selection_max() const noexcept { return anchor < caret ? caret : anchor; }
    void snap(const std::string& text);
    void push_undo_snapshot(UIContext& ctx, ElementId id, const std::string& text, int32_t at_caret,
                            int32_t at_anchor, bool coalesce);
    void seal(UIContext& ctx, ElementId id);
    void remember(UIContext& ctx);
    void keyboard(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                  input::IUIInputPlatform& platform, input::ConsumedKeys& consumed);
    bool handle_enter(UIContext& ctx, const input::IUIInputSource& source, ElementId id);
    bool handle_tab(UIContext& ctx, const input::IUIInputSource& source, ElementId id);
    bool handle_clipboard_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                               input::IUIInputPlatform& platform);
    bool handle_line_commands(UIContext& ctx, const input::IUIInputSource& source, ElementId id,
                              input::IUIInputPlatform& platform);
    bool handle_delete_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id);
    bool run_key_intercept(UIContext& ctx, const input::IUIInputSource& source, ElementId id);
    void handle_navigation_keys(UIContext& ctx, const input::IUIInputSource& source, ElementId id);
    void press_in_text(UIContext& ctx, ElementId id, const TextPointerFrame& frame, input::IUIInputPlatform& platform);
    // Start and end of the line holding the offset; a break ending it is left out.
    std::pair<int32_t, int32_t> line_bounds(UIContext& ctx, ElementId id, int32_t offset);
    // Replaces [start, end) by text, snapshot first; the caret lands after it.
    void replace_range(UIContext& ctx, ElementId id, int32_t start, int32_t end, std::string_view text);
};

}  // namespace ui2
