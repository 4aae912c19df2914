/*
 * Supplies what the dumps share: printed names for elements and relations, texts for values and
 * anchors, and the sorting, diffing and filtering of finished lines. A SemanticContext resolves a
 * view and fills printed_names, from element id to name, before reference_names, which is built
 * from it. Lookups through printed_name fall back to the id itself. A number after # counts equal
 * keys in view order, so it depends on that order. Diffing needs sorted lists, so
 * sort_semantic_lines has to run first.
 */
#include "model/dumps/semantic_lines.hpp"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "diagram/activity_names.hpp"
#include "model/fields/reference_keys.hpp"
#include "util/text.hpp"

namespace diagram::text {
namespace {

// split_line_fields cuts at this exact text, blanks included, so writers of E and R lines have to
// use the same separator.
constexpr std::string_view kFieldSeparator = " | ";

std::uint8_t kind_code(model::TriviaTarget target) { return static_cast<std::uint8_t>(target); }

// Names the roles that may lack a name of their own and are then named after a neighbour by
// structural_name.
bool is_structural_role(ActivityRole role) {
    return role == ActivityRole::Merge || role == ActivityRole::Join || role == ActivityRole::SplitJoin ||
           role == ActivityRole::RepeatEntry;
}

ActivityRole role_of(const model::Element& element) {
    return parse_activity_role(model::find_property(element.properties, "activity_role"));
}

// The pointer leads into the map and is valid as long as the entry stays there; null means the id
// has no name yet, which the activity naming uses to tell what is already settled.
const std::string* find_name(const model::IdTextMap& names, std::string_view id) {
    const auto it = names.find(id);
    return it == names.end() ? nullptr : &it->second;
}

// Uses the display name as it stands, so two elements with the same display name share a printed
// name; only the notes handled below get a running number.
void name_plainly(const model::ResolvedView& view, model::IdTextMap& names) {
    OrdinalCounter counter;
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        const std::string display = element_display_name(*element);
        if (display.size() >= 6 && display.compare(0, 6, "__note") == 0) {
            // The note is named by its text, anchors and side instead of its __note name, so a
            // different __note name alone does not change the printed one. Notes that agree in
            // these three get #0, #1 and so on.
            assign_ordinal_key(names, counter, *element,
                               "note:" + element->name + "|" + property_or_empty(element->properties, "note_anchors") +
                                   "|" + property_or_empty(element->properties, "note_side"));
        } else {
            names.emplace(element->id, display);
        }
    }
}

// The structural name of a nameless merge, join or repeat-entry node, or
// nothing when its owner or source has no name yet.
std::optional<std::string> structural_name(const model::Element& element, ActivityRole role, const model::IdTextMap& names,
                                           const std::unordered_map<std::string, const model::Element*>& by_id,
                                           const std::unordered_map<std::string, const model::Element*>& closing,
                                           const std::unordered_map<std::string, const model::Relationship*>& no_entries,
                                           const std::unordered_map<std::string, const model::Relationship*>& back_entries) {
    // A repeat entry is named after the node whose back edge leads to it: if that node is printed
    // as X, the result is "entry(X)".
    if (role == ActivityRole::RepeatEntry) {
        const auto entry = back_entries.find(element.id);
        if (entry == back_entries.end()) return std::nullopt;
        const std::string* source = find_name(names, entry->second->source);
        if (source == nullptr) return std::nullopt;
        return "entry(" + *source + ")";
    }
    // The closing map is keyed by the value of merge_id or join_id, so the node's display name is
    // looked up here, not its id. An owner that has no name yet does not end the search; the No
    // branch below is tried next.
    const auto owner = closing.find(element_display_name(element));
    if (owner != closing.end()) {
        if (const std::string* name = find_name(names, owner->second->id)) {
            return (role == ActivityRole::Merge ? "merge(" : "join(") + *name + ")";
        }
    }
    const auto entry = no_entries.find(element.id);
    if (entry == no_entries.end()) return std::nullopt;
    const auto source = by_id.find(entry->second->source);
    if (source == by_id.end()) return std::nullopt;
    const ActivityRole source_role = role_of(*source->second);
    // Only a No branch that leaves a loop condition makes this node an exit; a No branch from
    // another role gives no name.
    if (source_role != ActivityRole::RepeatCond && source_role != ActivityRole::WhileCond) return std::nullopt;
    const std::string* name = find_name(names, source->second->id);
    if (name == nullptr) return std::nullopt;
    return "exit(" + *name + ")";
}

// Names an activity in passes, each relying on names given before: ordinary nodes and groups
// first, then nameless structural nodes, then notes. Changing the order would turn structural
// names into numbered fallbacks and note targets into "<dangling>". One counter serves the three
// passes, so a key made in a later pass continues the numbering.
void name_activity(const model::ResolvedView& view, model::IdTextMap& names) {
    OrdinalCounter counter;
    std::unordered_map<std::string, const model::Element*> by_id;
    for (const model::Element* element : view.elements) {
        if (element != nullptr) by_id.emplace(element->id, element);
    }
    for (const model::Element* element : view.elements) {
        if (element == nullptr || element->kind == model::ElementKind::Note) continue;
        if (element->name.empty() && is_structural_role(role_of(*element))) continue;
        // With an empty role and the name Pay the base is ":Pay"; the first such node prints as
        // ":Pay#0" and the next as ":Pay#1".
        const std::string base = model::is_group_element(*element) ? "group:" + element->name
                                                                   : element_role_text(*element);
        assign_ordinal_key(names, counter, *element, base);
    }
    std::unordered_map<std::string, const model::Element*> closing;
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        // One element may own both a merge and a join. If two elements claim the same closing
        // name, emplace keeps the first in view order.
        for (std::string_view key : {std::string_view("merge_id"), std::string_view("join_id")}) {
            const std::string_view value = model::find_property(element->properties, key);
            if (!value.empty()) closing.emplace(std::string(value), element);
        }
    }
    std::unordered_map<std::string, const model::Relationship*> no_entries;
    std::unordered_map<std::string, const model::Relationship*> back_entries;
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr || relationship->kind != model::RelationshipKind::Flow) continue;
        const EdgeBranch branch = parse_edge_branch(relationship_branch(*relationship));
        if (branch == EdgeBranch::No) no_entries.emplace(relationship->target, relationship);
        if (branch == EdgeBranch::BackEdge) back_entries.emplace(relationship->target, relationship);
    }
    // Runs in view order, so a structural node that hangs on another one gets a structural name
    // only if that other node was named earlier. Otherwise it takes the numbered role text.
    for (const model::Element* element : view.elements) {
        if (element == nullptr || !element->name.empty()) continue;
        const ActivityRole role = role_of(*element);
        if (!is_structural_role(role)) continue;
        if (auto name = structural_name(*element, role, names, by_id, closing, no_entries, back_entries)) {
            names.emplace(element->id, std::move(*name));
        } else {
            assign_ordinal_key(names, counter, *element, element_role_text(*element));
        }
    }
    for (const model::Element* element : view.elements) {
        if (element == nullptr || element->kind != model::ElementKind::Note) continue;
        const std::vector<std::string> anchors =
            parse_quoted_list(model::find_property(element->properties, "note_anchors"));
        std::string target;
        if (!anchors.empty()) {
            const std::string& first = anchors.front();
            const std::string* found = nullptr;
            // Several elements may share the anchor's display name, so the search goes on until
            // one with a printed name is found. Just the first anchor of a note counts.
            for (const model::Element* other : view.elements) {
                if (other == nullptr || element_display_name(*other) != first) continue;
                found = find_name(names, other->id);
                if (found != nullptr) break;
            }
            if (found != nullptr) {
                target = *found;
            } else if (!first.empty()) {
                target = "<dangling>";
            }
        }
        // A note "check" on ":Pay#0" becomes "note@:Pay#0:check#0". With no anchor the part after
        // @ is empty, which differs from the mark for an anchor that leads nowhere.
        assign_ordinal_key(names, counter, *element, "note@" + target + ":" + element->name);
    }
}

}  // namespace

