/*
 * Turns a flowchart model into Mermaid statements, sorted into the header, title, body, styles and
 * interactions parts of a text document. For the body, the nodes and links first become an
 * outline, a planner turns that into ordered steps, and each step is then rendered with a per-node
 * record of what has been written, so a node is declared once and named by its id afterwards. The
 * rendering also records the edges in written order, and link styles are numbered from that
 * record, so the body has to be emitted before the styles. What the notation can't hold is
 * reported as notes on the result and doesn't stop the writing.
 */
#include "diagram/mermaid/flowchart_writer.hpp"

#include "diagram/mermaid/flow_lexer.hpp"
#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/mermaid/link_arrows.hpp"
#include "diagram/mermaid/shape_metadata.hpp"
#include "diagram/style/class_assignments.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/plan_builder.hpp"
#include "diagram/text/statement_keys.hpp"
#include "model/drawing_names.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <charconv>
#include <span>
#include <unordered_map>

namespace diagram::text {

// Sums the sizes first so that the string grows at most once. No piece may view `out` itself: the
// reserve can move its buffer, and the piece would then point at freed memory.
void append_joined(std::string& out, std::initializer_list<std::string_view> pieces) {
    std::size_t size = out.size();
    for (std::string_view piece : pieces) size += piece.size();
    out.reserve(size);
    for (std::string_view piece : pieces) out.append(piece);
}

}  // namespace diagram::text

