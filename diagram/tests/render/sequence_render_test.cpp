/*
 * Draws hand-made sequence diagram layouts into a Recording and checks the commands that come out:
 * their kind, position, colour and layer. Fixture supplies a model and a matching layout; a test
 * alters both and calls one draw function, or render_sequence_diagram for the whole. Model and
 * layout entries are paired by index, except participants, which are paired by id, so a test that
 * resizes one side has to resize the other. Stacking is expressed as an offset from the base
 * layer, and where commands share a layer their recorded order is checked instead.
 */
#include "diagram/render/sequence_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram::layout::seqdiag::MessageLayout;
using diagram::layout::seqdiag::ParticipantBox;
using diagram::layout::seqdiag::SequenceLayout;
using diagram::sequence::ArrowKind;
using diagram::sequence::ArrowMarker;
using diagram::sequence::FragmentKind;
using diagram::sequence::NoteShape;
using diagram::sequence::ParticipantInfo;
using diagram::sequence::ParticipantKind;
using diagram::sequence::SequenceModel;
using diagram_test::Recording;

namespace {

// The base layer is not zero, so code that ignores it fails. Offsets from it run upwards: groups 0
// and 1, fragment fills 2, frames 3, lifelines 4, activations 5 to 12, rules 13 and 14, fragment
// texts 15, messages 16 to 19, participants 20 to 22, refs 24 and 25, notes 26 and 27, page texts
// 28 and 29.
constexpr int L = 100;

ParticipantInfo participant(const char* id, ParticipantKind kind = ParticipantKind::participant) {
    ParticipantInfo p;
    p.id = id;
    p.kind = kind;
    return p;
}

// Two participants 200 apart with heads 100 x 40 at the top, three messages
// at y 100, 150 and 200, lifelines down to 300, foot boxes at 300.
struct Fixture {
    // message_layouts[i] describes messages[i], while participant_boxes is keyed by the
    // participant's id.
    SequenceModel model;
    SequenceLayout layout;

    Fixture() {
        model.participants = {participant("A"), participant("B")};
        for (int i = 0; i < 2; ++i) {
            ParticipantBox p;
            p.x = i * 200.0f;
            p.width = 100;
            p.height = 40;
            p.centre_x = i * 200.0f + 50;
            // The last value leaves the foot box absent; tests that need one set foot_box.present.
            p.foot_box = {i * 200.0f, 300, 100, 40, false};
            layout.participant_boxes.emplace(model.participants[i].id, p);
        }
        for (int i = 0; i < 3; ++i) {
            model.messages.emplace_back();
            MessageLayout m;
            m.visible = true;
            m.start_x = 50;
            m.end_x = 250;
            m.y = m.end_y = 100.0f + 50 * i;
            // Each label is 20 high and ends exactly on its message's line, for example from 80 to
            // 100 for the first.
            m.label_rect = {60, 80.0f + 50 * i, 100, 20};
            layout.message_layouts.push_back(m);
        }
        layout.content_bottom = 300;
    }
};

// Keeps the recorded order, which tests rely on when they index the result. The pointers refer to
// commands in the recording, so they have to be fetched again after rec.clear().
template <class Cmd>
std::vector<const Cmd*> on_layer(const Recording& rec, int layer) {
    std::vector<const Cmd*> out;
    for (const Cmd* c : rec.all<Cmd>()) {
        if (c->z == layer) out.push_back(c);
    }
    return out;
}

// Joins a block's lines with line breaks before comparing, so a wrapped text is found only by its
// full wording. The first match wins and null means not drawn, hence the ASSERT_NE before a result
// is used.
const ui2::TextBlockCmd* text_of(const Recording& rec, const std::string& text) {
    for (const ui2::TextBlockCmd* t : rec.all<ui2::TextBlockCmd>()) {
        std::string joined;
        for (const std::string& line : t->lines) joined += (joined.empty() ? "" : "\n") + line;
        if (joined == text) return t;
    }
    return nullptr;
}

bool near(glm::vec2 a, glm::vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

TEST(SequenceDiagram, NothingWithoutParticipants) {
    Fixture f;
    f.model.participants.clear();
    // A title and a frame are present, so an empty recording proves that the missing participants
    // alone stop the drawing.
    f.layout.title = {{0, 0, 100, 20, "Title"}};
    f.layout.mainframe = {{{0, 0, 400, 400}, {0, 0, 60, 20}, "sd"}};
    Recording rec;
    render_sequence_diagram(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L, VisibleArea{});
    EXPECT_EQ(rec.size(), 0u);
}

TEST(SequenceDiagram, PageTextsAndFrame) {
    Fixture f;
    f.layout.title = {{0, -60, 300, 24, "Title"}};
    f.layout.header = {{0, -90, 300, 16, "head"}};
    f.layout.footer = {{0, 400, 300, 16, "foot"}};
    f.layout.legend = {{0, 420, 100, 30, "key"}};
    f.layout.mainframe = {{{-10, -10, 400, 400}, {-10, -10, 60, 20}, "sd main"}};
    SequenceRenderStyle style;
    // Fills the style for one dialect. The same object is initialised again for the other dialect
    // at the end, so the call has to overwrite what the first one set.
    init_sequence_render_style(style, SequenceDialect::Mermaid);
    Recording rec;
    render_sequence_diagram(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});

    const ui2::TextBlockCmd* title = text_of(rec, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->z, L + 29);
    EXPECT_EQ(title->h_align, ui2::TextAlign::Centre);
    const ui2::TextBlockCmd* header = text_of(rec, "head");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->h_align, ui2::TextAlign::End);
    EXPECT_EQ(header->color, (glm::vec4{0.53f, 0.53f, 0.53f, 1.0f}));
    EXPECT_NE(text_of(rec, "foot"), nullptr);
    EXPECT_EQ(text_of(rec, "cap"), nullptr);
    // Of the four page texts exactly one gets a filled background, one layer below the texts.
    ASSERT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 28).size(), 1u);
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 28)[0]->radii.top_left, 7.5f);
    // The title is 18: larger than the header's 11.
    EXPECT_GT(title->font_size, header->font_size);

    const auto frames = on_layer<ui2::StrokeRoundedRectCmd>(rec, L + 3);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->rect, (ui2::Rect{-10, -10, 400, 400}));
    ASSERT_NE(text_of(rec, "sd main"), nullptr);
    // The frame's line lies low, at 3, but its text is at 15, above lifelines and activations, so
    // they cannot cross it out.
    EXPECT_EQ(text_of(rec, "sd main")->z, L + 15);

    init_sequence_render_style(style, SequenceDialect::PlantUml);
    EXPECT_TRUE(style.plantuml());
    EXPECT_EQ(style.label_font_size, 13);
}

