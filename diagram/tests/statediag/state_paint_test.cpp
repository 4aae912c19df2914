/*
 * Checks how a state's fill, stroke, text colour and gradient are worked out from its own
 * settings, style classes and defaults, and also covers pin kinds and the content area of
 * composites. Two resolvers are tested, resolve_state_paint and state_draw_style; both take a
 * state, the class map and the defaults. The tests for the second also feed it included classes
 * and direct styles. Most cases change one source at a time, often on a copy of the previous
 * state, so a changed result points to that source.
 */
#include "diagram/statediag/state_paint.hpp"
#include "diagram/statediag/state_box_metrics.hpp"

#include <gtest/gtest.h>

using namespace diagram::statediag;

namespace {

StateInfo with_fill(std::string fill) {
    StateInfo s;
    s.id = "s";
    s.fill = std::move(fill);
    return s;
}

// The separator picks the direction, and both halves must be readable colours: "red-nocolour" and
// "-blue" give no gradient. The hash may be missing on either side, as in "#ff0000/00ff00".
TEST(StateFillGradient, SeparatorsAndOptionalHash) {
    using G = diagram::Gradient;
    struct Case {
        const char* text;
        bool gradient;
        G direction;
    };
    const Case cases[] = {
        {"red-blue", true, G::TopToBottom},
        {"#red|#blue", true, G::LeftToRight},
        {"#ff0000/00ff00", true, G::TopLeftToBottomRight},
        {"red\\blue", true, G::BottomLeftToTopRight},
        {"red", false, G::None},
        {"red-nocolour", false, G::None},
        {"", false, G::None},
        {"-blue", false, G::None},
    };
    for (const Case& c : cases) {
        const auto g = state_fill_gradient(with_fill(c.text));
        // A mismatch ends the test here, so the direction is compared only where a gradient was
        // expected and found.
        ASSERT_EQ(g.has_value(), c.gradient) << c.text;
        if (g) {
            EXPECT_EQ(g->direction, c.direction) << c.text;
        }
    }
    // For a gradient text the plain fill is its first half, so this gives red and ignores blue.
    EXPECT_EQ(state_fill_color(with_fill("#ff0000-blue")), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(state_fill_color(with_fill("00ff00")), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(state_fill_color(with_fill("nocolour")));
}

TEST(ResolveStatePaint, OwnColoursOverClassStylesOverDefaults) {
    const StatePaintDefaults defaults{{0, 0, 1, 1}, {0, 0, 0.5f, 1}, {1, 1, 1, 1}};
    std::unordered_map<std::string, ClassDef> classes;
    classes["hot"].style.fill = "#ffff00";
    classes["hot"].style.stroke_width = "3";

    // An empty fill text counts as no colour, which leaves the three colours to the defaults.
    StateInfo plain = with_fill("");
    StatePaint p = resolve_state_paint(plain, classes, defaults);
    EXPECT_EQ(p.fill, defaults.fill);
    EXPECT_EQ(p.stroke, defaults.stroke);
    EXPECT_EQ(p.text_color, defaults.text_color);
    EXPECT_EQ(p.stroke_width, 0.0f);

    StateInfo styled = plain;
    styled.css_classes = {"hot"};
    styled.border_bold = true;
    p = resolve_state_paint(styled, classes, defaults);
    EXPECT_EQ(p.fill, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(p.stroke_width, 6.0f);  // bold doubles the class width
    EXPECT_NE(p.text_color, defaults.text_color);  // dark text on yellow

    // The copy keeps the class "hot" with its yellow fill, so a red result proves that the state's
    // own text wins over the class.
    StateInfo own = styled;
    own.fill = "red-blue";
    own.stroke = "green";
    own.border_bold = false;
    p = resolve_state_paint(own, classes, defaults);
    EXPECT_EQ(p.fill, glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(p.gradient_end);
    EXPECT_EQ(*p.gradient_end, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(p.gradient_direction, diagram::Gradient::TopToBottom);
    EXPECT_EQ(p.stroke.r, 0.0f);  // the state's own stroke over the defaults
    // The named colour green has a green channel of 128 out of 255, about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(p.stroke.g, 0.5f, 0.01f);

    // No class sets a width here, yet a bold border still gets one: 3, where the plain state had
    // 0.
    StateInfo bold = plain;
    bold.border_bold = true;
    EXPECT_EQ(resolve_state_paint(bold, classes, defaults).stroke_width, 3.0f);
}

// Kind and stereotype are both needed. The kind only opens the way, and the stereotype then picks
// the pin: an exit point with "inputPin" is still a Pin.
TEST(StatePins, OnlyEntryAndExitPoints) {
    StateInfo s;
    s.stereotype = "expansionOutput";
    EXPECT_EQ(pin_kind_of(s), PinKind::None);
    s.kind = StateKind::ExitPoint;
    EXPECT_EQ(pin_kind_of(s), PinKind::Expansion);
    s.stereotype = "inputPin";
    EXPECT_EQ(pin_kind_of(s), PinKind::Pin);
    s.stereotype = "other";
    EXPECT_EQ(pin_kind_of(s), PinKind::None);
}

// The area is inset by 5 at each side, 32 at the top and 6 at the bottom: 100 - 10 = 90 wide and
// 60 - 38 = 22 high. For the 4 by 10 box both results would be negative, so they become 0.
TEST(CompositeContentRect, InsetAndNeverNegative) {
    const ui2::Rect a = composite_content_rect({10, 20, 100, 60});
    EXPECT_EQ(a.x, 15);
    EXPECT_EQ(a.y, 52);
    EXPECT_EQ(a.width, 90);
    EXPECT_EQ(a.height, 22);
    const ui2::Rect small = composite_content_rect({0, 0, 4, 10});
    EXPECT_EQ(small.width, 0);
    EXPECT_EQ(small.height, 0);
    EXPECT_EQ(description_line_origin(a, 14, 2), glm::vec2(15, 52 + 32));
    EXPECT_EQ(description_font_size(13), 11);
}

}  // namespace

namespace {

diagram::StyleDefinition style_with_fill(const char* fill) {
    diagram::StyleDefinition style;
    style.fill = fill;
    return style;
}

// Which source wins the fill: classes (default, included, own), then the
// state's colour text, then the included and the own style.
TEST(StateDrawStyle, LaterSourcesWinTheFill) {
    // Each source has its own blue value from 1 to 6 on an otherwise black colour, so the blue of
    // the result tells which source won.
    std::unordered_map<std::string, ClassDef> classes;
    // This class applies to a state that never names it, as the first case shows with both class
    // lists empty.
    classes["default"].style.fill = "#000001";
    classes["inc"].style.fill = "#000002";
    classes["own"].style.fill = "#000003";
    const StatePaintDefaults defaults{{0, 0, 1, 1}, {0, 0, 0.5f, 1}, {1, 1, 1, 1}, 2.0f};
    struct Case {
        const char* what;
        std::vector<std::string> included;
        std::vector<std::string> own;
        std::string fill;
        const char* included_style;
        const char* style;
        float blue;  // of the resolved fill, times 255
    };
    const std::vector<Case> cases = {
        {"default class alone", {}, {}, "", nullptr, nullptr, 1},
        {"included class", {"inc"}, {}, "", nullptr, nullptr, 2},
        {"own class over included", {"inc"}, {"own"}, "", nullptr, nullptr, 3},
        {"missing class ignored", {}, {"nothing"}, "", nullptr, nullptr, 1},
        {"colour text over classes", {}, {"own"}, "#000004", nullptr, nullptr, 4},
        {"included style over colour text", {}, {}, "#000004", "#000005", nullptr, 5},
        {"own style over everything", {"inc"}, {"own"}, "#000004", "#000005", "#000006", 6},
    };
    for (const Case& c : cases) {
        StateInfo s = with_fill(c.fill);
        s.included_css_classes = c.included;
        s.css_classes = c.own;
        // Null in the table means that the state has no such style. The check also keeps a null
        // pointer away from style_with_fill.
        if (c.included_style) s.included_style = style_with_fill(c.included_style);
        if (c.style) s.style = style_with_fill(c.style);
        const StateDrawStyle drawn = state_draw_style(s, classes, defaults);
        // Neighbouring sources differ by a whole step after scaling, so this tolerance cannot
        // confuse two of them.
        EXPECT_NEAR(drawn.fill.b * 255.0f, c.blue, 0.01f) << c.what;
        EXPECT_NEAR(drawn.fill.r, 0.0f, 0.001f) << c.what;
        // Dark fills get white text.
        EXPECT_EQ(drawn.text_color, glm::vec4(1, 1, 1, 1)) << c.what;
    }
}

TEST(StateDrawStyle, WidthsTextColourAndGradient) {
    const std::unordered_map<std::string, ClassDef> none;
    const StatePaintDefaults defaults{{0, 0, 1, 1}, {0, 0, 0.5f, 1}, {0.2f, 0.3f, 0.4f, 1}, 2.0f};
    StateInfo s = with_fill("");
    StateDrawStyle drawn = state_draw_style(s, none, defaults);
    EXPECT_EQ(drawn.fill, defaults.fill);
    EXPECT_EQ(drawn.text_color, defaults.text_color);  // no own fill: the default text colour
    // The default width of 2 is not handed on for a plain border; it only serves as the base that
    // a bold border doubles, as checked further down.
    EXPECT_EQ(drawn.stroke_width, 0.0f);
    EXPECT_EQ(drawn.gradient, diagram::Gradient::None);
    // The end colour is a plain vector here, all zero without a gradient, whereas
    // resolve_state_paint gives an optional one. Callers tell the cases apart by the gradient
    // field.
    EXPECT_EQ(drawn.gradient_end, glm::vec4(0.0f));

    s.border_bold = true;
    EXPECT_EQ(state_draw_style(s, none, defaults).stroke_width, 4.0f);  // twice the default width
    diagram::StyleDefinition widths;
    struct Width {
        const char* text;
        float drawn;  // with a bold border
    };
    // A positive width is doubled, so "3" gives 6. Zero, negative and non-numeric texts fall back
    // to the default width, 2 doubled to 4.
    for (const Width& w : {Width{"3", 6.0f}, Width{"2px", 4.0f}, Width{"0", 4.0f}, Width{"-1", 4.0f}, Width{"thick", 4.0f}}) {
        widths.stroke_width = w.text;
        s.style = widths;
        EXPECT_EQ(state_draw_style(s, none, defaults).stroke_width, w.drawn) << w.text;
    }

    // Without a text colour of its own, a state gets one that contrasts with its fill: near black
    // on white, white on navy.
    StateInfo white = with_fill("white");
    EXPECT_EQ(state_draw_style(white, none, defaults).text_color, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    StateInfo navy = with_fill("navy");
    EXPECT_EQ(state_draw_style(navy, none, defaults).text_color, glm::vec4(1, 1, 1, 1));
    diagram::StyleDefinition colour;
    colour.color = "#ff0000";
    // The state keeps its white fill, so red text shows that an explicit colour beats the one
    // chosen for contrast.
    white.style = colour;
    EXPECT_EQ(state_draw_style(white, none, defaults).text_color, glm::vec4(1, 0, 0, 1));

    StateInfo gradient = with_fill("#red|#blue");
    gradient.stroke_pattern = model::StrokePattern::Dashed;
    drawn = state_draw_style(gradient, none, defaults);
    EXPECT_EQ(drawn.gradient, diagram::Gradient::LeftToRight);
    EXPECT_EQ(drawn.gradient_end, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(drawn.stroke_pattern, model::StrokePattern::Dashed);
    // The pin is built in place with both an entry kind and a pin stereotype, the pair that
    // pin_kind_of also requires.
    EXPECT_TRUE(is_pin_state([] {
        StateInfo pin;
        pin.kind = StateKind::EntryPoint;
        pin.stereotype = "inputPin";
        return pin;
    }()));
}

}  // namespace
