/*
 * Collects drawing calls as SVG elements in text form and writes them out as one document. A
 * drawing method builds the text of its element and stores it with its z; nothing is ordered until
 * write_svg_document sorts, writes the shared definitions and then the elements. Layers are child
 * contexts that keep their own elements but share one Definitions object with their owner, so
 * gradients, icons and font usage are gathered in one place. Text carries its measured width,
 * which keeps the layout when a viewer uses another font. Painting has to be finished before the
 * document is written.
 */
#include "app/export/svg_render_context.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "app/bootstrap/icon_sources.hpp"
#include "app/export/svg_text.hpp"
#include "app/export/text_fitting.hpp"
#include "ui2/elements/text_placement.hpp"
#include "util/read_whole_file.hpp"
#include "util/text.hpp"

namespace app::export_utils {

namespace {

// The value is written as it is, so text from outside must go through xml_escape first.
std::string attr(std::string_view name, std::string_view value) {
    std::string out = " ";
    out += name;
    out += "=\"";
    out += value;
    out += '"';
    return out;
}

// The hot shapes are written into a buffer on the stack and appended to
// their element's text in one go.
template <std::size_t N>
char* put_text(char* p, const char (&text)[N]) {
    // Leaves out the terminating zero of the literal and returns the position after the last
    // character, so calls can be chained.
    return std::copy_n(text, N - 1, p);
}

// ' name="number"', in at most kNumSpace.
constexpr std::size_t kNumSpace = 20 + kSvgNumberMaxLength;

template <std::size_t N>
char* put_num(char* p, const char (&name)[N], float value) {
    // The buffers are sized from kNumSpace and not checked while writing, so a name that is too
    // long has to fail at compile time.
    static_assert(N + 4 <= 20, "a longer name needs more room");
    *p++ = ' ';
    p = put_text(p, name);
    *p++ = '=';
    *p++ = '"';
    p = write_svg_number(p, value);
    *p++ = '"';
    return p;
}

char* put_stroke(char* p, const glm::vec4& color, float thickness) {
    p = put_text(p, " stroke=\"");
    p = write_svg_color(p, color);
    *p++ = '"';
    return put_num(p, "stroke-width", thickness);
}

// The 12 covers the fixed characters around the colour, which number 10: nine in the opening and
// the closing quote.
constexpr std::size_t kStrokeSpace = 12 + kSvgColorMaxLength + kNumSpace;

template <std::size_t N>
void append_num(std::string& out, const char (&name)[N], float value) {
    char buffer[kNumSpace];
    out.append(buffer, put_num(buffer, name, value));
}

void append_rect(std::string& out, const ui2::Rect& r) {
    char buffer[4 * kNumSpace];
    char* p = put_num(buffer, "x", r.x);
    p = put_num(p, "y", r.y);
    p = put_num(p, "width", r.width);
    p = put_num(p, "height", r.height);
    out.append(buffer, p);
}

void append_stroke(std::string& out, const glm::vec4& color, float thickness) {
    char buffer[kStrokeSpace];
    out.append(buffer, put_stroke(buffer, color, thickness));
}

// The 8 covers "<line" and the closing "/>", 7 characters together; draw_line adds that ending to
// the same buffer.
constexpr std::size_t kLineSpace = 8 + 4 * kNumSpace + kStrokeSpace;

// The element's opening with its ends and stroke.
char* put_line(char* p, const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, float thickness) {
    // The element stays open, so that draw_line can close it at once and draw_dashed_line can add
    // its dashes first.
    p = put_text(p, "<line");
    p = put_num(p, "x1", from.x);
    p = put_num(p, "y1", from.y);
    p = put_num(p, "x2", to.x);
    p = put_num(p, "y2", to.y);
    return put_stroke(p, color, thickness);
}

template <std::size_t N>
std::string num(const char (&name)[N], float value) {
    std::string out;
    append_num(out, name, value);
    return out;
}

// Writes 0.5 as "0.500000" whatever the locale. The buffer has room for the largest float: 39
// digits, a point, six decimals and a sign.
std::string fixed6(float value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buffer, end.ptr);
}

std::string rect_attributes(const ui2::Rect& r) {
    std::string out;
    append_rect(out, r);
    return out;
}

std::string stroke_attributes(const glm::vec4& color, float thickness) {
    std::string out;
    append_stroke(out, color, thickness);
    return out;
}

// Dashes and gaps have the same length: a dash of 4 draws four units and skips four.
std::string dash_attribute(float dash) { return attr("stroke-dasharray", svg_number(dash) + " " + svg_number(dash)); }

// Rounds to whole percent, so 0.333 gives "33%".
std::string percent(float fraction) {
    return std::to_string(static_cast<long long>(std::lround(static_cast<double>(fraction) * 100.0))) + "%";
}

std::string gradient_stop(std::string_view offset, const glm::vec4& c) {
    // A channel that is not a number counts as 0, since clamp would let it through and rounding it
    // has no defined result. A value of 0.5 gives 127.5, rounded to 128.
    auto ch = [](float v) { return std::to_string(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f)); };
    return "<stop" + attr("offset", offset) + attr("stop-color", "rgb(" + ch(c.r) + "," + ch(c.g) + "," + ch(c.b) + ")") +
           attr("stop-opacity", fixed6(c.a)) + "/>";
}

// The flags choose the short arc in the clockwise direction, which suits the outline that
// rounded_rect_shape walks clockwise.
std::string arc_to(float radius, float x, float y) {
    return " A " + svg_number(radius) + " " + svg_number(radius) + " 0 0 1 " + svg_number(x) + " " + svg_number(y);
}

