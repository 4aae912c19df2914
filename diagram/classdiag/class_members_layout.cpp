/*
 * Places class members in rows and writes their text for drawing. lay_out_member_rows fills a
 * MemberRowLayout whose rows point back into the member list by index, either as a field section
 * followed by a method section or, once a divider is present, in list order. member_anchors
 * repeats that layout to find the vertical centre of uniquely named members. The append functions
 * add to the caller's string and convert or escape only from the point where they began, so
 * earlier text in it stays unchanged.
 */
#include "diagram/classdiag/class_members_layout.hpp"

#include <algorithm>
#include <unordered_map>
#include <variant>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/label_spelling_tildes.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/mermaid/label_spelling.hpp"

namespace diagram::classdiag {
namespace {

using structure::ClassMember;
using structure::ClassMemberDivider;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;
using structure::MemberVisibility;
using structure::TypePosition;

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// An entry left without a value throws here as std::visit does.
void require_value(const ClassMember& member) {
    // get_if returns null for such an entry, so without this check it would pass for one with no
    // text.
    if (member.valueless_by_exception()) std::visit([](const auto&) {}, member);
}

bool is_mandatory(const ClassMember& member) noexcept {
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) return s->ie.mandatory;
    if (const auto* r = std::get_if<ClassMemberRaw>(&member)) return r->ie.mandatory;
    return false;
}

std::size_t feeds_in(std::string_view text) noexcept {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void append_stereotype(std::string_view stereotype, std::string& out) {
    if (stereotype.empty()) return;
    out += " <<";
    out += stereotype;
    out += ">>";
}

void append_converted(std::string_view text, std::string& out) {
    const std::size_t start = out.size();
    out += text;
    convert_generic_tildes(out, start);
}

// Visibility mark, type or leading type, name, parameters, a type after the
// name and the trailing text, with generic tildes as brackets.
void append_member_parts(const ClassMemberStructured& s, std::string_view mark_space, std::string& out) {
    if (s.visibility != MemberVisibility::None) {
        out += structure::visibility_char(s.visibility);
        out += mark_space;
    }
    // Type and name are converted in one run before the parameters are added, so a tilde in the
    // parameters can't pair with one in the name.
    const std::size_t head = out.size();
    bool type_written = false;
    if (s.type_position == TypePosition::Before && !s.type.empty()) {
        out += s.type;
        out += ' ';
        type_written = true;
    } else if (!s.leading_type.empty()) {
        out += s.leading_type;
        out += ' ';
    }
    out += s.name;
    convert_generic_tildes(out, head);
    if (s.is_method && s.parameter_list) {
        out += '(';
        append_converted(s.params, out);
        out += ')';
    }
    if (!type_written && !s.type.empty()) {
        out += " : ";
        append_converted(s.type, out);
    }
    if (!s.trailing_text.empty()) {
        out += ' ';
        out += s.trailing_text;
    }
}

// Adds one section, for the fields or the methods. row_inset moves the rows down but is taken off
// again at the end, so a section is as high as its rows plus section_margin. With inset 4, margin
// 10 and two rows of 20 from height 0, rows start at 4 and 24 and the height becomes 50.
void append_rows(const std::vector<ClassMember>& members, const MemberRowMetrics& metrics, bool methods,
                 MemberRowLayout& out) {
    out.section_tops.push_back(out.height);
    float y = out.height + metrics.row_inset;
    const std::size_t first = out.rows.size();
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (structure::is_method(members[index]) != methods) continue;
        const float height = member_row_height(members[index], metrics.line_height);
        out.rows.push_back({index, y, height, false});
        y += height;
    }
    // Starting at first limits the indent to this section, so a mandatory field doesn't indent the
    // methods.
    mark_mandatory_indent(members, first, out.rows);
    out.height = y + metrics.section_margin - metrics.row_inset;
}

void append_rows_in_list_order(const std::vector<ClassMember>& members, const MemberRowMetrics& metrics,
                               MemberRowLayout& out) {
    out.section_tops.push_back(0.0f);
    float y = metrics.row_inset;
    std::size_t group = 0;
    for (std::size_t index = 0; index < members.size(); ++index) {
        const ClassMember& member = members[index];
        float height = 0.0f;
        if (const auto* divider = std::get_if<ClassMemberDivider>(&member)) {
            // Must run before the divider row is added, because it marks from group to the end of
            // rows.
            mark_mandatory_indent(members, group, out.rows);
            // The divider itself takes index rows.size(), so the next group starts one after it.
            // If nothing follows, group equals the row count and the last marking call does
            // nothing.
            group = out.rows.size() + 1;
            height = read_divider(*divider).title.empty() ? metrics.divider_height : metrics.line_height;
        } else {
            height = member_row_height(member, metrics.line_height);
        }
        out.rows.push_back({index, y, height, false});
        y += height;
    }
    mark_mandatory_indent(members, group, out.rows);
    out.height = y + metrics.section_margin - metrics.row_inset;
}

}  // namespace

