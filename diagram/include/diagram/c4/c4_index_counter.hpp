#pragma once

// The index counter of C4 dynamic diagrams: Index(), SetIndex(), LastIndex()
// and the increment and setIndex statements between relationships.

#include <cstdint>
#include <optional>
#include <string_view>

#include "diagram/c4/c4_model.hpp"

namespace model::command {

struct IndexCounter {
    std::int64_t current = 1;
    std::int64_t last = 0;
};

enum class IndexStepKind : std::uint8_t { increment = 0, set_index = 1 };

struct IndexStep {
    IndexStepKind kind = IndexStepKind::increment;
    std::int64_t value = 1;
};

void apply_index_step(IndexCounter& counter, const IndexStep& step) noexcept;
std::int64_t apply_index_macro(IndexCounter& counter, const diagram::c4::C4IndexMacro& macro) noexcept;
// Returns the current value, which becomes the last, and advances by step.
std::int64_t next_index(IndexCounter& counter, std::int64_t step) noexcept;

// "Index(2)", "SetIndex(5, 2)", "LastIndex()"; blanks allowed around the
// parts.
std::optional<diagram::c4::C4IndexMacro> parse_index_expression(std::string_view text);

}  // namespace model::command