// The opening of a rectangle with one radius, or of a path with four.
std::string rounded_rect_shape(const ui2::Rect& r, const ui2::CornerRadii& radii) {
    // Four equal radii fit a plain rect element, where SVG itself limits a radius to half the
    // side. Different radii need the path below, which has to do this on its own.
    if (radii.top_left == radii.top_right && radii.top_left == radii.bottom_right &&
        radii.top_left == radii.bottom_left) {
        return "<rect" + rect_attributes(r) + num("rx", radii.top_left) + num("ry", radii.top_left);
    }
    // Half the shorter side, so that two corners cannot overlap: in a 40 x 20 rectangle a radius
    // of 15 becomes 10.
    const float limit = std::min(r.width, r.height) / 2;
    const float tl = std::min(radii.top_left, limit), tr = std::min(radii.top_right, limit);
    const float br = std::min(radii.bottom_right, limit), bl = std::min(radii.bottom_left, limit);
    // Starts to the right of the top left corner and goes round clockwise, a straight side and
    // then an arc each time. The element is left open for the caller to add its fill.
    std::string d = "M " + svg_number(r.x + tl) + " " + svg_number(r.y);
    d += " H " + svg_number(r.x + r.width - tr) + arc_to(tr, r.x + r.width, r.y + tr);
    d += " V " + svg_number(r.y + r.height - br) + arc_to(br, r.x + r.width - br, r.y + r.height);
    d += " H " + svg_number(r.x + bl) + arc_to(bl, r.x, r.y + r.height - bl);
    d += " V " + svg_number(r.y + tl) + arc_to(tl, r.x + tl, r.y);
    d += " Z";
    return "<path" + attr("d", d);
}

// Scales first and then moves, so the offset is in document units and is not scaled.
std::string path_point(const ui2::PathTransform& t, const glm::vec2& p) {
    return svg_number(p.x * t.scale + t.offset.x) + " " + svg_number(p.y * t.scale + t.offset.y);
}

std::string_view weight_value(ui2::text::FontWeight weight) {
    if (weight == ui2::text::FontWeight::SemiBold) return "600";
    if (weight == ui2::text::FontWeight::Bold) return "bold";
    return "normal";
}

// Horizontal anchor of a block: its x and the anchor name.
std::pair<float, std::string_view> anchor_of(const ui2::Rect& rect, ui2::TextAlign h_align) {
    // The x has to match the anchor's meaning. For a rectangle at 10 with width 100 it is 60 for
    // the middle, 110 for the end and 10 for the start.
    if (h_align == ui2::TextAlign::Centre) return {rect.x + rect.width / 2, "middle"};
    if (h_align == ui2::TextAlign::End) return {rect.x + rect.width, "end"};
    return {rect.x, "start"};
}

}  // namespace

// Keeps references to the measure and the fonts and a view of the specs, so these must outlive the
// context and its layers. It starts with definitions of its own; open_layer replaces them in a
// child. The regular face of the ui role stands in for invalid font handles.
SvgRenderContext::SvgRenderContext(ui2::IUITextMeasure& measure, ui2::text::IFontResolver& fonts,
                                   std::span<const ui2::text::FontSpec> specs, std::string icons_folder)
    : definitions_(std::make_shared<Definitions>()),
      measure_(measure),
      fonts_(fonts),
      specs_(specs),
      icons_folder_(std::move(icons_folder)),
      default_font_(fonts.resolve(ui2::text::FontRole::ui).regular) {}

void SvgRenderContext::fill_rect(const ui2::Rect& rect, const glm::vec4& color, int z) {
    std::string out = "<rect";
    append_rect(out, rect);
    out += fill_attributes(color);
    out += "/>";
    add(z, std::move(out));
}

// Leaves nothing in the SVG; images come in through add_image instead.
void SvgRenderContext::draw_textured_rect(ui2::TextureHandle, const ui2::Rect&, const glm::vec4&, const glm::vec4&,
                                          int) {}

// Builds the whole element in one stack buffer, so that a diagram with many lines costs one string
// per line.
void SvgRenderContext::draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                 float thickness) {
    char buffer[kLineSpace];
    char* end = put_line(buffer, from, to, color, thickness);
    end = put_text(end, "/>");
    add(z, std::string(buffer, end));
}

void SvgRenderContext::fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) {
    add(z, "<circle" + num("cx", centre.x) + num("cy", centre.y) + num("r", radius) + attr("fill", svg_color(color)) + "/>");
}

