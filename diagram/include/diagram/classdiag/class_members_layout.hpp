#pragma once

// Rows and section lines of a class box's members, and the texts the rows
// show. Offsets are relative to the top of the member area, right below the
// class header.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/classdiag/class_member.hpp"
#include "diagram/label_text_format.hpp"

namespace diagram::classdiag {

// The standard values are those member anchors are computed with; class
// layout and rendering pass the metrics of their own options.
struct MemberRowMetrics {
    float header_height = 32.0f;     // class header above the member area
    float section_margin = 6.0f;     // what a section adds beyond its rows
    float line_height = 18.0f;       // one line of member text
    float stereotype_height = 14.0f;  // extra header height for a shown stereotype
    float divider_height = 9.0f;     // a divider row without a title
    float row_inset = 4.0f;          // from a section's top to its first row
};

struct MemberRow {
    std::size_t index = 0;  // of the entry in the member list
    float y = 0.0f;         // top of the row
    float height = 0.0f;
    bool indent = false;  // leaves room for the mandatory marker
};

struct MemberRowLayout {
    std::vector<float> section_tops;  // where a section line is drawn, ascending
    std::vector<MemberRow> rows;      // in layout order
    float height = 0.0f;              // of the whole member area

    void clear() {
        section_tops.clear();
        rows.clear();
        height = 0.0f;
    }
};

// With a divider in the list every entry is a row of one section in list
// order; else attributes, then methods, each a section of their own (only
// sections that have rows). Returns the height; 0 for no members.
float lay_out_member_rows(const std::vector<structure::ClassMember>& members, const MemberRowMetrics& metrics,
                          MemberRowLayout& out);

// line_height times the lines of the row's text.
float member_row_height(const structure::ClassMember& member, float line_height);

// Sets the indent flags of the rows from first_row to the end: when one of
// them is mandatory, every row that is neither mandatory nor a divider.
void mark_mandatory_indent(const std::vector<structure::ClassMember>& members, std::size_t first_row,
                           std::vector<MemberRow>& rows);

// By the divider's first character: "-", "_", "=", ".".
enum class DividerKind : std::uint8_t { Dash = 0, Underscore = 1, Equals = 2, Dot = 3 };

struct DividerInfo {
    DividerKind kind = DividerKind::Dash;
    std::string_view title;  // views the divider's text; empty for none
};

DividerInfo read_divider(const structure::ClassMemberDivider& divider) noexcept;

// Where a relation or note that names a member of a class meets its box.
struct MemberAnchor {
    std::string name;
    std::string id;
    std::string label;     // a method's name with its parameters in parentheses
    float center_y = 0.0f;  // from the top of the class box
};

struct ClassInfo;

// Rows of the structured members whose name is non-empty and unique among
// them, in layout order; none for a class drawn as a figure.
std::vector<MemberAnchor> member_anchors(const ClassInfo& info, const MemberRowMetrics& metrics);

// Member texts. Each throws std::bad_variant_access for an entry left without
// a value, as std::visit does.

// The row text: visibility mark and a no-break space, the parts of the
// member with generic tildes as brackets, mandatory marker and stereotype.
void append_member_display_text(const structure::ClassMember& member, std::string& out);
// The display text with the format's escaping, and for the rich formats
// static members underlined and abstract ones in italics.
void append_member_label(const structure::ClassMember& member, LabelTextFormat format, std::string& out);
// The format member rows are measured and drawn in: MermaidClass for the
// grouped rich formats, Creole for creole, else plain.
LabelTextFormat member_label_format(LabelTextFormat label_format) noexcept;

using MemberTextEscape = std::string (*)(std::string_view);
// The member as the PlantUML class writer writes it, without marks and
// modifiers; a type of no given position goes before the name.
std::string member_body_text(const structure::ClassMemberStructured& member, MemberTextEscape escape);

// The display text without mandatory marker and stereotype, with a plain
// space after the visibility mark; a raw row's text alone.
void append_member_plain_text(const structure::ClassMember& member, std::string& out);
std::string member_plain_text(const structure::ClassMember& member);

// Generic brackets written with tildes become "<" and ">".
void append_generic_text(std::string_view text, std::string& out);

// Every "<" and "&" written as a reference, for a class title in the
// Mermaid formats.
void escape_grouped_rich_text(std::string& text, std::size_t from);

}  // namespace diagram::classdiag
