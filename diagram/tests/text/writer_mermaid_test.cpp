/*
 * Checks the pieces from which Mermaid text is built: direction codes, click links, the header
 * with its front matter and directives, accessibility statements and the order of nested names.
 * The header builder folds title and settings into one front matter block and puts it before the
 * remaining directives and the keyword. Several tests feed the written form back to the parser's
 * own functions, because a value has to survive their trimming and decoding. Where characters
 * can't be kept, the loss is counted in notes.
 */
#include "diagram/text/front_matter.hpp"
#include "diagram/text/writer_core.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "diagram/mermaid/statement_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

TEST(DirectionCodes, ReadAndWrite) {
    struct Case {
        std::string_view token;
        std::optional<Direction> code;
        std::optional<Direction> arrow;
    };
    // A token must match as a whole and in upper case, so "LR " and "lr" give nothing. Codes and
    // arrows are separate sets, and no token is accepted by both functions. "TB" and "TD" read as
    // the same direction, which is written back as "TD".
    const Case cases[] = {
        {"TD", Direction::top_bottom, std::nullopt}, {"TB", Direction::top_bottom, std::nullopt},
        {"BT", Direction::bottom_top, std::nullopt}, {"LR", Direction::left_right, std::nullopt},
        {"RL", Direction::right_left, std::nullopt}, {"LR ", std::nullopt, std::nullopt},
        {"lr", std::nullopt, std::nullopt},          {"T", std::nullopt, std::nullopt},
        {"v", std::nullopt, Direction::top_bottom},  {"^", std::nullopt, Direction::bottom_top},
        {">", std::nullopt, Direction::left_right},  {"<", std::nullopt, Direction::right_left},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_direction_code(c.token), c.code) << c.token;
        EXPECT_EQ(parse_direction_arrow(c.token), c.arrow) << c.token;
    }
    EXPECT_EQ(direction_code(Direction::top_bottom), "TD");
    EXPECT_EQ(direction_code(Direction::left_right), "LR");
    EXPECT_EQ(direction_code(Direction::bottom_top), "BT");
    EXPECT_EQ(direction_code(Direction::right_left), "RL");
    // A value outside the enum is written as the top to bottom code.
    EXPECT_EQ(direction_code(static_cast<Direction>(7)), "TD");
}

TEST(ClickHref, LinkPartAndReportedLosses) {
    struct Case {
        std::string_view url, tooltip, target;
        std::string expected;
        std::size_t notes;
    };
    // Quotes and line breaks are removed because they would end the quoted value or the statement.
    // There is one note for each changed value and not for each character: the last url loses two
    // characters but adds one note, and three changed values give 3.
    const Case cases[] = {
        {"a\"b", "", "", " href \"ab\"", 1},
        {"u", "tip", "_blank", " href \"u\" \"tip\" _blank", 0},
        {"u", "", "_self", " href \"u\" _self", 0},
        {"u", "two\nlines", "", " href \"u\" \"twolines\"", 1},
        {"u\r\n", "t\"", "_bl\nank", " href \"u\" \"t\" _blank", 3},
    };
    for (const Case& c : cases) {
        // The link is appended, so the words already in the string must stay in front.
        std::string plain = "click A";
        append_click_href(plain, c.url, c.tooltip, c.target);
        EXPECT_EQ(plain, "click A" + c.expected);

        std::string reported = "click A";
        std::vector<WriteNote> notes;
        append_click_href(reported, c.url, c.tooltip, c.target, "@click:A", notes);
        // Both overloads must write the same text; the second only adds the notes.
        EXPECT_EQ(reported, plain);
        EXPECT_EQ(notes.size(), c.notes) << c.url;
        for (const WriteNote& n : notes) EXPECT_EQ(n.subject, "@click:A");
    }
}

