/*
 * Turns a DiagramGraph into the text of a PlantUML component diagram, as a TextDocument of
 * statements grouped by part. write_component_text first settles kept directives, then fills a
 * ComponentTextPlan with keys, parent groups, order and links, and then has StepWriter turn each
 * step of the planned body into a Statement. Two later passes add the lines that tie notes to
 * elements and the notes that sit on links. The plan holds views into the graph and into its own
 * strings, so both must stay in place and unchanged until the body is written. Whatever the
 * notation cannot carry is gathered as WriteNote entries, which end up in the document beside the
 * text.
 */
#include "diagram/plantuml/component_writer.hpp"

#include "diagram/diagram_type.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/cardinality_marker.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "util/text.hpp"

#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace diagram::plantuml {

namespace {

using text::Statement;

constexpr std::uint8_t kDeclarationKind = 1;
constexpr std::uint8_t kReferenceKind = 2;
// add_link_notes looks for this value to decide after which statements a link note may follow, so
// a link written with another kind would lose its note.
constexpr std::uint8_t kLinkKind = 3;
constexpr std::uint8_t kGroupKind = 4;
constexpr std::uint8_t kDirectiveKind = 7;
constexpr std::uint8_t kNoteLineKind = 9;

constexpr std::string_view kNameByLabelMessage =
    "the element's name cannot be written; the text names it by its label";
constexpr std::string_view kSecondLinkNoteMessage = "a second note on one link is not written";

// These words are accepted beside those that element_kind_of_keyword and figure_shape_of_keyword
// know. A keyword found in none of the three is replaced by "interface" or "component" in
// element_declaration_lines.
constexpr std::array<std::string_view, 7> kBoxKeywords{"component", "rectangle", "node",   "folder",
                                                      "frame",     "database",  "cloud"};

bool is_box_keyword(std::string_view word) noexcept {
    for (const std::string_view k : kBoxKeywords)
        if (k == word) return true;
    return false;
}

// The 30 keywords an element is written with as it was read.
bool is_known_keyword(std::string_view word) noexcept {
    return element_kind_of_keyword(word) != nullptr || is_box_keyword(word) ||
           figure_shape_of_keyword(word).has_value();
}

// Goes by shape and not by keyword, so that a node without element info, or with a keyword the
// writer does not know, can still be written as an interface.
bool is_interface_shape(const DiagramNode& node) noexcept {
    const ElementKindInfo* info = element_kind_of_keyword("interface");
    return info != nullptr && node.shape == info->shape;
}

// The view points into the node's element info, so the node must outlive it. An empty result
// covers both a node without info and one whose kind is empty; callers treat the two alike.
std::string_view keyword_of(const DiagramNode& node) noexcept {
    const UmlElementInfo* info = node.element_info();
    return info ? std::string_view(info->element_kind) : std::string_view{};
}

// An alpha of zero or less means the colour is not set. The empty string then leaves that field of
// the style blank, so no colour is written for it.
std::string hex_or_empty(const glm::vec4& color) {
    return color.a > 0.0f ? parser::plantuml::color_hex_digits_upper(color) : std::string{};
}

// A null list means the caller wants the text without a report, so every helper that takes `notes`
// may be called with null. The name is escaped in the same way as the keys used for trivia lookups
// in this writer.
void note_loss(std::vector<text::WriteNote>* notes, const std::string& name, std::string_view message) {
    if (notes == nullptr) return;
    text::WriteNote note = text::make_write_note(text::escape_leading_marker(name), message.data(), message.size());
    note.code = text::WriteNoteCode::NotationLoss;
    notes->push_back(std::move(note));
}

bool has_quote_or_break(std::string_view text) noexcept {
    return text.find_first_of("\"\r\n") != std::string_view::npos;
}

// Quotes the text, reporting a dropped quote or line break under the name.
std::string quoted_for(const std::string& name, std::string_view text, std::vector<text::WriteNote>* notes) {
    // The test has to look at the text as it goes into quoted(), since the quoted result no longer
    // shows what was dropped.
    if (has_quote_or_break(text)) note_loss(notes, name, kQuotedTextLossMessage);
    return quoted(text);
}

// A plain name goes out bare, and nothing is reported for it; other text is quoted and may report
// a loss.
std::string quote_if_needed_for(const std::string& name, std::string_view text, std::vector<text::WriteNote>* notes) {
    return is_plain_name(text) ? std::string(text) : quoted_for(name, text, notes);
}

// A name the text loses: not written, and the label reads back as another name.
void note_name_by_label(const DiagramNode& node, std::vector<text::WriteNote>* notes) {
    // Covers the case needs_alias turns down although name and label differ. If they are equal
    // nothing is lost, and if the name is plain it is written, as an alias or as a reference.
    if (node.name != node.label && !is_plain_name(node.name)) note_loss(notes, node.name, kNameByLabelMessage);
}

}  // namespace

// The raw label is compared, not the escaped one. Name "c1" with label "Core" gives an alias as
// long as "c1" is a plain name; a name that is not plain cannot stand after "as", and
// note_name_by_label reports it instead.
bool needs_alias(std::string_view name, std::string_view label) noexcept {
    return name != label && is_plain_name(name);
}