namespace diagram::mermaid {

namespace {

using text::Statement;

// Kind tags passed as the first argument of a Statement. kBlockStatement marks both the opening
// line of a subgraph and its "end"; kSubgraphLine marks the direction line inside a block as well
// as the metadata line after it.
constexpr std::uint8_t kNodeDeclared = 1;
constexpr std::uint8_t kNodeNamed = 2;
constexpr std::uint8_t kEdgeStatement = 3;
constexpr std::uint8_t kBlockStatement = 4;
constexpr std::uint8_t kSubgraphLine = 7;
constexpr std::uint8_t kStyleStatement = 10;
constexpr std::uint8_t kClickStatement = 11;

// The two shapes handled specially, as plain numbers so that they compare directly with a node's
// stored shape: Rect is the default that needs no mention, Bar is written under the word "fork".
constexpr std::uint8_t kShapeRect = static_cast<std::uint8_t>(model::NodeShape::Rect);
constexpr std::uint8_t kShapeBar = static_cast<std::uint8_t>(model::NodeShape::Bar);

// Position of the key in the fixed order, or the table's size for an unknown key, which therefore
// ranks behind the known ones.
std::size_t metadata_rank(std::string_view key) noexcept {
    for (std::size_t i = 0; i < metadata_key_order.size(); ++i)
        if (metadata_key_order[i] == key) return i;
    return metadata_key_order.size();
}

// Decides whether attribute_list may write a value without quotes: true, false, or an optional
// minus followed by a digit and then digits or dots. So "60" and "-1.5" go out bare, while "",
// "-", ".5" and "1e3" are quoted.
bool is_bare_value(std::string_view value) noexcept {
    if (value == "true" || value == "false") return true;
    std::size_t i = 0;
    if (i < value.size() && value[i] == '-') ++i;
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return false;
    for (++i; i < value.size(); ++i)
        if ((value[i] < '0' || value[i] > '9') && value[i] != '.') return false;
    return true;
}

std::string direction_token(diagram::Direction direction) { return std::string(text::direction_code(direction)); }

// Builds a loss note whose subject is the key or name of the link or node concerned; the code is
// NotationLoss in every case.
text::WriteNote writer_note(std::string subject, std::string_view message) {
    text::WriteNote note;
    note.subject = std::move(subject);
    note.message = std::string(message);
    note.code = diagram::text::WriteNoteCode::NotationLoss;
    return note;
}

// Per-call state: node index, declared ids, written links and the plan.
class FlowchartBody {
public:
    // Only the address of the diagram is kept, and the indexes point into its node and link
    // vectors, so the diagram must outlive this object and those vectors must not change
    // meanwhile. The constructor does all the planning; rendering starts when the plan's steps are
    // passed to statements().
    FlowchartBody(const FlowchartDocument& diagram, const text::Trivia& trivia) : diagram_(&diagram) {
        subgraph_index_.max_load_factor(1.0f);
        name_ids_.reserve(diagram.nodes.size(), diagram.nodes.size());
        node_of_id_.reserve(diagram.nodes.size());
        written_.assign(diagram.nodes.size(), 0);
        for (const FlowchartNode& node : diagram.nodes) {
            // The first node of a name is the one its id stands for.
            if (name_ids_.insert_alias(node.name) == node_of_id_.size()) node_of_id_.push_back(&node);
            if (node.is_subgraph) {
                // try_emplace keeps the first entry of a name, so children that give this name as
                // parent go to its first block. The stored number is the position the block is
                // about to take in outline_.blocks.
                subgraph_index_.try_emplace(node.name, outline_.blocks.size());
                text::OutlineBlock block;
                block.key = node.name;
                block.regions.emplace_back();
                outline_.blocks.push_back(std::move(block));
            }
        }
        outline_.nodes.reserve(diagram.nodes.size());
        // Every key the outline holds views the name of the node it stands
        // for, so that the planner finds it by its address.
        for (const FlowchartNode& node : diagram.nodes) {
            // Homes are resolved in a second pass because a parent may stand later in the node
            // list than its children. An empty parent, or one that names no subgraph, leaves the
            // home empty.
            std::string_view home;
            auto found = node.parent.empty() ? subgraph_index_.end() : subgraph_index_.find(node.parent);
            if (found != subgraph_index_.end()) {
                outline_.blocks[found->second].regions.front().push_back(node.name);
                home = outline_.blocks[found->second].key;
            }
            text::OutlineNode entry(node.name, home, 0);
            entry.introduction =
                node.is_subgraph ? text::NodeIntroduction::never_by_relation : text::NodeIntroduction::free;
            entry.declared_in_text = trivia.has_key(node.name) ? 1 : 0;
            outline_.nodes.push_back(entry);
        }
        outline_.relations.reserve(diagram.links.size());
        for (std::size_t i = 0; i < diagram.links.size(); ++i) {
            const FlowchartLink& link = diagram.links[i];
            const FlowchartNode* from = node_named(link.from);
            const FlowchartNode* to = node_named(link.to);
            // A link with an unindexed end gets a note and no relation, since there would be no
            // node to write at that end.
            if (!from || !to) {
                skipped_.push_back(writer_note(link.key, kEdgeWithoutNodeMessage));
                continue;
            }
            // Relation steps index the outline's relations.
            outline_.relations.emplace_back(link.key, from->name, to->name);
            // Pushed together with the outline relation so that both lists share positions. With
            // three links of which the second is skipped, relation 1 is the third link in both,
            // and edge_statement can look it up by step index.
            relation_links_.push_back({&link, from, to});
            note_link_losses(link);
        }
        for (const FlowchartNode& node : diagram.nodes) note_shape_loss(node);
        // The settings must be in place before the planner call below, which reads the whole
        // outline at once.
        outline_.relations_name_new_nodes = 1;
        outline_.relations_in_blocks = 1;
        outline_.homeless_to_top_level = 1;
        outline_.declare_after_relation = 0;
        outline_.blocks_claim_named_nodes = 1;
        outline_.endpoints_inside_scope = 1;
        outline_.relation_declares_nodes = 0;
        outline_.member_mode = text::MemberMode::none;
        outline_.block_reopening = 0;
        plan = text::plan_from_outline(outline_);
    }

    FlowchartBody(const FlowchartBody&) = delete;
    FlowchartBody& operator=(const FlowchartBody&) = delete;

    // Renders one planned step and is not a pure function: it marks nodes as written and records
    // edges, so each step has to be passed once, in plan order. The element kinds differ only in
    // their tag; whether a declaration or a bare id comes out depends on what was written before.
    Statement statements(const text::BodyStep& step) {
        switch (step.kind) {
            case text::body_step_kind::element:
            case text::body_step_kind::element_alt: {
                const FlowchartNode* node = node_named(step.key);
                // Every step names an indexed node; a stray id is written bare.
                return Statement(step.kind == text::body_step_kind::element ? kNodeDeclared : kNodeNamed,
                                 std::string(step.key), node ? node_reference(*node) : std::string(step.key));
            }
            case text::body_step_kind::relation: return edge_statement(step);
            case text::body_step_kind::open_block: return subgraph_opening(step);
            case text::body_step_kind::close_block: return Statement(kBlockStatement, {}, "end");
            default: return Statement(kNodeNamed, {}, {});
        }
    }