void SvgRenderContext::stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                                     float thickness) {
    add(z, "<circle" + num("cx", centre.x) + num("cy", centre.y) + num("r", radius) + attr("fill", "none") +
               stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                                             const glm::vec4& color, int z, float thickness) {
    const std::string d = "M " + svg_number(start.x) + " " + svg_number(start.y) + " Q " + svg_number(control.x) + " " +
                          svg_number(control.y) + " " + svg_number(end.x) + " " + svg_number(end.y);
    add(z, "<path" + attr("d", d) + attr("fill", "none") + stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::fill_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z,
                                         const ui2::CornerRadii& radii) {
    // A rect element has one radius for its four corners, so the largest is taken for all of them.
    const float r = radii.largest();
    add(z, "<rect" + rect_attributes(rect) + num("rx", r) + num("ry", r) + fill_attributes(color) + "/>");
}

void SvgRenderContext::stroke_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z,
                                           const ui2::CornerRadii& radii, float thickness) {
    const float r = radii.largest();
    add(z, "<rect" + rect_attributes(rect) + num("rx", r) + num("ry", r) + attr("fill", "none") +
               stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::draw_cubic_bezier(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2,
                                         const glm::vec2& p3, const glm::vec4& color, int z, float thickness) {
    auto pt = [](const glm::vec2& p) { return svg_number(p.x) + " " + svg_number(p.y); };
    const std::string d = "M " + pt(p0) + " C " + pt(c1) + " " + pt(c2) + " " + pt(p3);
    add(z, "<path" + attr("d", d) + attr("fill", "none") + stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                                     const glm::vec4& color, int z) {
    const glm::vec2 points[] = {a, b, c};
    fill_polygon(points, 3, color, z);
}

void SvgRenderContext::draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                        float dash_length, float thickness) {
    // The dashes are appended to a string, as kLineSpace has no room reserved for them.
    char buffer[kLineSpace];
    std::string out(buffer, put_line(buffer, from, to, color, thickness));
    out += dash_attribute(dash_length);
    out += "/>";
    add(z, std::move(out));
}

void SvgRenderContext::fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                    float radius_y) {
    add(z, "<ellipse" + num("cx", centre.x) + num("cy", centre.y) + num("rx", radius_x) + num("ry", radius_y) +
               attr("fill", svg_color(color)) + "/>");
}

void SvgRenderContext::stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                      float radius_y, float thickness) {
    add(z, "<ellipse" + num("cx", centre.x) + num("cy", centre.y) + num("rx", radius_x) + num("ry", radius_y) +
               attr("fill", "none") + stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::stroke_rect(const ui2::Rect& rect, const glm::vec4& color, int z, float thickness) {
    add(z, "<rect" + rect_attributes(rect) + attr("fill", "none") + stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::stroke_dashed_rect(const ui2::Rect& rect, const glm::vec4& color, int z, float dash_length,
                                          float thickness) {
    add(z, "<rect" + rect_attributes(rect) + attr("fill", "none") + stroke_attributes(color, thickness) +
               dash_attribute(dash_length) + "/>");
}

void SvgRenderContext::draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                                     float thickness) {
    add(z, "<polyline" + attr("points", svg_points(points, count)) + attr("fill", "none") +
               stroke_attributes(color, thickness) + "/>");
}

void SvgRenderContext::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) {
    std::string out = "<polygon points=\"";
    append_svg_points(out, points, count);
    out += "\" fill=\"";
    append_svg_color(out, color);
    out += "\"/>";
    add(z, std::move(out));
}

// Coordinates go through the transform, while the stroke width is written as given and dashes are
// scaled by their own factor. A path with neither visible fill nor visible stroke leaves no
// element.
void SvgRenderContext::draw_path(const ui2::VectorPath& path, const ui2::PathTransform& transform,
                                 const ui2::PathStyle& style, int z) {
    // Written this way round so that a scale that is not a number is refused along with zero and
    // negative ones.
    if (!(transform.scale > 0.0f)) return;
    const bool fill = style.fill_color.a > 0.0f;
    const bool stroke_visible = style.stroke_color.a > 0.0f;
    if (!fill && !stroke_visible) return;
    std::string d;
    using Verb = ui2::VectorPath::Verb;
    for (const ui2::VectorPath::Command& c : path.commands()) {
        switch (c.verb) {
            case Verb::MoveTo: d += "M" + path_point(transform, c.point); break;
            case Verb::LineTo: d += "L" + path_point(transform, c.point); break;
            case Verb::QuadTo: d += "Q" + path_point(transform, c.control1) + " " + path_point(transform, c.point); break;
            case Verb::CubicTo:
                d += "C" + path_point(transform, c.control1) + " " + path_point(transform, c.control2) + " " +
                     path_point(transform, c.point);
                break;
            case Verb::Close: d += "Z"; break;
        }
    }
    // With the even-odd rule an inner contour cuts a hole whichever way it runs, so the path's
    // author need not care about direction.
    std::string text = "<path" + attr("d", d) + attr("fill", fill ? svg_color(style.fill_color) : "none") +
                       attr("fill-rule", "evenodd");
    // A visible stroke colour with width 0 adds no stroke, but the element is still written.
    if (stroke_visible && style.stroke_width > 0.0f) {
        text += stroke_attributes(style.stroke_color, style.stroke_width) + attr("stroke-linecap", "round") +
                attr("stroke-linejoin", "round");
        if (!style.dashes.empty()) {
            std::string dashes;
            for (float dash : style.dashes) {
                if (!dashes.empty()) dashes += ' ';
                dashes += svg_number(dash * style.dash_scale);
            }
            text += attr("stroke-dasharray", dashes);
        }
    }
    add(z, text + "/>");
}

void SvgRenderContext::fill_linear_gradient_rect(const ui2::Rect& rect, const glm::vec4& start_color,
                                                 const glm::vec4& end_color, int z, const ui2::CornerRadii& radii,
                                                 const glm::vec2& start, const glm::vec2& end) {
    // Numbered by the shared list, so the id is unique across the root and its layers. The
    // document's prefix is put in front of it later, in the definition and in the reference alike.
    const std::string id = "gradient-" + std::to_string(definitions_->gradients.size());
    std::string def = "<linearGradient id=\"" + id + "\"" + attr("x1", percent(start.x)) + attr("y1", percent(start.y)) +
                      attr("x2", percent(end.x)) + attr("y2", percent(end.y)) + ">" + gradient_stop("0%", start_color) +
                      gradient_stop("100%", end_color) + "</linearGradient>";
    // 20 is the length of the opening up to and including the quote before the id, the place where
    // the prefix goes. It must change if that opening does.
    definitions_->gradients.push_back({0, std::move(def), 20, -1});
    // Ends right after the hash sign, so its length is the insertion point of the reference. With
    // a prefix, "gradient-0" is then written in both places as the prefix followed by
    // "gradient-0".
    const std::string opening = rounded_rect_shape(rect, radii) + " fill=\"url(#";
    elements_.push_back({z, opening + id + ")\"/>", static_cast<std::int64_t>(opening.size()), -1});
}

// Text methods take their font from here, so that measuring and the written font size agree and an
// invalid handle falls back to the default font.
ui2::text::SizedFont SvgRenderContext::text_style(ui2::FontHandle font, int size) const {
    return ui2::text::make_sized_font(font.valid() ? font : default_font_, size, 1.2f);
}

// Goes back from a font handle to the role and style it was loaded for. It searches the ui family
// before the monospace one, and each family in slot order, so a handle used in several slots
// counts as the first of them.
SvgRenderContext::FontFace SvgRenderContext::font_face(ui2::FontHandle font) {
    if (!font.valid()) font = default_font_;
    using ui2::text::FontFamily;
    struct Slot {
        ui2::FontHandle FontFamily::*member;
        ui2::text::FaceStyle style;
    };
    static constexpr Slot kSlots[] = {
        {&FontFamily::regular, {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Upright}},
        {&FontFamily::semibold, {ui2::text::FontWeight::SemiBold, ui2::text::FontSlant::Upright}},
        {&FontFamily::bold, {ui2::text::FontWeight::Bold, ui2::text::FontSlant::Upright}},
        {&FontFamily::italic, {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Italic}},
        {&FontFamily::bold_italic, {ui2::text::FontWeight::Bold, ui2::text::FontSlant::Italic}}};
    for (ui2::text::FontRole role : {ui2::text::FontRole::ui, ui2::text::FontRole::monospace}) {
        const FontFamily& family = fonts_.resolve(role);
        for (const Slot& slot : kSlots) {
            if (family.*slot.member != font) continue;
            const ui2::text::FontSpec* spec = ui2::text::find_spec_by_role(specs_, role);
            if (spec == nullptr) return {nullptr, slot.style};
            // A style may be served by the file of another face. The style returned is that of the
            // face which owns the file, so the SVG names the face really used: if bold italic
            // falls back to the bold file, the answer is bold.
            const std::string_view file = ui2::text::find_face_file(*spec, slot.style).file;
            for (const ui2::text::FontSpecFace& face : spec->faces) {
                if (face.file == file) return {spec, {face.weight, face.italic}};
            }
            return {spec, slot.style};
        }
    }
    // An unknown handle is treated as the ui font in its default style.
    return {ui2::text::find_spec_by_role(specs_, ui2::text::FontRole::ui), {}};
}

std::string SvgRenderContext::font_attributes(ui2::FontHandle font, int size) {
    const FontFace face = font_face(font);
    // Without a spec there is no family list to write, so the viewer's own sans-serif is asked
    // for.
    std::string out = attr("font-family", face.spec ? ui2::text::css_family_list(*face.spec) : "sans-serif");
    if (face.style.weight != ui2::text::FontWeight::Regular) {
        out += attr("font-weight", weight_value(face.style.weight));
    }
    if (face.style.italic != ui2::text::FontSlant::Upright) out += attr("font-style", "italic");
    out += attr("font-size", std::to_string(text_style(font, size).quantised_px));
    if (face.spec != nullptr && face.spec->reserved == 0) out += attr("font-kerning", "none");
    return out;
}

// The font CSS of the document is built from this record, so a method that writes text has to note
// it with the font it uses. Text in a face without a spec is left out.
void SvgRenderContext::note_text(ui2::FontHandle font, std::string_view text) {
    const FontFace face = font_face(font);
    if (face.spec != nullptr) note_font_text(definitions_->font_usage, *face.spec, face.style, text);
}

void SvgRenderContext::draw_text(ui2::FontHandle font, int size, std::string_view text, const glm::vec2& position,
                                 const glm::vec4& color, int z) {
    // The measured width is written as textLength, and the viewer stretches or squeezes the text
    // to it. The diagram was laid out with this width, so boxes still fit when the viewer has
    // another font.
    const float width = measure_.measure(text_style(font, size), text, {}).first;
    note_text(font, text);
    std::string out = "<text" + num("x", position.x) + num("y", position.y) + font_attributes(font, size) +
                      attr("fill", svg_color(color)) + attr("text-anchor", "start") + attr("dominant-baseline", "auto");
    // Without this, a viewer would drop leading blanks and merge runs of them.
    if (needs_space_preserve(text)) out += attr("xml:space", "preserve");
    out += num("textLength", width) + attr("lengthAdjust", "spacingAndGlyphs") + ">" + xml_escape(text) + "</text>";
    add(z, std::move(out));
}

// Writes the lines as they come, without wrapping or trimming; draw_text_in_rect does that
// beforehand. One text element holds a tspan per line.
void SvgRenderContext::draw_text_block(ui2::FontHandle font, int size, std::span<const std::string> lines,
                                       const ui2::Rect& rect, const ui2::TextLineBox& line_box, ui2::TextAlign h_align,
                                       ui2::TextAlign v_align, const glm::vec4& color, int z) {
    if (lines.empty()) return;
    const auto [x, anchor] = anchor_of(rect, h_align);
    const float y = ui2::aligned_baseline(line_box, static_cast<int>(lines.size()), v_align, rect.y, rect.height);
    // Set on the whole element as soon as one line needs it.
    const bool preserve = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return needs_space_preserve(l); });
    std::string out = "<text" + num("x", x) + num("y", y) + font_attributes(font, size) + attr("fill", svg_color(color)) +
                      attr("text-anchor", anchor) + attr("dominant-baseline", "auto");
    if (preserve) out += attr("xml:space", "preserve");
    out += ">";
    const ui2::text::SizedFont style = text_style(font, size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = measure_.measure(style, lines[i], {}).first;
        note_text(font, lines[i]);
        // Every line repeats x, as it would otherwise start where the line before it ended.
        out += "<tspan" + num("x", x);
        // The first line sits on the y of the text element and the others move down from their
        // predecessor: y = 100 and an advance of 18 give baselines at 100, 118 and 136.
        if (i > 0) out += num("dy", line_box.line_advance);
        out += num("textLength", width) + attr("lengthAdjust", "spacingAndGlyphs") + ">" + xml_escape(lines[i]) + "</tspan>";
    }
    add(z, out + "</text>");
}

void SvgRenderContext::draw_text_in_rect(ui2::FontHandle font, int size, std::string_view text, const ui2::Rect& rect,
                                         ui2::TextAlign h_align, ui2::TextAlign v_align, const glm::vec4& color, int z) {
    if (text.empty()) return;
    const ui2::text::SizedFont style = text_style(font, size);
    const ui2::TextLineBox box = ui2::text_line_box(measure_.font_metrics(style), 1.2f);
    std::vector<std::string> lines = wrap_text_lines(measure_, style, text, rect.width);
    if (lines.empty()) return;
    // Lines are cut to the height just for text aligned to the top; centred and bottom text keeps
    // its lines and may stick out of the rectangle.
    if (v_align == ui2::TextAlign::Start) fit_lines_to_height(lines, {box.line_height, box.line_advance}, rect.height);
    draw_text_block(font, size, lines, rect, box, h_align, v_align, color, z);
}

// Picks by priority: the span's own font, then the family's face for the span's style, then the
// base font. A style without a usable face ends at the base font.
ui2::FontHandle styled_run_font(ui2::FontHandle base, const ui2::text::FontFamily& family,
                                const ui2::text::RichTextSpan* span) {
    if (span == nullptr) return base;
    if (span->font) return *span->font;
    if (span->font_style && family.regular.valid()) {
        const ui2::FontHandle face = ui2::text::family_face(family, *span->font_style);
        if (face.valid()) return face;
    }
    return base;
}

// Cuts a line into the longest pieces covered by the same span or by none. For a line of 6 bytes
// and a span over [2, 4) the runs are [0, 2), [2, 4) and [4, 6). Together they cover the line
// without gaps, which the later placing by widths depends on.
std::vector<StyledRun> split_styled_runs(ui2::IUITextMeasure& measure, ui2::FontHandle base,
                                         const ui2::text::FontFamily& family, int size, std::size_t line_offset,
                                         std::string_view line, std::span<const ui2::text::RichTextSpan> spans) {
    const auto covering = [&](std::size_t at) -> const ui2::text::RichTextSpan* {
        // Spans count bytes from the start of the whole text, while the loop counts from the start
        // of the line.
        const auto offset = static_cast<long long>(line_offset + at);
        for (const ui2::text::RichTextSpan& span : spans) {
            // Where spans overlap, the first in the list wins.
            if (span.start <= offset && offset < span.end) return &span;
        }
        return nullptr;
    };
    std::vector<StyledRun> runs;
    for (std::size_t i = 0; i < line.size();) {
        const ui2::text::RichTextSpan* span = covering(i);
        std::size_t end = i + 1;
        while (end < line.size() && covering(end) == span) ++end;
        StyledRun run{i, end, span, styled_run_font(base, family, span), size, 0};
        // Has to come before measuring, because the width depends on the run's own size.
        if (span != nullptr && span->size_px) run.size = *span->size_px;
        run.width = measure.measure(ui2::text::make_sized_font(run.font, run.size, 1.2f), line.substr(i, end - i), {}).first;
        runs.push_back(run);
        i = end;
    }
    return runs;
}

void SvgRenderContext::draw_styled_text(ui2::FontHandle font, const ui2::text::FontFamily& family, int size,
                                        std::string_view text, const ui2::text::RichTextSpan* spans,
                                        std::size_t span_count, const ui2::Rect& rect, ui2::TextAlign h_align,
                                        ui2::TextAlign v_align, const glm::vec4& color, int z) {
    // Text without spans takes the plain route, which wraps to the rectangle. Text with spans
    // breaks at line feeds only.
    if (spans == nullptr || span_count == 0) {
        draw_text_in_rect(font, size, text, rect, h_align, v_align, color, z);
        return;
    }
    if (text.empty()) return;
    if (!font.valid()) font = default_font_;
    const std::span<const ui2::text::RichTextSpan> span_list(spans, span_count);
    const auto [x, anchor] = anchor_of(rect, h_align);
    const ui2::TextLineBox box = ui2::text_line_box(measure_.font_metrics(text_style(font, size)), 1.2f);
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    float baseline = ui2::aligned_baseline(box, static_cast<int>(breaks) + 1, v_align, rect.y, rect.height);
    // A single line at the top may hold a run larger than the base size, which would stick out
    // above the rectangle. With a base ascent of 12 and a largest one of 20 the baseline moves
    // down by 8.
    if (v_align == ui2::TextAlign::Start && breaks == 0) {
        float largest = box.ascent;
        for (const ui2::text::RichTextSpan& span : span_list) {
            if (!span.size_px) continue;
            largest = std::max(largest, ui2::text_line_box(measure_.font_metrics(text_style(font, *span.size_px)), 1.2f).ascent);
        }
        baseline += largest - box.ascent;
    }
    for (std::size_t start = 0; start < text.size();) {
        // At the last line find returns npos, which min turns into the text's size; start then
        // becomes size + 1 and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // An empty line writes no element, but the baseline still moves on below.
        if (end > start)
            write_styled_line(font, family, size, text.substr(start, end - start), start, x, baseline, span_list, anchor,
                              color, z);
        baseline += box.line_advance;
        start = end + 1;
    }
}

void SvgRenderContext::write_styled_line(ui2::FontHandle font, const ui2::text::FontFamily& family, int size,
                                         std::string_view line, std::size_t line_offset, float x, float baseline,
                                         std::span<const ui2::text::RichTextSpan> spans, std::string_view anchor,
                                         const glm::vec4& color, int z) {
    std::string out = "<text" + num("x", x) + num("y", baseline) + font_attributes(font, size) +
                      attr("fill", svg_color(color)) + attr("text-anchor", anchor) + attr("dominant-baseline", "auto") +
                      attr("xml:space", "preserve") + ">";
    const std::vector<StyledRun> runs = split_styled_runs(measure_, font, family, size, line_offset, line, spans);
    // Called before the text is added: elements of equal z keep their order when sorted, so
    // decorations end up beneath the letters.
    draw_span_backgrounds(runs, font, size, anchor, x, baseline, color, z);
    // The text element carries the base font's attributes, so a run writes only what differs from
    // them.
    const FontFace base = font_face(font);
    int previous_shift = 0;
    for (const StyledRun& run : runs) {
        const std::string_view piece = line.substr(run.start, std::min(run.end, line.size()) - run.start);
        note_text(run.font, piece);
        out += "<tspan";
        const int shift = run.span != nullptr ? run.span->baseline_offset : 0;
        if (const ui2::text::RichTextSpan* span = run.span) {
            const FontFace face = font_face(run.font);
            if (face.style.weight != base.style.weight) out += attr("font-weight", weight_value(face.style.weight));
            if (face.style.italic != base.style.italic) {
                out += attr("font-style", face.style.italic == ui2::text::FontSlant::Italic ? "italic" : "normal");
            }
            // Plain decorations are left to the viewer. A wavy line or one with its own colour is
            // drawn by draw_text_decorations, so this condition has to stay the opposite of the
            // one in draw_span_backgrounds, or a line would appear twice or not at all.
            if ((span->underline || span->strikethrough) && !span->wavy_underline && !span->decoration_color) {
                out += attr("text-decoration", span->underline && span->strikethrough ? "underline line-through"
                                               : span->strikethrough                  ? "line-through"
                                                                                      : "underline");
            }
            if (face.spec != nullptr && face.spec != base.spec)
                out += attr("font-family", ui2::text::css_family_list(*face.spec));
            if (span->color) out += attr("fill", svg_color(*span->color));
            if (span->size_px) out += attr("font-size", std::to_string(text_style(run.font, *span->size_px).quantised_px));
        }
        // dy moves the rest of the text as well, so just the change is written, and going back
        // needs a move of its own. Offsets 0, -5, 0 give no dy, then -5, then 5.
        if (shift != previous_shift) {
            // Widened first, because the difference of two ints may not fit into an int.
            out += attr("dy", std::to_string(static_cast<long long>(shift) - previous_shift));
            previous_shift = shift;
        }
        out += num("textLength", run.width) + attr("lengthAdjust", "spacingAndGlyphs") + ">" + xml_escape(piece) +
               "</tspan>";
    }
    add(z, out + "</text>");
}

// Lays the runs out again by their measured widths, since SVG text has no background of its own.
// Returns early when no run has a background or a decoration that must be drawn as lines.
void SvgRenderContext::draw_span_backgrounds(const std::vector<StyledRun>& runs, ui2::FontHandle font, int size,
                                             std::string_view anchor, float x, float baseline, const glm::vec4& color,
                                             int z) {
    const auto decorated = [](const ui2::text::RichTextSpan& span) {
        return span.wavy_underline || ((span.underline || span.strikethrough) && span.decoration_color);
    };
    const bool needed = std::any_of(runs.begin(), runs.end(), [&](const StyledRun& run) {
        return run.span != nullptr && (run.span->background || decorated(*run.span));
    });
    if (!needed) return;
    float total = 0;
    for (const StyledRun& run : runs) total += run.width;
    float left = anchor == "middle" ? x - total / 2 : anchor == "end" ? x - total : x;
    const ui2::TextLineBox box = ui2::text_line_box(measure_.font_metrics(text_style(font, size)), 1.2f);
    const float top = baseline - box.ascent;
    for (const StyledRun& run : runs) {
        if (const ui2::text::RichTextSpan* span = run.span) {
            if (span->background) {
                // One z lower, so that the rectangle lies behind the text it belongs to.
                elements_.push_back({z - 1,
                                     "<rect" + num("x", left) + num("y", top) + num("width", run.width) +
                                         num("height", box.line_advance) + fill_attributes(*span->background) + "/>",
                                     -1, -1});
            }
            if (decorated(*span)) {
                draw_text_decorations(*span, span->size_px.value_or(size), color, z, left, run.width,
                                      baseline + static_cast<float>(span->baseline_offset));
            }
        }
        // Moves on for runs without a span too, otherwise later rectangles would slide to the
        // left.
        left += run.width;
    }
}

void SvgRenderContext::draw_text_decorations(const ui2::text::RichTextSpan& span, int size, const glm::vec4& color,
                                             int z, float left, float width, float baseline) {
    // Also refuses a width that is not a number.
    if (!(width > 0)) return;
    // One unit of thickness for 14 units of size, rounded and at least 1: size 14 gives 1, size 20
    // still 1 and size 28 gives 2.
    const float scaled = std::round(static_cast<float>(size) * (1.0f / 14.0f));
    const float thickness = scaled > 1 ? scaled : 1.0f;
    const float half = thickness / 2;
    // The decoration's own colour comes first, then the span's text colour, then the colour of the
    // whole text.
    const glm::vec4 line_color = span.decoration_color.value_or(span.color.value_or(color));
    // Half the thickness is added because a stroke is centred on its line. Size 20 gives 3 + 0.5,
    // so the line runs 3.5 below the baseline; the strikethrough below comes to 5.5 above it.
    const float underline_y = baseline + std::round(static_cast<float>(size) * 0.15f) + half;
    if (span.underline) draw_line({left, underline_y}, {left + width, underline_y}, line_color, z, thickness);
    if (span.strikethrough) {
        const float y = baseline - std::round(static_cast<float>(size) * 0.3f) + half;
        draw_line({left, y}, {left + width, y}, line_color, z, thickness);
    }
    if (span.wavy_underline) {
        // The lower limits keep the wave visible in small text. Size 20 gives a wave 6 long and 2
        // high to each side; size 8 is raised to 3 and 1.
        const float wavelength = std::max(static_cast<float>(size) * 0.3f, 3.0f);
        const float amplitude = std::max(static_cast<float>(size) * 0.1f, 1.0f);
        std::vector<glm::vec2> points;
        // One point per unit, the last at the whole number at or below the width: a width of 10.7
        // gives 11 points, from 0 to 10.
        for (int offset = 0; static_cast<float>(offset) <= width; ++offset) {
            const float o = static_cast<float>(offset);
            points.push_back({left + o, underline_y + std::sin(2.0f * 3.14159265f * o / wavelength) * amplitude});
        }
        draw_polyline(points.data(), points.size(), line_color, z, thickness);
    }
}

const ui2::text::FontFamily& SvgRenderContext::resolve_font_role(uint8_t role) {
    return fonts_.resolve(static_cast<ui2::text::FontRole>(role));
}

ui2::TextLayoutSummary SvgRenderContext::layout_text(ui2::FontHandle font, int size, std::string_view text) {
    const ui2::text::SizedFont style = text_style(font, size);
    ui2::TextLayoutSummary out;
    out.width = measure_.measure(style, text, {}).first;
    // Counts line feeds and does not wrap; an empty text still has one line.
    out.line_count = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const ui2::text::FontMetrics m = measure_.font_metrics(style);
    // The line spacing applies between lines, not after the last. With line height 20, ascender 15
    // and descender 5, three lines take 2 * 24 + 20 = 68.
    out.height = static_cast<float>(out.line_count - 1) * 1.2f * m.line_height + m.ascender + m.descender;
    return out;
}

// Defines an icon as a symbol at its first use and afterwards just refers to it, also from other
// layers, as the definitions are shared. An icon that cannot be found or parsed draws nothing and
// is looked up again next time.
void SvgRenderContext::draw_icon(std::string_view name, const ui2::Rect& rect, const glm::vec4& color, int z) {
    const std::string escaped = xml_escape(name);
    if (!definitions_->icons.contains(name)) {
        // Names come from documents: only plain names reach the icons folder.
        std::string source(app::icons::symbol_svg(name));
        if (source.empty()) {
            const std::string path = icon_file_path(icons_folder_, name);
            if (path.empty()) return;
            source = std::move(util::read_whole_file(path).bytes);
        }
        const std::size_t open = source.find("<svg");
        // Without an "<svg" the missing position is passed on, so the one test below covers a
        // missing start, a missing tag end and a closing tag in the wrong place.
        const std::size_t tag_end = open == std::string::npos ? open : source.find('>', open);
        const std::size_t close = source.rfind("</svg>");
        if (source.empty() || tag_end == std::string::npos || close == std::string::npos || close < tag_end) return;
        std::string attributes = source.substr(open + 4, tag_end - open - 4);
        // The slash of a self-closing tag is not an attribute and must not end up in the symbol's
        // opening.
        if (!attributes.empty() && attributes.back() == '/') attributes.pop_back();
        // The size comes from the rectangle on the use element, so the icon's own width and height
        // have to go.
        remove_attribute(attributes, "width");
        remove_attribute(attributes, "height");
        // The symbol then takes the colour attribute of the use element, so one definition serves
        // icons of different colours.
        use_current_color(attributes);
        std::string content = source.substr(tag_end + 1, close - tag_end - 1);
        // Emoji keep the colours of their drawing.
        if (!name.starts_with("emoji-")) use_current_color(content);
        definitions_->symbols.push_back("<symbol id=\"icon-" + escaped + "\"" + attributes + ">" + content + "</symbol>");
        definitions_->icons.emplace(name);
    }
    // The name is escaped in the symbol's id and in the reference alike, otherwise the two would
    // not match.
    const std::string ref = "#icon-" + escaped;
    add(z, "<use" + attr("href", ref) + attr("xlink:href", ref) + rect_attributes(rect) + attr("color", svg_color(color)) + "/>");
}

// Adds a clickable area and nothing visible. An address that does not normalise, or an area
// without width or height, gives no element.
void SvgRenderContext::add_link(std::string_view url, const ui2::Rect& area, int z) {
    const std::optional<std::string> link = util::normalize_external_link(url);
    if (!link || !(area.width > 0.0f) || !(area.height > 0.0f)) return;
    definitions_->xlink = true;
    const std::string escaped = xml_escape(*link);
    // The fill is "transparent" and not "none", because a shape without fill does not react to the
    // pointer.
    add(z, "<a" + attr("href", escaped) + attr("xlink:href", escaped) + "><rect" + rect_attributes(area) +
               attr("fill", "transparent") + "/></a>");
}

// Returns a child context whose elements are written inside a group with this opacity. A parent of
// another kind is replaced by this context. The owner keeps the child, so the pointer is valid as
// long as the owner lives.
ui2::IUIRenderContext* SvgRenderContext::open_layer(ui2::IUIRenderContext* parent, std::int32_t z, float opacity) {
    auto* owner = dynamic_cast<SvgRenderContext*>(parent);
    if (owner == nullptr) owner = this;
    auto child = std::make_unique<SvgRenderContext>(measure_, fonts_, specs_, icons_folder_);
    // Shared, not copied: gradient numbers go on counting and an icon is defined once for the
    // whole document.
    child->definitions_ = definitions_;
    // The group is only opened here; write_elements closes it after the child's elements. The
    // index is the list's size before the child is added, which is the child's position.
    owner->elements_.push_back({z, "<g opacity=\"" + fixed6(opacity) + "\">", -1,
                                static_cast<std::int64_t>(owner->child_layers_.size())});
    owner->child_layers_.push_back(std::move(child));
    return owner->child_layers_.back().get();
}

void SvgRenderContext::add_image(std::string_view reference, const ui2::Rect& rect, int z) {
    // Tells write_svg_document to declare the xlink namespace, without which the attribute below
    // would make the document invalid XML.
    definitions_->xlink = true;
    add(z, "<image" + rect_attributes(rect) + attr("preserveAspectRatio", "xMidYMid meet") +
               attr("xlink:href", xml_escape(reference)) + "/>");
}

// Orders by z and puts plain elements before layers of the same z. A layer at 1, a rectangle at 1
// and a line at 0 become line, rectangle, layer. Otherwise the order of drawing is kept.
void SvgRenderContext::sort_elements() {
    const auto before = [](const Element& a, const Element& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.child_layer == -1 && b.child_layer != -1;
    };
    // Drawing often happens in z order already, and then nothing is moved.
    if (!std::is_sorted(elements_.begin(), elements_.end(), before)) {
        // Sorting element numbers moves each element's text once.
        std::vector<std::uint32_t> order(elements_.size());
        std::iota(order.begin(), order.end(), 0U);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return before(elements_[a], elements_[b]); });
        std::vector<Element> sorted;
        sorted.reserve(elements_.size());
        for (const std::uint32_t i : order) sorted.push_back(std::move(elements_[i]));
        elements_ = std::move(sorted);
    }
    // A layer sorts its own elements, so z inside it counts within the group and cannot lift a
    // shape above elements outside.
    for (auto& child : child_layers_) child->sort_elements();
}

