// A text read into its view and written back from the view keeps its
// comments and blank lines beside their statements and reads back to the
// same model.
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/bridge/view_trivia.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "diagram/mermaid/flowchart_writer.hpp"
#include "model/bridge/er_bridge.hpp"
#include "model/bridge/flowchart_document_builder.hpp"
#include "model/dumps/document_dump.hpp"

namespace app {
namespace {

// The seed is fixed, so each call draws from the same random sequence and two readings can be
// compared. The path goes in twice: as the source of the text and as document_path.
TextReading read(const std::string& text, const std::string& path = "doc.mmd") {
    std::mt19937 random(7);
    ReadingOptions options;
    options.preferred_name = "Doc";
    options.document_path = path;
    return read_and_adopt_text(text, path, options, random, {});
}

// The text of the document's view, written with the view's trivia.
std::string write_back(const TextReading& reading) {
    // Callers check document first, since an empty optional must not be dereferenced; front()
    // below also needs at least one view.
    const model::CanonicalDocument& document = *reading.document;
    const model::ResolvedView view = model::resolve_view(document, document.views().front().id, {});
    // The trivia is used twice, first by the writer that lays out the statements and then by the
    // renderer that makes the text.
    const diagram::text::Trivia trivia = bridge::trivia_of_view(view);
    const diagram::text::TextDocument written =
        reading.kind == diagram::DiagramType::Er
            ? diagram::erdiag::build_mermaid_er_text(model_bridge::view_to_er_state(view), trivia)
            : diagram::mermaid::write_flowchart_text(model_bridge::view_to_flowchart_document(view), trivia);
    return diagram::text::render_document_text(written, diagram::text::dialect_profile(diagram::text::Dialect::mermaid),
                                               trivia)
        .text;
}

// Describes the model behind the first view as lines, so two readings can be compared by content
// instead of by spelling.
diagram::text::SemanticLines dump(const TextReading& reading) {
    return diagram::text::document_semantic_lines(*reading.document, reading.document->views().front().id);
}

struct RoundTrip {
    const char* name;
    const char* text;
    // The writer keeps the statement order (the ER writer puts entity
    // blocks after the relationships).
    bool same_text = true;
};

// Each comment line with the line after it, and the number of blank lines.
std::vector<std::string> comment_pairs(const std::string& text) {
    const std::vector<std::string> lines = source_lines(diagram::parser::LineIndex(text));
    std::vector<std::string> out;
    int blanks = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only a line with no characters counts as blank; one holding spaces does not.
        if (lines[i].empty()) ++blanks;
        // A pair such as "%% second|B ||--|{ C : holds", each half with its indentation, shows
        // that a comment is still beside its statement. A comment on the very last line has no
        // successor and is left out.
        if (lines[i].find("%%") != std::string::npos && i + 1 < lines.size()) out.push_back(lines[i] + "|" + lines[i + 1]);
    }
    // Sorting makes the result independent of statement order, which the ER writer changes; the
    // blank count is added afterwards so that it stays last.
    std::sort(out.begin(), out.end());
    out.push_back("blank lines " + std::to_string(blanks));
    return out;
}

class WrittenBack : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WrittenBack, KeepsKeptLinesAndTheModel) {
    const std::string text = GetParam().text;
    const TextReading first = read(text);
    ASSERT_TRUE(first.document.has_value());
    // The sample texts are expected to read without a single diagnostic, so each one is a failure
    // and is printed with its line.
    for (const auto& e : first.diagnostics) ADD_FAILURE() << e.line << ": " << e.message;
    const std::string written = write_back(first);
    if (GetParam().same_text) {
        EXPECT_EQ(written, text);
    }
    // Checked whatever same_text says, since it must hold even where blocks have moved and the
    // texts cannot be equal.
    EXPECT_EQ(comment_pairs(written), comment_pairs(text)) << written;

    const TextReading second = read(written);
    ASSERT_TRUE(second.document.has_value());
    EXPECT_EQ(diagram::text::diff_semantic_lines(dump(first), dump(second)), "");
    // The second write must reproduce the first. This holds the reordered ER case to a stable text
    // too: after one pass the entity block is in its final place.
    EXPECT_EQ(write_back(second), written);
}