// ---- order groups ----

void OrderGroup::add_member(const std::string& name) {
    member_texts.push_back(name);
    member_keys.push_back({name});
}

// Both ends become keys of a single text, so a moved link leads back to its two elements.
void OrderGroup::add_link(const std::string& from, const std::string& to) {
    member_texts.push_back(from + ">" + to);
    member_keys.push_back({from, to});
}

std::string OrderGroup::line() const {
    std::string out = header;
    for (const std::string& text : member_texts) {
        out += ' ';
        out += text;
    }
    return out;
}

// ---- context ----

SemanticContext::SemanticContext(const model::CanonicalDocument& document, const std::string& view_id,
                                 const model::ResolveScope& scope)
    : view(model::resolve_view(document, view_id, scope)) {
    // The subtype is read from the stored view, not the resolved one; if no view has this id, the
    // plain naming applies.
    const model::View* stored = document.find_view(view_id);
    model::IdTextMap names;
    if (stored != nullptr && model::find_property(stored->properties, "puml_subtype") == "activity") {
        name_activity(view, names);
    } else {
        name_plainly(view, names);
    }
    printed_names = std::move(names);
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        // References in properties use display names or relationship ids, so both are keys of this
        // one map. Elements go in first and emplace keeps existing entries, so an element wins
        // over a relationship with the same key.
        reference_names.emplace(element_display_name(*element), printed_name(printed_names, element->id));
    }
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr) continue;
        reference_names.emplace(relationship->id, "relation " + printed_name(printed_names, relationship->source) +
                                                      ">" + printed_name(printed_names, relationship->target) + ":" +
                                                      relationship->label);
    }
}

