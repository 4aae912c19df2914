/*
 * Checks the sizes and text blocks produced by the C4 measuring code against numbers that can be
 * worked out by hand. FixedAdvanceFonts makes that possible: a letter is half the font size wide
 * and a line is 1.25 times the size high, so four letters at size 16 take 32 by 20. The tests
 * build up from fitting one text, through element and boundary boxes, to texts in a given box and
 * relationship labels. Expected element heights add text blocks to the insets from
 * element_text_insets, while boundary sizes build on the header metrics of the current thread.
 * Measure counts live in the fonts object, so tests that check them start with a fresh one.
 */
#include "diagram/layout/c4_measure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "diagram/c4/c4_element_text.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/class_box.hpp"
#include "fixed_advance_metrics.hpp"
#include "diagram/layout/fit_text.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::c4;
using namespace diagram::layout::c4::detail;
using diagram::LabelTextFormat;
using diagram::c4::C4Notation;
using structure::C4BoundaryKind;
using structure::C4ElementKind;
using fakes::FixedAdvanceFonts;

// Three bytes in UTF-8 but one glyph to the fake font, so it adds 8 to a width at size 16. Tests
// that look for it at the end of a line compare the last three bytes.
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// Expected insets are computed from these values while the layouts run on a default
// C4LayoutConfig, so the two have to describe the same shapes or the height and width sums below
// stop matching.
constexpr diagram::c4::C4ShapeParams kShape{4.0f, 0.12f, 40.0f};
constexpr C4HeaderStyle kMermaid{C4Notation::Mermaid, false};

// n letters, with a space after every fourth.
std::string words_of(std::size_t letters) {
    std::string out;
    for (std::size_t i = 0; i < letters; ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        out += 'a';
    }
    return out;
}

C4Element element(C4ElementKind kind, std::string label, std::string descr = {}) {
    C4Element e;
    e.alias = "e";
    e.kind = kind;
    e.label = std::move(label);
    e.descr = std::move(descr);
    return e;
}

// Taken at 200 by 150, the least box of a system, and reused by the width search for wider boxes.
// That holds only while the side insets of the kind don't depend on the box size.
float horizontal_insets(C4ElementKind kind) {
    const auto in = diagram::c4::element_text_insets(kind, {200.0f, 150.0f}, kShape);
    return in.left + in.right;
}

// The height is two paddings of 6 and two text lines, and a default C4LayoutConfig picks it up.
// Repeated calls on one thread return the same object, so references to it can be compared by
// address.
TEST(C4LayoutDefaults, HeaderHeightComesFromTheThreadsFont) {
    const auto& d = diagram::c4::default_boundary_header_metrics();
    const float line = single_line_height(default_metrics_fn(), 12);
    ASSERT_GT(line, 0.0f);
    EXPECT_FLOAT_EQ(d.padding, 6.0f);
    EXPECT_FLOAT_EQ(d.label_line_height, line);
    EXPECT_FLOAT_EQ(d.type_line_top, 6.0f + line);
    EXPECT_FLOAT_EQ(d.height, 12.0f + 2.0f * line);
    EXPECT_FLOAT_EQ(C4LayoutConfig{}.boundary_header_height, d.height);
    EXPECT_EQ(&d, &diagram::c4::default_boundary_header_metrics());
    const diagram::c4::BoundaryHeaderMetrics* other = nullptr;
    float other_height = 0.0f;
    std::thread([&] {
        other = &diagram::c4::default_boundary_header_metrics();
        // Copied while the thread still runs: metrics that belong to a thread may be gone after
        // the join, when only the pointer value is still compared.
        other_height = other->height;
    }).join();
    EXPECT_NE(other, &d);
    EXPECT_FLOAT_EQ(other_height, d.height);
}

// --- fitted text ---

TEST(C4FitText, EmptyTextsNormaliseTheirSize) {
    FixedAdvanceFonts fonts;
    // An odd 25 goes down to 24 while 19 stays, and 1 is raised to 2. The minimum of 9 passed
    // below plays no part for an empty text, or the first case would give 9.
    for (const auto& [start, size] : std::vector<std::pair<int, int>>{{1, 2}, {25, 24}, {24, 24}, {19, 19}}) {
        const FittedText f = fit_text_block("", start, 9, kNoLineLimit, fonts.fn(), 100.0f, 100.0f,
                                            LabelTextFormat::Plain);
        EXPECT_EQ(f.font_size, size) << start;
        EXPECT_TRUE(f.lines.empty());
        EXPECT_EQ(f.height, 0.0f);
    }
    // An empty text returns before the font is asked for anything.
    EXPECT_EQ(fonts.measures(), 0);
}

