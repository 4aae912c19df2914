/*
 * Derives the order of a view's elements, relationships and placements from its printed text.
 * written_order_from_text resolves the printed keys to ids, rearranges the view's present lists by
 * them and rebuilds the placements from the text.
 */
#include "app/bridge/written_order.hpp"

#include <unordered_set>

#include "app/bridge/placements.hpp"
#include "diagram/string_hash.hpp"

namespace app::bridge {

model::command::WrittenOrder written_order_of_view(const model::View& view) {
    return {view.element_ids, view.relationship_ids, view.placements};
}

// Keys that do not resolve or that anchor to another target are skipped. The order of the keys is
// kept, and repeated ids are not merged.
std::vector<std::string> written_ids_of_kind(std::span<const std::string> keys, const TextNameIndex& index,
                                             model::TriviaTarget target) {
    std::vector<std::string> ids;
    for (const std::string& key : keys) {
        auto anchor = anchor_for_statement_key(index, key);
        if (anchor && anchor->target == target) ids.push_back(std::move(anchor->owner));
    }
    return ids;
}

// Ids the text does not mention keep their positions; the others share out the positions they
// already held. With current {a, b, c, d} and written {d, x, a}, the slots are 0 and 3, x is
// skipped because the view lacks it, and the result is {d, b, c, a}.
std::vector<std::string> reorder_by_written_ids(std::span<const std::string> current,
                                                std::span<const std::string> written) {
    // Both sets only view the strings of the two inputs, which outlive them.
    const std::unordered_set<std::string_view> written_set(written.begin(), written.end());
    std::unordered_set<std::string_view> held;
    std::vector<std::size_t> slots;
    for (std::size_t j = 0; j < current.size(); ++j) {
        if (written_set.count(current[j]) != 0) {
            slots.push_back(j);
            held.insert(current[j]);
        }
    }
    std::vector<std::string> out(current.begin(), current.end());
    std::size_t i = 0;
    for (const std::string& id : written) {
        if (i >= slots.size()) break;
        if (held.count(id) == 0) continue;
        out[slots[i++]] = id;
    }
    return out;
}

model::command::WrittenOrder written_order_from_text(const model::View& view, const PrintedText& printed,
                                                     const TextNameIndex& index) {
    model::command::WrittenOrder order = written_order_of_view(view);
    order.element_order = reorder_by_written_ids(
        view.element_ids, written_ids_of_kind(printed.element_keys, index, model::TriviaTarget::element));
    order.relationship_order = reorder_by_written_ids(
        view.relationship_ids, written_ids_of_kind(printed.relationship_keys, index, model::TriviaTarget::relation));
    // Placements are replaced, not rearranged: the view's own are cleared, and a place whose keys
    // give no placement is left out.
    order.placements.clear();
    for (const diagram::text::StatementPlace& place : printed.placements) {
        if (auto placement = placement_from_keys(place, index)) order.placements.push_back(std::move(*placement));
    }
    return order;
}

}  // namespace app::bridge
