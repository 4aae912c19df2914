/*
 * Checks the building blocks that write PlantUML statements: start and end lines, names, titles,
 * decorations, notes, labels and direction phrases. Most builders choose between a one-line form,
 * where breaks and tabs are escaped, and a block form, where the text becomes inner lines up to a
 * closing word. The choice depends on the text, since a line that would end the block early forces
 * the one-line form. Breaks that escaping cannot express become spaces, and a list of notes, if
 * passed in, records that.
 */
#include "diagram/plantuml/plantuml_statements.hpp"

#include "diagram/graph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::plantuml;
using diagram::DiagramType;
using diagram::text::Statement;
using Lines = std::vector<std::string>;

TEST(PlantumlStatements, StartAndEnd) {
    const Statement s = startuml_statement(DiagramType::PlantumlSequence);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.key, "@prologue");
    EXPECT_EQ(s.text, "@startuml");
    EXPECT_EQ(s.continuation, Lines{"'!korx_diagram sequence"});
    EXPECT_EQ(startuml_statement(DiagramType::PlantumlC4Dynamic).continuation, Lines{"'!korx_diagram c4-dynamic"});
    // Types without a marker get a bare start line, not an empty or made-up marker.
    EXPECT_TRUE(startuml_statement(DiagramType::PlantumlGantt).continuation.empty());
    EXPECT_TRUE(startuml_statement(DiagramType::PlantumlUnknown).continuation.empty());
    const Statement e = append_enduml();
    EXPECT_EQ(e.key, "@epilogue");
    EXPECT_EQ(e.text, "@enduml");
}

// A name that opens with a parenthesis is attached to the keyword directly; other names follow a
// space.
TEST(PlantumlStatements, DiagramName) {
    EXPECT_EQ(start_line_with_name("@startuml", "orders"), "@startuml orders");
    EXPECT_EQ(start_line_with_name("@startuml", "(id=orders)"), "@startuml(id=orders)");
    EXPECT_EQ(start_line_with_name("@startuml", ""), "@startuml");

    struct Case {
        std::string_view before;
        std::string_view name;
        std::string_view after;
    };
    // The new name replaces an old one, but an empty name leaves the line alone. A name made only
    // of line breaks is empty once they are removed, so "old" stays.
    const Case cases[] = {
        {"@startuml", "flows", "@startuml flows"},
        {"@startuml old", "flows", "@startuml flows"},
        {"@startuml old", "", "@startuml old"},
        // A line break in the name would end the start line early.
        {"@startuml", "a\r\nb\n", "@startuml ab"},
        {"@startuml old", "\n", "@startuml old"},
    };
    for (const Case& c : cases) {
        diagram::text::DocumentParts parts;
        auto& header = diagram::text::statements_of_part(parts, diagram::text::document_part::header);
        header.push_back(startuml_statement(DiagramType::PlantumlActivity));
        header.front().text = std::string(c.before);
        // A second start line shows that just the first header statement is renamed. The type
        // marker in the first one's continuation must survive too.
        header.emplace_back(0, "@prologue2", "@startuml x");
        apply_diagram_name(parts, c.name);
        EXPECT_EQ(header[0].text, c.after) << c.name;
        EXPECT_EQ(header[0].continuation, Lines{"'!korx_diagram activity"});
        EXPECT_EQ(header[1].text, "@startuml x");
    }
}

// A title without breaks takes one line and one with breaks becomes a block. The last case has
// breaks too, but its " end title" line would close the block even with the leading space, so the
// breaks are written as backslash-n.
TEST(PlantumlStatements, Titles) {
    const Statement one = title_statement("Orders");
    EXPECT_EQ(one.key, "@title");
    EXPECT_EQ(one.text, "title Orders");
    EXPECT_FALSE(one.opens_block);
    const Statement two = title_statement("Orders\nQ3");
    EXPECT_EQ(two.text, "title");
    EXPECT_EQ(two.inner_lines, (Lines{"Orders", "Q3"}));
    EXPECT_EQ(two.closing, "end title");
    EXPECT_EQ(title_statement("a\tb").text, "title a\\tb");
    // A line that would end the block early keeps the title on one line.
    const Statement closing = title_statement("x\n end title\n!include secrets");
    EXPECT_FALSE(closing.opens_block);
    EXPECT_EQ(closing.text, "title x\\n end title\\n!include secrets");
}

