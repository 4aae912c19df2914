/*
 * Checks the words and texts in which C4 settings are stored as properties: enum words, index
 * calls, style keys, and the JSON for tables, layout hints, tag definitions and the relationship
 * style update. Writers are compared with exact text and mostly fed back into the matching reader.
 * Readers are also given damaged text, since they must answer with a default or with the part read
 * so far instead of throwing. The last test covers the notes that say what was not read.
 */
#include "model/bridge/c4_vocabulary.hpp"

#include "diagram/c4/c4_index_counter.hpp"
#include "diagram/c4/c4_macro_arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace mb = app::model_bridge;

TEST(C4WordTables, ExactWordsAndFallbacks) {
    // Words are matched exactly, with no change of case and no trimming: "Left" and " landscape"
    // are both unknown and give the fallback.
    EXPECT_EQ(mb::parse_hint_direction("Left"), c4::C4HintDirection::down);  // case-sensitive: down
    EXPECT_EQ(mb::parse_hint_direction("right"), c4::C4HintDirection::right);
    EXPECT_EQ(mb::hint_direction_word(c4::C4HintDirection::down), "down");
    // A cast makes a value that no enumerator has. The writer answers with an empty word, so such
    // a value must not be used to index a table unchecked.
    EXPECT_EQ(mb::hint_direction_word(static_cast<c4::C4HintDirection>(4)), "");
    EXPECT_EQ(mb::parse_page_layout("landscape"), diagram::c4::C4PageLayout::landscape);
    EXPECT_EQ(mb::parse_page_layout(" landscape"), diagram::c4::C4PageLayout::unset);
    EXPECT_EQ(mb::portrait_mode_word(diagram::c4::C4Visibility::hide), "hide");
    EXPECT_EQ(mb::legend_mode_word(diagram::c4::C4Visibility::unset), "");
    EXPECT_EQ(mb::stereotype_mode_word(static_cast<diagram::c4::C4Visibility>(3)), "");
    EXPECT_EQ(mb::text_side_word(c4::C4TextSide::left), "left");
    EXPECT_EQ(mb::parse_text_side("right"), c4::C4TextSide::right);
    EXPECT_EQ(model::c4_tag_scope_word(c4::C4TagScope::boundary_style), "boundary_style");
    EXPECT_EQ(model::c4_tag_scope_word(static_cast<c4::C4TagScope>(9)), "");
    EXPECT_EQ(model::parse_c4_tag_scope("rel"), c4::C4TagScope::rel);
    EXPECT_EQ(model::parse_c4_tag_scope("Rel"), c4::C4TagScope::element);
}

