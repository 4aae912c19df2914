/*
 * Checks how header, chrome and note records are turned into string properties of a model and read
 * back, along with the JSON string arrays that hold lists inside one property. The tests build a
 * property map, read a record through a view or an element, store it into a map and compare the
 * whole map, so a stray or leftover key fails as well as a wrong value. A rule runs through them:
 * an empty or default field is stored by leaving its key out, and storing it over an older value
 * removes that key.
 */
#include "model/bridge/bridge_properties.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using app::model_bridge::ChromeProperties;
using app::model_bridge::HeaderProperties;
using app::model_bridge::NoteProperties;
using Strings = std::vector<std::string>;

// The view keeps only a pointer to the map, so the argument has to outlive the view. Callers pass
// a named local, not a temporary.
model::ResolvedView view_with(const model::PropertyMap& properties) {
    model::ResolvedView view;
    view.properties = &properties;
    return view;
}

// One input text and the elements expected from it; an empty list stands both for an empty text
// and for one that is rejected.
struct ParseCase {
    const char* text;
    Strings expected;
};

TEST(JsonStringArray, ParsesOnlyStringElementsOfAnArray) {
    // Elements that aren't strings are skipped without failing the rest, so
    // [1,"a",null,["b"],"c",...] gives a and c, and the nested b is not pulled up. Damage to the
    // text as a whole loses everything: a second value after the array, a comment, a missing
    // bracket or a broken UTF-8 byte gives an empty list, even where "a" was already complete.
    const std::vector<ParseCase> cases = {
        {"", {}},
        {R"([""])", {""}},
        {R"([1,"a",null,["b"],"c",{"x":"y"},true])", {"a", "c"}},
        {" \n [ \"a\" ,\t\"b\" ] \r\n", {"a", "b"}},
        {R"({"a":"b"})", {}},
        {R"("a")", {}},
        {R"(["a"] ["b"])", {}},
        {R"(["a"] x)", {}},
        {"[\"a\" /* c */]", {}},
        {"// c\n[\"a\"]", {}},
        {"[\"a\"", {}},
        {"[\"\xC3\"]", {}},
        {R"(["\u00e9\n"])", {"\xC3\xA9\n"}},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(model::parse_json_string_array(c.text), c.expected) << c.text;
    }
    // The leading number is skipped here too, so the first string is b, not the first element.
    EXPECT_EQ(model::first_json_string(R"([1,"b","c"])"), "b");
    EXPECT_EQ(model::first_json_string("[]"), "");
}

TEST(JsonStringArray, WritesCompactUtf8) {
    // An empty list becomes empty text, not "[]", which lets callers treat it as no value. A list
    // holding one empty string still writes [""], whereas the single-value form maps an empty
    // string to empty text.
    EXPECT_EQ(model::to_json_string_array(Strings{}), "");
    EXPECT_EQ(model::to_json_string_array(Strings{""}), R"([""])");
    EXPECT_EQ(model::to_json_string_array_of_one(""), "");
    EXPECT_EQ(model::to_json_string_array_of_one("a"), R"(["a"])");
    const Strings strings = {"a b", "q\"\\", "\xC3\xA9", "line\nbreak"};
    const std::string text = model::to_json_string_array(strings);
    EXPECT_EQ(text, "[\"a b\",\"q\\\"\\\\\",\"\xC3\xA9\",\"line\\nbreak\"]");
    EXPECT_EQ(model::parse_json_string_array(text), strings);
}

TEST(JsonStringArray, InvalidUtf8IsReplacedNotThrown) {
    // 0xFF can't occur in UTF-8, and 0xC3 at the end lacks its second byte. Each turns into
    // U+FFFD, the bytes EF BF BD, so the text around it survives but the original bytes don't come
    // back.
    const Strings strings = {"ok", "bad\xFF", "\xC3"};
    std::string text;
    ASSERT_NO_THROW(text = model::to_json_string_array(strings));
    EXPECT_EQ(model::parse_json_string_array(text),
              (Strings{"ok", "bad\xEF\xBF\xBD", "\xEF\xBF\xBD"}));
    EXPECT_NO_THROW(model::to_json_string_array_of_one("\xFE"));
}

