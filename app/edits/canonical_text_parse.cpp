/*
 * Reads YAML text into a canonical document, fails the reading when a view has a name shared by a
 * group and another element, and otherwise adds the sequence warnings of its views to the result.
 */
#include "app/edits/canonical_text_parse.hpp"

#include <string>
#include <variant>

#include "app/reading/read_text.hpp"
#include "model/bridge/sequence_bridge.hpp"

namespace app {

model::CanonicalReadResult parse_canonical_text(std::string_view text) {
    model::CanonicalReadResult read = model::read_canonical_yaml(std::string(text));
    if (!read.ok) return read;
    for (const model::View& view : read.document.views()) {
        if (const std::optional<std::string> name = find_group_name_conflict(read.document, view)) {
            read.ok = false;
            read.error = "'" + *name + "' names a group and another element";
            return read;
        }
    }
    // Starts once the views have passed the name check, so a reading rejected there carries no
    // sequence warnings.
    for (const model::View& view : read.document.views()) {
        const auto* sequence = std::get_if<model::ViewContent>(&view.content);
        if (sequence == nullptr) continue;
        std::vector<std::string> warnings = model_bridge::check_sequence_content(*sequence);
        read.warnings.insert(read.warnings.end(), std::make_move_iterator(warnings.begin()),
                             std::make_move_iterator(warnings.end()));
    }
    return read;
}

}  // namespace app