    // The node's declaration the first time it is written, its id after.
    // `node` is the indexed node of its id.
    std::string node_reference(const FlowchartNode& node) {
        // The position comes from pointer subtraction, which is valid only for an element of the
        // diagram's own node vector. Passing a copy of a node would give a meaningless index.
        std::uint8_t& written = written_[std::size_t(&node - diagram_->nodes.data())];
        if (written) return node.name;
        written = 1;
        return node_declaration(node);
    }

    std::vector<text::WriteNote>& skipped() { return skipped_; }

    // The first node of that name, or null.
    const FlowchartNode* node_named(std::string_view name) const {
        // The id doubles as the position in node_of_id_, because the constructor adds a pointer
        // exactly when a name gets a new id.
        std::uint32_t id = name_ids_.find(name);
        return id == text::KeyIds::npos ? nullptr : node_of_id_[id];
    }
    // Links in the order their edges were written, which can differ from their order in the
    // diagram. append_link_style_statements takes its edge numbers from here.
    std::vector<const FlowchartLink*> emitted_edges;
    text::BodyPlan plan;

private:
    // Finds arrow losses by a round trip: the arrow is turned into text, read back and compared
    // with the wanted line style and heads. Any difference, or text that can't be read back, gives
    // a note. Metadata on an unnamed link is noted too, as its metadata line would have no name to
    // start with.
    void note_link_losses(const FlowchartLink& link) {
        if (link.name.empty() && !link.shape_data.empty())
            skipped_.push_back(writer_note(link.key, kEdgeAttributesWithoutNameMessage));
        const LinkArrow wanted{link.line_style,
                               static_cast<model::Arrowhead>(link.arrow_start),
                               static_cast<model::Arrowhead>(link.arrow_end)};
        const auto written = link_arrow_from_token(link_arrow_text(wanted.line_style, wanted.start_head, wanted.end_head));
        if (!written || *written != wanted) skipped_.push_back(writer_note(link.key, kLinkArrowChangedMessage));
    }

    // Mirrors node_declaration's choice of shape word.
    void note_shape_loss(const FlowchartNode& node) {
        // No note is due where the shape is kept some other way: an explicit Mermaid shape word, a
        // "shape" entry in the metadata, or the rectangle that is the default anyway.
        if (node.is_subgraph || !node.mermaid_shape.empty() || node.shape == kShapeRect) return;
        for (const auto& [key, value] : node.shape_data)
            if (key == "shape") return;
        if (node.shape == kShapeBar)
            skipped_.push_back(writer_note(node.name, kBarAsForkMessage));
        else if (!parser::shape_name_of(node.shape))
            skipped_.push_back(writer_note(node.name, kShapeAsRectMessage));
    }

