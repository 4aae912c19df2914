#pragma once

// The arrow texts of Mermaid sequence messages: reading them longest first,
// choosing one for a kind, and turning half arrows that point left.

#include "diagram/sequence/sequence_model.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace diagram::sequence {

struct MermaidArrowRow {
    std::string_view text;
    ArrowKind kind;
    bool cross;
    bool reversed;  // the head piece stands at the start of the text
};

struct MermaidArrowMatch {
    ArrowKind kind = ArrowKind::solid;
    bool cross = false;
    bool reversed = false;
    std::size_t length = 0;
    bool operator==(const MermaidArrowMatch&) const = default;
};

std::span<const MermaidArrowRow> mermaid_arrow_table() noexcept;

// The longest arrow text that starts at pos.
std::optional<MermaidArrowMatch> match_mermaid_arrow(std::string_view text, std::size_t pos) noexcept;

// The forward text of the kind; a cross end forces one of the two cross rows.
std::string_view mermaid_arrow_text(ArrowKind kind, ArrowMarker to_marker) noexcept;

// The text of the kind with its head piece first ("//-"), read as a message
// from the id after it; empty for a kind that has none.
std::string_view mermaid_reversed_arrow_text(ArrowKind kind) noexcept;

// Upper and lower half arrows swap when the receiver stands left of the
// sender; an id not in the list stands after all of them.
ArrowKind oriented_half_arrow_kind(const SequenceModel& model, const MessageInfo& message) noexcept;

}  // namespace diagram::sequence