TEST(HeaderProperties, ReadsTopToBottomByDefaultAndStoresItBack) {
    // Direction words are matched by case: "lr" is not taken for left to right and falls back to
    // top_bottom, while "RL" further down is recognised.
    model::PropertyMap properties = {{"title", "T"}, {"acc_title", "A"}, {"direction", "lr"}};
    HeaderProperties header = HeaderProperties::from_view(view_with(properties));
    ASSERT_TRUE(header.direction);
    EXPECT_EQ(*header.direction, diagram::Direction::top_bottom);
    EXPECT_EQ(header.title, "T");
    EXPECT_EQ(header.acc_title, "A");
    EXPECT_EQ(header.acc_description, "");

    model::PropertyMap stored = {{"acc_description", "old"}};
    app::model_bridge::store_header_properties(stored, header);
    // The fallback direction is written out as "TB", and the empty description removes the "old"
    // value that was there before.
    EXPECT_EQ(stored, (model::PropertyMap{{"direction", "TB"}, {"title", "T"}, {"acc_title", "A"}}));

    properties["direction"] = "RL";
    EXPECT_EQ(*HeaderProperties::from_view(view_with(properties)).direction, diagram::Direction::right_left);
}

// An unset direction means leave the key alone, unlike an empty title, which deletes its key. That
// is why BT survives while "old" goes.
TEST(HeaderProperties, DisengagedDirectionKeepsTheStoredOne) {
    model::PropertyMap stored = {{"direction", "BT"}, {"title", "old"}};
    app::model_bridge::store_header_properties(stored, HeaderProperties{});
    EXPECT_EQ(stored, (model::PropertyMap{{"direction", "BT"}}));
    // A value with no word of its own keeps the key but stores an empty text.
    app::model_bridge::set_direction_property(stored, static_cast<diagram::Direction>(7));
    EXPECT_EQ(stored, (model::PropertyMap{{"direction", ""}}));
}

TEST(HeaderProperties, FrontMatterIsCopied) {
    const model::PropertyMap properties = {{"mermaid_front_matter", "title: x"}};
    EXPECT_EQ(app::model_bridge::front_matter_of(view_with(properties)), "title: x");
    // This view has been given no map, and it reads as empty text.
    EXPECT_EQ(app::model_bridge::front_matter_of(model::ResolvedView{}), "");
}

struct PlacementCase {
    const char* stored;
    diagram::LegendPosition placement;
    const char* written;  // nullptr: key removed
};

TEST(ChromeProperties, LegendPlacementWordsRoundTrip) {
    using V = diagram::VerticalAlignment;
    using H = diagram::HorizontalAlignment;
    // Word order and the kind of whitespace don't matter. Bottom and center are the defaults and
    // are left out when writing, so "top" stands alone and "bottom center" needs no key. "left
    // right" ends up as right, and "middle" changes nothing, so "middle left" stays at the bottom
    // and is written as "left".
    const std::vector<PlacementCase> cases = {
        {"left top", {V::Top, H::Left}, "top left"},
        {"top left", {V::Top, H::Left}, "top left"},
        {"top", {V::Top, H::Center}, "top"},
        {"right\ttop", {V::Top, H::Right}, "top right"},
        {"bottom center", {V::Bottom, H::Center}, nullptr},
        {"bottom", {V::Bottom, H::Center}, nullptr},
        {"", {V::Bottom, H::Center}, nullptr},
        {"left right", {V::Bottom, H::Right}, "right"},
        {"middle left", {V::Bottom, H::Left}, "left"},
    };
    for (const PlacementCase& c : cases) {
        const model::PropertyMap properties = {{"chrome_legend_placement", c.stored}, {"chrome_footer", "f"}};
        const ChromeProperties chrome = ChromeProperties::from_view(view_with(properties));
        EXPECT_EQ(chrome.legend_placement, c.placement) << c.stored;
        EXPECT_EQ(chrome.footer, "f");
        model::PropertyMap written;
        app::model_bridge::store_chrome_properties(written, chrome);
        // A null pointer can't be compared as text, so the removed-key case is split off first.
        if (c.written == nullptr) {
            EXPECT_FALSE(model::has_property(written, "chrome_legend_placement")) << c.stored;
        } else {
            EXPECT_EQ(model::find_property(written, "chrome_legend_placement"), c.written) << c.stored;
        }
    }
}

TEST(ChromeProperties, EmptyTextsRemoveTheirKeys) {
    model::PropertyMap properties = {{"chrome_header", "h"}, {"chrome_legend", "l"}};
    // The placement is left at its default, so no placement key appears beside the caption.
    ChromeProperties chrome;
    chrome.caption = "c";
    app::model_bridge::store_chrome_properties(properties, chrome);
    EXPECT_EQ(properties, (model::PropertyMap{{"chrome_caption", "c"}}));
}

// The values differ from one another, so a field lost or swapped on the way through the properties
// breaks the comparison.
NoteProperties full_note() {
    NoteProperties note;
    note.text = "remember";
    note.anchors = {"a", "b"};
    note.anchors_named_first = {"n"};
    note.link = "r1";
    note.side = diagram::NoteSide::Top;
    note.member = "m";
    note.alias = "N1";
    note.after = "x";
    note.fill = "#fff";
    return note;
}

