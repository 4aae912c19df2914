/*
 * Builds the strings shown in elements and boundaries, and converts between an element's size and
 * the room its text gets. A header is made of optional stereotype lines and a type line; a
 * description is wrapped on request and then followed by its property table. Sizing and insets for
 * the UML kinds are two directions of one calculation, so both use the same padding and actor
 * band. Insets are taken from an outline placed at the origin, which makes its coordinates usable
 * directly as distances from the element's edges.
 */
#include "diagram/c4/c4_element_text.hpp"

#include <algorithm>
#include <array>

#include "diagram/c4/c4_texts.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/render/shape_fit.hpp"

namespace diagram::c4 {

namespace {

constexpr glm::vec2 kUmlPadding{10.0f, 8.0f};
constexpr glm::vec2 kUmlMinimum{80.0f, 36.0f};
constexpr float kActorBand = 32.0f;  // the stick figure above an actor's label

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// "é" counts as one. Wrapping limits are therefore in code points, not bytes.
std::size_t code_points(std::string_view text) noexcept {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Greedy wrapping that breaks only at spaces, each of which becomes either a space or a line
// break. With limit 5, "aa bb cc" gives "aa bb" (2 + 1 + 2 = 5) and then "cc" on a new line, since
// 5 + 1 + 2 exceeds 5. A word longer than the limit is kept whole on its own line.
std::string wrap_at_spaces(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t line = 0;
    bool first = true;
    std::size_t start = 0;
    // The test includes start == size so that a trailing space still yields its final empty word.
    // After the last word, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        const std::size_t length = code_points(word);
        if (first) {
            line = length;
            first = false;
        } else if (line + 1 + length <= limit) {
            out += ' ';
            line += 1 + length;
        } else {
            out += '\n';
            line = length;
        }
        out += word;
        start = end + 1;
    }
    return out;
}

// The inner rectangle must be relative to the box's own corner. The order is left, right, top,
// bottom: a 100 by 60 box with an inner rectangle at (10, 8) of 70 by 40 gives 10, 20, 8, 12.
common::TextInsets insets_of_rect(glm::vec2 size, const ui2::Rect& inner) noexcept {
    return {inner.x, size.x - inner.x - inner.width, inner.y, size.y - inner.y - inner.height};
}

}  // namespace

std::string_view type_line_kind_name(structure::C4ElementKind kind) noexcept {
    // Indexed by the numeric value of the kind, so the entries must stay in the order of the enum,
    // and a kind inserted in the middle needs its name at the same position. Values past the end
    // give an empty name.
    static constexpr std::array<std::string_view, 29> kNames = {
        "Person",   "External Person",   "Software System", "External System",   "Database",
        "External Database", "Queue",    "External Queue",  "Container",         "External Container",
        "Database", "External Database", "Queue",           "External Queue",    "Component",
        "External Component", "Database", "External Database", "Queue",          "External Queue",
        "Container", "ContainerDb",      "ContainerQueue",  "Infrastructure Node", "Infrastructure Node",
        "Interface", "Component",        "Use Case",        "Actor",
    };
    const auto code = static_cast<std::size_t>(kind);
    return code < kNames.size() ? kNames[code] : std::string_view{};
}

// A container with technology "Go" gives "[Container: Go]"; without a technology the colon is
// dropped and it gives "[Container]".
std::string element_type_line(const C4Element& element) {
    std::string out = "[";
    out += type_line_kind_name(element.kind);
    if (!element.techn.empty()) {
        out += ": ";
        out += element.techn;
    }
    out += ']';
    return out;
}

std::string element_header_text(const C4Element& element, C4HeaderStyle style) {
    if (is_plantuml_element_kind(element.kind)) return {};
    std::string out;
    if (style.show_stereotypes) {
        for (const std::string_view part : split_tag_list(element.tags)) {
            if (part.empty()) {
                out += "<<>>";
            } else {
                // These bytes and the pair below are the UTF-8 guillemets « and », written as
                // escapes so that the result does not depend on the source encoding.
                out += "\xC2\xAB";
                out += part;
                out += "\xC2\xBB";
            }
            out += '\n';
        }
    }
    // A person gets a type line only in PlantUML notation and only when a technology is set; the
    // other kinds that reach this point always get one.
    const bool shows_type_line = !is_person_kind(element.kind) ||
                                 (style.notation == C4Notation::PlantUml && !element.techn.empty());
    if (shows_type_line) out += element_type_line(element);
    // Each stereotype ends in a line break to separate it from what follows. When no type line
    // follows, the last break would leave a blank line, so a person tagged a and b ends at "«b»".
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string text_with_property_table(std::string_view text, const C4Properties& properties) {
    if (properties.has_no_rows()) return std::string(text);
    std::string out(text);
    // The separator is added only after existing text, so a table without a description starts on
    // the first line.
    if (!out.empty()) out += '\n';
    out += property_table_text(properties);
    return out;
}

std::string element_description_text(const C4Element& element) {
    return text_with_property_table(element.descr, element.properties);
}

std::string boundary_description_text(const C4Boundary& boundary, bool wrap) {
    // A description that already contains a line break keeps its own layout. In the wrapped case
    // below, the table is appended after wrapping, so its rows are not broken by the limit.
    if (!wrap || boundary.descr.find('\n') != std::string::npos) {
        return text_with_property_table(boundary.descr, boundary.properties);
    }
    const std::size_t limit = is_deployment_node_kind(boundary.kind) ? 32 : 35;
    return text_with_property_table(wrap_at_spaces(boundary.descr, limit), boundary.properties);
}

common::TextInsets uml_element_text_insets(structure::C4ElementKind kind, glm::vec2 size) {
    const NodeShapeGeometry shape = element_shape_geometry(kind, {0.0f, 0.0f}, size, C4ShapeParams{});
    const float band = kind == structure::C4ElementKind::Actor ? kActorBand : 0.0f;
    return insets_of_rect(size, common::shape_text_rect(shape, kUmlPadding, {band, 0.0f}));
}

glm::vec2 uml_element_size_for_text(structure::C4ElementKind kind, glm::vec2 text_size) {
    // An interface's label lies outside its circle, so its size cannot come from fitting text
    // inside the outline.
    if (kind == structure::C4ElementKind::Interface) return interface_node_size(text_size);
    const NodeShapeGeometry shape = element_shape_geometry(kind, {0.0f, 0.0f}, kUmlMinimum, C4ShapeParams{});
    const float band = kind == structure::C4ElementKind::Actor ? kActorBand : 0.0f;
    // Padding and band must match those in uml_element_text_insets, or the text area later derived
    // from this size will not correspond to the text it was fitted to.
    return common::fit_text_in_shape(shape, kUmlPadding, {band, 0.0f}, text_size, kUmlMinimum);
}

common::TextInsets element_text_insets(structure::C4ElementKind kind, glm::vec2 size, const C4ShapeParams& params) {
    // Interfaces must be handled before the outline is used, because their text belongs in the
    // label box and not in the circle. The UML kinds tested next ignore params and use default
    // shape parameters.
    if (kind == structure::C4ElementKind::Interface) {
        return insets_of_rect(size, interface_label_box({0.0f, 0.0f, size.x, size.y}, 1.0f));
    }
    if (is_plantuml_element_kind(kind)) return uml_element_text_insets(kind, size);
    const NodeShapeGeometry shape = element_shape_geometry(kind, {0.0f, 0.0f}, size, params);
    // The outline's own insets, plus whatever of the box it leaves (a person's head).
    const common::TextInsets own = common::shape_text_insets(shape);
    const ui2::Rect& b = shape.box;
    // Adds the gap between the element and its outline box to the outline's own insets. For a
    // person 80 high with a head of 20, the box spans 20 to 80, so the top inset is 20 plus the
    // outline's own and the bottom inset is just the outline's own.
    return {b.x + own.left, size.x - b.x - b.width + own.right, b.y + own.top, size.y - b.y - b.height + own.bottom};
}

}  // namespace diagram::c4
