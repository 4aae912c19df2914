#pragma once

// The order a view keeps and the order a printed text of it writes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/bridge/statement_keys.hpp"
#include "app/printed_text.hpp"
#include "model/command/written_order.hpp"

namespace app::bridge {

model::command::WrittenOrder written_order_of_view(const model::View& view);
// Owners of the keys whose anchor has the target, in key order.
std::vector<std::string> written_ids_of_kind(std::span<const std::string> keys, const TextNameIndex& index,
                                             model::TriviaTarget target);
// The places of written ids refilled with them in written order; other ids
// stay put and written ids the order does not hold are ignored.
std::vector<std::string> reorder_by_written_ids(std::span<const std::string> current,
                                                std::span<const std::string> written);
model::command::WrittenOrder written_order_from_text(const model::View& view, const PrintedText& printed,
                                                     const TextNameIndex& index);

}  // namespace app::bridge
