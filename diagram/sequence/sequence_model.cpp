/*
 * Supplies display text for participants and fragments, builds boxes and sums up a model in one
 * line.
 */
#include "diagram/sequence/sequence_model.hpp"

#include "diagram/sequence/sequence_items.hpp"
#include "util/text.hpp"

#include <utility>

namespace diagram::sequence {

// The result is scratch itself, so it lasts until that buffer is next changed; no stereotype gives
// an empty string.
const std::string& ParticipantInfo::stereotype_text(std::string& scratch) const {
    scratch.clear();
    if (!stereotype.empty()) scratch.append("\u00AB").append(stereotype).append("\u00BB");
    return scratch;
}

// A group shows its condition in place of the keyword, and the view then points into this
// fragment.
std::string_view FragmentInfo::keyword_text() const noexcept {
    if (kind == FragmentKind::group && !condition.empty()) return condition;
    return fragment_plantuml_keyword(kind);
}

BoxInfo make_box(std::string name, std::string color, std::int32_t key) {
    BoxInfo box;
    box.name = std::move(name);
    box.color = std::move(color);
    box.key = key;
    return box;
}

}  // namespace diagram::sequence

namespace app {

std::string sequence_summary_text(const diagram::sequence::SequenceModel& state) {
    return util::decimal_text(state.participants.size()) + " participants, " + util::decimal_text(state.messages.size()) + " messages";
}

}  // namespace app
