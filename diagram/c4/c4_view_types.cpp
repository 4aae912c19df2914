/*
 * Ties the C4 view types to their Mermaid keywords and PlantUML include lines, builds and
 * recognises the setting keys of a C4 document, and answers which boundaries hold elements. The
 * view functions all read one table, so writing and recognising a view cannot drift apart. The
 * nesting queries work on alias and parent names; one searches downwards from a single boundary,
 * the other upwards from all elements at once.
 */
#include "diagram/c4/c4_view_types.hpp"

#include <array>
#include <charconv>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/c4/c4_mermaid_writer.hpp"
#include "diagram/text/statement_keys.hpp"

namespace diagram::c4 {

namespace {

// row_of uses the view's number as an index into this table, so the rows have to stand in the
// order of the c4_view values. A new view needs its row at the matching position.
constexpr std::array<C4ViewRow, 5> kViewRows = {{
    {c4_view::context, "C4Context", "<C4/C4_Context>"},
    {c4_view::container, "C4Container", "<C4/C4_Container>"},
    {c4_view::component, "C4Component", "<C4/C4_Component>"},
    {c4_view::dynamic, "C4Dynamic", "<C4/C4_Dynamic>"},
    {c4_view::deployment, "C4Deployment", "<C4/C4_Deployment>"},
}};

constexpr std::string_view kIncludePrefix = "!include ";
constexpr std::string_view kLegendKey = "@setting:legend";
constexpr std::string_view kLayKeyPrefix = "@setting:lay";

// A view number beyond the table falls back to the first row, so the keyword and include functions
// have an answer for any input.
const C4ViewRow& row_of(C4ViewType view) noexcept { return view < kViewRows.size() ? kViewRows[view] : kViewRows[0]; }

}  // namespace

std::span<const C4ViewRow> c4_view_rows() noexcept { return kViewRows; }

std::string_view c4_view_keyword(C4ViewType view) noexcept { return row_of(view).keyword; }

std::string_view c4_view_include(C4ViewType view) noexcept { return row_of(view).include; }

std::string c4_include_line(C4ViewType view) {
    std::string line(kIncludePrefix);
    line += c4_view_include(view);
    return line;
}

std::optional<C4ViewType> c4_view_from_keyword(std::string_view text) noexcept {
    for (const C4ViewRow& row : kViewRows)
        if (row.keyword == text) return row.view;
    return std::nullopt;
}

// The reverse of c4_include_line and just as strict: "!include <C4/C4_Dynamic>" gives the dynamic
// view, while a second blank after the word or text behind the bracket gives nullopt.
std::optional<C4ViewType> c4_view_from_include_line(std::string_view text) noexcept {
    if (!text.starts_with(kIncludePrefix)) return std::nullopt;
    const std::string_view include = text.substr(kIncludePrefix.size());
    for (const C4ViewRow& row : kViewRows)
        if (row.include == include) return row.view;
    return std::nullopt;
}

std::string c4_setting_key(std::string_view name) { return text::setting_key(name); }

std::string lay_setting_key(std::uint64_t n) {
    // A 64-bit number has at most 20 digits, so to_chars cannot run out of room and its error may
    // be ignored. For n = 3 the key is "@setting:lay3".
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    (void)error;
    std::string key(kLayKeyPrefix);
    key.append(digits, end);
    return key;
}

std::optional<text::DocumentPart> c4_setting_key_part(std::string_view key) noexcept {
    if (key == kLegendKey) return text::document_part::interactions;
    // The prefix alone is not a key: at least one digit has to follow. "@setting:lay12" belongs to
    // the styles part, while "@setting:lay" and "@setting:lay1x" give nullopt.
    if (key.size() <= kLayKeyPrefix.size() || !key.starts_with(kLayKeyPrefix)) return std::nullopt;
    for (char c : key.substr(kLayKeyPrefix.size()))
        if (c < '0' || c > '9') return std::nullopt;
    return text::document_part::styles;
}

text::TextDocument& write_c4_text(text::TextDocument& result, const C4DiagramModel& model, C4ViewType view,
                                  const text::Trivia& trivia, std::span<const text::StatementPlace> placements,
                                  text::Dialect dialect) {
    if (dialect == text::Dialect::plantuml) {
        // The C4-PlantUML writer fills the result here.
        (void)trivia;
        (void)placements;
        return result;
    }
    result = write_c4_mermaid_text(model, view);
    return result;
}

// True as soon as either end of the relation is the alias of an element that
// is_plantuml_element_kind accepts; elements of other kinds are passed over.
bool relation_touches_interface(const C4DiagramModel& model, const C4Relationship& relation) noexcept {
    for (const C4Element& element : model.elements) {
        if (!is_plantuml_element_kind(element.kind)) continue;
        if (element.alias == relation.from || element.alias == relation.to) return true;
    }
    return false;
}

bool boundary_has_elements(const C4DiagramModel& model, std::string_view alias, std::size_t depth) {
    // A chain of nested boundaries without repeats cannot be longer than the number of boundaries,
    // which makes that number a sufficient bound. A caller that starts with a higher depth
    // shortens the search by as many levels.
    const std::size_t limit = model.boundaries.size();
    if (depth > limit) return false;
    // Both maps are keyed by views into the model's strings, so the model must stay unchanged
    // while they are in use.
    std::unordered_map<std::string_view, std::vector<std::string_view>> children;
    std::unordered_map<std::string_view, bool> holds_element;
    for (const C4Element& element : model.elements) holds_element[element.parent] = true;
    for (const C4Boundary& boundary : model.boundaries) children[boundary.parent].push_back(boundary.alias);
    // Breadth first, one level per step of depth, as deep as the recursion
    // would go; a name met before is not looked into again.
    std::unordered_set<std::string_view> seen{alias};
    std::vector<std::string_view> level{alias};
    std::vector<std::string_view> next;
    for (std::size_t d = depth; d <= limit && !level.empty(); ++d) {
        next.clear();
        for (std::string_view name : level) {
            // An element placed directly in the starting boundary counts as well, since that
            // boundary forms the first level.
            if (holds_element.count(name) != 0) return true;
            const auto found = children.find(name);
            if (found == children.end()) continue;
            for (std::string_view child : found->second)
                if (seen.insert(child).second) next.push_back(child);
        }
        level.swap(next);
    }
    return false;
}

// Answers for all boundaries in one pass what boundary_has_elements answers for one. With an
// element in b and b inside a, b is marked first and then a through the parents map. The set lets
// a name be queued once, so boundaries that contain each other do not loop.
std::vector<bool> boundaries_holding_elements(const C4DiagramModel& model) {
    // Upwards from every element's parent; a name is looked into once.
    std::unordered_map<std::string_view, std::vector<std::string_view>> parents;
    for (const C4Boundary& boundary : model.boundaries) parents[boundary.alias].push_back(boundary.parent);
    std::unordered_set<std::string_view> holding;
    std::vector<std::string_view> pending;
    for (const C4Element& element : model.elements)
        if (holding.insert(element.parent).second) pending.push_back(element.parent);
    while (!pending.empty()) {
        const std::string_view name = pending.back();
        pending.pop_back();
        const auto found = parents.find(name);
        if (found == parents.end()) continue;
        for (std::string_view parent : found->second)
            if (holding.insert(parent).second) pending.push_back(parent);
    }
    // Entry j belongs to model.boundaries[j]. Boundaries that share an alias get the same answer,
    // because names are marked and not records.
    std::vector<bool> result(model.boundaries.size());
    for (std::size_t j = 0; j < result.size(); ++j) result[j] = holding.count(model.boundaries[j].alias) != 0;
    return result;
}

}  // namespace diagram::c4
