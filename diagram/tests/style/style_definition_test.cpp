/*
 * Pins the text form of styles: parsing "name:value" lists into a StyleDefinition, normalizing
 * single values, editing and overlaying records, and writing them back. Common properties such as
 * fill have fields of their own, and other names go into extra as name and value pairs. Reading
 * and writing both normalize values, so the expected records hold "#ff0000" where the input says
 * "red". The tables compare whole records or whole strings, so a value that lands in the wrong
 * place fails its row.
 */
#include "diagram/style/style_definition.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace diagram {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// All arguments are strings, so two swapped ones still compile and show up only as a failed
// comparison. Nothing is normalized here: a record that is compared with parser output must be
// given "#ff0000", not "red".
StyleDefinition make(std::string fill, std::string stroke, std::string width, std::string color,
                     std::string size, Pairs extra = {}) {
    StyleDefinition s;
    s.fill = std::move(fill);
    s.stroke = std::move(stroke);
    s.stroke_width = std::move(width);
    s.color = std::move(color);
    s.font_size = std::move(size);
    s.extra = std::move(extra);
    return s;
}

struct ParseCase {
    const char* input;
    StyleDefinition expected;
};

TEST(ParseStyleDeclarations, Items) {
    // A later item replaces an earlier one of the same name, but an empty value does not:
    // "fill:red,fill:" stays red. Commas inside parentheses or after a backslash do not separate,
    // and the backslash remains in the value. An unmatched ")" does not stop the next comma from
    // splitting. Names are case-sensitive, so "FILL" goes to extra with "red" unconverted. In
    // "stroke-dasharray:5px, 3px" the comma ends the item, " 3px" has no name and is dropped, and
    // "5px" becomes "5".
    const ParseCase cases[] = {
        {"fill:#f9f,stroke:#333,stroke-width:4px", make("#ff99ff", "#333333", "4px", "", "")},
        {"fill:red,fill:blue", make("#0000ff", "", "", "", "")},
        {"fill:red,fill:", make("#ff0000", "", "", "", "")},
        {",,fill:red", make("#ff0000", "", "", "", "")},
        {"fill:red,", make("#ff0000", "", "", "", "")},
        {"   ", make("", "", "", "", "")},
        {"no colon here", make("", "", "", "", "")},
        {":red", make("", "", "", "", "")},
        {"fill: rgb(0, 128, 0) ;;", make("#008000", "", "", "", "")},
        {"FILL:red", make("", "", "", "", "", {{"FILL", "red"}})},
        {"stroke: #333333 ; , fill:#ff99ff;", make("#ff99ff", "#333333", "", "", "")},
        // ";" does not separate: everything after the first ":" is the value.
        {"fill:#ff99ff;stroke:#333333", make("#ff99ff;stroke:#333333", "", "", "", "")},
        {"font-family:Arial\\,sans-serif,color:#000",
         make("", "", "", "#000000", "", {{"font-family", "Arial\\,sans-serif"}})},
        {"fill:rgba(255, 0, 0, 0.5),stroke:blue", make("rgba(255, 0, 0, 0.5)", "#0000ff", "", "", "")},
        {"x:a)b,fill:red", make("#ff0000", "", "", "", "", {{"x", "a)b"}})},
        {"a:b:c", make("", "", "", "", "", {{"a", "b:c"}})},
        {"x:ends\\", make("", "", "", "", "", {{"x", "ends\\"}})},
        {"stroke-dasharray:5px, 3px", make("", "", "", "", "", {{"stroke-dasharray", "5"}})},
        {"stroke-dasharray:5px 3px", make("", "", "", "", "", {{"stroke-dasharray", "5 3"}})},
        {"background:RED,opacity:0.8", make("", "", "", "", "", {{"background", "#ff0000"}, {"opacity", "0.8"}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_style_declarations(c.input), c.expected) << c.input;
    }
}

TEST(ParseStyleDeclarations, FirstUnnamedItem) {
    // Finds the first item that has no name, trimmed of its spaces. Empty items are passed over,
    // while ":blue" counts because nothing stands before its colon. Commas split as in the parser:
    // the shielded one in the font list starts no new item, but the one in "x:a)b,c" does, which
    // leaves "c".
    const std::pair<const char*, const char*> cases[] = {
        {"fill:#f9f,stroke:#333", ""},
        {",,fill:red,", ""},
        {"   ", ""},
        {"stroke-dasharray:5px, 3px", "3px"},
        {"fill:red, no colon here ,color:blue", "no colon here"},
        {"fill:red,:blue", ":blue"},
        {"fill:rgb(0, 128, 0),color:red", ""},
        {"font-family:Arial\\,sans-serif", ""},
        {"x:a)b,c", "c"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(first_unnamed_style_item(input), expected) << input;
    }
}

TEST(NormalizeStyleValue, ByProperty) {
    // The property name selects the rule and must match in case, so "Fill" leaves "red" alone. An
    // alpha of 0.4 is 0.4 * 255 = 102, or 66 in hex, and fits the eight-digit form; 0.5 would be
    // 127.5, and the rgba form is kept. Dashes lose "px" and commas, and all zeros become "none".
    // A value that cannot be read, such as "5em" or "not a colour", comes back unchanged.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"fill", "#F9F", "#ff99ff"},
        {"stroke", "#333", "#333333"},
        {"color", " red ", "#ff0000"},
        {"fill", "rgba(255,0,0,0.4)", "#ff000066"},
        {"fill", "rgba(255,0,0,0.5)", "rgba(255, 0, 0, 0.5)"},
        {"border-color", "Blue", "#0000ff"},
        {"fill", "not a colour", "not a colour"},
        {"stroke-dasharray", "5px, 3px", "5 3"},
        {"stroke-dasharray", "0 0", "none"},
        {"stroke-dasharray", "0.1 2.5", "0.1 2.5"},
        {"stroke-dasharray", "5em", "5em"},
        {"stroke-width", "4px", "4px"},
        {"Fill", "red", "red"},
    };
    for (const auto& [name, value, expected] : cases) {
        EXPECT_EQ(normalize_style_value(name, value), expected) << name << ":" << value;
    }
}

TEST(StyleDefinition, PropertyAccess) {
    StyleDefinition s = parse_style_declarations("stroke-width:2px");
    EXPECT_EQ(s.get_property("stroke-width"), "2px");
    EXPECT_EQ(s.get_property("opacity"), "");
    // Removing a property that is not set must leave the record equal to what it was.
    const StyleDefinition before = s;
    s.remove_property("opacity");
    EXPECT_EQ(s, before);

    s.set_property("z-index", "3");
    s.set_property("opacity", "0.5");
    s.set_property("opacity", "0.7");
    // z-index was set first, yet opacity stands before it: extra is kept sorted by name, and the
    // second opacity replaced the first.
    EXPECT_EQ(s.extra, (Pairs{{"opacity", "0.7"}, {"z-index", "3"}}));
    s.set_property("opacity", "");  // an empty value does not clear
    EXPECT_EQ(s.get_property("opacity"), "0.7");
    s.remove_property("opacity");
    EXPECT_EQ(s.extra, (Pairs{{"z-index", "3"}}));
    s.remove_property("stroke-width");
    EXPECT_TRUE(s.stroke_width.empty());

    s.set_extra_property("background", "RED");  // stored as given
    EXPECT_EQ(s.get_property("background"), "RED");
}

TEST(StyleDefinition, OverlayKeepsWhatTheLaterOneOmits) {
    StyleDefinition base = parse_style_declarations("fill:red,stroke:blue,opacity:0.5,z-index:1");
    const StyleDefinition later = parse_style_declarations("fill:green,opacity:0.9,cursor:pointer");
    base.overlay(later);
    EXPECT_EQ(base.fill, "#008000");
    EXPECT_EQ(base.stroke, "#0000ff");
    // Extras merge by name: opacity takes the later value, cursor is inserted in its sorted place,
    // and z-index survives because the later style does not mention it.
    EXPECT_EQ(base.extra, (Pairs{{"cursor", "pointer"}, {"opacity", "0.9"}, {"z-index", "1"}}));

    const StyleDefinition copy = base;
    // Source and target are the same object here, so an overlay that changes extra while still
    // reading it would show up.
    base.overlay(base);
    EXPECT_EQ(base, copy);
}

TEST(FormatStyleDeclarations, FixedOrder) {
    // fill, stroke and stroke-width come first. font-size has its own field but is sorted in among
    // the extras, by byte value, so "Zed" precedes it. Entries with an empty value are left out,
    // and values are normalized on the way out, as "5px 3px" to "5 3".
    const std::pair<StyleDefinition, const char*> cases[] = {
        {make("#ff99ff", "#333333", "4px", "", "12px", {{"font-weight", "bold"}, {"opacity", "0.8"}}),
         "fill:#ff99ff,stroke:#333333,stroke-width:4px,font-size:12px,font-weight:bold,opacity:0.8"},
        {make("", "", "", "", ""), ""},
        {make("", "", "", "", "12px"), "font-size:12px"},
        {make("", "", "", "", "", {{"a", ""}, {"b", "1"}}), "b:1"},
        {make("", "", "", "", "10px", {{"Zed", "1"}, {"opacity", "1"}, {"stroke-dasharray", "5px 3px"}}),
         "Zed:1,font-size:10px,opacity:1,stroke-dasharray:5 3"},
        // Duplicates only arise in hand-built records: both kept, stored order.
        {make("", "", "", "", "9px", {{"font-size", "8px"}, {"x", "1"}, {"x", "2"}}),
         "font-size:8px,font-size:9px,x:1,x:2"},
        {make("RED", "", "", "", ""), "fill:#ff0000"},
    };
    for (const auto& [style, expected] : cases) {
        EXPECT_EQ(format_style_declarations(style), expected);
    }
}

TEST(FormatStyleDeclarations, RoundTripsThroughReader) {
    // The stroke is read first but written second: the output order does not depend on the input.
    const StyleDefinition read = parse_style_declarations("stroke: #333333 ; , fill:#ff99ff;");
    EXPECT_EQ(format_style_declarations(read), "fill:#ff99ff,stroke:#333333");
}

TEST(FormatStyleDeclarations, ValueWithCommaReadsBackWhole) {
    StyleDefinition s;
    // A bare comma in this value would split the item on reading, so the writer puts a backslash
    // before it. The commas of the rgba value sit inside parentheses and need none.
    s.set_extra_property("font-family", "Arial, sans-serif");
    s.set_extra_property("opacity", "0.5");
    s.fill = "rgba(1, 2, 3, 0.5)";
    const std::string text = format_style_declarations(s);
    EXPECT_EQ(text, "fill:rgba(1, 2, 3, 0.5),font-family:Arial\\, sans-serif,opacity:0.5");

    const StyleDefinition back = parse_style_declarations(text);
    // The reader leaves the backslash in, so the value read back is not spelled as it was first
    // set.
    EXPECT_EQ(back.get_property("font-family"), "Arial\\, sans-serif");
    EXPECT_EQ(back.get_property("opacity"), "0.5");
    EXPECT_EQ(back.fill, "rgba(1, 2, 3, 0.5)");
    // Already shielded commas are not shielded twice.
    EXPECT_EQ(format_style_declarations(back), text);
}

TEST(AppendStyleDeclaration, Separators) {
    std::string text;
    // An empty value adds neither the item nor a comma. The comma is written before an item only
    // when the text already holds something, so skipping "x" leaves no gap.
    append_style_declaration(text, "fill", "");
    EXPECT_EQ(text, "");
    append_style_declaration(text, "fill", "#F00");
    append_style_declaration(text, "x", "");
    append_style_declaration(text, "x", "1");
    EXPECT_EQ(text, "fill:#ff0000,x:1");
}

}  // namespace
}  // namespace diagram
