/*
 * Translates between class diagram figures, package keywords and note keys and the strings that
 * stand for them, and builds the display text of classes and packages. The figure functions scan
 * one table and the package functions scan one keyword array, so a new entry in either is seen by
 * its lookups at once. Note keys take two steps: one function counts the notes that come earlier,
 * and a second turns those counts into text. Many results are views into the tables or into the
 * record passed in, so they last only as long as what they point to.
 */
#include "diagram/classdiag/class_model.hpp"

#include "diagram/details.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/plantuml_label_text.hpp"

#include <array>
#include <algorithm>
#include <charconv>

namespace diagram::classdiag {
namespace {

struct FigureRow {
    ClassFigure figure;
    std::string_view keyword;
    std::string_view name;
};

// The lollipop row has an empty keyword, so it can be found by name but not by keyword. Lookups
// return the first matching row.
constexpr std::array<FigureRow, 4> kFigures{{
    {ClassFigure::Circle, "circle", "circle"},
    {ClassFigure::Diamond, "diamond", "diamond"},
    {ClassFigure::Lollipop, "", "lollipop"},
    {ClassFigure::AssociationDiamond, "<>", "association_diamond"},
}};

// Order matters here: the first two entries are the plain grouping words, and everything from
// index 2 on counts as a deployment keyword. A new grouping word has to go before "node", with
// kFirstDeploymentKeyword raised to match.
constexpr std::array<std::string_view, 18> kPackageKeywords{
    "package", "namespace", "node",  "cloud", "frame", "folder", "rectangle", "database", "card",
    "component", "artifact", "storage", "queue", "stack", "file", "hexagon", "action", "process",
};

constexpr std::size_t kFirstDeploymentKeyword = 2;

// The largest 64-bit value has 20 digits, so the 24-byte buffer always has room and the conversion
// result need not be checked.
void append_decimal(std::string& out, std::size_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

}  // namespace

// The view points into info, so it must not outlive that object or a change to its id or label.
std::string_view display_name_of(const ClassInfo& info) noexcept {
    return info.label.empty() ? std::string_view(info.id) : std::string_view(info.label);
}

// The first namespace with the id wins. The result points into the model and is null when nothing
// matches.
const ClassNamespace* find_namespace(const ClassDiagramModel& model, std::string_view id) noexcept {
    for (const ClassNamespace& ns : model.namespaces)
        if (ns.id == id) return &ns;
    return nullptr;
}

ClassFigure parse_plantuml_figure_keyword(std::string_view word) noexcept {
    // Without this check an empty word would equal the empty keyword of the lollipop row and come
    // back as Lollipop.
    if (word.empty()) return ClassFigure::None;
    for (const FigureRow& row : kFigures)
        if (row.keyword == word) return row.figure;
    return ClassFigure::None;
}

// Gives an empty view both for Lollipop, whose row has no keyword, and for a value without a row
// such as None.
std::string_view figure_plantuml_keyword(ClassFigure figure) noexcept {
    for (const FigureRow& row : kFigures)
        if (row.figure == figure) return row.keyword;
    return {};
}

std::string_view figure_name(ClassFigure figure) noexcept {
    for (const FigureRow& row : kFigures)
        if (row.figure == figure) return row.name;
    return {};
}

// An unknown name becomes None here, whereas parse_class_figure returns nullopt, which lets its
// caller tell a bad name from a real figure.
ClassFigure parse_figure_name(std::string_view word) noexcept {
    for (const FigureRow& row : kFigures)
        if (row.name == word) return row.figure;
    return ClassFigure::None;
}

std::optional<ClassFigure> parse_class_figure(std::string_view text) noexcept {
    for (const FigureRow& row : kFigures)
        if (row.name == text) return row.figure;
    return std::nullopt;
}

bool is_circle_figure(ClassFigure figure) noexcept {
    return figure == ClassFigure::Circle || figure == ClassFigure::Lollipop;
}

bool is_diamond_figure(ClassFigure figure) noexcept {
    return figure == ClassFigure::Diamond || figure == ClassFigure::AssociationDiamond;
}

std::string note_node_id(std::string_view name) {
    std::string out(kNoteNodePrefix);
    out += name;
    return out;
}

// The text has to be longer than the prefix, so a bare prefix with no name after it is not a note
// id.
bool is_note_node_id(std::string_view text) noexcept {
    return text.size() > kNoteNodePrefix.size() && text.starts_with(kNoteNodePrefix);
}

std::string note_name_of_node(std::string_view text) {
    if (!is_note_node_id(text)) return {};
    return std::string(text.substr(kNoteNodePrefix.size()));
}

// Only notes before index are counted, so a key does not change when notes are added after it. An
// index past the end is clamped and counts the whole span. The third note on the same target, side
// and member gets same_anchor 2.
std::string note_key(const ClassNote& note, std::size_t index, std::span<const ClassNote> notes) {
    const std::size_t earlier = std::min(index, notes.size());
    std::size_t same_anchor = 0;
    std::size_t links = 0;
    for (std::size_t j = 0; j < earlier; ++j) {
        const ClassNote& other = notes[j];
        if (other.target == note.target && other.position == note.position && other.member == note.member)
            ++same_anchor;
        if (!other.link.empty()) ++links;
    }
    return note_key_from_counts(note, index, same_anchor, links);
}

// The first property present decides the form, in the order alias, target, link, index. An alias
// "N1" gives "__note_alias_N1" whatever else the note holds, so its counts are ignored.
std::string note_key_from_counts(const ClassNote& note, std::size_t index, std::size_t same_anchor_before,
                                 std::size_t links_before) {
    if (!note.alias.empty()) return "__note_alias_" + note.alias;
    if (!note.target.empty()) {
        std::string key = "__note_of_";
        key += note.target;
        // The control character marks where the target ends and the side name begins.
        key += '\x1f';
        key += note_side_name(note.position);
        if (!note.member.empty()) {
            key += "::";
            key += note.member;
        }
        // The first note on an anchor has no suffix, the second ends in "#1" and the third in
        // "#2".
        if (same_anchor_before > 0) {
            key += '#';
            append_decimal(key, same_anchor_before);
        }
        return key;
    }
    if (!note.link.empty()) {
        std::string key = "__note_link_";
        append_decimal(key, links_before);
        return key;
    }
    // With no alias, target or link the key rests on position alone, so it changes when a note is
    // inserted or removed before this one.
    std::string key(kNoteNodePrefix);
    append_decimal(key, index);
    return key;
}

std::span<const std::string_view> package_keywords() noexcept { return kPackageKeywords; }

bool is_package_keyword(std::string_view word) noexcept {
    for (std::string_view keyword : kPackageKeywords)
        if (keyword == word) return true;
    return false;
}

// Ignores ASCII case but returns the table's own spelling, so "Package" gives "package". The view
// refers to static storage and stays valid after word is gone.
std::string_view match_package_keyword(std::string_view word) noexcept {
    for (std::string_view keyword : kPackageKeywords)
        if (parser::iequals_ascii(keyword, word)) return keyword;
    return {};
}

// Starts past "package" and "namespace", and compares with exact case.
bool is_deployment_keyword(std::string_view word) noexcept {
    for (std::size_t i = kFirstDeploymentKeyword; i < kPackageKeywords.size(); ++i)
        if (kPackageKeywords[i] == word) return true;
    return false;
}

std::string_view match_deployment_keyword(std::string_view word) noexcept {
    for (std::size_t i = kFirstDeploymentKeyword; i < kPackageKeywords.size(); ++i) {
        std::string_view keyword = kPackageKeywords[i];
        // "component" is passed over here in any case, although is_deployment_keyword accepts it.
        if (keyword != "component" && parser::iequals_ascii(keyword, word)) return keyword;
    }
    return {};
}

std::string_view ClassNamespace::deployment_keyword() const noexcept {
    return is_deployment_keyword(keyword) ? std::string_view(keyword) : std::string_view();
}

std::string package_group_name(const ClassNamespace& package) {
    std::string out(kPackageGroupPrefix);
    out += package.id;
    return out;
}

// Only the label is unescaped; the stereotype is inserted as stored. A stereotype "core" with
// label "Billing" gives "<<core>> Billing".
std::string package_title(const ClassNamespace& package) {
    std::string display = plantuml::unescape_line_text(package.label);
    if (package.stereotype.empty()) return display;
    std::string out = "<<";
    out += package.stereotype;
    out += ">> ";
    out += display;
    return out;
}

// The copy, move and destroy members of the three model types are defaulted here, so their
// member-wise code is generated in this file. The noexcept moves let a std::vector move its
// elements instead of copying them when it grows.
ClassInfo::ClassInfo(std::string class_id) : id(std::move(class_id)) {}
ClassInfo::ClassInfo(const ClassInfo&) = default;
ClassInfo::ClassInfo(ClassInfo&&) noexcept = default;
ClassInfo& ClassInfo::operator=(const ClassInfo&) = default;
ClassInfo& ClassInfo::operator=(ClassInfo&&) noexcept = default;
ClassInfo::~ClassInfo() = default;

ClassRelation::ClassRelation(const ClassRelation&) = default;
ClassRelation::ClassRelation(ClassRelation&&) noexcept = default;
ClassRelation& ClassRelation::operator=(const ClassRelation&) = default;
ClassRelation& ClassRelation::operator=(ClassRelation&&) noexcept = default;
ClassRelation::~ClassRelation() = default;

ClassDiagramModel::ClassDiagramModel(const ClassDiagramModel&) = default;
ClassDiagramModel::ClassDiagramModel(ClassDiagramModel&&) noexcept = default;
ClassDiagramModel& ClassDiagramModel::operator=(const ClassDiagramModel&) = default;
ClassDiagramModel& ClassDiagramModel::operator=(ClassDiagramModel&&) noexcept = default;
ClassDiagramModel::~ClassDiagramModel() = default;

}  // namespace diagram::classdiag