    // Picks the shortest form that holds the node: the bare id, then the id with a bracketed
    // label, then the id with an "@{ }" block. It doesn't look at the written flags;
    // node_reference does that.
    static std::string node_declaration(const FlowchartNode& node) {
        const bool same = node.label == node.name;
        // A bare id stands for a plain rectangle labelled with its own name, so nothing is lost
        // here. Metadata doesn't rule this out for a subgraph, because add_subgraph_metadata
        // writes it on a separate line.
        if (same && node.shape == kShapeRect && node.mermaid_shape.empty() && !node.is_markdown &&
            (node.shape_data.empty() || node.is_subgraph))
            return node.name;

        std::string name;
        std::uint8_t bracket_shape = node.shape;
        if (!node.mermaid_shape.empty()) {
            name = node.mermaid_shape;
        } else if (node.shape == kShapeBar) {
            name = "fork";
        } else if (auto known = parser::shape_name_of(node.shape)) {
            name = std::string(*known);
        } else {
            // The shape has no word of its own, so it falls back to the rectangle's brackets;
            // note_shape_loss reports this case.
            bracket_shape = kShapeRect;
        }

        // Brackets can carry neither an explicit shape word nor metadata, so ordinary nodes with
        // either skip them. An empty result means the shape has no brackets, and the "@{ }" form
        // below takes over.
        if (node.is_subgraph || (node.mermaid_shape.empty() && node.shape_data.empty())) {
            std::string bracket = node_bracket_text(node.name, node.label, bracket_shape, node.is_markdown);
            if (!bracket.empty()) return bracket;
        }

        std::string shape_value;
        bool has_media = false;
        for (const auto& [key, value] : node.shape_data) {
            // The first "shape" entry of the metadata wins over the word chosen above. The order
            // of preference is thus that entry, then mermaid_shape, then the word for the stored
            // shape, then "rect".
            if (key == "shape" && shape_value.empty()) shape_value = parser::quote_metadata_value(value);
            if (key == "img" || key == "icon") has_media = true;
        }
        if (shape_value.empty()) shape_value = name.empty() ? std::string("rect") : name;

        std::string metadata = "shape: " + shape_value;
        // A markdown or empty label goes inside the block; other labels go in brackets before it.
        // A node A with label Start and shape word cyl becomes A[Start]@{ shape: cyl }, provided
        // the label needs no quotes.
        if (node.is_markdown || node.label.empty()) {
            metadata += ", label: ";
            metadata += parser::quote_metadata_value(escape_label_text(node.label, diagram::LabelTextMode::html));
        }
        // "shape" is left out because it already leads the block; repeating it would give the key
        // twice.
        std::string rest = attribute_list(node.shape_data, "shape");
        if (!rest.empty()) text::append_joined(metadata, {", ", rest});

        std::string head = node.name;
        // A label equal to the id is normally left out, but with an img or icon entry it is
        // written even then.
        if (!node.is_markdown && !node.label.empty() && (has_media || !same))
            text::append_joined(head, {"[", quote_label_if_needed(node.label, false), "]"});
        text::append_joined(head, {"@{ ", metadata, " }"});
        return head;
    }

    Statement edge_statement(const text::BodyStep& step) {
        // at() throws when the step index has no matching relation, rather than reading past the
        // end.
        const RelationLink& relation = relation_links_.at(step.index);
        const FlowchartLink& link = *relation.link;
        // Source and target are rendered in separate statements because the first call changes
        // what the second returns. For a loop on A with label Start, the source is the full
        // declaration and the target just A.
        std::string source = node_reference(*relation.from);
        std::string target = node_reference(*relation.to);
        emitted_edges.push_back(&link);

        std::string line = source + " ";
        // A line break in the name would split the statement, so the stripped name is used for the
        // edge line and the metadata line alike. write_flowchart_text adds the note about the
        // change.
        const std::string name = diagram::strip_line_breaks(link.name);
        if (!link.name.empty()) text::append_joined(line, {name, "@"});

        const model::LineStyle style = link.line_style;
        std::string arrow(link_arrow_text(style, static_cast<model::Arrowhead>(link.arrow_start),
                                          static_cast<model::Arrowhead>(link.arrow_end)));
        // Longer links repeat the fill character of their line style. Length 3 inserts two more
        // after the first one found: "-->" becomes "---->" and "-.->" becomes "-...->". Lengths of
        // 1 or less leave the arrow alone, as does an arrow without that character.
        if (link.min_length > 1) {
            char fill = '-';
            if (style == model::LineStyle::Dashed) fill = '.';
            else if (style == model::LineStyle::Thick) fill = '=';
            else if (style == model::LineStyle::Invisible) fill = '~';
            const std::size_t at = arrow.find(fill);
            if (at != std::string::npos)
                arrow.insert(at + 1, static_cast<std::size_t>(link.min_length - 1), fill);
        }
        line += arrow;

        if (!link.label.empty()) {
            line.push_back('|');
            if (link.is_markdown) {
                line += markdown_string_literal(link.label);
            } else {
                std::string escaped = escape_quoted_label_text(link.label, diagram::LabelTextMode::html);
                // The label stands between pipes, so a pipe inside it would end it early. Such a
                // label is quoted, and so is one with a backslash; others stay bare.
                if (escaped.find_first_of("\\|") != std::string::npos)
                    text::append_joined(line, {"\"", escaped, "\""});
                else
                    line += escaped;
            }
            line.push_back('|');
        }
        text::append_joined(line, {" ", target});

        // The edge line, then the metadata line of a named edge as the own line.
        if (link.name.empty() || link.shape_data.empty())
            return Statement(kEdgeStatement, std::string(step.key), std::move(line));
        // The metadata line becomes the statement itself and the edge line goes into its leading
        // list under the same key, so the two stay together as one unit.
        Statement s(kEdgeStatement, std::string(step.key), name + "@{ " + attribute_list(link.shape_data) + " }");
        s.leading.emplace_back(kEdgeStatement, s.key, std::move(line));
        return s;
    }