// The result is empty or starts with one space, so callers append it directly to a line.
// StepWriter::group_style also counts on that space when it works out where the fill colour
// starts.
std::string inline_style_text(const glm::vec4& fill, const glm::vec4& line, const glm::vec4& text,
                              model::StrokePattern pattern, float line_width) {
    parser::plantuml::InlineStyleSpec spec;
    spec.color = hex_or_empty(fill);
    spec.line = hex_or_empty(line);
    spec.text = hex_or_empty(text);
    // One line style can be written, and the pattern wins over the width: a dashed line of width 3
    // comes out as dashed, and a solid line of width 3 as bold.
    if (pattern == model::StrokePattern::Dashed) spec.line_style = parser::plantuml::LineStyle::dashed;
    else if (pattern == model::StrokePattern::Dotted) spec.line_style = parser::plantuml::LineStyle::dotted;
    else if (line_width > 0.0f) spec.line_style = parser::plantuml::LineStyle::bold;
    const std::string out = parser::plantuml::inline_style_text(spec);
    return out.empty() ? out : " " + out;
}

// The result has at least one line. The first declares the element, and each later one adds an
// extension point in the form "name : text". For an unlabelled element the first line ends in an
// open bracket, which the caller has to close; entity_statement does so.
std::vector<std::string> element_declaration_lines(const DiagramNode& node, bool allow_mixing,
                                                   std::vector<text::WriteNote>* notes) {
    const UmlElementInfo* info = node.element_info();
    std::string line;
    const bool empty_display = info != nullptr && info->is_unlabelled;
    if (empty_display) {
        line = info->element_kind.empty() ? "component" : info->element_kind;
        line += ' ';
        line += node.name;
    } else {
        std::string_view keyword = keyword_of(node);
        // Without a usable keyword the shape decides, so an interface does not turn into a
        // component when its kind is missing or unknown.
        if (!is_known_keyword(keyword)) keyword = is_interface_shape(node) ? "interface" : "component";
        const std::string label = escape_backslashes_and_newlines(node.label);
        const bool business = info != nullptr && info->is_business;
        // The actor keyword is written only where the text has the allowmixing directive;
        // otherwise the colon form is used. A business actor labelled "User" becomes ":User:/"
        // without mixing and "actor/ User" with it, provided "User" is a plain name.
        if (keyword == "actor" && !allow_mixing) {
            line = ":" + label + (business ? ":/" : ":");
        } else if (keyword == "interface") {
            line = "() " + quote_if_needed_for(node.name, label, notes);
        } else {
            line = std::string(keyword) + (business ? "/ " : " ") + quote_if_needed_for(node.name, label, notes);
        }
        // The alias keeps a name that differs from the label, so that links can use it. Without an
        // alias the element is known by its label, and a name that gets lost this way is reported.
        if (needs_alias(node.name, node.label)) {
            line += " as ";
            line += node.name;
        } else {
            note_name_by_label(node, notes);
        }
    }
    if (info != nullptr && !info->stereotype.empty()) line += " <<" + strip_line_breaks(info->stereotype) + ">>";
    if (info != nullptr) {
        for (const std::string& tag : info->tags) line += " " + strip_line_breaks(tag);
    }
    line += inline_style_text(node.fill, node.stroke, node.text_color, node.stroke_pattern, node.stroke_width);
    // The bracket comes after the stereotype, tags and style, because it ends the head of the
    // declaration and what follows belongs to the bracketed text.
    if (empty_display) line += " [";
    std::vector<std::string> lines{std::move(line)};
    if (info != nullptr) {
        for (const std::string& text : info->extension_points)
            lines.push_back(node.name + " : " + escape_backslashes_and_newlines(text));
    }
    return lines;
}

// Expects a label that is already escaped and does not escape it again. An empty result means the
// keyword has no short form, as with "database"; the caller then has to use a name or a
// declaration. A missing keyword counts as a component unless the shape is that of an interface.
std::optional<std::string> element_short_form(const DiagramNode& node, std::string_view escaped) {
    const std::string_view keyword = keyword_of(node);
    if (keyword.empty() || keyword == "component") {
        if (is_interface_shape(node)) return "() " + quoted(escaped);
        return "[" + std::string(escaped) + "]";
    }
    if (keyword == "interface") return "() " + quoted(escaped);
    if (keyword == "actor") return ":" + std::string(escaped) + ":";
    if (keyword == "usecase") return "(" + std::string(escaped) + ")";
    return std::nullopt;
}

// Picks the text by which links and notes name an element. It has to agree with
// element_declaration_lines: an element declared with an alias is named by that alias, and one
// without by its label form, or the reference would point to a second element.
std::string element_reference(const DiagramNode& node, std::vector<text::WriteNote>* notes) {
    // A group is named bare: a bracket or colon form would declare an element.
    if (node.expanded_group != 0 || node.hidden != 0) {
        if (is_plain_name(node.name)) return node.name;
        return quoted_for(node.name, escape_backslashes_and_newlines(node.label), notes);
    }
    if (node.label != node.name && is_plain_name(node.name)) return node.name;
    const std::string label = escape_backslashes_and_newlines(node.label);
    if (std::optional<std::string> short_form = element_short_form(node, label)) {
        // The bracket, colon and parenthesis forms end at their closer; the
        // "() " form quotes.
        const bool quoted_form = short_form->starts_with("() ");
        // Label "a]b" in the bracket form gives "[a]b]", where the first bracket already ends the
        // name, so a closer inside the label counts as a loss. The "() " form does not use this
        // closer; there a quote or line break counts.
        const char closer = short_form->front() == '[' ? ']' : short_form->front() == ':' ? ':' : ')';
        const bool loses = quoted_form ? has_quote_or_break(label) : label.find(closer) != std::string::npos;
        if (loses) note_loss(notes, node.name, kQuotedTextLossMessage);
        note_name_by_label(node, notes);
        return *short_form;
    }
    // A plain name that differs from the label has returned further up, so here the name equals
    // the label and can stand bare without losing anything.
    if (is_plain_name(node.name)) return node.name;
    note_name_by_label(node, notes);
    return quoted_for(node.name, label, notes);
}

