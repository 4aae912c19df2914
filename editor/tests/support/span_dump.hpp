#pragma once

// Readable forms of highlight spans for test failures: each span as its text
// and the name of its colour ("-->@2" for a token class, "int@type" for a
// capture colour). Colours shared by several names print the first one.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/highlight_palette.hpp"
#include "ui2/render_context/colored_span.hpp"

namespace editor::testing {

inline std::string class_name_of(const glm::vec4& color) {
    for (int k = 0; k <= 8; ++k) {
        if (highlight_class_color(static_cast<std::uint8_t>(k)) == color) return std::to_string(k);
    }
    return "?";
}

inline constexpr std::array<std::string_view, 17> kCaptureNames{
    "keyword",  "string",   "comment", "function",  "type",       "variable",     "number",   "operator",
    "punctuation", "constant", "property", "tag", "attribute", "text.title", "text.literal", "text.uri",
    "text.reference"};

inline std::string capture_name_of(const glm::vec4& color) {
    for (std::string_view name : kCaptureNames) {
        if (*capture_color(name) == color) return std::string(name);
    }
    return "?";
}

template <typename Name>
std::vector<std::string> dump_spans(std::string_view text, const std::vector<ui2::ColoredSpan>& spans, Name name) {
    std::vector<std::string> out;
    for (const ui2::ColoredSpan& s : spans) {
        const bool inside = s.start >= 0 && s.start < s.end && static_cast<std::size_t>(s.end) <= text.size();
        out.push_back((inside ? std::string(text.substr(s.start, s.end - s.start)) : std::string("<out of text>")) +
                      "@" + name(s.color));
    }
    return out;
}

inline std::vector<std::string> class_tokens(std::string_view text, const std::vector<ui2::ColoredSpan>& spans) {
    return dump_spans(text, spans, class_name_of);
}

// Expected tokens of classes: {"-->", 2}; a class that shares its colour
// prints as the first class of that colour.
inline std::vector<std::string> class_tokens(std::initializer_list<std::pair<std::string_view, int>> expected) {
    std::vector<std::string> out;
    for (const auto& [text, k] : expected) {
        out.push_back(std::string(text) + "@" + class_name_of(highlight_class_color(static_cast<std::uint8_t>(k))));
    }
    return out;
}

inline std::vector<std::string> capture_tokens(std::string_view text, const std::vector<ui2::ColoredSpan>& spans) {
    return dump_spans(text, spans, capture_name_of);
}

// Spans sorted by start, not overlapping, not empty, inside the text.
inline bool spans_well_formed(std::string_view text, const std::vector<ui2::ColoredSpan>& spans) {
    std::int32_t last = 0;
    for (const ui2::ColoredSpan& s : spans) {
        if (s.start < last || s.end <= s.start || static_cast<std::size_t>(s.end) > text.size()) return false;
        last = s.end;
    }
    return true;
}

}  // namespace editor::testing
