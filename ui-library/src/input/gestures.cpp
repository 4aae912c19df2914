/*
 * One pointer sequence is sorted into tap, pan or pinch by letting recognizers compete in an
 * arena. begin enters the tap and, if allowed, the pan; run is fed pointer and touch positions and
 * reports the current decision; finish settles the tap on release. At most one member becomes the
 * winner, and a second finger overrides whatever was decided. The recognizers are fields of the
 * arena, and the member list only points at them.
 */
#include "ui2/input/gestures.hpp"

namespace ui2::input {

// Comparing squared lengths avoids a square root. A move of exactly the slop distance already
// counts as beyond it.
bool moved_beyond_slop(glm::vec2 from, glm::vec2 to) noexcept {
    const glm::vec2 d = to - from;
    return d.x * d.x + d.y * d.y >= kTouchSlop * kTouchSlop;
}

void GestureArena::begin(glm::vec2 position, bool can_pan) {
    clear();
    active = true;
    pan_allowed = can_pan;
    tap.position = position;
    members.push_back(&tap);
    if (can_pan) {
        pan.position = position;
        members.push_back(&pan);
    }
}

void GestureArena::win(IGestureRecognizer* member) {
    winner = member;
    member->accept();
    for (IGestureRecognizer* other : members) {
        if (other != member) other->reject();
    }
    // The contest is over. Emptying the list keeps a later leave from rejecting the losers a
    // second time or picking another winner.
    members.clear();
}

void GestureArena::leave(IGestureRecognizer* member) {
    SmallVector<IGestureRecognizer*, 4> kept;
    for (IGestureRecognizer* m : members) {
        if (m == member) {
            member->reject();
        } else {
            kept.push_back(m);
        }
    }
    members = kept;
    // The last member left wins by default. If the tap leaves while the pan is still entered, the
    // pan is accepted without having to claim the win itself.
    if (members.size() == 1 && winner == nullptr) {
        winner = members[0];
        winner->accept();
    }
}

GestureDecision GestureArena::run(glm::vec2 pointer, std::span<const glm::vec2> touches) {
    if (tap.state == TapRecognizer::State::Possible && moved_beyond_slop(tap.position, pointer)) {
        tap.state = TapRecognizer::State::Failed;
    }
    // Tap and pan start from the same position, so the move that fails the tap also starts the
    // pan. The pan claims its win before the tap leaves the arena below.
    if (pan_allowed && pan.state == PanGestureRecognizer::State::Possible && moved_beyond_slop(pan.position, pointer)) {
        pan.state = PanGestureRecognizer::State::Began;
        if (winner == nullptr) win(&pan);
    }
    if (tap.state == TapRecognizer::State::Failed && !tap.rejected) leave(&tap);
    if (touches.size() == 2) {
        // Runs once per gesture. If nobody has won yet, both entries are rejected so that neither
        // can win by default during the pinch.
        if (!pinching) {
            pinching = true;
            if (winner == nullptr) {
                for (IGestureRecognizer* member : members) member->reject();
                members.clear();
            }
        }
        pinch_delta = pinch_tracker.update(touches[0].x, touches[0].y, touches[1].x, touches[1].y, 2);
    } else {
        // Any count other than two resets the tracker, so when the second finger returns the
        // distance is measured afresh instead of jumping.
        pinch_tracker.update(0, 0, 0, 0, static_cast<int>(touches.size()));
        pinch_delta = 0.0f;
    }
    // The pinching flag stays set until clear, so lifting one finger does not turn the rest of the
    // gesture into a pan or tap.
    if (pinching) return GestureDecision::Pinch;
    if (winner == &pan) return GestureDecision::Pan;
    if (winner == &tap) return GestureDecision::Tap;
    return GestureDecision::None;
}

bool GestureArena::finish(glm::vec2 pointer) {
    // A tap that is still possible is judged by the release position, which also covers a release
    // with no move reported before it.
    if (tap.state == TapRecognizer::State::Possible) {
        tap.state = moved_beyond_slop(tap.position, pointer) ? TapRecognizer::State::Failed
                                                             : TapRecognizer::State::Recognized;
    }
    if (tap.state == TapRecognizer::State::Failed) {
        if (!tap.rejected) leave(&tap);
    } else if (tap.state == TapRecognizer::State::Recognized && winner == nullptr) {
        win(&tap);
    }
    closed = true;
    members.clear();
    // A gesture that was ever a pinch is not reported as a tap, even if the tap recognizer won.
    return winner == &tap && !pinching;
}

void GestureArena::clear() noexcept {
    members.clear();
    winner = nullptr;
    closed = false;
    tap = TapRecognizer{};
    pan = PanGestureRecognizer{};
    pinch_tracker = PinchTracker{};
    active = false;
    pinching = false;
    pan_allowed = false;
    pinch_delta = 0.0f;
}

}  // namespace ui2::input