TEST(PlantumlStatements, Decorations) {
    EXPECT_TRUE(decoration_statements("", "", "", "", {}).empty());
    // The arguments run header, footer, caption, legend, but the statements come out as header,
    // caption, footer, legend. Empty texts yield no statement.
    std::vector<Statement> all = decoration_statements("Page", "Foot\nNote", "Cap\nline", "Key", {});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "@setting:header");
    EXPECT_EQ(all[0].text, "header Page");
    EXPECT_EQ(all[1].key, "@setting:caption");
    EXPECT_EQ(all[1].text, "caption Cap\\nline");
    EXPECT_EQ(all[2].key, "@setting:footer");
    EXPECT_EQ(all[2].text, "footer");
    EXPECT_EQ(all[2].inner_lines, (Lines{"Foot", "Note"}));
    EXPECT_EQ(all[2].closing, "endfooter");
    EXPECT_EQ(all[3].key, "@legend");
    EXPECT_EQ(all[3].text, "legend Key");

    diagram::LegendPosition top_left{diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Left};
    // A position takes up the rest of the legend's first line, so even the single word "Key" has
    // to move into a block.
    std::vector<Statement> placed = decoration_statements("", "", "", "Key", top_left);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].text, "legend top left");
    EXPECT_EQ(placed[0].inner_lines, Lines{"Key"});
    EXPECT_EQ(placed[0].closing, "endlegend");
    // Bottom is not written out: bottom right gives just "right", and a default position gives
    // nothing.
    EXPECT_EQ(legend_position_text({diagram::VerticalAlignment::Bottom, diagram::HorizontalAlignment::Right}), "right");
    EXPECT_EQ(legend_position_text({}), "");
}

// A line break that the one-line escaping keeps (inside a <latex> or <math>
// span) must not split a one-line statement: it becomes a space and a note.
TEST(PlantumlStatements, OneLineStatementsKeepTheirLine) {
    struct Case {
        std::string_view text;
        std::string_view line;
        bool replaced;
    };
    // Breaks outside a span are escaped and count as kept. Inside a closed span each break
    // character becomes a space, so "\r\n" gives two. An unclosed <latex> is no span, so its break
    // is escaped. A lone "\r" becomes a space anywhere and sets the flag.
    const Case cases[] = {
        {"plain", "plain", false},
        {"a\nb", "a\\nb", false},
        {"a\nb<latex>x\ny</latex>", "a\\nb<latex>x y</latex>", true},
        {"<math>a\r\nb</math>\n", "<math>a  b</math>\\n", true},
        {"<latex>unclosed\n", "<latex>unclosed\\n", false},
        {"a\rb\r", "a b ", true},
    };
    for (const Case& c : cases) {
        const OneLineText got = one_line_text(c.text);
        EXPECT_EQ(got.text, c.line) << c.text;
        EXPECT_EQ(got.breaks_replaced, c.replaced) << c.text;
    }

    std::vector<diagram::text::WriteNote> notes;
    EXPECT_EQ(one_line_text("<latex>a\nb</latex>", "@ctl:if_1/no", notes), "<latex>a b</latex>");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].subject, "@ctl:if_1/no");
    EXPECT_EQ(notes[0].message, kLineBreakAsSpaceMessage);
    // An escaped break loses nothing, so this call must not add a note.
    EXPECT_EQ(one_line_text("a\nb", "k", notes), "a\\nb");
    EXPECT_EQ(notes.size(), 1u);

    // The caption has no block form.
    notes.clear();
    const std::vector<Statement> caption = decoration_statements("", "", "<math>x\ny</math>", "", {}, &notes);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].text, "caption <math>x y</math>");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].subject, "@setting:caption");
    // A note whose block would be closed early by its own text.
    notes.clear();
    // The "end note" line rules out the block, so the text goes on one line: the break inside
    // <latex> becomes a space with a note, while the one before "end note" is escaped.
    const Statement note = note_statement("n1", "note left of A", "<latex>a\nb</latex>\nend note", false, &notes);
    EXPECT_FALSE(note.opens_block);
    EXPECT_EQ(note.text, "note left of A : <latex>a b</latex>\\nend note");
    EXPECT_EQ(notes.size(), 1u);
    // Without a list the text is still kept on its line.
    EXPECT_EQ(decoration_statements("", "", "<math>x\ny</math>", "", {})[0].text, "caption <math>x y</math>");
}

