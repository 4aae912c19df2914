/*
 * Pins the reader of Mermaid entity relationship diagrams, from single tokens up to whole texts.
 * The dump helpers flatten a model, its diagnostics, its line spans or a token stream into one
 * string, so one comparison covers order, count and content. The scanner tests set a mode by hand,
 * since the same characters read differently after a name, a cardinality or a line. The remaining
 * tests feed seeded noise, other line ends and hundreds of partly read statements, and check rules
 * that must hold whatever the model looks like.
 */
#include "diagram/mermaid/er_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../support/line_ends.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace diagram::parser::erdiag {
namespace {

// Entities as name[alias]{type name keys "comment" id;...}:classes;
// relationships as first card1 (..|--) card2 second "label".
std::string dump_model(const ErParseResult& r) {
    // An alias of "" prints as "A[]" and no alias as "A", so the two stay apart. The number after
    // an attribute name is the sum of its key bits, 1 for PK, 2 for FK and 4 for UK: "PK, FK"
    // prints 3.
    std::string out;
    for (const auto& e : r.entities) {
        out += e.name;
        if (e.alias) out += "[" + *e.alias + "]";
        if (!e.attributes.empty()) {
            out += "{";
            for (const auto& a : e.attributes) {
                out += a.type + " " + a.name + " " + std::to_string(a.keys);
                if (!a.comment.empty()) out += " \"" + a.comment + "\"";
                out += " " + a.id + ";";
            }
            out += "}";
        }
        for (const auto& c : e.classes) out += ":" + c;
        out += ' ';
    }
    for (const auto& rel : r.relationships) {
        // Symbols and word forms come out as the same numbers: || is 0, "zero or one" is 1, o{ is
        // 2 and |{ is 3. An end without a value prints as u.
        auto card = [](const std::optional<std::uint8_t>& c) { return c ? std::to_string(*c) : std::string("u"); };
        out += rel.first + " " + card(rel.first_cardinality) + (rel.dotted ? ".." : "--") + card(rel.second_cardinality) +
               " " + rel.second;
        if (!rel.label.empty()) out += " \"" + rel.label + "\"";
        out += ' ';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// The kind prints as its enum number, so reordering that enum changes the expected texts. Some
// records carry column 0.
std::string dump_diagnostics(const ErParseResult& r) {
    std::string out;
    for (const ParseError& d : r.diagnostics) {
        if (!out.empty()) out += " | ";
        out += std::to_string(d.line) + ":" + std::to_string(d.column) + " " + std::to_string(static_cast<int>(d.kind)) +
               " " + d.message;
    }
    return out;
}

// A span prints as first-last=key, with @parent for a row inside a block and ! for the line that
// closes one; a span of one line drops the second number. Repeated lines follow as r and the
// number, so a line entered twice shows twice.
std::string dump_spans(const ErParseResult& r) {
    std::string out;
    for (const auto& s : r.statement_keys.spans) {
        if (!out.empty()) out += ' ';
        out += std::to_string(s.first_line);
        if (s.last_line != s.first_line) out += "-" + std::to_string(s.last_line);
        out += "=" + s.key;
        if (!s.parent_key.empty()) out += "@" + s.parent_key;
        if (s.closes_block) out += "!";
    }
    for (int line : r.statement_keys.repeated_lines) out += " r" + std::to_string(line);
    return out;
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct ErCase {
    const char* name;
    const char* text;
    const char* model;
    const char* diagnostics;
};

class ErReading : public ::testing::TestWithParam<ErCase> {};

TEST_P(ErReading, ModelAndDiagnostics) {
    const ErCase& c = GetParam();
    ErParseResult r = parse_er_diagram(c.text, 0, "", {});
    EXPECT_EQ(dump_model(r), c.model) << c.text;
    EXPECT_EQ(dump_diagnostics(r), c.diagnostics) << c.text;
}

// Reading goes on after a bad statement: what was understood stays in the model, and a partly read
// statement is reported at the column where reading stopped. In "B:::c1:::c2" the second mark is
// at column 7, so B keeps c1 and the record says 3:7. A bare label is one word, which makes "two"
// in "one two" an entity of its own. A type without a name on its row is dropped and uses up no
// id, so "int id" still becomes a1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErReading,
    ::testing::Values(
        ErCase{"empty", "", "", ""},
        ErCase{"no_header", "ERDIAGRAM\nA", "", ""},
        ErCase{"bare", "erDiagram\nCUSTOMER", "CUSTOMER", ""},
        ErCase{"relationship", "erDiagram\nA ||--o{ B : places", "A B A 0--2 B \"places\"", ""},
        ErCase{"dotted_symbols", "erDiagram\nA }|..|{ B : x", "A B A 3..3 B \"x\"", ""},
        ErCase{"word_forms", "erDiagram\nA one or more to zero or one B : x\nC only one optionally to many D : y",
               "A B C D A 3--1 B \"x\" C 0..2 D \"y\"", ""},
        ErCase{"u_end", "erDiagram\nA u--o{ B : x", "A B A u--2 B \"x\"", ""},
        ErCase{"two_word_label", "erDiagram\nA ||--o{ B : one two", "A B two A 0--2 B \"one\"", ""},
        ErCase{"incomplete", "erDiagram\nA ||--", "A", ""},
        ErCase{"class_shorthand", "erDiagram\nA:::c1,c2\nB:::c1:::c2", "A:c1:c2 B:c1",
               "3:7 1 statement not fully read: B:::c1:::c2"},
        ErCase{"aliases", "erDiagram\nA[]\nB[x y]\nC[\"Long name\"]", "A[] B[x] C[Long name]",
               "3:5 1 statement not fully read: B[x y]"},
        ErCase{"attributes",
               "erDiagram\nA {\n  int id PK, FK \"the id\"\n  string name\n  varchar(255) code UK\n}",
               "A{int id 3 \"the id\" a1;string name 0 a2;varchar(255) code 4 a3;}", ""},
        // A closing brace right after a quoted comment closes the block.
        ErCase{"brace_after_comment", "erDiagram\nA {\n  int id PK \"the id\" }\nB ||--o{ A : has",
               "A{int id 1 \"the id\" a1;} B B 0--2 A \"has\"", ""},
        ErCase{"keys_without_comma", "erDiagram\nA {\n int id PK FK\n}", "A{int id 1 a1;}",
               "3:12 1 statement not fully read: int id PK FK"},
        ErCase{"type_alone", "erDiagram\nA {\n string\n int id\n}", "A{int id 0 a1;}", ""},
        ErCase{"stray_brace", "erDiagram\n{\n}", "", "2:1 8 Expected entity name before '{' | 3:1 3 unmatched block delimiter: }"},
        ErCase{"pipes", "erDiagram\n||", "", "2:1 0 unrecognised statement: ||"},
        ErCase{"second_header", "erDiagram\nerDiagram", "", "2:1 0 unrecognised statement: erDiagram"},
        ErCase{"keyword_as_second_name", "erDiagram\nA ||--o{ class", "A", "2:10 1 statement not fully read: A ||--o{ class"},
        ErCase{"direction_word", "erDiagram\ndirection XY", "direction", "2:11 1 statement not fully read: direction XY"},
        ErCase{"styles", "erDiagram\nA\nclass A hot cold\nstyle A", "A",
               "3:1 0 unrecognised statement: class A hot cold | 4:1 0 unrecognised statement: style A"},
        ErCase{"style_without_name", "erDiagram\nA\nstyle A stroke-dasharray: 9,5,5", "A",
               "3:0 1 a style declaration without a name and ':' is not read: 5"},
        ErCase{"trailing_comment", "erDiagram\nA ||--o{ B %% note", "A B A 0--2 B",
               "2:0 6 trailing comment is not a comment in mermaid.js"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErReader, SpansAndBareMentions) {
    ErParseResult r = parse_er_diagram(
        "erDiagram\nCUSTOMER\ndirection rl\naccTitle: T\nCUSTOMER {\n string name\n}\nA { string n }\nCUSTOMER ||--o{ A : x",
        0, "", {});
    EXPECT_EQ(r.direction, Direction::right_left);
    EXPECT_EQ(r.acc_title, "T");
    EXPECT_EQ(dump_spans(r),
              "1=@header 2= 3=@direction 4=@acc 5=CUSTOMER 6=@attr:CUSTOMER/a1@CUSTOMER 7=CUSTOMER! 8=A 9=@relation:0 r8 r8");
    EXPECT_EQ(r.entity_lines.at(1), "CUSTOMER");
    EXPECT_EQ(r.relationship_lines.at(8), "CUSTOMER->A");
    EXPECT_TRUE(r.is_usable());
}

TEST(ErReader, AccDescrBlocks) {
    ErParseResult r = parse_er_diagram("erDiagram\naccDescr {\n one\n two\n}\nA", 0, "", {});
    EXPECT_EQ(r.acc_descr, "one\ntwo");
    EXPECT_EQ(dump_spans(r), "1=@header 2-4=@acc 5=@acc! 6=A");
    ErParseResult same_line = parse_er_diagram("erDiagram\naccDescr { x }", 0, "", {});
    EXPECT_EQ(same_line.acc_descr, "x");
    EXPECT_EQ(dump_spans(same_line), "1=@header 2-1=@acc r2");
}

TEST(ErReader, StyleStatementsAndClaims) {
    const std::int32_t claims[] = {-1, -1, -1, -1, -1, 0, -1};
    ErParseResult r = parse_er_diagram(
        "erDiagram\nA\nclassDef hot fill:#f96,stroke:#333\nclassDef hot stroke:#000\nclass A,B hot,cold\nstyle A fill:red\n"
        "class Z ,",
        0, "Shop", claims);
    ASSERT_EQ(r.class_defs.size(), 1u);
    EXPECT_EQ(r.class_defs[0].style.fill, "#ff9966");
    EXPECT_EQ(r.class_defs[0].style.stroke, "#000000");
    EXPECT_EQ(r.class_defs[0].line, 4);
    EXPECT_EQ(r.entities[0].classes, (std::vector<std::string>{"hot", "cold"}));
    EXPECT_FALSE(r.entities[0].style.has_value());
    ASSERT_TRUE(r.entities[0].included_style.has_value());
    EXPECT_EQ(r.included_style_lines, std::vector<int>{6});
    EXPECT_EQ(r.title, "Shop");
    EXPECT_EQ(dump_spans(r), "1=@header 2=A 3=@classDef:hot 4=@classDef:hot 5=@class:A/hot 6=@style:A");
    EXPECT_TRUE(r.diagnostics.empty()) << dump_diagnostics(r);
}

TEST(ErReader, CommentsAndDirectives) {
    ErParseResult r = parse_er_diagram("%%{init: {'theme': 'dark'}}%%\nerDiagram\n%% kept\nA", 0, "", {});
    EXPECT_EQ(r.front_matter, "config:\n  theme: dark\n");
    ASSERT_EQ(r.trivia_lines.size(), 1u);
    EXPECT_EQ(r.trivia_lines[0].text, "kept");
    EXPECT_EQ(dump_spans(r), "1=@header 2=@header 4=A");
}

TEST(ErScanner, ModesAndWords) {
    ErScanner s("||--o{");
    s.set_mode(ErScanMode::AfterName);
    EXPECT_EQ(s.next_token().text, "||");
    s.set_mode(ErScanMode::AfterCardinality);
    EXPECT_EQ(s.next_token().kind, ErTokenKind::Line);
    s.set_mode(ErScanMode::AfterLine);
    EXPECT_EQ(s.next_token().text, "o{");
    EXPECT_TRUE(is_single_er_word("CUSTOMER"));
    EXPECT_TRUE(is_single_er_word("order-line"));
    EXPECT_TRUE(is_single_er_word("12"));
    for (const char* no : {"style", "two words", "", "a{", " a", "a:b"}) EXPECT_FALSE(is_single_er_word(no)) << no;
    std::vector<diagram::erdiag::ErEntity> entities(2);
    entities[0].name = "Entity1";
    entities[1].name = "Entity3";
    // Numbering fills the gap between Entity1 and Entity3.
    EXPECT_EQ(diagram::erdiag::next_free_entity_name(entities), "Entity2");
    EXPECT_EQ(diagram::erdiag::next_free_entity_name({}), "Entity1");
    EXPECT_EQ(er_vocabulary().size(), 4u + 4u + 13u + 2u);
}

// Every token of `text` scanned in one mode, as Kind:text (=canonical) @line.column.
std::string dump_tokens(std::string_view text, ErScanMode mode) {
    // Names are looked up by the number of the kind, so this table has to keep the order of
    // ErTokenKind.
    static constexpr const char* kKinds[] = {"Key",  "Keyword", "Word",     "Quoted",   "Cardinality", "Line",
                                             "Colon", "ClassMark", "LBrace", "RBrace", "LBracket", "RBracket",
                                             "Comma", "Newline", "End",     "Other"};
    ErScanner s(text);
    s.set_mode(mode);
    std::string out;
    // The bound ends the loop even if the scanner stops moving forward. A text of more than 64
    // tokens, End included, would be cut short in the dump.
    for (int guard = 0; guard < 64; ++guard) {
        const ErToken t = s.next_token();
        if (!out.empty()) out += ' ';
        out += kKinds[static_cast<int>(t.kind)];
        if (t.kind == ErTokenKind::End) break;
        if (t.kind != ErTokenKind::Newline) out += ":" + std::string(t.text);
        if (!t.canonical.empty()) out += "=" + std::string(t.canonical);
        out += "@" + std::to_string(t.line) + "." + std::to_string(t.column);
    }
    return out;
}

TEST(ErScanner, TokensInEachMode) {
    struct Case {
        ErScanMode mode;
        const char* text;
        const char* tokens;
    };
    using M = ErScanMode;
    // The mode decides: after a name, 1 is the cardinality || and u is one too unless a letter
    // follows, while after a line u is a Word. Word forms are taken whole or not at all, so "One
    // or More" is one |{ token but "zero or onex" falls back to three words. The canonical
    // spellings show that CLASSDEF and fk match whatever their case. A quoted token starts at its
    // opening quote and, if left open, ends with its line.
    const Case cases[] = {
        {M::Statement, "erDiagram\n  A ||--o{ B : places",
         "Keyword:erDiagram=erDiagram@1.1 Newline@1.10 Word:A@2.3 Cardinality:||@2.5 Line:--@2.7 "
         "Cardinality:o{@2.9 Word:B@2.12 Colon::@2.14 Word:places@2.16 End"},
        {M::Statement, "CLASSDEF x; styleX class\tc",
         "Keyword:CLASSDEF=classDef@1.1 Word:x@1.10 Other:;@1.11 Word:styleX@1.13 Keyword:class=class@1.20 "
         "Word:c@1.26 End"},
        {M::Statement, "3.14 3. -x.y* :::c, [a] {}",
         "Word:3.14@1.1 Word:3@1.6 Word:.@1.7 Word:-x.y*@1.9 ClassMark::::@1.15 Word:c@1.18 Comma:,@1.19 "
         "LBracket:[@1.21 Word:a@1.22 RBracket:]@1.23 LBrace:{@1.25 RBrace:}@1.26 End"},
        {M::Statement, "\"a b\" \"open\nx", "Quoted:a b@1.1 Quoted:open@1.7 Newline@1.12 Word:x@2.1 End"},
        {M::Statement, "A .. B -. C .- D",
         "Word:A@1.1 Line:..@1.3 Word:B@1.6 Line:..@1.8 Word:C@1.11 Line:..@1.13 Word:D@1.16 End"},
        {M::Statement, "A %% note\n%%{init}%%\nB %%", "Word:A@1.1 Newline@1.10 Newline@2.11 Word:B@3.1 End"},
        {M::AttributeBlock, "varchar[10] name PK \"the name\", int id fk\n[x] }",
         "Word:varchar[10]@1.1 Word:name@1.13 Key:PK=PK@1.18 Quoted:the name@1.21 Comma:,@1.31 Word:int@1.33 "
         "Word:id@1.37 Key:fk=FK@1.40 Newline@1.42 Other:[@2.1 Word:x]@2.2 RBrace:}@2.5 End"},
        {M::AttributeBlock, "*id~T~ ||", "Word:*id~T~@1.1 Cardinality:||@1.8 End"},
        {M::AfterName, "1 B", "Cardinality:||@1.1 Word:B@1.3 End"},
        {M::AfterName, "1--", "Cardinality:||@1.1 Line:--@1.2 End"},
        {M::AfterName, "12 u| U. ux",
         "Word:12@1.1 Cardinality:u@1.4 Other:|@1.5 Cardinality:u@1.7 Word:.@1.8 Word:ux@1.10 End"},
        {M::AfterName, "One or More zero or onex many(1)",
         "Cardinality:|{@1.1 Word:zero@1.13 Word:or@1.18 Word:onex@1.21 Cardinality:|{@1.26 End"},
        {M::AfterLine, "many(0) 0+ only one u|",
         "Cardinality:o{@1.1 Cardinality:o{@1.9 Cardinality:||@1.12 Word:u@1.21 Other:|@1.22 End"},
        {M::AfterCardinality, "optionally to to together", "Line:..@1.1 Line:--@1.15 Word:together@1.18 End"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump_tokens(c.text, c.mode), c.tokens) << c.text;
}

TEST(ErScanner, CommentsAreKeptOncePerLine) {
    ErScanner s("A %% tail\n%%{init: {}}%%\n  %% own\n%%");
    // Comments are gathered while tokens are read, so the scan has to reach End before the list is
    // complete.
    while (s.next_token().kind != ErTokenKind::End) {
    }
    std::string out;
    for (const ErComment& c : s.comments()) {
        out += std::to_string(c.line) + (c.trailing ? "t" : "") + (c.directive ? "d" : "");
        out += "[" + std::string(c.text) + "] ";
    }
    // t marks a comment behind other text and d a directive, whose text keeps its closing }%%. A
    // bare %% still gives an entry, with empty text.
    EXPECT_EQ(out, "1t[tail] 2d[{init: {}}%%] 3[own] 4[] ");
}

}  // namespace
}  // namespace diagram::parser::erdiag

namespace diagram::parser::erdiag {
namespace {

TEST(ErReader, NoiseNeverBreaksTheReader) {
    const char* pieces[] = {"A", "B", " ", "||", "--", "..", "o{", "|{", "u", "1", "{", "}", "[", "]", "\"", ":", ":::",
                            ",", "\n", "\r\n", "%%", "%%{", "PK", "FK", "to", "one or more", "class", "style", "classDef",
                            "direction", "LR", "accDescr", "accTitle", "int", "(", ")", "*", "\xC3\xA9", "\xC2\xA0", "erDiagram\n"};
    const std::size_t n = sizeof(pieces) / sizeof(pieces[0]);
    std::uint32_t seed = 777;
    for (int round = 0; round < 400; ++round) {
        std::string text = "erDiagram\n";
        for (int i = 0; i < 60; ++i) {
            // The fixed seed gives the same 400 texts on each run, so a failure can be repeated.
            // Unsigned arithmetic wraps at 2^32, which serves as the modulus; the low bits of such
            // a generator repeat quickly, so the lowest 8 are shifted out before a piece is
            // chosen.
            seed = seed * 1664525u + 1013904223u;
            text += pieces[(seed >> 8) % n];
        }
        ErParseResult r = parse_er_diagram(text, 0, "", {});
        // However broken the text, a relationship may enter the model only if both its ends are
        // there as entities.
        for (const auto& rel : r.relationships) {
            bool first = false, second = false;
            for (const auto& e : r.entities) {
                first = first || e.name == rel.first;
                second = second || e.name == rel.second;
            }
            EXPECT_TRUE(first && second) << text;
        }
        for (const ParseError& d : r.diagnostics) EXPECT_GE(d.line, 1) << text;
    }
}

// Same statements, same lines, whichever line end the text uses.
TEST(ErReader, LineEndsOfEveryKind) {
    const std::string text =
        "---\ntitle: Shop\n---\nerDiagram\n%% the people\nCUSTOMER {\n  string name \"full\"\n  int id PK\n}\n"
        "CUSTOMER ||--o{ ORDER : places %% trailing\nORDER }|..|{ ITEM : holds\naccDescr {\n  two\n}\nA B C D\n";
    auto dump = [](const std::string& t) {
        // The offset is read anew from each variant, since the front matter has to be recognised
        // under its line end too.
        const ErParseResult r = parse_er_diagram(t, read_front_matter(t).line_offset(), "", {});
        std::string out = dump_model(r) + "\n" + dump_spans(r) + "\n" + dump_diagnostics(r);
        std::vector<std::pair<int, std::string>> lines(r.entity_lines.begin(), r.entity_lines.end());
        lines.insert(lines.end(), r.relationship_lines.begin(), r.relationship_lines.end());
        std::sort(lines.begin(), lines.end());
        for (const auto& [line, name] : lines) out += " " + std::to_string(line) + "=" + name;
        for (const auto& t : r.trivia_lines) out += " t" + std::to_string(t.line) + "=" + t.text;
        return out;
    };
    const std::string want = dump(text);
    EXPECT_NE(want.find("10=@relation:0"), std::string::npos) << want;
    for (std::string_view end : diagram::testing::kLineEnds) {
        EXPECT_EQ(dump(diagram::testing::with_line_end(text, end)), want) << int(end.back());
    }
}

// Each statement read in part adds a warning unless an earlier record covers
// its line; many of them must each be found once.
TEST(ErReader, ManyPartlyReadStatements) {
    std::string text = "erDiagram\n";
    for (int i = 0; i < 300; ++i) text += "A ||--o{ B x\n";
    const ErParseResult r = parse_er_diagram(text, 0, "", {});
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(r.diagnostics.back().line, 301);
    std::vector<int> lines;
    for (const ParseError& d : r.diagnostics) lines.push_back(d.line);
    // Sorted without equal neighbours means strictly rising, so no line is reported twice.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << dump_diagnostics(r);
}

}  // namespace
}  // namespace diagram::parser::erdiag