// An anchor need not name a node of the graph. An unknown name is written bare if it is a single
// token and in parentheses otherwise, which keeps a name with spaces together.
std::string anchor_reference(const DiagramGraph& graph, const std::string& name) {
    if (const DiagramNode* node = graph.find_node_by_name(name)) return element_reference(*node);
    if (is_bare_token(name)) return name;
    return "(" + strip_line_breaks(name) + ")";
}

// Builds the opening line without its brace; the caller adds " {" when opens_block is set. That
// flag is false only if check_braces is set, the label is not empty and the keyword is not a known
// element keyword. It does not depend on the stereotype or the suffix, which lets declaration_of
// leave both out when it is asked about the closing line.
GroupDeclaration group_declaration(std::string_view keyword, const std::string& label, const std::string& name,
                                   bool check_braces, std::string_view stereotype, std::string_view suffix) {
    GroupDeclaration out;
    out.opens_block = !(check_braces && !label.empty()) || is_known_keyword(keyword);
    out.text = std::string(keyword);
    const std::string shown = quoted(escape_backslashes_and_newlines(label));
    // Label "Core" with name "Core" gives `package "Core"`; with the plain name "c1" it gives
    // `package "Core" as c1`. A name that is neither equal nor plain is left out, and an empty
    // label without a plain name leaves the bare keyword.
    if (label == name) {
        if (!label.empty()) out.text += " " + shown;
    } else if (is_plain_name(name)) {
        out.text += " " + shown + " as " + name;
    } else if (!label.empty()) {
        out.text += " " + shown;
    }
    if (!stereotype.empty()) out.text += " <<" + strip_line_breaks(stereotype) + ">>";
    out.text += suffix;
    return out;
}

// A child group counts even if it is empty itself, because its own lines need a block around them.
// Members that stand for an expanded group are passed over, as are ids with no node. The id
// comparison keeps a group that names itself as parent from counting as its own content.
bool group_has_content(const DiagramGraph& graph, const DiagramSubgraph& group) {
    for (const DiagramSubgraph& g : graph.subgraphs)
        if (g.parent_id == group.id && g.id != group.id) return true;
    for (const std::uint32_t id : group.members) {
        const DiagramNode* node = graph.find_node(id);
        if (node != nullptr && node->expanded_group == 0) return true;
    }
    return false;
}

bool is_together_group(const DiagramSubgraph& group) { return group.container_kind() == "together"; }