TEST(SequenceParticipants, PlainBoxAndIconKinds) {
    const SequenceRenderStyle style;
    struct Case {
        ParticipantKind kind;
        const char* own_icon;
        const char* icon;  // null: none
        glm::vec4 icon_color;
        glm::vec4 name_color;
    };
    // Kinds with an icon write the name in a dark colour, since it no longer stands on the
    // participant's fill. An icon of the participant's own replaces the picture but keeps the tint
    // of its kind, as the rocket row shows.
    const Case cases[] = {
        {ParticipantKind::participant, "", nullptr, {}, style.on_fill_text},
        {ParticipantKind::actor, "", "user", style.actor_icon, {0.15f, 0.15f, 0.2f, 1.0f}},
        {ParticipantKind::database, "", "database", style.database_icon, {0.15f, 0.15f, 0.2f, 1.0f}},
        {ParticipantKind::queue, "", "list", style.queue_icon, {0.15f, 0.15f, 0.2f, 1.0f}},
        {ParticipantKind::actor, "rocket", "rocket", style.actor_icon, {0.15f, 0.15f, 0.2f, 1.0f}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.model.participants.resize(1);
        f.model.participants[0].kind = c.kind;
        f.model.participants[0].icon = c.own_icon;
        // With the foot box present everything is drawn twice, which is why two bodies or two
        // icons are expected below.
        f.layout.participant_boxes["A"].foot_box.present = true;
        Recording rec;
        draw_sequence_participants(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
        const auto bodies = on_layer<ui2::FillRoundedRectCmd>(rec, L + 20);
        const auto icons = rec.all<ui2::DrawIconCmd>();
        if (c.icon == nullptr) {
            ASSERT_EQ(bodies.size(), 2u);  // head and foot box
            EXPECT_EQ(bodies[0]->color, style.participant_fill);
            EXPECT_EQ(bodies[0]->radii.top_left, 6.0f);
            EXPECT_TRUE(icons.empty());
        } else {
            // The icon takes the place of the box, so no body may be drawn behind it.
            EXPECT_TRUE(bodies.empty()) << int(c.kind);
            ASSERT_EQ(icons.size(), 2u) << int(c.kind);
            EXPECT_EQ(icons[0]->name, c.icon);
            EXPECT_EQ(icons[0]->tint, c.icon_color);
            EXPECT_EQ(icons[0]->z, L + 20);
        }
        const ui2::TextBlockCmd* name = text_of(rec, "A");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->color, c.name_color) << int(c.kind);
        EXPECT_EQ(name->z, L + 22);
    }
}

TEST(SequenceParticipants, OwnLightFillGetsDarkName) {
    Fixture f;
    f.model.participants.resize(1);
    // The last value marks the colour as set. The name's colour is chosen from the fill's
    // brightness, because the usual light text could not be read on this pale yellow.
    f.layout.participant_boxes["A"].color = {0.95f, 0.95f, 0.8f, 1.0f, true};
    Recording rec;
    draw_sequence_participants(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                               VisibleArea{});
    ASSERT_NE(text_of(rec, "A"), nullptr);
    EXPECT_LT(text_of(rec, "A")->color.r, 0.5f);
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 20)[0]->color, (glm::vec4{0.95f, 0.95f, 0.8f, 1.0f}));
}

