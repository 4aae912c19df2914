// Caret stepping, line functions and word boundaries over mixed line breaks
// and multi-byte characters.

#include "ui2/input/text_positions.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ui2/utf8.hpp"

namespace {

using namespace ui2;

// Offsets: a at 0, CR at 1, LF at 2, b at 3, end at 4.
const std::string kPair = "a\r\nb";              // a CR LF b
// Offsets: x at 0, the long character in bytes 1 to 3, y at 4, end at 5.
const std::string kEuro = "x\xE2\x82\xACy";      // x, a three-byte character, y

TEST(TextPositions, CaretOffsetsStayOnCharactersAndOffPairs) {
    struct Case {
        const std::string* text;
        int32_t pos, snap, prev, next;
    };
    // Positions are first clamped to the text and snapped back, and stepping starts from there.
    // Offset 2 in the pair text lies between CR and LF: it snaps to 1, so the previous stop is 0
    // and the next is 3, past both bytes.
    const Case cases[] = {
        {&kPair, -1, 0, 0, 1},  {&kPair, 0, 0, 0, 1}, {&kPair, 1, 1, 0, 3}, {&kPair, 2, 1, 0, 3},
        {&kPair, 3, 3, 1, 4},   {&kPair, 4, 4, 3, 4}, {&kPair, 9, 4, 3, 4}, {&kEuro, 2, 1, 0, 4},
        {&kEuro, 3, 1, 0, 4},   {&kEuro, 4, 4, 1, 5}, {&kEuro, 1, 1, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snap_text_position(*c.text, c.pos), c.snap) << c.pos;
        EXPECT_EQ(previous_caret_position(*c.text, c.pos), c.prev) << c.pos;
        EXPECT_EQ(next_caret_position(*c.text, c.pos), c.next) << c.pos;
    }
    EXPECT_EQ(next_caret_position("a\rb", 1), 2);  // a lone CR is one step
    EXPECT_EQ(previous_caret_position("a\rb", 2), 1);
}

TEST(TextPositions, Utf8SteppingNeverLeavesTheText) {
    EXPECT_EQ(utf8_previous_boundary(kEuro, 4), 1);
    EXPECT_EQ(utf8_previous_boundary(kEuro, 0), 0);
    EXPECT_EQ(utf8_previous_boundary(kEuro, 99), 4);
    EXPECT_EQ(utf8_next_boundary(kEuro, 5), 5);
    // A negative offset leads to 0, not to the end of the first character. The caret function
    // above differs: it clamps -1 to 0 first and then steps to 1.
    EXPECT_EQ(utf8_next_boundary(kEuro, -3), 0);
    // The lead byte announces four bytes but only two are there, so the step stops at the end of
    // the text.
    EXPECT_EQ(utf8_next_boundary("a\xF0\x9F", 1), 3);  // a cut-short four-byte character
    EXPECT_EQ(utf8_byte_offset_of_char(kEuro, 2), 4);
    EXPECT_EQ(utf8_byte_offset_of_char(kEuro, 9), 5);
    EXPECT_EQ(utf8_byte_offset_of_char(kEuro, 0), 0);
}

TEST(TextPositions, LineBreaks) {
    // At offset 2 only the CR lies before the position, so the length is 1; at 3 the whole pair
    // does, so it is 2. Backspace-like code can remove that many bytes.
    const std::pair<int32_t, int32_t> before[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {10, 0}};
    for (const auto& [pos, len] : before) EXPECT_EQ(line_break_length_before(kPair, pos), len) << pos;
    EXPECT_EQ(line_break_length_before("\n", 1), 1);

    EXPECT_EQ(first_line_ending("no breaks"), "\n");
    // The first break decides, not the most frequent one: CR wins although CR LF occurs twice. A
    // text without breaks gives LF.
    EXPECT_EQ(first_line_ending("a\rb\r\nc\r\n"), "\r");
    EXPECT_EQ(first_line_ending("a\r\nb\n"), "\r\n");
    EXPECT_EQ(first_line_ending("a\r"), "\r");
}

TEST(TextPositions, LinesOfMixedBreaks) {
    const std::string text = "ab\r\ncd\ref\ng";  // lines start at 0, 4, 7, 10
    struct Case {
        int32_t pos, start, next;
    };
    // Offset 3 sits inside the CR LF pair and still belongs to the first line. The last line has
    // no break, so its next line start is the text size, 11.
    const Case cases[] = {{0, 0, 4},  {2, 0, 4},  {3, 0, 4},   {4, 4, 7},   {6, 4, 7},
                          {7, 7, 10}, {9, 7, 10}, {10, 10, 11}, {11, 10, 11}, {-4, 0, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(line_start_at(text, c.pos), c.start) << c.pos;
        EXPECT_EQ(next_line_start(text, c.pos), c.next) << c.pos;
    }
    EXPECT_EQ(line_start_at("\r\n", 1), 0);

    const std::string two = "ab\ncd\n";
    // A selection that stops right at a line's start does not take in that line; one byte further,
    // at 4, it does. A bare caret selects its whole line.
    EXPECT_EQ(line_span(two, 0, 3), (LineSpan{0, 3}));  // ends at the second line's start
    EXPECT_EQ(line_span(two, 0, 4), (LineSpan{0, 6}));
    EXPECT_EQ(line_span(two, 4, 4), (LineSpan{3, 6}));
    EXPECT_EQ(line_span(two, 1, 1), (LineSpan{0, 3}));
}

TEST(TextPositions, Outdent) {
    // One level is up to four spaces, or fewer spaces closed by a tab: two spaces and a tab give
    // 3. After four full spaces the level is used up and a following tab stays.
    const std::pair<const char*, int32_t> cases[] = {
        {"      x", 4}, {"  \tx", 3}, {"\tx", 1}, {"  a", 2}, {"", 0}, {"    \t", 4}, {"   ", 3}};
    for (const auto& [text, n] : cases) EXPECT_EQ(leading_indent_to_remove(text, 4), n) << '"' << text << '"';
    EXPECT_EQ(leading_indent_to_remove("  x", 0), 0);
}

TEST(TextPositions, LineEndingConversionAndMovedLines) {
    EXPECT_EQ(normalize_line_endings("a\nb\rc\r\nd", "\r\n"), "a\r\nb\r\nc\r\nd");
    // Read as CR, CR LF, LF: three breaks. Treating each byte as a break would give four.
    EXPECT_EQ(normalize_line_endings("\r\r\n\n", "\n"), "\n\n\n");
    EXPECT_EQ(normalize_line_endings("ab", "\r\n"), "ab");

    struct Case {
        const char *a, *b, *text;
        int32_t offset;
    };
    // The second line goes in front of the first, and the offset is where the first now begins. If
    // the second has no break it takes over the first one's, so "y\r\n" and "x" become "x\r\ny"
    // with y at 3, and the text still ends without a break.
    const Case cases[] = {
        {"y\n", "x", "x\ny", 2},
        {"y\n", "x\n", "x\ny\n", 2},
        {"y\r\n", "x", "x\r\ny", 3},
        {"y", "x\n", "x\ny", 2},
    };
    for (const Case& c : cases) {
        const MovedLine moved = join_moved_line(c.a, c.b);
        EXPECT_EQ(moved.text, c.text) << c.a << "|" << c.b;
        EXPECT_EQ(moved.offset, c.offset) << c.a << "|" << c.b;
    }
}

TEST(TextPositions, WordBoundaries) {
    const std::string dotted = "abc.def ghi";
    // A step passes one run of word characters or punctuation plus the spaces after it. From 4 it
    // crosses "def" and the space to 8; from 0 it stops at 3, before the full stop.
    const std::pair<int32_t, int32_t> next[] = {{0, 3}, {3, 4}, {4, 8}, {8, 11}, {11, 11}, {-2, 3}};
    for (const auto& [from, to] : next) EXPECT_EQ(next_word_boundary(dotted, from), to) << from;

    const std::string spaced = "abc  def";
    EXPECT_EQ(prev_word_boundary(spaced, 5), 0);
    EXPECT_EQ(prev_word_boundary(spaced, 8), 5);
    EXPECT_EQ(prev_word_boundary(spaced, 0), 0);
    EXPECT_EQ(prev_word_boundary("  ", 2), 0);
    EXPECT_EQ(word_end_boundary(spaced, 0), 3);
    // Unlike the next-word step, this one does not cross spaces: it stops at the end of the word
    // and stays there.
    EXPECT_EQ(word_end_boundary(spaced, 3), 3);

    const std::string mixed = "caf\xC3\xA9s!! x";  // non-ASCII joins the word, punctuation runs apart
    EXPECT_EQ(next_word_boundary(mixed, 0), 6);
    EXPECT_EQ(next_word_boundary(mixed, 6), 9);
    EXPECT_EQ(prev_word_boundary(mixed, 6), 0);
    EXPECT_EQ(prev_word_boundary(mixed, 8), 6);
}

TEST(TextPositions, WordUnderADoubleClick) {
    struct Case {
        std::string_view text;
        int32_t pos;
        ui2::WordSpan word;
    };
    // Whitespace takes the word that ends right before it, and positions past the end count as the
    // end. With no word before it the span is empty, even if one follows. The last literal is
    // split in two because e is a hex digit and would be read as part of the escape before it.
    const Case cases[] = {
        {"abc.def ghi", 0, {0, 3}},  // byte 0
        {"abc.def ghi", 4, {4, 7}},  // a word's first byte
        {"abc.def ghi", 3, {3, 4}},  // the full stop
        {"abc.def ghi", 7, {4, 7}},  // the space after a word
        {"abc.def ghi", 11, {8, 11}},
        {"abc.def ghi", 99, {8, 11}},
        {"  x", 1, {1, 1}},  // leading whitespace: nothing
        {"", 0, {0, 0}},
        {"gr\xC3\xBC\xC3\x9F" "e ok", 3, {0, 7}},  // inside a two-byte character
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::word_at(c.text, c.pos), c.word) << c.text << " " << c.pos;
}

TEST(TextPositions, CharacterLimitOfInsertedText) {
    struct Case {
        int32_t limit;
        const char* text;
        const char* insert;
        int32_t room;
        const char* kept;
    };
    // The result is the room left in characters, not bytes: two of the three accented letters fit,
    // which is four bytes. A limit of 0 means no limit and gives -1. With no room left the
    // inserted text is not cut, so the caller must check for 0 itself.
    const Case cases[] = {
        {5, "abcd", "xyz", 1, "x"},
        {5, "abcde", "xyz", 0, "xyz"},
        {0, "abcde", "xyz", -1, "xyz"},
        {5, "abc", "xy", 2, "xy"},
        {5, "abc", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        std::string insert = c.insert;
        EXPECT_EQ(truncate_to_max_chars(insert, c.limit, c.text), c.room) << c.limit << " " << c.text;
        EXPECT_EQ(insert, c.kept) << c.limit << " " << c.text;
    }
}

}  // namespace