namespace {

// Such a group has no name or label that could be read back from the text, so assign_group_keys
// makes up a key for it and open_statement leaves that key off the statement.
bool is_anonymous_group(const DiagramSubgraph& group) {
    return is_together_group(group) || (group.label.empty() && !is_plain_name(group.name));
}

// Decides between a note attached to its first anchor and a floating note joined to its anchors by
// dotted lines. The plan, note_statement_of and add_note_link_lines all use this test; if they
// disagreed, a note could get both forms or neither.
bool beside_element(const NoteInfo& note) noexcept {
    return note.side != NoteSide::Floating && !note.anchors.empty() && !note.anchors.front().empty();
}

// What a key in the plan stands for. Both pointers are set when a node and a group share a name,
// and the outline then treats the entry as a group; both are null for an unknown key.
struct EntityRef {
    const DiagramNode* node = nullptr;
    const DiagramSubgraph* group = nullptr;
};

// The shape of the body, settled before any statement is written. Views
// point into the graph, `group_keys` and `relation_keys`.
struct ComponentTextPlan {
    // Filled first and not changed afterwards, as the keys of `entities` and of the outline's
    // blocks are views of these strings.
    std::unordered_map<std::uint32_t, std::string> group_keys;
    std::unordered_map<std::string_view, EntityRef> entities;
    // Runs parallel to `links`: entry k of one belongs to entry k of the other, so both grow
    // together and skip the same edges.
    std::vector<std::string> relation_keys;
    std::vector<const DiagramEdge*> links;
    // Holds one note for each relation key, the first one found on the link; add_link_notes writes
    // it right after that link.
    std::unordered_map<std::string, const DiagramNode*> link_notes;
    std::vector<text::WriteNote> notices;
    std::vector<text::StatementToPlace> statements;
    text::TextOutline outline;
    text::BodyPlan body;
};

// Gives the same keys whenever it runs on the same graph, which write_component_text relies on by
// calling it once for the hide and show targets and again for the plan. Groups that are anonymous,
// named "Core" and anonymous again get the keys made from "frame1", "Core" and "frame2". The first
// of two groups with one id keeps its key.
std::unordered_map<std::uint32_t, std::string> assign_group_keys(const DiagramGraph& graph) {
    std::unordered_map<std::uint32_t, std::string> keys;
    std::size_t anonymous = 0;
    for (const DiagramSubgraph& g : graph.subgraphs) {
        std::string key = is_anonymous_group(g) ? text::setting_key("frame" + std::to_string(++anonymous)) : g.name;
        keys.try_emplace(g.id, std::move(key));
    }
    return keys;
}

using HomeMap = std::unordered_map<std::string_view, std::string_view>;

// Maps each name to the key of the group it is written in; a name missing from the map belongs at
// the top level. The first entry wins, so an element listed by two groups stays in the earlier
// one. A parent id that matches no group adds no entry.
HomeMap collect_group_homes(const DiagramGraph& graph, const std::unordered_map<std::uint32_t, std::string>& keys) {
    HomeMap homes;
    for (const DiagramSubgraph& g : graph.subgraphs) {
        const std::string_view key = keys.at(g.id);
        if (g.parent_id != 0) {
            const auto parent = keys.find(g.parent_id);
            if (parent != keys.end()) homes.try_emplace(key, parent->second);
        }
        if (g.is_plain() || is_together_group(g)) {
            for (const std::uint32_t id : g.members) {
                if (const DiagramNode* node = graph.find_node(id)) homes.try_emplace(node->name, key);
            }
        }
    }
    // A group that reaches itself through its parents moves to the top level.
    for (const DiagramSubgraph& g : graph.subgraphs) {
        const std::string_view key = keys.at(g.id);
        auto found = homes.find(key);
        if (found == homes.end()) continue;
        std::string_view at = found->second;
        // With A inside B and B inside A, the walk from A comes back to A and drops A's entry; B
        // then finds A without a parent and stays inside it. The step limit ends the walk for a
        // group that leads into a loop without being part of it.
        for (std::size_t steps = 0; steps <= graph.subgraphs.size() + 1; ++steps) {
            if (at == key) {
                homes.erase(key);
                break;
            }
            auto up = homes.find(at);
            if (up == homes.end()) break;
            at = up->second;
        }
    }
    return homes;
}

// Mirrors the conditions under which inline_style_text writes something. A link can name an
// element but not give it a style, so a styled element needs a declaration of its own.
bool is_unstyled(const DiagramNode& node) noexcept {
    return node.fill.a <= 0.0f && node.stroke.a <= 0.0f && node.text_color.a <= 0.0f && node.stroke_width <= 0.0f &&
           node.stroke_pattern == model::StrokePattern::Solid;
}

// Whether the links that name the element declare it well enough.
bool declared_by_links(const DiagramNode& node, const std::unordered_set<std::uint32_t>& linked) {
    if (node.is_note() || node.is_container() != 0) return false;
    if (needs_alias(node.name, node.label) || !is_unstyled(node)) return false;
    if (const UmlElementInfo* info = node.element_info()) {
        if (!info->stereotype.empty() || info->is_business || info->is_unlabelled || !info->tags.empty() ||
            !info->extension_points.empty())
            return false;
    }
    // A link would name an element without a short form by its bare or quoted name, and its
    // keyword would be lost.
    if (!element_short_form(node, escape_backslashes_and_newlines(node.label))) return false;
    return linked.count(node.id) != 0;
}

// Lists each name after the group that holds it and otherwise keeps the given order. With G, a, b
// and b inside G, the roots are G and a, and the result is G, b, a. A name whose home is not in
// the list counts as a root. The homes must be free of loops, since names in a loop have no root
// to be reached from; collect_group_homes breaks loops between groups.
void order_parents_first(const std::vector<std::string_view>& names, const HomeMap& homes,
                         std::vector<std::string_view>& out) {
    std::unordered_map<std::string_view, std::vector<std::string_view>> children;
    std::unordered_set<std::string_view> listed(names.begin(), names.end());
    std::vector<std::string_view> roots;
    for (const std::string_view name : names) {
        const auto home = homes.find(name);
        if (home != homes.end() && listed.count(home->second) && home->second != name) children[home->second].push_back(name);
        else roots.push_back(name);
    }
    std::unordered_set<std::string_view> done;
    std::vector<std::string_view> stack;
    // The stack hands back the last entry first, so roots and children are pushed in reverse to
    // come out in their original order.
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back(*r);
    std::vector<std::string_view> order;
    while (!stack.empty()) {
        const std::string_view name = stack.back();
        stack.pop_back();
        if (!done.insert(name).second) continue;
        order.push_back(name);
        const auto kids = children.find(name);
        if (kids == children.end()) continue;
        for (auto k = kids->second.rbegin(); k != kids->second.rend(); ++k) stack.push_back(*k);
    }
    out = std::move(order);
}

// Expects plan.statements to be filled already, because they are placed against the outline at the
// end. The steps build on each other: keys, homes, order of names, blocks and nodes, relations,
// and then the body made from the finished outline.
void build_component_text_plan(ComponentTextPlan& plan, const DiagramGraph& graph, const text::Trivia& trivia) {
    plan.group_keys = assign_group_keys(graph);
    HomeMap homes = collect_group_homes(graph, plan.group_keys);
    for (const DiagramNode& node : graph.nodes) {
        // A note attached to an element is written outside the groups. This has to happen before
        // the names are ordered, since the parent chains below read the same map.
        if (const NoteInfo* note = node.note_info(); note && beside_element(*note)) homes.erase(node.name);
    }
    for (const DiagramNode& node : graph.nodes) {
        // Nodes that stand for an expanded group are left out, because the group itself is written
        // in their place.
        if (node.expanded_group == 0) plan.entities.try_emplace(node.name, EntityRef{&node, nullptr});
    }
    // The entry may already exist for a node of the same name; setting just the group keeps that
    // node pointer.
    for (const DiagramSubgraph& g : graph.subgraphs) plan.entities[plan.group_keys.at(g.id)].group = &g;
    // A group comes where its first element does, so that a rewrite keeps
    // the order the text had; groups without elements come last.
    std::vector<std::string_view> names;
    std::unordered_set<std::string_view> group_listed;
    for (const DiagramNode& node : graph.nodes) {
        if (node.expanded_group != 0) continue;
        std::vector<std::string_view> chain;
        // Collects the groups around the node from the inside out, to be listed in reverse. For x
        // in B in A the chain is B, A and the names become A, B, x. The walk stops at a listed
        // group, whose parents were listed along with it, and the size limit bounds it should the
        // homes still loop.
        for (auto home = homes.find(node.name); home != homes.end() && chain.size() <= graph.subgraphs.size();
             home = homes.find(home->second)) {
            if (group_listed.count(home->second)) break;
            chain.push_back(home->second);
        }
        for (auto g = chain.rbegin(); g != chain.rend(); ++g)
            if (group_listed.insert(*g).second) names.push_back(*g);
        names.push_back(node.name);
    }
    std::unordered_map<std::string_view, std::size_t> block_index;
    for (const DiagramSubgraph& g : graph.subgraphs) {
        const std::string_view key = plan.group_keys.at(g.id);
        if (group_listed.insert(key).second) names.push_back(key);
        text::OutlineBlock block;
        block.key = key;
        block.regions.emplace_back();
        // The index is read before the block is added, so it is the position the block is about to
        // take. If two groups share a key, members go to the first block.
        block_index.try_emplace(key, plan.outline.blocks.size());
        plan.outline.blocks.push_back(std::move(block));
    }
    std::unordered_map<std::uint32_t, std::vector<const DiagramNode*>> notes_of_edge;
    for (const DiagramNode& node : graph.nodes) {
        const NoteInfo* note = node.note_info();
        // A note whose edge is not in the graph is not collected here and is written as an
        // ordinary note instead; the loop over `order` repeats the same test.
        if (note && note->link_edge != 0 && graph.find_edge(note->link_edge)) notes_of_edge[note->link_edge].push_back(&node);
    }
    std::unordered_set<std::uint32_t> linked;
    for (const DiagramEdge& e : graph.edges) {
        linked.insert(e.from);
        linked.insert(e.to);
    }
    std::vector<std::string_view> order;
    order_parents_first(names, homes, order);
    std::unordered_set<std::string_view> homed;
    for (const std::string_view name : order) {
        const EntityRef& entity = plan.entities.at(name);
        if (entity.node && !entity.group) {
            const NoteInfo* note = entity.node->note_info();
            // Notes on links get no place of their own in the outline; add_link_notes puts them
            // after their link.
            if (note && note->link_edge != 0 && graph.find_edge(note->link_edge)) continue;
        }
        if (!homed.insert(name).second) continue;
        const auto home_it = homes.find(name);
        const std::string_view home = home_it == homes.end() ? std::string_view{} : home_it->second;
        if (const auto b = block_index.find(home); b != block_index.end())
            plan.outline.blocks[b->second].regions[0].push_back(name);
        text::OutlineNode node(name, home);
        if (entity.group) {
            node.declared = node.declare_before_relations = 1;
        } else {
            // Zero marks an element that its links introduce well enough. A group, by contrast, is
            // marked as declared before the relations in every case.
            node.declared = declared_by_links(*entity.node, linked) ? 0 : 1;
            // Kept text is stored under the escaped name, so the lookup has to escape it too.
            node.declared_in_text = trivia.has_key(text::escape_leading_marker(name)) ? 1 : 0;
        }
        plan.outline.nodes.push_back(node);
    }
    plan.outline.relations_name_new_nodes = 1;
    plan.outline.relations_in_blocks = 1;
    plan.outline.homeless_to_top_level = 0;

    plan.relation_keys.reserve(graph.edges.size());
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const DiagramEdge& e = graph.edges[i];
        // Leaving out edges with a missing end here lets the loop below and link_statement use
        // both nodes without a null check.
        if (!graph.find_node(e.from) || !graph.find_node(e.to)) continue;
        // The model's relationship names the link where there is one: the
        // kept lines before it are keyed by it.
        const std::string& own = !e.relationship_id.empty() ? e.relationship_id : e.name;
        // An edge without any name is keyed by its position in the graph, so the third edge uses
        // "2". Since i also counts skipped edges, a skipped edge does not shift the numbers of
        // later ones.
        plan.relation_keys.push_back(text::relation_key(own.empty() ? std::to_string(i) : own));
        plan.links.push_back(&e);
        const auto notes = notes_of_edge.find(e.id);
        if (notes == notes_of_edge.end()) continue;
        // One note is written for each link. With three notes the first is kept and the other two
        // are reported as losses.
        plan.link_notes.try_emplace(plan.relation_keys.back(), notes->second.front());
        for (std::size_t n = 1; n < notes->second.size(); ++n)
            note_loss(&plan.notices, notes->second[n]->name, kSecondLinkNoteMessage);
    }
    // A separate loop, so that the outline takes its views once relation_keys has stopped growing.
    // The ends are swapped for an edge written backwards, just as in link_statement, so the
    // outline sees the elements in the order the text names them.
    for (std::size_t k = 0; k < plan.links.size(); ++k) {
        const DiagramEdge& e = *plan.links[k];
        const bool reversed = e.written_backwards();
        const DiagramNode* first = graph.find_node(reversed ? e.to : e.from);
        const DiagramNode* second = graph.find_node(reversed ? e.from : e.to);
        plan.outline.relations.emplace_back(plan.relation_keys[k], first->name, second->name);
    }
    std::vector<text::WriteNote> placement;
    text::place_statements_in_plan(plan.statements, plan.outline, placement);
    plan.body = text::plan_from_outline(plan.outline);
    for (text::WriteNote& n : placement) plan.body.losses.push_back(std::move(n));
    for (const text::WriteNote& n : plan.notices) plan.body.losses.push_back(n);
}