    // Opens a block and, if the subgraph has its own direction, puts the direction line first in
    // its body. A key without a node gives an opener with empty text.
    Statement subgraph_opening(const text::BodyStep& step) {
        const FlowchartNode* found = node_named(step.key);
        if (!found) return Statement(kBlockStatement, std::string(step.key), {});
        const FlowchartNode& node = *found;
        // The subgraph line counts as the declaration, so an edge written later refers to the
        // subgraph by its bare id.
        written_[std::size_t(&node - diagram_->nodes.data())] = 1;
        std::string line = "subgraph " + node.name;
        if (node.label != node.name || node.is_markdown)
            text::append_joined(line, {" [", quote_label_if_needed(node.label, node.is_markdown), "]"});
        Statement opener(kBlockStatement, node.name, std::move(line));
        if (node.subgraph_direction) {
            const diagram::Direction direction = *node.subgraph_direction;
            // Top to bottom is spelled TB here whatever direction_code returns; the header line,
            // by contrast, uses direction_code for every direction.
            const std::string word =
                direction == diagram::Direction::top_bottom ? std::string("TB") : direction_token(direction);
            opener.body.emplace_back(kSubgraphLine, std::string(), "direction " + word);
        }
        return opener;
    }

    const FlowchartDocument* diagram_;
    std::unordered_map<std::string_view, std::size_t> subgraph_index_;
    // Node names by id; the views are the names themselves.
    text::KeyIds name_ids_;
    std::vector<const FlowchartNode*> node_of_id_;
    // A drawn link with its resolved ends, so that rendering an edge needs no further name lookup.
    // Links skipped by the constructor have no entry.
    struct RelationLink {
        const FlowchartLink* link;
        const FlowchartNode* from;  // the indexed nodes of its ends
        const FlowchartNode* to;
    };
    std::vector<RelationLink> relation_links_;
    // Per node, by position: the node was written once already.
    std::vector<std::uint8_t> written_;
    std::vector<text::WriteNote> skipped_;
    text::TextOutline outline_;
};

// A subgraph with metadata gets its "@{ }" line right after its block.
void add_subgraph_metadata(std::vector<Statement>& list, const FlowchartBody& body) {
    // Gives the node of a block only if it has metadata to write, otherwise null.
    auto metadata_node = [&body](const Statement& s) -> const FlowchartNode* {
        const FlowchartNode* node = body.node_named(s.key);
        return node && !node->shape_data.empty() ? node : nullptr;
    };
    // Nested bodies are handled first, while the statements are still in place. The count then
    // lets a list without subgraph metadata stay untouched and gives the exact size for a rebuilt
    // one.
    std::size_t extra = 0;
    for (Statement& s : list) {
        if (!s.opens_block) continue;
        add_subgraph_metadata(s.body, body);
        if (metadata_node(s)) ++extra;
    }
    if (extra == 0) return;
    std::vector<Statement> out;
    out.reserve(list.size() + extra);
    for (Statement& s : list) {
        // The lookup has to come before the move, because it reads the statement's key, which the
        // move may empty.
        const FlowchartNode* node = s.opens_block ? metadata_node(s) : nullptr;
        out.push_back(std::move(s));
        if (node) out.emplace_back(kSubgraphLine, node->name, node->name + "@{ " + attribute_list(node->shape_data) + " }");
    }
    list = std::move(out);
}

// Writes class definitions, class assignments, node styles and link styles, in that order.
// Definitions and node styles that format to nothing are skipped. It needs the body already
// emitted, since the link styles rely on its emitted_edges.
void append_styling(const FlowchartDocument& diagram, const FlowchartBody& body, std::vector<Statement>& out) {
    for (const ClassStyleDefinition& def : diagram.class_styles) {
        std::string declarations = format_style_declarations(def.style);
        if (declarations.empty()) continue;
        std::string line;
        text::append_joined(line, {"classDef ", diagram::strip_line_breaks(def.name), " ", declarations});
        out.emplace_back(kStyleStatement, text::class_def_key(def.name), std::move(line));
    }

    std::vector<std::string> link_names;
    std::vector<NodeClasses> targets;
    for (const FlowchartNode& node : diagram.nodes)
        if (!node.css_classes.empty()) targets.push_back({node.name, std::span<const std::string>(node.css_classes)});
    // A link can be given a class only through its name, so unnamed links are passed over. The
    // name is stripped as in edge_statement, so that the assignment matches the id written on the
    // edge.
    for (const FlowchartLink& link : diagram.links)
        if (!link.name.empty() && !link.css_classes.empty())
            targets.push_back({diagram::strip_line_breaks(link.name), std::span<const std::string>(link.css_classes)});
    for (const ClassAssignment& group : plan_class_assignments(targets)) {
        if (group.ids.empty()) continue;
        // The key is made from the group's first id and its class, which is why groups without ids
        // are dropped above.
        out.emplace_back(kStyleStatement, text::class_key(group.ids.front(), group.class_name),
                         format_class_statement(group));
    }

    for (const FlowchartNode& node : diagram.nodes) {
        std::string declarations = format_style_declarations(node.style);
        if (declarations.empty()) continue;
        std::string line;
        text::append_joined(line, {"style ", node.name, " ", declarations});
        out.emplace_back(kStyleStatement, text::style_key(node.name), std::move(line));
    }

    append_link_style_statements(diagram, body.emitted_edges, out);
}

// Gives a node at most one click line, and a URL takes precedence over a callback. Nodes with
// neither, and subgraphs, get none.
void append_clicks(const FlowchartDocument& diagram, std::vector<Statement>& out) {
    for (const FlowchartNode& node : diagram.nodes) {
        if (node.is_subgraph) continue;
        std::string line;
        if (!node.link_url.empty()) {
            line = "click " + node.name;
            text::append_click_href(line, node.link_url, node.link_tooltip, diagram::strip_line_breaks(node.link_target));
        } else if (!node.callback_name.empty()) {
            text::append_joined(line, {"click ", node.name, " call ", diagram::strip_line_breaks(node.callback_name)});
            // A callback name that already holds a parenthesis is taken as a complete call, and
            // callback_args is then not used. Name run with args "1, 2" gives run(1, 2), run
            // without args gives run(), and run(5) stays as it is.
            if (node.callback_name.find('(') == std::string::npos)
                text::append_joined(line, {"(", diagram::strip_line_breaks(node.callback_args), ")"});
            if (!node.link_tooltip.empty()) text::append_joined(line, {" ", diagram::quote_text(node.link_tooltip, '"')});
        } else {
            continue;
        }
        out.emplace_back(kClickStatement, text::click_key(node.name), std::move(line));
    }
}

}  // namespace

// Sort order for metadata pairs: known keys by their table position, then unknown ones by byte
// value. Equal keys compare as equivalent, so the stable sort in attribute_list keeps duplicates
// in their given order.
bool metadata_key_before(const MetadataPair& a, const MetadataPair& b) noexcept {
    const std::size_t ra = metadata_rank(a.first);
    const std::size_t rb = metadata_rank(b.first);
    if (ra != rb) return ra < rb;
    // std::string compares char_traits<char>, which orders bytes as unsigned.
    return a.first < b.first;
}

// Writes the id, the opening delimiter, the label and the closing delimiter. An empty result tells
// the caller that the shape has no bracket form; node_declaration then writes metadata instead.
std::string node_bracket_text(std::string_view id, std::string_view label, std::uint8_t shape, bool markdown) {
    const ShapeDelimiters& delimiters = shape_delimiters_of(shape);
    if (delimiters.open.empty()) return {};
    std::string out;
    text::append_joined(out, {id, delimiters.open, quote_label_if_needed(label, markdown), delimiters.close});
    return out;
}

// Takes the pairs by value, so removing and sorting them leaves the caller's list alone. An empty
// leave_out removes nothing; otherwise every pair with that key goes. The pairs (animate, true)
// and (label, Hi) each come out as animate: true and label: "Hi", joined by commas in sorted
// order.
std::string attribute_list(AttributePairs pairs, std::string_view leave_out) {
    if (!leave_out.empty())
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == leave_out; }),
                    pairs.end());
    std::stable_sort(pairs.begin(), pairs.end(), metadata_key_before);
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += ", ";
        text::append_joined(out, {key, ": "});
        if (is_bare_value(value))
            out += value;
        else
            text::append_joined(out, {"\"", escape_quoted_label_text(value, diagram::LabelTextMode::html), "\""});
    }
    return out;
}

