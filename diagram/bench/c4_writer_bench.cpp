#include <benchmark/benchmark.h>

#include <string>

#include "diagram/c4/c4_mermaid_writer.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read Mermaid C4 text back as Mermaid C4: about `statements`
// statements, half elements (every tenth a boundary holding the next nine)
// and half relations, some with styles. 1,000, 4,000 (2,000 elements and
// 2,000 relations) and 10,000 show whether the plan and the writer grow with
// the text alone.
namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;

std::string c4_text(int statements) {
    std::string out = "C4Container\n";
    const int elements = statements / 2;
    std::string boundary;
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 10 == 0) {
            if (!boundary.empty()) out += "}\n";
            boundary = "b" + n;
            out += "System_Boundary(" + boundary + ", \"Group " + n + "\") {\n";
            continue;
        }
        out += "Container(e" + n + ", \"Element " + n + "\", \"Go\", \"Serves " + n + "\")\n";
    }
    if (!boundary.empty()) out += "}\n";
    int relations = 0;
    for (int i = 1; relations < statements - elements; ++i) {
        if (i % 10 == 0) continue;
        const int to = (i * 7 + 3) % elements;
        const std::string target = "e" + std::to_string(to % 10 == 0 ? to + 1 : to);
        out += "Rel(e" + std::to_string(i % elements == 0 ? 1 : i % elements) + ", " + target + ", \"Calls\", \"HTTPS\")\n";
        ++relations;
    }
    for (int i = 1; i < elements; i += 50) out += "UpdateElementStyle(e" + std::to_string(i) + ", $bgColor=\"#fff\")\n";
    return out;
}

void BM_WriteMermaidC4Text(benchmark::State& state) {
    const std::string source = c4_text(int(state.range(0)));
    const c4::MermaidC4ParseResult reading = c4::read_mermaid_c4(diagram::DiagramType::C4Container, source, 0, "");
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written =
            text::render_document_text(c4::write_c4_mermaid_text(reading.model, c4::c4_view::container), profile, {});
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(reading.statements.size());
    state.counters["elements"] = double(reading.model.elements.size() + reading.model.boundaries.size());
    state.counters["relations"] = double(reading.model.relationships.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, without the rendering into text.
void BM_BuildMermaidC4Text(benchmark::State& state) {
    const std::string source = c4_text(int(state.range(0)));
    const c4::MermaidC4ParseResult reading = c4::read_mermaid_c4(diagram::DiagramType::C4Container, source, 0, "");
    for (auto _ : state) {
        text::TextDocument document = c4::write_c4_mermaid_text(reading.model, c4::c4_view::container);
        benchmark::DoNotOptimize(document.parts.data());
    }
}

// Writing a C4 model as C4-PlantUML: containers in system boundaries,
// relations between neighbours (some with properties and index steps), Lay_
// hints, tags and a few notes, about `statements` statements.
c4::C4DiagramModel plantuml_c4_model(int statements) {
    c4::C4DiagramModel model;
    model.notation = c4::C4Notation::PlantUml;
    c4::C4PlantUmlExtras& extras = model.plantuml.emplace();
    model.header_entries.push_back({"@setting:include", "!include <C4/C4_Container>", 1});
    c4::C4TagStyle tag;
    tag.name = "backend";
    tag.style.bg_color = "#336699";
    extras.tag_styles.push_back(tag);
    extras.legend_mode = c4::C4Visibility::show;
    int written = 0;
    for (int i = 0; written < statements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 20 == 0) {
            c4::C4Boundary b;
            b.alias = "b" + n;
            b.label = "System " + n;
            b.kind = structure::C4BoundaryKind::System;
            model.boundaries.push_back(b);
            written += 2;
        }
        c4::C4Element e;
        e.alias = "c" + n;
        e.label = "Container " + n;
        e.techn = "Go";
        e.descr = "Serves part " + n;
        e.kind = structure::C4ElementKind::Container;
        e.parent = model.boundaries.back().alias;
        if (i % 7 == 0) e.tags = "backend";
        if (i % 11 == 0) e.properties = {{"Property", "Value"}, {{"owner", "team " + n}}};
        model.elements.push_back(e);
        ++written;
        if (i == 0) continue;
        c4::C4Relationship r;
        r.from = "c" + std::to_string(i - 1);
        r.to = e.alias;
        r.label = "calls";
        if (i % 3 == 0) r.techn = "gRPC";
        if (i % 13 == 0) r.index_steps.push_back({c4::C4IndexStepKind::Increment, 2});
        r.statement_key = "@relation:" + std::to_string(model.relationships.size());
        model.relationships.push_back(r);
        ++written;
        if (i % 17 == 0) {
            extras.layout_hints.push_back({r.from, r.to, c4::C4HintDirection::right, 0});
            ++written;
        }
        if (i % 50 == 0) {
            extras.notes.push_back({"", "about " + e.alias, e.alias, diagram::NoteSide::Right});
            ++written;
        }
    }
    return model;
}

void BM_WriteC4PlantUmlText(benchmark::State& state) {
    const c4::C4DiagramModel model = plantuml_c4_model(int(state.range(0)));
    const text::Trivia trivia;
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    std::size_t size = 0;
    for (auto _ : state) {
        text::TextDocument document;
        c4::write_c4_plantuml_text(document, model, c4::c4_view::container, trivia, {});
        size = text::render_document_text(document, profile, trivia).text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["items"] =
        double(model.elements.size() + model.boundaries.size() + model.relationships.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, without the rendering into text.
void BM_BuildC4PlantUmlText(benchmark::State& state) {
    const c4::C4DiagramModel model = plantuml_c4_model(int(state.range(0)));
    for (auto _ : state) {
        text::TextDocument document;
        c4::write_c4_plantuml_text(document, model, c4::c4_view::container, {}, {});
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WriteMermaidC4Text)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMermaidC4Text)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteC4PlantUmlText)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildC4PlantUmlText)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
