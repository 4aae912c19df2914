#include "diagram/classdiag/class_members_layout.hpp"

#include <algorithm>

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

float text_row_height(const ClassMember& member, const MemberMetrics& metrics) {
    std::string text;
    member_display_text(member, 0, text);
    const auto feeds = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    return (feeds + 1.0f) * metrics.row_height;
}

// Rows of the members at the indices from top; the indent flag for rows
// without a mark when a row of the same run has one.
float add_rows(const std::vector<ClassMember>& members, const std::vector<std::size_t>& indices, float top,
               const MemberMetrics& metrics, MemberLayout& out) {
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
    for (std::size_t index : indices) {
        const ClassMember& member = members[index];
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
    std::vector<std::size_t> fields;
    std::vector<std::size_t> methods;
    const bool has_divider = std::any_of(members.begin(), members.end(), is_divider);
    for (std::size_t i = 0; i < members.size(); ++i) {
        (has_divider || !is_method(members[i]) ? fields : methods).push_back(i);
    }
    out.lines.push_back(0.0f);
    const float end = add_rows(members, fields, 0.0f, metrics, out);
    if (has_divider) return;
    out.lines.push_back(end);
    add_rows(members, methods, end, metrics, out);
}

MemberSeparator member_separator(const ClassMemberDivider& member) noexcept {
    const std::string_view text = member.text;
    MemberSeparator out;
    if (text.empty()) return out;
    const char mark = text.front();
    switch (mark) {
        case '-': out.style = 0; break;
        case '_': out.style = 1; break;
        case '=': out.style = 2; break;
        case '.': out.style = 3; break;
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

std::uint8_t member_text_format(std::uint8_t label_format) noexcept {
    if (is_grouped_rich_format(label_format)) return 3;
    return label_format == 1 ? 1 : 0;
}

void append_generic_text(std::string_view text, std::string& out) {
    const std::vector<std::int8_t> marks = classify_generic_tildes(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int8_t m = i < marks.size() ? marks[i] : 0;
        out += m > 0 ? '<' : m < 0 ? '>' : text[i];
    }
}

void escape_grouped_rich_text(std::string& text, std::size_t from) {
    std::string tail;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '<') tail += "&lt;";
        else if (text[i] == '&') tail += "&amp;";
        else tail += text[i];
    }
    text.resize(from);
    text += tail;
}

void member_display_text(const ClassMember& member, std::uint8_t format, std::string& out) {
    const std::size_t start = out.size();
    if (const auto* s = std::get_if<ClassMemberStructured>(&member)) {
        if (s->ie.mandatory) out += "* ";
        if (s->visibility != MemberVisibility::None) {
            out += visibility_symbol(s->visibility);
            out += "\xC2\xA0";
        }
        std::string head;
        bool type_written = false;
        if (s->type_position == structure::TypePosition::Before && !s->type.empty()) {
            head += s->type;
            head += ' ';
            type_written = true;
        } else if (!s->leading_type.empty()) {
            head += s->leading_type;
            head += ' ';
        }
        head += s->name;
        append_generic_text(head, out);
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
    if (s && (format == 1 || is_grouped_rich_format(format))) {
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