TEST(MermaidHeader, KeywordOnly) {
    MermaidHeader h;
    h.keyword = "gantt";
    std::vector<Statement> out = mermaid_header_statements(h);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, 0);
    EXPECT_EQ(out[0].key, "@header");
    EXPECT_EQ(out[0].text, "gantt");
    // Without a keyword there is no header statement, not even an empty one.
    h.keyword = {};
    EXPECT_TRUE(mermaid_header_statements(h).empty());
}

TEST(MermaidHeader, FrontMatterLinesBecomeTheProloguesBody) {
    MermaidHeader h;
    // The config block moves to the front and takes the comment above it along, so "b" ends up
    // last though it came first.
    h.front_matter = "b: 2\n# about\nconfig:\n  theme: dark\n";
    h.keyword = "classDiagram";
    std::vector<Statement> out = mermaid_header_statements(h);
    ASSERT_EQ(out.size(), 2u);
    const Statement& p = out[0];
    EXPECT_EQ(p.key, "@prologue");
    EXPECT_EQ(p.text, "---");
    EXPECT_EQ(p.closing, "---");
    EXPECT_TRUE(p.opens_block);
    std::vector<std::pair<std::string, std::string>> body;
    for (const Statement& s : p.body) body.emplace_back(s.key, s.text);
    // Nested lines keep their indent in the text and carry the full dotted path in the key. The
    // comment has no key.
    EXPECT_EQ(body, (std::vector<std::pair<std::string, std::string>>{{"", "# about"},
                                                                      {"@config:config", "config:"},
                                                                      {"@config:config.theme", "  theme: dark"},
                                                                      {"@config:b", "b: 2"}}));

    TextDocument doc;
    doc.parts[document_part::header] = out;
    TextWriteResult r = render_document_text(doc, dialect_profile(Dialect::mermaid), Trivia());
    EXPECT_EQ(r.text, "---\n# about\nconfig:\n  theme: dark\nb: 2\n---\nclassDiagram\n");
}

TEST(MermaidHeader, InitDirectivesFoldIntoTheFrontMatter) {
    // Only d2 is folded into the front matter. d1 isn't an init directive, and the init value of
    // d4 is a list and not an object, so both stay as directives. d3 has its flag set and appears
    // nowhere in the result.
    const MermaidDirective directives[] = {
        {"d1", "{wrap}%%", false},
        {"d2", "{init: {'theme': 'dark'}}%%", false},
        {"d3", "{init: {'look': 'x'}}%%", true},
        {"d4", "{init: [1]}%%", false},
    };
    MermaidHeader h;
    h.directives = directives;
    h.keyword = "flowchart LR";
    std::vector<Statement> out = mermaid_header_statements(h);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].key, "@prologue");
    ASSERT_EQ(out[0].body.size(), 2u);
    EXPECT_EQ(out[0].body[1].text, "  theme: dark");
    EXPECT_EQ(out[1].key, "@directive:d1");
    EXPECT_EQ(out[1].text, "%%{wrap}%%");
    EXPECT_EQ(out[2].key, "@directive:d4");
    EXPECT_EQ(out[3].text, "flowchart LR");
}

TEST(MermaidHeader, DirectivesKeepTheirOrderAndKeys) {
    // With the flag set on the only init directive, there is no front matter block at all, and d1
    // comes first. The text after "%%" is written as stored, so nothing is added where the closing
    // "%%" is absent.
    const MermaidDirective directives[] = {
        {"d1", "{wrap}", false},
        {"d2", "{init: {'theme': 'dark'}}", true},
        {"d3", "{other}", false},
    };
    MermaidHeader h;
    h.directives = directives;
    h.keyword = "sequenceDiagram";
    std::vector<Statement> out = mermaid_header_statements(h);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].key, "@directive:d1");
    EXPECT_EQ(out[0].text, "%%{wrap}");
    EXPECT_EQ(out[1].key, "@directive:d3");
    EXPECT_EQ(out[2].key, "@header");
}