TEST(SequenceParticipants, StereotypeLineAndLetterBadge) {
    Fixture f;
    f.model.participants.resize(1);
    f.model.participants[0].stereotype = "svc";
    ParticipantBox& entry = f.layout.participant_boxes["A"];
    entry.height = 70;
    entry.icon_size = 10;
    entry.foot_box.present = false;
    Recording rec;
    draw_sequence_participants(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                               VisibleArea{});
    // Inner height 60: the stereotype takes min(30, 11 x 1.6) = 17.6.
    const ui2::TextBlockCmd* stereotype = text_of(rec, "\u00ABsvc\u00BB");
    ASSERT_NE(stereotype, nullptr);
    EXPECT_FLOAT_EQ(stereotype->rect.y, 10);
    EXPECT_FLOAT_EQ(stereotype->rect.height, 17.6f);
    ASSERT_NE(text_of(rec, "A"), nullptr);
    // The name gets what the stereotype leaves: it starts at 10 + 17.6 = 27.6 and takes 60 - 17.6
    // = 42.4, down to the box's bottom at 70.
    EXPECT_FLOAT_EQ(text_of(rec, "A")->rect.y, 27.6f);
    EXPECT_FLOAT_EQ(text_of(rec, "A")->rect.height, 42.4f);

    f.model.participants[0].spot = diagram::StereotypeSpot{"C", "#ADD1B2"};
    entry.spot_inset = 2;
    // Without this, text_of would find the name from the first drawing, because it returns the
    // earliest match.
    rec.clear();
    draw_sequence_participants(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                               VisibleArea{});
    const auto circles = on_layer<ui2::FillCircleCmd>(rec, L + 21);
    ASSERT_EQ(circles.size(), 1u);
    // The badge is 22 wide and starts at the inset of 2, so its centre is at 2 + 11 = 13 and the
    // name begins at 2 + 22 = 24. Vertically it is centred between 10 and 70.
    EXPECT_EQ(circles[0]->center, glm::vec2(13, 40));
    ASSERT_NE(text_of(rec, "C"), nullptr);
    EXPECT_EQ(text_of(rec, "C")->z, L + 22);
    // The name starts right of the badge.
    EXPECT_FLOAT_EQ(text_of(rec, "A")->rect.x, 24);
    EXPECT_FLOAT_EQ(text_of(rec, "A")->rect.width, 100 - 4 - 22 + 6);
}

TEST(SequenceParticipants, FootBoxAloneWhenTheHeadIsOffScreen) {
    Fixture f;
    f.model.participants.resize(1);
    f.layout.participant_boxes["A"].foot_box.present = true;
    Recording rec;
    // The area spans y 200 to 400, so the head at 0 to 40 is outside and the foot box at 300 to
    // 340 inside. Each is tested on its own. A default VisibleArea, as used in the other tests,
    // culls nothing.
    draw_sequence_participants(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                               VisibleArea{0, 200, 500, 200, true});
    const auto bodies = on_layer<ui2::FillRoundedRectCmd>(rec, L + 20);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->rect.y, 300.0f);
}

