#include "diagram/mermaid/er_writer.hpp"

#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/style/class_assignments.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

#include <charconv>
#include <utility>

namespace {

// The key words as written, else the words of the key bits.
template <class Visit>
void for_each_key_word(const diagram::erdiag::ErAttribute& attribute, Visit&& visit) {
    if (!attribute.key_spelling.empty()) {
        for (const std::string& word : attribute.key_spelling) visit(std::string_view(word));
        return;
    }
    if (attribute.keys & 1) visit(std::string_view("PK"));
    if (attribute.keys & 2) visit(std::string_view("FK"));
    if (attribute.keys & 4) visit(std::string_view("UK"));
}

}  // namespace

namespace model {

std::vector<std::string> attribute_key_words(const diagram::erdiag::ErAttribute& attribute) {
    std::vector<std::string> words;
    for_each_key_word(attribute, [&words](std::string_view word) { words.emplace_back(word); });
    return words;
}

}  // namespace model

namespace diagram::erdiag {
namespace {

using text::Statement;

std::string quoted(std::string_view text) {
    return mermaid::quote_escaped_label(text, LabelTextMode::markdown_variant_3, '"');
}

bool has_block(const ErEntity& entity) { return entity.alias.has_value() || !entity.attributes.empty(); }

// Left and right ends with their symbols, in the order they are written.
struct WrittenRelationship {
    const std::string* left;
    const std::string* right;
    std::optional<ErCardinality> left_cardinality;
    std::optional<ErCardinality> right_cardinality;
};

WrittenRelationship written(const ErRelationship& r) {
    if (r.first_cardinality && r.second_cardinality)
        return {&r.first, &r.second, r.first_cardinality, r.second_cardinality};
    if (r.first_cardinality) return {&r.second, &r.first, std::nullopt, r.first_cardinality};
    if (r.second_cardinality) return {&r.first, &r.second, std::nullopt, r.second_cardinality};
    return {&r.first, &r.second, std::nullopt, ErCardinality{0}};
}

std::string_view key_of(const ErKeys& keys, std::string_view name) {
    auto found = keys.key_of_name.find(name);
    return found == keys.key_of_name.end() ? std::string_view() : found->second;
}

}  // namespace

bool is_bare_er_name(std::string_view name) {
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && parser::erdiag::is_single_er_word(name);
}

std::string spell_entity_name(std::string_view name) {
    return is_bare_er_name(name) ? std::string(name) : quoted(name);
}

std::string_view cardinality_symbol(std::optional<ErCardinality> cardinality, bool right) noexcept {
    if (!cardinality) return "u";
    switch (*cardinality) {
    case 1: return right ? "o|" : "|o";
    case 2:
    case 4: return right ? "o{" : "}o";
    case 3: return right ? "|{" : "}|";
    default: return "||";
    }
}

std::string_view line_symbol(bool dotted) noexcept { return dotted ? ".." : "--"; }

namespace {

std::string relationship_line(const ErRelationship& relationship, std::string_view left, std::string_view right) {
    const WrittenRelationship w = written(relationship);
    std::string line;
    line.reserve(left.size() + right.size() + relationship.label.size() + 16);
    line += left;
    line += ' ';
    line += cardinality_symbol(w.left_cardinality, false);
    line += line_symbol(relationship.dotted);
    line += cardinality_symbol(w.right_cardinality, true);
    line += ' ';
    line += right;
    line += " : ";
    line += is_bare_er_name(relationship.label) ? relationship.label : quoted(relationship.label);
    return line;
}

std::string_view spelled_name(const ErKeys& keys, std::string_view name) {
    return keys.spelled_names[keys.position_of_name.at(name)];
}

}  // namespace

std::string relationship_line(const ErRelationship& relationship) {
    const WrittenRelationship w = written(relationship);
    return relationship_line(relationship, spell_entity_name(*w.left), spell_entity_name(*w.right));
}

ErKeys er_keys(const ErDiagramModel& model) {
    ErKeys keys;
    keys.entity_keys.reserve(model.entities.size() + 2 * model.relationships.size());
    keys.relationship_keys.reserve(model.relationships.size());
    keys.spelled_names.reserve(keys.entity_keys.capacity());
    auto add = [&keys](const std::string& name) {
        if (!keys.position_of_name.try_emplace(name, keys.entity_keys.size()).second) return;
        keys.entity_keys.push_back(text::escape_leading_marker(name));
        keys.spelled_names.push_back(spell_entity_name(name));
        keys.key_of_name.emplace(name, keys.entity_keys.back());
    };
    for (const ErEntity& e : model.entities) {
        if (keys.position_of_name.count(e.name)) {
            // A repeated name keeps its own key; lookups by name find the first.
            keys.entity_keys.push_back(text::escape_leading_marker(e.name));
            keys.spelled_names.push_back(spell_entity_name(e.name));
            continue;
        }
        add(e.name);
    }
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const ErRelationship& r = model.relationships[i];
        keys.relationship_keys.push_back(r.key.empty() ? text::relation_key(util::decimal_text(i)) : r.key);
        add(r.first);
        add(r.second);
    }
    return keys;
}