TEST(C4FitText, PlainTexts) {
    struct Case {
        const char* name;
        const char* text;
        int start;
        int min;
        // Lines beyond this budget are dropped and the last one kept gets the ellipsis. In the
        // budget case "alpha beta" is 80 wide and the ellipsis brings it to 88, still within 90,
        // so no letter has to go.
        int max_lines;
        float max_width;
        // Limits the lines as well: at size 12 a line is 15 high, so 31 has room for two. A first
        // line is kept even when it is higher than the limit, as with 20 against 5, and a limit of
        // zero leaves the ellipsis alone.
        float max_height;
        // The size after stepping down by two from the start. Ten letters are 70 wide at 14, 60 at
        // 12 and 50 at 10, which is the first to fit a width of 50. A start below the minimum is
        // raised to it, so 8 becomes 9.
        int size;
        std::vector<std::string> lines;
        // The widest line left after wrapping and cutting, not the width allowed: "alpha" over
        // "beta" gives 40 within 50. A block that holds nothing but the ellipsis reports 0.
        float width;
        float height;
    };
    const Case cases[] = {
        {"fits at the start size", "alpha beta", 16, 9, kNoLineLimit, 1000.0f, 1000.0f, 16, {"alpha beta"}, 80.0f,
         20.0f},
        {"wraps within the budget", "alpha beta", 16, 16, 2, 50.0f, 1000.0f, 16, {"alpha", "beta"}, 40.0f, 40.0f},
        {"steps down until it fits", "abcdefghij", 14, 9, kNoLineLimit, 50.0f, 1000.0f, 10, {"abcdefghij"}, 50.0f,
         12.5f},
        {"cut to the line budget", "alpha beta gamma", 16, 16, 1, 90.0f, 1000.0f, 16,
         {std::string("alpha beta") + kEllipsis}, 88.0f, 20.0f},
        {"cut to the height budget", "aa bb cc dd", 12, 12, kNoLineLimit, 20.0f, 31.0f, 12,
         {"aa", std::string("bb") + kEllipsis}, 18.0f, 30.0f},
        {"no height at all", "alpha", 16, 16, kNoLineLimit, 1000.0f, 0.0f, 16, {kEllipsis}, 0.0f, 20.0f},
        {"a first line above a positive height still shows", "alpha beta", 16, 16, kNoLineLimit, 50.0f, 5.0f, 16,
         {std::string("alpha") + kEllipsis}, 48.0f, 20.0f},
        {"start below the minimum", "alpha", 8, 9, kNoLineLimit, 1000.0f, 1000.0f, 9, {"alpha"}, 22.5f, 11.25f},
    };
    for (const Case& c : cases) {
        FixedAdvanceFonts fonts;
        const FittedText f = fit_text_block(c.text, c.start, c.min, c.max_lines, fonts.fn(), c.max_width,
                                            c.max_height, LabelTextFormat::Plain);
        EXPECT_EQ(f.font_size, c.size) << c.name;
        EXPECT_EQ(f.lines, c.lines) << c.name;
        EXPECT_FLOAT_EQ(f.width, c.width) << c.name;
        EXPECT_FLOAT_EQ(f.height, c.height) << c.name;
        // Plain results carry their text in lines; rich_source and wrap_width are filled for rich
        // text only, so a reader can tell the two forms apart.
        EXPECT_TRUE(f.rich_source.empty()) << c.name;
        EXPECT_EQ(f.wrap_width, 0.0f) << c.name;
        EXPECT_GT(f.line_metrics.line_height, 0.0f) << c.name;
    }
}

