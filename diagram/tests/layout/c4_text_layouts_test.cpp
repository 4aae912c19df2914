/*
 * Checks that cached element text layouts are measured again only when something that shapes them
 * changes, and that finished layouts and labels move into their lookup tables. Each refresh gets a
 * fresh FixedAdvanceFonts whose counter starts at zero, so a count of 0 means the cache answered
 * and a higher one means text was measured. The layout table is the state that the refreshes of a
 * test share. Canvas leads from an alias to an id and from the id to a box, whose size the layout
 * must match.
 */
#include "diagram/layout/c4_text_layouts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "diagram/layout/c4_measure.hpp"
#include "fixed_advance_metrics.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::c4;
using diagram::c4::C4DiagramModel;
using structure::C4ElementKind;
using fakes::FixedAdvanceFonts;

// The elements differ only in alias and label and leave techn, tags and properties unset, so a
// test can change one field of one element and nothing else.
C4DiagramModel three_elements() {
    C4DiagramModel model;
    for (const char* alias : {"a", "b", "c"}) {
        C4Element e;
        e.alias = alias;
        e.label = std::string("Item ") + alias;
        e.descr = "what it does";
        e.kind = C4ElementKind::Container;
        model.elements.push_back(e);
    }
    return model;
}

struct Canvas {
    std::unordered_map<std::uint32_t, NodeBox> boxes;
    std::unordered_map<std::string, std::uint32_t> ids;

    void put(const std::string& alias, std::uint32_t id, float width, float height) {
        ids[alias] = id;
        NodeBox box;
        box.width = width;
        box.height = height;
        boxes[id] = box;
    }
};

TEST(C4TextLayouts, RefreshMeasuresOnlyWhatChanged) {
    C4DiagramModel model = three_elements();
    Canvas canvas;
    canvas.put("a", 1, 200.0f, 150.0f);
    canvas.put("b", 2, 240.0f, 160.0f);
    canvas.put("c", 3, 260.0f, 170.0f);
    FixedAdvanceFonts fonts;
    C4ElementLayoutTable layouts;
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, fonts.fn(), layouts);
    ASSERT_EQ(layouts.size(), 3u);
    EXPECT_EQ(layouts["b"].size, glm::vec2(240.0f, 160.0f));
    EXPECT_EQ(layouts["b"].label().lines, std::vector<std::string>{"Item b"});

    FixedAdvanceFonts again;  // same font
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, again.fn(), layouts);
    // The new object counts from zero and reports the same font id, so 0 shows that all three
    // layouts were reused.
    EXPECT_EQ(again.measures(), 0);

    // One box resized: that element alone, at its new size.
    canvas.boxes[2].width = 300.0f;
    // A copy, because the table entry may be rewritten by the refreshes that follow.
    const C4ElementTextLayout before_a = layouts["a"];
    FixedAdvanceFonts resized;
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, resized.fn(), layouts);
    EXPECT_GT(resized.measures(), 0);
    EXPECT_EQ(layouts["b"].size, glm::vec2(300.0f, 160.0f));
    // A second refresh at the same size must measure nothing, which shows that the new width of
    // 300 was stored with the layout.
    FixedAdvanceFonts after_resize;
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, after_resize.fn(), layouts);
    EXPECT_EQ(after_resize.measures(), 0);

    // A changed text of one element.
    model.elements[2].descr = "something else";
    FixedAdvanceFonts edited;
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, edited.fn(), layouts);
    EXPECT_GT(edited.measures(), 0);
    EXPECT_EQ(layouts["c"].description, "something else");
    EXPECT_EQ(layouts["a"].blocks[2].lines, before_a.blocks[2].lines);
}

TEST(C4TextLayouts, RefreshInputsThatMeasureAgain) {
    // Fills the table once, applies the change, refreshes again and tells whether the second pass
    // measured anything. Only "a" has a box, so the changes have to touch elements[0], the model
    // as a whole or the font.
    const auto refreshed_after = [](auto change) {
        C4DiagramModel model = three_elements();
        Canvas canvas;
        canvas.put("a", 1, 200.0f, 150.0f);
        FixedAdvanceFonts fonts;
        C4ElementLayoutTable layouts;
        refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, fonts.fn(), layouts);
        std::uint32_t font_id = 7;
        change(model, font_id);
        FixedAdvanceFonts next(font_id);
        refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, next.fn(), layouts);
        return next.measures() > 0;
    };
    EXPECT_TRUE(refreshed_after([](C4DiagramModel&, std::uint32_t& font) { font = 8; }));
    EXPECT_TRUE(refreshed_after([](C4DiagramModel& m, std::uint32_t&) { m.elements[0].techn = "Go"; }));
    EXPECT_TRUE(refreshed_after([](C4DiagramModel& m, std::uint32_t&) { m.elements[0].tags = "x"; }));
    EXPECT_TRUE(refreshed_after([](C4DiagramModel& m, std::uint32_t&) { m.elements[0].kind = C4ElementKind::System; }));
    EXPECT_TRUE(refreshed_after([](C4DiagramModel& m, std::uint32_t&) {
        m.elements[0].properties.rows = {{"k", "v"}};
    }));
    EXPECT_TRUE(
        refreshed_after([](C4DiagramModel& m, std::uint32_t&) { m.notation = diagram::c4::C4Notation::PlantUml; }));
    // A link is not part of the measured text, so changing it must leave the cached layout in use.
    EXPECT_FALSE(refreshed_after([](C4DiagramModel& m, std::uint32_t&) { m.elements[0].link = "https://x"; }));
}