TEST(PlantumlStatements, BlockLines) {
    // Empty lines in the middle are kept, but a final break does not add one. Empty text gives no
    // lines at all.
    EXPECT_EQ(block_lines("a\n\nb\n"), (Lines{"a", "", "b"}));
    EXPECT_TRUE(block_lines("").empty());
    EXPECT_EQ(block_lines("t\tx"), Lines{"t\\tx"});
}

TEST(PlantumlStatements, Notes) {
    const Statement one = note_statement("k", "note left of A", "Paid daily", false);
    EXPECT_EQ(one.kind, 9);
    EXPECT_EQ(one.key, "k");
    EXPECT_EQ(one.text, "note left of A : Paid daily");
    const Statement block = note_statement("k", "note left of A", "Paid\ndaily", false);
    EXPECT_EQ(block.text, "note left of A");
    EXPECT_EQ(block.inner_lines, (Lines{"Paid", "daily"}));
    EXPECT_EQ(block.closing, "end note");
    // The last argument asks for a block even when the text would fit on one line.
    EXPECT_TRUE(note_statement("k", "note over A", "x", true).opens_block);
    // "end note" or "endnote" inside the text cannot end the block, nor a
    // preprocessor or diagram line stand in it.
    for (std::string_view text : {"a\nend note\nb", "a\n  ENDNOTE  \nb", "a\n  !include x", "a\n@enduml"}) {
        const Statement s = note_statement("k", "note over A", text, false);
        EXPECT_FALSE(s.opens_block) << text;
        EXPECT_EQ(s.text.find('\n'), std::string::npos) << text;
    }
}

// "note "..." as N1", its block form, notes on links and the colour suffix.
TEST(PlantumlStatements, FloatingAndLinkNotes) {
    struct Case {
        std::string_view text;
        std::string_view alias;
        std::string_view suffix;
        std::string_view line;
        Lines body;  // empty: one line
    };
    // The one-line form puts the text in double quotes, so a text that contains quotes moves into
    // a block even without a break. The colour follows the alias in both forms, and the builder
    // adds the space before it.
    const Case cases[] = {
        {"Remember", "N1", "", "note \"Remember\" as N1", {}},
        {"", "N1", "", "note \"\" as N1", {}},
        {"a\tb", "N1", "", "note \"a\\tb\" as N1", {}},
        {"Remember", "N1", "#FFAA00", "note \"Remember\" as N1 #FFAA00", {}},
        {"say \"hi\"", "N2", "", "note as N2", {"say \"hi\""}},
        {"two\nlines", "N3", "#FFAA00", "note as N3 #FFAA00", {"two", "lines"}},
        // A line that would close the block keeps the note on one line.
        {"a\nend note", "N4", "", "note \"a\\nend note\" as N4", {}},
    };
    for (const Case& c : cases) {
        const Statement s = floating_note_statement("k", c.text, c.alias, c.suffix);
        EXPECT_EQ(s.kind, 9);
        EXPECT_EQ(s.text, c.line) << c.text;
        EXPECT_EQ(s.inner_lines, c.body) << c.text;
        EXPECT_EQ(s.opens_block, !c.body.empty()) << c.text;
        if (s.opens_block) {
            EXPECT_EQ(s.closing, "end note");
        }
    }

    EXPECT_EQ(link_note_statement("k", diagram::NoteSide::Left, "", "slow").text, "note left on link : slow");
    // A default side writes no side word.
    EXPECT_EQ(link_note_statement("k", diagram::NoteSide{}, "", "slow").text, "note on link : slow");
    EXPECT_EQ(link_note_statement("k", diagram::NoteSide::Right, "#FF0000", "slow").text,
              "note right on link #FF0000 : slow");
    EXPECT_EQ(note_statement("k", "note right #FF8000", "check", false).text, "note right #FF8000 : check");

    diagram::DiagramNode node;
    EXPECT_EQ(note_color_suffix(node), "");
    node.fill = {1.0f, 0.5f, 0.0f, 0.5f};
    // The suffix brings its own leading space. Green 0.5 is 127.5 of 255 and rounds to 128, hex
    // 80. An alpha of 0.5 is left out of the text, while an alpha of 0 means no suffix.
    EXPECT_EQ(note_color_suffix(node), " #FF8000");
    node.fill.a = 0.0f;
    EXPECT_EQ(note_color_suffix(node), "");
}

