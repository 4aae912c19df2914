#include "ui2/runtime/ui_system_input.hpp"

#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/shortcuts.hpp"

namespace ui2::input {

namespace {

constexpr uint8_t kMaxButton = 7;

constexpr uint64_t button_bit(uint8_t button) noexcept { return 1ull << button; }

}  // namespace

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

std::optional<glm::vec2> Input::released_pointer_position(uint64_t id) const {
    if (find_pointer(id) != nullptr) return std::nullopt;
    const int slot = frame_start_slot(id);
    if (slot < 0) return std::nullopt;
    return frame_start_pointer_positions_[static_cast<std::size_t>(slot)];
}

bool Input::mouse_down(uint8_t button) const {
    return button <= kMaxButton && (buttons_down_ & button_bit(button)) != 0;
}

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

uint8_t Input::key_event_modifiers(uint16_t key) const {
    if (key >= kKeyCount) return 0;
    if (key_pressed(key)) return press_modifiers_[key];
    if (key_repeat_events_.test(key)) return repeat_modifiers_[key];
    return 0;
}

bool Input::key_down(uint16_t key) const { return key < kKeyCount && keys_down_.test(key); }

bool Input::key_released(uint16_t key) const {
    return key < kKeyCount && keys_down_at_frame_start_.test(key) && !keys_down_.test(key);
}

bool Input::ctrl_down() const { return keys_down_.test(Key::LeftCtrl) || keys_down_.test(Key::RightCtrl); }
bool Input::shift_down() const { return keys_down_.test(Key::LeftShift) || keys_down_.test(Key::RightShift); }
bool Input::alt_down() const { return keys_down_.test(Key::LeftAlt) || keys_down_.test(Key::RightAlt); }

uint8_t Input::modifiers() const {
    return static_cast<uint8_t>((ctrl_down() ? 1 : 0) | (shift_down() ? 2 : 0) | (alt_down() ? 4 : 0));
}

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

void Input::add_pointer(uint64_t id, glm::vec2 position, PointerKind kind, float pressure) {
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id == id) {
            pointers_[i].position = position;
            pointers_[i].pressure = pressure;
            return;
        }
    }
    if (pointer_count_ >= MAX_POINTERS) {
        log::write_line(log::kWarn, "Input: pointer count exceeded MAX_POINTERS ({}), dropping pointer id={}",
                        MAX_POINTERS, id);
        return;
    }
    pointers_[pointer_count_++] = PointerRecord{id, kind, true, true, position, {0.0f, 0.0f}, pressure};
}

void Input::remove_pointer(uint64_t id, glm::vec2 up_position) {
    const int slot = frame_start_slot(id);
    if (slot >= 0) frame_start_pointer_positions_[static_cast<std::size_t>(slot)] = up_position;
    for (std::size_t i = 0; i < pointer_count_; ++i) {
        if (pointers_[i].id != id) continue;
        pointers_[i] = pointers_[pointer_count_ - 1];
        pointers_[--pointer_count_] = PointerRecord{};
        return;
    }
}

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

}  // namespace ui2::input