float lay_out_member_rows(const std::vector<ClassMember>& members, const MemberRowMetrics& metrics,
                          MemberRowLayout& out) {
    out.clear();
    if (members.empty()) return 0.0f;
    // One divider is enough to switch to list order, where fields and methods may mix under a
    // single section top.
    if (std::any_of(members.begin(), members.end(), structure::is_divider)) {
        append_rows_in_list_order(members, metrics, out);
        return out.height;
    }
    const auto methods = static_cast<std::size_t>(std::count_if(members.begin(), members.end(), structure::is_method));
    // Without dividers, fields come before methods whatever their order in the list, and a section
    // with no members isn't added at all.
    if (methods < members.size()) append_rows(members, metrics, false, out);
    if (methods > 0) append_rows(members, metrics, true, out);
    return out.height;
}

// Every part the display text shows counts its line feeds, so a row is never
// shorter than its text.
float member_row_height(const ClassMember& member, float line_height) {
    require_value(member);
    std::size_t feeds = 0;
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        feeds = feeds_in(s->type) + feeds_in(s->leading_type) + feeds_in(s->name) + feeds_in(s->params) +
                feeds_in(s->trailing_text) + feeds_in(s->ie.stereotype);
    } else if (const auto* r = std::get_if<ClassMemberRaw>(&member)) {
        feeds = feeds_in(r->text) + feeds_in(r->ie.stereotype);
    }
    // One line plus one per line feed: two feeds at a line height of 20 give 60.
    return (static_cast<float>(feeds) + 1.0f) * line_height;
}

// Works from first_row to the end of rows. If one of these members is mandatory, the others, apart
// from dividers, are set to indent; if none is, the flags stay as they were.
void mark_mandatory_indent(const std::vector<ClassMember>& members, std::size_t first_row,
                           std::vector<MemberRow>& rows) {
    if (first_row >= rows.size()) return;
    const auto member_of = [&](const MemberRow& row) -> const ClassMember* {
        return row.index < members.size() ? &members[row.index] : nullptr;
    };
    const bool any_mandatory = std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(first_row), rows.end(),
                                           [&](const MemberRow& row) {
                                               const ClassMember* m = member_of(row);
                                               return m != nullptr && is_mandatory(*m);
                                           });
    if (!any_mandatory) return;
    for (std::size_t r = first_row; r < rows.size(); ++r) {
        const ClassMember* m = member_of(rows[r]);
        rows[r].indent = m != nullptr && !structure::is_divider(*m) && !is_mandatory(*m);
    }
}

// The title is a view into divider.text, so it is valid only as long as that text. For "-- Title
// --" the dashes are cut from both ends, then the spaces, which leaves "Title"; a line of marks
// alone has no title.
DividerInfo read_divider(const ClassMemberDivider& divider) noexcept {
    const std::string_view text = divider.text;
    DividerInfo out;
    if (text.empty()) return out;
    const char mark = text.front();
    switch (mark) {
        case '-': out.kind = DividerKind::Dash; break;
        case '_': out.kind = DividerKind::Underscore; break;
        case '=': out.kind = DividerKind::Equals; break;
        case '.': out.kind = DividerKind::Dot; break;
        default: return out;
    }
    const std::size_t begin = text.find_first_not_of(mark);
    if (begin == std::string_view::npos) return out;
    const std::size_t end = text.find_last_not_of(mark) + 1;
    std::string_view title = text.substr(begin, end - begin);
    const std::size_t first = title.find_first_not_of(' ');
    if (first == std::string_view::npos) return out;
    out.title = title.substr(first, title.find_last_not_of(' ') + 1 - first);
    return out;
}

std::vector<MemberAnchor> member_anchors(const ClassInfo& info, const MemberRowMetrics& metrics) {
    std::vector<MemberAnchor> out;
    if (info.figure != ClassFigure::None) return out;
    // Keys are views into the names in info.members, which don't change here. Names are counted
    // first because a name that occurs twice, as with overloaded methods, gets no anchor.
    std::unordered_map<std::string_view, std::size_t> uses;
    for (const ClassMember& member : info.members) {
        if (const auto* s = std::get_if<ClassMemberStructured>(&member)) ++uses[s->name];
    }
    MemberRowLayout layout;
    lay_out_member_rows(info.members, metrics, layout);
    // Row positions start below the header, so its height and that of a stereotype line are added.
    // With a header of 30, no stereotype and a row at 4 that is 20 high, the centre is 30 + 4 + 10
    // = 44.
    float top = metrics.header_height;
    if (!class_stereotype_text(info).empty()) top += metrics.stereotype_height;
    for (const MemberRow& row : layout.rows) {
        const auto* s = std::get_if<ClassMemberStructured>(&info.members[row.index]);
        if (s == nullptr || s->name.empty() || uses[s->name] != 1) continue;
        MemberAnchor anchor;
        anchor.name = s->name;
        anchor.id = s->id;
        anchor.label = s->is_method ? s->name + "(" + s->params + ")" : s->name;
        anchor.center_y = top + row.y + row.height * 0.5f;
        out.push_back(std::move(anchor));
    }
    return out;
}