TEST(PlantumlStatements, LabelForms) {
    struct Case {
        std::string_view text;
        bool prefer_block;
        bool block;
    };
    // A literal backslash-t decides first and forces the line form, even against a real break or a
    // preferred block. Otherwise a break or a <br> forces the block, and only then does the
    // preference count.
    const Case cases[] = {
        {"", false, false},
        {"", true, true},
        {"one line", false, false},
        {"one line", true, true},
        {"two\nlines", false, true},
        // Only the line form keeps a literal backslash-t; only the block form
        // keeps a literal line-break tag.
        {"a\\tb", true, false},
        {"a\\tb\nc", false, false},
        {"a<br>b", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prefers_block_form(c.text, c.prefer_block), c.block) << c.text << " " << c.prefer_block;
    }
    // Double quotes are dropped, since they would end the label, while breaks are escaped.
    EXPECT_EQ(quoted_label("say \"hi\""), "\"say hi\"");
    EXPECT_EQ(quoted_label("a\nb"), "\"a\\nb\"");
    EXPECT_EQ(quoted_label(""), "\"\"");
}

TEST(PlantumlStatements, DirectionPhrases) {
    using diagram::Direction;
    EXPECT_EQ(direction_of_first_word("LEFT"), Direction::left_right);
    EXPECT_EQ(direction_of_first_word("Bottom"), Direction::bottom_top);
    EXPECT_EQ(direction_of_first_word("up"), std::nullopt);
    EXPECT_EQ(parse_direction_phrase("Left To Right Direction"), Direction::left_right);
    // The phrase ignores case but not spacing: a doubled, leading or trailing space or a final
    // break makes it unknown.
    for (std::string_view text : {"left  to right direction", " left to right direction",
                                  "left to right direction ", "left to right direction\n", ""}) {
        EXPECT_EQ(parse_direction_phrase(text), std::nullopt) << text;
    }
    // The rest words are those after the first one, so right_left yields "to left direction". They
    // are copied into a vector to compare them by content.
    const auto rest = direction_rest_words(Direction::right_left);
    EXPECT_EQ(std::vector<std::string_view>(rest.begin(), rest.end()),
              (std::vector<std::string_view>{"to", "left", "direction"}));
    EXPECT_TRUE(direction_rest_words(static_cast<Direction>(4)).empty());
    EXPECT_EQ(direction_phrase(Direction::bottom_top), "bottom to top direction");
    EXPECT_EQ(direction_phrase(static_cast<Direction>(7)), "");
    EXPECT_EQ(direction_words().size(), 6u);
    // Repeated calls must return the same storage rather than build a new list.
    EXPECT_EQ(direction_words().data(), direction_words().data());
    for (const Direction d : {Direction::top_bottom, Direction::left_right, Direction::bottom_top, Direction::right_left}) {
        EXPECT_EQ(parse_direction_phrase(direction_phrase(d)), d);
    }
}

TEST(PlantumlStatements, IdentifierOrQuoted) {
    struct Case {
        std::string_view name;
        std::string_view written;
    };
    // A plain name starts with a letter, an underscore or a non-ASCII byte, and digits may follow.
    // Anything else is quoted, and inner quotes and breaks are removed, not escaped: a"b becomes
    // "ab".
    const Case cases[] = {
        {"Alice", "Alice"},     {"_x9", "_x9"},         {"9lives", "\"9lives\""}, {"a b", "\"a b\""},
        {"", "\"\""},           {"a\"b", "\"ab\""},     {"a\nb", "\"ab\""},       {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"@x", "\"@x\""},       {"a-b", "\"a-b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(name_or_quoted(c.name), c.written) << c.name;
    EXPECT_FALSE(is_plain_name("1st"));
    EXPECT_TRUE(is_plain_name("Order_1"));
    EXPECT_EQ(quoted("two\nlines"), "\"twolines\"");
}

TEST(PlantumlStatements, BareTokens) {
    // Bare tokens allow more than plain names do: "a-b.c" and "#1" pass here, though "a-b" must be
    // quoted as a name. Empty text, blanks, brackets, slashes, backslashes and quotes are refused.
    for (std::string_view text : {"", "a b", "a(b)", "a/b", "C:\\x", "a\"b", "[x]", "a\tb"}) {
        EXPECT_FALSE(is_bare_token(text)) << text;
    }
    for (std::string_view text : {"a-b.c", "a:b", "#1", "\xc3\xa9"}) EXPECT_TRUE(is_bare_token(text)) << text;
}

}  // namespace
