#include "diagram/layout/sequence_layout.hpp"

namespace diagram::layout {

const SequenceParticipantLayout* SequenceLayout::participant(std::string_view id) const {
    const auto it = participants.find(id);
    return it == participants.end() ? nullptr : &it->second;
}

}  // namespace diagram::layout
