#include "diagram/classdiag/class_members_layout.hpp"

#include <algorithm>
#include <unordered_map>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/label_spelling_tildes.hpp"
#include "diagram/label_text_format.hpp"

namespace diagram::classdiag {
namespace {

using structure::ClassMember;
using structure::ClassMemberDivider;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;
using structure::MemberVisibility;

bool is_divider(const ClassMember& member) noexcept { return std::holds_alternative<ClassMemberDivider>(member); }

bool is_method(const ClassMember& member) noexcept {
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) return s->is_method;
    if (const auto* r = std::get_if<ClassMemberRaw>(&member)) return r->is_method;
    return false;
}

bool is_mark(char c) noexcept { return c == '+' || c == '-' || c == '#' || c == '~'; }

bool shows_visibility(const ClassMember& member) noexcept {
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) return s->visibility != MemberVisibility::None;
    if (const auto* r = std::get_if<ClassMemberRaw>(&member)) return !r->text.empty() && is_mark(r->text.front());
    return false;
}

std::string_view visibility_symbol(MemberVisibility v) noexcept {
    switch (v) {
        case MemberVisibility::Public: return "+";
        case MemberVisibility::Private: return "-";
        case MemberVisibility::Protected: return "#";
        case MemberVisibility::Package: return "~";
        case MemberVisibility::None: break;
    }
    return {};
}

std::size_t feeds_in(std::string_view text) noexcept {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Line feeds of the display text, counted in the fields it is made of.
float text_row_height(const ClassMember& member, const MemberMetrics& metrics) {
    std::size_t feeds = 0;
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        feeds = feeds_in(s->type) + feeds_in(s->leading_type) + feeds_in(s->name) + feeds_in(s->params) +
                feeds_in(s->trailing_text) + feeds_in(s->ie.stereotype);
    } else if (const auto* r = std::get_if<ClassMemberRaw>(&member)) {
        feeds = feeds_in(r->text) + feeds_in(r->ie.stereotype);
    }
    return (static_cast<float>(feeds) + 1.0f) * metrics.row_height;
}

// Rows of the members at the indices from top; the indent flag for rows
// without a mark when a row of the same run has one.
enum class Take : std::uint8_t { All, Fields, Methods };

bool takes(Take take, const ClassMember& member) noexcept {
    return take == Take::All || (take == Take::Methods) == is_method(member);
}

float add_rows(const std::vector<ClassMember>& members, Take take, float top, const MemberMetrics& metrics,
               MemberLayout& out) {
    float y = top + metrics.top_padding;
    std::size_t run_start = out.rows.size();
    bool run_marked = false;
    const auto close_run = [&]() {
        if (run_marked) {
            for (std::size_t r = run_start; r < out.rows.size(); ++r) {
                const ClassMember& m = members[out.rows[r].member];
                if (!is_divider(m) && !shows_visibility(m)) out.rows[r].indent = true;
            }
        }
        run_marked = false;
    };
    for (std::size_t index = 0; index < members.size(); ++index) {
        const ClassMember& member = members[index];
        if (!takes(take, member)) continue;
        float height = 0.0f;
        if (const auto* d = std::get_if<ClassMemberDivider>(&member)) {
            close_run();
            height = member_separator(*d).title.empty() ? metrics.separator_row_height : metrics.row_height;
            out.rows.push_back({index, y, height, false});
            run_start = out.rows.size();
        } else {
            height = text_row_height(member, metrics);
            run_marked = run_marked || shows_visibility(member);
            out.rows.push_back({index, y, height, false});
        }
        y += height;
    }
    close_run();
    return y + metrics.bottom_padding - metrics.top_padding;
}

}  // namespace

void layout_members(const std::vector<ClassMember>& members, const MemberMetrics& metrics, MemberLayout& out) {
    out.clear();
    const bool has_divider = std::any_of(members.begin(), members.end(), is_divider);
    out.lines.push_back(0.0f);
    const float end = add_rows(members, has_divider ? Take::All : Take::Fields, 0.0f, metrics, out);
    out.height = end;
    if (has_divider) return;
    out.lines.push_back(end);
    out.height = add_rows(members, Take::Methods, end, metrics, out);
}