TEST(C4FitText, EachNormalisedSizeIsMeasuredOnce) {
    FixedAdvanceFonts fonts;
    // 200 letters are 2000 wide at size 20 against a limit of 10, so no size fits and the search
    // runs down to the minimum before it cuts.
    const FittedText f = fit_text_block(std::string(200, 'x'), 25, 20, kNoLineLimit, fonts.fn(), 10.0f, 1000.0f,
                                        LabelTextFormat::Plain);
    EXPECT_EQ(f.font_size, 20);
    EXPECT_EQ(fonts.measures_at(25), 1);  // 24
    EXPECT_EQ(fonts.measures_at(24), 0);
    EXPECT_EQ(fonts.measures_at(23), 1);  // 22
    EXPECT_EQ(fonts.measures_at(22), 0);
    // The fonts are asked for the size before normalising, hence 21 here. It already stands for
    // 20, so the minimum isn't tried once more as a separate step.
    EXPECT_EQ(fonts.measures_at(21), 1);  // 20
    EXPECT_EQ(fonts.measures_at(20), 2);  // the cut, measured twice
}

// The format alone doesn't make a text rich. Markdown without any markup takes the plain path and
// comes back as lines, while real markup is kept as source to be laid out at wrap_width.
TEST(C4FitText, RichTexts) {
    FixedAdvanceFonts fonts;
    const FittedText plain = fit_text_block("just words", 14, 14, kNoLineLimit, fonts.fn(), 1000.0f, 1000.0f,
                                            LabelTextFormat::Markdown);
    EXPECT_EQ(plain.lines, std::vector<std::string>{"just words"});
    EXPECT_TRUE(plain.rich_source.empty());

    // Nothing fits in 1 by 1, so the size drops to the minimum of 9. Plain text would now be cut,
    // but here the whole source is kept and the block is simply larger than the limit.
    const FittedText rich = fit_text_block("**bold** words", 14, 9, kNoLineLimit, fonts.fn(), 1.0f, 1.0f,
                                           LabelTextFormat::Markdown);
    EXPECT_EQ(rich.font_size, 9);
    EXPECT_TRUE(rich.lines.empty());
    EXPECT_EQ(rich.rich_source, "**bold** words");
    EXPECT_EQ(rich.wrap_width, 1.0f);
    EXPECT_GT(rich.height, 0.0f);  // never cut
}

// --- element boxes ---

TEST(C4ElementMeasure, WidthSearch) {
    const float h = horizontal_insets(C4ElementKind::System);
    // Labels at size 16 are 8 wide a letter.
    const auto letters_within = [&](float width) { return static_cast<std::size_t>(std::floor((width - h) / 8.0f)); };
    // Guards the second case: the longest label that fits 216 must overflow 200, or the search
    // would rightly stop at 200 and the case would prove nothing.
    ASSERT_GT(8.0f * static_cast<float>(letters_within(216.0f)), 200.0f - h);
    struct Case {
        const char* name;
        C4Element element;
        float width;
    };
    // The box starts at 200 and widens no further than 320. One letter more than 312 can hold
    // forces the last step. The 80-letter description is 99 characters, 693 wide at size 14, so it
    // needs three lines even at 320 and takes the full width; the 40-letter one is 343 wide and
    // two lines at 200 are accepted.
    const Case cases[] = {
        {"short label", element(C4ElementKind::System, "Shop"), 200.0f},
        {"label fits 216 but not 200", element(C4ElementKind::System, std::string(letters_within(216.0f), 'L')),
         216.0f},
        {"label wider than 312", element(C4ElementKind::System, std::string(letters_within(312.0f) + 1, 'L')),
         320.0f},
        {"description of three lines at 320", element(C4ElementKind::System, "Shop", words_of(80)), 320.0f},
        {"description of two lines at 200", element(C4ElementKind::System, "Shop", words_of(40)), 200.0f},
    };
    for (const Case& c : cases) {
        FixedAdvanceFonts fonts;
        const C4ElementPlacement p = compute_element_layout(c.element, kMermaid, C4LayoutConfig{}, fonts.fn());
        EXPECT_FLOAT_EQ(p.box.width, c.width) << c.name;
        EXPECT_EQ(p.box.x, 0.0f);
        EXPECT_EQ(p.box.y, 0.0f);
    }
}

