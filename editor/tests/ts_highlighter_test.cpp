/*
 * Tests the tree-sitter highlighting from query compilation up to incremental reparsing. A grammar
 * comes from TsGrammarCache or compile_ts_query, and run_ts_highlight applies it to a text,
 * returning coloured spans and leaving the tree and line index in a TsTreeState. The edit tests
 * keep that state between runs: the text is highlighted once, apply_edit tells the kept tree what
 * changed, and the next highlight must match a run with a fresh state. Spans are mostly compared
 * as text with a colour name, so two captures of one colour count as equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/highlight_language.hpp"
#include "editor/ts_highlighter.hpp"
#include "support/span_dump.hpp"

namespace editor {
namespace {

using L = HighlightLanguage;

// Dereferences the spec unchecked, so call it only for a language for which ts_grammar_spec
// returns one.
const TSLanguage* language_of(L language) { return ts_grammar_spec(static_cast<int>(language))->language(); }

// "text@capture", the capture printed as the first palette name of its colour.
std::string token(std::string_view text, std::string_view capture) {
    // A capture outside the printed list still works: variable.builtin is looked up for its colour
    // and then printed as the first listed name of that colour. A name without a colour yields a
    // token that no span prints, so the expectation fails.
    const glm::vec4* color = capture_color(capture);
    return std::string(text) + "@" + (color ? testing::capture_name_of(*color) : std::string("<no colour>"));
}

struct Expected {
    std::string_view text;
    std::string_view capture;
};

struct Snippet {
    const char* name;
    L language;
    std::string_view text;
    // Each entry must appear among the spans, but spans not listed here are allowed.
    std::vector<Expected> present;
    // Texts that must have no span of their own.
    std::vector<std::string_view> uncoloured;
};

class GrammarSnippets : public ::testing::TestWithParam<Snippet> {};

TEST_P(GrammarSnippets, Colours) {
    const Snippet& s = GetParam();
    TsGrammarCache cache;
    TsGrammar* grammar = cache.get(static_cast<int>(s.language));
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    const auto spans = run_ts_highlight(*grammar, s.text, state);
    EXPECT_TRUE(testing::spans_well_formed(s.text, spans));
    const std::vector<std::string> tokens = testing::capture_tokens(s.text, spans);
    std::string all;
    for (const std::string& t : tokens) all += t + "  ";
    for (const Expected& e : s.present) {
        const std::string want = token(e.text, e.capture);
        EXPECT_NE(std::find(tokens.begin(), tokens.end(), want), tokens.end()) << want << "\nspans: " << all;
    }
    for (std::string_view text : s.uncoloured) {
        // The @ ends the text part, so only a span whose whole text equals the entry matches:
        // "let@" would find let@keyword but not letter@type. A longer span that contains the text
        // is not noticed.
        const std::string prefix = std::string(text) + "@";
        const bool found =
            std::any_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
        EXPECT_FALSE(found) << text << "\nspans: " << all;
    }
}

const Snippet kSnippets[] = {
    {"Json", L::Json, R"({"key": 12, "on": true, "n": null})",
     {{"\"key\"", "string"}, {"12", "number"}, {"true", "constant"}, {"null", "constant"}}, {}},
    {"Yaml", L::Yaml, "name: value # note\nlist:\n  - 3\n",
     {{"name", "property"}, {"value", "string"}, {"# note", "comment"}, {"3", "number"}, {":", "punctuation"}}, {}},
    {"Cpp", L::Cpp,
     "// c\nnamespace Outer { namespace inner { int f(int x) { return x + 1; } } }\nauto s = \"s\"; bool b = this->ok;\n",
     {{"// c", "comment"}, {"namespace", "keyword"}, {"Outer", "type"}, {"int", "type"}, {"return", "keyword"},
      {"1", "number"}, {"auto", "type"}, {"\"s\"", "string"}, {"this", "variable.builtin"}},
     {"inner"}},
    {"Python", L::Python, "def f(x):\n    return \"s\"  # c\n",
     {{"def", "keyword"}, {"f", "function"}, {"return", "keyword"}, {"\"s\"", "string"}, {"# c", "comment"}}, {}},
    {"JavaScript", L::JavaScript, "const x = 42; // c\nfunction f(a) { return 'q'; }\n",
     {{"const", "keyword"}, {"42", "number"}, {"// c", "comment"}, {"function", "keyword"}, {"f", "function"},
      {"'q'", "string"}},
     {}},
    // Identifiers are types only when they begin with a capital.
    {"TypeScript", L::TypeScript, "interface Foo { a: number }\nlet foo: Foo = bar;\n",
     {{"interface", "keyword"}, {"Foo", "type"}, {"number", "type"}}, {"foo", "bar", "let"}},
    {"Bash", L::Bash, "# c\nif [ -f x ]; then echo \"$HOME\"; fi\nls -la\n",
     {{"# c", "comment"}, {"if", "keyword"}, {"echo", "function"}, {"\"$HOME\"", "string"}, {"-la", "constant"}},
     {}},
    {"Rust", L::Rust, "fn main() { let x: i32 = 5; // c\n println!(\"s\"); }\nstruct Point;\n",
     {{"fn", "keyword"}, {"main", "function"}, {"i32", "type"}, {"// c", "comment"}, {"\"s\"", "string"},
      {"Point", "type"}},
     {}},
    {"Go", L::Go, "package main\n// c\nfunc main() { x := len(\"s\"); return }\n",
     {{"package", "keyword"}, {"func", "keyword"}, {"main", "function"}, {"len", "function"}, {"\"s\"", "string"},
      {"// c", "comment"}},
     {}},
    {"Java", L::Java, "class A { // c\n int f() { return 1; } String s = \"s\"; }\n",
     {{"class", "keyword"}, {"int", "type"}, {"f", "function"}, {"return", "keyword"}, {"1", "number"},
      {"String", "type"}, {"\"s\"", "string"}},
     {}},
    {"Toml", L::Toml, "# c\n[table]\nkey = \"v\"\nn = 1\n",
     {{"# c", "comment"}, {"key", "type"}, {"\"v\"", "string"}, {"1", "number"}}, {}},
    {"Css", L::Css, "/* c */\n.a > #b { color: red; --x: 1px; }\n",
     {{"/* c */", "comment"}, {"color", "property"}, {"--x", "variable"}, {"1px", "number"}}, {}},
    {"Html", L::Html, "<!-- c -->\n<div class=\"a\">text</div>\n",
     {{"<!-- c -->", "comment"}, {"div", "tag"}, {"class", "attribute"}}, {"text"}},
    {"Markdown", L::Markdown, "# Title\n\n- item\n\n```py\ncode\n```\n\n[ref]: http://x \"t\"\n",
     {{"#", "punctuation.special"}, {"Title", "text.title"}, {"- ", "punctuation.special"}, {"py", "keyword"},
      {"```", "punctuation.delimiter"}, {"[ref]", "text.reference"}, {"http://x", "text.uri"},
      {"\"t\"", "text.literal"}},
     {"code"}},
};

