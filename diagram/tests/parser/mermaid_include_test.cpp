/*
 * These tests pin how an include directive inside a Mermaid comment is recognised, and how the
 * shared include expander uses that recognition. One test checks single lines, separating "this is
 * an include line" from "this line names a path". The other takes the handler table, finds the
 * directive lines of a text with it and then expands a small document through a resolver.
 */
#include "diagram/parser/mermaid_include.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser::mermaid {
namespace {

TEST(MermaidIncludeLine, KeywordAndPath) {
    struct Case {
        std::string line;
        bool include_line;
        const char* path;  // null: no directive
    };
    // A row with true and a null path has the keyword but names nothing to include. One pair of
    // quotes is removed, so four quotes leave two, while an unpaired quote stays part of the path.
    // A CR after a path is dropped, but a CR directly after the keyword stops the line from being
    // an include line.
    const Case cases[] = {
        {"%% @include parts/actors.mmd", true, "parts/actors.mmd"},
        {" \t%%@include \t  parts/actors.mmd \t", true, "parts/actors.mmd"},
        {"%%   @include   \"a b.mmd\"  ", true, "a b.mmd"},
        {"%% @include \"open.mmd", true, "\"open.mmd"},
        {"%% @include \"", true, "\""},
        {"%% @include \"\"\"\"", true, "\"\""},
        {"%% @include a.mmd\r", true, "a.mmd"},
        {"%% @include \"\"", true, nullptr},
        {"%% @include", true, nullptr},
        {"%% @include \t ", true, nullptr},
        {"%% @includes a.mmd", false, nullptr},
        {"%% @INCLUDE a.mmd", false, nullptr},
        {"%% @include\r", false, nullptr},
        {"% @include a.mmd", false, nullptr},
        {"%", false, nullptr},
        {"", false, nullptr},
        {"%% include a.mmd", false, nullptr},
        {"!include a.puml", false, nullptr},
        {"flowchart LR %% @include a.mmd", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_include_line(c.line), c.include_line) << c.line;
        const std::optional<IncludeDirective> directive = parse_include_line(c.line);
        if (c.path == nullptr) {
            EXPECT_FALSE(directive) << c.line;
            continue;
        }
        // The assertion guards the dereferences below. Because the target points into the line, it
        // must not be used after that line is gone.
        ASSERT_TRUE(directive) << c.line;
        EXPECT_EQ(directive->target, c.path) << c.line;
        EXPECT_FALSE(directive->once);
        // The path is a view into the line the caller keeps.
        EXPECT_GE(directive->target.data(), c.line.data());
        EXPECT_LE(directive->target.data() + directive->target.size(), c.line.data() + c.line.size());
    }
}

TEST(MermaidIncludeLine, OneTableForTheExpander) {
    const IncludeSyntax& table = include_handlers();
    // Equal addresses show that each call hands out the same table object, so holding a reference
    // to it is fine.
    EXPECT_EQ(&table, &include_handlers());
    EXPECT_EQ(table.skip_included_line, nullptr);
    EXPECT_TRUE(table.has_directive("%% @include a.mmd"));
    EXPECT_EQ(table.match_directive("%% @include a.mmd")->target, "a.mmd");

    // Lines of a text split at line feeds: only real include lines count,
    // and a text without one is not expanded.
    const LineIndex lines("flowchart LR\n%% @include a.mmd\n%% @includes b\n  %%@include \"c d.mmd\"\r\n");
    EXPECT_TRUE(has_include_directive(lines, table));
    EXPECT_EQ(include_directive_lines(lines, table), (std::vector<std::int32_t>{2, 4}));
    EXPECT_FALSE(has_include_directive(LineIndex("flowchart LR\n%% @includes b\n"), table));

    // The resolver knows a single target and returns no value for others, so the expansion below
    // depends on the quotes having been removed first.
    const IncludeResolver resolver = [](std::string_view target, std::string_view) -> std::optional<ResolvedInclude> {
        if (target != "c d.mmd") return std::nullopt;
        return ResolvedInclude{"c d.mmd", "A --> B\n"};
    };
    const IncludeExpansion expanded =
        expand_includes(LineIndex("flowchart LR\n%% @include \"c d.mmd\"\n%% @include\nX\n"), "doc.mmd", resolver,
                        table, IncludeLimits{});
    // The directive line stays in the output and the included text follows it, without an extra
    // blank line. A directive without a path is copied through as it stands.
    EXPECT_EQ(expanded.text, "flowchart LR\n%% @include \"c d.mmd\"\nA --> B\n%% @include\nX\n");
}

}  // namespace
}  // namespace diagram::parser::mermaid