TEST(C4ElementMeasure, ShortSystemIsTheLeastBox) {
    FixedAdvanceFonts fonts;
    const C4LayoutConfig config;
    const C4ElementPlacement p = compute_element_layout(element(C4ElementKind::System, "Shop"), kMermaid, config,
                                                        fonts.fn());
    // Insets depend on the box height, so they are taken at the height the layout arrived at, not
    // at a guess.
    const auto in = diagram::c4::element_text_insets(C4ElementKind::System, {200.0f, p.box.height}, kShape);
    // Header "[Software System]": one line of 15 + 16; label 20 + 16; empty body 16.
    EXPECT_FLOAT_EQ(p.box.height, std::max(150.0f, in.top + in.bottom + 31.0f + 36.0f + 16.0f));
    EXPECT_EQ(p.header.lines, std::vector<std::string>{"[Software System]"});
    EXPECT_EQ(p.header.font_size, 12);
    EXPECT_FLOAT_EQ(p.header.height, 31.0f);
    EXPECT_EQ(p.label.lines, std::vector<std::string>{"Shop"});
    EXPECT_FLOAT_EQ(p.label.height, 36.0f);
    EXPECT_TRUE(p.body.lines.empty());
}

// Persons have a higher floor than the 150 of a system; a short name without a description lands
// exactly on it.
TEST(C4ElementMeasure, PersonsAreAtLeast190High) {
    FixedAdvanceFonts fonts;
    const C4ElementPlacement p = compute_element_layout(element(C4ElementKind::Person, "Customer"), kMermaid,
                                                        C4LayoutConfig{}, fonts.fn());
    EXPECT_FLOAT_EQ(p.box.height, 190.0f);
    EXPECT_TRUE(p.header.lines.empty());  // a Mermaid person has no type line
}

// Once the box reaches its largest size, 320 by 400, only the description gives way: it shrinks
// towards size 9 and is then cut, while header and label keep their size and text.
TEST(C4ElementMeasure, TallDescriptionsShrinkAndAreCut) {
    FixedAdvanceFonts fonts;
    // 3000 letters and 749 spaces are about 16870 wide at size 9. That is at least 53 lines at
    // 320, or 596 high, so even the smallest size can't avoid a cut.
    const C4ElementPlacement p = compute_element_layout(element(C4ElementKind::Container, "Api", words_of(3000)),
                                                        kMermaid, C4LayoutConfig{}, fonts.fn());
    EXPECT_FLOAT_EQ(p.box.height, 400.0f);
    EXPECT_FLOAT_EQ(p.box.width, 320.0f);
    EXPECT_EQ(p.body.font_size, 9);
    ASSERT_FALSE(p.body.lines.empty());
    const std::string& last = p.body.lines.back();
    EXPECT_EQ(last.substr(last.size() - 3), kEllipsis);
    EXPECT_EQ(p.label.font_size, 16);
    EXPECT_EQ(p.label.lines, std::vector<std::string>{"Api"});
    EXPECT_EQ(p.header.lines, std::vector<std::string>{"[Container]"});

    // A moderately long one shrinks without a cut.
    FixedAdvanceFonts more;
    // With spaces this is 874 characters. At size 14 it needs at least 20 lines, 350 high, which
    // with 31 for the header and 36 for the label passes 400, so one or more steps down are
    // needed.
    const C4ElementPlacement q = compute_element_layout(element(C4ElementKind::Container, "Api", words_of(700)),
                                                        kMermaid, C4LayoutConfig{}, more.fn());
    EXPECT_FLOAT_EQ(q.box.height, 400.0f);
    EXPECT_LT(q.body.font_size, 14);
    EXPECT_GT(q.body.font_size, 9);
    EXPECT_EQ(q.body.lines.back().find(kEllipsis), std::string::npos);
}

// The line height of size 16 and the gap of 16 are reserved even without a label, so the parts
// below don't move up.
TEST(C4ElementMeasure, EmptyLabelStillTakesALine) {
    FixedAdvanceFonts fonts;
    const C4ElementPlacement p = compute_element_layout(element(C4ElementKind::System, ""), kMermaid,
                                                        C4LayoutConfig{}, fonts.fn());
    EXPECT_FLOAT_EQ(p.label.height, 20.0f + 16.0f);
}

