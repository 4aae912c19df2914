#include "diagram/statediag/plantuml_state_writer.hpp"

#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

using text::Statement;
using Lines = std::vector<std::string>;

StateDiagramModel read(std::string_view text) { return parser::plantuml::state_grammar::parse_state_diagram(text); }

text::Trivia trivia_of(std::string_view source, const StateDiagramModel& model) {
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = model.comments;
    kept.spans = &model.statement_lines;
    return text::place_trivia(kept);
}

std::string render(const text::TextDocument& document, const text::Trivia& trivia = {}) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), trivia).text;
}

std::string rewrite(std::string_view source) {
    const StateDiagramModel model = read(source);
    const text::Trivia trivia = trivia_of(source, model);
    return render(build_plantuml_state_text(model, trivia), trivia);
}

StateInfo state_named(std::string id) {
    StateInfo s;
    s.id = std::move(id);
    return s;
}

Transition transition(std::string from, std::string to, std::string label = {}) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.label = std::move(label);
    return t;
}

// "key|text" of each statement of a part, leading lines and continuations
// as further entries.
Lines part_lines(const text::TextDocument& document, text::DocumentPart part) {
    Lines out;
    auto add = [&out](auto&& self, const Statement& s) -> void {
        for (const Statement& lead : s.leading) self(self, lead);
        out.push_back(s.key + "|" + s.text);
        for (const std::string& line : s.continuation) out.push_back("+" + line);
        for (const std::string& line : s.inner_lines) out.push_back(">" + line);
        for (const Statement& child : s.body) self(self, child);
        if (!s.closing.empty()) out.push_back("<" + s.closing);
    };
    for (const Statement& s : text::statements_of_part(document.parts, part)) add(add, s);
    return out;
}

Lines note_lines(const text::TextDocument& document) {
    Lines out;
    for (const text::WriteNote& note : document.notes) out.push_back(note.subject + "|" + note.message);
    return out;
}

TEST(PlantumlStateWriter, Probe) {
    const char* source =
        "@startuml\n"
        "' the first comment\n"
        "title Orders\n"
        "skinparam shadowing false\n"
        "state \"Long Name\" as A #FF0000 ##[dashed]0000FF\n"
        "[*] --> A\n"
        "A -right-> B : go\n"
        "state C {\n"
        "  [*] --> C1\n"
        "  C1 --> C2\n"
        "  --\n"
        "  C3 -> C4\n"
        "}\n"
        "' before the note\n"
        "note left of B : about B\n"
        "B --> [*]\n"
        "@enduml\n";
    std::cout << rewrite(source) << "----\n" << rewrite(rewrite(source));
}

}  // namespace
}  // namespace diagram::statediag
namespace diagram::statediag {
TEST(PlantumlStateWriter, ProbeMermaid) {
    const std::string source = "stateDiagram\n[*]-->\ni  [*]-->1";
    const StateDiagramModel m = parser::statediag::parse_state_diagram(source, 0, "");
    for (auto& s : m.states) std::cout << "state " << s.id << "\n";
    for (auto& t : m.transitions) std::cout << "tr " << t.from << " -> " << t.to << "\n";
    for (auto& d : m.diagnostics) std::cout << "diag " << d.message << "\n";
    const std::string out = text::render_document_text(build_state_text(m, {}, text::Dialect::mermaid), text::dialect_profile(text::Dialect::mermaid), {}).text;
    std::cout << out << "----\n";
    const StateDiagramModel again = parser::statediag::parse_state_diagram(out, 0, "");
    for (auto& s : again.states) std::cout << "state " << s.id << "\n";
}
}