// Returns an empty string when there is neither curve nor style, which the caller takes as nothing
// to write. Index 0 with curve basis and no style gives "linkStyle 0 interpolate basis".
std::string link_style_line(std::string_view index, std::string_view curve, const StyleDefinition& style) {
    const std::string declarations = format_style_declarations(style);
    if (curve.empty() && declarations.empty()) return {};
    std::string line;
    text::append_joined(line, {"linkStyle ", index});
    if (!curve.empty()) text::append_joined(line, {" interpolate ", diagram::strip_line_breaks(curve)});
    if (!declarations.empty()) text::append_joined(line, {" ", declarations});
    return line;
}

// Mermaid numbers edges by their order in the text, so the index is the position in `emitted`, not
// in diagram.links; a skipped link would otherwise shift the styles after it.
void append_link_style_statements(const FlowchartDocument& diagram, const std::vector<const FlowchartLink*>& emitted,
                                  std::vector<Statement>& out) {
    // Counts the lines written, separately from the edge index, so keys have no gaps. With no
    // default line and styles on edges 0 and 2 only, the lines say linkStyle 0 and linkStyle 2
    // while their keys use 0 and 1.
    std::size_t n = 0;
    auto add = [&](std::string line) {
        if (line.empty()) return;
        out.emplace_back(kStyleStatement, text::link_style_setting_key(n), std::move(line));
        ++n;
    };
    add(link_style_line("default", diagram.link_curve, diagram.link_style_default));
    for (std::size_t i = 0; i < emitted.size(); ++i) add(link_style_line(util::decimal_text(i), emitted[i]->curve, emitted[i]->style));
}

