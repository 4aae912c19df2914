#pragma once

#include <cstdint>

#include "model/view_trivia.hpp"

namespace model {

// Which record owns a statement anchored at a target kind.
enum class StatementOwnerFamily : std::uint8_t {
    element = 0,       // the anchor's owner id names an element
    relationship = 1,  // ... a relationship
    shared = 2,        // a view-wide record (config, class definitions, boxes, lanes, ...)
    other = 3,         // no owner record
};

StatementOwnerFamily statement_owner_family(TriviaTarget target) noexcept;

}  // namespace model
