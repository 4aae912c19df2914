#pragma once

#include "ui2/input/cursor_kind.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

namespace ui2 {

class UIContext;

// A pointer drag handler. The input frame asks each handler of its chain in
// priority order (resizable, splitter, scrollbar, move, drag-scroll); at most
// one is active at a time.
class IActiveDrag {
public:
    virtual ~IActiveDrag() = default;

    // A drag is in progress.
    virtual bool is_active() const = 0;
    // The handler's grip is under the pointer (no drag needed).
    virtual bool is_hovering() const = 0;
    // One drag step: the pointer id, its position in UI units and the frame
    // time in seconds.
    virtual void update(UIContext& context, int64_t pointer_id, glm::vec2 position, float frame_time) = 0;
    // The cursor to show while the handler applies.
    virtual std::optional<input::CursorKind> cursor() const = 0;
};

}  // namespace ui2
