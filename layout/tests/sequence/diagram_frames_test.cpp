/*
 * Checks the parts of a sequence diagram that surround its messages: foot boxes, title, header,
 * main frame, legend, caption, footer, box frames and activation bars. Each test fills a model,
 * and Scene turns it into a layout with real participant columns but hand-set message rows, so
 * that vertical positions can be worked out by hand. The placing functions then add to that shared
 * layout. Their order matters: the bottom of the content comes first, the main frame needs that
 * result, and the title is stacked on the top that the main frame returns.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

// Columns for the model and rows at y 100, 150, ...; bottom below the rows.
struct Scene {
    sq::SequenceModel model;
    sl::SequenceLayout layout;
    sl::SequenceLayoutConfig config;
    float header = 0.0f;

    // The model is taken by value, so a test can go on changing its own copy and build a second
    // Scene from it.
    explicit Scene(sq::SequenceModel m, bool plantuml = false) : model(std::move(m)), config(fixed_config(plantuml)) {
        const auto index = sl::group_activations_by_participant(model);
        // Columns must be placed before the rest, as they give the layout its width and
        // participants, and the header height that close() passes on.
        const auto columns = sl::place_participant_columns(model, config, index, {}, layout);
        layout.width = columns.width;
        header = columns.header_height;
        for (std::size_t i = 0; i < model.messages.size(); ++i) {
            sl::MessageLayout row;
            // Equal start and end make each row flat; message 0 is at 100, message 1 at 150,
            // message 2 at 200.
            row.y = row.end_y = 100.0f + 50.0f * static_cast<float>(i);
            row.visible = true;
            layout.message_layouts.push_back(row);
        }
        // This is 50 below the last row, so three messages give 250. With no messages it is 100.
        layout.bottom = 100.0f + 50.0f * static_cast<float>(model.messages.size());
    }
    // The foot boxes need the content bottom that place_diagram_bottom works out, so the two calls
    // cannot change places.
    sl::DiagramBottom close() {
        const sl::DiagramBottom b = sl::place_diagram_bottom(model, config, layout, header);
        sl::place_foot_boxes(model, config, layout, b.content_bottom);
        return b;
    }
};

sq::SequenceModel three_messages() {
    sq::SequenceModel m = model_of({"A", "B", "C"});
    m.messages = {message("A", "B"), message("B", "C"), message("C", "A")};
    return m;
}

TEST(SequenceDiagramTexts, FootRowFollowsTheContent) {
    Scene s(three_messages());
    sl::FragmentLayout low;
    // The fragment ends at 200 + 100 = 300, below the 250 that the rows reach, so it decides where
    // the content ends.
    low.rect = {0.0f, 200.0f, 10.0f, 100.0f};
    s.layout.fragment_layouts.push_back(low);
    const sl::DiagramBottom b = s.close();
    // 300 plus a margin of 16; the foot row of 40 then brings the layout's bottom to 356.
    EXPECT_FLOAT_EQ(b.content_bottom, 316.0f);
    EXPECT_FLOAT_EQ(b.foot_row_height, 40.0f);
    EXPECT_FLOAT_EQ(s.layout.bottom, 356.0f);
    const sl::FootBox& foot = s.layout.participant("B")->foot_box;
    EXPECT_TRUE(foot.present);
    EXPECT_FLOAT_EQ(foot.y, 316.0f);
    EXPECT_FLOAT_EQ(foot.x, s.layout.participant("B")->x);

    sq::SequenceModel hidden = three_messages();
    hidden.hide_footbox = true;
    hidden.mainframe = "frame";
    Scene h(hidden);
    const sl::DiagramBottom hb = h.close();
    // A hidden foot row takes no height, so the diagram ends where its content does.
    EXPECT_FLOAT_EQ(hb.foot_row_height, 0.0f);
    EXPECT_FLOAT_EQ(h.layout.bottom, h.layout.content_bottom);
    EXPECT_FALSE(h.layout.participant("A")->foot_box.present);
    sl::place_mainframe(h.model, h.config, hb, h.layout);
    EXPECT_FLOAT_EQ(h.layout.mainframe->rect.y + h.layout.mainframe->rect.height, hb.content_bottom + 4.0f);
}

TEST(SequenceDiagramTexts, DestroyedParticipantsEndOnTheirRowInMermaidOnly) {
    for (bool plantuml : {false, true}) {
        SCOPED_TRACE(plantuml);
        sq::SequenceModel m = three_messages();
        // The value is one more than the index of the message, so 2 means message 1, whose row is
        // at 150.
        m.participants[1].destroyed_at = 2;  // message 1
        m.participants[2].destroyed_at = 9;  // past the rows
        Scene s(m, plantuml);
        const sl::DiagramBottom b = s.close();
        const sl::FootBox& a = s.layout.participant("A")->foot_box;
        const sl::FootBox& destroyed = s.layout.participant("B")->foot_box;
        const sl::FootBox& past = s.layout.participant("C")->foot_box;
        EXPECT_FLOAT_EQ(a.y, b.content_bottom);
        EXPECT_TRUE(destroyed.present);
        // In Mermaid the box is centred on the row: half of its 40 lies above 150, so it starts at
        // 130. In PlantUML it stays in the common foot row.
        EXPECT_FLOAT_EQ(destroyed.y, plantuml ? b.content_bottom : 150.0f - 20.0f);
        // No row matches 9, so Mermaid has no place for this foot box, while PlantUML still puts
        // one in the foot row.
        EXPECT_EQ(past.present, plantuml);
    }
}

TEST(SequenceDiagramTexts, TitleHeaderAndMainframeStackUpwards) {
    sq::SequenceModel m = model_of({"A"});
    m.title = "Orders";
    Scene s(m);
    // The title takes 96 above the given top of 0, and the new top is returned for the next block
    // to stand on.
    EXPECT_FLOAT_EQ(sl::place_title_and_header(s.model, s.config, s.layout, 0.0f), -96.0f);
    EXPECT_FLOAT_EQ(s.layout.title->y, -96.0f);
    EXPECT_FLOAT_EQ(s.layout.title->height, 96.0f);
    EXPECT_FLOAT_EQ(s.layout.title->width, s.layout.width);
    EXPECT_FALSE(s.layout.header.has_value());

    m.header = "page\nhead";
    m.mainframe = "Shop";
    Scene both(m);
    const sl::DiagramBottom b = both.close();
    const float frame_top = sl::place_mainframe(both.model, both.config, b, both.layout);
    // The frame's top is at -6, which leaves 18 for the tab above the 4 of clearance.
    EXPECT_FLOAT_EQ(frame_top, 16.0f - 4.0f - 18.0f);
    // Four letters at 6 each plus 16 make the tab 40 wide.
    EXPECT_FLOAT_EQ(both.layout.mainframe->tab.width, 6.0f * 4 + 16.0f);
    EXPECT_FLOAT_EQ(both.layout.mainframe->rect.x, -8.0f);
    const float top = sl::place_title_and_header(both.model, both.config, both.layout, frame_top);
    // The title stands directly on the frame, from -102 to -6. The header ends 4 above it at -106
    // and, with two lines of 20, starts at -146.
    EXPECT_FLOAT_EQ(both.layout.title->y + both.layout.title->height, frame_top);
    EXPECT_FLOAT_EQ(both.layout.header->y + both.layout.header->height, both.layout.title->y - 4.0f);
    EXPECT_FLOAT_EQ(both.layout.header->height, 40.0f);
    EXPECT_FLOAT_EQ(top, both.layout.header->y);
}

TEST(SequenceDiagramTexts, LegendCaptionAndFooterStackDownwards) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.legend = "one\ntwo";
    m.caption = "cap";
    m.footer = "foot";
    Scene s(m);
    const sl::DiagramBottom b = s.close();
    sl::place_legend_caption_footer(s.model, s.config, s.layout, 0.0f, b.foot_row_height);
    const sl::TextBlock& legend = *s.layout.legend;
    // Two lines of 20 plus 12 give the height; three letters of 6 plus 20 give a width of 38.
    EXPECT_FLOAT_EQ(legend.height, 52.0f);
    EXPECT_FLOAT_EQ(legend.width, 18.0f + 20.0f);
    EXPECT_FLOAT_EQ(legend.x, (s.layout.width - legend.width) * 0.5f);
    // The legend starts 16 below the foot row, the caption 10 below the legend, and the footer
    // directly under the caption.
    EXPECT_FLOAT_EQ(legend.y, b.content_bottom + b.foot_row_height + 16.0f);
    EXPECT_FLOAT_EQ(s.layout.caption->y, legend.y + 52.0f + 10.0f);
    EXPECT_FLOAT_EQ(s.layout.footer->y, s.layout.caption->y + s.layout.caption->height);
    // The layout's bottom moves down to the end of the footer, the last block placed.
    EXPECT_FLOAT_EQ(s.layout.bottom, s.layout.footer->y + 20.0f);

    m.caption.clear();
    m.footer.clear();
    m.legend_placement = {diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Right};
    Scene top(m);
    const sl::DiagramBottom tb = top.close();
    sl::place_legend_caption_footer(top.model, top.config, top.layout, -96.0f, tb.foot_row_height);
    // A legend at the top is stacked upwards from the given top: its lower edge is 10 above -96,
    // so it starts at -158.
    EXPECT_FLOAT_EQ(top.layout.legend->y, -96.0f - 10.0f - 52.0f);
    EXPECT_FLOAT_EQ(top.layout.legend->x + top.layout.legend->width, top.layout.width);
    // With nothing placed below the foot row, the bottom stays as close() left it.
    EXPECT_FLOAT_EQ(top.layout.bottom, tb.content_bottom + tb.foot_row_height);
}

// A parent of 0 means that the box stands in no other. Note that make_box takes the colour before
// the key.
sq::BoxInfo box(std::string name, int key, int parent = 0, std::string color = {}) {
    sq::BoxInfo b = sq::make_box(std::move(name), std::move(color), key);
    b.parent_key = parent;
    return b;
}

TEST(SequenceBoxFrames, RunsOfNeighboursGetOneFrame) {
    sq::SequenceModel m = model_of({"A", "B", "C", "D"});
    m.boxes = {box("X", 1, 0, "#336699")};
    // C stays outside the box and splits its members into the runs A to B and D, so one box gives
    // two frames.
    for (int i : {0, 1, 3}) m.participants[static_cast<std::size_t>(i)].box_key = 1;
    for (int i : {0, 1, 3}) m.participants[static_cast<std::size_t>(i)].box_id = "X";
    Scene s(m);
    sl::place_box_frames(s.model, s.config, s.layout, 300.0f, 40.0f);
    ASSERT_EQ(s.layout.box_layouts.size(), 2u);
    const sl::BoxLayout& first = s.layout.box_layouts[0];
    EXPECT_FLOAT_EQ(first.rect.x, s.layout.participant("A")->x - 8.0f);
    EXPECT_FLOAT_EQ(first.rect.x + first.rect.width,
                    s.layout.participant("B")->x + s.layout.participant("B")->width + 8.0f);
    EXPECT_FLOAT_EQ(first.rect.y, 16.0f - 4.0f - 18.0f);
    // The foot row ends at 300 + 40 = 340, and the frame reaches 4 further.
    EXPECT_FLOAT_EQ(first.rect.y + first.rect.height, 344.0f);
    EXPECT_EQ(first.title, "X");
    EXPECT_TRUE(first.fill.valid);
    EXPECT_FLOAT_EQ(s.layout.box_layouts[1].rect.x, s.layout.participant("D")->x - 8.0f);
}

TEST(SequenceBoxFrames, EnclosingBoxesComeFirstAndReachFurther) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.boxes = {box("Outer", 1), box("Inner", 2, 1)};
    // A is in Outer only through Inner, yet Outer must cover both participants in a single frame.
    m.participants[0].box_key = 2;
    m.participants[0].box_id = "Inner";
    m.participants[1].box_key = 1;
    m.participants[1].box_id = "Outer";
    Scene s(m);
    sl::place_box_frames(s.model, s.config, s.layout, 300.0f, 40.0f);
    ASSERT_EQ(s.layout.box_layouts.size(), 2u);
    const sl::BoxLayout& outer = s.layout.box_layouts[0];
    const sl::BoxLayout& inner = s.layout.box_layouts[1];
    EXPECT_EQ(outer.title, "Outer");
    EXPECT_EQ(inner.title, "Inner");
    const sl::ParticipantBox& a = *s.layout.participant("A");
    const sl::ParticipantBox& b = *s.layout.participant("B");
    EXPECT_FLOAT_EQ(inner.rect.x, a.x - 8.0f);
    // An enclosing box reaches 6 further out than the 8 of the inner one. It also goes 6 lower,
    // but 18 higher, which leaves room for its title.
    EXPECT_FLOAT_EQ(outer.rect.x, a.x - 14.0f);
    EXPECT_FLOAT_EQ(outer.rect.x + outer.rect.width, b.x + b.width + 14.0f);
    EXPECT_FLOAT_EQ(outer.rect.y + outer.rect.height, inner.rect.y + inner.rect.height + 6.0f);
    EXPECT_FLOAT_EQ(outer.rect.y, inner.rect.y - 18.0f);
}

TEST(SequenceBoxFrames, CreatedParticipantsCyclesAndUnknownBoxes) {
    sq::SequenceModel m = model_of({"A", "B", "C"});
    m.boxes = {box("P", 1, 2), box("Q", 2, 1), box("Lonely", 3)};
    m.participants[0].box_key = 1;
    m.participants[0].box_id = "P";
    m.participants[1].box_key = 3;
    m.participants[1].box_id = "Lonely";
    // Message 0 is a real index, so the value 0 already marks B as created.
    m.participants[1].created_at = 0;
    m.participants[2].box_id = "Nowhere";
    Scene s(m);
    sl::place_box_frames(s.model, s.config, s.layout, 300.0f, 40.0f);
    // P and Q name each other as parents: the chain stops; Lonely holds only
    // a created participant; Nowhere exists only in the participant's text.
    std::vector<std::string> titles;
    for (const sl::BoxLayout& b : s.layout.box_layouts) titles.push_back(b.title);
    // Nowhere accounts for one frame and Lonely for none, which leaves four for the loop of P and
    // Q: the climb repeats but ends.
    EXPECT_EQ(titles.size(), 5u);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Lonely"), 0);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Nowhere"), 1);
    for (const sl::BoxLayout& b : s.layout.box_layouts) {
        // A name without an entry in the model's boxes has no colour to take. The count of one
        // above makes sure that this check runs.
        if (b.title == "Nowhere") EXPECT_FALSE(b.fill.valid);
    }
}

TEST(SequenceBoxFrames, PlantumlSelfLoopsWidenTheirBox) {
    for (bool plantuml : {false, true}) {
        SCOPED_TRACE(plantuml);
        sq::SequenceModel m = model_of({"A"});
        m.messages = {message("A", "A")};
        m.boxes = {box("X", 1)};
        m.participants[0].box_key = 1;
        Scene s(m, plantuml);
        sl::MessageLayout& row = s.layout.message_layouts[0];
        row.self = true;
        row.loop_x = 116.0f;
        // The label ends at 82 + 300 = 382, far to the right of the participant.
        row.label_rect = {82.0f, 70.0f, 300.0f, 20.0f};
        sl::place_box_frames(s.model, s.config, s.layout, 300.0f, 40.0f);
        const ui2::Rect r = s.layout.box_layouts.at(0).rect;
        // PlantUML includes the label, so the frame ends at 390. Mermaid leaves it out and ends at
        // 144.
        EXPECT_FLOAT_EQ(r.x + r.width, plantuml ? 382.0f + 8.0f : 136.0f + 8.0f);
    }
}

TEST(SequenceActivationBars, BarsStandOnTheirRows) {
    sq::SequenceModel m = three_messages();
    // The fourth message adds a row at 250, which gives the activation of B that ends at message 3
    // a row to be cut back from.
    m.messages.push_back(message("A", "B"));
    m.participants[1].destroyed_at = 2;
    // The arguments are participant, first message, last message and nesting level; a last message
    // of -1 leaves the bar open.
    m.activations = {activation("A", 1, 2), activation("A", 2, 2, 1), activation("C", 0, -1),
                     activation("B", 0, 3), activation("Z", 0, 1),    activation("C", 2, 1),
                     activation("B", 0, -1)};
    m.activations[0].color = "#FF0000";
    Scene s(m);
    s.layout.bottom = 400.0f;
    sl::place_activation_bars(s.model, s.config, s.layout, s.header);
    const auto& bars = s.layout.activation_layouts;
    // Every activation gets a bar at its own index, even that of the unknown Z, so the checks
    // below can go by position.
    ASSERT_EQ(bars.size(), 7u);
    const float a = s.layout.participant("A")->centre_x;
    EXPECT_FLOAT_EQ(bars[0].x, a - 6.0f);
    EXPECT_FLOAT_EQ(bars[0].y, 150.0f);
    // The bar runs from message 1 at 150 to message 2 at 200.
    EXPECT_FLOAT_EQ(bars[0].height, 50.0f);
    EXPECT_TRUE(bars[0].color.valid);
    // Each bar is 12 wide. Level 0 is centred on the lifeline, and level 1 is shifted right by 7,
    // from -6 to +1.
    EXPECT_FLOAT_EQ(bars[1].x, a + 1.0f);
    EXPECT_FLOAT_EQ(bars[1].width, 12.0f);
    EXPECT_EQ(bars[1].level, 1);
    // An open bar ends 16 above the layout's bottom, which is why the bottom was set by hand
    // before the call.
    EXPECT_FLOAT_EQ(bars[2].y + bars[2].height, 400.0f - 16.0f);
    EXPECT_FLOAT_EQ(bars[3].y + bars[3].height, 150.0f);  // cut where B is destroyed
    // No column belongs to Z, so its bar stays at zero and is not dropped.
    EXPECT_FLOAT_EQ(bars[4].x, 0.0f);
    EXPECT_FLOAT_EQ(bars[4].height, 0.0f);
    EXPECT_FALSE(bars[4].color.valid);
    // This activation ends at message 1, before its start at message 2; it keeps its start row and
    // gets no height, not a negative one.
    EXPECT_FLOAT_EQ(bars[5].y, 200.0f);
    EXPECT_FLOAT_EQ(bars[5].height, 0.0f);
    // An open bar of a destroyed participant stops where it is destroyed.
    EXPECT_FLOAT_EQ(bars[6].y + bars[6].height, 150.0f);
}

}  // namespace
