#pragma once

// Unicode 15.0 character data, generated at build time from the CaseFolding
// and UnicodeData files. Every table is sorted and constant.

#include <cstdint>
#include <span>
#include <string_view>

namespace util {

// A run of simple case-folding mappings: a code point c with
// first <= c <= last and (c - first) % step == 0 folds to c + delta.
// step is 1 for runs of capitals, 2 for alternating capital/small pairs.
struct CaseFoldRange {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t step;
    std::int32_t delta;
};

// A folding that fits no run: the replacement is UTF-8 text of one to three
// code points (a single mapping, or a full folding to several characters).
struct CaseFoldMapping {
    std::uint32_t code_point;
    std::string_view replacement;
};

// An inclusive range of code points.
struct CodePointRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Full case folding (status C and F, no Turkic T mappings), split into the
// two tables below. No code point is covered by both.

// 86 runs, sorted by first code point. The runs are disjoint, so the order is
// the same when sorted by last code point.
std::span<const CaseFoldRange> case_fold_ranges() noexcept;

// 213 mappings, sorted by code point.
std::span<const CaseFoldMapping> case_fold_mappings() noexcept;

// 338 disjoint ranges, sorted, covering general categories P and S.
std::span<const CodePointRange> punctuation_symbol_ranges() noexcept;

// 747 disjoint ranges, sorted, covering general categories L and N.
std::span<const CodePointRange> letter_number_ranges() noexcept;

}  // namespace util
