/*
 * Carries the kept lines of a diagram text into the model and back. anchor_trivia_items turns
 * statement keys into anchors, and trivia_of_view turns anchors into keys, both through a
 * TextNameIndex of the view. A line whose statement cannot be found is not dropped in either
 * direction but is attached to the end of the document.
 */
#include "app/bridge/view_trivia.hpp"

#include "diagram/text/statement_keys.hpp"

namespace app::bridge {

std::vector<model::ViewTrivia> anchor_trivia_items(std::span<const diagram::text::TriviaEntry> items,
                                                   const TextNameIndex& index) {
    std::vector<model::ViewTrivia> out;
    out.reserve(items.size());
    for (const diagram::text::TriviaEntry& item : items) {
        model::ViewTrivia entry;
        // This anchor stands unless the key resolves below; in that case anchor and slot are set
        // together, otherwise the slot keeps its default.
        entry.anchor.target = model::TriviaTarget::end;
        // Converted by number, here and for the slot, so the values on the text side and the model
        // side must stay equal.
        entry.kind = static_cast<model::TriviaKind>(item.kind);
        entry.text = item.text;
        entry.verbatim = item.dialect;
        if (auto anchor = anchor_for_statement_key(index, item.key)) {
            entry.anchor = std::move(*anchor);
            entry.slot = static_cast<model::TriviaSlot>(item.placement);
        }
        if (!item.block_key.empty()) {
            // Only the owner of the block's anchor is kept. A block key that does not resolve
            // leaves read_scope empty and does not affect the line itself.
            if (auto scope = anchor_for_statement_key(index, item.block_key)) entry.read_scope = std::move(scope->owner);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

namespace {

// The participants a sequence text declared are statements of that text even
// when no kept line hangs on them.
void add_placed_sequence_keys(const model::ResolvedView& view, const TextNameIndex& index,
                              diagram::text::Trivia& trivia) {
    if (view.view_type != model::ViewType::SequenceDiagram || view.placements == nullptr) return;
    for (const model::StatementPlacement& placement : *view.placements) {
        if (placement.statement.target != model::TriviaTarget::element) continue;
        // try_emplace without a value adds a default entry for a new key and leaves the positions
        // of an existing key untouched.
        if (auto key = statement_key_for(index, placement.statement)) trivia.positions_by_key.try_emplace(*key);
    }
}

}  // namespace

diagram::text::Trivia trivia_of_view(const model::ResolvedView& view) {
    if (view.trivia == nullptr) return {};
    // Without kept lines only a sequence view's placements give keys.
    const bool placed_sequence = view.view_type == model::ViewType::SequenceDiagram && view.placements != nullptr &&
                                 !view.placements->empty();
    if (view.trivia->empty() && !placed_sequence) return {};
    const TextNameIndex index = text_names_of(view);
    std::vector<diagram::text::TriviaEntry> items;
    items.reserve(view.trivia->size());
    for (const model::ViewTrivia& entry : *view.trivia) {
        diagram::text::TriviaEntry item;
        if (auto key = statement_key_for(index, entry.anchor)) {
            item.key = std::move(*key);
            item.placement = static_cast<diagram::text::TriviaPlacement>(entry.slot);
        } else {
            // The counterpart of the default in anchor_trivia_items: an anchor without a key puts
            // the line before the end.
            item.key = "@end";
            item.placement = diagram::text::trivia_placement::before;
        }
        if (!entry.read_scope.empty()) {
            // read_scope holds just an id, so it is looked up as an element. If that fails, the id
            // itself serves as the block key, escaped like a plain name.
            const auto scope = statement_key_for(index, {model::TriviaTarget::element, entry.read_scope, {}});
            item.block_key = scope ? *scope : diagram::text::escape_leading_marker(entry.read_scope);
        }
        item.kind = static_cast<std::uint8_t>(entry.kind);
        item.text = entry.text;
        item.dialect = entry.verbatim;
        items.push_back(std::move(item));
    }
    // The items are moved into the trivia object first; the placed participants are then added to
    // its key map.
    diagram::text::Trivia trivia(std::move(items));
    add_placed_sequence_keys(view, index, trivia);
    return trivia;
}

}  // namespace app::bridge
