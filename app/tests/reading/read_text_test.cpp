/*
 * Reads diagram text through read_and_adopt_text and checks what comes out: a document for
 * flowchart, ER and PlantUML class text, a chart for Gantt text, or diagnostics alone. Further
 * tests call the steps around it directly, such as preparing the source, choosing ids, adopting a
 * reading and mapping lines. Include tests expand a text with files held in memory and then check
 * that results are reported on lines of the document as written. Two line conventions meet here:
 * diagnostics count lines from 1, while line maps are keyed from 0.
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/reading/include_reader.hpp"
#include "memory_files.hpp"
#include "model/ulid.hpp"

namespace app {
namespace {

using diagram::DiagramType;
using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;

// Stands for having no include reader. A text read with it is not expanded, so an include line
// stays in it as it is.
const diagram::parser::IncludeResolver kNoIncludes;

// Seeds a new generator with the same number on every call, so a test gets the same ids wherever
// it runs in the order. The default path ends in .mmd; a test of PlantUML text passes its own
// path, as the ending decides which include lines are recognised.
TextReading read(const std::string& text, const std::string& path = "doc.mmd",
                 const diagram::parser::IncludeResolver& reader = kNoIncludes, ReadingOptions options = {}) {
    std::mt19937 random(7);
    return read_and_adopt_text(text, path, options, random, reader);
}

// Sorted, so that a test does not depend on the order of elements in the document. Expected lists
// must therefore be written in sorted order too, such as End before Start.
std::vector<std::string> element_names(const model::CanonicalDocument& document) {
    std::vector<std::string> names;
    for (const auto& e : document.elements()) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Compares the whole message, so a prefix or an added file name makes no match.
bool has_message(const std::vector<ParseError>& diagnostics, const std::string& message) {
    return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const ParseError& e) { return e.message == message; });
}

TEST(ReadAndAdoptText, EmptyTextNeverCallsTheReader) {
    int calls = 0;
    // Counts its calls and resolves nothing. The count has to stay at 0, since empty text is
    // answered before any include could be looked up.
    const diagram::parser::IncludeResolver reader = [&](std::string_view, std::string_view) {
        ++calls;
        return std::optional<diagram::parser::ResolvedInclude>{};
    };
    const TextReading reading = read("", "doc.mmd", reader);
    EXPECT_FALSE(reading.document);
    EXPECT_EQ(reading.kind, DiagramType::Unknown);
    EXPECT_TRUE(reading.diagnostics.empty());
    EXPECT_TRUE(reading.element_lines.empty());
    EXPECT_EQ(calls, 0);
}

TEST(ReadAndAdoptText, FlowchartBecomesDocumentWithGraph) {
    const TextReading reading = read("flowchart LR\n  A[Start] --> B[End]\n");
    EXPECT_EQ(reading.kind, DiagramType::Flowchart);
    ASSERT_TRUE(reading.document);
    ASSERT_EQ(reading.document->views().size(), 1u);
    // The elements are named by their labels, Start and End, and not by the ids A and B of the
    // text.
    EXPECT_EQ(element_names(*reading.document), (std::vector<std::string>{"End", "Start"}));
    EXPECT_EQ(reading.document->relationships().size(), 1u);
    ASSERT_TRUE(reading.graph);
    EXPECT_EQ(reading.graph->graph.nodes.size(), 2u);
    EXPECT_EQ(reading.lines.size(), 2u);
    EXPECT_FALSE(model::has_property(reading.document->views().front().properties, "plantuml_diagram_name"));
}

TEST(ReadAndAdoptText, FlowchartErrorKeepsOnlyDiagnostics) {
    // The subgraph is not closed by an end line, which is an error. The valid edge above it does
    // not rescue a part of the document: neither document nor graph is given.
    const TextReading reading = read("flowchart TD\nA --> B\nsubgraph S\nC\n");
    ASSERT_TRUE(diagram::parser::has_error_diagnostic(reading.diagnostics));
    EXPECT_FALSE(reading.document);
    EXPECT_FALSE(reading.graph);
}

// The header asks for ELK where the engine choice and other Mermaid tools
// read it: the layout of the front matter's config.
TEST(ReadAndAdoptText, ElkHeaderSetsLayoutInFrontMatter) {
    struct Case {
        const char* text;
        bool elk;
    };
    // The second header shows that the whole word must match, as flowchart-elkx does not ask for
    // ELK. In the last one the front matter names dagre and the header names ELK; the header wins,
    // and its value replaces the old one instead of standing beside it.
    for (const Case& c : {Case{"flowchart-elk TD\nA --> B\n", true}, Case{"flowchart-elkx TD\nA --> B\n", false},
                          Case{"flowchart TD\nA --> B\n", false},
                          Case{"---\nconfig:\n  layout: dagre\n---\nflowchart-elk TD\nA --> B\n", true}}) {
        const TextReading reading = read(c.text);
        ASSERT_TRUE(reading.document) << c.text;
        const std::string_view fm =
            model::find_property(reading.document->views().front().properties, "mermaid_front_matter");
        EXPECT_EQ(diagram::parser::front_matter_config_value(fm, "layout") == std::optional<std::string>("elk"), c.elk)
            << c.text << " -> " << fm;
        // Has weight for the last case, whose text is the one that names dagre. A second layout
        // key left in the front matter would be found here.
        EXPECT_EQ(fm.find("dagre"), std::string_view::npos) << fm;
    }
}

TEST(ReadAndAdoptText, ErDiagramBecomesDocument) {
    const TextReading reading = read("erDiagram\n  CUSTOMER ||--o{ ORDER : places\n");
    ASSERT_TRUE(reading.document);
    EXPECT_EQ(reading.document->views().front().type, model::ViewType::ERDiagram);
    // Both entities come from the one relationship line, as neither has a block of its own.
    EXPECT_EQ(reading.document->elements().size(), 2u);
    EXPECT_FALSE(reading.graph);
}

TEST(ReadAndAdoptText, PlantumlClassBecomesDocument) {
    const TextReading reading = read("@startuml\nclass A\nclass B\nA --> B\nnote left of A : n\n@enduml\n", "a.puml");
    EXPECT_EQ(reading.kind, DiagramType::PlantumlClass);
    ASSERT_TRUE(reading.document);
    const std::vector<std::string> names = element_names(*reading.document);
    // Looks for one name instead of comparing the whole list, so the test leaves open whether the
    // note counts as an element.
    EXPECT_TRUE(std::find(names.begin(), names.end(), "A") != names.end()) << ::testing::PrintToString(names);
    EXPECT_FALSE(diagram::parser::has_error_diagnostic(reading.diagnostics));

    // A reading with an error gives its diagnostics and no document.
    const TextReading broken = read("@startuml\nclass A\n", "b.puml");
    // The kind is known even though the reading fails, so a caller can still tell what sort of
    // diagram the diagnostics belong to.
    EXPECT_EQ(broken.kind, DiagramType::PlantumlClass);
    EXPECT_FALSE(broken.document);
    EXPECT_TRUE(has_message(broken.diagnostics, "missing @enduml"));
}

TEST(ReadAndAdoptText, KindsWithoutReaderSayWhy) {
    struct Case {
        const char* path;
        const char* text;
        DiagramType kind;
        const char* message;
    };
    // A null message marks text whose kind is not recognised at all. That gives no diagnostic,
    // while a recognised kind that cannot be read gives exactly one error. The path in capitals
    // goes with PlantUML text, and the comment before pie does not hide the header.
    const Case cases[] = {
        {"a.mmd", "%% c\npie title Pets\n", DiagramType::Pie, "diagram type 'pie' is not supported"},
        {"a.mmd", "gitGraph\n", DiagramType::GitGraph, "diagram type 'gitGraph' is not supported"},
        {"a.PUML", "@startmindmap\n* a\n@endmindmap\n", DiagramType::PlantumlUnknown,
         "PlantUML diagram type 'mindmap' is not supported"},
        {"a.mmd", "hello\n", DiagramType::Unknown, nullptr},
    };
    for (const Case& c : cases) {
        const TextReading reading = read(c.text, c.path);
        EXPECT_EQ(reading.kind, c.kind) << c.text;
        EXPECT_FALSE(reading.document) << c.text;
        if (c.message == nullptr) {
            EXPECT_TRUE(reading.diagnostics.empty()) << c.text;
            // The checks below index the first diagnostic, which this case does not have.
            continue;
        }
        ASSERT_EQ(reading.diagnostics.size(), 1u) << c.text;
        EXPECT_EQ(reading.diagnostics[0].message, c.message);
        EXPECT_EQ(reading.diagnostics[0].kind, ParseErrorKind::Unsupported);
        EXPECT_EQ(reading.diagnostics[0].severity, diagram::parser::Severity::Error);
    }
}

TEST(ReadAndAdoptText, GanttTextGivesTheChart) {
    const TextReading reading = read("gantt\ntitle T\nsection S\nTask :a1, 2024-01-01, 3d\nbad line\n", "g.mmd");
    EXPECT_EQ(reading.kind, DiagramType::Gantt);
    // A Gantt text fills the gantt member and leaves the document empty, so a caller that looks at
    // the document alone would take a good chart for a failed reading.
    EXPECT_FALSE(reading.document);
    ASSERT_TRUE(reading.gantt);
    EXPECT_EQ(reading.gantt->model.title, "T");
    ASSERT_EQ(reading.gantt->model.sections.size(), 1u);
    ASSERT_EQ(reading.gantt->model.sections[0].tasks.size(), 1u);
    EXPECT_EQ(reading.gantt->model.sections[0].tasks[0].start_text, "2024-01-01");
    EXPECT_FALSE(reading.gantt->statement_keys.spans.empty());
    ASSERT_EQ(reading.diagnostics.size(), 1u);  // the unreadable line, as a warning
    EXPECT_EQ(reading.diagnostics[0].line, 5);
    // The chart's own list is empty because the warning is in the reading's list; showing both
    // lists cannot repeat it.
    EXPECT_TRUE(reading.gantt->diagnostics.empty());

    // The PlantUML chart the same way, its unread line a warning.
    const TextReading plantuml = read("@startgantt\ntitle T\n[Task] lasts 3 days\nbad line\n@endgantt\n", "g.puml");
    EXPECT_EQ(plantuml.kind, DiagramType::PlantumlGantt);
    EXPECT_FALSE(plantuml.document);
    ASSERT_TRUE(plantuml.gantt);
    EXPECT_EQ(plantuml.gantt->model.title, "T");
    EXPECT_FALSE(plantuml.gantt->statement_keys.spans.empty());
    ASSERT_EQ(plantuml.diagnostics.size(), 1u);
    EXPECT_EQ(plantuml.diagnostics[0].line, 4);

    // A task without a name is worse than an unreadable line: the chart is dropped and the one
    // diagnostic says why.
    const TextReading unnamed = read("gantt\n : 1d\n", "g.mmd");
    EXPECT_FALSE(unnamed.gantt);
    ASSERT_EQ(unnamed.diagnostics.size(), 1u);
    EXPECT_EQ(unnamed.diagnostics[0].message, "Task name is empty");
}

TEST(ReadingIds, PreferredNameOrUlids) {
    struct Case {
        std::vector<std::string> in_use;
        const char* document_id;
        const char* view_id;
    };
    // Document and view draw from one set of ids, the document first. With nothing in use they get
    // billing and billing-2. With Billing in use, billing counts as taken despite the capital, so
    // they move on to billing-2 and billing-3. The view's name keeps the preferred spelling.
    for (const Case& c : {Case{{}, "billing", "billing-2"}, Case{{"Billing"}, "billing-2", "billing-3"}}) {
        ReadingOptions options;
        options.preferred_name = "Billing";
        options.ids_in_use = c.in_use;
        std::mt19937 random(1);
        const model::CanonicalDocument document = new_reading_document(options, random);
        EXPECT_EQ(document.id, c.document_id);
        ASSERT_EQ(document.views().size(), 1u);
        EXPECT_EQ(document.views().front().id, c.view_id);
        EXPECT_EQ(document.views().front().name, "Billing");
    }
    // Without a preferred name both ids are ULIDs drawn from the generator, and they must differ
    // from each other.
    std::mt19937 random(1);
    const model::CanonicalDocument document = new_reading_document({}, random);
    EXPECT_TRUE(model::is_ulid(document.id));
    EXPECT_TRUE(model::is_ulid(document.views().front().id));
    EXPECT_NE(document.id, document.views().front().id);
}

TEST(ReadingIds, SequenceDocumentCarriesTheDiagram) {
    diagram::sequence::SequenceModel diagram;
    diagram.participants.push_back({});
    diagram.participants.back().id = "Alice";
    std::mt19937 random(1);
    const model::CanonicalDocument document = new_sequence_reading_document(diagram, {}, random);
    ASSERT_EQ(document.views().size(), 1u);
    const model::View& view = document.views().front();
    EXPECT_EQ(view.type, model::ViewType::SequenceDiagram);
    // The content is a variant, and get_if gives null when it holds another alternative, so the
    // pointer is checked before use.
    const auto* content = std::get_if<model::ViewContent>(&view.content);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->participants.size(), 1u);
    EXPECT_EQ(content->participants[0].id, "Alice");
}

TEST(AdoptReading, PlantumlDiagramNameOnlyForPlantumlTarget) {
    std::mt19937 random(1);
    model::CanonicalDocument document = new_reading_document({}, random);
    std::vector<ParseError> diagnostics;
    const std::string text = "@startuml Billing\nA -> B\n@enduml\n";
    AdoptionInput plantuml;
    plantuml.format = TargetTextFormat::PlantUml;
    // The order of the two calls matters. The first stores the name from the @startuml line; the
    // second, with the default target format, has to remove it again. Run on a fresh document, the
    // second call would show nothing about removal.
    adopt_reading(document, plantuml, text, diagnostics);
    EXPECT_EQ(model::find_property(document.views().front().properties, "plantuml_diagram_name"), "Billing");
    adopt_reading(document, AdoptionInput{}, text, diagnostics);
    EXPECT_FALSE(model::has_property(document.views().front().properties, "plantuml_diagram_name"));

    // A document without views is left as it is: no view is added to hold the name.
    model::CanonicalDocument no_view;
    adopt_reading(no_view, plantuml, text, diagnostics);
    EXPECT_TRUE(no_view.views().empty());
}

TEST(MapToDocumentLines, DropsIncludedLinesAndShiftsTheRest) {
    // Document: line 1 header, line 2 include (three lines), line 3 statement.
    PreparedSource source;
    // Both tables have one entry for each line of the expanded text. The first gives the document
    // line, counted from 1; the second gives -1 for the document's own text and 0 here for lines
    // of the included file.
    source.document_lines = {1, 2, 2, 2, 3};
    source.line_origins = {-1, 0, 0, 0, -1};
    const LineMap mapped = map_to_document_lines({{0, "head"}, {2, "inc"}, {4, "after"}, {9, "past"}}, source);
    EXPECT_EQ(mapped, (LineMap{{0, "head"}, {2, "after"}}));
}

TEST(IncludedLine, OnlyLinesInsideTheOriginTable) {
    const std::vector<int> origins{-1, 0, -1};
    struct Case {
        int line;
        bool included;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        EXPECT_EQ(is_included_line(c.line, origins), c.included) << c.line;
    }
}

TEST(GroupNameConflict, GroupAndElementSharingImportName) {
    model::CanonicalDocument document;
    model::View view;
    view.id = "v";
    // Puts the element into the document and lists its id in the view, as the search is given
    // both. A null import name leaves the property out altogether.
    auto add = [&](const char* id, const char* import_name, bool group) {
        model::Element e;
        e.id = id;
        if (import_name != nullptr) model::insert_or_assign_property(e.properties, "import_name", import_name);
        if (group) model::mark_as_group(e);
        document.add_element(e);
        view.element_ids.push_back(id);
    };
    add("a", "A", false);
    add("b", "B", false);
    // A group and a plain element that both lack an import name must not count as sharing an empty
    // one.
    add("c", nullptr, true);
    add("d", nullptr, false);
    EXPECT_FALSE(find_group_name_conflict(document, view));
    add("e", "B", false);
    EXPECT_FALSE(find_group_name_conflict(document, view)) << "two plain elements do not clash";
    // Now group f shares A with element a, and group g shares B with b and e. One name is returned
    // although two clash, and it is A.
    add("f", "A", true);
    add("g", "B", true);
    EXPECT_EQ(find_group_name_conflict(document, view), "A");
}

class ReadingWithIncludes : public ::testing::Test {
protected:
    // Must stay above reader: members are initialised in the order they are declared, and the
    // reader is made from the host.
    ReadingHost host = reading_test::host_with({
        {"docs/parts.mmd", "  X --> Y\n  Y --> Z\n"},
        {"docs/bad.mmd", "  X --> \n"},
        {"docs/dir.mmd", "%%{wrap}%%\n"},
    });
    diagram::parser::IncludeResolver reader = make_include_reader(host);
};

TEST_F(ReadingWithIncludes, IncludedStatementsJoinAndLinesMapBack) {
    const std::string text = "flowchart TD\n%% @include parts.mmd\nA --> B\n";
    // The include names parts.mmd, and the file found is docs/parts.mmd: the path is taken
    // relative to the folder of the including text.
    const PreparedSource source = prepare_reading_source(text, "docs/main.mmd", reader);
    ASSERT_TRUE(source.expanded);
    EXPECT_EQ(source.included_files, (std::vector<std::string>{"docs/parts.mmd"}));
    // The directive line stays, followed by the included lines.
    EXPECT_EQ(source.document_lines, (std::vector<int>{1, 2, 2, 2, 3}));
    EXPECT_EQ(source.line_origins, (std::vector<int>{-1, -1, 0, 0, -1}));

    const TextReading reading = read(text, "docs/main.mmd", reader);
    ASSERT_TRUE(reading.document);
    EXPECT_EQ(element_names(*reading.document), (std::vector<std::string>{"A", "B", "X", "Y", "Z"}));
    for (const auto& [line, name] : reading.element_lines) {
        EXPECT_TRUE(name == "A" || name == "B") << name << " on line " << line;
        EXPECT_EQ(line, 2);
    }
    EXPECT_TRUE(has_message(reading.diagnostics, "included file adds diagram content: docs/parts.mmd"));
}

// The line table of an expanded text views that text, so a copy of the
// source must hold one of its own copy.
TEST_F(ReadingWithIncludes, CopiedSourceKeepsLinesOfItsOwnText) {
    const std::string text = "flowchart TD\n%% @include parts.mmd\nA --> B\n";
    // Held in an optional so that the original can be destroyed before its copy and the moved
    // object are examined.
    std::optional<PreparedSource> original = prepare_reading_source(text, "docs/main.mmd", reader);
    ASSERT_TRUE(original->expanded);
    // Compares addresses, not characters: an equal text stored elsewhere would not do.
    EXPECT_EQ(original->lines.text().data(), original->text.data());
    const PreparedSource copy = *original;
    PreparedSource moved = std::move(*original);
    // From here on, a line table still viewing the original's text would point into a destroyed
    // string. A moved string may take over the old buffer or, when short, get a new one, so the
    // move has to give the right view in both cases.
    original.reset();
    // The cast gives both pointers the same type, without which the element type of the list could
    // not be deduced.
    for (const PreparedSource* source : {&copy, static_cast<const PreparedSource*>(&moved)}) {
        EXPECT_EQ(source->lines.text().data(), source->text.data());
        EXPECT_EQ(source->lines.line_count(), 5u);
        // line() counts from 1: the header, the directive, then the first included line.
        EXPECT_EQ(source->lines.line(3), "  X --> Y");
    }
}

TEST_F(ReadingWithIncludes, ErrorInIncludedFileLandsOnIncludeLine) {
    const TextReading reading = read("flowchart TD\nA --> B\n%% @include bad.mmd\n", "docs/main.mmd", reader);
    const auto it = std::find_if(reading.diagnostics.begin(), reading.diagnostics.end(),
                                 [](const ParseError& e) { return e.from_include != 0; });
    ASSERT_NE(it, reading.diagnostics.end());
    EXPECT_EQ(it->line, 3);
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(it->message.rfind("in docs/bad.mmd: ", 0), 0u) << it->message;
}

TEST_F(ReadingWithIncludes, DirectivesFromIncludedFilesLeaveTheView) {
    const TextReading reading =
        read("%%{nowrap}%%\nflowchart TD\n%% @include dir.mmd\nA --> B\n", "docs/main.mmd", reader);
    ASSERT_TRUE(reading.document);
    std::vector<std::string> texts;
    for (const auto& d : reading.document->views().front().raw_directives) texts.push_back(d.text);
    // The stored text lacks the leading percent signs but keeps the closing ones. The wrap
    // directive of the included file is absent, since writing it out with the view would copy it
    // into the document's own text.
    EXPECT_EQ(texts, (std::vector<std::string>{"{nowrap}%%"}));
    // A file with nothing but a directive adds no diagram content, unlike parts.mmd with its
    // statements.
    EXPECT_FALSE(has_message(reading.diagnostics, "included file adds diagram content: docs/dir.mmd"));
    // The counterpart: the same directive written in the document itself is kept, giving two. Its
    // absence above is therefore due to the include and not to the parser passing over such lines.
    const TextReading alone = read("%%{nowrap}%%\nflowchart TD\n%%{wrap}%%\nA --> B\n");
    ASSERT_TRUE(alone.document);
    EXPECT_EQ(alone.document->views().front().raw_directives.size(), texts.size() + 1);
}

TEST_F(ReadingWithIncludes, UnresolvedIncludeDiagnosticComesLast) {
    const std::string text = "flowchart TD\n%% @include ../../etc/passwd\nA --> B\n";
    const TextReading reading = read(text, "docs/main.mmd", reader);
    ASSERT_FALSE(reading.diagnostics.empty());
    // The path is repeated as it was written, and the entry stands at the end of the list, after
    // whatever the parser reported, though its line is near the top.
    EXPECT_EQ(reading.diagnostics.back().message, "cannot resolve include: ../../etc/passwd");
    EXPECT_EQ(reading.diagnostics.back().line, 2);
}

TEST_F(ReadingWithIncludes, WithoutReaderTextIsReadUnchanged) {
    const std::string text = "flowchart TD\n%% @include parts.mmd\nA --> B\n";
    const PreparedSource source = prepare_reading_source(text, "docs/main.mmd", kNoIncludes);
    EXPECT_FALSE(source.expanded);
    // An unexpanded source has no origin table, so an empty table means that no line is included.
    EXPECT_TRUE(source.line_origins.empty());
    const TextReading reading = read(text, "docs/main.mmd");
    ASSERT_TRUE(reading.document);
    // The directive begins with %%, which Mermaid reads as a comment, so the rest of the text
    // gives its two elements as usual.
    EXPECT_EQ(element_names(*reading.document), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ReadingWithIncludes, PlantumlPathUsesPlantumlIncludeLines) {
    const std::string text = "@startuml\n!include parts.mmd\n@enduml\n";
    // The ending is matched without regard to case. It selects the dialect, and with it the
    // include syntax: the same text under a .mmd path is left unexpanded, as !include is no
    // Mermaid include line.
    const PreparedSource source = prepare_reading_source(text, "docs/main.PUML", reader);
    EXPECT_TRUE(source.expanded);
    EXPECT_EQ(source.dialect, diagram::text::Dialect::plantuml);
    const PreparedSource as_mermaid = prepare_reading_source(text, "docs/main.mmd", reader);
    EXPECT_FALSE(as_mermaid.expanded);
}

TEST(CheckText, RepeatableAndDocumentFlag) {
    const std::string flow = "flowchart TD\nA --> B\n";
    const TextCheck first = check_text(flow, "a.mmd", kNoIncludes);
    const TextCheck second = check_text(flow, "a.mmd", kNoIncludes);
    EXPECT_TRUE(first.has_document);
    // The check takes no generator from its caller, so two checks of one text have to agree by
    // themselves.
    EXPECT_EQ(first.element_lines, second.element_lines);
    EXPECT_EQ(first.diagnostics.size(), second.diagnostics.size());

    // A readable chart still gives has_document false, so that flag does not say whether the text
    // had errors; the diagnostics do.
    const TextCheck gantt = check_text("gantt\ntitle T\nsection S\nTask :a1, 2024-01-01, 3d\n", "g.mmd", kNoIncludes);
    EXPECT_FALSE(gantt.has_document);
    EXPECT_TRUE(gantt.element_lines.empty());

    const TextCheck plantuml_gantt = check_text("@startgantt\n[T] lasts 2 days\n@endgantt\n", "g.puml", kNoIncludes);
    EXPECT_FALSE(plantuml_gantt.has_document);
    EXPECT_TRUE(plantuml_gantt.diagnostics.empty());

    const TextCheck pie = check_text("pie\n", "p.mmd", kNoIncludes);
    EXPECT_FALSE(pie.has_document);
    ASSERT_EQ(pie.diagnostics.size(), 1u);
    // The short form that returns diagnostics alone has to agree in number with the full check.
    EXPECT_EQ(text_diagnostics("pie\n", "p.mmd", kNoIncludes).size(), 1u);
    EXPECT_TRUE(check_text("", "p.mmd", kNoIncludes).diagnostics.empty());
}

// The reading entry and its checks give the same lines for LF, CR LF and a
// lone CR, includes and front matter included.
TEST_F(ReadingWithIncludes, LineEndsOfEveryKind) {
    // Gathers what could shift a line number: front matter, an include, a line that is no
    // statement and a second header further down.
    const std::string text =
        "---\ntitle: Flow\n---\nflowchart TD\n%% @include parts.mmd\nA --> B\nA B C\n"
        "erDiagram\n";
    // Flattens diagnostics, element lines and names into one string, so that a single comparison
    // covers the check and the reading together. The lines are sorted first, which keeps the order
    // of the map out of the result.
    auto dump = [&](const std::string& t) {
        std::string out;
        for (const ParseError& d : check_text(t, "docs/main.mmd", reader).diagnostics) {
            out += std::to_string(d.line) + " " + d.message + "|";
        }
        const TextReading reading = read(t, "docs/main.mmd", reader);
        std::vector<std::pair<int, std::string>> lines(reading.element_lines.begin(), reading.element_lines.end());
        std::sort(lines.begin(), lines.end());
        for (const auto& [line, name] : lines) out += std::to_string(line) + "=" + name + " ";
        if (reading.document) {
            for (const std::string& name : element_names(*reading.document)) out += name + ",";
        }
        return out;
    };
    const std::string want = dump(text);
    // Guards the comparisons below: if the include had not been read, equal strings would say
    // nothing about included lines.
    EXPECT_NE(want.find("X,Y,Z"), std::string::npos) << want;
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string t;
        // Replaces the line ends of the main text; the included file keeps its own LF, so mixed
        // ends occur as well.
        for (char c : text) t += c == '\n' ? std::string(end) : std::string(1, c);
        // The number shown on failure is the last character of the line end: 10 for LF and CR LF,
        // 13 for a lone CR.
        EXPECT_EQ(dump(t), want) << int(std::string_view(end).back());
    }
    const std::string gantt = "---\ntitle: G\n---\ngantt\nsection S\nnot a task\n";
    const std::string want_gantt = dump(gantt);
    // The unreadable line is the sixth, counting the three of the front matter. Finding it here
    // makes sure that the comparison below is about a real line number.
    EXPECT_NE(want_gantt.find("6 "), std::string::npos) << want_gantt;
    EXPECT_EQ(dump("---\rtitle: G\r---\rgantt\rsection S\rnot a task\r"), want_gantt);
}

}  // namespace
}  // namespace app
