/*
 * Feeds apply_node_media with an element's properties, a node label and an optional measuring
 * callback, then compares the media left on the node. One table of cases drives a parameterised
 * test of where source, size, form and label side come from and which input wins. Separate tests
 * hold what the table has no column for: how often the callback runs, media that sat on the node
 * before the call, and size texts that count as not given. The last test checks json_string_member
 * on JSON values, without a node.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/json.hpp"

#include "model/bridge/node_media.hpp"

using app::model_bridge::apply_node_media;
using app::model_bridge::json_string_member;
using app::model_bridge::MeasureImage;
using diagram::IconForm;

namespace {

// The defaults describe an image for which only the source was found: 48 by 48, the node's own
// form, label shown and not on top. The table fills the fields by position and three neighbours
// are plain ints, so swapping those would still compile and change what the cases mean.
struct Media {
    std::string source;
    int is_icon = 0;
    int label_on_top = 0;
    int label_visible = 1;
    float width = 48.0f;
    float height = 48.0f;
    IconForm form = IconForm::Node;
};

struct MediaCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> properties;
    std::string label;
    // Decides whether the label may act as a media tag: "<&person>" gives an icon when this is
    // true and nothing when it is false.
    bool activity = false;
    // Empty means that no callback is passed at all, a different input from a callback that
    // answers with an unusable size such as 0 by 50.
    std::optional<std::pair<float, float>> measured;  // what the measurement returns
    std::optional<Media> expected;                    // empty: the node gets no media
};

// Property whose value is JSON text. It has to parse as a whole into an object: trailing text, a
// comment or an invalid UTF-8 byte makes all of it count as absent.
constexpr const char* kShape = "mermaid_shape_data";

// A missing side follows from the measured ratio: at 200 by 50, a width of 100 gives 100 * 50 /
// 200 = 25. Unmeasured, the ratio is 48 to 48, so a width of 5000 ends as 2048 on both sides. A
// circle or square takes the larger side: 30 by 60 becomes 60 by 60, and a lone height of 30 meets
// the default width and gives 48. An icon without a known form word ends as None if shape data
// named it and as Node if the properties did.
const MediaCase kCases[] = {
    {"property source wins over an activity label tag",
     {{"media_src", "a.png"}}, "<img:b.png>", true, std::nullopt, Media{"a.png"}},
    {"shape data icon with the lucide prefix",
     {{kShape, R"({"icon":"lucide:user"})"}}, "User", false, std::nullopt,
     Media{"user", 1, 0, 1, 48, 48, IconForm::None}},
    {"shape data width as text scales the measured size",
     {{kShape, R"({"img":"pic.png","w":"100"})"}}, "", false, std::pair{200.0f, 50.0f},
     Media{"pic.png", 0, 0, 1, 100, 25}},
    {"shape data width as a number is ignored, measured",
     {{kShape, R"({"img":"pic.png","w":100})"}}, "", false, std::pair{200.0f, 50.0f},
     Media{"pic.png", 0, 0, 1, 200, 50}},
    {"shape data width as a number is ignored, unmeasured",
     {{kShape, R"({"img":"pic.png","w":100})"}}, "", false, std::nullopt, Media{"pic.png"}},
    {"only the height keeps the measured ratio",
     {{"media_src", "p.png"}, {"media_height", "25"}}, "", false, std::pair{200.0f, 50.0f},
     Media{"p.png", 0, 0, 1, 100, 25}},
    {"both sides given",
     {{"media_src", "p.png"}, {"media_width", "30"}, {"media_height", "1e1"}}, "", false, std::pair{200.0f, 50.0f},
     Media{"p.png", 0, 0, 1, 30, 10}},
    {"a failed measurement keeps the default size",
     {{"media_src", "p.png"}}, "", false, std::pair{0.0f, 50.0f}, Media{"p.png"}},
    {"an infinite measurement is no size",
     {{"media_src", "p.png"}}, "", false, std::pair{std::numeric_limits<float>::infinity(), 50.0f}, Media{"p.png"}},
    {"width above the limit is clamped",
     {{"media_src", "p.png"}, {"media_width", "5000"}}, "", false, std::nullopt,
     Media{"p.png", 0, 0, 1, 2048, 2048}},
    {"properties win over shape data",
     {{"media_width", "10"}, {kShape, R"({"img":"pic.png","w":"100","h":"20"})"}}, "", false, std::nullopt,
     Media{"pic.png", 0, 0, 1, 10, 20}},
    {"icon form circle from properties makes a square box",
     {{"media_src", "star"}, {"media_kind", "icon"}, {"media_icon_form", "circle"},
      {"media_width", "30"}, {"media_height", "60"}},
     "", false, std::nullopt, Media{"star", 1, 0, 1, 60, 60, IconForm::Circle}},
    {"icon from shape data counts a missing width as 48",
     {{kShape, R"({"icon":"x","form":"square","h":"30"})"}}, "", false, std::nullopt,
     Media{"x", 1, 0, 1, 48, 48, IconForm::Square}},
    {"icon from properties without a form keeps the node's shape",
     {{"media_src", "star"}, {"media_kind", "icon"}, {"media_width", "20"}}, "", false, std::nullopt,
     Media{"star", 1, 0, 1, 20, 20, IconForm::Node}},
    {"an unknown form word falls back to the default",
     {{kShape, R"({"icon":"x","form":"Circle"})"}}, "", false, std::nullopt,
     Media{"x", 1, 0, 1, 48, 48, IconForm::None}},
    {"an image keeps its form whatever the form text",
     {{"media_src", "p.png"}, {"media_icon_form", "circle"}}, "", false, std::nullopt, Media{"p.png"}},
    {"media kind with a capital letter makes an image",
     {{"media_src", "lucide:star"}, {"media_kind", "Icon"}}, "", false, std::nullopt, Media{"lucide:star"}},
    {"media kind turns a shape data icon into a measured image",
     {{kShape, R"({"icon":"lucide:cat"})"}, {"media_kind", "image"}}, "", false, std::pair{10.0f, 20.0f},
     Media{"lucide:cat", 0, 0, 1, 10, 20}},
    {"exactly the prefix is an icon with an empty name",
     {{"media_src", "lucide:"}, {"media_kind", "icon"}}, "", false, std::nullopt,
     Media{"", 1, 0, 1, 48, 48, IconForm::Node}},
    {"image member wins over icon member",
     {{kShape, R"({"img":"a.png","icon":"lucide:b"})"}}, "", false, std::nullopt,
     Media{"a.png", 0, 0, 1, 48, 48, IconForm::Node}},
    {"label position t puts the label on top",
     {{"media_src", "p.png"}, {"media_label_position", "t"}}, "", false, std::nullopt, Media{"p.png", 0, 1, 1}},
    {"label position none hides the label",
     {{"media_src", "p.png"}, {"media_label_position", "none"}}, "", false, std::nullopt, Media{"p.png", 0, 0, 0}},
    {"label position from shape data",
     {{kShape, R"({"img":"a.png","pos":"t"})"}}, "", false, std::nullopt, Media{"a.png", 0, 1, 1}},
    {"activity icon tag with blanks around it",
     {}, "  <&person>\n", true, std::nullopt, Media{"person", 1, 0, 0}},
    {"activity image tag",
     {}, "<img: pics/a.png >", true, std::nullopt, Media{"pics/a.png", 0, 0, 0}},
    {"label position t on a tag keeps the label hidden",
     {{"media_label_position", "t"}}, "<&person>", true, std::nullopt, Media{"person", 1, 1, 0}},
    {"tag size from properties",
     {{"media_width", "24"}}, "<&person>", true, std::nullopt, Media{"person", 1, 0, 0, 24, 24}},
    {"empty icon tag", {}, "<&>", true, std::nullopt, std::nullopt},
    {"blank image tag", {}, "<img: >", true, std::nullopt, std::nullopt},
    {"text after the tag", {}, "<&person> here", true, std::nullopt, std::nullopt},
    {"a second closing bracket", {}, "<&a>b>", true, std::nullopt, std::nullopt},
    {"a tag outside an activity view", {}, "<&person>", false, std::nullopt, std::nullopt},
    {"shape data that is no JSON", {{kShape, R"({img: "a.png"})"}}, "", false, std::nullopt, std::nullopt},
    {"shape data with trailing text", {{kShape, R"({"img":"a.png"} x)"}}, "", false, std::nullopt, std::nullopt},
    {"shape data with a comment", {{kShape, "{\"img\":\"a.png\"} // c"}}, "", false, std::nullopt, std::nullopt},
    {"shape data with invalid UTF-8", {{kShape, "{\"img\":\"a\xff.png\"}"}}, "", false, std::nullopt, std::nullopt},
    {"shape data that is an array", {{kShape, R"(["img","a.png"])"}}, "", false, std::nullopt, std::nullopt},
    {"broken shape data gives no icon default",
     {{kShape, R"({icon: "x"})"}, {"media_src", "star"}, {"media_kind", "icon"}}, "", false, std::nullopt,
     Media{"star", 1, 0, 1, 48, 48, IconForm::Node}},
    {"no source at all", {{"media_width", "10"}, {"media_kind", "icon"}}, "Plain", true, std::nullopt, std::nullopt},
};

class NodeMediaTest : public testing::TestWithParam<MediaCase> {};

TEST_P(NodeMediaTest, FillsTheNodeMedia) {
    const MediaCase& c = GetParam();
    model::Element element;
    element.id = "e";
    for (const auto& [key, value] : c.properties) element.properties[key] = value;
    diagram::DiagramNode node;
    node.label = c.label;
    MeasureImage measure;
    if (c.measured) measure = [&](const std::string&) { return *c.measured; };

    apply_node_media(node, element, c.activity, measure);

    // The label has to survive even when it served as a tag; show_label marks it as hidden
    // instead.
    EXPECT_EQ(node.label, c.label);
    if (!c.expected) {
        EXPECT_FALSE(node.media.has_value());
        return;
    }
    // Stops here when the media is absent, because the lines below dereference it.
    ASSERT_TRUE(node.media.has_value());
    const diagram::NodeMedia& m = *node.media;
    const Media& e = *c.expected;
    EXPECT_EQ(m.source, e.source);
    EXPECT_EQ(m.is_icon, e.is_icon);
    EXPECT_EQ(m.variant == diagram::MediaLabelSide::above, e.label_on_top != 0);
    EXPECT_EQ(m.show_label, e.label_visible);
    EXPECT_FLOAT_EQ(m.width, e.width);
    EXPECT_FLOAT_EQ(m.height, e.height);
    EXPECT_EQ(m.form, e.form);
}

// gtest wants these names unique and without blanks or punctuation, so "text after the tag"
// becomes text_after_the_tag. Two cases that differ in punctuation alone would collide.
INSTANTIATE_TEST_SUITE_P(Cases, NodeMediaTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p) {
        const char ch = *p;
        // Plain ASCII ranges do not depend on the locale and also cope with a negative char, which
        // std::isalnum does not.
        const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        name += alnum ? ch : '_';
    }
    return name;
});

// A side counts only if the whole text is a finite number above zero, so "12px" and "12 " are not
// read as 12, and a leading plus is refused too. Had 12 been accepted, the 1 to 1 ratio would make
// both sides 12, which the checks for 48 would catch.
TEST(NodeMedia, SideTextsThatCountAsNotGiven) {
    for (const char* text : {"0", "-3", "abc", " 12", "12 ", "+12", "12px", "inf", "nan", "-0"}) {
        model::Element element;
        element.properties["media_src"] = "p.png";
        element.properties["media_width"] = text;
        diagram::DiagramNode node;
        apply_node_media(node, element, false, {});
        ASSERT_TRUE(node.media.has_value()) << text;
        EXPECT_FLOAT_EQ(node.media->width, 48.0f) << text;
        EXPECT_FLOAT_EQ(node.media->height, 48.0f) << text;
    }
}

// One given side still costs a measurement, because the other follows from the image's ratio. With
// both given there is nothing left to ask, and an icon is not measured even without a side.
TEST(NodeMedia, MeasuresOnlyImagesWithAMissingSide) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> properties;
        int calls;
    };
    const Case cases[] = {
        {{{"media_src", "p.png"}}, 1},
        {{{"media_src", "p.png"}, {"media_width", "5"}}, 1},
        {{{"media_src", "p.png"}, {"media_width", "5"}, {"media_height", "5"}}, 0},
        {{{"media_src", "star"}, {"media_kind", "icon"}}, 0},
    };
    for (const Case& c : cases) {
        model::Element element;
        for (const auto& [key, value] : c.properties) element.properties[key] = value;
        int calls = 0;
        std::string asked;
        const MeasureImage measure = [&](const std::string& source) {
            ++calls;
            asked = source;
            return std::pair{10.0f, 10.0f};
        };
        diagram::DiagramNode node;
        apply_node_media(node, element, false, measure);
        EXPECT_EQ(calls, c.calls) << c.properties.size();
        if (calls > 0) {
            EXPECT_EQ(asked, "p.png");
        }
    }
}

// Media set before the call keeps its source and label setting while the size properties still
// apply. The old ratio fills the missing side: width 40 on 10 by 20 gives 40 * 20 / 10 = 80.
// "Task" is no tag, so it supplies no new source.
TEST(NodeMedia, ActivityNodeMediaIsRefinedNotReplaced) {
    model::Element element;
    element.properties["media_width"] = "40";
    diagram::DiagramNode node;
    node.label = "Task";
    diagram::NodeMedia earlier;
    earlier.source = "old.png";
    earlier.width = 10.0f;
    earlier.height = 20.0f;
    earlier.show_label = 0;
    node.media = earlier;

    apply_node_media(node, element, true, {});
    ASSERT_TRUE(node.media.has_value());
    EXPECT_EQ(node.media->source, "old.png");
    EXPECT_FLOAT_EQ(node.media->width, 40.0f);
    EXPECT_FLOAT_EQ(node.media->height, 80.0f);
    EXPECT_EQ(node.media->show_label, 0);

    // Outside an activity view a node without a source keeps what it has.
    diagram::DiagramNode other;
    other.media = earlier;
    apply_node_media(other, element, false, {});
    ASSERT_TRUE(other.media.has_value());
    EXPECT_EQ(other.media->source, "old.png");
    EXPECT_FLOAT_EQ(other.media->width, 10.0f);
}

// A size of 0 by 0 has no ratio to divide by, so the one given side serves for both.
TEST(NodeMedia, TakenOverMediaWithoutARatioBecomesSquare) {
    model::Element element;
    element.properties["media_height"] = "30";
    diagram::DiagramNode node;
    diagram::NodeMedia earlier;
    earlier.source = "old.png";
    earlier.width = 0.0f;
    earlier.height = 0.0f;
    node.media = earlier;
    apply_node_media(node, element, true, {});
    ASSERT_TRUE(node.media.has_value());
    EXPECT_FLOAT_EQ(node.media->width, 30.0f);
    EXPECT_FLOAT_EQ(node.media->height, 30.0f);
}

// The name has to match in case, and a number or an object is not turned into text. An empty
// string and a missing member both give "", so a caller cannot tell them apart by the result.
TEST(JsonStringMember, OnlyStringMembersOfObjects) {
    const nlohmann::json object = nlohmann::json::parse(R"({"img":"a.png","w":100,"o":{},"e":""})");
    struct Case {
        const nlohmann::json* value;
        const char* name;
        const char* expected;
    };
    const nlohmann::json array = nlohmann::json::parse(R"(["img"])");
    const nlohmann::json text = "img";
    // With exceptions switched off, parse returns a discarded value for broken text instead of
    // throwing, and the lookup has to accept that value too.
    const nlohmann::json discarded = nlohmann::json::parse("{x", nullptr, false, false);
    const Case cases[] = {
        {&object, "img", "a.png"}, {&object, "IMG", ""}, {&object, "w", ""}, {&object, "o", ""},
        {&object, "e", ""},        {&object, "none", ""}, {&array, "img", ""}, {&text, "img", ""},
        {&discarded, "img", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(json_string_member(*c.value, c.name), c.expected) << c.name;
}

}  // namespace
