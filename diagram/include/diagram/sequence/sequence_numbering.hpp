#pragma once

// The number text of each message under the model's autonumber directives:
// start, stop, off, resume and increment, multi-level counters ("1.2.3") and
// "#"/"0" format patterns for a single level.

#include "diagram/sequence/sequence_model.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::sequence {

class MessageNumbering {
public:
    // The model must outlive the numbering.
    explicit MessageNumbering(const SequenceModel& model);

    // Applies the directives due before the next message, counts it and
    // returns its label (empty when not numbered). The view is valid until
    // the next call.
    std::string_view next_label();

    void set_counter(std::string_view counter);
    void apply(const AutonumberDirective& directive);
    void increment_level(std::string_view level);
    void advance() noexcept;
    void format_levels();

    const std::vector<std::int32_t>& levels() const noexcept { return levels_; }

private:
    const SequenceModel* model_;
    std::string text_;
    std::vector<std::int32_t> levels_{1};
    std::vector<std::string_view> separators_;
    std::string_view format_;
    std::size_t next_directive_ = 0;
    std::int32_t message_count_ = 0;
    std::int32_t step_ = 1;
    bool active_ = false;
    bool paused_ = false;
};

// The value in decimal shaped by the first run of "#" and "0" in the pattern:
// the "0"s give the least number of digits; a pattern without a run is a prefix.
void format_counter_value(std::string& out, std::string_view pattern, std::int32_t value);

// One label per message, in message order.
std::vector<std::string> message_number_labels(const SequenceModel& model);

}  // namespace diagram::sequence