// Inverts printed_names. Where two elements print alike, the first in view order keeps the name,
// so a lookup can return an id other than that of the element meant.
model::IdTextMap ids_by_printed_name(const SemanticContext& context) {
    model::IdTextMap ids;
    for (const model::Element* element : context.view.elements) {
        if (element != nullptr) ids.emplace(printed_name(context.printed_names, element->id), element->id);
    }
    return ids;
}

// ---- values and comparison ----

std::string decimal(std::int64_t value) { return util::decimal_text(value); }

std::string decimal_unsigned(std::uint64_t value) { return util::decimal_text(value); }

// Writes six decimals without regard to the locale, so 1.5 gives "1.500000". The buffer holds the
// longest case: the largest double has 309 digits before the point, and the sign, point and
// decimals still fit.
std::string fixed_six(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

// Dumps come sorted already; a check is cheaper than a second sort.
void sort_semantic_lines(SemanticLines& lines) {
    if (!std::is_sorted(lines.begin(), lines.end())) std::sort(lines.begin(), lines.end());
}

namespace {

// Walks two sorted lists in step and appends the lines of first that have no partner in second. A
// match uses up one line on each side, so a, a, b against a, c reports the second a and then b.
void collect_unmatched(const SemanticLines& first, const SemanticLines& second, std::string_view mark,
                       std::string& out) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        if (first[i] < second[j]) {
            out.append(mark).append(first[i]).push_back('\n');
            ++i;
        } else if (first[i] == second[j]) {
            ++i;
            ++j;
        } else {
            ++j;
        }
    }
    for (; i < first.size(); ++i) out.append(mark).append(first[i]).push_back('\n');
}

}  // namespace

// Runs the same walk twice with the lists swapped, so the lines missing from second come first,
// marked "- ", and then those missing from first, marked "+ ". Equal lists give an empty string.
std::string diff_semantic_lines(const SemanticLines& first, const SemanticLines& second) {
    std::string out;
    collect_unmatched(first, second, "- ", out);
    collect_unmatched(second, first, "+ ", out);
    return out;
}

std::string printed_name(const model::IdTextMap& names, std::string_view id) {
    const std::string* name = find_name(names, id);
    return name != nullptr ? *name : std::string(id);
}

std::string property_or_empty(const model::PropertyMap& properties, std::string_view key) {
    return std::string(model::find_property(properties, key));
}

std::string element_display_name(const model::Element& element) {
    const std::string_view import_name = model::find_property(element.properties, "import_name");
    return import_name.empty() ? element.name : std::string(import_name);
}

