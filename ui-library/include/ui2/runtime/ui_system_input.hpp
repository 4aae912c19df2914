#pragma once

// The raw input record of one window, the host services behind it, and the
// per-frame input state that the frame driver hands to its processors.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <memory>

#include "ui2/core/element.hpp"
#include "ui2/input/drag_chain.hpp"
#include "ui2/input/focus_controller.hpp"

namespace ui2 {
class UIContext;
class IUITextMeasure;
struct TextSelectionView;
class TextEditHandler;
class TextSelectionHandler;
namespace text {
class TextLayoutEngine;
}
}  // namespace ui2

namespace ui2::input {

inline constexpr uint16_t kKeyCount = 512;
inline constexpr std::size_t MAX_POINTERS = 11;
inline constexpr uint64_t MOUSE_POINTER_ID = 0x8000000000000000ull;
inline constexpr uint64_t kNoPointerId = ~0ull;

// Scancodes the library itself reads.
namespace Key {
inline constexpr uint16_t Return = 40;
inline constexpr uint16_t Escape = 41;
inline constexpr uint16_t Tab = 43;
inline constexpr uint16_t Space = 44;
inline constexpr uint16_t F3 = 60;
inline constexpr uint16_t F4 = 61;
inline constexpr uint16_t Right = 79;
inline constexpr uint16_t Left = 80;
inline constexpr uint16_t Down = 81;
inline constexpr uint16_t Up = 82;
inline constexpr uint16_t KeypadEnter = 88;
inline constexpr uint16_t LeftCtrl = 224;
inline constexpr uint16_t LeftShift = 225;
inline constexpr uint16_t LeftAlt = 226;
inline constexpr uint16_t RightCtrl = 228;
inline constexpr uint16_t RightShift = 229;
inline constexpr uint16_t RightAlt = 230;
}  // namespace Key

enum class PointerKind : uint8_t { Mouse = 0, Touch = 1 };

struct PointerRecord {
    uint64_t id = kNoPointerId;
    PointerKind kind = PointerKind::Mouse;
    bool down = false;
    bool pressed = false;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 delta{0.0f, 0.0f};
    float pressure = 1.0f;
};

// Read-only view of one frame of raw input. Key codes of 512 and above and
// mouse buttons above 7 answer false (or 0).
class IUIInputSource {
public:
    virtual ~IUIInputSource() = default;
    virtual std::size_t pointer_count() const = 0;
    virtual const PointerRecord* pointer_at(std::size_t index) const = 0;
    virtual const PointerRecord* find_pointer(uint64_t id) const = 0;
    // Where a pointer that is no longer active was at the start of the frame
    // (its up position when it ended this frame).
    virtual std::optional<glm::vec2> released_pointer_position(uint64_t id) const = 0;
    virtual bool mouse_down(uint8_t button) const = 0;
    virtual bool mouse_pressed(uint8_t button) const = 0;
    virtual bool any_key_pressed() const = 0;
    virtual bool was_reset() const = 0;
    virtual bool key_pressed(uint16_t key) const = 0;
    virtual bool key_repeated(uint16_t key) const = 0;
    // Modifier mask (1 Ctrl, 2 Shift, 4 Alt) of this frame's press, else of
    // its repeat, else 0.
    virtual uint8_t key_event_modifiers(uint16_t key) const = 0;
    virtual bool ctrl_down() const = 0;
    virtual bool shift_down() const = 0;
    virtual bool alt_down() const = 0;
    virtual glm::vec2 wheel_delta() const = 0;
    virtual glm::vec2 mouse_position() const = 0;
    virtual const std::string& text_input() const = 0;
    virtual const std::string& composition_text() const = 0;

