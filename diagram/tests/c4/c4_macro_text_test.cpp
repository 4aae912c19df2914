/*
 * Checks how argument values are quoted and escaped for the PlantUML and Mermaid notations, and
 * that macro_arguments recovers the written values. It also covers the named style arguments and
 * the hints for link direction and page rotation.
 */
#include "diagram/c4/c4_macro_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace c4 = diagram::c4;
using c4::C4Notation;

TEST(C4MacroText, FormatArgumentInBothNotations) {
    struct Case {
        const char* text;
        C4Notation notation;
        const char* expected;
    };
    // PlantUML switches to single quotes when the value holds double quotes, and writes <U+0022>
    // when it holds both kinds. Mermaid uses entities instead and must escape "#" as well, so
    // "#35;" becomes "#35;35;" and is not read back as a bare "#". Only line-break tags have their
    // "<" escaped there; "<b>" stays.
    const Case cases[] = {
        {"plain", C4Notation::PlantUml, "\"plain\""},
        {"two\r\nlines", C4Notation::PlantUml, "\"two\\nlines\""},
        {"back\\slash", C4Notation::PlantUml, "\"back\\\\slash\""},
        {"say \"hi\"", C4Notation::PlantUml, "'say \"hi\"'"},
        {"it's \"hi\"", C4Notation::PlantUml, "\"it's <U+0022>hi<U+0022>\""},
        {"plain", C4Notation::Mermaid, "\"plain\""},
        {"two\r\nlines", C4Notation::Mermaid, "\"two<br>lines\""},
        {"a<br/>b", C4Notation::Mermaid, "\"a#lt;br/>b\""},
        {"a<br>b", C4Notation::Mermaid, "\"a#lt;br>b\""},
        {"a<b>", C4Notation::Mermaid, "\"a<b>\""},
        {"say \"hi\" #35;", C4Notation::Mermaid, "\"say #quot;hi#quot; #35;35;\""},
        {"back\\slash", C4Notation::Mermaid, "\"back\\\\slash\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::format_c4_argument(c.text, c.notation), c.expected) << c.text;
}

// Written values read back as they were.
TEST(C4MacroText, WrittenArgumentsReadBack) {
    // The last value holds a comma and parentheses, which must not split the argument or end the
    // call.
    const char* values[] = {"plain", "two\nlines", "say \"hi\"", "it's \"hi\"", "a<br/>b", "x #35; y", "a, (b)"};
    for (C4Notation notation : {C4Notation::PlantUml, C4Notation::Mermaid}) {
        const bool plantuml = notation == C4Notation::PlantUml;
        for (const char* value : values) {
            if (plantuml && std::string_view(value) == "a<br/>b") continue;  // PlantUML reads a line-break tag
            const std::string call = "Person(" + c4::format_c4_argument(value, notation) + ")";
            const auto args = c4::macro_arguments(call, plantuml);
            ASSERT_EQ(args.size(), 1u) << call;
            EXPECT_EQ(args[0].value, value) << call;
        }
    }
}

TEST(C4MacroText, NamedAndStyleArguments) {
    std::string out = "Rel(a, b";
    // An empty value appends nothing, so the expected text holds only the second call's argument.
    c4::append_named_argument(out, "techn", "", C4Notation::Mermaid);
    c4::append_named_argument(out, "techn", "https", C4Notation::Mermaid);
    EXPECT_EQ(out, "Rel(a, b, $techn=\"https\"");

    c4::C4RelStyle style;
    // An empty argument leaves the field as it was, so text_color keeps its earlier value.
    const std::vector<c4::MacroArgument> args{{"lineStyle", "DashedLine()"}, {"lineColor", "red"}, {"textColor", ""}};
    style.text_color = "kept";
    c4::apply_relationship_style_arguments(args, style);
    EXPECT_EQ(style.line_style, "DashedLine()");
    EXPECT_EQ(style.line_color, "red");
    EXPECT_EQ(style.text_color, "kept");
    std::string written;
    c4::append_relationship_style_arguments(written, style, C4Notation::PlantUml);
    // A line style is itself a macro call and is written bare, while colors are quoted.
    EXPECT_EQ(written, ", $lineStyle=DashedLine(), $lineColor=\"red\", $textColor=\"kept\"");
}

TEST(C4MacroText, LinkHintsAndLandscape) {
    using D = structure::C4LayoutDirection;
    EXPECT_EQ(c4::direction_link_hint(D::Down), (c4::C4LinkHint{false, 2}));
    EXPECT_EQ(c4::direction_link_hint(D::Up), (c4::C4LinkHint{true, 2}));
    EXPECT_EQ(c4::direction_link_hint(D::Left), (c4::C4LinkHint{true, 0}));
    EXPECT_EQ(c4::direction_link_hint(D::Right), (c4::C4LinkHint{false, 0}));
    // A value outside the four directions falls back to a forward link of length 1.
    EXPECT_EQ(c4::direction_link_hint(static_cast<D>(9)), (c4::C4LinkHint{false, 1}));

    c4::C4DiagramModel model;
    // Without PlantUML settings there is no answer at all, which differs from false.
    EXPECT_EQ(c4::landscape_rotation(model), std::nullopt);
    model.plantuml.emplace().page_layout = c4::C4PageLayout::landscape;
    EXPECT_EQ(c4::landscape_rotation(model), true);
    // The header directive wins over the landscape layout set above.
    model.header_entries.push_back({"h", "!NO_LAY_ROTATE = 1", 0});
    EXPECT_EQ(c4::landscape_rotation(model), false);
    EXPECT_EQ(c4::mermaid_c4_update_keywords().size(), 3u);
}

}  // namespace
