/*
 * Gives cursor shapes fixed numbers; drag handlers return them as optionals, so Default differs
 * from having no cursor.
 */
#pragma once

#include <cstdint>

namespace ui2::input {

// The value IUIInputPlatform::set_cursor takes.
enum class CursorKind : uint32_t {
    Default = 0,
    Text = 1,
    ResizeNS = 2,
    ResizeEW = 3,
    ResizeNWSE = 4,
    ResizeNESW = 5,
    Crosshair = 6,
    Move = 7,
    Hand = 8,
    NotAllowed = 9,
};

}  // namespace ui2::input