    // The mask of key_event_modifiers, under the name the shortcut dispatch uses.
    uint8_t key_pressed_or_repeated(uint16_t key) const { return key_event_modifiers(key); }
};

// True at the first key with a press or repeat event this frame.
bool any_key_event(const IUIInputSource& source);

// What the keyboard, mouse, wheel, text entry and touch did this frame; fed
// one call per window event between begin_frame calls.
class Input final : public IUIInputSource {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    std::size_t pointer_count() const override { return pointer_count_; }
    const PointerRecord* pointer_at(std::size_t index) const override;
    const PointerRecord* find_pointer(uint64_t id) const override;
    std::optional<glm::vec2> released_pointer_position(uint64_t id) const override;
    bool mouse_down(uint8_t button) const override;
    bool mouse_pressed(uint8_t button) const override;
    bool any_key_pressed() const override;
    bool was_reset() const override { return reset_this_frame_; }
    bool key_pressed(uint16_t key) const override;
    bool key_repeated(uint16_t key) const override;
    uint8_t key_event_modifiers(uint16_t key) const override;
    bool ctrl_down() const override;
    bool shift_down() const override;
    bool alt_down() const override;
    glm::vec2 wheel_delta() const override { return wheel_; }
    glm::vec2 mouse_position() const override { return mouse_pos_; }
    const std::string& text_input() const override { return text_; }
    const std::string& composition_text() const override { return composition_; }

    bool key_down(uint16_t key) const;
    bool key_released(uint16_t key) const;
    uint8_t modifiers() const;
    bool mouse_released(uint8_t button) const;
    bool pointer_active(uint64_t id) const { return find_pointer(id) != nullptr; }
    bool pointer_down_this_frame(uint64_t id) const;
    bool pointer_up_this_frame(uint64_t id) const;
    bool any_pointer_active() const { return pointer_count_ != 0; }

    // ---- event feeding, in event order
    void set_key(uint16_t key, bool down);
    void key_repeat(uint16_t key);
    void mouse_button(uint8_t button, bool down);
    void mouse_move(float x, float y);
    void add_wheel(float dx, float dy);
    void append_text(const char* utf8);
    void set_composition(const char* utf8);
    void touch_down(uint64_t id, float x, float y, float pressure);
    void touch_move(uint64_t id, float x, float y, float pressure);
    void touch_up(uint64_t id, float x, float y);

    // Once per frame, before the frame's events.
    void begin_frame();
    // Keyboard focus lost: everything held is let go.
    void reset();

private:
    void add_pointer(uint64_t id, glm::vec2 position, PointerKind kind, float pressure);
    void remove_pointer(uint64_t id, glm::vec2 up_position);
    int frame_start_slot(uint64_t id) const;

    std::bitset<kKeyCount> keys_down_;
    std::bitset<kKeyCount> keys_down_at_frame_start_;
    std::bitset<kKeyCount> key_press_events_;
    std::bitset<kKeyCount> key_repeat_events_;
    std::array<uint8_t, kKeyCount> press_modifiers_{};
    std::array<uint8_t, kKeyCount> repeat_modifiers_{};
    uint64_t buttons_down_ = 0;
    uint64_t buttons_down_at_frame_start_ = 0;
    uint64_t button_press_events_ = 0;
    uint64_t button_release_events_ = 0;
    std::array<PointerRecord, MAX_POINTERS> pointers_{};
    std::size_t pointer_count_ = 0;
    std::array<uint64_t, MAX_POINTERS> frame_start_pointer_ids_{};
    std::array<glm::vec2, MAX_POINTERS> frame_start_pointer_positions_{};
    std::size_t frame_start_pointer_count_ = 0;
    glm::vec2 mouse_pos_{0.0f, 0.0f};
    glm::vec2 mouse_pos_at_frame_start_{0.0f, 0.0f};
    bool mouse_pointer_active_ = false;
    glm::vec2 wheel_{0.0f, 0.0f};
    std::string text_;
    std::string composition_;
    bool reset_this_frame_ = false;
};

// Key codes that widgets took this frame; the shortcut dispatch skips them.
class ConsumedKeys {
public:
    static constexpr std::size_t kCapacity = 32;

    // False when the list is full (the key is then not recorded).
    bool add(uint16_t key) noexcept;
    bool contains(uint16_t key) const noexcept;
    void clear() noexcept { count_ = 0; }
    std::size_t count() const noexcept { return count_; }
    std::span<const uint16_t> keys() const noexcept { return {keys_.data(), count_}; }

private:
    std::array<uint16_t, kCapacity> keys_{};
    std::size_t count_ = 0;
};

// A frame's input as the widgets after the consumer see it: a key in the
// consumed list is neither pressed nor repeated and has no modifiers, so that
// one key press is acted on once. Everything else is the source's.
class UnconsumedInput final : public IUIInputSource {
public:
    UnconsumedInput(const IUIInputSource& source, const ConsumedKeys& consumed) noexcept
        : source_(source), consumed_(consumed) {}