TEST(MermaidHeader, TitleGoesIntoTheFrontMatter) {
    MermaidHeader h;
    h.title = "Two\nlines";
    h.keyword = "erDiagram";
    std::vector<Statement> out = mermaid_header_statements(h);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].body.size(), 1u);
    // A front matter title takes a single line, so the line break is written as "<br>".
    EXPECT_EQ(out[0].body[0].text, "title: Two<br>lines");
    EXPECT_EQ(out[0].body[0].key, "@config:title");
}

TEST(FrontMatterTitle, SetReplaceAndRemove) {
    struct Case {
        std::string_view text, title, expected;
    };
    // The title goes to the top, and an old one is removed wherever it stood. Indented lines below
    // an old title go with it, as "nested" shows, while comments stay. A text that isn't empty
    // ends with a line break even if the input had none.
    const Case cases[] = {
        {"config:\n  theme: dark", "T", "title: T\nconfig:\n  theme: dark\n"},
        {"a: 1\ntitle: old\nb: 2\n", "new", "title: new\na: 1\nb: 2\n"},
        {"title: x\n  title: nested\ntitle: y\n", "", ""},
        {"# about it\ntitle: T\nb: 1", "", "# about it\nb: 1\n"},
        {"", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parser::set_front_matter_title(c.text, c.title), c.expected) << c.text;
}

// The title comes back through the front matter's quick title lookup, which
// undoes doubled apostrophes but reads no backslash escapes.
TEST(FrontMatterTitle, GivenBackByTheFrontMatter) {
    struct Case {
        std::string_view front_matter, title;
        bool given_back;
    };
    // The tab fails because it would need a backslash escape. A backslash and single quotes can be
    // given back, as doubling the apostrophes is enough for them. An empty title is given back if
    // no old title can be read any more.
    const Case cases[] = {
        {"", "", true},
        {"", "Plain title", true},
        {"config:\n  theme: dark", "Two\nlines", true},
        {"", "it's \"quoted\"", true},
        {"", "'a' b", true},
        {"", "\"a\" 'b'", true},
        {"", "Team: \"Bob's\" view", true},
        {"", "a\tb", false},
        {"", "'x' \\", true},
        {"title:x\n", "", false},
        {"title: x\n", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(front_matter_gives_title(c.front_matter, c.title), c.given_back) << c.front_matter << "|" << c.title;
    }
}

TEST(Accessibility, StatementForms) {
    // With nothing to say there is no statement, so callers must test the result before using it.
    EXPECT_FALSE(accessibility_statements("", "").has_value());

    auto title_only = accessibility_statements("T", "");
    ASSERT_TRUE(title_only);
    EXPECT_EQ(title_only->kind, 7);
    EXPECT_EQ(title_only->key, "@acc");
    EXPECT_EQ(title_only->text, "accTitle: T");
    EXPECT_TRUE(title_only->leading.empty());

    auto descr_only = accessibility_statements("", "D}");
    ASSERT_TRUE(descr_only);
    // In the form with a colon the line end closes the value, so a brace needs no escape.
    EXPECT_EQ(descr_only->text, "accDescr: D}");

    auto both = accessibility_statements("T}", "D");
    ASSERT_TRUE(both);
    // When both are given, the description is the statement and the title hangs before it as a
    // leading one. Both have the same key, so they stay together as one unit.
    EXPECT_EQ(both->text, "accDescr: D");
    ASSERT_EQ(both->leading.size(), 1u);
    EXPECT_EQ(both->leading[0].text, "accTitle: T}");
    EXPECT_EQ(both->leading[0].key, "@acc");
}

TEST(Accessibility, DescriptionBlockLines) {
    struct Case {
        std::string_view description;
        std::vector<std::string> inner;
    };
    // An empty line can't stand alone, so its breaks are written as "<br>" within a line: "a", an
    // empty line and "b" become "a<br><br>b". Blanks at the edge of a line are written as codes,
    // #32; for a space and #9; for a tab. A brace would end the block and "#" would start a code,
    // so both are encoded too.
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        // The readers drop empty lines and trim the others.
        {"a\n", {"a<br>"}},
        {"a\n\nb", {"a<br><br>b"}},
        {"\n", {"<br>"}},
        {"\na\n", {"<br>a<br>"}},
        {" a\n\tb ", {"#32;a", "#9;b#32;"}},
        {"x}\n#y", {"x#125;", "#35;y"}},
    };
    for (const Case& c : cases) {
        auto s = accessibility_statements("", c.description);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->text, "accDescr {");
        EXPECT_EQ(s->closing, "}");
        EXPECT_EQ(s->inner_lines, c.inner) << c.description;
        // Rebuilds the indented lines as they would stand in a file and reads them back; the
        // indent must not become part of the description.
        std::string block;
        for (const std::string& line : s->inner_lines) block += "  " + line + "\n";
        EXPECT_EQ(parser::join_block_lines(block), c.description) << block;
    }
    // The form with a colon is trimmed by its reader as well, so blanks at the edges must be
    // encoded there too. The text after the first colon is decoded and must give the same value.
    for (std::string_view line : {" t", "t\t"}) {
        const auto s = accessibility_statements(line, line);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->leading.size(), 1u);
        EXPECT_EQ(parser::decode_trimmed_label(s->leading[0].text.substr(s->leading[0].text.find(':') + 1)), line);
        EXPECT_EQ(parser::decode_trimmed_label(s->text.substr(s->text.find(':') + 1)), line);
    }
    TextDocument doc;
    doc.parts[document_part::header].push_back(Statement(0, "@header", "graph"));
    // The leading title must come out first, the inner lines one level deeper and the brace back
    // at the depth of the statement.
    doc.parts[document_part::title].push_back(*accessibility_statements("T", "a\nb"));
    EXPECT_EQ(render_document_text(doc, dialect_profile(Dialect::mermaid), Trivia()).text,
              "graph\n    accTitle: T\n    accDescr {\n        a\n        b\n    }\n");
}