// Insets depend on the box and the box on the insets, so settle_text_insets repeats the callback
// until the values stop moving, come back to earlier ones, or the calls run out.
TEST(C4ElementMeasure, SettlingInsets) {
    const TextInsets a{1.0f, 2.0f, 3.0f, 4.0f};
    const TextInsets b{5.0f, 1.0f, 8.0f, 2.0f};
    int calls = 0;
    const SettledInsets cycle = settle_text_insets(a, [&](const TextInsets& in) {
        ++calls;
        return in.left == a.left ? b : a;
    });
    // The callback swaps a and b, so the second call returns to the start. Either set alone would
    // be too small somewhere, so the result takes the larger value for each side: 5 and 2 across,
    // 8 and 4 down.
    EXPECT_EQ(cycle.status, SettleStatus::cycle);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cycle.insets.left, 5.0f);
    EXPECT_EQ(cycle.insets.right, 2.0f);
    EXPECT_EQ(cycle.insets.top, 8.0f);
    EXPECT_EQ(cycle.insets.bottom, 4.0f);

    calls = 0;
    const SettledInsets settled = settle_text_insets(a, [&](const TextInsets& in) {
        ++calls;
        // A change of 0.2 counts as no change, so one call is enough.
        return TextInsets{in.left + 0.2f, in.right, in.top, in.bottom};
    });
    EXPECT_EQ(settled.status, SettleStatus::settled);
    EXPECT_EQ(calls, 1);

    calls = 0;
    const SettledInsets drifting = settle_text_insets(a, [&](const TextInsets& in) {
        ++calls;
        return TextInsets{in.left + 10.0f, in.right, in.top, in.bottom};
    });
    EXPECT_EQ(drifting.status, SettleStatus::unsettled);
    EXPECT_EQ(calls, 4);
    // After four calls the latest values are returned as they are: 1 plus four times 10.
    EXPECT_EQ(drifting.insets.left, 41.0f);
}

// These kinds put the label in the body at size 14 and leave header and label unused at size 0.
// Description and technology are set here to show that neither adds a line or changes the box.
TEST(C4ElementMeasure, UmlElementsShowOnlyTheirLabel) {
    for (const C4ElementKind kind : {C4ElementKind::Interface, C4ElementKind::DescriptionComponent,
                                     C4ElementKind::UseCase, C4ElementKind::Actor}) {
        FixedAdvanceFonts fonts;
        C4Element e = element(kind, "Port", "ignored description");
        e.techn = "tech";
        const C4ElementPlacement p = compute_element_layout(e, kMermaid, C4LayoutConfig{}, fonts.fn());
        EXPECT_EQ(p.header.font_size, 0);
        EXPECT_EQ(p.label.font_size, 0);
        EXPECT_EQ(p.body.font_size, 14);
        EXPECT_EQ(p.body.lines, std::vector<std::string>{"Port"});
        EXPECT_FLOAT_EQ(p.body.height, 17.5f);
        // "Port" is four letters of 7, so 28 wide, and one line of 17.5 high. The box comes from
        // the text size alone, without the least width and height of the other elements.
        const glm::vec2 size = diagram::c4::uml_element_size_for_text(kind, {28.0f, 17.5f});
        EXPECT_FLOAT_EQ(p.box.width, size.x);
        EXPECT_FLOAT_EQ(p.box.height, size.y);
    }
}

// The floor is insets plus header (31) and label (36). A long description must not raise it, since
// the description can shrink or be cut to suit a lower box.
TEST(C4ElementMeasure, FloorHeightLeavesTheDescriptionOut) {
    FixedAdvanceFonts fonts;
    const C4LayoutConfig config;
    const float bare = c4_type_and_label_floor_height_at_width(element(C4ElementKind::Container, "Api"), kMermaid,
                                                               config, fonts.fn(), 300.0f);
    const float described = c4_type_and_label_floor_height_at_width(
        element(C4ElementKind::Container, "Api", words_of(400)), kMermaid, config, fonts.fn(), 300.0f);
    EXPECT_FLOAT_EQ(bare, described);
    const auto in = diagram::c4::element_text_insets(C4ElementKind::Container, {300.0f, bare}, kShape);
    EXPECT_FLOAT_EQ(bare, in.top + in.bottom + 31.0f + 36.0f);
}

// --- boundaries ---

