/*
 * Turns C4 records into label and table text and reads small pieces of C4 notation back: tag
 * lists, macro text and element references. The label functions build Creole markup out of a
 * relationship's parts or a boundary's type. read_element_reference and endpoint_reference_text
 * are counterparts and have to agree on which brackets stand for which element kind. The last
 * helpers answer questions about nesting through maps keyed by alias.
 */
#include "diagram/c4/c4_texts.hpp"

#include <algorithm>

#include "diagram/parser/cursor.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

// A missing or empty cell becomes one blank, so the column is still written between its bars. The
// result may view into cells and must not outlive it.
std::string_view cell_or_blank(const std::vector<std::string>& cells, std::size_t i) {
    return i < cells.size() && !cells[i].empty() ? std::string_view(cells[i]) : std::string_view(" ");
}

// One more than the position of the last non-empty cell; 0 when none.
std::size_t filled_cells(const std::vector<std::string>& cells) {
    std::size_t n = cells.size();
    while (n > 0 && cells[n - 1].empty()) --n;
    return n;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not replaced again. The
    // text searched for must not be empty, since find would then match at every position and the
    // loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// A header marks its cells with "=": header Name, Value and row Port, 80 give "|= Name |= Value |"
// and then "| Port | 80 |". Without a header the second column is marked instead, giving "| Port
// |= 80 |". No rows means no table, even when a header is set.
std::string property_table_text(const C4Properties& properties) {
    if (properties.rows.empty()) return {};
    std::string out;
    if (!properties.header.empty()) {
        out += '|';
        const std::size_t n = filled_cells(properties.header);
        for (std::size_t i = 0; i < n; ++i) {
            out += "= ";
            out += cell_or_blank(properties.header, i);
            out += " |";
        }
    }
    for (const std::vector<std::string>& row : properties.rows) {
        if (!out.empty()) out += '\n';
        // Trailing empty cells are dropped, but at least one cell is written, so an empty row
        // still takes up a line of the table.
        const std::size_t k = std::max<std::size_t>(filled_cells(row), 1);
        out += "| ";
        out += cell_or_blank(row, 0);
        out += " |";
        if (k > 1 && properties.header.empty()) out += '=';
        for (std::size_t i = 1; i < k; ++i) {
            out += ' ';
            out += cell_or_blank(row, i);
            out += " |";
        }
    }
    return out;
}

// Bold markers are put around each label line separately: "a", a blank line and "b" become
// "**a**", a blank line and "**b**". Blank lines before the first text are dropped, because a line
// feed is added just when out already holds something.
std::string relationship_label_text(const C4Relationship& relationship) {
    std::string out;
    std::string_view label = relationship.label;
    while (true) {
        const std::size_t feed = label.find('\n');
        // Blanks around a line would turn the bold markers into a list
        // marker ("** x**") or leave them on a blank line ("** **").
        const std::string_view line = util::trim_ascii(label.substr(0, feed));
        if (!out.empty()) out += '\n';
        if (!line.empty()) {
            out += "**";
            out += line;
            out += "**";
        }
        if (feed == std::string_view::npos) break;
        label.remove_prefix(feed + 1);
    }
    if (!relationship.techn.empty()) {
        if (!out.empty()) out += '\n';
        out += "//<size:12>[" + relationship.techn + "]</size>//";
    }
    if (!relationship.descr.empty()) {
        // Two line feeds leave a blank line between the description and what stands above it; the
        // other parts follow after one.
        if (!out.empty()) out += "\n\n";
        out += relationship.descr;
    }
    if (!relationship.properties.has_no_rows()) {
        if (!out.empty()) out += '\n';
        out += property_table_text(relationship.properties);
    }
    return out;
}

// The technology text takes precedence over the type text, and the fixed label of the kind is used
// when both are empty.
void append_boundary_type_label(std::string& text, const C4Boundary& boundary) {
    if (!boundary.techn.empty()) text += "[" + boundary.techn + "]";
    else if (!boundary.type.empty()) text += "[" + boundary.type + "]";
    else text += boundary_kind_bracket_label(boundary.kind);
}

// Splits at "+" without trimming. "a++b" gives "a", an empty part and "b", while "a+" gives just
// "a", because the loop ends once nothing is left. The parts view into tags, so that text has to
// outlive them.
std::vector<std::string_view> split_tag_list(std::string_view tags) {
    std::vector<std::string_view> parts;
    while (!tags.empty()) {
        const std::size_t plus = tags.find('+');
        parts.push_back(tags.substr(0, plus));
        if (plus == std::string_view::npos) break;
        tags.remove_prefix(plus + 1);
    }
    return parts;
}

bool tag_list_contains(std::string_view tags, std::string_view tag) {
    const std::vector<std::string_view> parts = split_tag_list(tags);
    return std::find(parts.begin(), parts.end(), tag) != parts.end();
}

// Tells whether a record of the style's scope names it in its tag list. A style that applies
// through an element's kind name alone is therefore not counted as in use.
bool tag_style_in_use(const C4DiagramModel& model, const C4TagStyle& style) {
    const auto carries = [&](const auto& records) {
        return std::any_of(records.begin(), records.end(),
                           [&](const auto& record) { return tag_list_contains(record.tags, style.name); });
    };
    switch (style.scope) {
        case C4TagScope::rel: return carries(model.relationships);
        case C4TagScope::boundary:
        case C4TagScope::boundary_style: return carries(model.boundaries);
        default:
            // Deployment nodes take element styles through their tags in boundary_style_slots, so
            // they are asked here along with the elements.
            return carries(model.elements) ||
                   std::any_of(model.boundaries.begin(), model.boundaries.end(), [&](const C4Boundary& b) {
                       return is_deployment_node_kind(b.kind) && tag_list_contains(b.tags, style.name);
                   });
    }
}

// Line breaks are replaced before the entity codes are decoded, so a break tag that appears
// through decoding is not turned into a line feed by this loop. Just the two lowercase forms
// tested below are recognised.
std::string normalize_macro_text(std::string_view text, bool plantuml) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, 4) == "<br>") {
            out += '\n';
            i += 4;
        } else if (text.substr(i, 5) == "<br/>") {
            out += '\n';
            i += 5;
        } else {
            out += text[i++];
        }
    }
    if (plantuml) {
        replace_all(out, "<U+0022>", "\"");
        return out;
    }
    return mermaid::decode_entity_codes(out);
}

