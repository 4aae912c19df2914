/*
 * Checks how a document of ordered parts, together with its kept lines, becomes text, notes and
 * spans. Small builders make statements and trivia entries, and most layouts run as table rows
 * through one render helper that looks only at the text. The other tests call the renderer
 * directly to see the notes for lines that couldn't be written as they were, and the line numbers
 * recorded for each statement. The dialect profile sets the indent of the body and the comment
 * marker.
 */
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

// Kind 2 is the default for the plain statements used here; header and title statements pass their
// own.
Statement st(std::string key, std::string text, std::uint8_t kind = 2) { return Statement(kind, std::move(key), std::move(text)); }

// Sets opens_block along with the body, as a body without that flag isn't written.
Statement block(std::string key, std::string text, std::vector<Statement> body, std::string closing) {
    Statement s(4, std::move(key), std::move(text));
    s.opens_block = true;
    s.body = std::move(body);
    s.closing = std::move(closing);
    return s;
}

// Placement is a plain number here: 0 before the statement, 1 after it and 2 at the end of its
// block. Blank entries need no text.
TriviaEntry kept(std::string key, TriviaPlacement placement, std::uint8_t kind, std::string text = {}) {
    TriviaEntry e;
    e.key = std::move(key);
    e.placement = placement;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

// block_key names the block in which the raw text may stand as it is. An absent dialect sets no
// limit on the dialect it is written in.
TriviaEntry verbatim(std::string key, TriviaPlacement placement, std::string text, std::string block_key,
                     std::optional<Dialect> dialect = std::nullopt) {
    TriviaEntry e = kept(std::move(key), placement, kKeptVerbatim, std::move(text));
    e.block_key = std::move(block_key);
    e.dialect = dialect;
    return e;
}

// Mermaid document: "graph" header, the given body, optional title.
TextDocument mermaid_doc(std::vector<Statement> body) {
    TextDocument doc;
    doc.parts[document_part::header].push_back(st("@header", "graph", 0));
    doc.parts[document_part::body] = std::move(body);
    return doc;
}

// Returns the text alone; tests that need notes or spans call render_document_text themselves.
std::string render(const TextDocument& doc, Dialect dialect, std::vector<TriviaEntry> entries = {}) {
    Trivia trivia(std::move(entries));
    return render_document_text(doc, dialect_profile(dialect), trivia).text;
}

TEST(DialectProfiles, ValuesOfBothDialects) {
    const DialectProfile& m = dialect_profile(Dialect::mermaid);
    const DialectProfile& p = dialect_profile(Dialect::plantuml);
    EXPECT_EQ(m.body_depth, 1);
    EXPECT_EQ(p.body_depth, 0);
    EXPECT_EQ(m.comment_prefix, "%% ");
    EXPECT_EQ(p.comment_prefix, "' ");
    EXPECT_EQ(m.config_comment_prefix, "# ");
    // A value outside the enum falls back to Mermaid. Comparing addresses shows that the very same
    // profile is returned and not an equal one.
    EXPECT_EQ(&dialect_profile(static_cast<Dialect>(7)), &m);
}

// The name is printed when a row fails, since the rows share one assertion.
struct LayoutCase {
    const char* name;
    TextDocument doc;
    Dialect dialect;
    std::vector<TriviaEntry> entries;
    std::string expected;
};

std::vector<LayoutCase> layout_cases() {
    std::vector<LayoutCase> cases;
    // A body depth of 1 gives the four blanks of indent; the header stays at column 0.
    cases.push_back({"body follows header", mermaid_doc({st("a", "a"), st("b", "b")}), Dialect::mermaid, {},
                     "graph\n    a\n    b\n"});
    {
        TextDocument doc = mermaid_doc({st("a", "a")});
        doc.parts[document_part::title].push_back(st("@acc", "accTitle: T", 7));
        cases.push_back({"title then blank then body", doc, Dialect::mermaid, {}, "graph\n    accTitle: T\n\n    a\n"});
    }
    {
        // No statement has the key "nowhere", so the comment is left over. It goes after the body
        // but before the closing part, which keeps "@enduml" as the last line.
        TextDocument doc;
        doc.parts[document_part::header].push_back(st("@prologue", "@startuml"));
        doc.parts[document_part::body] = {st("A", "class A")};
        doc.parts[document_part::closing].push_back(st("@epilogue", "@enduml"));
        cases.push_back({"plantuml left-over then enduml", doc, Dialect::plantuml,
                         {kept("nowhere", 0, kKeptComment, "lost")}, "@startuml\nclass A\n\n' lost\n@enduml\n"});
    }
    {
        // A blank line is written before each of these parts, even if it holds a single statement.
        TextDocument doc = mermaid_doc({st("a", "a")});
        doc.parts[document_part::notes].push_back(st("n", "note"));
        doc.parts[document_part::styles].push_back(st("s", "style"));
        doc.parts[document_part::interactions].push_back(st("c", "click"));
        cases.push_back({"parts 4 to 7 separated", doc, Dialect::mermaid, {},
                         "graph\n    a\n\n    note\n\n    style\n\n    click\n"});
    }
    {
        TextDocument doc = mermaid_doc({st("a", "a"), st("b", "b"), st("c", "c"), st("d", "d")});
        // The value counts the body statements before the blank line: 3 puts it between "c" and
        // "d", while 0 means no break.
        doc.body_break = 3;
        cases.push_back({"body break 3", doc, Dialect::mermaid, {}, "graph\n    a\n    b\n    c\n\n    d\n"});
        doc.body_break = 0;
        cases.push_back({"body break 0", doc, Dialect::mermaid, {}, "graph\n    a\n    b\n    c\n    d\n"});
    }
    // The blank before the first body statement is dropped, and the two before "b" are merged into
    // one.
    cases.push_back({"blank before first and later statement",
                     mermaid_doc({st("a", "a"), st("b", "b")}),
                     Dialect::mermaid,
                     {kept("a", 0, kKeptBlank), kept("b", 0, kKeptBlank), kept("b", 0, kKeptBlank)},
                     "graph\n    a\n\n    b\n"});
    // The blank after "after x" keeps that comment apart from "y", where it could be read as a
    // comment before it. After "after y" comes the closing line, so no blank is needed. The
    // comment also takes over the blanks in the text of its statement: 8 for the depth plus 2 of
    // its own gives 10.
    cases.push_back({"after comment owes a blank, dropped before closing",
                     mermaid_doc({block("G", "subgraph G", {st("x", "  x"), st("y", "y")}, "end"), st("z", "z")}),
                     Dialect::mermaid,
                     {kept("x", 1, kKeptComment, "after x"), kept("y", 1, kKeptComment, "after y")},
                     "graph\n    subgraph G\n          x\n          %% after x\n\n        y\n        %% after y\n"
                     "    end\n    z\n"});
    // An empty comment is written as "%%" without the blank of the prefix. A comment of two lines
    // gets the prefix on both, as the second would otherwise be read as a statement.
    cases.push_back({"empty and two-line comments",
                     mermaid_doc({st("a", "a")}),
                     Dialect::mermaid,
                     {kept("a", 0, kKeptComment, ""), kept("a", 0, kKeptComment, "one\ntwo")},
                     "graph\n    %%\n    %% one\n    %% two\n    a\n"});
    // A key starting with "@config:" belongs to front matter, where "#" marks comments, so the key
    // and not the dialect chooses the prefix. No statement has this key, hence the place after the
    // body.
    cases.push_back({"front matter comment uses hash in plantuml",
                     mermaid_doc({st("a", "a")}),
                     Dialect::plantuml,
                     {kept("@config:theme", 0, kKeptComment, "c")},
                     "graph\na\n\n# c\n"});
    // The block has no statements, yet the entry is still written at the inner depth before "end".
    cases.push_back({"block end entries between opener and closing",
                     mermaid_doc({block("G", "subgraph G", {}, "end")}),
                     Dialect::mermaid,
                     {kept("G", 2, kKeptComment, "inside")},
                     "graph\n    subgraph G\n        %% inside\n    end\n"});
    // The blanks and the tab at the end of the raw text must survive, so only the indent is added.
    cases.push_back({"verbatim in its own block is kept exactly",
                     mermaid_doc({block("K", "subgraph K", {st("k1", "k1")}, "end")}),
                     Dialect::mermaid,
                     {verbatim("k1", 1, "raw  \t", "K")},
                     "graph\n    subgraph K\n        k1\n        raw  \t\n    end\n"});
    {
        // A continuation line gets no indent: its own two leading blanks stay and the trailing
        // ones go. An inner line is set one level deeper than its statement, at 8 blanks.
        Statement s = st("c", "c");
        s.continuation = {"  cont  "};
        s.inner_lines = {"inner"};
        cases.push_back({"continuation and inner lines", mermaid_doc({s}), Dialect::mermaid, {},
                         "graph\n    c\n  cont\n        inner\n"});
    }
    {
        // opens_block stays unset, so the body is left out, but the closing line is still written
        // at the statement's own depth.
        Statement s = st("c", "c");
        s.closing = "done";
        s.body = {st("hidden", "hidden")};
        cases.push_back({"closing without block", mermaid_doc({s}), Dialect::mermaid, {}, "graph\n    c\n    done\n"});
    }
    {
        TextDocument doc;
        // Front matter depends on indentation, so a block in the header adds none to its body; the
        // blanks before "deep" come from the text itself.
        Statement front = block("@prologue", "---", {st("@config:title", "title: T", 7), st("", "  deep: 1", 7)}, "---");
        doc.parts[document_part::header] = {front, st("@header", "graph", 0)};
        doc.parts[document_part::body] = {st("a", "a")};
        cases.push_back({"header body stays at its depth", doc, Dialect::mermaid, {},
                         "---\ntitle: T\n  deep: 1\n---\ngraph\n    a\n"});
    }
    return cases;
}

TEST(RenderDocumentText, LayoutOfParts) {
    for (const LayoutCase& c : layout_cases()) EXPECT_EQ(render(c.doc, c.dialect, c.entries), c.expected) << c.name;
}

TEST(RenderDocumentText, FallbackFormsAreReportedAsNotes) {
    struct Case {
        const char* name;
        std::vector<TriviaEntry> entries;
        std::string expected;
        diagram::text::WriteNoteCode code;
        std::string subject;
    };
    // Both rows write the raw line as a comment instead of losing it, but for different reasons:
    // the first has a dialect other than the one written, the second names a block K that the
    // document doesn't contain.
    const std::vector<Case> cases = {
        {"other dialect",
         {verbatim("a", 1, "skinparam x", "", Dialect::plantuml)},
         "graph\n    a\n    %% skinparam x\n",
         diagram::text::WriteNoteCode::NotationLoss,
         "a"},
        {"outside its block",
         {verbatim("nowhere", 0, "raw", "K")},
         "graph\n    a\n\n    %% raw\n",
         diagram::text::WriteNoteCode::WriteRefused,
         "nowhere"},
    };
    for (const Case& c : cases) {
        Trivia trivia(c.entries);
        TextWriteResult r = render_document_text(mermaid_doc({st("a", "a")}), dialect_profile(Dialect::mermaid), trivia);
        EXPECT_EQ(r.text, c.expected) << c.name;
        // Stops here on a different count, since notes[0] is read next.
        ASSERT_EQ(r.notes.size(), 1u) << c.name;
        EXPECT_EQ(r.notes[0].code, c.code) << c.name;
        EXPECT_EQ(r.notes[0].subject, c.subject) << c.name;
    }

    // A line break inside a statement would split it in two, so it becomes a blank and is
    // reported. Notes that the document already has come before the writer's own, which fixes the
    // order checked below.
    TextDocument doc = mermaid_doc({st("k", "two\nwords")});
    doc.notes.push_back(make_write_note(std::string("doc"), "mine", 4));
    TextWriteResult r = render_document_text(doc, dialect_profile(Dialect::mermaid), Trivia());
    EXPECT_EQ(r.text, "graph\n    two words\n");
    ASSERT_EQ(r.notes.size(), 2u);
    EXPECT_EQ(r.notes[0].subject, "doc");
    EXPECT_EQ(r.notes[1].subject, "k");
    EXPECT_EQ(r.notes[1].code, diagram::text::WriteNoteCode::PlannerLoss);
    EXPECT_EQ(r.notes[1].message, kLineBreakInStatementMessage);
}

TEST(RenderDocumentText, SpansOfWrittenStatements) {
    TextDocument doc;
    doc.parts[document_part::header].push_back(st("@prologue", "@startuml"));
    Statement member = st("@member:A/x", "x");
    member.leading = {st("@member:A/x", "lead")};
    Statement unkeyed = block("", "together {", {st("B", "class B")}, "}");
    doc.parts[document_part::body] = {block("A", "class A {", {member}, "}"), unkeyed};
    doc.parts[document_part::closing].push_back(st("@epilogue", "@enduml"));
    // These lists don't change the text; the renderer hands them on in its result.
    doc.name_list = {"n"};
    doc.string_triples = {{"k", "h", "b"}};
    TextWriteResult r = render_document_text(doc, dialect_profile(Dialect::plantuml), Trivia());
    EXPECT_EQ(r.text, "@startuml\nclass A {\n    lead\n    x\n}\ntogether {\n    class B\n}\n@enduml\n");
    struct Want {
        std::int32_t first, last;
        std::string key, parent;
        bool closes;
    };
    const std::vector<Want> want = {
        {1, 1, "@prologue", "", false}, {2, 2, "A", "", false},       {3, 3, "@member:A/x", "A", false},
        {4, 4, "@member:A/x", "A", false}, {5, 5, "A", "", true},      {7, 7, "B", "", false},
        {8, 8, "", "", true},           {9, 9, "@epilogue", "", true},
    };
    ASSERT_EQ(r.spans.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(r.spans[i].first_line, want[i].first) << i;
        EXPECT_EQ(r.spans[i].last_line, want[i].last) << i;
        EXPECT_EQ(r.spans[i].key, want[i].key) << i;
        EXPECT_EQ(r.spans[i].read_key, want[i].key) << i;
        EXPECT_EQ(r.spans[i].closes_block, want[i].closes) << i;
    }
    EXPECT_EQ(r.spans[6].parent_key, "") << "unkeyed block body";
    EXPECT_EQ(r.name_list, doc.name_list);
    ASSERT_EQ(r.string_triples.size(), 1u);
    EXPECT_EQ(r.string_triples[0].home, "h");
}

TEST(RenderDocumentText, EveryKeptEntryIsWrittenOnce) {
    // Two statements share the key "a". The first takes both the "before" and the "after" comment,
    // and the second must not write them again. Neither opens a block, so the entry with placement
    // 2 finds no place and comes after the body.
    TextDocument doc = mermaid_doc({st("a", "a"), st("a", "again")});
    std::vector<TriviaEntry> entries = {kept("a", 0, kKeptComment, "before"), kept("a", 1, kKeptComment, "after"),
                                        kept("a", 2, kKeptComment, "no block")};
    EXPECT_EQ(render(doc, Dialect::mermaid, entries),
              "graph\n    %% before\n    a\n    %% after\n\n    again\n\n    %% no block\n");
}

}  // namespace
}  // namespace diagram::text
