#pragma once

// Placement of the kept lines of a reading: every kept line is tied to a
// statement key and a placement, giving the document's Trivia.

#include "diagram/parser/line_index.hpp"
#include "diagram/text/trivia.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::text {

// The input of a placement; owns nothing and must outlive the call.
struct TriviaReading {
    std::string_view text;
    std::span<const TriviaLine> kept_lines;
    const std::vector<StatementSpan>* spans = nullptr;  // null reads as none
    std::span<const std::int32_t> claimed_lines;
    const parser::LineIndex* lines = nullptr;  // of text; null: found here
};

struct TriviaAnchor {
    std::string key;
    TriviaPlacement placement = 0;
    std::string block;
};

using LineClass = std::uint8_t;

namespace line_class {
inline constexpr LineClass blank = 0;
inline constexpr LineClass kept = 1;
inline constexpr LineClass in_statement = 2;
inline constexpr LineClass other = 3;
inline constexpr LineClass claimed = 4;
}  // namespace line_class

struct RunAnchor {
    std::uint64_t first_position = 0;
    std::uint64_t last_position = 0;
    std::string key;
    TriviaPlacement placement = 0;
    std::string block;
};

struct PendingTriviaEntry {
    std::int32_t line = 0;
    TriviaEntry entry;
};

// Working record of one placement. Tables indexed by line number have n + 1
// elements; element 0 is unused.
struct TriviaPlacementState {
    const TriviaReading* reading = nullptr;
    std::vector<std::string_view> lines;
    std::vector<std::string> front_matter_keys;  // element i: line i + 2
    std::int32_t front_matter_end = 0;
    std::vector<LineClass> line_class;
    std::vector<std::int32_t> span_of_line;
    std::vector<std::int32_t> kept_line_of_line;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> more_kept_lines;
    std::vector<std::int32_t> listed_lines;
    std::vector<std::int32_t> list_position;
    std::vector<const TriviaLine*> detached_kept_lines;
    std::vector<RunAnchor> run_anchors;
    std::vector<std::int32_t> run_of_position;
    std::vector<PendingTriviaEntry> pending;
    // Per listed position, filled with run_of_position so that finding the
    // statements around a run never scans: the nearest in_statement
    // position at or below it, the first at or above it, and the first at
    // or above it whose span closes no block; -1 when none.
    std::vector<std::int32_t> statement_at_or_below;
    std::vector<std::int32_t> statement_at_or_after;
    std::vector<std::int32_t> open_statement_at_or_after;

    explicit TriviaPlacementState(const TriviaReading* reading_) : reading(reading_) {}

    // Stable sort of `pending` by line.
    void order_pending();
};

// Builds the line index of a reading and places its kept lines.
Trivia place_trivia(const TriviaReading& reading);

// The placement passes over a built state; the state is spent afterwards.
Trivia place_kept_lines(TriviaPlacementState& state);

void append_pending_entry(TriviaPlacementState& state, std::int32_t line, const TriviaLine& kept,
                          const TriviaAnchor& anchor);

// One blank line entry before each statement that blank lines separate from
// what precedes it.
void add_blank_line_entries(TriviaPlacementState& state);

// Anchor of the run of kept lines at positions first..last of listed_lines.
TriviaAnchor anchor_for_run(const TriviaPlacementState& state, std::uint64_t first, std::uint64_t last);

}  // namespace diagram::text
