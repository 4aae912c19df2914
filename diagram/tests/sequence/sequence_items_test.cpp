#include "diagram/sequence/sequence_items.hpp"
#include "diagram/sequence/sequence_model.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;

TEST(SequenceItems, FragmentWords) {
    struct Row {
        const char* name;
        const char* plantuml;
        const char* mermaid;
        const char* mermaid_section;
    };
    const Row rows[] = {
        {"loop", "loop", "loop", "else"},         {"alt", "alt", "alt", "else"},
        {"opt", "opt", "opt", "else"},            {"par", "par", "par", "and"},
        {"par_over", "par", "par_over", "and"},   {"critical", "critical", "critical", "option"},
        {"break", "break", "break", "else"},      {"rect", "rect", "rect", "else"},
        {"group", "group", "group", "else"},      {"partition", "partition", "partition", "else"},
    };
    for (FragmentKind kind = 0; kind < 10; ++kind) {
        const Row& row = rows[kind];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fragment_kind_name(kind), row.name);
        EXPECT_EQ(fragment_kind_from_name(row.name), kind);
        EXPECT_EQ(fragment_plantuml_keyword(kind), row.plantuml);
        EXPECT_EQ(fragment_plantuml_branch_keyword(kind), "else");
        EXPECT_EQ(fragment_mermaid_keyword(kind), row.mermaid);
        EXPECT_EQ(fragment_mermaid_branch_keyword(kind), row.mermaid_section);
        EXPECT_EQ(fragment_kind_from_mermaid_keyword(row.mermaid), kind);
        if (kind != 4) {
            EXPECT_EQ(fragment_kind_from_plantuml_keyword(row.plantuml), kind);
        }
    }
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("par2"), 4u);
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("par_over"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("LOOP"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_mermaid_keyword("par2"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_name("Loop"), 0u);
    EXPECT_EQ(fragment_kind_from_name(""), 0u);
    EXPECT_EQ(fragment_kind_name(10), "loop");
}

TEST(SequenceItems, NotePositionWords) {
    struct Row {
        const char* plantuml;
        const char* name;
        std::uint8_t arity;
    };
    const Row rows[] = {{"left", "left of", 1}, {"right", "right of", 1}, {"over", "over", 2}, {"across", "across", 0}};
    for (NotePosition position = 0; position < 4; ++position) {
        SCOPED_TRACE(rows[position].name);
        EXPECT_EQ(note_position_plantuml_word(position), rows[position].plantuml);
        EXPECT_EQ(note_position_mermaid_words(position), rows[position].name);
        EXPECT_EQ(note_position_name(position), rows[position].name);
        EXPECT_EQ(note_position_from_name(rows[position].name), position);
        EXPECT_EQ(note_position_from_word(rows[position].plantuml), position);
        EXPECT_EQ(note_position_arity(position), rows[position].arity);
    }
    EXPECT_EQ(note_position_from_word("Over"), 2u);
    EXPECT_EQ(note_position_from_word("LEFT"), 0u);
    EXPECT_EQ(note_position_from_word("of"), std::nullopt);
    EXPECT_EQ(note_position_from_word("lef"), std::nullopt);
    EXPECT_EQ(note_position_from_name("left"), 1u);
    EXPECT_EQ(note_position_arity(7), 1);
    EXPECT_EQ(note_position_name(7), "left of");
}

TEST(SequenceItems, NoteShapeWords) {
    EXPECT_EQ(note_shape_keyword(1), "hnote");
    EXPECT_EQ(note_shape_name(2), "rounded");
    EXPECT_EQ(note_shape_keyword(5), "note");
    EXPECT_EQ(note_shape_name(5), "");
    EXPECT_EQ(note_shape_from_keyword("Hnote"), 0u);
    EXPECT_EQ(note_shape_from_keyword("rnote"), 2u);
    EXPECT_EQ(note_shape_from_name("hexagonal"), 1u);
    EXPECT_EQ(note_shape_from_name(""), 0u);
    EXPECT_EQ(note_shape_from_name("round"), 0u);
    ASSERT_EQ(note_keywords().size(), 3u);
    EXPECT_EQ(note_keywords()[1], "hnote");
}

TEST(SequenceItems, NoteNodeShape) {
    EXPECT_EQ(note_node_shape(1).outline, diagram::ShapeOutline::Hexagon);
    EXPECT_FLOAT_EQ(note_node_shape(1).ratio, 0.12f);
    for (const NoteShape shape : {0u, 2u, 9u}) {
        EXPECT_EQ(note_node_shape(shape).outline, diagram::ShapeOutline::Rectangle) << shape;
        EXPECT_EQ(note_node_shape(shape).ratio, 0.0f);
    }
}

TEST(SequenceItems, TrimNoteParticipants) {
    struct Case {
        NotePosition position;
        std::vector<std::string> participants;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> three{"a", "b", "c"};
    const Case cases[] = {
        {3, {"a", "b"}, {}},
        {0, three, {"a"}},
        {1, {}, {}},
        {2, three, three},
        {7, three, {"a"}},
    };
    SequenceModel model;
    for (const auto& c : cases) {
        NoteInfo note;
        note.position = c.position;
        note.participants = c.participants;
        model.notes.push_back(note);
    }
    trim_note_participants(model);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.notes[i].participants, cases[i].kept);
    }
}

}  // namespace