TEST(C4BoundaryMeasure, HeaderGrowsWithItsDescription) {
    FixedAdvanceFonts fonts;
    C4LayoutConfig config;
    // Set by hand because the default comes from the thread's font, not from the fake one; 30
    // keeps the sums below exact.
    config.boundary_header_height = 30.0f;
    C4Boundary boundary;
    boundary.alias = "b";
    boundary.label = "Bank";
    const C4BoundaryHeader bare = measure_boundary_header(boundary, C4Notation::Mermaid, config, fonts.fn());
    EXPECT_FLOAT_EQ(bare.header_height, 30.0f);
    // Without a description the label "Bank" is not reported here: the widths stay zero and the
    // header asks for no extra room.
    EXPECT_EQ(bare.min_width, 0.0f);
    EXPECT_EQ(bare.label_width, 0.0f);
    EXPECT_TRUE(bare.text.empty());

    boundary.descr = "word";
    const C4BoundaryHeader one = measure_boundary_header(boundary, C4Notation::Mermaid, config, fonts.fn());
    // The configured 30 plus one description line of 15 at size 12.
    EXPECT_FLOAT_EQ(one.header_height, 45.0f);
    EXPECT_FLOAT_EQ(one.text.height, 15.0f);
    EXPECT_FLOAT_EQ(one.label_width, 24.0f);
    EXPECT_FLOAT_EQ(one.min_width, 24.0f + 2.0f * diagram::c4::default_boundary_header_metrics().padding);

    // PlantUML descriptions are wrapped before they are measured.
    boundary.descr = words_of(120);
    const C4BoundaryHeader mermaid = measure_boundary_header(boundary, C4Notation::Mermaid, config, fonts.fn());
    const C4BoundaryHeader plantuml = measure_boundary_header(boundary, C4Notation::PlantUml, config, fonts.fn());
    EXPECT_EQ(mermaid.text.lines.size(), 1u);
    EXPECT_GT(plantuml.text.lines.size(), 1u);
    // The wrap works on 35 characters, which at 6 each is at most 210. Mermaid keeps the same 149
    // characters on one line.
    EXPECT_LE(plantuml.label_width, 35.0f * 6.0f);
}

TEST(C4BoundaryMeasure, EmptyBoundaries) {
    FixedAdvanceFonts fonts;
    const C4LayoutConfig config;
    const auto& d = diagram::c4::default_boundary_header_metrics();
    C4Boundary system;
    system.alias = "s";
    system.label = "Bank";
    system.kind = C4BoundaryKind::System;
    // An empty header stands for a boundary without a description. The width is 48 of padding plus
    // the wider of label and type line: "[System]" is 8 characters, so 48 against 24 for "Bank",
    // 96 in all.
    const glm::vec2 size = empty_boundary_size(system, C4BoundaryHeader{}, config, fonts.fn());
    // "[System]" is wider than "Bank".
    std::string type_line;
    diagram::c4::append_boundary_type_label(type_line, system);
    ASSERT_EQ(type_line, "[System]");
    const float type = 6.0f * static_cast<float>(type_line.size());
    EXPECT_FLOAT_EQ(size.x, 48.0f + std::max(24.0f, type));
    EXPECT_FLOAT_EQ(size.y, 2.0f * d.padding + d.label_line_height + d.type_line_height);

    C4Boundary node = system;
    node.kind = C4BoundaryKind::DeploymentNode;
    const glm::vec2 node_size = empty_boundary_size(node, C4BoundaryHeader{}, config, fonts.fn());
    // A deployment node reserves one more type line than a system boundary with the same texts.
    EXPECT_FLOAT_EQ(node_size.y, size.y + d.type_line_height);

    // A described header adds its text and may set the width.
    C4BoundaryHeader header;
    // The description has already been measured, so its width is taken as it stands, beyond the
    // 320 that limits the label: 500 plus 48.
    header.label_width = 500.0f;
    header.text.height = 30.0f;
    const glm::vec2 wide = empty_boundary_size(system, header, config, fonts.fn());
    EXPECT_FLOAT_EQ(wide.x, 548.0f);
    EXPECT_FLOAT_EQ(wide.y, size.y + 30.0f);

    // A long label wraps at the widest box less the padding.
    system.label = words_of(200);
    const glm::vec2 wrapped = empty_boundary_size(system, C4BoundaryHeader{}, config, fonts.fn());
    EXPECT_LE(wrapped.x, 48.0f + 320.0f - 48.0f);
    // More than one extra line: 249 characters at 6 are 1494 wide, which can't fit in two lines of
    // 272.
    EXPECT_GT(wrapped.y, size.y + d.label_line_height);
}

