/*
 * Holds the highlight colours and the two ways to reach them: a small class number indexes one
 * table, and a capture name is matched by dotted prefix against the other.
 */
#include "editor/highlight_palette.hpp"

#include <array>
#include <utility>

namespace editor {

namespace {

constexpr std::array<glm::vec4, 9> kClassColors{{
    {0.34f, 0.61f, 0.84f, 1.0f},
    {0.86f, 0.57f, 0.33f, 1.0f},
    {0.83f, 0.83f, 0.83f, 1.0f},
    {0.61f, 0.86f, 0.99f, 1.0f},
    {0.81f, 0.57f, 0.47f, 1.0f},
    {1.0f, 0.84f, 0.0f, 1.0f},
    {0.42f, 0.60f, 0.33f, 1.0f},
    {0.81f, 0.57f, 0.47f, 1.0f},
    {0.60f, 0.60f, 0.60f, 1.0f},
}};

const std::array<std::pair<std::string_view, glm::vec4>, 17> kCaptureColors{{
    {"keyword", {0.34f, 0.61f, 0.84f, 1.0f}},
    {"string", {0.81f, 0.57f, 0.47f, 1.0f}},
    {"comment", {0.42f, 0.60f, 0.33f, 1.0f}},
    {"function", {0.86f, 0.86f, 0.67f, 1.0f}},
    {"type", {0.31f, 0.79f, 0.69f, 1.0f}},
    {"variable", {0.61f, 0.86f, 0.99f, 1.0f}},
    {"number", {0.71f, 0.81f, 0.66f, 1.0f}},
    {"operator", {0.83f, 0.83f, 0.83f, 1.0f}},
    {"punctuation", {0.55f, 0.55f, 0.55f, 1.0f}},
    {"constant", {0.31f, 0.76f, 1.0f, 1.0f}},
    {"property", {0.61f, 0.86f, 0.99f, 1.0f}},
    {"tag", {0.34f, 0.61f, 0.84f, 1.0f}},
    {"attribute", {0.61f, 0.86f, 0.99f, 1.0f}},
    {"text.title", {0.34f, 0.61f, 0.84f, 1.0f}},
    {"text.literal", {0.81f, 0.57f, 0.47f, 1.0f}},
    {"text.uri", {0.31f, 0.76f, 1.0f, 1.0f}},
    {"text.reference", {0.61f, 0.86f, 0.99f, 1.0f}},
}};

}  // namespace

glm::vec4 highlight_class_color(std::uint8_t highlight_class) noexcept {
    // A number past the table, 9 or more, takes the colour of class 0 instead of reading outside
    // it.
    return kClassColors[highlight_class < kClassColors.size() ? highlight_class : 0];
}

// The returned pointer refers to the table itself, so it stays valid between calls and must not be
// freed.
const glm::vec4* capture_color(std::string_view capture) noexcept {
    if (capture.empty()) return nullptr;
    for (const auto& [name, color] : kCaptureColors) {
        if (capture.substr(0, name.size()) != name) continue;
        // A name matches whole or up to a dot: "function.method" takes "function", while
        // "functional" does not. No row is a dotted prefix of another, so the row order does not
        // affect the result.
        if (capture.size() == name.size() || capture[name.size()] == '.') return &color;
    }
    return nullptr;
}

}  // namespace editor
