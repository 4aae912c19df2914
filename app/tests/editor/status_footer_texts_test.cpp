/*
 * Checks the short texts of the status footer, each helper by itself and then all six together
 * from one input. The helpers turn a path and diagram kind, a caret offset and a sync state into
 * text, and answer with an empty string when there is nothing to show.
 */
#include "app/editor/status_footer_texts.hpp"

#include <gtest/gtest.h>

#include "diagram/diagram_type.hpp"

namespace app {
namespace {

using diagram::DiagramType;

// The footer takes the kind as a byte, not as the enum.
std::uint8_t kind(DiagramType type) { return static_cast<std::uint8_t>(type); }

TEST(NotationLabel, PathAndKind) {
    struct Case {
        const char* path;
        DiagramType type;
        const char* label;
    };
    // PlantUML extensions match in any letter case, but "a.MMD" and "NOTES.MD" give nothing.
    // Markdown leaves the kind out. A bare ".md" or a dot in a folder name is no extension.
    // DiagramType::Unknown drops the second part, while the value 200 is spelled out as "Unknown".
    const Case cases[] = {
        {"", DiagramType::Flowchart, ""},
        {"a.mmd", DiagramType::Flowchart, "Mermaid \xC2\xB7 Flowchart"},
        {"a.mermaid", DiagramType::Unknown, "Mermaid"},
        {"s.puml", DiagramType::PlantumlSequence, "PlantUML \xC2\xB7 Sequence"},
        {"s.PUML", DiagramType::Unknown, "PlantUML"},
        {"s.Wsd", DiagramType::PlantumlUnknown, "PlantUML"},  // the kind's name is the notation
        {"c.plantuml", DiagramType::PlantumlC4Context, "PlantUML \xC2\xB7 C4Context"},
        {"m.yaml", DiagramType::Unknown, "YAML"},
        {"m.yml", DiagramType::C4Context, "YAML \xC2\xB7 C4Context"},
        {"notes.md", DiagramType::Flowchart, "Markdown"},
        {"NOTES.MD", DiagramType::Flowchart, ""},
        {".md", DiagramType::Unknown, ""},
        {"a.txt", DiagramType::Flowchart, ""},
        {"dir.mmd/file", DiagramType::Flowchart, ""},
        {"a.MMD", DiagramType::Flowchart, ""},
        {"a.mmd", static_cast<DiagramType>(200), "Mermaid \xC2\xB7 Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(notation_label(c.path, kind(c.type)), c.label) << c.path;
}

TEST(LineColumn, CountsLinesAndCharacters) {
    struct Case {
        const char* text;
        std::uint64_t offset;
        LineColumn at;
    };
    // Offsets count bytes, and lines and columns start at 1. In the three-line case the last line
    // begins at byte 6, so offset 10 is column 10 - 6 + 1 = 5. The accented letter takes two bytes
    // but only one column.
    const Case cases[] = {
        {"", 0, {1, 1}},
        {"abc", 0, {1, 1}},
        {"\xC3\xA9x", 2, {1, 2}},  // after "é"
        {"ab\ncd\nefgh", 10, {3, 5}},
        {"ab\n", 3, {2, 1}},
        {"ab", 99, {1, 3}},  // beyond the end: at the end
    };
    for (const Case& c : cases) EXPECT_EQ(line_column_at(c.offset, c.text), c.at) << c.text << " @" << c.offset;
}

TEST(SyncText, StatesAndSynced) {
    EXPECT_EQ(sync_status_text(0, false), "");
    EXPECT_EQ(sync_status_text(0, true), "Synced");
    // The second argument matters only in state 0; here it is true and the text still says "Not
    // synced".
    EXPECT_EQ(sync_status_text(1, true), "Not synced");
    EXPECT_EQ(sync_status_text(2, false), "Syncing\xE2\x80\xA6");
    // A state without a name gives an empty label.
    EXPECT_EQ(sync_state_label(7), "");
}

TEST(StatusFooterTexts, AllSixFromOneInput) {
    DocumentStatus status;
    status.diagnostics.push_back({3, 0, "bad", diagram::parser::Severity::Error, 3, diagram::parser::ParseErrorKind::Syntax, 0});
    StatusFooterInput input;
    input.selected_count = 2;
    input.edge_selected = 1;
    input.document_label = "flow.mmd";
    input.sync_state = 2;
    input.diagnostics = &status;
    input.path = "/p/flow.mmd";
    input.diagram_kind = kind(DiagramType::Flowchart);
    input.caret_line = 3;
    input.caret_column = 5;
    input.has_caret = true;
    const StatusFooterTexts texts = status_footer_texts(input);
    // Two selected items take precedence over the selected edge, which is named only when the
    // count is 0, as in the next input.
    EXPECT_EQ(texts, (StatusFooterTexts{"2 selected", "flow.mmd", "Syncing\xE2\x80\xA6", "1 error",
                                        "Mermaid \xC2\xB7 Flowchart", "Ln 3, Col 5"}));

    // Has no path, diagnostics or caret, so every text but the selection stays empty.
    StatusFooterInput quiet;
    quiet.edge_selected = 1;
    EXPECT_EQ(status_footer_texts(quiet), (StatusFooterTexts{"1 edge", "", "", "", "", ""}));
    EXPECT_EQ(status_footer_texts(StatusFooterInput{}), StatusFooterTexts{});
}

}  // namespace
}  // namespace app