text::TextOutline er_outline(const ErDiagramModel& model, const ErKeys& keys, const text::Trivia& trivia) {
    text::TextOutline outline;
    outline.relations_name_new_nodes = 1;
    std::unordered_set<std::string_view> used;
    for (const ErRelationship& r : model.relationships) {
        used.insert(r.first);
        used.insert(r.second);
    }
    std::size_t kept = model.entities.size();
    while (kept > 0 && has_block(model.entities[kept - 1]) && !used.count(model.entities[kept - 1].name)) --kept;

    const std::size_t entities = model.entities.size();
    outline.nodes.reserve(kept + keys.entity_keys.size() - entities);
    for (std::size_t i = 0; i < kept; ++i) {
        text::OutlineNode node(keys.entity_keys[i]);
        node.declared_in_text = !has_block(model.entities[i]) && trivia.has_key(node.key) ? 1 : 0;
        outline.nodes.push_back(node);
    }
    for (std::size_t i = entities; i < keys.entity_keys.size(); ++i) {
        text::OutlineNode node(keys.entity_keys[i]);
        node.declared_in_text = trivia.has_key(node.key) ? 1 : 0;
        outline.nodes.push_back(node);
    }
    outline.relations.reserve(model.relationships.size());
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const WrittenRelationship w = written(model.relationships[i]);
        outline.relations.emplace_back(keys.relationship_keys[i], key_of(keys, *w.left), key_of(keys, *w.right));
    }
    return outline;
}

std::vector<Statement> body_statements(const ErDiagramModel& model, const ErKeys& keys, const text::BodyPlan& plan) {
    // Entity key to the entity's position, or to the end name that no entity has.
    std::unordered_map<std::string_view, std::size_t> entity_of_key;
    std::unordered_map<std::string_view, std::string_view> missing_of_key;
    for (std::size_t i = 0; i < model.entities.size(); ++i) entity_of_key.try_emplace(keys.entity_keys[i], i);
    for (const auto& [name, key] : keys.key_of_name)
        if (!entity_of_key.count(key)) missing_of_key.try_emplace(key, name);

    return text::emit_body_steps(plan, [&](const text::BodyStep& step) -> Statement {
        if (step.kind == text::body_step_kind::element || step.kind == text::body_step_kind::element_alt) {
            if (auto found = entity_of_key.find(step.key); found != entity_of_key.end()) {
                const ErEntity& e = model.entities[found->second];
                return Statement(er_statement_kind::mention, has_block(e) ? std::string() : std::string(step.key),
                                 keys.spelled_names[found->second]);
            }
            if (auto found = missing_of_key.find(step.key); found != missing_of_key.end())
                return Statement(er_statement_kind::mention, std::string(step.key),
                                 std::string(spelled_name(keys, found->second)));
            return Statement{};
        }
        if (step.kind == text::body_step_kind::relation && step.index < model.relationships.size()) {
            const ErRelationship& r = model.relationships[step.index];
            const WrittenRelationship w = written(r);
            return Statement(er_statement_kind::relationship, std::string(step.key),
                             relationship_line(r, spelled_name(keys, *w.left), spelled_name(keys, *w.right)));
        }
        return Statement{};
    });
}