TEST(SequenceLifelines, DestroyedParticipants) {
    const SequenceRenderStyle base;
    struct Case {
        SequenceDialect dialect;
        // Counts the messages up to the destruction: the line ends at message destroyed_at - 1,
        // and -1 means that the participant lives to the end.
        std::int32_t destroyed_at;
        bool foot_box;
        float end;
        bool cross;
    };
    // For example, 2 ends at messages[1], y 150, and 3 at messages[2], y 200. With 0 there is no
    // earlier message, so the line has no length and ends at the head's bottom, 40. In the Mermaid
    // rows no cross is drawn, and a foot box draws the line on to 300.
    const Case cases[] = {
        {SequenceDialect::Mermaid, -1, true, 300, false},
        {SequenceDialect::PlantUml, 3, true, 200, true},
        {SequenceDialect::Mermaid, 3, true, 300, false},  // the foot box's top
        {SequenceDialect::Mermaid, 2, false, 150, false},
        {SequenceDialect::PlantUml, 9, false, 200, true},  // clamped to the last message
        {SequenceDialect::PlantUml, 0, false, 40, true},   // the head's bottom
    };
    for (const Case& c : cases) {
        Fixture f;
        f.model.participants.resize(1);
        f.model.participants[0].destroyed_at = c.destroyed_at;
        f.layout.participant_boxes["A"].foot_box.present = c.foot_box;
        f.layout.content_bottom = 300;
        f.layout.participant_boxes["A"].foot_box.y = 300;
        SequenceRenderStyle style = base;
        style.dialect = c.dialect;
        Recording rec;
        draw_sequence_lifelines(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
        const auto lines = on_layer<ui2::DashedLineCmd>(rec, L + 4);
        ASSERT_EQ(lines.size(), 1u) << c.destroyed_at;
        EXPECT_EQ(lines[0]->from, glm::vec2(50, 40));
        EXPECT_EQ(lines[0]->to, glm::vec2(50, c.end)) << c.destroyed_at;
        EXPECT_EQ(lines[0]->dash_length, 6.0f);
        const auto cross = on_layer<ui2::DrawLineCmd>(rec, L + 18);
        ASSERT_EQ(cross.size(), c.cross ? 2u : 0u) << c.destroyed_at;
        if (!c.cross) continue;
        // The cross reaches 9 to each side of the line's end: 50 - 9 = 41 and 50 + 9 = 59.
        EXPECT_EQ(cross[0]->from, glm::vec2(41, c.end - 9));
        EXPECT_EQ(cross[0]->to, glm::vec2(59, c.end + 9));
        EXPECT_EQ(cross[0]->thickness, 2.0f);
        EXPECT_EQ(cross[0]->color, base.destroy_cross_color);
    }
}

TEST(SequenceActivations, DepthPicksTheLayer) {
    Fixture f;
    // Depth is limited to 0 to 7 and added to layer 5: 12 gives 5 + 7 = 12, -1 gives 5 and 3 gives
    // 8. Without the limit, deep nesting would climb into the layers of the divider rules and
    // texts.
    for (const int depth : {12, -1, 3}) f.layout.activation_layouts.push_back({45, 100, 10, 50, depth, {}});
    f.layout.activation_layouts[2].color = {1, 0, 0, 1, true};
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_activations(rec.context, f.layout, style, RenderViewport{}, L, VisibleArea{});
    const auto fills = rec.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0]->z, L + 12);
    EXPECT_EQ(fills[1]->z, L + 5);
    EXPECT_EQ(fills[2]->z, L + 8);
    EXPECT_EQ(fills[0]->color, style.activation_fill);
    EXPECT_EQ(fills[2]->color, (glm::vec4{1, 0, 0, 1}));
    // The outline comes from the style here, also for activations, so only the fill depends on an
    // entry's own colour.
    EXPECT_EQ(rec.all<ui2::StrokeRoundedRectCmd>()[0]->color, style.badge_stroke);
}

TEST(SequenceGroups, LabelLinesFollowTheDialect) {
    Fixture f;
    f.layout.box_layouts.push_back({{-10, -30, 320, 400}, "Back end\nservices", {}, {-10, -30, 320, 20}});
    for (const SequenceDialect dialect : {SequenceDialect::Mermaid, SequenceDialect::PlantUml}) {
        SequenceRenderStyle style;
        style.dialect = dialect;
        Recording rec;
        draw_sequence_groups(rec.context, f.layout, style, RenderViewport{}, L, VisibleArea{});
        ASSERT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L).size(), 1u);
        EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L)[0]->color, style.group_fill);
        const auto labels = on_layer<ui2::TextBlockCmd>(rec, L + 1);
        // The label has two lines but is one text command, so its alignment applies to both lines
        // together.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->h_align,
                  dialect == SequenceDialect::PlantUml ? ui2::TextAlign::Start : ui2::TextAlign::Centre);
        EXPECT_EQ(labels[0]->color, style.group_text);
    }
}

TEST(MessageMarkers, ByArrowCodeAndDialect) {
    using K = MarkerKind;
    struct Case {
        // The numeric value of the arrow kind, cast below, so renumbering ArrowKind would break
        // these rows.
        std::uint32_t code;
        SequenceDialect dialect;
        bool dashed;
        bool end_on;
        K end;
        bool start_on;
    };
    const auto M = SequenceDialect::Mermaid;
    const auto P = SequenceDialect::PlantUml;
    // The same code can differ by dialect: 0 is a bare line in Mermaid but has a filled head in
    // PlantUml, and 2 has a filled head in Mermaid but an open one in PlantUml. Codes 6 and 7 have
    // heads at both ends, and 16 gives a solid line without heads.
    const Case cases[] = {
        {0, M, false, false, K::FilledTriangle, false},    {0, P, false, true, K::FilledTriangle, false},
        {1, M, true, false, K::FilledTriangle, false},     {2, M, false, true, K::FilledTriangle, false},
        {2, P, false, true, K::OpenArrow, false},          {3, P, true, true, K::OpenArrow, false},
        {5, M, true, true, K::OpenArrow, false},           {6, M, false, true, K::FilledTriangle, true},
        {7, P, true, true, K::FilledTriangle, true},       {8, M, false, true, K::HalfTriangleUpper, false},
        {11, M, true, true, K::HalfOpenArrowUpper, false}, {12, P, false, true, K::HalfTriangleLower, false},
        {15, M, true, true, K::HalfOpenArrowLower, false}, {16, P, false, false, K::FilledTriangle, false},
    };
    for (const Case& c : cases) {
        const MessageMarkers m = message_markers_of_arrow(static_cast<ArrowKind>(c.code), c.dialect);
        EXPECT_EQ(m.dashed, c.dashed) << c.code;
        EXPECT_EQ(m.end_on, c.end_on) << c.code;
        // The kind of head matters only when there is one, so rows without an end head carry a
        // filler value that is not compared.
        if (c.end_on) {
            EXPECT_EQ(m.end_kind, c.end) << c.code;
        }
        EXPECT_EQ(m.start_on, c.start_on) << c.code;
        // Circles do not come from any of these arrow kinds; a caller has to set them separately.
        EXPECT_FALSE(m.circle_at_start || m.circle_at_end);
    }
}