// Turns one step of the planned body into one Statement. It keeps no state between steps, but its
// const methods append losses to `notes` by reference; the plan, graph and list must therefore
// outlive it.
struct StepWriter {
    const ComponentTextPlan& plan;
    const DiagramGraph& graph;
    bool allow_mixing;
    std::vector<text::WriteNote>& notes;

    EntityRef entity_of(const text::BodyStep& step) const {
        const auto found = plan.entities.find(step.key);
        return found == plan.entities.end() ? EntityRef{} : found->second;
    }

    // The node must have note info, which is_note() establishes at the call in entity_statement.
    // Just the first anchor is used for an attached note; a floating one gets its anchors later
    // from add_note_link_lines.
    Statement note_statement_of(const DiagramNode& n, std::string key) const {
        const NoteInfo& note = *n.note_info();
        if (beside_element(note)) {
            std::string head = "note " + std::string(plantuml::note_position_keyword(note.side)) + " of " +
                               anchor_reference(graph, note.anchors.front()) + note_color_suffix(n);
            return note_statement(std::move(key), std::move(head), n.label, true);
        }
        return floating_note_statement(std::move(key), n.label, n.name, note_color_suffix(n));
    }

    Statement entity_statement(const text::BodyStep& step) const {
        const EntityRef entity = entity_of(step);
        const DiagramNode* n = entity.node;
        const std::string key(step.key);
        if (n == nullptr) return Statement(kReferenceKind, {}, {});
        if (n->is_note()) return note_statement_of(*n, key);
        if (n->is_container() != 0) {
            std::string_view keyword = keyword_of(*n);
            if (!is_container_keyword(keyword)) keyword = "package";
            const UmlElementInfo* info = n->element_info();
            const GroupDeclaration d = group_declaration(
                keyword, n->label, n->name, true, info ? std::string_view(info->stereotype) : std::string_view{},
                inline_style_text(n->fill, n->stroke, n->text_color, n->stroke_pattern, n->stroke_width));
            // group_declaration has no list to report to, so the loss is checked here on the same
            // escaped text it puts in quotes.
            if (has_quote_or_break(escape_backslashes_and_newlines(n->label))) note_loss(&notes, n->name, kQuotedTextLossMessage);
            Statement s(kGroupKind, key, d.text);
            if (d.opens_block) {
                s.text += " {";
                s.closing = "}";
                s.opens_block = true;
            }
            return s;
        }
        // This step kind asks for a mention and not a full declaration, so the element is written
        // exactly as a link would name it.
        if (step.kind == text::body_step_kind::element_alt) return Statement(kReferenceKind, key, element_reference(*n, &notes));
        std::vector<std::string> lines = element_declaration_lines(*n, allow_mixing, &notes);
        const UmlElementInfo* info = n->element_info();
        // The first line ends with an open bracket, so the remaining lines and the closing "]"
        // must stay attached to it as its continuation. Without extension points the continuation
        // is just the "]".
        if (info != nullptr && info->is_unlabelled) {
            Statement s(kDeclarationKind, key, lines.front());
            std::vector<std::string> rest(lines.begin() + 1, lines.end());
            rest.push_back("]");
            s.continuation = std::move(rest);
            return s;
        }
        return text::make_statement_from_lines(kDeclarationKind, key, std::move(lines));
    }

