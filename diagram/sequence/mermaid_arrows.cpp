/*
 * Translates between Mermaid arrow text and arrow kinds through one table used in both directions.
 * Reading picks the longest entry that fits at a position; writing looks up an entry by kind,
 * cross end and reading direction. Half arrows need an extra step before writing, because which
 * side the half head is on depends on the order of the two participants.
 */
#include "diagram/sequence/mermaid_arrows.hpp"

#include <array>
#include <cstdint>

namespace diagram::sequence {

namespace {

// Columns are text, kind, cross end and receiver-first. A reversed row shares its kind with a
// forward row, so lookups by kind must also test the last flag. Backslashes are doubled by the
// string syntax: "-|\\" is three characters.
constexpr std::array<MermaidArrowRow, 26> kRows{{
    {"->", ArrowKind::solid, false, false},
    {"-->", ArrowKind::dashed, false, false},
    {"->>", ArrowKind::sync, false, false},
    {"-->>", ArrowKind::return_, false, false},
    {"-)", ArrowKind::async, false, false},
    {"--)", ArrowKind::async_dashed, false, false},
    {"<<->>", ArrowKind::bidir, false, false},
    {"<<-->>", ArrowKind::bidir_dashed, false, false},
    {"-x", ArrowKind::solid, true, false},
    {"--x", ArrowKind::dashed, true, false},
    {"-|\\", ArrowKind::half_upper, false, false},
    {"--|\\", ArrowKind::half_upper_dashed, false, false},
    {"-|/", ArrowKind::half_lower, false, false},
    {"--|/", ArrowKind::half_lower_dashed, false, false},
    {"-\\\\", ArrowKind::half_upper_thin, false, false},
    {"--\\\\", ArrowKind::half_upper_thin_dashed, false, false},
    {"-//", ArrowKind::half_lower_thin, false, false},
    {"--//", ArrowKind::half_lower_thin_dashed, false, false},
    {"/|-", ArrowKind::half_lower, false, true},
    {"/|--", ArrowKind::half_lower_dashed, false, true},
    {"\\|-", ArrowKind::half_upper, false, true},
    {"\\|--", ArrowKind::half_upper_dashed, false, true},
    {"//-", ArrowKind::half_lower_thin, false, true},
    {"//--", ArrowKind::half_lower_thin_dashed, false, true},
    {"\\\\-", ArrowKind::half_upper_thin, false, true},
    {"\\\\--", ArrowKind::half_upper_thin_dashed, false, true},
}};

bool is_dashed_for_cross(ArrowKind kind) noexcept {
    switch (kind) {
        case ArrowKind::dashed:
        case ArrowKind::return_:
        case ArrowKind::async_dashed:
        case ArrowKind::bidir_dashed:
        case ArrowKind::half_upper_dashed:
        case ArrowKind::half_upper_thin_dashed:
        case ArrowKind::half_lower_dashed:
        case ArrowKind::half_lower_thin_dashed: return true;
        default: return false;
    }
}

std::size_t index_of(const SequenceModel& model, const std::string& id) noexcept {
    for (std::size_t i = 0; i < model.participants.size(); ++i)
        if (model.participants[i].id == id) return i;
    // An id that isn't listed gets the count, and so ranks behind each listed participant.
    return model.participants.size();
}

}  // namespace

std::span<const MermaidArrowRow> mermaid_arrow_table() noexcept { return kRows; }

std::optional<MermaidArrowMatch> match_mermaid_arrow(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return std::nullopt;
    const std::string_view rest = text.substr(pos);
    const MermaidArrowRow* best = nullptr;
    for (const MermaidArrowRow& row : kRows) {
        if (row.text.size() > rest.size() || rest.substr(0, row.text.size()) != row.text) continue;
        // Shorter arrows are prefixes of longer ones: "->>" also fits "->", and taking the first
        // hit would leave a ">" behind. Two entries of equal length can't both fit, so the row
        // order has no effect here.
        if (best == nullptr || row.text.size() > best->text.size()) best = &row;
    }
    if (best == nullptr) return std::nullopt;
    return MermaidArrowMatch{best->kind, best->cross, best->reversed, best->text.size()};
}

std::string_view mermaid_arrow_text(ArrowKind kind, ArrowMarker to_marker) noexcept {
    const bool cross = to_marker == ArrowMarker::cross;
    // The table has cross rows for solid and dashed alone, so other kinds are reduced to one of
    // these. A dashed half arrow with a cross comes out as "--x".
    if (cross) kind = is_dashed_for_cross(kind) ? ArrowKind::dashed : ArrowKind::solid;
    for (const MermaidArrowRow& row : kRows)
        if (!row.reversed && row.kind == kind && row.cross == cross) return row.text;
    return "->>";
}

std::string_view mermaid_reversed_arrow_text(ArrowKind kind) noexcept {
    for (const MermaidArrowRow& row : kRows)
        if (row.reversed && row.kind == kind) return row.text;
    return {};
}

ArrowKind oriented_half_arrow_kind(const SequenceModel& model, const MessageInfo& message) noexcept {
    const ArrowKind kind = message.arrow_style;
    if (model.participants.empty()) return kind;
    if (!is_half_arrow(kind)) return kind;
    const auto value = static_cast<std::uint32_t>(kind);
    // A message to itself or to a later participant keeps its kind. One going back swaps sides.
    if (index_of(model, message.to) >= index_of(model, message.from)) return kind;
    // The two sides lie four values apart, so 9 becomes 13 and 13 becomes 9.
    return static_cast<ArrowKind>(value < 12 ? value + 4 : value - 4);
}

}  // namespace diagram::sequence
