#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumaret::layout {

// The order in which a layout graph lists node ids: canonical decimal ids
// from 0 to 4294967294 first, ascending by value (stable for repeats), then
// every other id in its given order.
std::vector<std::string> sortIds(std::vector<std::string> ids);

// The value sortIds orders a canonical decimal id by; nothing for any other id.
std::optional<std::uint32_t> numericIdKey(const std::string& id);

}  // namespace lumaret::layout
