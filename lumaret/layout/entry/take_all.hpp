#pragma once

#include <utility>

namespace lumaret::layout {

// Moves every entry of from into to, over entries of the same key; an empty
// target takes the whole table.
template <class Map>
void takeAll(Map& from, Map& to) {
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    for (auto& [key, value] : from) to[key] = std::move(value);
}

}  // namespace lumaret::layout
