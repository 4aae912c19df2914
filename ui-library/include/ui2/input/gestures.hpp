#pragma once

// Touch gestures: a tap, a pan and a two-finger pinch compete in a small
// arena until one wins.

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "ui2/anim/small_vector.hpp"
#include "ui2/input/pinch_tracker.hpp"

namespace ui2::input {

// A pointer has moved once it is this far from its reference position.
inline constexpr float kTouchSlop = 8.0f;
bool moved_beyond_slop(glm::vec2 from, glm::vec2 to) noexcept;

class IGestureRecognizer {
public:
    virtual ~IGestureRecognizer() = default;
    virtual void accept() = 0;  // the recognizer won
    virtual void reject() = 0;  // the recognizer lost
};

class TapRecognizer final : public IGestureRecognizer {
public:
    enum class State : uint8_t { Possible = 0, Recognized = 1, Failed = 2 };

    void accept() override { accepted = true; }
    void reject() override { rejected = true; }

    glm::vec2 position{0.0f, 0.0f};  // where the press landed
    State state = State::Possible;
    bool accepted = false;
    bool rejected = false;
};

class PanGestureRecognizer final : public IGestureRecognizer {
public:
    enum class State : uint8_t { Possible = 0, Began = 1 };

    void accept() override { accepted = true; }
    void reject() override { rejected = true; }

    glm::vec2 position{0.0f, 0.0f};  // where the pan started
    State state = State::Possible;
    bool accepted = false;
    bool rejected = false;
};

enum class GestureDecision : uint8_t { None, Pinch, Pan, Tap };

// One touch gesture from its press to its release.
struct GestureArena {
    SmallVector<IGestureRecognizer*, 4> members;
    IGestureRecognizer* winner = nullptr;
    bool closed = false;
    TapRecognizer tap;
    PanGestureRecognizer pan;
    PinchTracker pinch_tracker;
    bool active = false;
    bool pinching = false;
    bool pan_allowed = false;
    float pinch_delta = 0.0f;

    // A touch press at `position`; pans compete only when something can scroll.
    void begin(glm::vec2 position, bool can_pan);
    // One held frame: `pointer` is the gesture's pointer, `touches` every
    // touch contact that is down.
    GestureDecision run(glm::vec2 pointer, std::span<const glm::vec2> touches);
    // The release at `pointer`: true when the tap won and no pinch happened,
    // the one case in which the press may click.
    bool finish(glm::vec2 pointer);
    void clear() noexcept;

private:
    void win(IGestureRecognizer* member);
    void leave(IGestureRecognizer* member);
};

}  // namespace ui2::input
