/*
 * Collects raw key, mouse, touch and text events and answers questions about the current frame.
 * Events arriving between two begin_frame() calls accumulate in event sets beside the live state,
 * and begin_frame() snapshots that state before clearing them. Presses and releases are found by
 * comparing events, live state and snapshot, so a tap shorter than a frame is not lost. The left
 * button also appears as a pointer next to touches. ConsumedKeys holds the keys already acted on,
 * which UnconsumedInput takes into account.
 */
#include "ui2/runtime/ui_system_input.hpp"

#include "ui2/core/log.hpp"

namespace ui2::input {

namespace {

// Callers test against this before using button_bit(), which keeps the shift in range; the highest
// bit used is 1 << 7 = 128.
constexpr uint8_t kMaxButton = 7;

constexpr uint64_t button_bit(uint8_t button) noexcept { return 1ull << button; }

}  // namespace

// Asks the source key by key, so a source that filters its keys gets a filtered answer.
bool any_key_event(const IUIInputSource& source) {
    for (uint16_t key = 0; key < kKeyCount; ++key) {
        if (source.key_pressed(key) || source.key_repeated(key)) return true;
    }
    return false;
}

Input::Input() {
    frame_start_pointer_ids_.fill(kNoPointerId);
}

const PointerRecord* Input::pointer_at(std::size_t index) const {
    return index < pointer_count_ ? &pointers_[index] : nullptr;
}

const PointerRecord* Input::find_pointer(uint64_t id) const {
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id == id) return &pointers_[i];
    }
    return nullptr;
}

int Input::frame_start_slot(uint64_t id) const {
    for (std::size_t i = 0; i < frame_start_pointer_count_; ++i) {
        if (frame_start_pointer_ids_[i] == id) return static_cast<int>(i);
    }
    return -1;
}

// Gives a position only for a pointer present at frame start and gone now. A touch that began and
// ended within the frame has no slot and yields nullopt.
std::optional<glm::vec2> Input::released_pointer_position(uint64_t id) const {
    if (find_pointer(id) != nullptr) return std::nullopt;
    const int slot = frame_start_slot(id);
    if (slot < 0) return std::nullopt;
    return frame_start_pointer_positions_[static_cast<std::size_t>(slot)];
}

bool Input::mouse_down(uint8_t button) const {
    return button <= kMaxButton && (buttons_down_ & button_bit(button)) != 0;
}

// The event bit catches a click that is already over. A button held at frame start, released and
// pressed again within the frame counts as neither pressed nor released.
bool Input::mouse_pressed(uint8_t button) const {
    return button <= kMaxButton && (button_press_events_ & button_bit(button)) != 0 &&
           (buttons_down_at_frame_start_ & button_bit(button)) == 0;
}

bool Input::mouse_released(uint8_t button) const {
    return button <= kMaxButton && (button_release_events_ & button_bit(button)) != 0 &&
           (buttons_down_ & button_bit(button)) == 0;
}

bool Input::any_key_pressed() const { return key_press_events_.any() || key_repeat_events_.any(); }

bool Input::key_pressed(uint16_t key) const {
    return key < kKeyCount && key_press_events_.test(key) && !keys_down_at_frame_start_.test(key);
}

bool Input::key_repeated(uint16_t key) const { return key < kKeyCount && key_repeat_events_.test(key); }

// A fresh press takes precedence over a repeat. The stored modifiers are not cleared between
// frames, so they are read only when this frame's event bits vouch for them.
uint8_t Input::key_event_modifiers(uint16_t key) const {
    if (key >= kKeyCount) return 0;
    if (key_pressed(key)) return press_modifiers_[key];
    if (key_repeat_events_.test(key)) return repeat_modifiers_[key];
    return 0;
}

bool Input::key_down(uint16_t key) const { return key < kKeyCount && keys_down_.test(key); }

// Compares only the two states: a key tapped within one frame reports key_pressed() but not
// key_released().
bool Input::key_released(uint16_t key) const {
    return key < kKeyCount && keys_down_at_frame_start_.test(key) && !keys_down_.test(key);
}