INSTANTIATE_TEST_SUITE_P(Grammars, GrammarSnippets, ::testing::ValuesIn(kSnippets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsGrammarSpec, LanguagesWithAGrammar) {
    for (int n = -1; n <= 25; ++n) {
        // Numbers 4 to 18 without 17 have a grammar, which makes 14. The loop runs past both ends,
        // so -1 and 19 to 25 are checked to give null.
        const bool has = n >= 4 && n <= 18 && n != 17;
        EXPECT_EQ(ts_grammar_spec(n) != nullptr, has) << n;
    }
    TsGrammarCache cache;
    for (int n : {0, 1, 2, 3, 17, 19, 99}) EXPECT_EQ(cache.get(n), nullptr) << n;
    TsGrammar* json = cache.get(4);
    ASSERT_NE(json, nullptr);
    // The second get must return the same object and not a newly compiled one.
    EXPECT_EQ(cache.get(4), json);
}

TEST(CompileTsQuery, RefusesAndReports) {
    const TSLanguage* json = language_of(L::Json);
    EXPECT_EQ(compile_ts_query(nullptr, "(number) @number"), nullptr);
    EXPECT_EQ(compile_ts_query(json, nullptr), nullptr);
    ::testing::internal::CaptureStderr();
    // An empty query is refused without a message, unlike a query that does not compile.
    EXPECT_EQ(compile_ts_query(json, ""), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    // One bad pattern refuses the whole query, although the first is valid. The first line takes
    // 16 bytes and a newline, so the second pattern opens at 17 and the unknown node name starts
    // at 18. Type 2 is tree-sitter's TSQueryErrorNodeType.
    EXPECT_EQ(compile_ts_query(json, "(number) @number\n(no_such_node) @x"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ts_grammar] query compile error at offset 18, type 2\n");
}

// Pattern conditions decide whether a match's captures count.
TEST(TsPredicates, ConditionsOnCapturedText) {
    struct Case {
        const char* query;
        std::vector<std::string_view> coloured;
    };
    const std::string_view text = R"(["k", "other", 12, 30])";
    // The text of a string node includes its quotes, hence the escaped quotes in the queries. The
    // pattern "[" is not a valid regular expression, and no number may be coloured then. The array
    // case compares two captures, 12 with 30. The any-of condition filters nothing: both strings
    // stay coloured although neither equals x.
    const Case cases[] = {
        {R"(((string) @string (#eq? @string "\"k\"")))", {"\"k\""}},
        {R"(((string) @string (#not-eq? @string "\"k\"")))", {"\"other\""}},
        {R"(((number) @number (#match? @number "^1")))", {"12"}},
        {R"(((number) @number (#not-match? @number "^1")))", {"30"}},
        {R"(((number) @number (#match? @number "[")))", {}},
        {R"((array (number) @a . (number) @b (#eq? @a @b)) @x)", {}},
        {R"(((string) @string (#any-of? @string "x")))", {"\"k\"", "\"other\""}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TsGrammar> grammar = compile_ts_query(language_of(L::Json), c.query);
        ASSERT_NE(grammar, nullptr) << c.query;
        TsTreeState state;
        std::vector<std::string> got;
        for (const ui2::ColoredSpan& s : run_ts_highlight(*grammar, text, state)) {
            got.emplace_back(text.substr(s.start, s.end - s.start));
        }
        EXPECT_EQ(got, std::vector<std::string>(c.coloured.begin(), c.coloured.end())) << c.query;
    }
}

