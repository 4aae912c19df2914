/*
 * Answers small drawing questions about classes, relations and keywords, such as which marker a
 * relation kind carries or whether a badge shows. The functions share no mutable state and can be
 * called in any order. The main work is in class_title_label, which writes a title into the
 * caller's buffer and returns the format that fits the text; class_title_text wraps it for callers
 * that want only the text.
 */
#include "diagram/classdiag/class_drawing_queries.hpp"

#include <algorithm>
#include <array>

#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/label_text_format.hpp"

namespace diagram::classdiag {

RelationKindMarker relation_kind_marker(ClassRelationKind kind) noexcept {
    using K = ClassRelationKind;
    using M = render::MarkerKind;
    // There is no default case, so a compiler can warn when a new kind is not handled. A value
    // outside the list reaches the default result below.
    switch (kind) {
        case K::Inheritance: return {M::HollowTriangle, false};
        case K::Composition: return {M::FilledDiamond, true};
        case K::Aggregation: return {M::HollowDiamond, true};
        case K::Association: return {M::OpenArrow, false};
        case K::Link: return {std::nullopt, false};
        case K::Extension: return {M::HollowTriangle, false};
        case K::CrossLink: return {M::Cross, true};
        case K::Square: return {M::Square, true};
        case K::Plus: return {M::CircledPlus, true};
        case K::Lollipop: return {M::Circle, true};
        case K::ArrowTriangle: return {M::FilledTriangle, false};
    }
    return {};
}

// The enum's number is exposed as it is, and shows_badge compares it with 0, so reordering
// ClassFigure would change which classes get a badge.
std::uint8_t class_shape_kind(const ClassInfo& info) noexcept { return static_cast<std::uint8_t>(info.figure); }

bool shape_shows_texts(std::uint8_t shape_kind) noexcept { return shape_kind == 1 || shape_kind == 3; }

std::string_view class_stereotype_text(const ClassInfo& info) noexcept { return info.stereotype; }

bool shows_badge(const ClassInfo& info, bool plantuml_style) noexcept {
    return plantuml_style && class_shape_kind(info) == 0 && info.stereotype != "object" && info.stereotype_name != "object";
}

std::string_view badge_letter(const ClassInfo& info) noexcept {
    if (info.spot && !info.spot->letter.empty()) return info.spot->letter;
    return "C";
}

LabelTextFormat class_title_label(std::string& out, const ClassInfo& info, LabelTextFormat label_format) {
    out.clear();
    switch (info.declared_visibility) {
        case structure::MemberVisibility::Public: out += '+'; break;
        case structure::MemberVisibility::Private: out += '-'; break;
        case structure::MemberVisibility::Protected: out += '#'; break;
        case structure::MemberVisibility::Package: out += '~'; break;
        case structure::MemberVisibility::None: break;
    }
    // The buffer is non-empty here only if a visibility sign was written. The bytes are a UTF-8
    // no-break space, which keeps the sign and the name on one line.
    if (!out.empty()) out += "\xC2\xA0";
    out += display_name_of(info);
    if (!info.generic_type.empty()) {
        out += '<';
        append_generic_text(info.generic_type, out);
        out += '>';
    }
    if (is_grouped_rich_format(label_format)) {
        escape_grouped_rich_text(out, 0);
        return label_format;
    }
    // A "<" could be read as markup, so a title such as Box<T> falls back to Plain, while Box
    // keeps its primary rich format.
    if (is_primary_rich_format(label_format) && out.find('<') == std::string::npos) return label_format;
    return LabelTextFormat::Plain;
}

std::string class_title_text(const ClassInfo& info) {
    std::string out;
    class_title_label(out, info, LabelTextFormat::Plain);
    return out;
}

namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) noexcept {
    return std::find(words.begin(), words.end(), word) != words.end();
}

constexpr std::array<std::string_view, 16> kContainerKeywords = {
    "node", "cloud",   "frame", "folder", "rectangle", "database", "card",    "component",
    "artifact", "storage", "queue", "stack", "file", "hexagon",  "action", "process",
};

// "hexagon", "database" and "component" are in both tables, so a keyword can pass both tests and
// callers must not treat the two as exclusive.
constexpr std::array<std::string_view, 8> kFigureKeywords = {
    "", "actor", "circle", "usecase", "hexagon", "database", "component", "interface",
};

}  // namespace

bool is_container_keyword(std::string_view keyword) noexcept { return listed(kContainerKeywords, keyword); }

bool is_figure_keyword(std::string_view keyword) noexcept { return listed(kFigureKeywords, keyword); }

bool is_interface_or_circle_keyword(std::string_view keyword) noexcept {
    return keyword == "interface" || keyword == "circle";
}

}  // namespace diagram::classdiag

namespace diagram {

int group_title_style_code(std::string_view keyword) noexcept {
    if (keyword == "frame") return 1;
    if (keyword == "folder") return 2;
    return 0;
}

}  // namespace diagram
