/*
 * Turns a planned class diagram body into Mermaid statements. body_statements counts how often
 * each namespace label occurs, then hands the plan to text::emit_body_steps with a callback that
 * maps a step to a Statement. The callback dispatches on the step kind: classes and namespaces are
 * found through the step key, relations through the step index into the model. A step with nothing
 * to write yields a Statement with empty text instead of an error.
 */
#include "class_writer_body.hpp"

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/classdiag/class_member_text.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <variant>

namespace diagram::classdiag {
namespace {

using text::Statement;

// kBlock tags both the opening and the closing line of a namespace, while kChild tags the lines
// inside a class block.
constexpr std::uint8_t kClass = 1;
constexpr std::uint8_t kNothing = 2;
constexpr std::uint8_t kRelation = 3;
constexpr std::uint8_t kBlock = 4;
constexpr std::uint8_t kChild = 6;

using NameCounts = std::unordered_map<std::string_view, int>;

// The pointers are borrowed: body_statements fills this struct on its stack, so it is valid only
// during that call.
struct BodyContext {
    const ClassDiagramModel* model;
    const ClassTextPlan* plan;
    const ClassLookup* classes;
    const NameCounts* namespace_names;
};

// A ">" inside the annotation would end it early. Line breaks stay in the
// text, so that the renderer writes and notes them as it does elsewhere.
bool is_head_at(std::string_view text, std::size_t i) { return text[i] == '>'; }

// Escapes the text line by line, so the breaks themselves never pass through the escaping calls. A
// "\r\n" pair shrinks to "\n".
std::string annotation_text(std::string_view annotation) {
    std::string out;
    while (true) {
        const std::size_t cut = annotation.find('\n');
        std::string_view piece = annotation.substr(0, cut);
        if (piece.ends_with('\r')) piece.remove_suffix(1);
        out += mermaid::escape_chars_as_codes(mermaid::escape_label_text(piece, LabelTextMode::html), is_head_at);
        if (cut == std::string_view::npos) return out;
        out += '\n';
        // The extra 1 removes the break itself. Without it, find would meet the same break at
        // position 0 again and the loop would not end.
        annotation.remove_prefix(cut + 1);
    }
}

Statement class_statement(const ClassInfo& c) {
    std::string text = "class " + mermaid_class_name(c.id);
    if (!c.generic_type.empty()) text += "~" + c.generic_type + "~";
    if (!c.element_label.empty())
        text += "[" + mermaid::quote_escaped_label(c.element_label, LabelTextMode::html, '"') + "]";
    if (!c.raw_suffix.empty() && suffix_reads_back(c.raw_suffix)) text += " " + c.raw_suffix;
    Statement s(kClass, text::escape_leading_marker(c.id), std::move(text));
    // A class with neither annotation nor members stays a single line without braces. Past this
    // point the block is open, even if the members below all give empty lines and are skipped.
    if (c.stereotype.empty() && c.members.empty()) return s;
    s.text += " {";
    s.closing = "}";
    s.opens_block = true;
    if (!c.stereotype.empty())
        s.body.emplace_back(kChild, std::string(), "<<" + annotation_text(c.stereotype) + ">>");
    for (const structure::ClassMember& member : c.members) {
        std::string line = mermaid_member_text(member);
        if (line.empty()) continue;
        s.body.emplace_back(kChild, text::member_key(c.id, member_name_of(member)), std::move(line));
    }
    return s;
}

std::string arrow_of(const ClassRelation& r) {
    std::string arrow(r.bidirectional ? mermaid_arrow_both_ends(r.kind) : mermaid_arrow(r.kind));
    arrow = orient_arrow_text(arrow, r);
    using K = ClassRelationKind;
    const bool second_marker = r.co_head != K::Link && r.kind != K::Lollipop && !r.bidirectional &&
                               (r.co_head != K::Lollipop || end_marker_of(r.kind).has_value());
    if (second_marker) {
        // The second head goes opposite the main marker: before the arrow text when that marker
        // sits at the second end, after it otherwise.
        if (marker_at_second(r)) arrow.insert(0, head_glyph_for(r.co_head, false));
        else arrow += head_glyph_for(r.co_head, true);
    }
    // Runs last, so it covers the whole arrow whatever was added above. A solid line turns ".."
    // into "--"; any other style turns "--" into "..".
    for (char& c : arrow)
        if (c == '-' || c == '.') c = r.line_style == model::LineStyle::Solid ? '-' : '.';
    return arrow;
}

// Pieces follow the order name, multiplicity, arrow, multiplicity, name: ends A and B with
// multiplicities 1 and 2 give A "1", the arrow, then "2" B.
Statement relation_statement(const BodyContext& context, const text::BodyStep& step) {
    if (step.index >= context.model->relations.size()) return Statement(kRelation, {}, {});
    const ClassRelation& r = context.model->relations[step.index];
    if (relation_names_namespace(*context.model, r, context.classes)) return Statement(kRelation, {}, {});
    const WrittenEnds ends = written_ends(r);
    const ClassInfo* first_lollipop = find_lollipop_interface(*context.classes, *ends.first);
    const ClassInfo* second_lollipop = find_lollipop_interface(*context.classes, *ends.second);
    auto written = [](const ClassInfo* lollipop, const std::string& id) {
        // A lollipop interface is written by its label instead of the id, and "()" then joins the
        // arrow on its side.
        return mermaid_class_name(lollipop ? std::string_view(lollipop->label) : std::string_view(id));
    };
    std::string text = written(first_lollipop, *ends.first);
    if (!ends.first_multiplicity->empty()) text += " " + quote_text(*ends.first_multiplicity, '"');
    text += ' ';
    if (first_lollipop) text += "()";
    text += arrow_of(r);
    if (second_lollipop) text += "()";
    if (!ends.second_multiplicity->empty()) text += " " + quote_text(*ends.second_multiplicity, '"');
    text += " " + written(second_lollipop, *ends.second);
    if (!r.label.empty()) {
        text += " : ";
        text += mermaid::escape_chars_as_codes(mermaid::escape_label_text(r.label, LabelTextMode::markdown_variant_2),
                                               is_colon_or_semicolon_at);
    }
    return Statement(kRelation, std::string(step.key), std::move(text));
}

// A label shared by several namespaces cannot tell them apart. With two namespaces labelled "util"
// the count is 2 and both are written by id; a non-empty label that occurs once is used itself.
Statement namespace_statement(const BodyContext& context, const text::BodyStep& step) {
    const ClassNamespace* n = entity_of_key(*context.plan, step.key).package;
    if (!n) return Statement(kBlock, {}, {});
    auto count = context.namespace_names->find(n->label);
    const bool shared = count != context.namespace_names->end() && count->second > 1;
    const std::string& name = shared || n->label.empty() ? n->id : n->label;
    return Statement(kBlock, std::string(step.key), "namespace " + mermaid_class_name(name) + " {");
}

Statement body_step_statement(const BodyContext& context, const text::BodyStep& step) {
    namespace kinds = text::body_step_kind;
    switch (step.kind) {
    case kinds::element:
    case kinds::element_alt: {
        const ClassInfo* c = entity_of_key(*context.plan, step.key).class_info;
        if (!c || c->figure == ClassFigure::Lollipop) return Statement(kNothing, {}, {});
        return class_statement(*c);
    }
    case kinds::relation: return relation_statement(context, step);
    case kinds::open_block: return namespace_statement(context, step);
    // A class carries its closing brace in its own Statement, but a namespace closes in a separate
    // step, so the plan has to pair the two.
    case kinds::close_block: return Statement(kBlock, {}, "}");
    default: return Statement(kNothing, {}, {});
    }
}

}  // namespace

std::vector<Statement> body_statements(const ClassDiagramModel& model, const ClassTextPlan& plan,
                                       const ClassLookup& classes) {
    // The keys are views of the labels in the model, which must stay unchanged while the steps are
    // emitted.
    NameCounts namespace_names;
    for (const ClassNamespace& n : model.namespaces) ++namespace_names[n.label];
    const BodyContext context{&model, &plan, &classes, &namespace_names};
    return text::emit_body_steps(plan.body_plan,
                                 [&context](const text::BodyStep& step) { return body_step_statement(context, step); });
}

}  // namespace diagram::classdiag