    Statement link_statement(const text::BodyStep& step) const {
        if (step.index >= plan.links.size()) return Statement(kReferenceKind, {}, {});
        const DiagramEdge& e = *plan.links[step.index];
        const EdgeActivityInfo* info = e.activity_info.get();
        const bool reversed = e.written_backwards();
        const DiagramNode* first = graph.find_node(reversed ? e.to : e.from);
        const DiagramNode* second = graph.find_node(reversed ? e.from : e.to);
        model::Arrowhead h1 = e.arrow_start;
        model::Arrowhead h2 = e.arrow_end;
        EdgeDirectionHint d = e.direction_hint();
        EdgeMiddleGlyph socket = e.middle_glyph();
        std::optional<CrowFoot> m1 = e.crow_foot_from();
        std::optional<CrowFoot> m2 = e.crow_foot_to();
        std::string l1 = info ? info->multiplicity_from : std::string{};
        std::string l2 = info ? info->multiplicity_to : std::string{};
        // Everything tied to an end or a direction has to be turned together. If an edge from A to
        // B is written backwards, B comes first, the head stored as arrow_end moves to the tail
        // side, and the multiplicities, crow's feet, socket and direction follow. Missing one
        // would attach it to the wrong element.
        if (reversed) {
            std::swap(h1, h2);
            d = opposite_direction(d);
            socket = mirror_interface_kind(socket);
            std::swap(m1, m2);
            std::swap(l1, l2);
        }
        parser::plantuml::LinkArrowSummary body;
        body.tail = h1;
        body.head = h2;
        body.line_kind = e.line_style == model::LineStyle::Dashed ? parser::plantuml::LinkLineKind::Dotted
                                                                  : parser::plantuml::LinkLineKind::Solid;
        // Uses the direction after a possible swap, so that length and direction describe the
        // arrow as it is written.
        const std::int32_t dashes = dash_count_for_link_length(d, e.min_length);
        std::string arrow = rebuild_arrow(link_arrow_text(body), dashes, d, component_arrow_style_text(e).text);
        arrow = insert_interface_circle(std::move(arrow), socket);
        // The markers join the two ends of the finished arrow, after its length, style and circle
        // are settled, and m1 and m2 are already in written order.
        arrow = parser::plantuml::arrow_with_end_markers(arrow, {m1, m2});

        std::string text = element_reference(*first, &notes) + " ";
        if (!l1.empty()) text += quoted_label(l1) + " ";
        text += arrow + " ";
        if (!l2.empty()) text += quoted_label(l2) + " ";
        text += element_reference(*second, &notes);
        if (const std::string hex = hex_or_empty(e.text_color); !hex.empty()) text += " #text:" + hex;
        if (info != nullptr) {
            for (const std::string& st : info->stereotypes) text += " <<" + strip_line_breaks(st) + ">>";
        }
        // The label comes last because the rest of the line after the colon is read as label text;
        // a colour or stereotype placed behind it would become part of the label.
        if (!e.label.empty()) text += " : " + escape_backslashes_and_newlines(e.label);
        return Statement(kLinkKind, std::string(step.key), std::move(text));
    }