    std::size_t pointer_count() const override { return source_.pointer_count(); }
    const PointerRecord* pointer_at(std::size_t index) const override { return source_.pointer_at(index); }
    const PointerRecord* find_pointer(uint64_t id) const override { return source_.find_pointer(id); }
    std::optional<glm::vec2> released_pointer_position(uint64_t id) const override {
        return source_.released_pointer_position(id);
    }
    bool mouse_down(uint8_t button) const override { return source_.mouse_down(button); }
    bool mouse_pressed(uint8_t button) const override { return source_.mouse_pressed(button); }
    bool any_key_pressed() const override;
    bool was_reset() const override { return source_.was_reset(); }
    bool key_pressed(uint16_t key) const override { return !consumed_.contains(key) && source_.key_pressed(key); }
    bool key_repeated(uint16_t key) const override {
        return !consumed_.contains(key) && source_.key_repeated(key);
    }
    uint8_t key_event_modifiers(uint16_t key) const override {
        return consumed_.contains(key) ? 0 : source_.key_event_modifiers(key);
    }
    bool ctrl_down() const override { return source_.ctrl_down(); }
    bool shift_down() const override { return source_.shift_down(); }
    bool alt_down() const override { return source_.alt_down(); }
    glm::vec2 wheel_delta() const override { return source_.wheel_delta(); }
    glm::vec2 mouse_position() const override { return source_.mouse_position(); }
    const std::string& text_input() const override { return source_.text_input(); }
    const std::string& composition_text() const override { return source_.composition_text(); }

private:
    const IUIInputSource& source_;
    const ConsumedKeys& consumed_;
};

// Text-input, clipboard and cursor services of the host window.
class IUIInputPlatform {
public:
    virtual ~IUIInputPlatform() = default;
    virtual void start_text_input() = 0;
    virtual void stop_text_input() = 0;
    virtual bool is_text_input_active() const = 0;
    virtual void set_text_input_rect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void set_clipboard_text(std::string_view text) = 0;
    virtual std::string clipboard_text() const = 0;
    virtual bool handles_paste() const = 0;
    virtual void set_cursor(uint32_t kind) = 0;

    uint32_t override_cursor = 0;
    bool cursor_overridden = false;
};

// The platform of a window-less UI: text input and clipboard kept in memory.
class NullUIInputPlatform final : public IUIInputPlatform {
public:
    void start_text_input() override { text_input_active = true; }
    void stop_text_input() override { text_input_active = false; }
    bool is_text_input_active() const override { return text_input_active; }
    void set_text_input_rect(int32_t, int32_t, int32_t, int32_t) override {}
    void set_clipboard_text(std::string_view text) override { clipboard.assign(text); }
    std::string clipboard_text() const override { return clipboard; }
    bool handles_paste() const override { return false; }
    void set_cursor(uint32_t) override {}

    bool text_input_active = false;
    std::string clipboard;
};

}  // namespace ui2::input

