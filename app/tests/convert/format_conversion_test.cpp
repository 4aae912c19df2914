/*
 * Checks conversion in both directions between diagram text and canonical YAML, together with the
 * path helpers around it. Both directions answer with the same result type, whose ok flag tells
 * whether the text and output path or the error are to be read. The tests for the YAML direction
 * make their input with the text direction, so a break there shows up in both.
 */
#include "app/convert/format_conversion.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/canonical_yaml.hpp"

namespace app {
namespace {

using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Flattens a result for failure messages: a head line with the output path or the error, then one
// line for each diagnostic, with its line number, E or W, kind and message. Any severity other
// than Error is shown as W.
std::string summary(const FormatConversion& c) {
    std::string out = c.ok ? "ok " + c.output_path + "\n" : "error: " + c.error + "\n";
    for (const auto& d : c.diagnostics) {
        out += std::to_string(d.line) + " " + (d.severity == Severity::Error ? "E " : "W ") +
               std::string(diagram::parser::parse_error_kind_name(d.kind)) + " " + d.message + "\n";
    }
    return out;
}

TEST(ConversionPaths, ExtensionsKindsAndFreeNames) {
    struct Replaced {
        std::string path, expected;
    };
    for (const Replaced& c : {Replaced{"docs/a.b/c", "docs/a.b/c.yaml"}, Replaced{"x", "x.yaml"},
                              Replaced{"docs/flow.mmd", "docs/flow.yaml"},
                              // A leading dot names the file; it starts no extension.
                              Replaced{"dir/.hidden", "dir/.hidden.yaml"}, Replaced{".env", ".env.yaml"}}) {
        EXPECT_EQ(replace_extension(c.path, ".yaml"), c.expected) << c.path;
    }

    struct Kind {
        std::string path;
        ConvertSourceKind kind;
    };
    // The case of the extension is ignored, and only the last path component counts: the .yaml in
    // dir.yaml/file belongs to a folder, so that file has no kind.
    for (const Kind& c : {Kind{"A.PUML", ConvertSourceKind::diagram_text}, Kind{"a.wsd", ConvertSourceKind::diagram_text},
                          Kind{"a.Mmd", ConvertSourceKind::diagram_text}, Kind{"a.yml", ConvertSourceKind::canonical_yaml},
                          Kind{"dir.yaml/file", ConvertSourceKind::none}, Kind{"a.md", ConvertSourceKind::none},
                          Kind{"a.mermaid", ConvertSourceKind::none}, Kind{"noext", ConvertSourceKind::none}}) {
        EXPECT_EQ(convert_source_kind(c.path), c.kind) << c.path;
    }

    struct Stem {
        std::string path, stem;
    };
    // Only the last dot splits, so a.b.c gives a.b. A leading dot doesn't split, .. stays whole,
    // and a path ending in a slash has an empty stem.
    for (const Stem& c : {Stem{"docs/flow.mmd", "flow"}, Stem{"flow", "flow"}, Stem{"a/.env", ".env"},
                          Stem{"a/..", ".."}, Stem{"dir/", ""}, Stem{"a.b.c", "a.b"}}) {
        EXPECT_EQ(path_stem(c.path), c.stem) << c.path;
    }

    std::set<std::string> taken = {"notes.mmd", "notes-1.mmd", ".env", "a/b.c/notes"};
    const auto is_taken = [&](const std::string& name) { return taken.count(name) > 0; };
    EXPECT_EQ(unique_file_name("free.mmd", is_taken), "free.mmd");
    // The number goes before the extension and counts up from 1 until a name is free: notes.mmd
    // and notes-1.mmd are taken, so 2 is next. Names without an extension, such as .env, get it at
    // the end.
    EXPECT_EQ(unique_file_name("notes.mmd", is_taken), "notes-2.mmd");
    EXPECT_EQ(unique_file_name(".env", is_taken), ".env-1");
    EXPECT_EQ(unique_file_name("a/b.c/notes", is_taken), "a/b.c/notes-1");
    EXPECT_THROW(unique_file_name("x", {}), std::bad_function_call);
}

TEST(ConvertTextToCanonical, ReadsTheTextIntoAViewNamedAfterTheFile) {
    std::mt19937 rng(1);
    const FormatConversion c = convert_text_to_canonical("docs/flow.mmd", "flowchart TD\n    A --> B\n", rng);
    ASSERT_TRUE(c.ok) << summary(c);
    EXPECT_EQ(c.output_path, "docs/flow.yaml");
    EXPECT_TRUE(c.error.empty());
    // Reading the YAML back checks what it holds, so the test doesn't depend on its layout or on
    // generated ids.
    const model::CanonicalReadResult back = model::read_canonical_yaml(c.text);
    ASSERT_TRUE(back.ok) << back.error;
    ASSERT_EQ(back.document.views().size(), 1u);
    EXPECT_EQ(back.document.views().front().name, "flow");
    EXPECT_EQ(back.document.elements().size(), 2u);
}

TEST(ConvertTextToCanonical, Failures) {
    struct Case {
        const char* name;
        std::string path, text, error;
        std::size_t diagnostics;
    };
    // The plan.md case shows that the text is enough to recognize the diagram type, even when the
    // path has no source kind of its own.
    for (const Case& c : {
             Case{"gantt", "plan.mmd", "gantt\n    section S\n    T :a, 2024-01-01, 1d\n",
                  "Gantt diagrams have no canonical view type.", 1},
             Case{"gantt in markdown path", "plan.md", "gantt\n    section S\n", "Gantt diagrams have no canonical view type.", 1},
             Case{"plantuml gantt", "plan.puml", "@startgantt\n[T] lasts 1 day\n@endgantt\n",
                  "Gantt diagrams have no canonical view type.", 1},
             Case{"empty", "a.mmd", "", "diagram could not be parsed", 1},
             Case{"error", "a.mmd", "flowchart TD\n    A -->\n", "expected node identifier after arrow", 1},
         }) {
        std::mt19937 rng(1);
        const FormatConversion r = convert_text_to_canonical(c.path, c.text, rng);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        ASSERT_EQ(r.diagnostics.size(), c.diagnostics) << c.name << "\n" << summary(r);
        // Empty text yields a diagnostic too. Calling back() is valid because the count was
        // asserted first.
        EXPECT_EQ(r.diagnostics.back().severity, Severity::Error) << c.name;
        EXPECT_TRUE(r.text.empty());
        EXPECT_TRUE(r.output_path.empty());
    }
}

TEST(ConvertTextToCanonical, KeepsOnlyLossWarnings) {
    std::mt19937 rng(1);
    // The unread style is kept verbatim in a flowchart; the ER junk line is lost.
    const FormatConversion flow = convert_text_to_canonical("a.mmd", "flowchart TD\n    A --> B\n    style\n", rng);
    ASSERT_TRUE(flow.ok) << summary(flow);
    EXPECT_TRUE(flow.diagnostics.empty()) << summary(flow);

    const FormatConversion er = convert_text_to_canonical("a.mmd", "erDiagram\n    A ||--o{ B : has\n    junk here\n", rng);
    ASSERT_TRUE(er.ok) << summary(er);
    ASSERT_EQ(er.diagnostics.size(), 1u) << summary(er);
    EXPECT_EQ(er.diagnostics[0].line, 3);
    EXPECT_EQ(er.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
}

// Makes YAML input for the tests below from a fixed seed. The check is an EXPECT because ASSERT
// can't be used in a function that returns a value, so after a failure the caller goes on with
// whatever text there is.
std::string canonical_yaml(const std::string& text, const std::string& path = "a.mmd") {
    std::mt19937 rng(3);
    FormatConversion c = convert_text_to_canonical(path, text, rng);
    EXPECT_TRUE(c.ok) << summary(c);
    return c.text;
}

TEST(ConvertCanonicalToText, PrintsTheFirstViewAndReadsItBack) {
    const std::string yaml = canonical_yaml("flowchart TD\n    A --> B\n");
    const FormatConversion c = convert_canonical_to_text("docs/a.yaml", yaml, diagram::text::Dialect::mermaid, {});
    ASSERT_TRUE(c.ok) << summary(c);
    EXPECT_EQ(c.text, "flowchart TD\n    A --> B\n");
    EXPECT_EQ(c.output_path, "docs/a.mmd");
    EXPECT_TRUE(c.diagnostics.empty()) << summary(c);

    // The failure comes from pairing an ER view with PlantUML, so it is an error and not a loss
    // warning.
    const FormatConversion er = convert_canonical_to_text("e.yaml", canonical_yaml("erDiagram\n    A ||--o{ B : has\n"),
                                                            diagram::text::Dialect::plantuml, {});
    EXPECT_FALSE(er.ok);
    EXPECT_EQ(er.error, "an ER diagram has no PlantUML text");
}

TEST(ConvertCanonicalToText, LossWarningsComeFirst) {
    model::CanonicalReadResult read = model::read_canonical_yaml(canonical_yaml("flowchart TD\n    A --> B\n"));
    ASSERT_TRUE(read.ok);
    model::View& view = read.document.mutable_views().front();
    // The view was read from Mermaid text; this property is what makes it count as a PlantUML view
    // and leads to the first warning.
    model::insert_or_assign_property(view.properties, "puml_subtype", "activity");
    model::NodeLayout node;
    node.x = 1;
    node.y = 2;
    node.w = 30;
    node.h = 20;
    node.has_position = true;
    node.origin = model::GeometryOrigin::Stored;
    // The position has to be in the document before it is written, because the conversion sees
    // only the YAML. It is what the second warning reports as lost.
    view.layout.nodes.emplace(view.element_ids.front(), node);
    const std::string yaml = model::write_canonical_yaml(read.document).text;
    ASSERT_FALSE(yaml.empty());

    const FormatConversion c = convert_canonical_to_text("a.yaml", yaml, diagram::text::Dialect::mermaid, {});
    ASSERT_TRUE(c.ok) << summary(c);
    ASSERT_GE(c.diagnostics.size(), 2u) << summary(c);
    EXPECT_EQ(c.diagnostics[0].message, "This PlantUML view is represented as a Mermaid flowchart.");
    EXPECT_EQ(c.diagnostics[1].message.size(), 106u);
    EXPECT_TRUE(c.diagnostics[1].message.starts_with("Persistent layout will be lost")) << summary(c);
}

TEST(ConvertCanonicalToText, Failures) {
    const std::string yaml = canonical_yaml("flowchart TD\n    A --> B\n");
    model::CanonicalReadResult read = model::read_canonical_yaml(yaml);
    ASSERT_TRUE(read.ok);
    model::CanonicalDocument dangling = read.document;
    // No element has this id. The writer still puts it out, so the error comes from the conversion
    // to text, which names the id.
    dangling.mutable_views().front().element_ids.push_back("ghost");

    struct Case {
        std::string yaml, error;
    };
    // The first input is broken YAML, an unclosed list; the second is valid YAML but no canonical
    // document. Their expected error is left blank, which asks only for some message.
    for (const Case& c : {Case{"a: [1", ""}, Case{"a: 1\n", ""},
                          Case{model::write_canonical_yaml(dangling).text, "Cannot export unresolved element: ghost"}}) {
        const FormatConversion r = convert_canonical_to_text("a.yaml", c.yaml, diagram::text::Dialect::mermaid, {});
        EXPECT_FALSE(r.ok) << c.yaml;
        if (c.error.empty()) {
            EXPECT_FALSE(r.error.empty());
        } else {
            EXPECT_EQ(r.error, c.error);
        }
        // Failures in the text direction also leave a diagnostic; these are told in the error
        // alone.
        EXPECT_TRUE(r.diagnostics.empty()) << summary(r);
    }
}

}  // namespace
}  // namespace app
