/*
 * Pins the word lists and small text predicates of sequence diagrams. Enum values are turned into
 * their words and the words back into values, so the two directions cannot drift apart. Numbers
 * cast to an enum outside its table check which fallback a lookup gives. The tests build no shared
 * state and can run in any order.
 */
#include "diagram/sequence/sequence_vocabulary.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;

TEST(SequenceVocabulary, ParticipantKindTable) {
    struct Row {
        ParticipantKind kind;
        const char* keyword;
        const char* type_name;
    };
    const Row rows[] = {{ParticipantKind::participant, "participant", "service"},
                        {ParticipantKind::actor, "actor", "actor"},
                        {ParticipantKind::boundary, "boundary", "boundary"},
                        {ParticipantKind::control, "control", "control"},
                        {ParticipantKind::entity, "entity", "entity"},
                        {ParticipantKind::database, "database", "database"},
                        {ParticipantKind::collections, "collections", "collections"},
                        {ParticipantKind::queue, "queue", "queue"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        EXPECT_EQ(participant_keyword(row.kind), row.keyword);
        EXPECT_EQ(participant_type_name(row.kind), row.type_name);
        EXPECT_EQ(participant_kind_from_word(row.keyword), row.kind);
        // The type name "service" is no keyword; it reaches ParticipantKind::participant through
        // the fallback for unknown words. In the other rows both words are the same.
        EXPECT_EQ(participant_kind_from_word(row.type_name), row.kind);
        EXPECT_TRUE(is_participant_keyword(row.keyword));
    }
    // Numbers outside the table must give the words of a plain participant, so the lookups need a
    // default.
    EXPECT_EQ(participant_keyword(static_cast<ParticipantKind>(8)), "participant");
    EXPECT_EQ(participant_type_name(static_cast<ParticipantKind>(200)), "service");
}

TEST(SequenceVocabulary, WordsAreExactBytes) {
    for (const char* word : {"service", "Actor", " actor", "actor ", "", "QUEUE"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(is_participant_keyword(word));
        // An unknown word and "participant" give the same kind. A caller that must tell them apart
        // has to ask is_participant_keyword.
        EXPECT_EQ(participant_kind_from_word(word), ParticipantKind::participant);
    }
    EXPECT_TRUE(is_reserved_word("off"));
    EXPECT_TRUE(is_reserved_word("autonumber"));
    EXPECT_TRUE(is_reserved_word("par_over"));
    EXPECT_FALSE(is_reserved_word("Off"));
    EXPECT_FALSE(is_reserved_word("Autonumber"));
    EXPECT_FALSE(is_reserved_word(""));
    // The count and both ends pin the list, so adding a word means changing this number. ASSERT
    // stops the test before front() and back() could touch an empty list.
    ASSERT_EQ(reserved_words().size(), 29u);
    EXPECT_EQ(reserved_words().front(), "sequenceDiagram");
    EXPECT_EQ(reserved_words().back(), "off");
}

TEST(SequenceVocabulary, MetadataAndAutonumberWords) {
    // The index is cast to the enum, so the words must stand in the numeric order of the
    // enumerators.
    const char* metadata[] = {"link", "links", "properties", "details"};
    for (std::uint32_t row = 0; row < 4; ++row) {
        const auto kind = static_cast<ParticipantMetadataKind>(row);
        EXPECT_EQ(metadata_keyword(kind), metadata[row]);
        EXPECT_EQ(metadata_kind_from_keyword(metadata[row]), kind);
    }
    EXPECT_EQ(metadata_kind_from_keyword("properties"), ParticipantMetadataKind::properties);
    // One past the last kind gives an empty word here, not a default kind's word as for
    // participants.
    EXPECT_EQ(metadata_keyword(static_cast<ParticipantMetadataKind>(4)), "");
    EXPECT_EQ(metadata_kind_from_keyword("Link"), std::nullopt);
    EXPECT_EQ(metadata_kind_from_keyword(""), std::nullopt);

    const char* autonumber[] = {"start", "stop", "off", "resume", "increment"};
    for (std::uint32_t row = 0; row < 5; ++row) {
        const auto kind = static_cast<AutonumberKind>(row);
        EXPECT_EQ(autonumber_kind_word(kind), autonumber[row]);
        EXPECT_EQ(autonumber_kind_from_word(autonumber[row]), kind);
    }
    EXPECT_EQ(autonumber_kind_from_word("resume"), AutonumberKind::resume);
    EXPECT_EQ(autonumber_kind_from_word("Start"), std::nullopt);
}

TEST(SequenceVocabulary, ParseSequenceInt) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The whole text must be a number with at most a leading minus. 2147483648 is one above the
    // 32-bit maximum and must give no value instead of wrapping; 4294967296 would wrap to 0.
    const Case cases[] = {
        {"10", 10},           {"-3", -3},          {"-", std::nullopt},
        {"", std::nullopt},   {"+3", std::nullopt}, {"3 ", std::nullopt},
        {" 3", std::nullopt}, {"0x1", std::nullopt}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN}, {"4294967296", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_sequence_int(c.text), c.value);
    }
}

