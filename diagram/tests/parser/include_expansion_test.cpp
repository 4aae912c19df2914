/*
 * Checks the expansion of include directives into one text, with a map from output lines back to
 * the document. The fixture fills a set of named files, and expand_includes asks their resolver
 * for each target and inserts the file's lines below the directive, which stays in the text.
 * line_origin gives the document line for an output line, and line_include gives an index into
 * included_names, or -1 for the document's own lines. Failures become diagnostics, and
 * remap_include_diagnostics uses the line map to move later errors back onto the document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/parser/include_expansion.hpp"
#include "include_fixtures.hpp"

namespace diagram::parser {
namespace {

using testing::FakeFiles;
using testing::kTestSyntax;

using Lines = std::vector<std::int32_t>;

// Tests fill fs and, where needed, lower limits before calling expand, which reads both at the
// time of the call.
class IncludeExpansionTest : public ::testing::Test {
protected:
    FakeFiles fs;
    IncludeLimits limits;

    // The document gets the name doc, so an include of doc counts as a cycle.
    IncludeExpansion expand(std::string_view text) {
        return expand_includes(LineIndex(text), "doc", fs.resolver(), kTestSyntax, limits);
    }
};

TEST_F(IncludeExpansionTest, DocumentWithoutDirectivesIsUnchanged) {
    IncludeExpansion x = expand("a\nb\nc");
    EXPECT_EQ(x.text, "a\nb\nc");
    EXPECT_EQ(x.line_origin, (Lines{1, 2, 3}));
    EXPECT_EQ(x.line_include, (Lines{-1, -1, -1}));
    EXPECT_TRUE(x.included_names.empty());
    EXPECT_TRUE(x.diagnostics.empty());
    EXPECT_EQ(expand("").text, "");
}

TEST_F(IncludeExpansionTest, IncludedLinesFollowTheDirective) {
    fs.files["inc"] = "@startuml\nx\ny\n@enduml";
    IncludeExpansion x = expand("@startuml\n!include inc\nz\n@enduml\n");
    EXPECT_EQ(x.text, "@startuml\n!include inc\nx\ny\nz\n@enduml\n");
    EXPECT_EQ(x.line_origin, (Lines{1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(x.line_include, (Lines{-1, -1, 0, 0, -1, -1}));
    EXPECT_EQ(x.included_names, std::vector<std::string>{"inc"});
}

// A line end is added after the directive and after the file's last line when missing, so
// following text can't join them.
TEST_F(IncludeExpansionTest, IncludedTextEndsWithALineEnd) {
    fs.files["inc"] = "x";
    EXPECT_EQ(expand("!include inc").text, "!include inc\nx\n");
}

TEST_F(IncludeExpansionTest, NestedIncludesMapToTheOutermostDirective) {
    fs.files["outer"] = "o1\n!include inner\no2\n";
    fs.files["inner"] = "i1\n";
    IncludeExpansion x = expand("a\n!include outer\nb\n");
    EXPECT_EQ(x.text, "a\n!include outer\no1\n!include inner\ni1\no2\nb\n");
    EXPECT_EQ(x.line_origin, (Lines{1, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(x.line_include, (Lines{-1, -1, 0, 0, 1, 0, -1}));
    EXPECT_EQ(x.included_names, (std::vector<std::string>{"outer", "inner"}));
}

// line is the document line of the outermost directive, even when the failure happens inside an
// included file.
struct FailureCase {
    const char* what;
    std::string document;
    std::string message;
    std::int32_t line;
    Severity severity = Severity::Warning;
};

class IncludeFailures : public IncludeExpansionTest, public ::testing::WithParamInterface<FailureCase> {};

// All files are set up for every case, and the document picks the one that fails. The file doc
// exists so that its case resolves and fails as a cycle, not as an unknown name.
TEST_P(IncludeFailures, LeaveOneWarningAndKeepTheDirective) {
    fs.files["self"] = "s\n!include self\n";
    fs.files["a"] = "!include b\n";
    fs.files["b"] = "!include a\n";
    fs.files["doc"] = "d\n";
    fs.files["latin1"] = "!include caf\xE9\n";
    fs.files["\xFFloop"] = "!include \xFFloop\n";
    fs.unreadable["folder"] = "is a directory";
    const FailureCase& c = GetParam();
    IncludeExpansion x = expand(c.document);
    // Stops the test here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(x.diagnostics.size(), 1u) << c.what;
    const ParseError& e = x.diagnostics[0];
    EXPECT_EQ(e.message, c.message) << c.what;
    EXPECT_EQ(e.kind, ParseErrorKind::Include);
    EXPECT_EQ(e.severity, c.severity) << c.what;
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.end_line, c.line);
    EXPECT_EQ(e.column, 0);
    EXPECT_NE(x.text.find("after"), std::string::npos) << "expansion went on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeFailures,
    ::testing::Values(FailureCase{"unknown", "x\n!include nowhere\nafter", "cannot resolve include: nowhere", 2},
                      FailureCase{"self", "!include self\nafter", "include cycle detected: self", 1},
                      FailureCase{"mutual", "x\n\n!include a\nafter", "include cycle detected: a", 3},
                      FailureCase{"document", "!include doc\nafter", "include cycle detected: doc", 1},
                      FailureCase{"target_not_utf8", "x\n!include latin1\nafter", "cannot resolve include: caf\uFFFD", 2},
                      FailureCase{"name_not_utf8", "!include \xFFloop\nafter", "include cycle detected: \uFFFDloop", 1},
                      FailureCase{"unreadable", "x\n!include folder\nafter", "cannot read include folder: is a directory", 2,
                                  Severity::Error}));

TEST_F(IncludeExpansionTest, DepthLimit) {
    // f0 includes f1 ... f9 includes f10, f10 includes f11.
    for (int i = 0; i <= 10; ++i) {
        fs.files["f" + std::to_string(i)] = "line" + std::to_string(i) + "\n!include f" + std::to_string(i + 1) + "\n";
    }
    fs.files["f11"] = "deep\n";
    IncludeExpansion x = expand("!include f0\n");
    EXPECT_NE(x.text.find("line9\n"), std::string::npos);
    EXPECT_EQ(x.text.find("line10\n"), std::string::npos);
    ASSERT_EQ(x.diagnostics.size(), 1u);
    EXPECT_EQ(x.diagnostics[0].message, "include depth limit exceeded: f10");
    EXPECT_EQ(x.diagnostics[0].line, 1);
}

TEST_F(IncludeExpansionTest, TotalDirectiveLimitStopsTheExpansion) {
    fs.files["f"] = "x\n";
    std::string doc;
    for (int i = 0; i < 257; ++i) doc += "!include f\n";
    doc += "tail\n";
    IncludeExpansion x = expand(doc);
    ASSERT_EQ(x.diagnostics.size(), 1u);
    const ParseError& e = x.diagnostics[0];
    EXPECT_EQ(e.message, "include expansion exceeded total include limit");
    EXPECT_EQ(e.kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(e.line, 257);
    EXPECT_EQ(e.end_line, 258);
    EXPECT_EQ(x.text.find("tail"), std::string::npos);
    EXPECT_EQ(x.line_origin.size(), 257u + 256u);  // the 257th directive line is kept
    EXPECT_EQ(x.included_names.size(), 1u);
}

TEST_F(IncludeExpansionTest, SizeLimitStopsAtTheLineThatWouldPassIt) {
    fs.files["big"] = "0123456789\n0123456789\n";
    // The first line, the directive and one line of big fill the limit at 35 bytes. The second
    // line of big would make 46, so the expansion stops there and the rest of the document is lost
    // too.
    limits.max_bytes = 11 + 13 + 11;  // "!include big\n" is 13 bytes
    IncludeExpansion x = expand("0123456789\n!include big\nlast\n");
    EXPECT_EQ(x.text, "0123456789\n!include big\n0123456789\n");  // equal to the limit is allowed
    ASSERT_EQ(x.diagnostics.size(), 1u);
    EXPECT_EQ(x.diagnostics[0].message, "include expansion exceeded size limit");
    EXPECT_EQ(x.diagnostics[0].line, 2);
    EXPECT_EQ(x.diagnostics[0].end_line, 3);
    EXPECT_EQ(x.line_origin.size(), 3u);
}

TEST_F(IncludeExpansionTest, OnceDirectives) {
    fs.files["f"] = "x\n";
    auto count_x = [](const std::string& text) {
        std::size_t n = 0;
        // The search resumes one character after the last match, so two matches may share a line
        // end.
        for (std::size_t at = text.find("\nx\n"); at != std::string::npos; at = text.find("\nx\n", at + 1)) ++n;
        return n;
    };
    // The second include_once adds nothing, but a plain include still does, which gives two
    // copies.
    EXPECT_EQ(count_x(expand("!include_once f\n!include_once f\n!include f\n").text), 2u);
    // A plain include does not count as the first use for a later include_once, so both add the
    // text.
    EXPECT_EQ(count_x(expand("!include f\n!include_once f\n").text), 2u);
    IncludeExpansion twice = expand("!include f\n!include f\n");
    EXPECT_EQ(twice.included_names.size(), 1u);
    EXPECT_EQ(twice.line_include, (Lines{-1, 0, -1, 0}));
}

TEST(IncludeDirectiveLines, FindsDirectiveLines) {
    EXPECT_TRUE(has_include_directive(LineIndex("a\n!include x\n"), kTestSyntax));
    EXPECT_FALSE(has_include_directive(LineIndex("a\n"), kTestSyntax));
    EXPECT_FALSE(has_include_directive(LineIndex(""), kTestSyntax));
    EXPECT_EQ(include_directive_lines(LineIndex("a\n!include x\r\nb\n!include y"), kTestSyntax), (Lines{2, 4}));

    IncludeSyntax blank_is_directive = kTestSyntax;
    blank_is_directive.has_directive = [](std::string_view line) { return line.empty(); };
    EXPECT_EQ(include_directive_lines(LineIndex("a\n"), blank_is_directive), (Lines{2}));
    EXPECT_EQ(include_directive_lines(LineIndex(""), blank_is_directive), (Lines{1}));
    EXPECT_FALSE(has_include_directive(LineIndex("a\n"), blank_is_directive));
}

TEST_F(IncludeExpansionTest, RemapMovesDiagnosticsOntoTheDocument) {
    fs.files["inc"] = "x\ny\n";
    IncludeExpansion x = expand("a\n!include inc\nb\nc\n");
    // Output lines: 1 a, 2 directive, 3 x, 4 y, 5 b, 6 c.
    std::vector<ParseError> errors(5);
    errors[0].line = 3;  // one line inside the include
    errors[0].end_line = 3;
    errors[0].message = "m";
    errors[1].line = 5;  // a document line spanning to the end
    errors[1].end_line = 6;
    errors[2].line = 40;  // beyond the output
    errors[2].end_line = 40;
    errors[3].line = 0;
    errors[3].end_line = 9;
    errors[4].line = 1;  // from the document to inside the include
    errors[4].end_line = 4;
    remap_include_diagnostics(errors, x);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[0].end_line, 0);
    EXPECT_EQ(errors[0].from_include, 1);
    EXPECT_EQ(errors[0].message, "in inc: m");
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_EQ(errors[1].end_line, 4);
    EXPECT_EQ(errors[1].from_include, 0);
    EXPECT_EQ(errors[2].line, 4);
    EXPECT_EQ(errors[2].end_line, 0);
    EXPECT_EQ(errors[3].line, 0);
    EXPECT_EQ(errors[3].end_line, 9);
    EXPECT_EQ(errors[4].line, 1);
    EXPECT_EQ(errors[4].end_line, 2);

    std::vector<ParseError> untouched(1);
    untouched[0].line = 3;
    // An empty expansion has no line map, so the errors keep their lines.
    remap_include_diagnostics(untouched, IncludeExpansion{});
    EXPECT_EQ(untouched[0].line, 3);
}

}  // namespace
}  // namespace diagram::parser