void append_member_display_text(const ClassMember& member, std::string& out) {
    require_value(member);
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        if (s->ie.mandatory) out += "* ";
        // The no-break space keeps a line wrap from parting the visibility mark from the text
        // after it.
        append_member_parts(*s, kNoBreakSpace, out);
        append_stereotype(s->ie.stereotype, out);
    } else if (const auto* r = std::get_if<ClassMemberRaw>(&member)) {
        if (r->ie.mandatory) out += "* ";
        out += r->text;
        append_stereotype(r->ie.stereotype, out);
    }
}

void append_member_label(const ClassMember& member, LabelTextFormat format, std::string& out) {
    const std::size_t start = out.size();
    append_member_display_text(member, out);
    // Escaping must come before the tags are added, or they would be part of the text it works on.
    if (is_grouped_rich_format(format)) escape_member_markup(out, start);
    const auto* s = std::get_if<ClassMemberStructured>(&member);
    if (s == nullptr || !(is_primary_rich_format(format) || is_grouped_rich_format(format))) return;
    if (s->is_static) {
        out.insert(start, "<u>");
        out += "</u>";
    }
    // Inserting at start again puts the italic tags outside the underline tags when a member is
    // both static and abstract.
    if (s->is_abstract) {
        out.insert(start, "<i>");
        out += "</i>";
    }
}

LabelTextFormat member_label_format(LabelTextFormat label_format) noexcept {
    if (is_grouped_rich_format(label_format)) return LabelTextFormat::MermaidClass;
    return is_primary_rich_format(label_format) ? LabelTextFormat::Creole : LabelTextFormat::Plain;
}

std::string member_body_text(const ClassMemberStructured& member, MemberTextEscape escape) {
    std::string out;
    bool type_written = false;
    // A type with position None goes before the name here, whereas append_member_parts writes it
    // after the name and a colon. escape is applied to the parts but not to the separators.
    if (member.type_position != TypePosition::After && member.type_position != TypePosition::Both &&
        !member.type.empty()) {
        out += escape(member.type);
        out += ' ';
        type_written = true;
    } else if (!member.leading_type.empty()) {
        out += escape(member.leading_type);
        out += ' ';
    }
    out += escape(member.name);
    if (member.is_method && member.parameter_list) {
        out += '(';
        out += escape(member.params);
        out += ')';
    }
    if (!type_written && !member.type.empty()) {
        out += " : ";
        out += escape(member.type);
    }
    if (!member.trailing_text.empty()) {
        out += ' ';
        out += escape(member.trailing_text);
    }
    return out;
}

void append_member_plain_text(const ClassMember& member, std::string& out) {
    require_value(member);
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        // Unlike the display text, this has a plain space after the visibility mark and leaves out
        // the mandatory mark and the stereotype.
        append_member_parts(*s, " ", out);
    } else if (const auto* r = std::get_if<ClassMemberRaw>(&member)) {
        out += r->text;
    }
}

std::string member_plain_text(const ClassMember& member) {
    std::string out;
    append_member_plain_text(member, out);
    return out;
}

void append_generic_text(std::string_view text, std::string& out) {
    const std::size_t start = out.size();
    out += text;
    if (out.find('~', start) == std::string::npos) return;
    // The marks are complete before the loop writes to out, and one character replaces one tilde,
    // so the indexes stay right.
    const std::vector<std::int8_t> marks = classify_generic_tildes(std::string_view(out).substr(start));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != 0) out[start + i] = marks[i] > 0 ? '<' : '>';
    }
}

void escape_grouped_rich_text(std::string& text, std::size_t from) {
    if (text.find_first_of("<&", from) == std::string::npos) return;
    // Building a new tail keeps the "&" of an inserted entity from being escaped again. Text
    // before from isn't touched, and ">" stays as it is.
    std::string tail;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '<') {
            tail += "&lt;";
        } else if (text[i] == '&') {
            tail += "&amp;";
        } else {
            tail += text[i];
        }
    }
    text.resize(from);
    text += tail;
}

}  // namespace diagram::classdiag