TEST(SequenceVocabulary, NoteOutline) {
    EXPECT_EQ(note_outline(NoteShape::hnote), (NoteOutline{8, 0.12f, 1}));
    EXPECT_EQ(note_outline(NoteShape::note), (NoteOutline{1, 0.0f, 1}));
    EXPECT_EQ(note_outline(NoteShape::rnote), (NoteOutline{1, 0.0f, 1}));
    EXPECT_EQ(note_outline(static_cast<NoteShape>(9)), (NoteOutline{1, 0.0f, 1}));
}

TEST(SequenceVocabulary, MessageEnds) {
    struct Case {
        const char* end;
        bool border;
        bool anchor;
    };
    // A border end must match whole, so "[[" is none. An anchor needs both braces, though nothing
    // between them: "{}" counts, "{" and "{a" do not.
    const Case cases[] = {
        {"[", true, false}, {"?", true, false}, {"]", false, false}, {"[[", false, false},
        {"{}", false, true}, {"{", false, false}, {"{a", false, false}, {"{start}", false, true},
        {"api", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(is_border_end(c.end), c.border);
        EXPECT_EQ(is_anchor_end(c.end), c.anchor);
        EXPECT_EQ(names_no_participant(c.end), c.border || c.anchor);
    }
    EXPECT_TRUE(names_no_participant(""));
}

TEST(SequenceVocabulary, DecodedFormIfDifferent) {
    EXPECT_EQ(decoded_form_if_different("a\\nb"), "a\nb");
    EXPECT_EQ(decoded_form_if_different("a\\tb"), "a\tb");
    // An empty result means that decoding changed nothing, which also covers empty input.
    EXPECT_EQ(decoded_form_if_different("Alice"), "");
    EXPECT_EQ(decoded_form_if_different(""), "");
    EXPECT_EQ(decoded_form_if_different("<latex>\\n</latex>"), "");
}

}  // namespace

namespace {

TEST(ArgumentWords, QuotesAndBlanks) {
    using diagram::sequence::ArgumentWord;
    using diagram::sequence::split_argument_words;
    struct Case {
        std::string_view text;
        std::vector<ArgumentWord> words;
    };
    // The flag tells whether a word was quoted, which keeps an empty quoted word apart from no
    // word. An unclosed quote at the start of a word drops the rest, while a quote inside a word,
    // as in a"b, is an ordinary character.
    const Case cases[] = {
        {"10 10 \"<b>#</b> x\"", {{"10", false}, {"10", false}, {"<b>#</b> x", true}}},
        {"1 \"open", {{"1", false}}},
        {"\"a\"\"b\"", {{"a", true}, {"b", true}}},
        {"\"\"", {{"", true}}},
        {"a\"b  \tc", {{"a\"b", false}, {"c", false}}},
        {"\"", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_argument_words(c.text), c.words) << c.text;
}

}  // namespace