// Cases that leave out the third value keep same_text true; only Er, whose source has the entity
// block before the relationship, turns it off.
INSTANTIATE_TEST_SUITE_P(
    Mermaid, WrittenBack,
    ::testing::Values(
        RoundTrip{"CommentsBeforeEdges",
                  "flowchart TD\n"
                  "    %% the start\n"
                  "    A[Start] --> B[End]\n"
                  "\n"
                  "    %% back again\n"
                  "    B --> A\n"},
        RoundTrip{"Subgraphs",
                  "flowchart LR\n"
                  "    %% the outer box\n"
                  "    subgraph outer [Outer]\n"
                  "        %% inside\n"
                  "        a --> b\n"
                  "    end\n"
                  "\n"
                  "    %% leaving\n"
                  "    b --> c\n"},
        RoundTrip{"Styles",
                  "flowchart TD\n"
                  "    A --> B\n"
                  "\n"
                  "    %% the accent\n"
                  "    classDef hot fill:#ff0000\n"
                  "    %% on A\n"
                  "    class A hot\n"
                  "    %% B stands out\n"
                  "    style B stroke:#00ff00\n"},
        RoundTrip{"LinkStyles",
                  "flowchart TD\n"
                  "    A --> B\n"
                  "    B --> C\n"
                  "\n"
                  "    %% the second edge in blue\n"
                  "    linkStyle 1 stroke:#0000ff\n"},
        RoundTrip{"ErRelationships",
                  "erDiagram\n"
                  "    %% first\n"
                  "    A ||--o{ B : has\n"
                  "\n"
                  "    %% second\n"
                  "    B ||--|{ C : holds\n"},
        RoundTrip{"Er",
                  "erDiagram\n"
                  "    %% people\n"
                  "    CUSTOMER {\n"
                  "        string name\n"
                  "    }\n"
                  "\n"
                  "    %% who orders\n"
                  "    CUSTOMER ||--o{ ORDER : places\n",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdoptReading, KeysRelationshipsByModelId) {
    const TextReading reading = read("flowchart TD\n    %% first edge\n    A --> B\n    B --> C\n");
    ASSERT_TRUE(reading.document.has_value());
    const model::View& view = reading.document->views().front();
    ASSERT_EQ(view.relationship_ids.size(), 2u);
    ASSERT_FALSE(view.trivia.empty());
    const model::ViewTrivia& comment = view.trivia.front();
    // The text is kept without its %% marks and indentation, and the anchor names the relationship
    // by its model id, so it does not depend on a line number.
    EXPECT_EQ(comment.text, "first edge");
    EXPECT_EQ(comment.anchor.target, model::TriviaTarget::relation);
    EXPECT_EQ(comment.anchor.owner, view.relationship_ids.front());
}

TEST(AdoptReading, ReportsLinesItDropsAndRefusedDrilldowns) {
    // Both targets are resolved against /project/docs, the folder of the document. b.md becomes
    // /project/docs/b.md, while ../../secret.md would climb to /secret.md, so its entry is dropped
    // and one drill-down is left.
    const TextReading reading = read(
        "flowchart TD\n    %% @drilldown A -> ../../secret.md\n    %% @drilldown B -> b.md\n    A --> B\n",
        "/project/docs/main.mmd");
    ASSERT_TRUE(reading.document.has_value());
    const model::View& view = reading.document->views().front();
    ASSERT_EQ(view.drilldowns.size(), 1u);
    EXPECT_EQ(view.drilldowns[0].target, "/project/docs/b.md");
    const auto refused = std::find_if(reading.diagnostics.begin(), reading.diagnostics.end(), [](const auto& e) {
        return e.message.find("drill-down target of 'A'") != std::string::npos;
    });
    ASSERT_NE(refused, reading.diagnostics.end());
    EXPECT_EQ(refused->line, 2);
}

}  // namespace
}  // namespace app