TEST(C4BoundaryMeasure, HeadersReachTheGraph) {
    FixedAdvanceFonts fonts;
    C4LayoutConfig config;
    config.boundary_header_height = 30.0f;
    diagram::c4::C4DiagramModel model;
    C4Boundary described;
    described.alias = "described";
    described.descr = "word";
    C4Boundary bare;
    bare.alias = "bare";
    C4Boundary unframed;
    unframed.alias = "unframed";
    unframed.descr = "word";
    // Boundaries are matched to subgraphs by alias and name. The last one has a description but no
    // subgraph, and has to be passed over without harm to the others.
    model.boundaries = {described, bare, unframed};
    diagram::DiagramGraph graph;
    for (const char* name : {"described", "bare"}) {
        diagram::DiagramSubgraph subgraph;
        subgraph.name = name;
        // Start values that differ from the computed ones, so the checks can tell a field that was
        // written from one left alone.
        subgraph.label_band_height = 5.0f;
        subgraph.min_width = 5.0f;
        graph.add_subgraph(std::move(subgraph));
    }
    apply_boundary_headers(graph, model, config, fonts.fn());
    const diagram::DiagramSubgraph* d = graph.find_subgraph_by_name_mut("described");
    const diagram::DiagramSubgraph* b = graph.find_subgraph_by_name_mut("bare");
    ASSERT_TRUE(d && b);
    EXPECT_FLOAT_EQ(d->label_band_height, 45.0f);
    EXPECT_FLOAT_EQ(d->min_width, 24.0f + 2.0f * diagram::c4::default_boundary_header_metrics().padding);
    EXPECT_FLOAT_EQ(b->label_band_height, 5.0f);  // not above the configured height: left alone
    // Unlike the band height, the width is written for a bare header too: the 5 set above is
    // replaced by 0.
    EXPECT_FLOAT_EQ(b->min_width, 0.0f);
}

// --- texts in a given box ---

TEST(C4ElementInBox, TextsInAGivenBox) {
    // In this direction the box is given and never grows; the texts have to adapt to it, and the
    // size handed in is the size handed back.
    const C4LayoutConfig config;
    const C4Element api = element(C4ElementKind::Container, "Api", words_of(600));
    {
        FixedAdvanceFonts fonts;
        // No width means no lines can be formed. The three blocks stay empty but keep their
        // starting sizes, and the label text is still recorded.
        const C4ElementTextLayout narrow = compute_element_layout_in_box(api, 0, config, fonts.fn(), {0.0f, 300.0f});
        EXPECT_EQ(narrow.size, glm::vec2(0.0f, 300.0f));
        EXPECT_TRUE(narrow.header().empty() && narrow.label().empty() && narrow.body().empty());
        EXPECT_EQ(narrow.header().font_size, 12);
        EXPECT_EQ(narrow.label().font_size, 16);
        EXPECT_EQ(narrow.body().font_size, 14);
        EXPECT_EQ(narrow.body().height, 0.0f);
        EXPECT_EQ(narrow.label_text, "Api");
        EXPECT_EQ(narrow.font_key[0], 7u);
    }
    {
        // Room for header and label, not for the description at 14.
        FixedAdvanceFonts fonts;
        const C4ElementTextLayout low = compute_element_layout_in_box(api, 0, config, fonts.fn(), {300.0f, 200.0f});
        EXPECT_EQ(low.header().lines, std::vector<std::string>{"[Container]"});
        EXPECT_EQ(low.label().lines, std::vector<std::string>{"Api"});
        // The description is 749 characters, 5243 wide at 14, so it needs at least 18 lines or 315
        // of height, more than the whole box of 200.
        EXPECT_LT(low.body().font_size, 14);
        EXPECT_EQ(low.size, glm::vec2(300.0f, 200.0f));
    }
    {
        FixedAdvanceFonts fonts;
        const auto in = diagram::c4::element_text_insets(C4ElementKind::Container, {300.0f, 60.0f}, kShape);
        const float v = in.top + in.bottom;
        // Too low for header and label: the label takes the room first.
        const float height = v + 36.0f + 10.0f;
        // Above the insets there are 46 to share: the label takes its full 36, the header gets the
        // remaining 10, and the description none.
        const C4ElementTextLayout tight = compute_element_layout_in_box(api, 0, config, fonts.fn(), {300.0f, height});
        const auto in2 = diagram::c4::element_text_insets(C4ElementKind::Container, {300.0f, height}, kShape);
        // The height was built from insets measured at 60; the sums below hold only if they are
        // the same at the final height.
        ASSERT_FLOAT_EQ(in2.top + in2.bottom, v);
        EXPECT_FLOAT_EQ(tight.label().height, 36.0f);
        EXPECT_EQ(tight.label().lines, std::vector<std::string>{"Api"});
        EXPECT_FLOAT_EQ(tight.header().height, 10.0f);
        EXPECT_TRUE(tight.header().lines.empty());  // 16 or less leaves it empty
        EXPECT_TRUE(tight.body().empty());

        const C4ElementTextLayout exact =
            compute_element_layout_in_box(api, 0, config, fonts.fn(), {300.0f, v + 16.0f});
        // All 16 go to the gap around the label, so it keeps its height but no line of text.
        EXPECT_FLOAT_EQ(exact.label().height, 16.0f);
        EXPECT_TRUE(exact.label().lines.empty());
    }
    {
        FixedAdvanceFonts fonts;
        // For a UML kind the box has no influence on the text: 10 by 10 neither cuts nor shrinks
        // away what 900 by 900 shows.
        const C4Element port = element(C4ElementKind::UseCase, "Port");
        const C4ElementTextLayout a = compute_element_layout_in_box(port, 0, config, fonts.fn(), {10.0f, 10.0f});
        const C4ElementTextLayout b = compute_element_layout_in_box(port, 0, config, fonts.fn(), {900.0f, 900.0f});
        EXPECT_EQ(a.body().lines, b.body().lines);
        EXPECT_EQ(a.body().lines, std::vector<std::string>{"Port"});
    }
}