namespace ui2 {

InputFrameResult UIInput::update(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
                                 float dt) {
    if (source.was_reset()) reset_interaction();
    consumed_keys_.clear();
    prune_text_histories(ctx);
    if (focused_ != 0 && !ctx.contains(focused_)) change_focus(ctx, 0);
    if (pressed_ != 0 && !ctx.contains(pressed_)) pressed_ = 0;

    const glm::vec2 position = to_ui(source.mouse_position());
    const bool down = source.mouse_down(0) || source.mouse_pressed(0);
    const bool pressed = down && !was_down_;
    const bool released = !down && was_down_;

    auto [candidate, hit] = ctx.hit_test_both(position);
    const bool modal_open = ModalStack::has_open_modal(ctx);
    const bool blocked = modal_open && hit != 0 && ModalStack::is_blocked_by_modal(ctx, hit);
    if (blocked) {
        candidate = 0;
        hit = 0;
    }

    InputState next;
    next.previous_hover_target = hover_;
    hover_ = candidate;

    bool clicked = false;
    ElementId clicked_id = 0;
    if (pressed && !blocked) {
        pressed_ = candidate;
        const Element* target = candidate != 0 ? ctx.find_element(candidate) : nullptr;
        if (target != nullptr && (target->trait_bits & ElementFlag::Focusable) != 0) {
            change_focus(ctx, candidate);
        } else if (candidate == 0) {
            change_focus(ctx, 0);
        }
    }
    if (released) {
        clicked = pressed_ != 0 && candidate == pressed_;
        if (clicked) clicked_id = pressed_;
        pressed_ = 0;
    }
    const bool claimed = down && pressed_ != 0;
    was_down_ = down;

    next.hover_target = hover_;
    next.hit_element = hit;
    next.pressed_element = pressed_;
    next.focused_element = focused_;
    next.pointer_position = position;
    next.pointer_pressed = pressed && !blocked;
    next.pointer_released = released;
    next.primary_button_down = source.mouse_down(0);
    next.release_consumed = clicked;
    next.secondary_button_pressed = source.mouse_pressed(2);
    next.shift_down = source.shift_down();
    const glm::vec2 wheel = source.wheel_delta();
    next.wheel_moved = wheel.x != 0.0f || wheel.y != 0.0f;
    next.wheel_y = wheel.y;
    next.wheel_x = wheel.x;
    next.escape_pressed = source.key_pressed(input::Key::Escape);
    next.tab_pressed = source.key_pressed(input::Key::Tab) && source.key_event_modifiers(input::Key::Tab) == 0;
    next.shift_tab_pressed =
        source.key_pressed(input::Key::Tab) && source.key_event_modifiers(input::Key::Tab) == KeyMod::Shift;
    next.modal_guard = modal_open;
    next.frame_time = dt;
    next.pointer_claimed = claimed;
    state_ = next;
    if (focused_ != 0 && ctx.try_trait<TextInputTrait>(focused_)) {
        text_edit_.update(ctx, source, focused_, *platform_, consumed_keys_, dt, &caret_cache_, text_measure_,
                          text_engine_);
    }
    sync_ime_rect(ctx, focused_, *platform_, rect_mapping_);

    InputFrameResult result;
    result.handled = hover_ != 0;
    result.consumed = blocked || claimed;
    result.hover_target = hover_;
    result.clicked = clicked_id;
    return result;
}

void UIInput::prepare_render(UIContext& ctx) { ctx.update_layout(); }

void UIInput::focus(UIContext& ctx, ElementId id) { change_focus(ctx, ctx.contains(id) ? id : 0); }

void UIInput::blur(UIContext& ctx) { change_focus(ctx, 0); }

void UIInput::change_focus(UIContext& ctx, ElementId next) {
    if (next == focused_) return;
    const ElementId lost = focused_;
    if (lost != 0 && blur_listener_) blur_listener_(ctx, lost, next);
    if (lost != 0 && text_edit_.element == lost) {
        ElementId blurred = lost;
        text_edit_.blur_text_input(ctx, blurred, *platform_);
    }
    focused_ = next;
    state_.focused_element = next;
    if (TextInputTrait* input = next != 0 ? ctx.try_trait<TextInputTrait>(next) : nullptr) {
        // Editing starts at the caret request, else the remembered selection, else the end.
        input->focused = true;
        platform_->start_text_input();
        const int32_t end = static_cast<int32_t>(input->buffer.length());
        text_edit_.begin(next, input->caret_request_pending ? input->caret_request : end);
        if (!input->caret_request_pending) {
            if (const auto kept = text_selection_bookmark(ctx, next)) {
                text_edit_.anchor = kept->anchor;
                text_edit_.caret = kept->caret;
            }
        }
    }
}

void UIInput::sync_ime_rect(UIContext& ctx, ElementId focused, input::IUIInputPlatform& platform,
                            const PointTransform& to_window) {
    std::array<int32_t, 4> rect{};
    if (focused != 0 && to_window) {
        const Element* e = ctx.find_element(focused);
        if (!e || !ctx.try_trait<TextInputTrait>(focused)) return;
        const glm::vec2 a = to_window(e->computed_position);
        const glm::vec2 b = to_window(e->computed_position + e->computed_size);
        rect = {static_cast<int32_t>(std::lround(a.x)), static_cast<int32_t>(std::lround(a.y)),
                static_cast<int32_t>(std::lround(b.x - a.x)), static_cast<int32_t>(std::lround(b.y - a.y))};
        for (int axis = 0; axis < 2; ++axis) {
            if (rect[2 + axis] < 0) {
                rect[axis] += rect[2 + axis];
                rect[2 + axis] = -rect[2 + axis];
            }
        }
    } else if (ime_rect_[2] == 0 && ime_rect_[3] == 0) {
        return;
    }
    if (rect == ime_rect_) return;
    platform.set_text_input_rect(rect[0], rect[1], rect[2], rect[3]);
    ime_rect_ = rect;
}

void UIInput::reset_interaction() noexcept {
    pressed_ = 0;
    was_down_ = false;
}

}  // namespace ui2
