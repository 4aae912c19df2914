/*
 * Covers the conversions between C4 settings and the plain strings kept in a PropertyMap, along
 * with the mapping between C4 kinds and element kinds. Style patches are applied to a map in
 * place, and the capture function works the other way, deriving a patch from a before and an after
 * map. An unset field leaves a property alone, while an empty string or an empty inner optional
 * erases it. Tags are joined into one string inside a JSON array, which is why their names are
 * restricted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "c4_test_support.hpp"
#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_style.hpp"
#include "model/c4/c4_tags.hpp"

namespace model {
namespace {

using c4test::error_of;
using structure::C4ElementKind;

constexpr const char* kColorError = "C4 colors require #RGB, #RRGGBB or #RRGGBBAA; empty resets the override";
constexpr const char* kWidthError = "C4 border width must be positive and at most 20";
constexpr const char* kTagNameError = "Use unique bounded C4 tag names without separators or surrounding whitespace";

// These six kinds survive a trip to C4 and back. The kinds in the next loop all become System, so
// converting them back would lose the original.
TEST(C4KindMapping, RoundTripsAndCollapses) {
    for (ElementKind kind : {ElementKind::Person, ElementKind::System, ElementKind::Container,
                             ElementKind::Component, ElementKind::Database, ElementKind::ExternalSystem}) {
        EXPECT_EQ(element_kind_for_c4_kind(c4_kind_for_element_kind(kind)), kind);
    }
    for (ElementKind kind : {ElementKind::Generic, ElementKind::Custom, ElementKind::Boundary, ElementKind::Note,
                             ElementKind::Queue}) {
        EXPECT_EQ(c4_kind_for_element_kind(kind), C4ElementKind::System);
    }
    struct Case {
        C4ElementKind c4;
        ElementKind element;
    };
    // External and storage variants are not treated alike. SystemDbExt becomes Database and
    // SystemExt becomes ExternalSystem, but PersonExt, ContainerDb and ComponentDb fall back to
    // their base kind. The value 200 shows that out-of-range input gives Generic.
    const Case cases[] = {
        {C4ElementKind::PersonExt, ElementKind::Person},
        {C4ElementKind::SystemExt, ElementKind::ExternalSystem},
        {C4ElementKind::SystemDbExt, ElementKind::Database},
        {C4ElementKind::SystemQueueExt, ElementKind::System},
        {C4ElementKind::ContainerDb, ElementKind::Container},
        {C4ElementKind::ComponentDb, ElementKind::Component},
        {C4ElementKind::InfrastructureNodeExt, ElementKind::Container},
        {C4ElementKind::Interface, ElementKind::Generic},
        {C4ElementKind::Actor, ElementKind::Generic},
        {static_cast<C4ElementKind>(200), ElementKind::Generic},
    };
    for (const Case& c : cases) EXPECT_EQ(element_kind_for_c4_kind(c.c4), c.element) << static_cast<int>(c.c4);
}

TEST(C4KindMapping, ViewTypes) {
    for (int v = 0; v <= 13; ++v) {
        auto type = static_cast<ViewType>(v);
        // The enumerators are tested by number, so reordering ViewType breaks this test. Values 4
        // and 10 count as C4 views but not as structure views.
        bool structure = v >= 1 && v <= 3;
        EXPECT_EQ(is_c4_structure_view_type(type), structure) << v;
        EXPECT_EQ(is_c4_view_type(type), structure || v == 4 || v == 10) << v;
    }
}

TEST(C4Colors, AcceptedFormsAndRefusals) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Length, prefix and digits are each tested: "#abcd5" has five digits, "abcd" is as long as
    // "#abc" but lacks the hash, and "#abg" has a non-hex letter. Accepted text is stored with its
    // case unchanged.
    const Case cases[] = {
        {"#abc", true}, {"#A1b2C3", true}, {"#00FF00aa", true},
        {"#ab", false}, {"#abcd5", false}, {"#abcdef1", false}, {"abcd", false},
        {"#abg", false}, {"#12345678901", false},
    };
    for (const Case& c : cases) {
        PropertyMap map{{"fill", "#000"}};
        if (c.accepted) {
            apply_c4_color_override(map, "fill", std::string(c.text));
            EXPECT_EQ(find_property(map, "fill"), c.text);
        } else {
            EXPECT_EQ(error_of([&] { apply_c4_color_override(map, "fill", std::string(c.text)); }), kColorError)
                << c.text;
            EXPECT_EQ(find_property(map, "fill"), "#000");
        }
    }
    // An absent value is no change, whereas an empty string erases the override.
    PropertyMap map{{"fill", "#000"}};
    apply_c4_color_override(map, "fill", std::nullopt);
    EXPECT_EQ(find_property(map, "fill"), "#000");
    apply_c4_color_override(map, "fill", std::string());
    EXPECT_FALSE(has_property(map, "fill"));
}

TEST(C4StylePatch, RelationshipPatch) {
    PropertyMap map{{"edge_color", "#111"}};
    EXPECT_EQ(error_of([&] { apply_c4_relationship_style_patch(map, {}); }),
              "A C4 relationship style patch requires changes");
    C4RelationshipStylePatch patch;
    patch.edge_text_color = "#222";
    apply_c4_relationship_style_patch(map, patch);
    EXPECT_EQ(find_property(map, "edge_color"), "#111");
    EXPECT_EQ(find_property(map, "edge_text_color"), "#222");
}

TEST(C4StylePatch, BorderWidthsAreStoredShortest) {
    struct Case {
        double width;
        const char* stored;  // null: refused
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The shortest text that reads back to the same number is stored, so 0.0001 becomes "1e-04",
    // five characters against six. The range excludes 0 and includes 20. NaN needs its own row
    // because it compares false with everything, so a check for values that are too small or too
    // large would let it through.
    const Case cases[] = {
        {2, "2"}, {1.5, "1.5"}, {0.0001, "1e-04"}, {20, "20"}, {0.5, "0.5"}, {1e-10, "1e-10"},
        {0, nullptr}, {-1, nullptr}, {20.5, nullptr}, {inf, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    for (const Case& c : cases) {
        PropertyMap map;
        C4ElementStylePatch patch;
        patch.border_thickness.emplace(c.width);
        if (c.stored) {
            apply_c4_element_style_patch(map, patch);
            EXPECT_EQ(find_property(map, "c4_border_thickness"), c.stored);
        } else {
            EXPECT_EQ(error_of([&] { apply_c4_element_style_patch(map, patch); }), kWidthError) << c.width;
            EXPECT_TRUE(map.empty());
        }
    }
}

TEST(C4StylePatch, ElementPatchOrderAndResets) {
    PropertyMap map{{"c4_border_thickness", "3"}, {"c4_border_style", "DashedLine()"}};
    EXPECT_EQ(error_of([&] { apply_c4_element_style_patch(map, {}); }), "A C4 element style patch requires changes");

    C4ElementStylePatch reset;
    // Sets the outer optional and leaves the inner one empty, which asks for a reset; assigning
    // nullopt would mean no change.
    reset.border_thickness.emplace(std::nullopt);
    apply_c4_element_style_patch(map, reset);
    EXPECT_FALSE(has_property(map, "c4_border_thickness"));

    C4ElementStylePatch style;
    // The patch uses short lowercase words while the map holds forms such as "DottedLine()".
    // Matching is case-sensitive, so "Solid" is refused below.
    style.border_style = "dotted";
    apply_c4_element_style_patch(map, style);
    EXPECT_EQ(find_property(map, "c4_border_style"), "DottedLine()");
    style.border_style = "";
    apply_c4_element_style_patch(map, style);
    EXPECT_FALSE(has_property(map, "c4_border_style"));
    style.border_style = "Solid";
    EXPECT_EQ(error_of([&] { apply_c4_element_style_patch(map, style); }),
              "C4 border style must be solid, dashed or dotted; empty resets it");

    // The valid fill is written before the bad stroke is reached. A caller that needs all or
    // nothing must patch a copy of the map.
    C4ElementStylePatch partial;
    partial.fill = "#fff";
    partial.stroke = "red";
    EXPECT_EQ(error_of([&] { apply_c4_element_style_patch(map, partial); }), kColorError);
    EXPECT_EQ(find_property(map, "fill"), "#fff");  // earlier fields stay written
}

TEST(C4StylePatch, Capture) {
    PropertyMap before{{"fill", "#fff"}, {"c4_border_thickness", "2"}, {"c4_border_style", "SolidLine()"}};
    EXPECT_FALSE(capture_c4_element_style_patch(before, before));

    PropertyMap after = before;
    // An erased property is captured as an empty string, so applying the patch elsewhere erases it
    // there too.
    after.erase("fill");
    // Capture does not enforce the limit of 20: the width 30 is returned as it is, although
    // applying such a patch would be refused.
    after["c4_border_thickness"] = "30";
    after["c4_border_style"] = "DashedLine()";
    auto patch = capture_c4_element_style_patch(before, after);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->fill, std::optional<std::string>(""));
    EXPECT_FALSE(patch->stroke);
    EXPECT_EQ(patch->border_style, std::optional<std::string>("dashed"));
    ASSERT_TRUE(patch->border_thickness && *patch->border_thickness);
    EXPECT_EQ(**patch->border_thickness, 30.0);

    after = before;
    after.erase("c4_border_thickness");
    patch = capture_c4_element_style_patch(before, after);
    ASSERT_TRUE(patch && patch->border_thickness);
    // The outer optional is set and the inner one empty, so a removed width is distinct from an
    // unchanged one.
    EXPECT_FALSE(*patch->border_thickness);

    after = before;
    after["c4_border_style"] = "SolidLine(";
    EXPECT_EQ(error_of([&] { capture_c4_element_style_patch(before, after); }), "Unsupported C4 border style");
}

TEST(C4StylePatch, CapturedWidthMustBeAWholeNumberText) {
    // The whole text must be one finite decimal number. Units, spaces, a leading plus, hexadecimal
    // and named values all fail, as does "1e999", which is too large for a double.
    for (const char* text : {"2px", " 2", "2 ", "+2", "inf", "nan", "-inf", "INF", "0x1p3", "1e999", "e5", "."}) {
        PropertyMap before;
        PropertyMap after{{"c4_border_thickness", text}};
        EXPECT_EQ(error_of([&] { capture_c4_element_style_patch(before, after); }), "C4 border width requires a number")
            << text;
    }
    // Parsing does not check the range, so "-3" is accepted here; the width limits belong to
    // applying a patch.
    for (const char* text : {"2.0", "1e-04", "1.5E2", "-3"}) {
        EXPECT_TRUE(parse_c4_border_width(text)) << text;
    }
}

TEST(C4StylePatch, Equality) {
    C4ElementStylePatch a, b;
    a.border_thickness.emplace(std::nullopt);
    b.border_thickness.emplace(std::nullopt);
    EXPECT_EQ(a, b);
    a.border_thickness.emplace(1.5);
    b.border_thickness.emplace(1.5);
    EXPECT_EQ(a, b);
    // NaN never equals itself, so two patches that both hold it compare as different.
    a.border_thickness.emplace(std::nan(""));
    b.border_thickness.emplace(std::nan(""));
    EXPECT_NE(a, b);
    a.border_thickness.reset();
    b.border_thickness.reset();
    a.fill = "#fff";
    EXPECT_NE(a, b);
}

// Names are joined with "+" into the single string of a JSON array. UTF-8 bytes are kept as they
// are, a quote is escaped, and an empty list removes the property instead of storing an empty
// array.
TEST(C4Tags, WriteAndReadBack) {
    PropertyMap map;
    write_c4_tags(map, {"alpha", "beta"});
    EXPECT_EQ(find_property(map, "tags"), R"(["alpha+beta"])");
    EXPECT_EQ(read_c4_tags(map), (std::vector<std::string>{"alpha", "beta"}));

    write_c4_tags(map, {"caf\xC3\xA9", "a\"b"});
    EXPECT_EQ(find_property(map, "tags"), "[\"caf\xC3\xA9+a\\\"b\"]");
    EXPECT_EQ(read_c4_tags(map), (std::vector<std::string>{"caf\xC3\xA9", "a\"b"}));

    write_c4_tags(map, {});
    EXPECT_FALSE(has_property(map, "tags"));
}

TEST(C4Tags, NameRules) {
    std::vector<std::string> sixty_four;
    for (int i = 0; i < 64; ++i) sixty_four.push_back("t" + std::to_string(i));
    PropertyMap map;
    write_c4_tags(map, sixty_four);
    std::vector<std::string> too_many = sixty_four;
    too_many.push_back("");  // invalid too, but the count is checked first
    EXPECT_EQ(error_of([&] { write_c4_tags(map, too_many); }), "C4 supports at most 64 assigned tags per object");

    // A "+" inside a name would split it in two on reading. The name of 129 bytes is one over the
    // limit. Each bad name follows the valid "ok", and the old value must still be there, so
    // nothing is written before all names pass.
    const std::string refused[] = {"", "   ", " a", "a ", "a+b", "a\tb", std::string(129, 'x'), "a\nb"};
    for (const std::string& name : refused) {
        PropertyMap kept{{"tags", R"(["old"])"}};
        EXPECT_EQ(error_of([&] { write_c4_tags(kept, {"ok", name}); }), kTagNameError) << name;
        EXPECT_EQ(find_property(kept, "tags"), R"(["old"])");
    }
    EXPECT_EQ(error_of([&] { write_c4_tags(map, {"dup", "dup"}); }), kTagNameError);
    // Names differing in case are distinct, 128 bytes is allowed, and a leading no-break space
    // does not count as surrounding whitespace.
    write_c4_tags(map, {"Dup", "dup", std::string(128, 'x'), "\xC2\xA0x"});
    EXPECT_EQ(read_c4_tags(map).size(), 4u);
}

TEST(C4Tags, ReadingShapes) {
    struct Case {
        const char* stored;
        std::vector<std::string> names;  // ignored when refused
        bool refused;
    };
    // Reading is looser than writing about names but strict about shape. Splitting "a++b" keeps
    // the empty middle name and "+a+" keeps the leading one, yet a trailing empty name is dropped,
    // which is also why [""] gives no tags. An array must hold at most one string, so ["a","b"] is
    // refused.
    const Case cases[] = {
        {"", {}, false},
        {"[]", {}, false},
        {R"([""])", {}, false},
        {R"( ["a"] )", {"a"}, false},
        {R"(["a++b"])", {"a", "", "b"}, false},
        {R"(["+a+"])", {"", "a"}, false},
        {R"(["a","b"])", {}, true},
        {R"("a")", {}, true},
        {R"({"a":1})", {}, true},
        {"[1]", {}, true},
        // Text that is not JSON is refused like any other wrong shape.
        {"alpha+beta", {}, true},
        {R"(["a"] // note)", {}, true},
        {R"(["a")", {}, true},
    };
    for (const Case& c : cases) {
        PropertyMap map{{"tags", c.stored}};
        if (c.refused) {
            EXPECT_EQ(error_of([&] { read_c4_tags(map); }), "Unsupported C4 tag metadata") << c.stored;
        } else {
            EXPECT_EQ(read_c4_tags(map), c.names) << c.stored;
        }
    }
    EXPECT_TRUE(read_c4_tags(PropertyMap{}).empty());
}

}  // namespace
}  // namespace model