TEST(RunTsHighlight, EmptyTextClearsTheTree) {
    TsGrammarCache cache;
    TsGrammar* grammar = cache.get(4);
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    // Fills the state first, so that the checks after the empty run show it being cleared.
    EXPECT_FALSE(run_ts_highlight(*grammar, "[1]", state).empty());
    EXPECT_NE(state.tree(), nullptr);
    EXPECT_TRUE(run_ts_highlight(*grammar, "", state).empty());
    EXPECT_EQ(state.tree(), nullptr);
    EXPECT_TRUE(state.line_starts().empty());
    EXPECT_EQ(state.length(), 0u);
}

// The capture without a palette colour leaves the fence content free.
TEST(RunTsHighlight, UncolouredCaptureBlocksNothing) {
    // The array covers the whole text, so if @none produced a span, both numbers would begin
    // inside it and be dropped, as the next test shows for pairs.
    std::unique_ptr<TsGrammar> grammar =
        compile_ts_query(language_of(L::Json), "(array) @none\n(number) @number");
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    const auto spans = run_ts_highlight(*grammar, "[1, 2]", state);
    EXPECT_EQ(testing::capture_tokens("[1, 2]", spans), (std::vector<std::string>{"1@number", "2@number"}));
}

TEST(RunTsHighlight, SpanBeginningInsideAKeptOneIsDropped) {
    // The first pair covers bytes 1 to 6 and its number sits at byte 6. The pair starts earlier
    // and is kept, so the number that begins inside it gets no span.
    std::unique_ptr<TsGrammar> grammar = compile_ts_query(language_of(L::Json), "(pair) @string\n(number) @number");
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    const std::string_view text = R"({"a": 1, "b": 2})";
    EXPECT_EQ(testing::capture_tokens(text, run_ts_highlight(*grammar, text, state)),
              (std::vector<std::string>{"\"a\": 1@string", "\"b\": 2@string"}));
}

