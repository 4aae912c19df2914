/*
 * Feeds hand-made SDL events to SDL2InputPump and checks the state that ends up in Input. Small
 * builders fill just the event fields the tests need, and the pump translates each event at once,
 * so no window or SDL event queue takes part. The wheel tests also set SDL's modifier state, which
 * is global to the process and which the pump reads besides the event itself. Most translations
 * sit in one table whose rows each run on a new Input and pump.
 */
#include "ui2/infra/sdl2/input.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ui2::infra::sdl2::SDL2InputPump;
using ui2::input::Input;
namespace Key = ui2::input::Key;

// The event is zeroed first, so fields not set here read as zero. A non-zero repeat marks a
// key-down that SDL generated because the key was held.
SDL_Event key_event(Uint32 type, int scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.repeat = repeat;
    return e;
}

// A which of zero is an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL made out of
// touches.
SDL_Event button_event(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event motion_event(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event wheel_event(float dx, float dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.x = 99;  // only the precise amounts count
    e.wheel.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 0.5f;
    return e;
}

SDL_Event text_event(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    // Typed text and composition text live in different members of the event union, so the type
    // decides which one is filled. The copy is cut to the size of the array and stays terminated.
    if (type == SDL_TEXTINPUT)
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    else
        SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    return e;
}

SDL_Event window_event(Uint8 sub, Uint32 window_id = 1) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = sub;
    e.window.windowID = window_id;
    return e;
}

class InputPumpTest : public ::testing::Test {
protected:
    // The modifier state outlives the fixture; a Ctrl left set here would reach the next test's
    // wheel events.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
    // Events are handled strictly in order, with the same pump, so later calls build on earlier
    // ones.
    void feed(const std::vector<SDL_Event>& events, bool* quit = nullptr) {
        for (const SDL_Event& e : events) pump_.handle_event(e, quit);
    }
    // The pump refers to this object, so it has to be declared first. The null second argument is
    // the window.
    Input input_;
    SDL2InputPump pump_{input_, nullptr};
};

TEST_F(InputPumpTest, TranslatesEventsIntoInput) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::function<void(const Input&)> check;
    };
    // Texts in a row are joined, while a new composition text replaces the old one. Wheel amounts
    // add up by axis: 0.5 + 0 and -1.25 - 1 give (0.5, -2.25).
    const Case cases[] = {
        {"key press", {key_event(SDL_KEYDOWN, 4)},
         [](const Input& in) { EXPECT_TRUE(in.key_pressed(4)); EXPECT_TRUE(in.key_down(4)); }},
        {"key repeat", {key_event(SDL_KEYDOWN, 4, 1)},
         [](const Input& in) { EXPECT_TRUE(in.key_repeated(4)); EXPECT_FALSE(in.key_pressed(4)); }},
        {"key up", {key_event(SDL_KEYDOWN, 4), key_event(SDL_KEYUP, 4)},
         [](const Input& in) { EXPECT_FALSE(in.key_down(4)); }},
        {"scancode 512 becomes 0", {key_event(SDL_KEYDOWN, 512)},
         [](const Input& in) { EXPECT_TRUE(in.key_pressed(0)); }},
        {"text", {text_event(SDL_TEXTINPUT, "h\xc3\xa9"), text_event(SDL_TEXTINPUT, "!")},
         [](const Input& in) { EXPECT_EQ(in.text_input(), "h\xc3\xa9!"); }},
        {"composition then cleared", {text_event(SDL_TEXTEDITING, "ka"), text_event(SDL_TEXTEDITING, "")},
         [](const Input& in) { EXPECT_EQ(in.composition_text(), ""); }},
        {"composition", {text_event(SDL_TEXTEDITING, "ka")},
         [](const Input& in) { EXPECT_EQ(in.composition_text(), "ka"); }},
        {"motion", {motion_event(10, 20)},
         [](const Input& in) { EXPECT_EQ(in.mouse_position(), glm::vec2(10, 20)); }},
        {"button moves first", {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6)},
         [](const Input& in) {
             // No motion event came before, so the position can only stem from the button event
             // itself.
             EXPECT_EQ(in.mouse_position(), glm::vec2(5, 6));
             // SDL counts buttons from 1 and Input from 0 in another order: SDL's right button, 3,
             // is 2 here and its left button, 1, is 0.
             EXPECT_TRUE(in.mouse_pressed(2));
         }},
        {"button 6 is dropped", {button_event(SDL_MOUSEBUTTONDOWN, 6, 5, 6)},
         [](const Input& in) {
             // Looks at eight buttons, so that an unknown one cannot slip in under another number.
             for (uint8_t b = 0; b < 8; ++b) EXPECT_FALSE(in.mouse_down(b)) << int(b);
         }},
        {"touch-made mouse events are ignored",
         {motion_event(10, 20, SDL_TOUCH_MOUSEID), button_event(SDL_MOUSEBUTTONDOWN, 1, 7, 8, SDL_TOUCH_MOUSEID),
          wheel_event(0, 3, SDL_TOUCH_MOUSEID)},
         [](const Input& in) {
             // The three events carry non-zero values; staying at zero shows that none of them got
             // through.
             EXPECT_EQ(in.mouse_position(), glm::vec2(0, 0));
             EXPECT_FALSE(in.mouse_down(0));
             EXPECT_EQ(in.wheel_delta(), glm::vec2(0, 0));
         }},
        {"wheel adds precise amounts", {wheel_event(0.5f, -1.25f), wheel_event(0, -1)},
         [](const Input& in) { EXPECT_EQ(in.wheel_delta(), glm::vec2(0.5f, -2.25f)); }},
        {"finger without a window stays normalised", {finger_event(SDL_FINGERDOWN, 3, 0.25f, 0.75f)},
         [](const Input& in) {
             // With no window there is no size to scale by, so the fractions arrive unchanged.
             const ui2::input::PointerRecord* p = in.find_pointer(3);
             // A failed assertion leaves just this lambda, which is enough to keep the null
             // pointer from being read below.
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->position, glm::vec2(0.25f, 0.75f));
             EXPECT_EQ(p->kind, ui2::input::PointerKind::Touch);
         }},
        {"finger up ends the pointer",
         {finger_event(SDL_FINGERDOWN, 3, 0.1f, 0.1f), finger_event(SDL_FINGERMOTION, 3, 0.2f, 0.1f),
          finger_event(SDL_FINGERUP, 3, 0.3f, 0.1f)},
         [](const Input& in) { EXPECT_EQ(in.find_pointer(3), nullptr); }},
        {"focus loss lets go of keys", {key_event(SDL_KEYDOWN, 4), window_event(SDL_WINDOWEVENT_FOCUS_LOST)},
         [](const Input& in) { EXPECT_FALSE(in.key_down(4)); EXPECT_TRUE(in.was_reset()); }},
        {"other window events change nothing", {key_event(SDL_KEYDOWN, 4), window_event(SDL_WINDOWEVENT_EXPOSED)},
         [](const Input& in) { EXPECT_TRUE(in.key_down(4)); EXPECT_FALSE(in.was_reset()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides nothing from the fixture's own pair: each row starts from an untouched state, so
        // the order of the rows does not matter.
        Input input;
        SDL2InputPump pump(input, nullptr);
        for (const SDL_Event& e : c.events) pump.handle_event(e, nullptr);
        c.check(input);
    }
}

TEST_F(InputPumpTest, QuitSetsTheFlagOnly) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A null flag must be accepted, since callers may not care about quitting.
    pump_.handle_event(quit, nullptr);
    bool requested = false;
    pump_.handle_event(quit, &requested);
    EXPECT_TRUE(requested);
    EXPECT_FALSE(input_.was_reset());
}

