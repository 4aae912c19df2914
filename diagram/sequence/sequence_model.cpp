#include "diagram/sequence/sequence_model.hpp"

#include <charconv>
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

namespace {

std::string decimal(std::size_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string sequence_summary_text(const diagram::sequence::SequenceModel& state) {
    return decimal(state.participants.size()) + " participants, " + decimal(state.messages.size()) + " messages";
}

}  // namespace app