TEST(TsTreeState, IndexAndPoints) {
    TsGrammarCache cache;
    TsGrammar* grammar = cache.get(4);
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    run_ts_highlight(*grammar, "[1,\n2,\n\n3]", state);
    // The newlines are at bytes 3, 6 and 7, and the next line starts one byte after each. A
    // newline belongs to the line it ends: byte 3 is row 0, column 3, and byte 7 is the empty row
    // 2.
    EXPECT_EQ(state.line_starts(), (std::vector<std::uint32_t>{0, 4, 7, 8}));
    EXPECT_EQ(state.length(), 10u);
    const std::pair<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> points[] = {
        {0, {0, 0}}, {3, {0, 3}}, {4, {1, 0}}, {6, {1, 2}}, {7, {2, 0}}, {9, {3, 1}}};
    for (const auto& [byte, rc] : points) {
        const TSPoint p = state.point_at(byte);
        EXPECT_EQ(std::make_pair(p.row, p.column), rc) << byte;
    }
    TsTreePtr none;
    // A null tree leaves no line index either, although a text is given.
    state.reset(none, "x");
    EXPECT_EQ(state.tree(), nullptr);
    EXPECT_TRUE(state.line_starts().empty());
}

// The removed bytes at start are replaced by inserted. start plus removed must stay within before:
// string::replace would cut the count short, but the old end passed to apply_edit would not be
// cut.
struct EditCase {
    const char* name;
    L language;
    std::string before;
    std::size_t start;
    std::size_t removed;
    std::string inserted;
};

class IncrementalEdits : public ::testing::TestWithParam<EditCase> {};

// An edit applied to the kept tree and reparsed gives what a fresh parse of
// the new text gives, and the patched line index is the rebuilt one.
TEST_P(IncrementalEdits, EqualFreshParse) {
    const EditCase& c = GetParam();
    TsGrammarCache cache;
    TsGrammar* grammar = cache.get(static_cast<int>(c.language));
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    TsHighlighter highlighter(grammar, &state);
    // Leaves a tree in the state; edit_tree returns false when there is none to edit.
    highlighter.highlight(c.before);
    std::string after = c.before;
    after.replace(c.start, c.removed, c.inserted);
    const auto start = static_cast<std::int32_t>(c.start);
    // The offsets are the start, the end of the removed bytes in the old text and the end of the
    // inserted bytes in the new text. For YamlReplaceAcrossLines they are 3, 13 and 9. The line
    // starts 5 and 8 vanish, 7 is new and 14 moves to 10.
    ASSERT_TRUE(highlighter.apply_edit(after, start, start + static_cast<std::int32_t>(c.removed),
                                       start + static_cast<std::int32_t>(c.inserted.size())));
    // Copied before the next highlight, which may rebuild the index, so the comparison below
    // judges what apply_edit itself patched.
    const std::vector<std::uint32_t> patched = state.line_starts();
    const auto incremental = highlighter.highlight(after);

    TsTreeState fresh_state;
    const auto fresh = run_ts_highlight(*grammar, after, fresh_state);
    EXPECT_EQ(testing::capture_tokens(after, incremental), testing::capture_tokens(after, fresh));
    EXPECT_EQ(patched, fresh_state.line_starts());
}

const EditCase kEdits[] = {
    {"JsonInsertValue", L::Json, "{\"a\": 1,\n \"b\": 2}", 7, 0, " \"c\": true,\n"},
    {"JsonDeleteLines", L::Json, "[1,\n2,\n3]", 2, 3, ""},
    {"YamlTypeKey", L::Yaml, "a: 1\nb: x\n", 5, 0, "cc: \"q\"\n"},
    {"YamlReplaceAcrossLines", L::Yaml, "a: 1\nb:\n  - 2\n  - 3\n", 3, 10, "[4,\n5]"},
    {"CppOpenComment", L::Cpp, "int a = 1;\nint b = 2;\n", 11, 0, "/* "},
    {"MarkdownAddHeading", L::Markdown, "text\n\n- item\n", 0, 0, "# Head\n"},
    {"TypeScriptRename", L::TypeScript, "let foo: Foo = 1;\n", 4, 3, "Bar"},
};

