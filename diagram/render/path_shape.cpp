/*
 * Turns a path-shaped node's box into vector commands: one outline, plus a list of layers that say
 * how to fill and stroke. build_path_shape sets up a Builder, and one of two switch functions
 * writes the outline through a Pen, copies it into a first layer with body() where the shape has
 * one, and appends further layers. As body() copies, the outline must be complete before that
 * call. Box-dependent measures are fractions of w and h, fixed ones are multiples of u, and caps
 * keep many of them from outgrowing a small box.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "diagram/render/path_shape.hpp"

namespace diagram::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
using Sub = diagram::PathShape;

// Writes commands in box coordinates: (a, b) is (x + a, y + b).
class Pen {
public:
    // Keeps a reference to the path, not a copy. A pen from Builder::layer() points into the
    // layers vector, so it must not be used after another layer is added, which may move the
    // elements.
    Pen(ui2::VectorPathBuilder& path, glm::vec2 origin) : path_(path), o_(origin) {}
    Pen& m(float a, float b) { path_.move_to(o_ + glm::vec2(a, b)); return *this; }
    Pen& l(float a, float b) { path_.line_to(o_ + glm::vec2(a, b)); return *this; }
    Pen& q(float ca, float cb, float a, float b) {
        path_.quad_to(o_ + glm::vec2(ca, cb), o_ + glm::vec2(a, b));
        return *this;
    }
    Pen& c(float c1a, float c1b, float c2a, float c2b, float a, float b) {
        path_.cubic_to(o_ + glm::vec2(c1a, c1b), o_ + glm::vec2(c2a, c2b), o_ + glm::vec2(a, b));
        return *this;
    }
    // The centre is shifted by the origin, the radii are not. Angles are in radians with y
    // pointing down, so -kPi / 2 is the top and a positive sweep runs clockwise on screen.
    Pen& arc(float cx, float cy, float rx, float ry, float start, float sweep) {
        path_.arc_to(o_ + glm::vec2(cx, cy), {rx, ry}, start, sweep);
        return *this;
    }
    Pen& z() { path_.close(); return *this; }
    ui2::VectorPathBuilder& path() { return path_; }

private:
    ui2::VectorPathBuilder& path_;
    glm::vec2 o_;
};

struct Builder {
    PathShape& out;
    glm::vec2 o;
    // u is the shape's scale, used for parts of fixed size. inset is capped where it is used, at a
    // quarter or a fifth of the side.
    float w, h, u, inset;

    Pen outline() { return Pen(out.outline, o); }
    // A further layer: no fill, a detail, stroked, unless told otherwise.
    Pen layer(PathFillRole role = PathFillRole::None, bool detail = true, bool stroked = true) {
        out.layers.push_back(PathShape::Layer{{}, role, detail, stroked});
        return Pen(out.layers.back().path, o);
    }
    void body(bool stroked = true) {
        // Inserted at the front, so the filled body precedes the detail layers even when those
        // were added earlier.
        out.layers.insert(out.layers.begin(), PathShape::Layer{out.outline, PathFillRole::Fill, false, stroked});
    }
    void box_rect() { outline().m(0, 0).l(w, 0).l(w, h).l(0, h).z(); }
    void document() {
        Pen p = outline();
        p.m(0, 0).l(w, 0).l(w, 0.9f * h);
        // The bottom edge runs right to left, starting where the pen stands at (w, 0.9h). It
        // swings between 0.8h and h, so the wave stays in the box.
        append_sine_wave(out.outline, true, o, w, 0.9f * h, 0.1f * h);
        p.z();
    }
    // Stacked sheets with offsets sx, sy and the bottom at level b.
    void sheets(float sx, float sy, float b, bool wavy) {
        Pen p = outline();
        // Traces the joint silhouette of three sheets, the front one at the lower left. For a 100
        // x 50 box with sx 8, sy 4 and b 45, the front sheet spans x 0 to 84 from y 8 down, and
        // the steps on the right go through (84, 41), (92, 41), (92, 37) and (100, 37).
        p.m(0, 2 * sy).l(0, b);
        if (wavy) {
            // The wave's base is fixed at 0.9h, so a wavy call has to pass that same level as b
            // for the edges to meet.
            append_sine_wave(out.outline, false, o, w - 2 * sx, 0.9f * h, 0.1f * h);
        } else {
            p.l(w - 2 * sx, b);
        }
        p.l(w - 2 * sx, b - sy).l(w - sx, b - sy).l(w - sx, b - 2 * sy).l(w, b - 2 * sy).l(w, 0);
        p.l(2 * sx, 0).l(2 * sx, sy).l(sx, sy).l(sx, 2 * sy).z();
        body();
        // Adds the edges inside the silhouette: top and right side of the front sheet, then of the
        // middle one.
        layer()
            .m(sx, 2 * sy).l(w - 2 * sx, 2 * sy).l(w - 2 * sx, b - sy)
            .m(2 * sx, sy).l(w - sx, sy).l(w - sx, b - 2 * sy);
    }
    void circle_outline() {
        // Starts at angle 0, the rightmost point, where the arc begins. In a box that is not
        // square this is an ellipse.
        outline().m(w, 0.5f * h).arc(0.5f * w, 0.5f * h, 0.5f * w, 0.5f * h, 0, kTwoPi).z();
        body();
    }
};

void build_first_half(Builder& b, Sub sub) {
    const float w = b.w, h = b.h;
    switch (sub) {
        case Sub::Document: b.document(); b.body(); break;
        case Sub::Documents: b.sheets(0.08f * w, 0.08f * h, 0.9f * h, true); break;
        case Sub::Cloud:
            // Nine curves run clockwise from the lower left. Their end points touch all four
            // sides, and no control point leaves the box, so the cloud fills it without sticking
            // out.
            b.outline()
                .m(0.25f * w, 0.9f * h)
                .c(0.1f * w, 0.9f * h, 0, 0.8f * h, 0, 0.65f * h)
                .c(0, 0.5f * h, 0.08f * w, 0.38f * h, 0.2f * w, 0.36f * h)
                .c(0.18f * w, 0.17f * h, 0.32f * w, 0, 0.48f * w, 0)
                .c(0.62f * w, 0, 0.72f * w, 0.11f * h, 0.75f * w, 0.25f * h)
                .c(0.9f * w, 0.18f * h, w, 0.32f * h, w, 0.5f * h)
                .c(w, 0.62f * h, 0.94f * w, 0.7f * h, 0.87f * w, 0.73f * h)
                .c(0.9f * w, 0.87f * h, 0.78f * w, h, 0.65f * w, h)
                .c(0.57f * w, h, 0.5f * w, 0.95f * h, 0.48f * w, 0.92f * h)
                .c(0.41f * w, h, 0.3f * w, h, 0.25f * w, 0.9f * h)
                .z();
            b.body();
            break;
        case Sub::BraceLeft:
        case Sub::BraceRight:
        case Sub::Braces: {
            // The box serves as outline only; without body() just the braces are drawn.
            b.box_rect();
            const ui2::Rect box{b.o.x, b.o.y, w, h};
            if (sub != Sub::BraceRight) append_brace_layer(b.out.layers, box, false);
            if (sub != Sub::BraceLeft) append_brace_layer(b.out.layers, box, true);
            break;
        }
        case Sub::LinedDocument: {
            b.document();
            b.body();
            const float a = std::min(0.25f * w, b.inset);
            // The line ends on the wave by using the same sine as the bottom edge. With a at 0.25w
            // the sine is 1 and the line reaches down to h.
            b.layer().m(a, 0).l(a, 0.9f * h + 0.1f * h * std::sin(kTwoPi * a / w));
            break;
        }
        case Sub::TaggedDocument:
            b.document();
            b.body();
            // The start lies on the wave: at 0.8w its level is 0.9 + 0.1 * sin(1.6 pi) = 0.8048943
            // of the height. Changing the wave in document() means changing this number.
            b.layer().m(0.8f * w, 0.8048943f * h).l(w, 0.65f * h);
            break;
        case Sub::PaperTape: {
            Pen p = b.outline();
            p.m(0, 0.1f * h);
            // Both edges follow the same wave, the lower one reversed to keep the contour running
            // clockwise, so the tape is 0.8h high at any x.
            append_sine_wave(b.out.outline, false, b.o, w, 0.1f * h, 0.1f * h);
            p.l(w, 0.9f * h);
            append_sine_wave(b.out.outline, true, b.o, w, 0.9f * h, 0.1f * h);
            p.z();
            b.body();
            break;
        }
        case Sub::LinedProcess: {
            b.box_rect();
            b.body();
            const float a = std::min(0.25f * w, b.inset);
            b.layer().m(a, 0).l(a, h);
            break;
        }
        case Sub::DividedProcess:
            b.box_rect();
            b.body();
            b.layer().m(0, 0.2f * h).l(w, 0.2f * h);
            break;
        case Sub::InternalStorage: {
            b.box_rect();
            b.body();
            const float a = std::min(0.25f * w, b.inset);
            const float c = std::min(0.25f * h, b.inset);
            b.layer().m(a, 0).l(a, h).m(0, c).l(w, c);
            break;
        }
        case Sub::StackedProcesses:
            b.sheets(std::min(0.2f * w, b.inset), std::min(0.2f * h, b.inset), h, false);
            break;
        case Sub::TaggedProcess: {
            b.box_rect();
            b.body();
            // Equal steps along both sides make the fold a 45 degree line; the width caps it in
            // narrow boxes.
            const float t = std::min(w, 0.2f * h);
            b.layer().m(w - t, h).l(w, h - t);
            break;
        }
        case Sub::Delay: {
            // The right end is a half ellipse. A 100 x 40 box gives r = 20 and a true semicircle
            // around (80, 20); a box narrower than half its height uses its whole width.
            const float r = std::min(w, 0.5f * h);
            b.outline().m(0, 0).l(w - r, 0).arc(w - r, 0.5f * h, r, 0.5f * h, -kPi / 2, kPi).l(0, h).z();
            b.body();
            break;
        }
        case Sub::Display: {
            const float a = std::min(0.25f * w, 0.25f * h);
            // Limited to what the left point leaves over, so the arc never starts left of a. For
            // 100 x 40, a is 10 and r is 20.
            const float r = std::min(w - a, 0.5f * h);
            b.outline().m(a, 0).l(w - r, 0).arc(w - r, 0.5f * h, r, 0.5f * h, -kPi / 2, kPi).l(a, h).l(0, 0.5f * h).z();
            b.body();
            break;
        }
        case Sub::StoredData: {
            const float r = std::min(0.4f * w, 0.2f * h);
            // The right arc sweeps backwards and cuts into the shape, while the left one bulges
            // out by the same r, so both ends bend the same way.
            b.outline()
                .m(r, 0)
                .l(w, 0)
                .arc(w, 0.5f * h, r, 0.5f * h, -kPi / 2, -kPi)
                .l(r, h)
                .arc(r, 0.5f * h, r, 0.5f * h, kPi / 2, kPi)
                .z();
            b.body();
            break;
        }
        case Sub::DiskStorage:
            b.outline()
                .m(0, 0.12f * h)
                .arc(0.5f * w, 0.12f * h, 0.5f * w, 0.12f * h, kPi, kPi)
                .l(w, 0.88f * h)
                .arc(0.5f * w, 0.88f * h, 0.5f * w, 0.12f * h, 0, kPi)
                .z();
            b.body();
            // Negative sweeps run along the lower half of the ellipse, giving the front of the
            // rim; the second curve repeats it 0.1h further down.
            b.layer()
                .m(0, 0.12f * h)
                .arc(0.5f * w, 0.12f * h, 0.5f * w, 0.12f * h, kPi, -kPi)
                .m(0, 0.22f * h)
                .arc(0.5f * w, 0.22f * h, 0.5f * w, 0.12f * h, kPi, -kPi);
            break;
        default: break;
    }
}

void build_second_half(Builder& b, Sub sub) {
    const float w = b.w, h = b.h, u = b.u;
    // Shared depth of the points and notches in the four signal shapes. A 100 x 50 box gives
    // min(14, 20) = 14.
    const float notch = std::min(0.28f * h, 0.2f * w);
    switch (sub) {
        case Sub::FramedCircle:
            b.circle_outline();
            // The inner disc has half the outer radii and is filled in the Stroke role without
            // being stroked itself.
            b.layer(PathFillRole::Stroke, true, false)
                .m(0.75f * w, 0.5f * h)
                .arc(0.5f * w, 0.5f * h, 0.25f * w, 0.25f * h, 0, kTwoPi)
                .z();
            break;
        case Sub::CrossedCircle:
            b.circle_outline();
            // The ends sit on the ellipse at 45 degrees: (1 - cos 45) / 2 = 0.1464466, and
            // 0.8535534 is the rest to 1.
            b.layer()
                .m(0.1464466f * w, 0.1464466f * h)
                .l(0.8535534f * w, 0.8535534f * h)
                .m(0.1464466f * w, 0.8535534f * h)
                .l(0.8535534f * w, 0.1464466f * h);
            break;
        case Sub::Hourglass:
            // The contour crosses itself at the centre, which yields two triangles from one closed
            // path.
            b.outline().m(0, 0).l(w, 0).l(0, h).l(w, h).z();
            b.body();
            break;
        case Sub::LightningBolt:
            b.outline().m(w, 0).l(0, 0.55f * h).l(0.6f * w, 0.55f * h).l(0, h).l(w, 0.45f * h).l(0.4f * w, 0.45f * h).z();
            b.body();
            break;
        case Sub::Bang:
            // Some control points lie outside the box, but the curve does not: on the right,
            // 0.95w, 1.05w and 0.95w peak halfway at exactly w.
            b.outline()
                .m(0.15f * w, 0.1f * h)
                .q(0.2f * w, -0.02f * h, 0.325f * w, 0.05f * h)
                .q(0.4f * w, -0.04f * h, 0.5f * w, 0.05f * h)
                .q(0.6f * w, -0.04f * h, 0.675f * w, 0.05f * h)
                .q(0.8f * w, -0.02f * h, 0.85f * w, 0.1f * h)
                .q(1.05f * w, 0.1f * h, 0.95f * w, 0.33f * h)
                .q(1.05f * w, 0.5f * h, 0.95f * w, 0.67f * h)
                .q(1.05f * w, 0.9f * h, 0.85f * w, 0.9f * h)
                .q(0.8f * w, 1.02f * h, 0.675f * w, 0.95f * h)
                .q(0.6f * w, 1.04f * h, 0.5f * w, 0.95f * h)
                .q(0.4f * w, 1.04f * h, 0.325f * w, 0.95f * h)
                .q(0.2f * w, 1.02f * h, 0.15f * w, 0.9f * h)
                .q(-0.05f * w, 0.9f * h, 0.05f * w, 0.67f * h)
                .q(-0.05f * w, 0.5f * h, 0.05f * w, 0.33f * h)
                .q(-0.05f * w, 0.1f * h, 0.15f * w, 0.1f * h)
                .z();
            b.body();
            break;
        case Sub::Browser: {
            b.out.outline = rounded_rect_path(b.o, {w, h}, 12 * u);
            b.body();
            // Height of the title bar, at most half the box. The dots are centred in it and the
            // line below closes it off.
            const float s = std::min(0.5f * h, 18 * u);
            Pen dots = b.layer(PathFillRole::Stroke, true, false);
            for (const float cx : {12 * u, 21 * u, 30 * u}) {
                // The move goes to the arc's own start at angle 0, so no connecting line appears
                // between dots.
                dots.m(cx + 2.5f * u, s / 2).arc(cx, s / 2, 2.5f * u, 2.5f * u, 0, kTwoPi).z();
            }
            const float a = std::min(0.6f * w, 44 * u);
            // The address field keeps 12u free on the right. For w 200, s 18 and u 1 it starts at
            // (44, 4) and measures 144 x 10. The size is held at zero or above, because a small
            // box would make it negative.
            b.layer().path() = rounded_rect_path(b.o + glm::vec2(a, 4 * u),
                                                 {std::max(w - a - 12 * u, 0.0f), std::max(s - 8 * u, 0.0f)}, 3 * u);
            b.layer().m(0, s).l(w, s);
            break;
        }
        case Sub::Bucket: {
            // Capped at half the height so that the rim and the bottom curve, both r deep, do not
            // pass each other.
            const float r = std::min(0.5f * h, bucket_rim_depth(w, u));
            b.outline()
                .m(0, r)
                .arc(0.5f * w, r, 0.5f * w, r, kPi, kPi)
                .l(0.86f * w, h - r)
                .arc(0.5f * w, h - r, 0.36f * w, r, 0, kPi)
                .z();
            b.body();
            b.layer().m(w, r).arc(0.5f * w, r, 0.5f * w, r, 0, kPi);
            break;
        }
        case Sub::Console:
            b.out.outline = rounded_rect_path(b.o, {w, h}, 12 * u);
            b.body();
            // The prompt marks are sized by u alone and do not stretch with the box.
            b.layer().m(12 * u, 7 * u).l(17 * u, 11 * u).l(12 * u, 15 * u).m(20 * u, 15 * u).l(27 * u, 15 * u);
            break;
        case Sub::DataStore:
            b.box_rect();
            // The fill carries no stroke, as just the top and bottom lines of the next layer are
            // to be seen. separate_outline is set because the stroked lines differ from the
            // outline.
            b.body(false);
            b.layer().m(0, 0).l(w, 0).m(0, h).l(w, h);
            b.out.separate_outline = true;
            break;
        case Sub::Folder: {
            // Tab width is 0.38w but at least 28u, and never beyond the box: with u 1, widths 100,
            // 60 and 20 give 38, 28 and 20.
            const float a = std::min(std::max(28 * u, 0.38f * w), w);
            const float t = std::min(0.5f * h, folder_tab_height(h, u));
            b.outline().m(0, 0).l(a, 0).l(a, t).l(w, t).l(w, h).l(0, h).z();
            b.body();
            break;
        }
        case Sub::Person: {
            const PersonProportions pp = person_proportions(w, h, u);
            const float r = pp.head_radius, t = pp.body_top, c = pp.corner_radius;
            constexpr float kHalfChord = 0.6834471f;  // sqrt(1 - 0.73^2)
            b.outline()
                .m(0.5f * w - kHalfChord * r, t)
                .arc(0.5f * w, r, r, r, 2.3232708f, 4.7782369f)
                .l(w - c, t)
                .arc(w - c, t + c, c, c, -kPi / 2, kPi / 2)
                .l(w, h - c)
                .arc(w - c, h - c, c, c, 0, kPi / 2)
                .l(c, h)
                .arc(c, h - c, c, c, kPi / 2, kPi / 2)
                .l(0, t + c)
                .arc(c, t + c, c, c, kPi, kPi / 2)
                .z();
            b.body();
            // Supplies the missing chin arc; its sweep and the one in the outline add up to a full
            // turn.
            b.layer().m(0.5f * w + kHalfChord * r, t).arc(0.5f * w, r, r, r, 0.818322f, 1.5049487f);
            b.out.separate_outline = true;
            break;
        }
        case Sub::InputSignal:
            b.outline().m(0, 0).l(w, 0).l(w - notch, 0.5f * h).l(w, h).l(0, h).z();
            b.body();
            break;
        case Sub::OutputSignal:
            b.outline().m(0, 0).l(w - notch, 0).l(w, 0.5f * h).l(w - notch, h).l(0, h).z();
            b.body();
            break;
        case Sub::AcceptEvent:
            b.outline().m(0, 0).l(w, 0).l(w, h).l(0, h).l(notch, 0.5f * h).z();
            b.body();
            break;
        case Sub::ObjectSignal:
            b.outline().m(0, 0).l(w - notch, 0).l(w, 0.5f * h).l(w - notch, h).l(0, h).l(notch, 0.5f * h).z();
            b.body();
            break;
        case Sub::Continuous: {
            const float n = std::min(0.15f * h, 0.15f * w);
            b.outline().m(n, 0).l(0, 0.5f * h).l(n, h).l(w - n, h).l(w, 0.5f * h).l(w - n, 0).z();
            // Draws just the two pointed ends. The top and bottom edges belong to the outline but
            // are not in this layer, and detail is false, so it counts as a main layer.
            b.layer(PathFillRole::None, false).m(n, 0).l(0, 0.5f * h).l(n, h).m(w - n, 0).l(w, 0.5f * h).l(w - n, h);
            break;
        }
        case Sub::TimeEvent: {
            b.box_rect();
            // The hourglass sits at the left side, centred vertically, and shrinks with a box
            // smaller than 24u.
            const float s = std::min({24 * u, w, h});
            b.layer(PathFillRole::Fill, false)
                .m(0, 0.5f * h - s / 2)
                .l(s, 0.5f * h - s / 2)
                .l(0, 0.5f * h + s / 2)
                .l(s, 0.5f * h + s / 2)
                .z();
            break;
        }
        default: break;
    }
}

}  // namespace

// Appends one full sine period as four cubics, one for each quarter. It issues no move, so the
// path must already stand at the start: the left end, or the right end when reversed.
void append_sine_wave(ui2::VectorPathBuilder& path, bool reversed, glm::vec2 origin, float length, float base,
                      float amplitude) {
    const auto point = [&](float t) {
        return origin + glm::vec2(length * t, base + amplitude * std::sin(kTwoPi * t));
    };
    const auto tangent = [&](float t) { return glm::vec2(length, kTwoPi * amplitude * std::cos(kTwoPi * t)); };
    const float step = reversed ? -0.25f : 0.25f;
    for (int i = 0; i < 4; ++i) {
        const float t0 = reversed ? 1.0f - 0.25f * static_cast<float>(i) : 0.25f * static_cast<float>(i);
        const float t1 = t0 + step;
        // Control points lie a third of the step along the tangents, the usual Hermite to Bezier
        // conversion. For length 120, base 10 and amplitude 10, the first quarter goes from (0,
        // 10) to (30, 20) with controls near (10, 15.2) and (20, 20). The negative step of a
        // reversed wave flips the tangents by itself.
        path.cubic_to(point(t0) + tangent(t0) * (step / 3.0f), point(t1) - tangent(t1) * (step / 3.0f), point(t1));
    }
}

void append_brace_layer(std::vector<PathShape::Layer>& layers, const ui2::Rect& box, bool right_side) {
    layers.push_back(PathShape::Layer{{}, PathFillRole::None, false, true});
    const float w = box.width, h = box.height;
    // Depth of the brace. The 0.45w cap keeps two facing braces apart; a 100 x 60 box gives 12,
    // with the straight parts at 6 and the tip on the box side.
    const float d = std::min(0.45f * w, 0.2f * h);
    const glm::vec2 o{box.x, box.y};
    // Mirrors the x coordinate for the right brace, so one set of commands serves both sides.
    const auto at = [&](float a, float b) { return o + glm::vec2(right_side ? w - a : a, b); };
    // Taken after the push_back above, which could otherwise leave the reference dangling.
    ui2::VectorPathBuilder& p = layers.back().path;
    p.move_to(at(d, 0));
    p.cubic_to(at(d / 2, 0), at(d / 2, 0.05f * h), at(d / 2, 0.12f * h));
    p.line_to(at(d / 2, 0.38f * h));
    p.cubic_to(at(d / 2, 0.46f * h), at(d / 4, 0.5f * h), at(0, 0.5f * h));
    p.cubic_to(at(d / 4, 0.5f * h), at(d / 2, 0.54f * h), at(d / 2, 0.62f * h));
    p.line_to(at(d / 2, 0.88f * h));
    p.cubic_to(at(d / 2, 0.95f * h), at(d / 2, h), at(d, h));
}

ui2::VectorPathBuilder rounded_rect_path(glm::vec2 position, glm::vec2 size, float radius) {
    ui2::VectorPathBuilder path;
    Pen p(path, position);
    const float w = size.x, h = size.y;
    const float r = std::min(radius, std::min(w, h) / 2.0f);
    // Written as a negated test so that a NaN radius also ends up here, along with zero and
    // negative ones, and gives a plain rectangle.
    if (!(r > 0.0f)) {
        p.m(0, 0).l(w, 0).l(w, h).l(0, h).z();
        return path;
    }
    p.m(r, 0)
        .l(w - r, 0)
        .arc(w - r, r, r, r, -kPi / 2, kPi / 2)
        .l(w, h - r)
        .arc(w - r, h - r, r, r, 0, kPi / 2)
        .l(r, h)
        .arc(r, h - r, r, r, kPi / 2, kPi / 2)
        .l(0, r)
        .arc(r, r, r, r, kPi, kPi / 2)
        .z();
    return path;
}

float folder_tab_height(float height, float unit) noexcept {
    // Held between 8u and 14u: with unit 1, heights 50, 80 and 120 give 8, about 11 and 14.
    return std::min(14 * unit, std::max(8 * unit, 0.13793103f * height));
}

float bucket_rim_depth(float width, float unit) noexcept {
    // Held between 5u and 12u; a width of 100 with unit 1 gives 8.
    return std::min(12 * unit, std::max(5 * unit, 0.08f * width));
}

PersonProportions person_proportions(float w, float h, float u) noexcept {
    PersonProportions p;
    // Half the height is the last cap, so for a positive height the body starts at 0.865h at the
    // latest and keeps some room. For 100 x 120 with u 1 the radius is 23 and the body starts at
    // 39.79.
    p.head_radius = std::min({56 * u, std::max(16 * u, 0.23f * w), 0.5f * h});
    p.body_top = 1.73f * p.head_radius;
    // Two corners take at most 0.9 of the body height, so they cannot overlap. In the example
    // above, min(36.1, 17.7) gives 17.7. A body without height gets square corners when the width
    // is positive.
    p.corner_radius = h - p.body_top > 0.0f ? std::min(0.45f * (h - p.body_top), 0.177f * w)
                                            : std::min(0.0f, 0.177f * w);
    return p;
}

PathShape build_path_shape(const NodeShapeGeometry& shape) {
    PathShape out;
    Builder b{out, {shape.box.x, shape.box.y}, shape.box.width, shape.box.height, shape.scale, shape.inset};
    const auto code = static_cast<std::uint32_t>(shape.path);
    // The split relies on the numeric order of the enum. A new shape needs its case in the
    // function that covers its position, or the default branch returns an empty result, as does a
    // code past TimeEvent.
    if (code <= static_cast<std::uint32_t>(Sub::DiskStorage)) {
        build_first_half(b, shape.path);
    } else if (code <= static_cast<std::uint32_t>(Sub::TimeEvent)) {
        build_second_half(b, shape.path);
    }
    return out;
}

}  // namespace diagram::render
