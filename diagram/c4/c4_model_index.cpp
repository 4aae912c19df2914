/*
 * Keeps the running number behind relationship indexes and parses the macros that steer it. The
 * counter's current is the next number to hand out, and last is the one most recently handed out
 * or set. A plain step changes only current, while next_index and SetIndex update both. Text
 * parsed here becomes the macro that apply_index_macro later runs.
 */
#include "diagram/c4/c4_index_counter.hpp"

#include <vector>

#include "util/text.hpp"

namespace model::command {

void apply_index_step(IndexCounter& counter, const IndexStep& step) noexcept {
    if (step.kind == IndexStepKind::set_index) counter.current = step.value;
    else counter.current += step.value;
}

std::int64_t apply_index_macro(IndexCounter& counter, const diagram::c4::C4IndexMacro& macro) noexcept {
    switch (macro.kind) {
        case diagram::c4::C4IndexMacroKind::Index: return next_index(counter, macro.value);
        case diagram::c4::C4IndexMacroKind::SetIndex:
            counter.last = macro.value;
            // SetIndex(5, 2) returns 5 and makes 7 the next automatic number. Widening before the
            // addition avoids 32-bit overflow.
            counter.current = static_cast<std::int64_t>(macro.value) + macro.offset;
            return macro.value;
        case diagram::c4::C4IndexMacroKind::LastIndex: return counter.last;
    }
    return counter.last;
}

std::int64_t next_index(IndexCounter& counter, std::int64_t step) noexcept {
    const std::int64_t value = counter.current;
    counter.last = value;
    counter.current += step;
    return value;
}

std::optional<diagram::c4::C4IndexMacro> parse_index_expression(std::string_view text) {
    text = util::trim_ascii(text);
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.empty() || text.back() != ')') return std::nullopt;
    const std::string_view name = util::trim_ascii(text.substr(0, open));
    // The length cannot underflow: the opening and closing parentheses are two different
    // characters, so the text has at least open + 2.
    const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    std::vector<std::int32_t> values;
    if (!util::trim_ascii(inside).empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = inside.find(',', start);
            // Without a further comma the count is huge, and substr cuts it off at the end of the
            // text.
            const std::optional<std::int32_t> value = util::parse_int(util::trim_ascii(inside.substr(start, comma - start)));
            if (!value) return std::nullopt;
            values.push_back(*value);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    diagram::c4::C4IndexMacro out;
    if (name == "Index" && values.size() <= 1) {
        out.kind = diagram::c4::C4IndexMacroKind::Index;
        // An omitted argument leaves the macro's default value in place.
        if (!values.empty()) out.value = values[0];
    } else if (name == "SetIndex" && (values.size() == 1 || values.size() == 2)) {
        out.kind = diagram::c4::C4IndexMacroKind::SetIndex;
        out.value = values[0];
        if (values.size() == 2) out.offset = values[1];
    } else if (name == "LastIndex" && values.empty()) {
        out.kind = diagram::c4::C4IndexMacroKind::LastIndex;
    } else {
        return std::nullopt;
    }
    return out;
}

}  // namespace model::command