bool is_plain_alias(std::string_view text) noexcept {
    // Dots may join words, as in "a.b", but not start or end the alias. The empty test has to come
    // first, because front and back need a character.
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || parser::is_word_char(c); });
}

std::optional<std::pair<std::string, structure::C4ElementKind>> read_element_reference(std::string_view text,
                                                                                         bool allow_quoted) {
    using enum structure::C4ElementKind;
    const std::size_t n = text.size();
    const auto enclosed = [&](char open, char close) -> std::optional<std::string> {
        // The length test rules out empty brackets and keeps n - 2 from wrapping. It also stops a
        // lone ":" from serving as both its opening and closing mark.
        if (n <= 2 || text.front() != open || text.back() != close) return std::nullopt;
        const std::string_view inside = text.substr(1, n - 2);
        // A closing mark inside means the text is more than one reference, as in "[a][b]", so it
        // is refused as a bracketed name.
        if (inside.find(close) != std::string_view::npos) return std::nullopt;
        const std::string_view name = util::trim_ascii(inside);
        if (name.empty()) return std::nullopt;
        return std::string(name);
    };
    if (auto name = enclosed('[', ']')) return std::pair{std::move(*name), DescriptionComponent};
    if (auto name = enclosed('(', ')')) return std::pair{std::move(*name), UseCase};
    if (auto name = enclosed(':', ':')) return std::pair{std::move(*name), Actor};
    if (allow_quoted) {
        if (auto name = enclosed('"', '"')) return std::pair{std::move(*name), Interface};
    }
    if (!is_plain_alias(text)) return std::nullopt;
    return std::pair{std::string(text), Interface};
}

// Measures the reference that starts at position, brackets included, and gives 0 when there is
// none: "[a] --> b" at 0 gives 3. It does not look at the name inside, so "[]" measures 2 although
// read_element_reference refuses it.
std::size_t element_reference_length(std::string_view text, std::size_t position, bool allow_quoted) noexcept {
    if (position >= text.size()) return 0;
    const char first = text[position];
    char close = 0;
    if (first == '[') close = ']';
    else if (first == '(') close = ')';
    else if (first == ':') close = ':';
    else if (first == '"' && allow_quoted) close = '"';
    if (close != 0) {
        const std::size_t end = text.find(close, position + 1);
        return end == std::string_view::npos ? 0 : end - position + 1;
    }
    if (!parser::is_ident_start(first)) return 0;
    std::size_t end = position + 1;
    while (end < text.size() && parser::is_word_char(text[end])) ++end;
    return end - position;
}

// Writes the alias in the form that read_element_reference maps back to the same kind. An
// Interface gets quotes when its alias is not plain, so reading that back needs allow_quoted. An
// alias the model does not know is returned unchanged.
std::string endpoint_reference_text(const C4DiagramModel& model, std::string_view alias) {
    using enum structure::C4ElementKind;
    const C4Element* element = model.find_element(alias);
    if (!element) return std::string(alias);
    const std::string name(alias);
    switch (element->kind) {
        case DescriptionComponent: return "[" + name + "]";
        case UseCase: return "(" + name + ")";
        case Actor: return ":" + name + ":";
        case Interface: return is_plain_alias(alias) ? name : "\"" + name + "\"";
        default: return name;
    }
}

bool alias_in_set_or_ancestors(std::string_view alias, const C4AliasSet& set, const C4ParentMap& parents) {
    if (alias.empty() || set.empty()) return false;
    std::string current(alias);
    // The alias itself is tested before its parents. A chain without repeats has at most
    // parents.size() + 1 names, so the step limit ends the walk when the parents form a cycle.
    for (std::size_t steps = 0; !current.empty() && steps <= parents.size(); ++steps) {
        if (set.contains(current)) return true;
        const auto up = parents.find(current);
        if (up == parents.end()) return false;
        current = up->second;
    }
    return false;
}

bool boundary_has_children(const C4Boundary& boundary, const C4ChildrenMap& elements, const C4ChildrenMap& boundaries) {
    // An alias that is present with an empty list counts as having no children, so both the lookup
    // and the list are tested, for elements and then for nested boundaries.
    if (const auto it = elements.find(boundary.alias); it != elements.end() && !it->second.empty()) return true;
    const auto it = boundaries.find(boundary.alias);
    return it != boundaries.end() && !it->second.empty();
}

}  // namespace diagram::c4
