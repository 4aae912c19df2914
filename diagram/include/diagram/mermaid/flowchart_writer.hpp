#pragma once

// The Mermaid flowchart writer: statements of a flowchart document, ordered
// by a body plan so that the user's text keeps its shape.

#include "diagram/mermaid/flowchart_document.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diagram::text {

// Appends the pieces in order, with no separator.
void append_joined(std::string& out, std::initializer_list<std::string_view> pieces);

}  // namespace diagram::text

namespace diagram::mermaid {

inline constexpr std::string_view kEdgeNameLineBreakMessage = "the line break of an edge name is dropped";
inline constexpr std::string_view kEdgeWithoutNodeMessage =
    "an edge whose end names no node is not written";
inline constexpr std::string_view kEdgeAttributesWithoutNameMessage =
    "the attributes of an edge without a name are not written";
inline constexpr std::string_view kLinkArrowChangedMessage =
    "the line or arrowheads of an edge are written as the nearest Mermaid arrow";
inline constexpr std::string_view kBarAsForkMessage =
    "a bar is written as a fork, which reads back as a fork or join";
inline constexpr std::string_view kShapeAsRectMessage =
    "a shape that Mermaid flowcharts cannot draw is written as a rectangle";

// Metadata keys written first, in this order; every other key follows in
// byte order.
inline constexpr std::array<std::string_view, 7> metadata_key_order{"icon", "img", "form", "pos",
                                                                     "w",    "h",   "constraint"};

using MetadataPair = std::pair<std::string, std::string>;

bool metadata_key_before(const MetadataPair& a, const MetadataPair& b) noexcept;

// "id" + opening delimiter + label + closing delimiter, or empty text when
// the shape has no bracket form.
std::string node_bracket_text(std::string_view id, std::string_view label, std::uint8_t shape, bool markdown);

// "key: value, ..." in metadata order, without the pairs under `leave_out`.
std::string attribute_list(AttributePairs pairs, std::string_view leave_out = {});

// "linkStyle <index> [interpolate <curve>] [<declarations>]", or empty text.
std::string link_style_line(std::string_view index, std::string_view curve, const StyleDefinition& style);

// The "linkStyle" statements: the default line, then one line per written
// link by its position in `emitted`.
void append_link_style_statements(const FlowchartDocument& diagram, const std::vector<const FlowchartLink*>& emitted,
                                  std::vector<text::Statement>& out);

// The statements of the document, ordered against the user's trivia.
text::TextDocument write_flowchart_text(const FlowchartDocument& diagram, const text::Trivia& trivia);

}  // namespace diagram::mermaid