TEST(SequenceMessages, CrossEndsAndDottedStyle) {
    for (const SequenceDialect dialect : {SequenceDialect::Mermaid, SequenceDialect::PlantUml}) {
        Fixture f;
        f.model.messages.resize(1);
        f.model.messages[0].arrow_style = ArrowKind::dashed;
        f.layout.message_layouts.resize(1);
        f.model.messages.resize(1);
        // The marker replaces the usual arrow head, which is why no triangle may be recorded
        // below.
        f.model.messages[0].to_marker = ArrowMarker::cross;
        SequenceRenderStyle style;
        style.dialect = dialect;
        Recording rec;
        draw_sequence_messages(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
        // Dashed: the line comes in pieces; the cross is two strokes at the end.
        EXPECT_GT(on_layer<ui2::DrawLineCmd>(rec, L + 16).size() + on_layer<ui2::DashedLineCmd>(rec, L + 16).size() +
                      on_layer<ui2::PolylineCmd>(rec, L + 16).size(),
                  2u);
        const auto cross = on_layer<ui2::DrawLineCmd>(rec, L + 18);
        ASSERT_EQ(cross.size(), 2u);
        EXPECT_TRUE(rec.all<ui2::FillTriangleCmd>().empty());
    }
}

TEST(SequenceMessages, HiddenAndCulledMessages) {
    Fixture f;
    // There are two ways to hide a message: this flag in the model and visible in the layout,
    // which is used further down.
    f.model.messages[1].decoration.hidden = true;
    // The third message's label lies far left of both participants.
    f.layout.message_layouts[2].label_rect = {-900, 180, 100, 20};
    Recording rec;
    draw_sequence_messages(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                           VisibleArea{-1000, 0, 200, 400, true});
    // Only the third is in view, through its label.
    const auto lines = rec.all<ui2::DrawLineCmd>();
    ASSERT_FALSE(lines.empty());
    for (const ui2::DrawLineCmd* l : lines) EXPECT_EQ(l->from.y, 200.0f);

    // The first message is now off in the layout and the second is still hidden in the model, so
    // even without culling only the line at y 200 may remain.
    f.layout.message_layouts[0].visible = false;
    rec.clear();
    draw_sequence_messages(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L, VisibleArea{});
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) EXPECT_EQ(l->from.y, 200.0f);
}

TEST(SequenceMessages, SelfMessageLoop) {
    Fixture f;
    f.model.messages.resize(1);
    f.model.messages[0].arrow_style = ArrowKind::sync;
    // This reference stays valid through the resize below, because shrinking a vector does not
    // move its first element.
    MessageLayout& m = f.layout.message_layouts[0];
    m.self = true;
    // Both ends lie on the same lifeline. The route is described by loop_x, how far it goes right,
    // and loop_bottom, the height at which it returns.
    m.end_x = m.start_x;
    m.loop_x = 90;
    m.loop_bottom = 130;
    f.layout.message_layouts.resize(1);
    Recording rec;
    draw_sequence_messages(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L, VisibleArea{});
    const auto heads = on_layer<ui2::FillTriangleCmd>(rec, L + 18);
    ASSERT_EQ(heads.size(), 1u);
    // The tip touches the lifeline at the return height, 130, not at the message's own y of 100.
    EXPECT_TRUE(near(heads[0]->p0, {50, 130}));
    // Out to the loop's right x and back, its corners rounded.
    float right = 0;
    for (glm::vec2 p : rec.points()) right = std::max(right, p.x);
    // Rounded corners must stay inside the loop, so no recorded point may lie beyond loop_x.
    EXPECT_FLOAT_EQ(right, 90);
    EXPECT_LT(heads[0]->p1.x, 60.0f);  // the head points left, back at the lifeline
}

TEST(SequenceMessages, EndCircleKeepsAShortSegment) {
    const EdgeDrawStyle edge;
    MessageMarkers markers;
    markers.circle_at_end = true;
    markers.circle_at_start = true;
    // The last segment is only 3 long, less than the circle radius of 5 passed below, so it cannot
    // be shortened by that much. The first segment, 100 long, can.
    const glm::vec2 points[] = {{0, 0}, {100, 0}, {100, 3}};
    Recording rec;
    RenderViewport view;
    view.zoom = 2;
    draw_message_line(rec.context, points, 3, edge, markers, nullptr, 5, view, L);
    const auto circles = on_layer<ui2::FillCircleCmd>(rec, L + 18);
    ASSERT_EQ(circles.size(), 2u);
    // Points and radius are both doubled by the zoom: (100, 3) becomes (200, 6) and 5 becomes 10.
    // The circle at the end is recorded before the one at the start.
    EXPECT_EQ(circles[0]->center, glm::vec2(200, 6));
    EXPECT_EQ(circles[0]->radius, 10.0f);
    EXPECT_EQ(circles[1]->center, glm::vec2(0, 0));
    // The last point stays; the first moves 5 along its segment.
    const std::vector<glm::vec2> drawn = rec.points();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](glm::vec2 p) { return near(p, {200, 6}); }));
    // The start moves from 0 to 5 before zooming, which is 10 afterwards, so the line begins at
    // the right edge of its circle.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](glm::vec2 p) { return near(p, {10, 0}); }));
}

