#pragma once

// Rows and compartment lines of a class box's members, and the texts the
// rows show. Offsets are relative to the top of the class body.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/classdiag/class_member.hpp"
#include "diagram/label_text_format.hpp"

namespace diagram::classdiag {

struct MemberMetrics {
    float header_height = 32.0f;
    float bottom_padding = 6.0f;
    float row_height = 18.0f;
    float stereotype_line_height = 14.0f;
    float separator_row_height = 9.0f;
    float top_padding = 4.0f;
    float stereotype_top_offset = 4.0f;
    float side_padding = 8.0f;
    float text_height = 16.0f;
};

struct MemberRow {
    std::size_t member = 0;
    float top = 0.0f;
    float height = 0.0f;
    bool indent = false;
};

struct MemberLayout {
    std::vector<float> lines;  // ascending
    std::vector<MemberRow> rows;
    float height = 0.0f;  // of all compartments together

    void clear() {
        lines.clear();
        rows.clear();
        height = 0.0f;
    }
};

// With a separator member every member is a row of one compartment; else
// fields, then methods, each in a compartment opened by a line.
void layout_members(const std::vector<structure::ClassMember>& members, const MemberMetrics& metrics,
                    MemberLayout& out);

// Where a relation or note that names a member of a class meets its box.
struct MemberAnchorRow {
    std::string key;      // the member's name
    float offset = 0.0f;  // from the box top to the middle of the row
};

struct ClassInfo;

// Rows of the structured members whose name is non-empty and unique among
// them, in member order; none for a class drawn as a figure.
std::vector<MemberAnchorRow> member_anchor_rows(const ClassInfo& info, const MemberMetrics& metrics);

// Drawn by the first character of a divider: "-", "_", "=", ".".
enum class SeparatorStyle : std::uint8_t { Solid = 0, Thin = 1, Double = 2, Dotted = 3 };

struct MemberSeparator {
    SeparatorStyle style = SeparatorStyle::Solid;
    std::string_view title;  // views the member's text
};

MemberSeparator member_separator(const structure::ClassMemberDivider& member) noexcept;

// MermaidClass for the Mermaid formats, Creole for creole, else plain.
LabelTextFormat member_text_format(LabelTextFormat label_format) noexcept;

// Appends the row text: escaped for the Mermaid formats, and for rich formats
// static members underlined and abstract ones in italics. A divider adds
// nothing.
void member_display_text(const structure::ClassMember& member, LabelTextFormat format, std::string& out);

// Generic brackets written with tildes become "<" and ">".
void append_generic_text(std::string_view text, std::string& out);

// "<" and "&" written as references, for the Mermaid formats.
void escape_grouped_rich_text(std::string& text, std::size_t from);

}  // namespace diagram::classdiag
