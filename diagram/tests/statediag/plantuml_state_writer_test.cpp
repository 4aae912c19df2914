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
    const char* sources[] = {
        "@startuml\n[*] -->\nA --> B\n@enduml\n",
        "@startuml\nstate C {\n  [*] --> C1\n  C1 --> [H]\n}\nX --> C[H]\nY --> C[H*]\n[H] --> Y\n@enduml\n",
        "@startuml\nstate \"a b\"\nstate \"Nice\" as K #pink;text:blue\nK --> L\n@enduml\n",
        "@startuml\nstate C {\n  A --> B\n  ||\n  D --> E\n  ||\n  F --> G\n}\n@enduml\n",
        "@startuml\njson J {\n \"a\": 1\n}\nJ --> K\nhide K\nK : about\n@enduml\n",
        "@startuml\nA --> B\nnote \"free\" as N1\nnote as N2 #red\n  two\n  lines\nend note\nN1 -- A\nnote right of B #yellow : colored\nA --> B\nnote on link #blue : on it\n@enduml\n",
        "@startuml\nA x--> B\nB o <-- C\nD -[#red]-> E\nstate F <<choice>>\nstate G <<inputPin>>\nstate H <<entryPoint>>\n@enduml\n",
        "@startuml\nstate S1 <<fork>>\nS1 --> S2 <<st>> : lab\nstate S3 ##[dotted,bold]green\n@enduml\n",
    };
    for (const char* source : sources) {
        const StateDiagramModel m = read(source);
        for (auto& d : m.diagnostics) std::cout << "diag " << d.message << "\n";
        for (auto& st : m.states) std::cout << "state [" << st.id << "] kind " << int(st.kind) << " label " << st.label << " fill " << st.fill << " tc " << (st.style ? st.style->color : "") << " stroke " << st.stroke << "\n";
        for (auto& t : m.transitions) std::cout << "tr " << t.from << " -> " << t.to << " dir " << int(t.direction_hint) << " len " << t.min_length << " x " << t.crossed_source << " o " << t.circled_target << "\n";
        const text::Trivia trivia = trivia_of(source, m);
        const text::TextDocument doc = build_plantuml_state_text(m, trivia);
        for (auto& n : doc.notes) std::cout << "loss " << n.subject << " | " << n.message << "\n";
        const std::string out = render(doc, trivia);
        std::cout << out << "----\n";
        const StateDiagramModel again = read(out);
        for (auto& d : again.diagnostics) std::cout << "diag2 " << d.message << "\n";
        std::cout << (again.states == m.states ? "same states" : "STATES DIFFER") << " " << (again.transitions == m.transitions ? "same tr" : "TR DIFFER") << " " << (again.notes == m.notes ? "same notes" : "NOTES DIFFER") << "\n=====\n";
    }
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