TEST(SequenceMessages, AutonumberBadgeAndLabel) {
    const SequenceRenderStyle style;
    for (const bool labelled : {false, true}) {
        MessageLayout m;
        m.number = "7";
        m.badge = {30, 90, 20, 14};
        m.text_box = {60, 85, 80, 14};
        m.label_background = {58, 84, 84, 16};
        Recording rec;
        draw_message_label(rec.context, labelled ? "ping" : "", m, style, RenderViewport{}, L);
        const auto badge = on_layer<ui2::FillRoundedRectCmd>(rec, L + 17);
        // The number's badge and the label's background share a layer, and the badge is recorded
        // first. Without a label only the badge is left.
        ASSERT_EQ(badge.size(), labelled ? 2u : 1u);
        EXPECT_EQ(badge[0]->color, style.participant_fill);
        // The radius is half of the badge height, 14 / 2, which makes both ends round.
        EXPECT_EQ(badge[0]->radii.top_left, 7.0f);  // a stadium
        ASSERT_NE(text_of(rec, "7"), nullptr);
        EXPECT_EQ(text_of(rec, "7")->color, style.on_fill_text);
        EXPECT_EQ(text_of(rec, "7")->z, L + 19);
        if (!labelled) continue;
        EXPECT_EQ(badge[1]->rect, (ui2::Rect{58, 84, 84, 16}));
        EXPECT_EQ(badge[1]->color, style.label_background);
        ASSERT_NE(text_of(rec, "ping"), nullptr);
        EXPECT_EQ(text_of(rec, "ping")->rect.x, 60.0f);
    }
    Recording rec;
    // A message with neither number nor label must leave no empty backgrounds behind.
    draw_message_label(rec.context, "", MessageLayout{}, style, RenderViewport{}, L);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(SequenceFragments, RectBlocksInReverseOrderBelowTheRest) {
    Fixture f;
    f.model.fragments.resize(3);
    f.model.fragments[0].kind = FragmentKind::rect;
    f.model.fragments[1].kind = FragmentKind::rect;
    f.model.fragments[2].kind = FragmentKind::loop;
    f.layout.fragment_layouts.resize(3);
    f.layout.fragment_layouts[0].rect = {0, 90, 300, 60};
    // The first value says that a background is given. The second block has none and falls back to
    // the group fill.
    f.layout.fragment_layouts[0].background = {true, {1, 0, 0, 1, true}};
    f.layout.fragment_layouts[1].rect = {0, 120, 300, 60};
    f.layout.fragment_layouts[2].rect = {0, 80, 300, 150};
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_fragments(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    const auto fills = on_layer<ui2::FillRoundedRectCmd>(rec, L + 2);
    ASSERT_EQ(fills.size(), 3u);
    // All three fills share one layer, so the recorded order decides what covers what: block 1,
    // then block 0, then the loop. Colour blocks have to come first or they would hide the loop's
    // fill.
    EXPECT_EQ(fills[0]->rect.y, 120.0f);
    EXPECT_EQ(fills[0]->color, style.group_fill);
    EXPECT_EQ(fills[1]->color, (glm::vec4{1, 0, 0, 1}));
    EXPECT_EQ(fills[2]->color, style.fragment_fill);
    // Rect blocks have no frame; the loop has its frame and tab.
    EXPECT_EQ(on_layer<ui2::StrokeRoundedRectCmd>(rec, L + 3).size(), 1u);
    EXPECT_NE(text_of(rec, "loop"), nullptr);
}

TEST(SequenceFragments, AltSectionsAndConditions) {
    Fixture f;
    f.model.fragments.resize(1);
    f.model.fragments[0].kind = FragmentKind::alt;
    f.model.fragments[0].condition = "ok";
    f.layout.fragment_layouts.resize(1);
    auto& entry = f.layout.fragment_layouts[0];
    entry.rect = {0, 80, 300, 150};
    entry.tab = {0, 80, 40, 18};
    entry.condition_rect = {45, 80, 100, 18};
    // A separator holds its y, the rectangle for its condition, the text, and a background for the
    // section that begins there.
    entry.separators.push_back({160, {5, 160, 100, 18}, "failed", {true, {0, 0, 1, 0.3f, true}}});
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_fragments(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    const auto fills = on_layer<ui2::FillRoundedRectCmd>(rec, L + 2);
    ASSERT_EQ(fills.size(), 2u);
    // The section's fill reaches from the separator to the fragment's bottom, 80 + 150 = 230, so
    // it is 230 - 160 = 70 high. It follows the fragment's own fill on the same layer and so lies
    // over it.
    EXPECT_EQ(fills[1]->rect, (ui2::Rect{0, 160, 300, 70}));
    EXPECT_EQ(fills[1]->color, (glm::vec4{0, 0, 1, 0.3f}));
    const auto separators = on_layer<ui2::DashedLineCmd>(rec, L + 3);
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0]->from, glm::vec2(0, 160));
    EXPECT_EQ(separators[0]->to, glm::vec2(300, 160));
    // The brackets are added while drawing; the model holds the bare text.
    ASSERT_NE(text_of(rec, "[ok]"), nullptr);
    EXPECT_EQ(text_of(rec, "[ok]")->h_align, ui2::TextAlign::Start);
    ASSERT_NE(text_of(rec, "[failed]"), nullptr);
    EXPECT_EQ(text_of(rec, "[failed]")->z, L + 15);
    EXPECT_NE(text_of(rec, "alt"), nullptr);

    // No condition: no empty brackets.
    f.model.fragments[0].condition.clear();
    rec.clear();
    draw_sequence_fragments(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    EXPECT_EQ(text_of(rec, "[]"), nullptr);
}

TEST(SequenceFragments, TabKeywordsGroupsAndPartitions) {
    struct Case {
        FragmentKind kind;
        const char* text;
        const char* secondary;
        const char* tab;        // null: no tab
        const char* condition;  // null: none
    };
    // In a group the main text becomes the tab and the secondary label goes in brackets; with no
    // text the tab falls back to the keyword. A partition has no tab and shows its text without
    // brackets. An unknown kind is labelled like a loop, and par_over shares the short keyword
    // "par".
    const Case cases[] = {
        {FragmentKind::par_over, "", "", "par", nullptr},
        {FragmentKind::critical, "x > 1", "", "critical", "[x > 1]"},
        {FragmentKind::group, "Retry", "3 times", "Retry", "[3 times]"},
        {FragmentKind::group, "", "", "group", nullptr},
        {FragmentKind::partition, "Setup", "", nullptr, "Setup"},
        {static_cast<FragmentKind>(42), "", "", "loop", nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.model.fragments.resize(1);
        f.model.fragments[0].kind = c.kind;
        f.model.fragments[0].condition = c.text;
        f.model.fragments[0].secondary_label = c.secondary;
        f.layout.fragment_layouts.resize(1);
        f.layout.fragment_layouts[0].rect = {0, 80, 300, 150};
        f.layout.fragment_layouts[0].tab = {0, 80, 60, 18};
        f.layout.fragment_layouts[0].condition_rect = {65, 80, 120, 18};
        Recording rec;
        draw_sequence_fragments(rec.context, f.model, f.layout, SequenceRenderStyle{}, RenderViewport{}, L,
                                VisibleArea{});
        const auto tabs = on_layer<ui2::FillRoundedRectCmd>(rec, L + 3);
        ASSERT_EQ(tabs.size(), c.tab ? 1u : 0u) << static_cast<int>(c.kind);
        const auto texts = on_layer<ui2::TextBlockCmd>(rec, L + 15);
        // Counting the texts catches stray ones, such as empty brackets, that looking up the
        // expected wording would miss.
        ASSERT_EQ(texts.size(), (c.tab ? 1u : 0u) + (c.condition ? 1u : 0u)) << static_cast<int>(c.kind);
        if (c.tab) {
            EXPECT_NE(text_of(rec, c.tab), nullptr) << static_cast<int>(c.kind);
        }
        if (c.condition) {
            ASSERT_NE(text_of(rec, c.condition), nullptr) << static_cast<int>(c.kind);
            // With no tab beside it, a partition's text is centred; conditions next to a tab start
            // at the left.
            const bool centred = c.kind == FragmentKind::partition;
            EXPECT_EQ(text_of(rec, c.condition)->h_align, centred ? ui2::TextAlign::Centre : ui2::TextAlign::Start);
        }
    }
}

TEST(SequenceNotes, ThreeShapes) {
    Fixture f;
    f.model.notes.resize(3);
    f.layout.note_layouts.resize(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The values 0, 1 and 2 are the plain note, the hnote and the rnote, stacked 100 apart so
        // that their points cannot be confused.
        f.model.notes[i].shape = static_cast<NoteShape>(i);
        f.layout.note_layouts[i] = {0, 100.0f * i, 100, 50, "n" + std::to_string(i), {}};
    }
    f.layout.note_layouts[2].color = {0.1f, 0.1f, 0.3f, 1.0f, true};
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_notes(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    // A plain note: the folded corner of size 8.
    const auto folds = on_layer<ui2::FillTriangleCmd>(rec, L + 26);
    ASSERT_EQ(folds.size(), 1u);
    // The fold begins 8 left of the top right corner: 100 - 8 = 92.
    EXPECT_EQ(folds[0]->p0, glm::vec2(92, 0));
    // An hnote: a hexagon indented 0.12 x 50 = 6 with its side points at mid height.
    const auto hexagons = on_layer<ui2::FillPolygonCmd>(rec, L + 26);
    ASSERT_EQ(hexagons.size(), 1u);
    const std::vector<glm::vec2>& hex = hexagons[0]->points;
    // The second note begins at y 100, so its top corner is indented to x 6, and its side points
    // lie half of 50 lower, at y 125.
    EXPECT_TRUE(std::any_of(hex.begin(), hex.end(), [](glm::vec2 p) { return near(p, {6, 100}); }));
    EXPECT_TRUE(std::any_of(hex.begin(), hex.end(), [](glm::vec2 p) { return near(p, {0, 125}); }));
    EXPECT_TRUE(std::any_of(hex.begin(), hex.end(), [](glm::vec2 p) { return near(p, {100, 125}); }));
    // An rnote: a plain rectangle in its own colour, with a light text on it.
    const auto boxes = on_layer<ui2::FillRoundedRectCmd>(rec, L + 26);
    // The plain note's body is a rounded rectangle too and comes first, so the rnote is at index
    // 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->rect, (ui2::Rect{0, 200, 100, 50}));
    EXPECT_EQ(boxes[1]->color, (glm::vec4{0.1f, 0.1f, 0.3f, 1.0f}));
    for (const char* text : {"n0", "n1", "n2"}) {
        ASSERT_NE(text_of(rec, text), nullptr) << text;
        EXPECT_EQ(text_of(rec, text)->z, L + 27);
    }
    EXPECT_EQ(text_of(rec, "n0")->color, style.note_text);
    // The text colour follows the fill: on this dark blue it has to be light, while the first note
    // keeps the style's colour.
    EXPECT_GT(text_of(rec, "n2")->color.r, 0.5f);
}

TEST(SequenceRefs, FrameTabKeywordAndText) {
    Fixture f;
    f.model.refs.resize(1);
    f.model.refs[0].label = "login";
    f.layout.ref_layouts.push_back({{0, 100, 300, 60}, {0, 100, 40, 18}, {0, 118, 300, 42}});
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_refs(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    // The two fills are the frame and its keyword tab, and only one of them gets an outline.
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 24).size(), 2u);
    EXPECT_EQ(on_layer<ui2::StrokeRoundedRectCmd>(rec, L + 24).size(), 1u);
    ASSERT_NE(text_of(rec, "ref"), nullptr);
    EXPECT_EQ(text_of(rec, "ref")->z, L + 25);
    ASSERT_NE(text_of(rec, "login"), nullptr);
    EXPECT_EQ(text_of(rec, "login")->color, style.note_text);
}

TEST(SequenceRules, DividersStartAtZeroAndDelaysSkipEmptyRules) {
    Fixture f;
    f.model.dividers.push_back({"Phase 2", 0, 0});
    // The values are the y, the full width of the rule and the label's rectangle. The rule is
    // drawn at the label's mid height, 240 + 10 = 250, and leaves a gap from 150 to 250 for the
    // text.
    f.layout.divider_layouts.push_back({240, 400, {150, 240, 100, 20}});
    f.model.delays.push_back({"later", 0, 0});
    f.layout.delay_layouts.push_back({270, 400, {0, 270, 80, 20}});
    f.model.delays.push_back({"", 0, 0});
    f.layout.delay_layouts.push_back({300, 400, {0, 300, 0, 20}});
    const SequenceRenderStyle style;
    Recording rec;
    draw_sequence_dividers(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    // Both kinds go into one recording on the same layer. They can still be told apart, because
    // divider rules are solid lines and delay rules dashed ones.
    draw_sequence_delays(rec.context, f.model, f.layout, style, RenderViewport{}, L, VisibleArea{});
    const auto rules = on_layer<ui2::DrawLineCmd>(rec, L + 13);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]->from, glm::vec2(0, 250));
    EXPECT_EQ(rules[0]->to, glm::vec2(150, 250));
    EXPECT_EQ(rules[1]->from, glm::vec2(250, 250));
    EXPECT_EQ(rules[1]->to, glm::vec2(400, 250));
    ASSERT_NE(text_of(rec, "Phase 2"), nullptr);
    EXPECT_EQ(text_of(rec, "Phase 2")->z, L + 14);
    // The labelled delay starts at x 0: only its right rule; the empty one a full rule.
    const auto dashes = on_layer<ui2::DashedLineCmd>(rec, L + 13);
    ASSERT_EQ(dashes.size(), 2u);
    // The label covers x 0 to 80, so the left rule would have no length and is left out, while the
    // right one begins at 80.
    EXPECT_EQ(dashes[0]->from, glm::vec2(80, 280));
    EXPECT_EQ(dashes[1]->from, glm::vec2(0, 310));
    EXPECT_EQ(dashes[1]->to, glm::vec2(400, 310));
    EXPECT_NE(text_of(rec, "later"), nullptr);
}

}  // namespace