std::vector<MemberAnchorRow> member_anchor_rows(const ClassInfo& info, const MemberMetrics& metrics) {
    std::vector<MemberAnchorRow> out;
    if (info.figure != ClassFigure::None) return out;
    std::unordered_map<std::string_view, std::size_t> uses;
    for (const ClassMember& member : info.members)
        if (const auto* s = std::get_if<ClassMemberStructured>(&member)) ++uses[s->name];
    MemberLayout layout;
    layout_members(info.members, metrics, layout);
    float body_top = metrics.header_height;
    if (!class_stereotype_text(info).empty()) body_top += metrics.stereotype_line_height;
    std::vector<const MemberRow*> row_of(info.members.size(), nullptr);
    for (const MemberRow& row : layout.rows) row_of[row.member] = &row;
    for (std::size_t i = 0; i < info.members.size(); ++i) {
        const auto* s = std::get_if<ClassMemberStructured>(&info.members[i]);
        if (s == nullptr || s->name.empty() || uses[s->name] != 1 || row_of[i] == nullptr) continue;
        out.push_back({s->name, body_top + row_of[i]->top + row_of[i]->height * 0.5f});
    }
    return out;
}

MemberSeparator member_separator(const ClassMemberDivider& member) noexcept {
    const std::string_view text = member.text;
    MemberSeparator out;
    if (text.empty()) return out;
    const char mark = text.front();
    switch (mark) {
        case '-': out.style = SeparatorStyle::Solid; break;
        case '_': out.style = SeparatorStyle::Thin; break;
        case '=': out.style = SeparatorStyle::Double; break;
        case '.': out.style = SeparatorStyle::Dotted; break;
        default: return out;
    }
    std::size_t begin = text.find_first_not_of(mark);
    if (begin == std::string_view::npos) return out;
    std::size_t end = text.find_last_not_of(mark) + 1;
    std::string_view title = text.substr(begin, end - begin);
    const std::size_t first = title.find_first_not_of(' ');
    if (first == std::string_view::npos) return out;
    title = title.substr(first, title.find_last_not_of(' ') + 1 - first);
    out.title = title;
    return out;
}

LabelTextFormat member_text_format(LabelTextFormat label_format) noexcept {
    if (is_grouped_rich_format(label_format)) return LabelTextFormat::MermaidClass;
    return label_format == LabelTextFormat::Creole ? LabelTextFormat::Creole : LabelTextFormat::Plain;
}

namespace {

// The tildes of out from start that are generic brackets, turned in place.
void convert_generic_tildes_from(std::string& out, std::size_t start) {
    if (out.find('~', start) == std::string::npos) return;
    const std::vector<std::int8_t> marks = classify_generic_tildes(std::string_view(out).substr(start));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != 0) out[start + i] = marks[i] > 0 ? '<' : '>';
    }
}

}  // namespace

void append_generic_text(std::string_view text, std::string& out) {
    const std::size_t start = out.size();
    out += text;
    convert_generic_tildes_from(out, start);
}

void escape_grouped_rich_text(std::string& text, std::size_t from) {
    if (text.find_first_of("<&", from) == std::string::npos) return;
    std::string tail;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '<') tail += "&lt;";
        else if (text[i] == '&') tail += "&amp;";
        else tail += text[i];
    }
    text.resize(from);
    text += tail;
}

void member_display_text(const ClassMember& member, LabelTextFormat format, std::string& out) {
    const std::size_t start = out.size();
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        if (s->ie.mandatory) out += "* ";
        if (s->visibility != MemberVisibility::None) {
            out += visibility_symbol(s->visibility);
            out += "\xC2\xA0";
        }
        const std::size_t head = out.size();
        bool type_written = false;
        if (s->type_position == structure::TypePosition::Before && !s->type.empty()) {
            out += s->type;
            out += ' ';
            type_written = true;
        } else if (!s->leading_type.empty()) {
            out += s->leading_type;
            out += ' ';
        }
        out += s->name;
        convert_generic_tildes_from(out, head);
        if (s->is_method && s->parameter_list) {
            out += '(';
            append_generic_text(s->params, out);
            out += ')';
        }
        if (!type_written && !s->type.empty()) {
            out += " : ";
            append_generic_text(s->type, out);
        }
        if (!s->trailing_text.empty()) {
            out += ' ';
            out += s->trailing_text;
        }
        if (!s->ie.stereotype.empty()) {
            out += " <<";
            out += s->ie.stereotype;
            out += ">>";
        }
    } else if (const auto* r = std::get_if<ClassMemberRaw>(&member)) {
        if (r->ie.mandatory) out += "* ";
        out += r->text;
        if (!r->ie.stereotype.empty()) {
            out += " <<";
            out += r->ie.stereotype;
            out += ">>";
        }
    } else {
        return;
    }
    if (is_grouped_rich_format(format)) escape_grouped_rich_text(out, start);
    const auto* s = std::get_if<ClassMemberStructured>(&member);
    if (s && (format == LabelTextFormat::Creole || is_grouped_rich_format(format))) {
        if (s->is_static) {
            out.insert(start, "<u>");
            out += "</u>";
        }
        if (s->is_abstract) {
            out.insert(start, "<i>");
            out += "</i>";
        }
    }
}

}  // namespace diagram::classdiag