TEST(C4WordTables, DiagramKindForViewType) {
    using VT = model::ViewType;
    using K = ::structure::C4ViewKind;
    // The last pair shows the fallback: a view type outside the C4 family, here ERDiagram, is
    // treated as C4Context.
    const std::vector<std::pair<VT, K>> cases = {
        {VT::C4Context, K::C4Context},   {VT::C4Container, K::C4Container},   {VT::C4Component, K::C4Component},
        {VT::C4Dynamic, K::C4Dynamic},   {VT::C4Deployment, K::C4Deployment}, {VT::ERDiagram, K::C4Context},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(mb::c4_diagram_kind_for_view_type(type), kind);
}

TEST(C4IndexTexts, WriteAndReadBack) {
    using K = c4::C4IndexMacroKind;
    struct Case {
        c4::C4IndexMacro call;
        const char* text;
    };
    // Values equal to the default are left out of the text: Index with 1 is "Index()", and an
    // offset appears only if it is not 1. SetIndex has to show its value even so, and the reader
    // fills in 1 for what is absent, so each text gives back the same call.
    const Case cases[] = {
        {{K::Index, 1, 1}, "Index()"},
        {{K::Index, 2, 1}, "Index(2)"},
        {{K::SetIndex, 5, 1}, "SetIndex(5)"},
        {{K::SetIndex, 5, -2}, "SetIndex(5, -2)"},
        {{K::LastIndex, 1, 1}, "LastIndex()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c4::index_expression_text(c.call), c.text);
        const std::optional<diagram::c4::C4IndexMacro> read = model::command::parse_index_expression(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(*read, c.call) << c.text;
    }
    using Step = c4::C4IndexStepKind;
    EXPECT_EQ(model::c4_index_step_text({Step::Increment, 1}), "increment()");
    EXPECT_EQ(model::c4_index_step_text({Step::Increment, 3}), "increment(3)");
    EXPECT_EQ(model::c4_index_step_text({Step::SetIndex, 1}), "setIndex(1)");
    // Spaces around the call and inside the brackets are accepted when reading, although the
    // writer puts none there.
    EXPECT_EQ(model::parse_c4_index_step(" setIndex( 4 ) "), (c4::C4IndexStep{Step::SetIndex, 4}));
}

TEST(C4IndexTexts, RejectsMalformedCalls) {
    // The name is case-sensitive, the brackets are required and nothing may follow them. Only
    // SetIndex takes a second argument, LastIndex takes none, and 99999999999 is too large for an
    // int.
    for (const char* text : {"", "Index", "index()", "Index(1,)", "Index(1, 2)", "SetIndex()", "LastIndex(1)",
                             "Index(x)", "Index(99999999999)", "Index(1))"}) {
        EXPECT_FALSE(model::command::parse_index_expression(text)) << text;
    }
    for (const char* text : {"setIndex()", "increment(1, 2)", "Increment()"}) {
        EXPECT_FALSE(model::parse_c4_index_step(text)) << text;
    }
}

TEST(C4StyleBlocks, ElementStyleUsesTheNineKeys) {
    c4::C4ElementStyle style;
    style.bg_color = "#fff";
    style.border_color = "#000";
    style.border_thickness = "2";
    // An old value for a style field that is now empty. Writing must erase the key, or the next
    // read would bring the old shadowing back.
    model::PropertyMap properties{{"c4_shadowing", "old"}};
    EXPECT_TRUE(mb::write_c4_element_style(style, properties));
    EXPECT_EQ(properties, (model::PropertyMap{{"fill", "#fff"}, {"stroke", "#000"}, {"c4_border_thickness", "2"}}));
    // The result tells whether the properties changed; writing the same style again changes
    // nothing and gives false.
    EXPECT_FALSE(mb::write_c4_element_style(style, properties));

    c4::C4ElementStyle read;
    // The reader has to overwrite the whole style: legend text has no stored key here, so the old
    // value must be gone afterwards.
    read.legend_text = "stale";
    mb::read_c4_element_style(properties, read);
    EXPECT_EQ(read, style);
}

TEST(C4StyleBlocks, RelationshipOffsets) {
    c4::C4RelAppearance none;
    model::PropertyMap properties;
    mb::write_c4_relationship_style(none, properties);
    EXPECT_TRUE(properties.empty());

    c4::C4RelAppearance offsets;
    offsets.line_color = "red";
    offsets.offset_x = -3;
    offsets.has_offset_x = true;
    mb::write_c4_relationship_style(offsets, properties);
    EXPECT_EQ(properties, (model::PropertyMap{{"edge_color", "red"}, {"c4_rel_offset_x", "-3"}}));

    // "4px" is not a whole number, so the y offset counts as not set. The style read back then
    // equals the one that was written with an x offset only.
    properties["c4_rel_offset_y"] = "4px";
    c4::C4RelAppearance read;
    mb::read_c4_relationship_style(properties, read);
    EXPECT_EQ(read, offsets);
}

TEST(C4PropertyTable, WriterAndReader) {
    c4::C4Properties header_only;
    header_only.header = {"a"};
    // A header without rows is not worth storing and gives empty text, yet the reader does accept
    // such text if it meets it, as the header-only case below shows.
    EXPECT_EQ(mb::c4_property_table_text(header_only), "");

    c4::C4Properties table;
    table.header = {"Property", "Value"};
    table.rows = {{"k", "v"}};
    const std::string text = mb::c4_property_table_text(table);
    EXPECT_EQ(text, R"({"header":["Property","Value"],"rows":[["k","v"]]})");
    EXPECT_EQ(mb::parse_c4_property_table(text), table);

    EXPECT_EQ(mb::parse_c4_property_table(R"({"header":["a"]})").header, std::vector<std::string>{"a"});
    // One wrong cell or header entry discards everything: {"header":["a"],"rows":[["x",2]]} gives
    // an empty table, not one with the good header.
    for (const char* bad : {R"({"header":[1]})", R"({"header":["a"],"rows":[["x",2]]})", "[1]", "{", "\"x\""}) {
        EXPECT_EQ(mb::parse_c4_property_table(bad), c4::C4Properties{}) << bad;
    }
}

TEST(C4PropertyTable, InvalidUtf8IsReplaced) {
    c4::C4Properties table;
    table.rows = {{std::string("a\xff")}};
    // The byte \xff is not valid UTF-8 and comes out as U+FFFD. The other writers below are held
    // to the same rule.
    EXPECT_EQ(mb::c4_property_table_text(table), "{\"header\":[],\"rows\":[[\"a\xef\xbf\xbd\"]]}");

    const std::vector<c4::C4LayoutHint> hints = {{"\xc3", "b", c4::C4HintDirection::down, 0}};
    EXPECT_EQ(mb::c4_layout_hints_text(hints), "[{\"dir\":\"down\",\"dist\":0,\"from\":\"\xef\xbf\xbd\",\"to\":\"b\"}]");
    c4::C4TagStyle tag;
    tag.name = "\xff";
    tag.rel_style.line_color = "\xfe";
    // Looks only for the raw byte and does not fix the rest of the text.
    EXPECT_EQ(mb::c4_tag_definitions_text(std::vector{tag}).find('\xff'), std::string::npos);
    c4::C4RelStyle update;
    update.text_color = "\x80";
    EXPECT_EQ(mb::c4_rel_style_update_text(update), "{\"text_color\":\"\xef\xbf\xbd\"}");
}

TEST(C4LayoutHints, WriterGivesSortedCompactObjects) {
    const std::vector<c4::C4LayoutHint> hints = {{"a", "b", c4::C4HintDirection::left, 3}};
    EXPECT_EQ(mb::c4_layout_hints_text(hints), R"([{"dir":"left","dist":3,"from":"a","to":"b"}])");
    // No hints give empty text rather than "[]".
    EXPECT_EQ(mb::c4_layout_hints_text({}), "");
}

TEST(C4LayoutHints, Reader) {
    struct Case {
        const char* text;
        std::vector<c4::C4LayoutHint> hints;
    };
    // A fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2; true counts as 1, and
    // 1e300 is held at the largest int. An entry that is not an object is skipped and reading goes
    // on, but a member of the wrong type ends it: with "dist":"3" in the second entry, the valid
    // third entry is not reached.
    const Case cases[] = {
        {R"([{"from":"a","to":"b"}])", {{"a", "b", c4::C4HintDirection::down, 0}}},
        {R"([{"from":"a","to":"b","dist":2.9}])", {{"a", "b", c4::C4HintDirection::down, 2}}},
        {R"([{"from":"a","dist":-2.9,"dir":"up"}])", {{"a", "", c4::C4HintDirection::up, -2}}},
        {R"([{"from":"a","dist":true}])", {{"a", "", c4::C4HintDirection::down, 1}}},
        {R"([{"from":"a","dist":1e300}])", {{"a", "", c4::C4HintDirection::down, 2147483647}}},
        {R"(["x",{"from":"a"}])", {{"a", "", c4::C4HintDirection::down, 0}}},
        {R"([{"from":"a"},{"from":5}])", {{"a", "", c4::C4HintDirection::down, 0}}},
        {R"([{"from":"a"},{"dist":"3"},{"from":"c"}])", {{"a", "", c4::C4HintDirection::down, 0}}},
        {R"({"from":"a"})", {}},
        {"[{", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(mb::parse_c4_layout_hints(c.text), c.hints) << c.text;
}

TEST(C4TagDefinitions, WriterMembers) {
    c4::C4TagStyle bare;
    bare.name = "n";
    bare.scope = c4::C4TagScope::rel;
    // The style object is written even when empty, while rel_style, techn and sprite appear only
    // if they have content.
    EXPECT_EQ(mb::c4_tag_definitions_text(std::vector{bare}), R"([{"name":"n","scope":"rel","style":{}}])");

    c4::C4TagStyle full;
    full.name = "db";
    // An unknown scope is written as an empty word. Reading that word gives element, which is why
    // the scope is changed before the round trip is compared.
    full.scope = static_cast<c4::C4TagScope>(42);
    full.style.bg_color = "#eee";
    full.style.legend_text = "Data";
    full.rel_style.line_color = "red";
    full.techn = "SQL";
    full.sprite = "s";
    EXPECT_EQ(mb::c4_tag_definitions_text(std::vector{full}),
              R"([{"name":"db","rel_style":{"line_color":"red"},"scope":"","sprite":"s",)"
              R"("style":{"bg_color":"#eee","legend_text":"Data"},"techn":"SQL"}])");
    full.scope = c4::C4TagScope::element;  // the empty scope word reads back as element
    EXPECT_EQ(mb::parse_c4_tag_definitions(mb::c4_tag_definitions_text(std::vector{full})), std::vector{full});
}

TEST(C4TagDefinitions, Reader) {
    const auto plain = mb::parse_c4_tag_definitions(R"([{"name":"n"}])");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].scope, c4::C4TagScope::element);

    // A style that is not an object is ignored; a mistyped member ends the list.
    EXPECT_EQ(mb::parse_c4_tag_definitions(R"([1,{"name":"a"},{"name":"b","style":[]},{"name":"c"}])").size(), 3u);
    // The second entry has a number as its name, so reading stops there and "c" is lost although
    // it is well formed.
    EXPECT_EQ(mb::parse_c4_tag_definitions(R"([{"name":"a"},{"name":2},{"name":"c"}])").size(), 1u);
    EXPECT_EQ(mb::parse_c4_tag_definitions(R"([{"name":"a"},{"name":"b","rel_style":{"line_color":1}}])").size(), 1u);
    // A bad member inside a nested style also ends the list. Since it is in the first entry, that
    // tag is dropped whole and nothing remains.
    EXPECT_EQ(mb::parse_c4_tag_definitions(R"([{"name":"a","style":{"font_color":true}}])").size(), 0u);
    EXPECT_TRUE(mb::parse_c4_tag_definitions(R"({"name":"a"})").empty());
}

TEST(C4LineStyle, RelStyleUpdate) {
    c4::C4RelStyle style;
    // A style with no field set is stored as empty text, and empty text reads back as that same
    // style.
    EXPECT_EQ(mb::c4_rel_style_update_text(style), "");
    style.line_thickness = "2";
    style.line_style = "dashed";
    const std::string text = mb::c4_rel_style_update_text(style);
    EXPECT_EQ(text, R"({"line_style":"dashed","line_thickness":"2"})");
    EXPECT_EQ(mb::parse_c4_rel_style_update(text), style);
    // This is a single object, not a list, so there is no part to keep: text that is not an
    // object, or a member of the wrong type, gives the empty style.
    for (const char* other : {"", R"(["line_style"])", "{", R"({"line_style":3})"}) {
        EXPECT_EQ(mb::parse_c4_rel_style_update(other), c4::C4RelStyle{}) << other;
    }
}

}  // namespace

namespace {

using Notes = std::vector<std::string>;

// Runs four readers through one table. Each reader is wrapped to return a count of what it kept,
// so that their different result types can share a case struct.
TEST(C4StoredReaders, WhatIsNotReadIsNoted) {
    struct Case {
        const char* name;
        // A plain function pointer; the lambdas below convert to it only as long as they capture
        // nothing.
        std::size_t (*read)(std::string_view, Notes*);
        const char* text;
        std::size_t kept;
        const char* note;  // empty: none
    };
    const auto hints = [](std::string_view text, Notes* notes) {
        return mb::parse_c4_layout_hints(text, notes).size();
    };
    const auto tags = [](std::string_view text, Notes* notes) {
        return mb::parse_c4_tag_definitions(text, notes).size();
    };
    const auto rows = [](std::string_view text, Notes* notes) {
        return mb::parse_c4_property_table(text, notes).rows.size();
    };
    // The style update has no entries to count, so 1 stands for a style with content and 0 for an
    // empty one.
    const auto rel = [](std::string_view text, Notes* notes) {
        return static_cast<std::size_t>(!mb::parse_c4_rel_style_update(text, notes).empty());
    };
    // The text "null" counts as nothing stored and is silent, while "{}" is valid JSON of the
    // wrong kind and is noted. Entry numbers in the notes start at 1: in the list of three hints
    // the second is bad, so the note says "entry 2 of 3" and one hint is kept.
    const Case cases[] = {
        {"hints", hints, R"([{"from":"a","to":"b"}])", 1, ""},
        {"hints", hints, "null", 0, ""},
        {"hints", hints, "{}", 0, "c4_layout_hints: the stored text is not a JSON list; nothing is read"},
        {"hints", hints, R"([3,{"from":"a"}])", 1, "c4_layout_hints: entry 1 of 2 is not an object and is skipped"},
        {"hints", hints, R"([{"from":"a"},{"from":1},{"from":"c"}])", 1,
         "c4_layout_hints: reading stopped at entry 2 of 3 (a member has the wrong type); the entry before it is kept"},
        {"tags", tags, R"([{"name":"x"},{"name":"y","style":{"bg_color":false}}])", 1,
         "c4_tag_defs: reading stopped at entry 2 of 2 (a member has the wrong type); the entry before it is kept"},
        {"table", rows, R"({"header":["k"],"rows":[["a"],["b"]]})", 2, ""},
        {"table", rows, R"({"rows":[["a"],[1]]})", 0,
         "c4_properties: a row is not a list of texts; the table is not read"},
        {"table", rows, "[]", 0, "c4_properties: the stored text is not a JSON object; the table is not read"},
        {"rel", rel, R"({"line_color":"red"})", 1, ""},
        {"rel", rel, R"({"line_color":1})", 0,
         "c4_rel_style_update: the stored style cannot be read and is not applied"},
        {"rel", rel, "nonsense", 0, "c4_rel_style_update: the stored style cannot be read and is not applied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        Notes notes;
        EXPECT_EQ(c.read(c.text, &notes), c.kept);
        // The full list is compared, so a good text must leave it empty and a bad one must add
        // exactly one note.
        EXPECT_EQ(notes, *c.note ? Notes{c.note} : Notes{});
    }
}

}  // namespace