// --- relationship labels ---

TEST(C4RelationshipLabels, Boxes) {
    struct Case {
        const char* name;
        const char* label;
        const char* techn;
        int number;
        float width;
        float height;
        float badge;
        float technology_top;
    };
    // Size 11: 5.5 a letter, 13.75 a line; size 12: 6 and 15.
    const Case cases[] = {
        {"label", "Uses", "", 0, 22.0f + 6.0f, 3.0f + 13.75f + 3.0f, 0.0f, 0.0f},
        {"label and technology", "Uses", "HTTPS", 0, 42.0f + 6.0f, 3.0f + 13.75f + 4.0f + 15.0f + 3.0f, 0.0f,
         3.0f + 13.75f + 4.0f},
        {"numbered", "Uses", "HTTPS", 2, 42.0f + 6.0f + 24.0f, 3.0f + 13.75f + 4.0f + 15.0f + 3.0f, 24.0f,
         3.0f + 13.75f + 4.0f},
        {"numbered short label is at least 20 high", "Uses", "", 1, 28.0f + 24.0f, 20.0f, 24.0f, 0.0f},
        {"bare number", "", "HTTPS", 3, 20.0f, 20.0f, 20.0f, 0.0f},
        {"nothing", "", "HTTPS", 0, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FixedAdvanceFonts fonts;
        C4Relationship r;
        r.label = c.label;
        r.techn = c.techn;
        const C4RelationshipLabel l = measure_relationship_label(r, c.number, fonts.fn(), LabelTextFormat::Plain,
                                                                 nullptr);
        EXPECT_FLOAT_EQ(l.width, c.width) << c.name;
        EXPECT_FLOAT_EQ(l.height, c.height) << c.name;
        EXPECT_FLOAT_EQ(l.inset, c.badge) << c.name;
        EXPECT_FLOAT_EQ(l.technology_top, c.technology_top) << c.name;
        EXPECT_EQ(l.step, c.number) << c.name;
        EXPECT_TRUE(l.text.empty()) << c.name;
        // A label that is empty has no text position worth checking.
        if (*c.label) {
            EXPECT_FLOAT_EQ(l.text_top, 3.0f) << c.name;
        }
    }
}

// With Creole the label and technology are joined into one text, so the separate technology line
// must report no position and no height, or it would be counted twice.
TEST(C4RelationshipLabels, ComposedTextReplacesTheTechnologyLine) {
    FixedAdvanceFonts fonts;
    C4Relationship r;
    r.label = "Uses";
    r.techn = "HTTPS";
    const C4RelationshipLabel l = measure_relationship_label(r, 0, fonts.fn(), LabelTextFormat::Creole, nullptr);
    EXPECT_EQ(l.text, diagram::c4::relationship_label_text(r));
    // Two empty strings would also pass the comparison above, so this makes sure a text was really
    // composed.
    ASSERT_FALSE(l.text.empty());
    EXPECT_EQ(l.technology_top, 0.0f);
    EXPECT_EQ(l.technology_height, 0.0f);
}

}  // namespace