bool Input::ctrl_down() const { return keys_down_.test(Key::LeftCtrl) || keys_down_.test(Key::RightCtrl); }
bool Input::shift_down() const { return keys_down_.test(Key::LeftShift) || keys_down_.test(Key::RightShift); }
bool Input::alt_down() const { return keys_down_.test(Key::LeftAlt) || keys_down_.test(Key::RightAlt); }

uint8_t Input::modifiers() const {
    // Packs the held modifiers into bits, so Ctrl with Alt gives 1 | 4 = 5. Left and right keys
    // are not told apart.
    return static_cast<uint8_t>((ctrl_down() ? 1 : 0) | (shift_down() ? 2 : 0) | (alt_down() ? 4 : 0));
}

// Compares ids with the frame-start list, so an id lifted and put down again within one frame
// counts as neither down nor up.
bool Input::pointer_down_this_frame(uint64_t id) const {
    return find_pointer(id) != nullptr && frame_start_slot(id) < 0;
}

bool Input::pointer_up_this_frame(uint64_t id) const {
    return find_pointer(id) == nullptr && frame_start_slot(id) >= 0;
}

void Input::set_key(uint16_t key, bool down) {
    if (key >= kKeyCount) return;
    if (!down) {
        keys_down_.reset(key);
        return;
    }
    keys_down_.set(key);
    // Keeps the modifiers of the first press in the frame, even if they change before the frame is
    // processed. keys_down_ is updated first, so pressing Ctrl itself records 1.
    if (!key_press_events_.test(key)) press_modifiers_[key] = modifiers();
    key_press_events_.set(key);
}

void Input::key_repeat(uint16_t key) {
    if (key >= kKeyCount) return;
    if (!key_repeat_events_.test(key)) repeat_modifiers_[key] = modifiers();
    key_repeat_events_.set(key);
}

void Input::mouse_button(uint8_t button, bool down) {
    if (button > kMaxButton) return;
    if (down) {
        buttons_down_ |= button_bit(button);
        button_press_events_ |= button_bit(button);
        // Only button 0 acts as a pointer, and the flag keeps a repeated down event from adding it
        // twice.
        if (button == 0 && !mouse_pointer_active_) {
            mouse_pointer_active_ = true;
            add_pointer(MOUSE_POINTER_ID, mouse_pos_, PointerKind::Mouse, 1.0f);
        }
        return;
    }
    button_release_events_ |= button_bit(button);
    buttons_down_ &= ~button_bit(button);
    if (button == 0 && mouse_pointer_active_) {
        mouse_pointer_active_ = false;
        remove_pointer(MOUSE_POINTER_ID, mouse_pos_);
    }
}

void Input::mouse_move(float x, float y) {
    const glm::vec2 to{x, y};
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id != MOUSE_POINTER_ID) continue;
        // Accumulates over the frame: moves from x = 10 to 14 to 20 give 4 + 6 = 10. mouse_pos_
        // must still hold the old position here, so it is updated after the loop.
        pointers_[i].delta += to - mouse_pos_;
        pointers_[i].position = to;
    }
    mouse_pos_ = to;
}

void Input::add_wheel(float dx, float dy) { wheel_ += glm::vec2(dx, dy); }

void Input::append_text(const char* utf8) {
    if (utf8 != nullptr) text_ += utf8;
}

void Input::set_composition(const char* utf8) { composition_ = utf8 != nullptr ? utf8 : ""; }

void Input::touch_down(uint64_t id, float x, float y, float pressure) {
    add_pointer(id, {x, y}, PointerKind::Touch, pressure);
}

void Input::touch_move(uint64_t id, float x, float y, float pressure) {
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        PointerRecord& p = pointers_[i];
        if (p.id != id) continue;
        p.delta += glm::vec2(x, y) - p.position;
        p.position = {x, y};
        p.pressure = pressure;
        return;
    }
}

