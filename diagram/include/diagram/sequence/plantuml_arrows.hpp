#pragma once

// The arrow of a PlantUML sequence message: an optional slant "(N)", end
// markers "x" and "o", a head piece at either end and dashes with at most one
// bracketed style list among them.

#include "diagram/sequence/sequence_arrows.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace diagram::sequence {

enum class PlantumlArrowHead : std::uint8_t {
    none = 0,
    plain = 1,
    double_ = 2,
    half_upper = 3,
    half_upper_thin = 4,
    half_lower = 5,
    half_lower_thin = 6,
};

struct PlantumlArrowHeadRow {
    PlantumlArrowHead head;
    std::string_view left_text;   // before the dashes
    std::string_view right_text;  // after the dashes
    ArrowKind one_dash;
    ArrowKind more_dashes;
};

std::span<const PlantumlArrowHeadRow> plantuml_arrow_heads() noexcept;

struct PlantumlArrow {
    ArrowKind kind = ArrowKind::solid;
    ArrowMarker left_marker = ArrowMarker::none;
    ArrowMarker right_marker = ArrowMarker::none;
    bool head_written_left = false;  // the receiver is written left of the arrow
    plantuml::LinkStyle decoration;
    std::int32_t slant_duration = -1;
    std::size_t length = 0;  // characters read; the writer ignores it

    // (from marker, to marker).
    std::pair<ArrowMarker, ArrowMarker> end_markers() const noexcept;
    bool operator==(const PlantumlArrow&) const = default;
};

struct PlantumlArrowHeadMatch {
    PlantumlArrowHead head = PlantumlArrowHead::none;
    std::size_t length = 0;
};

PlantumlArrowHeadMatch read_plantuml_arrow_head(std::string_view text, std::size_t pos, bool left_end) noexcept;
// "(" digits ")": the characters read, 0 when none (value then untouched).
std::size_t read_slant_number(std::string_view text, std::size_t pos, std::int32_t& value) noexcept;
std::optional<PlantumlArrow> read_plantuml_arrow(std::string_view text, std::size_t start);
bool is_plantuml_arrow_at(std::string_view text, std::size_t pos);

std::string plantuml_arrow_text(const PlantumlArrow& arrow);

}  // namespace diagram::sequence