// Copies the views into strings, so that the result doesn't depend on the parameters, which end
// with this call.
std::vector<std::string> order(std::vector<std::string_view> names, ParentMap parents, bool leaves_in_place) {
    std::vector<std::string> out;
    for (std::string_view v : order_by_nesting(names, parents, leaves_in_place)) out.emplace_back(v);
    return out;
}

TEST(OrderByNesting, ParentsComeFirst) {
    using V = std::vector<std::string>;
    EXPECT_EQ(order({}, {}, false), V{});
    // G moves before "a", its first child; the children keep their order. With leaves_in_place
    // set, as in the next check, "a" stays ahead of its parent.
    EXPECT_EQ(order({"a", "G", "b"}, {{"a", "G"}, {"b", "G"}}, false), (V{"G", "a", "b"}));
    EXPECT_EQ(order({"a", "G", "b"}, {{"a", "G"}, {"b", "G"}}, true), (V{"a", "G", "b"}));
    EXPECT_EQ(order({"a", "b", "c"}, {}, false), (V{"a", "b", "c"}));
    // A parent that isn't among the names, or is empty, counts as no parent, so the order stays.
    EXPECT_EQ(order({"a", "b"}, {{"a", "missing"}, {"b", ""}}, false), (V{"a", "b"}));
    // A repeated name is kept once, at its first place.
    EXPECT_EQ(order({"a", "b", "a"}, {}, false), (V{"a", "b"}));
    // Two names that are each other's parent must not cause an endless walk. Both have to appear,
    // but their order isn't fixed here.
    EXPECT_EQ(order({"x", "y"}, {{"x", "y"}, {"y", "x"}}, false).size(), 2u);
    EXPECT_EQ(order({"e", "G2", "G1"}, {{"e", "G2"}, {"G2", "G1"}}, false), (V{"G1", "G2", "e"}));
    // Only "e" is no one's parent, so it keeps the first place, while G1 still has to come before
    // G2, which it contains.
    EXPECT_EQ(order({"e", "G2", "G1"}, {{"e", "G2"}, {"G2", "G1"}}, true), (V{"e", "G1", "G2"}));
}

}  // namespace
}  // namespace diagram::text
