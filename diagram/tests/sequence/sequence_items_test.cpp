/*
 * Checks the word tables for fragments, note positions and note shapes, and the trimming of a
 * note's participant list to what its position can use. Tables of rows drive both directions, from
 * value to word and back, and single checks then cover unknown words and codes outside the enums.
 * Some lookups answer an unknown word with nullopt, while others return a default that the caller
 * cannot tell from a match. PlantUML, Mermaid and the stored names each have their own vocabulary,
 * so a word valid in one may fail in another.
 */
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
    // The loop casts the row index to FragmentKind, so the rows must stay in enum order. The last
    // column is the word that opens a further section in Mermaid; PlantUML uses "else" for every
    // kind.
    const Row rows[] = {
        {"loop", "loop", "loop", "else"},         {"alt", "alt", "alt", "else"},
        {"opt", "opt", "opt", "else"},            {"par", "par", "par", "and"},
        {"par_over", "par", "par_over", "and"},   {"critical", "critical", "critical", "option"},
        {"break", "break", "break", "else"},      {"rect", "rect", "rect", "else"},
        {"group", "group", "group", "else"},      {"partition", "partition", "partition", "else"},
    };
    for (std::size_t code = 0; code < 10; ++code) {
        const Row& row = rows[code];
        const auto kind = static_cast<FragmentKind>(code);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fragment_kind_name(kind), row.name);
        EXPECT_EQ(fragment_kind_from_name(row.name), kind);
        EXPECT_EQ(fragment_plantuml_keyword(kind), row.plantuml);
        EXPECT_EQ(fragment_plantuml_branch_keyword(kind), "else");
        EXPECT_EQ(fragment_mermaid_keyword(kind), row.mermaid);
        EXPECT_EQ(fragment_mermaid_branch_keyword(kind), row.mermaid_section);
        EXPECT_EQ(fragment_kind_from_mermaid_keyword(row.mermaid), kind);
        // Both par and par_over are written as "par" in PlantUML, and that word reads back as par.
        // The kind par_over is therefore lost on this round trip, and only the word "par2" reads
        // as it.
        if (kind != FragmentKind::par_over) {
            EXPECT_EQ(fragment_kind_from_plantuml_keyword(row.plantuml), kind);
        }
    }
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("par2"), FragmentKind::par_over);
    // The stored name "par_over" is no PlantUML keyword, just as "par2" is no Mermaid one. Keyword
    // lookups are also exact in case, so "LOOP" gives nullopt.
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("par_over"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_plantuml_keyword("LOOP"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_mermaid_keyword("par2"), std::nullopt);
    EXPECT_EQ(fragment_kind_from_name("Loop"), FragmentKind::loop);
    // An empty name gives loop, the same default that an unknown code gets for its name.
    EXPECT_EQ(fragment_kind_from_name(""), FragmentKind::loop);
    EXPECT_EQ(fragment_kind_name(static_cast<FragmentKind>(10)), "loop");
}

TEST(SequenceItems, NotePositionWords) {
    struct Row {
        NotePosition position;
        const char* plantuml;
        const char* name;
        NoteArity arity;
    };
    const Row rows[] = {{NotePosition::left, "left", "left of", NoteArity::first},
                        {NotePosition::right, "right", "right of", NoteArity::first},
                        {NotePosition::over, "over", "over", NoteArity::all},
                        {NotePosition::across, "across", "across", NoteArity::none}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(note_position_plantuml_word(row.position), row.plantuml);
        EXPECT_EQ(note_position_mermaid_words(row.position), row.name);
        EXPECT_EQ(note_position_name(row.position), row.name);
        EXPECT_EQ(note_position_from_name(row.name), row.position);
        EXPECT_EQ(note_position_from_word(row.plantuml), row.position);
        EXPECT_EQ(note_position_arity(row.position), row.arity);
    }
    // Position words are matched without regard to case, unlike fragment keywords, but they must
    // be whole: "lef" gives nullopt.
    EXPECT_EQ(note_position_from_word("Over"), NotePosition::over);
    EXPECT_EQ(note_position_from_word("LEFT"), NotePosition::left);
    EXPECT_EQ(note_position_from_word("of"), std::nullopt);
    EXPECT_EQ(note_position_from_word("lef"), std::nullopt);
    // Stored names need the full "left of". The bare word matches nothing and falls back to right,
    // while an unknown code is named "left of", so the two defaults differ.
    EXPECT_EQ(note_position_from_name("left"), NotePosition::right);
    const auto out_of_range = static_cast<NotePosition>(7);
    EXPECT_EQ(note_position_arity(out_of_range), NoteArity::first);
    EXPECT_EQ(note_position_name(out_of_range), "left of");
}

TEST(SequenceItems, NoteShapeWords) {
    // An unknown shape has the keyword "note" and an empty name, and the empty name reads back as
    // note, so both routes end at the plain shape.
    const auto out_of_range = static_cast<NoteShape>(5);
    EXPECT_EQ(note_shape_keyword(NoteShape::hnote), "hnote");
    EXPECT_EQ(note_shape_name(NoteShape::rnote), "rounded");
    EXPECT_EQ(note_shape_keyword(out_of_range), "note");
    EXPECT_EQ(note_shape_name(out_of_range), "");
    // Shape keywords are exact in case, unlike position words, so "Hnote" becomes a plain note.
    EXPECT_EQ(note_shape_from_keyword("Hnote"), NoteShape::note);
    EXPECT_EQ(note_shape_from_keyword("rnote"), NoteShape::rnote);
    EXPECT_EQ(note_shape_from_name("hexagonal"), NoteShape::hnote);
    EXPECT_EQ(note_shape_from_name(""), NoteShape::note);
    // A part of the name "rounded" is not enough; the lookup falls back to note.
    EXPECT_EQ(note_shape_from_name("round"), NoteShape::note);
    ASSERT_EQ(note_keywords().size(), 3u);
    EXPECT_EQ(note_keywords()[1], "hnote");
}

TEST(SequenceItems, NoteNodeShape) {
    EXPECT_EQ(note_node_shape(NoteShape::hnote).outline, diagram::ShapeOutline::Hexagon);
    EXPECT_FLOAT_EQ(note_node_shape(NoteShape::hnote).ratio, 0.12f);
    for (const NoteShape shape : {NoteShape::note, NoteShape::rnote, static_cast<NoteShape>(9)}) {
        EXPECT_EQ(note_node_shape(shape).outline, diagram::ShapeOutline::Rectangle) << static_cast<int>(shape);
        // Unknown codes share the plain rectangle, whose ratio is exactly zero and can be compared
        // without a tolerance.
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
    // Left and right keep the first participant, over keeps all of them and across keeps none. The
    // unknown position 7 is treated as left, and an empty list stays empty where a first
    // participant is asked for.
    const Case cases[] = {
        {NotePosition::across, {"a", "b"}, {}},
        {NotePosition::left, three, {"a"}},
        {NotePosition::right, {}, {}},
        {NotePosition::over, three, three},
        {static_cast<NotePosition>(7), three, {"a"}},
    };
    SequenceModel model;
    for (const auto& c : cases) {
        NoteInfo note;
        note.position = c.position;
        note.participants = c.participants;
        model.notes.push_back(note);
    }
    // One call trims every note, so the notes must be in the same order as the cases for the index
    // comparison below.
    trim_note_participants(model);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.notes[i].participants, cases[i].kept);
    }
}

}  // namespace