// Three ways to have no usable box: "a" has width 0, "b" has an id whose box is gone, and "c" has
// no id at all.
TEST(C4TextLayouts, RefreshSkipsMissingAndEmptyBoxes) {
    C4DiagramModel model = three_elements();
    Canvas canvas;
    canvas.put("a", 1, 0.0f, 150.0f);
    canvas.put("b", 2, 200.0f, 150.0f);
    canvas.boxes.erase(2);
    FixedAdvanceFonts fonts;
    C4ElementLayoutTable layouts;
    // Seeded by hand to show that an element without a usable box keeps its old entry: it is
    // neither measured again nor erased.
    layouts["a"].label_text = "kept";
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, fonts.fn(), layouts);
    EXPECT_EQ(fonts.measures(), 0);
    EXPECT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts["a"].label_text, "kept");
}

TEST(C4TextLayouts, MovedOutOfThePlacementTables) {
    C4DiagramModel model = three_elements();
    model.elements[1].alias = "a";  // a second "a": only the first is moved
    FixedAdvanceFonts fonts;
    C4PlacementTables tables;
    tables.elements["a"] = detail::compute_element_layout(model.elements[0], diagram::c4::header_style_of(model),
                                                          model.layout, fonts.fn());
    tables.elements["a"].box.x = 50.0f;
    // Only the boundary with header text gets an entry; "bare" stays at its defaults and must not
    // appear in the result.
    C4BoundaryPlacement described;
    described.header.text.lines = {"about"};
    described.header.text.height = 15.0f;
    described.header.header_height = 45.0f;
    described.header.min_width = 42.0f;
    tables.boundaries["described"] = described;
    tables.boundaries["bare"] = C4BoundaryPlacement{};

    C4ElementLayoutTable elements;
    C4BoundaryLayoutTable boundaries;
    move_text_layouts(tables, model, fonts.fn(), elements, boundaries);
    ASSERT_EQ(elements.size(), 1u);
    const C4ElementTextLayout& a = elements["a"];
    EXPECT_EQ(a.label().lines, std::vector<std::string>{"Item a"});
    EXPECT_EQ(a.label_text, "Item a");
    EXPECT_EQ(a.size.x, tables.elements["a"].box.width);
    EXPECT_EQ(a.font_key[0], 7u);
    EXPECT_TRUE(tables.elements["a"].label.lines.empty());  // moved
    EXPECT_EQ(tables.elements["a"].box.x, 50.0f);           // the box stays

    ASSERT_EQ(boundaries.size(), 1u);
    EXPECT_EQ(boundaries["described"].text.lines, std::vector<std::string>{"about"});
    EXPECT_EQ(boundaries["described"].header_height, 45.0f);
    EXPECT_EQ(boundaries["described"].min_width, 42.0f);

    // A layout moved from the tables is reused as long as the box keeps its size.
    model.elements.erase(model.elements.begin() + 1);
    Canvas canvas;
    // The box takes its size from the moved layout, which is what makes the layout reusable.
    // Element "c" has no id on this canvas and is skipped, so it adds no measures.
    canvas.put("a", 4, a.size.x, a.size.y);
    FixedAdvanceFonts later;
    refresh_element_layouts(canvas.boxes, canvas.ids, model, model.layout, later.fn(), elements);
    EXPECT_EQ(later.measures(), 0);
}

TEST(C4TextLayouts, LabelsByEdge) {
    diagram::c4::C4RelationshipLabel labels[2];
    labels[0].width = 10.0f;
    labels[1].width = 20.0f;
    labels[1].text = "two";
    // Maps edge id to label index. With a count of 2 the valid indexes are 0 and 1, so edge 7,
    // which asks for 2, gets no entry.
    const std::unordered_map<std::uint32_t, std::uint32_t> edges{{5, 1}, {6, 0}, {7, 2}};
    std::unordered_map<std::uint32_t, diagram::c4::C4RelationshipLabel> out;
    copy_labels_by_edge(edges, labels, 2, out);
    // The size is checked before the lookups, because operator[] on the map would add a missing
    // key.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out[5].width, 20.0f);
    EXPECT_EQ(out[5].text, "two");
    EXPECT_EQ(out[6].width, 10.0f);
    EXPECT_FALSE(out.contains(7));
}

}  // namespace