TEST_F(InputPumpTest, WheelKeepsEachCtrlKeyOnItsOwnBit) {
    // Right Ctrl held through a wheel turn: its key-up must leave no Ctrl held.
    feed({key_event(SDL_KEYDOWN, Key::RightCtrl)});
    // The wheel handler takes Ctrl from SDL's modifier state, so the key event alone would not be
    // enough. If it set the left key for any Ctrl, the key-up of the right one would leave the
    // left one held.
    SDL_SetModState(KMOD_RCTRL);
    feed({wheel_event(0, 1)});
    EXPECT_TRUE(input_.key_down(Key::RightCtrl));
    EXPECT_FALSE(input_.key_down(Key::LeftCtrl));
    SDL_SetModState(KMOD_NONE);
    feed({key_event(SDL_KEYUP, Key::RightCtrl)});
    EXPECT_FALSE(input_.ctrl_down());

    // Ctrl held without a key-down event reaching this window.
    input_.begin_frame();
    // The modifier state is the sole source here: the first wheel turn presses the key, and a
    // second one with the state cleared lets it go.
    SDL_SetModState(KMOD_LCTRL);
    feed({wheel_event(0, 1)});
    EXPECT_TRUE(input_.key_down(Key::LeftCtrl));
    SDL_SetModState(KMOD_NONE);
    feed({wheel_event(0, 1)});
    EXPECT_FALSE(input_.ctrl_down());

    // Turning the wheel with Ctrl already down is no second press.
    feed({key_event(SDL_KEYDOWN, Key::LeftCtrl)});
    // Starts a new frame, so the press above no longer counts as new and key_pressed would show
    // one made by the wheel.
    input_.begin_frame();
    SDL_SetModState(KMOD_LCTRL);
    feed({wheel_event(0, 1)});
    EXPECT_TRUE(input_.key_down(Key::LeftCtrl));
    EXPECT_FALSE(input_.key_pressed(Key::LeftCtrl));
}

}  // namespace