text::TextDocument write_flowchart_text(const FlowchartDocument& diagram, const text::Trivia& trivia) {
    FlowchartBody body(diagram, trivia);
    text::TextDocument result;

    const std::string first_line = "flowchart " + direction_token(diagram.direction);
    text::MermaidHeader header;
    header.front_matter = diagram.front_matter;
    header.title = diagram.title;
    header.directives = diagram.trivia_entries;
    header.keyword = first_line;
    text::statements_of_part(result.parts, text::document_part::header) = text::mermaid_header_statements(header);

    if (auto acc = text::accessibility_statements(diagram.acc_title, diagram.acc_description))
        text::statements_of_part(result.parts, text::document_part::title).push_back(std::move(*acc));

    // This pass fills the body's emitted_edges and written flags through the callback. It must
    // finish before the plan's tables are moved out below and before the styles are appended.
    std::vector<Statement> steps = text::emit_body_steps(
        body.plan, [&body](const text::BodyStep& step) { return body.statements(step); });
    add_subgraph_metadata(steps, body);
    text::statements_of_part(result.parts, text::document_part::body) = std::move(steps);

    // The plan is spent: its tables move across.
    result.name_list = std::move(body.plan.node_order);
    result.second_name_list = std::move(body.plan.relation_order);
    result.grouped_names = std::move(body.plan.block_members);
    result.string_triples = std::move(body.plan.statement_places);
    result.notes = diagram.notes;
    // Notes keep a fixed order: those the document already had, then the planner's losses, then
    // the losses found while building the outline, then the edge names with line breaks.
    for (text::WriteNote& note : body.plan.losses) result.notes.push_back(std::move(note));
    for (text::WriteNote& note : body.skipped()) result.notes.push_back(std::move(note));

    for (const FlowchartLink& link : diagram.links)
        if (diagram::has_line_break(link.name)) result.notes.push_back(writer_note(link.key, kEdgeNameLineBreakMessage));

    append_styling(diagram, body, text::statements_of_part(result.parts, text::document_part::styles));
    append_clicks(diagram, text::statements_of_part(result.parts, text::document_part::interactions));
    return result;
}

}  // namespace diagram::mermaid