    std::string group_style(const DiagramSubgraph& g) const {
        std::string style = inline_style_text(g.fill, g.stroke, g.text_color, g.stroke_pattern, g.stroke_width);
        if (g.fill.a > 0.0f && g.fill2.a > 0.0f) {
            const std::string first = hex_or_empty(g.fill);
            const std::string gradient = parser::plantuml::gradient_text(
                first, hex_or_empty(g.fill2), static_cast<parser::plantuml::GradientKind>(g.gradient), '/');
            // Position 2 skips the leading space and the "#", so the first fill colour is replaced
            // by the gradient while the rest of the style stays. This happens only if both fill
            // colours are set.
            if (style.size() >= 2 + first.size()) style.replace(2, first.size(), gradient);
        }
        return style;
    }

    // Both the opening and the closing line ask here, so they reach the same decision about
    // braces. `with_tail` adds the stereotype and style, which matter to the opening line alone. A
    // kind that is not a container keyword is written as "package".
    GroupDeclaration declaration_of(const DiagramSubgraph& g, bool with_tail) const {
        std::string_view keyword = g.container_kind();
        if (!is_container_keyword(keyword) || keyword == "together") keyword = "package";
        return group_declaration(keyword, g.label, g.name, !group_has_content(graph, g),
                                 with_tail ? g.container_stereotype() : std::string_view{},
                                 with_tail ? group_style(g) : std::string{});
    }

    Statement open_statement(const text::BodyStep& step) const {
        const DiagramSubgraph* g = entity_of(step).group;
        if (g == nullptr) return Statement(kGroupKind, {}, {});
        Statement s(kGroupKind, {}, {});
        s.opens_block = true;
        if (is_together_group(*g)) {
            s.text = "together {";
            return s;
        }
        const GroupDeclaration d = declaration_of(*g, true);
        if (has_quote_or_break(escape_backslashes_and_newlines(g->label))) note_loss(&notes, g->name, kQuotedTextLossMessage);
        // The key of an anonymous group was made up by assign_group_keys and does not occur in the
        // text, so the statement goes without one.
        if (!is_anonymous_group(*g)) s.key = std::string(step.key);
        s.text = d.text + (d.opens_block ? " {" : "");
        return s;
    }

    Statement close_statement(const text::BodyStep& step) const {
        const DiagramSubgraph* g = entity_of(step).group;
        if (g == nullptr || is_together_group(*g)) return Statement(kGroupKind, {}, "}");
        // Leaves the text empty when the opening line had no brace; an extra "}" would close the
        // surrounding group.
        return Statement(kGroupKind, {}, declaration_of(*g, false).opens_block ? "}" : "");
    }

    // Called once for each step by emit_body_steps. Step kinds not listed give an empty statement,
    // as do steps whose key or index finds nothing to write.
    Statement operator()(const text::BodyStep& step) const {
        switch (step.kind) {
            case text::body_step_kind::element:
            case text::body_step_kind::element_alt: return entity_statement(step);
            case text::body_step_kind::relation: return link_statement(step);
            case text::body_step_kind::kept_statement: return text::copy_statement_by_key(plan.statements, step);
            case text::body_step_kind::open_block: return open_statement(step);
            case text::body_step_kind::close_block: return close_statement(step);
            default: return Statement(kReferenceKind, {}, {});
        }
    }
};

// Puts the dotted lines of a floating note right after the note, at the same nesting level. Note
// N1 with the component anchor A gives "N1 .. [A]", or "[A] .. N1" if the anchor is listed in
// anchors_named_first. Bodies nested deeper than 256 levels are passed on unchanged, which bounds
// the recursion.
std::vector<Statement> add_note_link_lines(std::vector<Statement> statements, const DiagramGraph& graph,
                                           const ComponentTextPlan& plan, std::size_t depth = 0) {
    std::vector<Statement> out;
    out.reserve(statements.size());
    for (Statement& s : statements) {
        if (s.opens_block && depth < 256) s.body = add_note_link_lines(std::move(s.body), graph, plan, depth + 1);
        std::vector<Statement> lines;
        const auto entity = plan.entities.find(s.key);
        if (entity != plan.entities.end() && entity->second.node && entity->second.node->is_note()) {
            const DiagramNode& n = *entity->second.node;
            const NoteInfo& note = *n.note_info();
            if (!beside_element(note)) {
                for (const std::string& anchor : note.anchors) {
                    const std::string r = anchor_reference(graph, anchor);
                    const bool first = std::find(note.anchors_named_first.begin(), note.anchors_named_first.end(),
                                                 anchor) != note.anchors_named_first.end();
                    // These lines have their own kind, so add_link_notes does not take them for
                    // links of the graph.
                    lines.emplace_back(kNoteLineKind, s.key, first ? r + " .. " + n.name : n.name + " .. " + r);
                }
            }
        }
        out.push_back(std::move(s));
        for (Statement& l : lines) out.push_back(std::move(l));
    }
    return out;
}