void Input::touch_up(uint64_t id, float x, float y) { remove_pointer(id, {x, y}); }

// An id already present is updated in place, keeping its kind and movement. When the table is full
// the new pointer is logged and dropped, and its later moves and release find nothing to change.
void Input::add_pointer(uint64_t id, glm::vec2 position, PointerKind kind, float pressure) {
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id == id) {
            pointers_[i].position = position;
            pointers_[i].pressure = pressure;
            return;
        }
    }
    if (pointer_count_ >= MAX_POINTERS) {
        log::write_line(log::Level::Warn, "Input: pointer count exceeded MAX_POINTERS ({}), dropping pointer id={}",
                        MAX_POINTERS, id);
        return;
    }
    pointers_[pointer_count_++] = PointerRecord{id, kind, true, true, position, {0.0f, 0.0f}, pressure};
}

void Input::remove_pointer(uint64_t id, glm::vec2 up_position) {
    const int slot = frame_start_slot(id);
    // Overwrites the frame-start position with the lift position, which
    // released_pointer_position() then returns.
    if (slot >= 0) frame_start_pointer_positions_[static_cast<std::size_t>(slot)] = up_position;
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id != id) continue;
        // Fills the gap with the last record, so removing A from A, B, C leaves C, B. Indices into
        // the table are therefore not stable; use ids across events.
        pointers_[i] = pointers_[pointer_count_ - 1];
        pointers_[--pointer_count_] = PointerRecord{};
        return;
    }
}

// Snapshots come before the clearing, as every press and release query depends on them. The
// composition text is left alone because it can span several frames.
void Input::begin_frame() {
    reset_this_frame_ = false;
    buttons_down_at_frame_start_ = buttons_down_;
    keys_down_at_frame_start_ = keys_down_;
    mouse_pos_at_frame_start_ = mouse_pos_;
    frame_start_pointer_count_ = pointer_count_;
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        frame_start_pointer_ids_[i] = pointers_[i].id;
        frame_start_pointer_positions_[i] = pointers_[i].position;
        pointers_[i].pressed = false;
        pointers_[i].delta = {0.0f, 0.0f};
    }
    wheel_ = {0.0f, 0.0f};
    key_press_events_.reset();
    key_repeat_events_.reset();
    button_press_events_ = 0;
    button_release_events_ = 0;
    text_.clear();
}

// Forgets held keys, buttons and pointers without reporting releases, since the frame-start
// snapshots are emptied too. The flag set at the end lasts until the next begin_frame(), so
// update() can react to it.
void Input::reset() {
    keys_down_.reset();
    keys_down_at_frame_start_.reset();
    key_press_events_.reset();
    key_repeat_events_.reset();
    buttons_down_ = buttons_down_at_frame_start_ = button_press_events_ = button_release_events_ = 0;
    pointers_.fill(PointerRecord{});
    pointer_count_ = 0;
    frame_start_pointer_ids_.fill(kNoPointerId);
    frame_start_pointer_count_ = 0;
    mouse_pointer_active_ = false;
    wheel_ = {0.0f, 0.0f};
    composition_.clear();
    reset_this_frame_ = true;
}

// True means the key is in the set, including when it was there before. False means the set is
// full and the key was not recorded.
bool ConsumedKeys::add(uint16_t key) noexcept {
    if (contains(key)) return true;
    if (count_ >= kCapacity) return false;
    keys_[count_++] = key;
    return true;
}

bool ConsumedKeys::contains(uint16_t key) const noexcept {
    for (std::size_t i = 0; i < count_; ++i) {
        if (keys_[i] == key) return true;
    }
    return false;
}

bool UnconsumedInput::any_key_pressed() const {
    if (!source_.any_key_pressed()) return false;
    // With nothing consumed the source's quick answer stands; otherwise the keys are scanned one
    // by one through this object.
    return consumed_.count() == 0 || any_key_event(*this);
}

}  // namespace ui2::input
