#include "diagram/sequence/sequence_model.hpp"

#include "util/text.hpp"

#include <utility>

namespace diagram::sequence {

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
