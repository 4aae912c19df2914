/*
 * Checks how autonumber directives turn into one label for each message, how a counter text is
 * split into levels and how a number is put into a format pattern. The first test builds a model
 * from directives and a message count and compares all labels at once. A directive applies before
 * the message at its index, and counting goes on from there until the next directive changes it.
 * The other two tests call the counter and format functions directly.
 */
#include "diagram/sequence/sequence_numbering.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;

// The defaults mean "not given": an empty counter, no step, no format and no level leave the
// choice to the numbering code.
AutonumberDirective directive(AutonumberKind kind, std::int32_t after, std::string counter = {},
                              std::optional<std::int32_t> step = std::nullopt, std::string format = {},
                              std::string level = {}) {
    AutonumberDirective d;
    d.kind = kind;
    d.after_msg_idx = after;
    d.counter = std::move(counter);
    d.step = step;
    d.format = std::move(format);
    d.level = std::move(level);
    return d;
}

std::vector<std::string> labels(std::vector<AutonumberDirective> directives, std::size_t messages) {
    SequenceModel model;
    // Default messages are enough, because the expected labels depend on their number and not on
    // their content.
    model.messages.resize(messages);
    model.autonumber_directives = std::move(directives);
    return message_number_labels(model);
}

using K = AutonumberKind;
using L = std::vector<std::string>;

TEST(MessageNumbering, LabelsUnderDirectives) {
    struct Case {
        const char* what;
        std::vector<AutonumberDirective> directives;
        std::size_t messages;
        L expected;
    };
    // Counting moves on before an increment applies. After 1.1 and 1.2 the counter stands at 1.3:
    // a plain increment raises the first level and resets the second, giving 2.1, level b raises
    // the second, giving 1.4, and a level that does not exist leaves 1.3. Stop freezes the
    // counter, so the next label after 2 is 3; off goes on counting unseen, so it is 4. Without a
    // start the count also runs unseen, and a resume before the third message shows 3.
    const Case cases[] = {
        {"no directives", {}, 2, {"", ""}},
        {"plain start", {directive(K::start, 0)}, 3, {"1", "2", "3"}},
        {"counter and step", {directive(K::start, 0, "10", 10)}, 3, {"10", "20", "30"}},
        {"levels", {directive(K::start, 0, "1.1")}, 2, {"1.1", "1.2"}},
        {"increment without letter",
         {directive(K::start, 0, "1.1"), directive(K::increment, 2)},
         3,
         {"1.1", "1.2", "2.1"}},
        {"increment of level b",
         {directive(K::start, 0, "1.1"), directive(K::increment, 2, {}, {}, {}, "b")},
         3,
         {"1.1", "1.2", "1.4"}},
        {"increment beyond the levels",
         {directive(K::start, 0, "1.1"), directive(K::increment, 2, {}, {}, {}, "c")},
         3,
         {"1.1", "1.2", "1.3"}},
        {"increment of a non-letter",
         {directive(K::start, 0, "1.1"), directive(K::increment, 2, {}, {}, {}, "1")},
         3,
         {"1.1", "1.2", "1.3"}},
        {"single level increment", {directive(K::start, 0, "4"), directive(K::increment, 1)}, 2, {"4", "6"}},
        {"stop and resume",
         {directive(K::start, 0), directive(K::stop, 2), directive(K::resume, 3)},
         4,
         {"1", "2", "", "3"}},
        {"off and resume",
         {directive(K::start, 0), directive(K::off, 2), directive(K::resume, 3)},
         4,
         {"1", "2", "", "4"}},
        {"resume without start", {directive(K::resume, 2)}, 4, {"", "", "3", "4"}},
        {"resume with counter and step", {directive(K::start, 0), directive(K::resume, 1, "7", 2)}, 3, {"1", "7", "9"}},
        {"format", {directive(K::start, 4, "5", {}, "[000]")}, 5, {"", "", "", "", "[005]"}},
        {"format without a digit mark", {directive(K::start, 0, {}, {}, "No.")}, 2, {"No.1", "No.2"}},
        {"separators around the levels", {directive(K::start, 0, "A.1.")}, 1, {"1A.."}},
        {"a directive past the messages is never applied", {directive(K::start, 5)}, 2, {"", ""}},
        {"counter too large", {directive(K::start, 0, "99999999999")}, 1, {"0"}},
        {"negative step", {directive(K::start, 0, "3", -1)}, 3, {"3", "2", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels(c.directives, c.messages), c.expected) << c.what;
}

TEST(MessageNumbering, CounterLevelsAndSeparators) {
    SequenceModel model;
    MessageNumbering n(model);
    n.set_counter("1.2.3");
    EXPECT_EQ(n.levels(), (std::vector<std::int32_t>{1, 2, 3}));
    // Setting a counter replaces all earlier levels. A text without a number leaves the single
    // level 1, so the list is not empty.
    n.set_counter("");
    EXPECT_EQ(n.levels(), (std::vector<std::int32_t>{1}));
    n.set_counter("abc");
    EXPECT_EQ(n.levels(), (std::vector<std::int32_t>{1}));
}

TEST(MessageNumbering, CounterValueFormats) {
    struct Case {
        std::string_view pattern;
        std::int32_t value;
        std::string_view expected;
    };
    // The first run of 0 and # is the field, and zeros pad to its width: "[000]" with 5 gives
    // "[005]", while "##" does not pad. Longer numbers are not cut, so 1234 stays whole in "0#0".
    // A minus sign uses up width and comes after the padding, as in "00-5". A second run stays as
    // it is, and a pattern without a field gets the number at its end.
    const Case cases[] = {
        {"", 5, "5"},        {"[000]", 5, "[005]"}, {"##", 5, "5"},        {"0#0", 1234, "1234"},
        {"<0000>", -5, "<00-5>"}, {"x", 0, "x0"},  {"00 and 0", 7, "07 and 0"},
    };
    for (const Case& c : cases) {
        // The text already in the string shows that the function appends and does not overwrite.
        std::string out = "|";
        format_counter_value(out, c.pattern, c.value);
        EXPECT_EQ(out, "|" + std::string(c.expected)) << c.pattern;
    }
}

}  // namespace