// Walks nested bodies like add_note_link_lines does, because a link may be written inside a group
// and its note has to follow it there.
std::vector<Statement> add_link_notes(std::vector<Statement> statements, const ComponentTextPlan& plan,
                                      std::size_t depth = 0) {
    std::vector<Statement> out;
    out.reserve(statements.size());
    for (Statement& s : statements) {
        if (s.opens_block && depth < 256) s.body = add_link_notes(std::move(s.body), plan, depth + 1);
        const bool link = s.kind == kLinkKind;
        // Kind and key are read before the statement is moved into the result, as they are still
        // needed for the lookup afterwards.
        const std::string key = s.key;
        out.push_back(std::move(s));
        if (!link) continue;
        const auto found = plan.link_notes.find(key);
        if (found == plan.link_notes.end()) continue;
        const DiagramNode& n = *found->second;
        const std::string color = note_color_suffix(n);
        // The suffix starts with a separator that this statement does not want. The empty case is
        // kept apart because substr(1) on an empty string throws.
        out.push_back(link_note_statement(text::escape_leading_marker(n.name), n.note_info()->side,
                                          color.empty() ? color : color.substr(1), n.label));
    }
    return out;
}

// Tells which hide and show statements concern something this text names. A group counts only if
// its key is its real name, which leaves out anonymous ones. The returned function owns the set of
// names, so it stays valid after this call and does not refer to the graph.
text::EntityOf entity_of_hide_show(const DiagramGraph& graph, const std::unordered_map<std::uint32_t, std::string>& keys) {
    std::unordered_set<std::string> names;
    for (const DiagramNode& node : graph.nodes)
        if (node.expanded_group == 0) names.insert(node.name);
    for (const DiagramSubgraph& g : graph.subgraphs) {
        const auto key = keys.find(g.id);
        if (key != keys.end() && key->second == g.name) names.insert(g.name);
    }
    return [names = std::move(names)](const Statement& s) -> std::optional<std::string> {
        std::optional<std::string> target = hide_show_target(s.text);
        if (target && names.count(*target)) return target;
        return std::nullopt;
    };
}

}  // namespace

// The order matters: directives come first because allowmixing changes how actors are written,
// statements to place are taken next because the plan needs them, and the body follows once the
// plan is complete. Losses reach the document in the order plan, body and decorations, arrows.
text::TextDocument write_component_text(const DiagramGraph& graph, const text::KeptDirective* directives,
                                        std::size_t directive_count, const text::Trivia& trivia,
                                        const text::StatementPlace* placements, std::size_t placement_count) {
    std::vector<Statement> directive_list;
    bool allow_mixing = false;
    for (std::size_t i = 0; i < directive_count; ++i) {
        const text::KeptDirective& d = directives[i];
        // Directives of every kind are searched for allowmixing, while just those of kind 1 are
        // written out again.
        if (util::trim_ascii(d.text) == "allowmixing") allow_mixing = true;
        if (d.kind == 1) directive_list.push_back(text::make_multiline_statement(kDirectiveKind, text::directive_key(d.name), d.text));
    }
    ComponentTextPlan plan;
    {
        const text::EntityOf entity_of = entity_of_hide_show(graph, assign_group_keys(graph));
        plan.statements = text::take_statements_to_place(directive_list, placements, placement_count, entity_of);
    }
    build_component_text_plan(plan, graph, trivia);

    text::TextDocument document;
    auto part = [&document](text::DocumentPart p) -> std::vector<Statement>& {
        return text::statements_of_part(document.parts, p);
    };
    part(text::document_part::header).push_back(startuml_statement(DiagramType::PlantumlComponent));
    // Top to bottom is what PlantUML does by default, so a direction line is written only for
    // another direction that has a phrase.
    if (graph.direction != Direction::top_bottom && !direction_phrase(graph.direction).empty())
        part(text::document_part::title).emplace_back(kDirectiveKind, "@direction", std::string(direction_phrase(graph.direction)));
    if (!graph.title.empty()) part(text::document_part::title).push_back(title_statement(graph.title));
    part(text::document_part::settings) = std::move(directive_list);

    std::vector<text::WriteNote> notes;
    // `notes` is declared before the writer and read after the body and the decorations are done,
    // since both add to it.
    const StepWriter writer{plan, graph, allow_mixing, notes};
    std::vector<Statement> body =
        text::emit_body_steps(plan.body, [&writer](const text::BodyStep& step) { return writer(step); });
    body = add_note_link_lines(std::move(body), graph, plan);
    part(text::document_part::body) = add_link_notes(std::move(body), plan);
    part(text::document_part::decorations) =
        decoration_statements(graph.header, graph.footer, graph.caption, graph.legend, graph.legend_placement, &notes);
    part(text::document_part::closing).push_back(append_enduml());

    document.name_list = plan.body.node_order;
    document.second_name_list = plan.body.relation_order;
    document.grouped_names = plan.body.block_members;
    document.string_triples = plan.body.statement_places;
    // The losses are moved out of the plan, so this comes after the last use of the plan's body.
    document.notes = std::move(plan.body.losses);
    for (text::WriteNote& n : notes) document.notes.push_back(std::move(n));
    // Passes the same style function that link_statement uses, so the report fits the arrows that
    // were written.
    note_unspelled_arrow_copies(graph, component_arrow_style_text, document.notes);
    return document;
}

}  // namespace diagram::plantuml