// Expects sort_elements to have run, as it writes in the stored order. The prefix goes into
// elements with an insertion point; -1 means the text is written unchanged.
void SvgRenderContext::write_elements(std::string& out, std::string_view id_prefix) const {
    for (const Element& e : elements_) {
        if (e.insertion_point < 0 || static_cast<std::size_t>(e.insertion_point) > e.text.size()) {
            out += e.text;
        } else {
            const auto at = static_cast<std::size_t>(e.insertion_point);
            out.append(e.text, 0, at);
            out += id_prefix;
            out.append(e.text, at);
        }
        out += '\n';
        if (e.child_layer >= 0 && static_cast<std::size_t>(e.child_layer) < child_layers_.size()) {
            // The layer comes right after its group's opening tag, and the recursion lets layers
            // nest to any depth.
            child_layers_[static_cast<std::size_t>(e.child_layer)]->write_elements(out, id_prefix);
            out += "</g>\n";
        }
    }
}

// Reorders the elements of root, so it is not a mere read of it. Definitions go before the
// elements that refer to them.
std::string write_svg_document(SvgRenderContext& root, float width, float height) {
    root.sort_elements();
    const SvgRenderContext::Definitions& defs = root.definitions();
    const std::string css = build_embedded_font_css(defs.font_usage);
    // An estimate to save reallocations. Text inside layers is not counted; the string just grows
    // if it needs more.
    std::size_t capacity = css.size() + 256;
    for (const auto& e : root.elements()) capacity += e.text.size() + 1;
    for (const auto& s : defs.symbols) capacity += s.size() + 1;
    for (const auto& g : defs.gradients) capacity += g.text.size() + 1;
    std::string out;
    out.reserve(capacity);

    out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    // Icons use xlink:href without setting the flag, so the presence of symbols is checked as
    // well.
    if (!defs.symbols.empty() || defs.xlink) out += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    out += " viewBox=\"0 0 " + svg_number(width) + " " + svg_number(height) + "\"";
    out += " width=\"" + svg_number(width) + "\" height=\"" + svg_number(height) + "\">\n";

    // Gradient ids start at 0 in each document, so two of them placed in one page would clash. The
    // prefix comes from the content and not from a counter or the clock, so the same drawing gives
    // the same text each time. Documents without gradients do not need it.
    std::string prefix;
    if (!defs.gradients.empty()) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        auto feed = [&hash](const std::string& text) {
            for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
        };
        for (const auto& e : root.elements()) feed(e.text);
        for (const auto& g : defs.gradients) feed(g.text);
        static constexpr char kHex[] = "0123456789abcdef";
        // Begins with a letter, as an XML id may not begin with a digit.
        prefix = "d";
        // Takes the low 32 bits as eight hex digits, highest first: 0x2a gives "d0000002a-".
        for (int shift = 28; shift >= 0; shift -= 4) prefix += kHex[(hash >> shift) & 0xF];
        prefix += '-';
    }
    if (!css.empty() || !defs.symbols.empty() || !defs.gradients.empty()) {
        out += "<defs>\n";
        if (!css.empty()) out += "<style>\n" + css + "</style>\n";
        for (const auto& s : defs.symbols) out += s + "\n";
        for (const auto& g : defs.gradients) {
            // Splits the text at the insertion point, so that the id matches the reference which
            // write_elements prefixes in the same way.
            out.append(g.text, 0, static_cast<std::size_t>(g.insertion_point));
            out += prefix;
            out.append(g.text, static_cast<std::size_t>(g.insertion_point));
            out += '\n';
        }
        out += "</defs>\n";
    }
    root.write_elements(out, prefix);
    out += "</svg>\n";
    return out;
}

}  // namespace app::export_utils
