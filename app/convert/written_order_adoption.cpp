/*
 * Brings a view's stored order in line with the order in which its text is written. The view is
 * printed in the given dialect, the order is derived from that text and its names, and the result
 * is compared with the stored order. A command comes back only if the two differ; one function
 * just builds it, the other also applies it.
 */
#include "app/convert/written_order_adoption.hpp"

#include <optional>
#include <utility>

#include "app/bridge/statement_keys.hpp"
#include "app/bridge/written_order.hpp"
#include "app/printing/canonical_print.hpp"
#include "model/command/view_property_commands.hpp"

namespace app {

// Leaves the document unchanged. Null means there is nothing to do or nothing to go by: the view
// is unknown, it couldn't be written as text, or its order already matches.
std::unique_ptr<model::command::ICanonicalCommand> make_adopt_written_order_command(
    const model::CanonicalDocument& document, const std::string& view_id, diagram::text::Dialect dialect,
    const model::ResolveScope& scope) {
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return nullptr;
    std::optional<diagram::text::TextWriteResult> written = write_view_text(document, view_id, dialect, scope);
    if (!written) return nullptr;

    PrintedText printed;
    printed.text = std::move(written->text);
    printed.element_keys = std::move(written->name_list);
    printed.relationship_keys = std::move(written->second_name_list);
    printed.placements = std::move(written->string_triples);
    const bridge::TextNameIndex names = bridge::text_names_for_view(document, *view, scope);

    // Both orders go into the command, the stored one first and the adopted one second, so it
    // holds the state before and after.
    model::command::WrittenOrder stored = bridge::written_order_of_view(*view);
    model::command::WrittenOrder adopted = bridge::written_order_from_text(*view, printed, names);
    if (adopted == stored) return nullptr;
    return std::make_unique<model::command::AdoptWrittenOrderCommand>(view_id, std::move(stored),
                                                                      std::move(adopted));
}

// The returned command has already been applied to the document, so the caller must not apply it a
// second time. Null means the document wasn't touched.
std::unique_ptr<model::command::ICanonicalCommand> adopt_written_order(model::CanonicalDocument& document,
                                                                       const std::string& view_id,
                                                                       diagram::text::Dialect dialect,
                                                                       const model::ResolveScope& scope) {
    std::unique_ptr<model::command::ICanonicalCommand> command =
        make_adopt_written_order_command(document, view_id, dialect, scope);
    if (command) command->apply(document);
    return command;
}

}  // namespace app