text::TextDocument build_mermaid_er_text(const ErDiagramModel& model, const text::Trivia& trivia) {
    text::TextDocument document;
    const ErKeys keys = er_keys(model);
    const text::TextOutline outline = er_outline(model, keys, trivia);
    text::BodyPlan plan = text::plan_from_outline(outline);

    const std::vector<text::MermaidDirective> directives = text::mermaid_directives(model.directives, document.notes);
    text::MermaidHeader header;
    header.front_matter = model.front_matter;
    header.title = model.title;
    header.directives = directives;
    header.keyword = "erDiagram";
    text::statements_of_part(document.parts, text::document_part::header) = text::mermaid_header_statements(header);

    std::vector<Statement>& settings = text::statements_of_part(document.parts, text::document_part::title);
    if (model.direction != Direction::top_bottom)
        settings.emplace_back(er_statement_kind::setting, "@direction",
                              std::string("direction ") +
                                  std::string(text::direction_code(model.direction)));
    if (std::optional<Statement> acc = text::accessibility_statements(model.acc_title, model.acc_descr))
        settings.push_back(std::move(*acc));

    const bool refused = text::write_is_refused(plan.losses);
    std::vector<Statement>& body = text::statements_of_part(document.parts, text::document_part::body);
    body = body_statements(model, keys, plan);
    if (!refused) {
        const std::size_t planned = body.size();
        bool blocks = false;
        for (const ErEntity& e : model.entities) {
            if (!has_block(e)) continue;
            body.push_back(entity_block_statement(e));
            blocks = true;
        }
        if (planned > 0 && blocks) document.body_break = planned;
    }

    document.notes.insert(document.notes.end(), std::make_move_iterator(plan.losses.begin()),
                          std::make_move_iterator(plan.losses.end()));
    if (keys.entity_keys.size() > model.entities.size()) {
        std::unordered_set<std::string_view> names;
        for (const ErEntity& e : model.entities) names.insert(e.name);
        for (std::size_t i = 0; i < model.relationships.size(); ++i) {
            const ErRelationship& r = model.relationships[i];
            if (!names.count(r.first) || !names.count(r.second)) {
                document.notes.push_back(
                    {keys.relationship_keys[i], std::string(kMissingEntityMessage), text::WriteNoteCode::NotationLoss});
            }
        }
    }
    document.name_list = std::move(plan.node_order);
    document.second_name_list = std::move(plan.relation_order);
    document.grouped_names = std::move(plan.block_members);
    document.string_triples = std::move(plan.statement_places);
    text::statements_of_part(document.parts, text::document_part::styles) = style_statements(model, document.notes);
    return document;
}

bool is_bare_attribute_word(std::string_view text) noexcept {
    if (text.empty()) return false;
    if (text[0] != '*' && !parser::is_word_char(text[0])) return false;
    for (char c : text) {
        if (parser::is_word_char(c)) continue;
        switch (c) {
        case '(':
        case ')':
        case '*':
        case '-':
        case '[':
        case ']':
        case '~': continue;
        default: return false;
        }
    }
    return true;
}

std::string attribute_row(const ErAttribute& attribute) {
    std::string row = is_bare_attribute_word(attribute.type) ? attribute.type : quoted(attribute.type);
    row += ' ';
    row += is_bare_attribute_word(attribute.name) ? attribute.name : quoted(attribute.name);
    bool first_key = true;
    for_each_key_word(attribute, [&](std::string_view word) {
        row += first_key ? " " : ", ";
        row += word;
        first_key = false;
    });
    if (!attribute.comment.empty()) {
        row += ' ';
        row += quoted(attribute.comment);
    }
    return row;
}

Statement entity_block_statement(const ErEntity& entity) {
    std::string head = spell_entity_name(entity.name);
    if (entity.alias) {
        head += "[\"";
        head += mermaid::backslash_escapes_to_entity_codes(
            mermaid::escape_label_text(*entity.alias, LabelTextMode::markdown_variant_3));
        head += "\"]";
    }
    Statement block(er_statement_kind::block, text::escape_leading_marker(entity.name), std::string());
    if (!entity.attributes.empty()) {
        head += " {";
        block.opens_block = true;
        block.closing = "}";
        block.body.reserve(entity.attributes.size());
        for (const ErAttribute& a : entity.attributes)
            block.body.emplace_back(er_statement_kind::attribute, text::attr_key(entity.name, a.id), attribute_row(a));
    }
    block.text = std::move(head);
    return block;
}

std::vector<Statement> style_statements(const ErDiagramModel& model, std::vector<text::WriteNote>& notes) {
    std::vector<Statement> out;
    for (const ErClassDef& def : model.class_defs) {
        if (def.included) continue;
        std::string declarations = format_style_declarations(def.style);
        if (declarations.empty()) continue;
        out.emplace_back(er_statement_kind::style, text::class_def_key(def.name),
                         "classDef " + def.name + " " + declarations);
    }

    std::vector<NodeClasses> assigned;
    for (const ErEntity& e : model.entities) {
        if (e.classes.empty()) continue;
        if (is_bare_er_name(e.name)) assigned.push_back({e.name, e.classes});
        else
            notes.push_back({text::class_key(e.name, e.classes.front()), std::string(kQuotedStyleLossMessage),
                             text::WriteNoteCode::NotationLoss});
    }
    for (const ClassAssignment& group : plan_class_assignments(assigned))
        out.emplace_back(er_statement_kind::style, text::class_key(group.ids.front(), group.class_name),
                         format_class_statement(group));

    for (const ErEntity& e : model.entities) {
        if (!e.style) continue;
        std::string declarations = format_style_declarations(*e.style);
        if (declarations.empty()) continue;
        if (is_bare_er_name(e.name))
            out.emplace_back(er_statement_kind::style, text::style_key(e.name), "style " + e.name + " " + declarations);
        else
            notes.push_back(
                {text::style_key(e.name), std::string(kQuotedStyleLossMessage), text::WriteNoteCode::NotationLoss});
    }
    return out;
}

}  // namespace diagram::erdiag