TEST(NoteProperties, WritesTheSevenKeysAndReadsThemBack) {
    const NoteProperties note = full_note();
    model::PropertyMap properties;
    // The result tells whether the map changed: true for the first store, false when the same note
    // is stored again below.
    EXPECT_TRUE(app::model_bridge::store_note_properties(properties, note));
    EXPECT_EQ(properties, (model::PropertyMap{{"note_anchors", R"(["a","b"])"},
                                              {"note_anchors_named_first", R"(["n"])"},
                                              {"note_link", "r1"},
                                              {"note_side", "top"},
                                              {"note_member", "m"},
                                              {"note_alias", "N1"},
                                              {"note_after", "x"}}));
    EXPECT_FALSE(app::model_bridge::store_note_properties(properties, note));

    // Text and fill have no note key of their own, so reading from the bare properties leaves them
    // empty.
    NoteProperties table_only = note;
    table_only.text.clear();
    table_only.fill.clear();
    EXPECT_EQ(NoteProperties::from_properties(properties), table_only);

    // Reading from an element fills the gap: the text comes from its name and the fill from its
    // plain "fill" property.
    model::Element element;
    element.name = "remember";
    element.properties = properties;
    element.properties["fill"] = "#fff";
    EXPECT_EQ(NoteProperties::from_element(element), note);
}

TEST(NoteProperties, FloatingNoteWithoutAnchorsWritesNeither) {
    NoteProperties note;
    note.link = "r";
    model::PropertyMap properties;
    EXPECT_TRUE(app::model_bridge::write_note_properties(properties, &note));
    // A floating side and an empty anchor list are both expressed by a missing key.
    EXPECT_EQ(properties, (model::PropertyMap{{"note_link", "r"}}));

    // "Left" fails on its capital letter and "{}" is an object, not an array, so both read as if
    // absent.
    properties = {{"note_side", "Left"}, {"note_anchors", "{}"}};
    const NoteProperties read = NoteProperties::from_properties(properties);
    EXPECT_EQ(read.side, diagram::NoteSide::Floating);
    EXPECT_TRUE(read.anchors.empty());
}

TEST(NoteProperties, NoRecordRemovesNoteKeysAndKeepsFill) {
    model::PropertyMap properties;
    app::model_bridge::store_note_properties(properties, full_note());
    properties["fill"] = "#abc";
    // A null record clears the note keys but spares "fill", which isn't one of them. The second
    // call finds nothing left to remove and returns false.
    EXPECT_TRUE(app::model_bridge::write_note_properties(properties, nullptr));
    EXPECT_EQ(properties, (model::PropertyMap{{"fill", "#abc"}}));
    EXPECT_FALSE(app::model_bridge::write_note_properties(properties, nullptr));
}

TEST(NoteProperties, MakesANoteElement) {
    // The context lists the same word as the note's text, and the element's id has to differ from
    // it.
    const model::ImportContext context{"Diagram", {"remember"}, 0};
    std::mt19937 random(7);
    model::ImportBuilder builder(context, random);
    const model::Element element = app::model_bridge::make_note_element(builder, full_note(), "N1");
    EXPECT_EQ(element.kind, model::ElementKind::Note);
    EXPECT_EQ(element.name, "remember");
    EXPECT_NE(element.id, "remember");
    EXPECT_EQ(model::find_property(element.properties, "import_name"), "N1");
    EXPECT_EQ(model::find_property(element.properties, "fill"), "#fff");
    // The extra import_name property doesn't disturb reading the note back.
    EXPECT_EQ(NoteProperties::from_element(element), full_note());

    // Even with a default note and an empty key, the element gets an id and an import_name, and
    // that is its sole property.
    NoteProperties untitled;
    const model::Element keyed = app::model_bridge::make_note_element(builder, untitled, "");
    EXPECT_TRUE(model::has_property(keyed.properties, "import_name"));
    EXPECT_FALSE(keyed.id.empty());
    EXPECT_EQ(keyed.properties.size(), 1u);
}

TEST(NoteProperties, InvalidUtf8AnchorsDoNotThrow) {
    NoteProperties note;
    note.anchors = {"\xFF"};
    model::PropertyMap properties;
    EXPECT_NO_THROW(app::model_bridge::store_note_properties(properties, note));
    // Anchors go through the same replacement as other arrays, so the bad byte is stored as
    // U+FFFD.
    EXPECT_EQ(model::find_property(properties, "note_anchors"), "[\"\xEF\xBF\xBD\"]");
}

}  // namespace