namespace ui2 {

// The frame's digested input, published by UIInput after each update.
struct InputState {
    ElementId hover_target = 0;
    ElementId previous_hover_target = 0;
    ElementId hit_element = 0;  // topmost element under the pointer; 0 when blocked by a modal
    ElementId previous_hit_element = 0;  // the previous frame's hit_element
    ElementId pressed_element = 0;
    ElementId focused_element = 0;
    glm::vec2 pointer_position{0.0f, 0.0f};
    bool pointer_pressed = false;
    bool pointer_released = false;
    bool primary_button_down = false;
    bool release_consumed = false;
    bool secondary_button_pressed = false;
    bool shift_down = false;
    bool ctrl_down = false;
    bool wheel_moved = false;
    float wheel_y = 0.0f;
    float wheel_x = 0.0f;
    bool escape_pressed = false;
    bool tab_pressed = false;
    bool shift_tab_pressed = false;
    bool modal_guard = false;
    float frame_time = 0.0f;
    // A UI element holds the pointer (a press that began on it is still down).
    bool pointer_claimed = false;
};

// What one input update tells the frame driver.
struct InputFrameResult {
    bool handled = false;   // the pointer is over the UI
    bool consumed = false;  // the UI took the pointer this frame
    ElementId hover_target = 0;
    ElementId clicked = 0;  // element whose press the release resolved as a click
};

// The input controller of one element tree: each frame it picks the pointer
// in charge, hit-tests under it, applies modal blocking, routes hover, press,
// release, drags, touch gestures, the wheel and keyboard focus, sets the
// cursor and publishes the frame's InputState.
class UIInput {
public:
    using PointTransform = std::function<glm::vec2(const glm::vec2&)>;
    // (context, element losing focus, element about to get it or 0)
    using FocusCallback = std::function<void(UIContext&, ElementId, ElementId)>;

    UIInput();
    ~UIInput();
    UIInput(UIInput&& other) noexcept;
    UIInput& operator=(UIInput&& other) noexcept;
    UIInput(const UIInput&) = delete;
    UIInput& operator=(const UIInput&) = delete;

    // A null platform puts the built-in in-memory one back in use. The
    // platform is not owned and must outlive this object.
    void set_platform(input::IUIInputPlatform* platform) noexcept;
    input::IUIInputPlatform& platform() noexcept;
    // While none is set, text selection, editing, the text input wheel,
    // scroll-range upkeep and caret reveal are skipped.
    void set_text_measure(IUITextMeasure* measure) noexcept;
    // Multiline text inputs require one.
    void set_text_layout_engine(text::TextLayoutEngine* engine) noexcept;
    IUITextMeasure* text_measure() const noexcept;
    text::TextLayoutEngine* text_layout_engine() const noexcept;
    void set_text_input_rect_mapping(PointTransform mapping);
    void set_blur_listener(FocusCallback listener);
    // The resize, splitter, scrollbar and move handlers of the drag chain,
    // built in; another drag put in a slot replaces its handler.
    ElementDragHandlers& element_drag_handlers() noexcept;

    // One frame; to_ui maps a window point to a UI point.
    InputFrameResult update(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
                            float dt);
    // After the layout pass and before drawing.
    void post_layout(UIContext& ctx);

    const InputState& input_state() const noexcept;
    const input::ConsumedKeys& consumed_keys() const noexcept;
    input::ConsumedKeys& consumed_keys() noexcept;
    const ElementId& focused_element() const noexcept;
    ElementId hovered_element() const noexcept;
    ElementId pressed_element() const noexcept;
    // The pinch step since the last call while two fingers pinch; else 0.
    float consume_pinch_delta() noexcept;

    // ---- focus
    void focus(UIContext& ctx, ElementId id, FocusReason reason = FocusReason::Programmatic);
    void blur(UIContext& ctx);
    // Focuses a text input with the selection anchor..caret (byte offsets).
    void focus_text(UIContext& ctx, ElementId id, int32_t anchor, int32_t caret);
    // Scrolls a text input so that the byte offset shows.
    void reveal_text_position(UIContext& ctx, ElementId id, int32_t offset);
    void focus_next(UIContext& ctx);
    void focus_previous(UIContext& ctx);

    // Text that arrives later for the focused input: a session number now
    // (0 when the focused input takes no edits), its text committed with it;
    // the text goes in as a paste at the end of the next update if the
    // input, its text and its selection stayed as they were.
    uint32_t begin_edit_session(UIContext& ctx);
    // False for another or a dropped session, or one already committed.
    bool commit_edit_session(UIContext& ctx, uint32_t session, std::string text);

    // The caret and selection view of the frame, built after layout while a
    // text measure is installed (empty without one).
    const TextSelectionView* text_edit_state() const noexcept;
    TextEditHandler& text_edit_handler() noexcept;
    const TextEditHandler& text_edit_handler() const noexcept;
    TextSelectionHandler& text_selection_handler() noexcept;
    FocusController& focus_controller() noexcept;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui2