INSTANTIATE_TEST_SUITE_P(Grammars, IncrementalEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Keystrokes one after another, each handed to the kept tree: after every
// one the spans equal those of a fresh run, also where an edit removes,
// splits or joins tokens.
TEST(IncrementalEdits, KeystrokeRunsStayEqualToFreshRuns) {
    const struct {
        L language;
        std::string_view text;
    } documents[] = {
        {L::Json, "{\"a\": [1, 2, {\"b\": \"x y\"}],\n \"c\": null,\n \"d\": true}\n"},
        {L::Yaml, "a: 1\nb:\n  - x # note\n  - \"q\"\nc: {d: [1, 2]}\n"},
        {L::Cpp, "#include <x>\nnamespace n {\nint f(int a) { return a * 2; } // c\n}\n"},
        {L::TypeScript, "const a: Foo = bar(1, 'x');\nclass B extends C { m() { return 2; } }\n"},
    };
    const std::string_view pieces[] = {"\"", "1", " ", "\n", "{", "}", "[", ",", "/*", "#", "ab", ":"};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.text);
        TsGrammarCache cache;
        TsGrammar* grammar = cache.get(static_cast<int>(d.language));
        ASSERT_NE(grammar, nullptr);
        TsTreeState state;
        TsHighlighter highlighter(grammar, &state);
        std::string text(d.text);
        highlighter.highlight(text);
        // The fixed seed repeats the same edits in each run, and the unsigned arithmetic wraps
        // modulo 2^32. The first value is 3429651764, which for the 52-byte JSON text gives offset
        // 2, no removal and piece 0: a quote inserted right after the opening quote of "a".
        std::uint32_t seed = 7;
        for (int step = 0; step < 60; ++step) {
            seed = seed * 1103515245u + 12345u;
            // The added 1 lets the offset equal the size, which appends, and keeps the divisor
            // above zero for an empty text.
            const std::size_t at = (seed >> 8) % (text.size() + 1);
            const bool remove = (seed >> 4) % 3 == 0 && at < text.size();
            const std::size_t removed = remove ? std::min<std::size_t>(1 + (seed >> 12) % 3, text.size() - at) : 0;
            const std::string_view inserted = remove ? std::string_view() : pieces[(seed >> 16) % std::size(pieces)];
            text.replace(at, removed, inserted);
            const auto start = static_cast<std::int32_t>(at);
            highlighter.apply_edit(text, start, start + static_cast<std::int32_t>(removed),
                                   start + static_cast<std::int32_t>(inserted.size()));
            const auto incremental = highlighter.highlight(text);
            TsTreeState fresh_state;
            const auto fresh = run_ts_highlight(*grammar, text, fresh_state);
            // Stops at the first difference, as the later steps build on the same state and text.
            ASSERT_EQ(testing::capture_tokens(text, incremental), testing::capture_tokens(text, fresh))
                << "step " << step << ": " << text;
        }
    }
}

TEST(EditTree, NoticesThatDoNotFitDiscardTheTree) {
    TsGrammarCache cache;
    TsGrammar* grammar = cache.get(4);
    ASSERT_NE(grammar, nullptr);
    TsTreeState state;
    EXPECT_FALSE(TsHighlighter::edit_tree(state, "[1]", 0, 0, 0));  // no tree yet

    struct Notice {
        const char* name;
        std::string_view text;
        std::int32_t start, old_end, new_end;
    };
    // The kept text is [1], 3 bytes, in each case. In LengthsDisagree the offsets fit on their
    // own, but one inserted byte gives 4 bytes where the new text has 5.
    const Notice bad[] = {
        {"NewEndBeyondText", "[12]", 1, 1, 9},
        {"NegativeStart", "[12]", -1, 1, 2},
        {"OldEndBeforeStart", "[12]", 2, 1, 2},
        {"OldEndBeyondKeptText", "[12]", 1, 9, 2},
        {"LengthsDisagree", "[123]", 1, 1, 2},
    };
    for (const Notice& n : bad) {
        // Parsed again for each notice, because the refused one before it has cleared the state.
        run_ts_highlight(*grammar, "[1]", state);
        ASSERT_NE(state.tree(), nullptr);
        EXPECT_FALSE(TsHighlighter::edit_tree(state, n.text, n.start, n.old_end, n.new_end)) << n.name;
        EXPECT_EQ(state.tree(), nullptr) << n.name;
        EXPECT_TRUE(state.line_starts().empty()) << n.name;
        EXPECT_EQ(state.length(), 0u) << n.name;
    }
}

}  // namespace
}  // namespace editor