std::string element_role_text(const model::Element& element) {
    return property_or_empty(element.properties, "activity_role") + ":" + element.name;
}

std::string relationship_branch(const model::Relationship& relationship) {
    return property_or_empty(relationship.properties, "activity_branch");
}

// Reads lists in the exact form ["a","b"]. Blanks between items, or an escaped quote inside one,
// make the whole result empty, as does "[]"; callers therefore cannot tell an empty list from text
// that is no list.
std::vector<std::string> parse_quoted_list(std::string_view value) {
    const std::size_t n = value.size();
    // The length check comes first because the indexes below need four characters; [""] is the
    // shortest list accepted and gives one empty item.
    if (n < 4 || value[0] != '[' || value[1] != '"' || value[n - 2] != '"' || value[n - 1] != ']') return {};
    std::vector<std::string> items;
    std::size_t start = 2;
    while (true) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string_view::npos) return {};
        items.emplace_back(value.substr(start, quote - start));
        // The quote just before the closing bracket ends the list. Any other quote has to open the
        // sequence quote, comma, quote, and the next item starts three characters on.
        if (quote == n - 2) return items;
        if (value.compare(quote, 3, "\",\"") != 0) return {};
        start = quote + 3;
    }
}

// Skips the two-character line mark and cuts the rest, so "E a | b | c" gives a, b and c. The
// result has at least one field, even for an empty line, and its views point into the caller's
// text, which has to outlive them.
std::vector<std::string_view> split_line_fields(std::string_view line) {
    line.remove_prefix(std::min<std::size_t>(2, line.size()));
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t at = line.find(kFieldSeparator);
        if (at == std::string_view::npos) break;
        fields.push_back(line.substr(0, at));
        line.remove_prefix(at + kFieldSeparator.size());
    }
    fields.push_back(line);
    return fields;
}

