/*
 * Works out the number label of each message by replaying the model's autonumber directives.
 * MessageNumbering walks messages and directives side by side: next_label applies the directives
 * that are due, formats the counter and then moves it on. The counter is a list of levels with
 * separators between them, of which the last level is the one that steps. The object keeps a
 * pointer to the model, which must outlive it.
 */
#include "diagram/sequence/sequence_numbering.hpp"

#include "util/text.hpp"

namespace diagram::sequence {

MessageNumbering::MessageNumbering(const SequenceModel& model) : model_(&model) {}

// Splits the counter into runs of digits and runs of other characters: "1.2.3" gives levels 1, 2,
// 3 and two "." separators. A number that does not parse becomes 0, and a counter without digits
// becomes a single 1, so that advance finds a last level.
void MessageNumbering::set_counter(std::string_view counter) {
    levels_.clear();
    separators_.clear();
    std::size_t i = 0;
    while (i < counter.size()) {
        const bool digits = util::is_ascii_digit(counter[i]);
        std::size_t end = i;
        while (end < counter.size() && util::is_ascii_digit(counter[end]) == digits) ++end;
        const std::string_view run = counter.substr(i, end - i);
        if (digits) {
            levels_.push_back(util::parse_int(run).value_or(0));
        } else {
            separators_.push_back(run);
        }
        i = end;
    }
    if (levels_.empty()) levels_.push_back(1);
}

void MessageNumbering::apply(const AutonumberDirective& d) {
    switch (d.kind) {
        case AutonumberKind::start:
            set_counter(d.counter);
            step_ = d.step.value_or(1);
            format_ = d.format;
            active_ = true;
            break;
        // stop freezes the counter, while off hides the labels but lets next_label go on counting.
        case AutonumberKind::stop:
            active_ = false;
            paused_ = true;
            break;
        case AutonumberKind::off:
            active_ = false;
            paused_ = false;
            break;
        // Replaces just what the directive states and keeps the other settings from before.
        case AutonumberKind::resume:
            if (!d.counter.empty()) set_counter(d.counter);
            if (d.step) step_ = *d.step;
            if (!d.format.empty()) format_ = d.format;
            active_ = true;
            break;
        case AutonumberKind::increment:
            increment_level(d.level);
            break;
    }
}

// A letter picks the level, with a as the first; without one it is the second to last. From 1.2.3,
// "A" gives 2.1.1 and no letter gives 1.3.1. A level the counter does not have is ignored.
void MessageNumbering::increment_level(std::string_view level) {
    const std::int64_t n = static_cast<std::int64_t>(levels_.size());
    std::int64_t i = 0;
    if (!level.empty()) {
        i = static_cast<std::int64_t>(util::ascii_lower(level.front())) - 'a';
    } else if (n >= 2) {
        i = n - 2;
    }
    if (i < 0 || i >= n) return;
    const auto at = static_cast<std::size_t>(i);
    // Counters wrap like the integers they are stored in rather than overflow.
    levels_[at] = static_cast<std::int32_t>(static_cast<std::uint32_t>(levels_[at]) + 1u);
    for (std::size_t j = at + 1; j < levels_.size(); ++j) levels_[j] = 1;
}

void MessageNumbering::advance() noexcept {
    std::int32_t& last = levels_.back();
    last = static_cast<std::int32_t>(static_cast<std::uint32_t>(last) + static_cast<std::uint32_t>(step_));
}

void MessageNumbering::format_levels() {
    // The format applies to a plain number; a counter with several levels is printed with its own
    // separators instead.
    if (levels_.size() == 1 && separators_.empty()) {
        format_counter_value(text_, format_, levels_.front());
        return;
    }
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        text_ += util::decimal_text(levels_[i]);
        if (i < separators_.size()) text_ += separators_[i];
    }
    for (std::size_t i = levels_.size(); i < separators_.size(); ++i) text_ += separators_[i];
}

// Call it once for each message, in order. A directive with after_msg_idx 2 takes effect before
// the third label. The scan stops at the first directive not yet due, so the list has to be sorted
// by that index. The view lasts until the next call.
std::string_view MessageNumbering::next_label() {
    const std::vector<AutonumberDirective>& directives = model_->autonumber_directives;
    while (next_directive_ < directives.size() && directives[next_directive_].after_msg_idx <= message_count_) {
        apply(directives[next_directive_++]);
    }
    text_.clear();
    ++message_count_;
    if (active_) {
        format_levels();
        advance();
    } else if (!paused_) {
        advance();
    }
    return text_;
}

// The first run of # and 0 gives way to the number, padded to as many digits as the run has zeros:
// with 7, "[000]" gives "[007]" and "##0" gives "7". Without such a run the pattern is a prefix.
void format_counter_value(std::string& out, std::string_view pattern, std::int32_t value) {
    const std::string digits = util::decimal_text(value);
    const std::size_t run = pattern.find_first_of("#0");
    if (run == std::string_view::npos) {
        out += pattern;
        out += digits;
        return;
    }
    std::size_t end = run;
    std::size_t zeros = 0;
    while (end < pattern.size() && (pattern[end] == '#' || pattern[end] == '0')) zeros += pattern[end++] == '0';
    out += pattern.substr(0, run);
    if (digits.size() < zeros) out.append(zeros - digits.size(), '0');
    out += digits;
    out += pattern.substr(end);
}

std::vector<std::string> message_number_labels(const SequenceModel& model) {
    std::vector<std::string> labels;
    labels.reserve(model.messages.size());
    MessageNumbering numbering(model);
    // Each label is copied, because next_label reuses its buffer.
    for (std::size_t i = 0; i < model.messages.size(); ++i) labels.emplace_back(numbering.next_label());
    return labels;
}

}  // namespace diagram::sequence