namespace {

std::size_t blank_indent(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

bool is_section_header(std::string_view line) {
    // A blank line fails the first test below, which keeps back() from being called on an empty
    // line. Comment lines that end in a colon do not count as headers.
    const std::size_t indent = blank_indent(line);
    return indent < line.size() && line.back() == ':' && line[indent] != '#';
}

}  // namespace

// Drops the title and topAxis lines, then the headers left with nothing beneath them. In
// "config:", "  gantt:", "    topAxis: true" the last line goes, then gantt, then config, and the
// result is empty.
std::string normalize_front_matter(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::erase_if(lines, [](std::string_view line) {
        // The title is matched at the start of the line only, so an indented title survives, while
        // topAxis is matched at any depth of blanks.
        return line.starts_with("title:") || line.substr(blank_indent(line)).starts_with("topAxis:");
    });
    // A header stays only when the next line that stays is deeper; since a
    // drop only changes what follows the line before it, one backward pass
    // settles every header.
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Going backward, kept.back() is the next line that stays in the text. A header followed
        // by a line of equal or smaller indent, or by nothing, has no content.
        if (is_section_header(*it) && (kept.empty() || blank_indent(kept.back()) <= blank_indent(*it))) continue;
        kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    lines = std::move(kept);
    std::string out;
    // Each line gets its own line break, so text with and without a final break comes out the
    // same.
    for (std::string_view line : lines) {
        out.append(line);
        out.push_back('\n');
    }
    return out;
}

// ---- anchors, identities, property texts ----

namespace {

// Names a relation by its ends and by its place among the relations with the same source and
// target. The second relation from A to B becomes "relation A->B#1". An id that is not in the view
// is printed as it is.
std::string relation_anchor(std::string_view id, const SemanticContext& context) {
    const model::Relationship* found = nullptr;
    for (const model::Relationship* relationship : context.view.relationships) {
        if (relationship != nullptr && relationship->id == id) {
            found = relationship;
            break;
        }
    }
    if (found == nullptr) return "relation " + std::string(id);
    std::uint64_t count = 0;
    for (const model::Relationship* relationship : context.view.relationships) {
        if (relationship == nullptr) continue;
        // Counting stops at the relation itself, so the number is how many parallel ones stand
        // before it.
        if (relationship->id == found->id) break;
        if (relationship->source == found->source && relationship->target == found->target) ++count;
    }
    return "relation " + printed_name(context.printed_names, found->source) + "->" +
           printed_name(context.printed_names, found->target) + "#" + decimal_unsigned(count);
}

}  // namespace

// Covers elements, streams and relations; other targets give an empty text, which
// drop_excused_lines ignores when it is passed as a key.
std::string anchor_text(const model::TriviaAnchor& key, const SemanticContext& context) {
    switch (key.target) {
        case model::TriviaTarget::element: return printed_name(context.printed_names, key.owner);
        case model::TriviaTarget::stream: return "stream " + key.owner + "/" + key.part;
        case model::TriviaTarget::relation: return relation_anchor(key.owner, context);
        default: return {};
    }
}

std::string home_text(const model::ObjectRef& home, const SemanticContext& context) {
    switch (home.kind) {
        case model::ObjectKind::element: return printed_name(context.printed_names, home.id);
        case model::ObjectKind::relation: return relation_anchor(home.id, context);
        case model::ObjectKind::stream: return "stream " + home.id;
        default: return "none";
    }
}

// A directive is identified by its text, not its id, so two documents that number directives
// differently still agree. A directive id that is not found falls through to the numeric form
// below.
std::string part_key_text(const model::TriviaAnchor& key, const model::View& view) {
    if (key.target == model::TriviaTarget::directive) {
        for (const model::RawDirective& directive : view.raw_directives) {
            if (directive.id == key.part) return "directive " + directive.text;
        }
    }
    return decimal_unsigned(kind_code(key.target)) + " " + key.owner + "/" + key.part;
}

// Pairs a comparable key with each relationship id. Relations that agree in kind, ends and branch
// are told apart by a running number, so two parallel ones end in #0 and #1.
std::vector<std::pair<std::string, std::string>> relationship_identity_keys(const SemanticContext& context) {
    OrdinalCounter counter;
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(context.view.relationships.size());
    for (const model::Relationship* relationship : context.view.relationships) {
        if (relationship == nullptr) continue;
        std::string base = decimal_unsigned(static_cast<std::uint8_t>(relationship->kind)) + " " +
                           printed_name(context.printed_names, relationship->source) + ">" +
                           printed_name(context.printed_names, relationship->target) + " " +
                           relationship_branch(*relationship);
        // The counter is looked up before the number is added to base; otherwise each numbered key
        // would start a count of its own.
        std::int32_t& n = counter[base];
        base += "#" + decimal(n++);
        out.emplace_back(std::move(base), relationship->id);
    }
    return out;
}

// Appends the number of earlier uses of the same base, starting at 0. The counter moves on even if
// the element already has a name, in which case emplace keeps the old one.
void assign_ordinal_key(model::IdTextMap& names, OrdinalCounter& counter, const model::Element& element,
                        const std::string& base) {
    auto it = counter.find(base);
    if (it == counter.end()) it = counter.emplace(base, 0).first;
    const std::int32_t n = it->second++;
    names.emplace(element.id, base + "#" + decimal(n));
}

// Writes the properties sorted by key, so their stored order does not matter, and replaces
// references by printed names. import_name is left out, since it already serves as the display
// name.
std::string property_text(const model::PropertyMap& properties, const model::IdTextMap& names) {
    std::map<std::string_view, std::string> ordered;
    for (const auto& [key, value] : properties) {
        if (key == "import_name") continue;
        if (!model::is_reference_property_key(key)) {
            ordered.emplace(key, value);
            continue;
        }
        // The whole value is tried as one name first and as a quoted list second. With x printed
        // as A and y unknown, ["x","y"] becomes "[A,y,]"; a value that is neither stays as stored.
        if (const std::string* mapped = find_name(names, value)) {
            ordered.emplace(key, *mapped);
            continue;
        }
        const std::vector<std::string> items = parse_quoted_list(value);
        if (items.empty()) {
            ordered.emplace(key, value);
            continue;
        }
        std::string list = "[";
        for (const std::string& item : items) list += printed_name(names, item) + ",";
        list += "]";
        ordered.emplace(key, std::move(list));
    }
    std::string out;
    for (const auto& [key, value] : ordered) {
        out.append(key).append("=").append(value).append("; ");
    }
    return out;
}

std::string anchor_text_in_document(const model::CanonicalDocument& document, const std::string& view_id,
                                    const model::TriviaAnchor& key) {
    const model::View* view = document.find_view(view_id);
    // Directives are answered from the stored view without resolving a context, because
    // anchor_text has no text for them.
    if (view != nullptr && key.target == model::TriviaTarget::directive) return part_key_text(key, *view);
    const SemanticContext context(document, view_id, model::ResolveScope{});
    return anchor_text(key, context);
}

// Lists the printed document's ids in the order in which the reread view has their counterparts.
// Elements are matched by printed name and relationships by identity key; one without a
// counterpart is left out, so the lists can be shorter than the view.
WrittenOrder match_written_order(const model::CanonicalDocument& printed, const std::string& printed_view,
                                 const model::CanonicalDocument& reread, const std::string& reread_view,
                                 const model::ResolveScope& scope) {
    WrittenOrder order;
    const SemanticContext a(printed, printed_view, scope);
    const SemanticContext b(reread, reread_view, model::ResolveScope{});
    const model::IdTextMap ids_by_name = ids_by_printed_name(a);
    for (const model::Element* element : b.view.elements) {
        if (element == nullptr) continue;
        if (const std::string* id = find_name(ids_by_name, printed_name(b.printed_names, element->id))) {
            order.element_ids.push_back(*id);
        }
    }
    model::IdTextMap ids_by_key;
    for (auto& [key, id] : relationship_identity_keys(a)) ids_by_key.emplace(std::move(key), std::move(id));
    for (const auto& [key, id] : relationship_identity_keys(b)) {
        if (const std::string* found = find_name(ids_by_key, key)) order.relationship_ids.push_back(*found);
    }
    return order;
}

// ---- filters ----

namespace {

// Tells whether an anchor key covers the first field of a line. An element has to match exactly. A
// field "A -> B" is covered by a key that starts with "relation A->B#", whatever the number, so
// one key covers the parallel relations between the same ends.
bool excuses(std::string_view key, std::string_view field) {
    if (key == field) return true;
    if (field.empty()) return false;
    const std::size_t arrow = field.find(" -> ");
    if (arrow == std::string_view::npos) return false;
    std::string prefix = "relation ";
    prefix.append(field.substr(0, arrow)).append("->").append(field.substr(arrow + 4)).append("#");
    return key.starts_with(prefix);
}

}  // namespace

SemanticLines drop_excused_lines(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
    SemanticLines out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        // Only element and relation lines can be excused; lines with other marks, such as G or O,
        // pass through unchanged.
        if (line.size() < 2 || !(line.starts_with("E ") || line.starts_with("R "))) {
            out.push_back(line);
            continue;
        }
        const std::string_view field = split_line_fields(line).front();
        const bool excused = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return !key.empty() && excuses(key, field);
        });
        if (!excused) out.push_back(line);
    }
    return out;
}

// Shrinks a dump to the first and third fields of its E and R lines plus the O lines: "E a | b |
// c" becomes "E a | c". E and R lines with fewer than three fields are dropped, as are lines with
// other marks.
SemanticLines reduce_dump_lines(const std::string* lines, std::size_t count) {
    SemanticLines out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("E ") || line.starts_with("R ")) {
            const std::vector<std::string_view> fields = split_line_fields(line);
            if (fields.size() < 3) continue;
            std::string reduced = line.substr(0, 2);
            reduced.append(fields[0]).append(kFieldSeparator).append(fields[2]);
            out.push_back(std::move(reduced));
        } else if (line.starts_with("O ")) {
            out.push_back(line);
        }
    }
    // Removing a field can change how lines compare, so input that was sorted may no longer be in
    // order here.
    sort_semantic_lines(out);
    return out;
}

}  // namespace diagram::text
