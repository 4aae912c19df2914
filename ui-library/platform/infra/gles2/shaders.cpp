// Built-in GLSL ES 3.00 programs of the render backend. Logical coordinates
// have y down; u_screen is the logical size.

#include "ui2/infra/gles2/gl_support.hpp"

namespace ui2::infra::gles2 {

namespace {

// Maps logical pixels to clip space: x runs from -1 at the left to 1 at the right, and y is
// flipped so that 0 lands at the top. With u_screen at 800 by 600, the point (400, 150) becomes
// (0.0, 0.5). Both parts of u_screen must be non-zero, since they are divisors. Depth is a
// constant 0, so overlap follows from the order of the draw calls. The version directive sits
// directly after the opening parenthesis because GLSL ES 3.00 wants it on the first line of the
// source; a line break before it would break compilation.
constexpr const char* kSolidVertex = R"(#version 300 es
in vec2 a_pos;
in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Writes the interpolated vertex colour as it arrives, without multiplying rgb by alpha, so the
// blend state has to expect straight alpha. The precision statement is required: fragment shaders
// in GLSL ES have no default precision for float. The name and type of v_color must match the
// output of kSolidVertex, or the program does not link.
constexpr const char* kSolidFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

// Uses the same position mapping as kSolidVertex and hands the texture coordinate on unclamped,
// because its sign carries meaning in the fragment stage. A solid sprite needs a negative u on all
// its corners: with -1 on one side and 1 on the other, interpolation would switch from plain
// colour to texture halfway across. For textured sprites the colour is a tint multiplied into the
// texel, so (1, 1, 1, 1) leaves the image unchanged and (1, 1, 1, 0.5) halves its alpha.
constexpr const char* kTexturedVertex = R"(#version 300 es
in vec2 a_pos;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// A negative u marks a solid sprite.
constexpr const char* kTexturedFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
    fragColor = v_uv.x < 0.0 ? v_color : texture(u_tex, v_uv) * v_color;
}
)";

// Builds each corner from a shared quad and values for one sprite: a_transform holds the offset in
// xy and the size in zw. For (10, 20, 100, 50), the quad position (0.5, 0.5) lands at (60, 45).
// Whether xy means a corner or the centre therefore depends on the range of a_quad_pos. Texture
// coordinates work the same way: a_uv_rect of (0.25, 0.5, 0.25, 0.25) takes quad uv (1, 1) to
// (0.5, 0.75). A rectangle of (-1, 0, 0, 0) keeps u at -1 over the whole quad, which selects plain
// colour.
constexpr const char* kInstancedVertex = R"(#version 300 es
in vec2 a_quad_pos;
in vec2 a_quad_uv;
in vec4 a_transform;
in vec4 a_uv_rect;
in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec2 world = vec2(a_transform.x + a_quad_pos.x * a_transform.z, a_transform.y + a_quad_pos.y * a_transform.w);
    v_uv = a_uv_rect.xy + a_quad_uv * a_uv_rect.zw;
    v_color = a_color;
    gl_Position = vec4(world.x / u_screen.x * 2.0 - 1.0, 1.0 - world.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Passes the shape parameters through and adds the logical position, from which the fragment stage
// computes a signed distance. All vertices of a quad must carry equal parameters, so that
// interpolation leaves them constant; the kind in a_param3.x is rounded back to an integer. The
// fade reaches aa to both sides of the outline, where aa is the logical size of a pixel: 1.0 at
// one unit per pixel, with alpha 0.5 at distance 0. The quad must extend past the shape by that
// much, or the soft edge is cut off.
constexpr const char* kShapeVertex = R"(#version 300 es
in vec2 a_pos;
in vec4 a_color;
in vec4 a_param0;
in vec4 a_param1;
in vec4 a_param2;
in vec4 a_param3;
uniform vec2 u_screen;
out vec4 v_color;
out vec4 v_param0;
out vec4 v_param1;
out vec4 v_param2;
out vec4 v_param3;
out vec2 v_frag_pos;
void main() {
    v_color = a_color;
    v_param0 = a_param0;
    v_param1 = a_param1;
    v_param2 = a_param2;
    v_param3 = a_param3;
    v_frag_pos = a_pos;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Kinds: 0 FilledCircle, 1 CircleOutline, 2 Line, 3 QuadBezier, 4 RoundedRect,
// 5 RoundedRectOutline, 6 FilledTriangle, 7 FilledEllipse, 8 EllipseOutline,
// 9 FilledPolygon, 10 FilledTriangleWithFlags, 11 DropShadow,
// 12 LinearGradient, 13 RadialGradient, 14 path triangle.
constexpr const char* kShapeFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec4 v_param0;
in vec4 v_param1;
in vec4 v_param2;
in vec4 v_param3;
in vec2 v_frag_pos;
out vec4 fragColor;

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// A zero-length segment is a point, not a division by zero.
float segment_distance(vec2 p, vec2 a, vec2 b) {
    vec2 ba = b - a;
    float dd = dot(ba, ba);
    float h = dd > 0.0 ? clamp(dot(p - a, ba) / dd, 0.0, 1.0) : 0.0;
    return length(p - a - ba * h);
}

float box_distance(vec2 d, vec2 s, float r) {
    vec2 q = abs(d) - s + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// radii: top-left, top-right, bottom-right, bottom-left; y points down.
float corner_radius(vec2 d, vec4 radii) {
    if (d.x < 0.0) return d.y < 0.0 ? radii.x : radii.w;
    return d.y < 0.0 ? radii.y : radii.z;
}

float ellipse_distance(vec2 p, vec2 c, vec2 r) {
    vec2 q = (p - c) / r;
    float lq = length(q);
    float g = length(q / r);
    return (lq - 1.0) * lq / max(g, 1e-6);
}

float bezier_distance(vec2 pos, vec2 A, vec2 B, vec2 C) {
    vec2 a = B - A;
    vec2 b = A - 2.0 * B + C;
    if (dot(b, b) < 1e-8) return segment_distance(pos, A, C);
    vec2 c = a * 2.0;
    vec2 d = A - pos;
    float kk = 1.0 / dot(b, b);
    float kx = kk * dot(a, b);
    float ky = kk * (2.0 * dot(a, a) + dot(d, b)) / 3.0;
    float kz = kk * dot(d, a);
    float p = ky - kx * kx;
    float p3 = p * p * p;
    float q = kx * (2.0 * kx * kx - 3.0 * ky) + kz;
    float h = q * q + 4.0 * p3;
    float res;
    if (h >= 0.0) {
        h = sqrt(h);
        vec2 x = (vec2(h, -h) - q) / 2.0;
        vec2 uv = sign(x) * pow(abs(x), vec2(1.0 / 3.0));
        float t = clamp(uv.x + uv.y - kx, 0.0, 1.0);
        vec2 e = d + (c + b * t) * t;
        res = dot(e, e);
    } else {
        float z = sqrt(-p);
        float v = acos(q / (p * z * 2.0)) / 3.0;
        float m = cos(v);
        float n = sin(v) * 1.732050808;
        vec3 t = clamp(vec3(m + m, -n - m, n - m) * z - kx, 0.0, 1.0);
        vec2 ex = d + (c + b * t.x) * t.x;
        vec2 ey = d + (c + b * t.y) * t.y;
        res = min(dot(ex, ex), dot(ey, ey));
    }
    return sqrt(res);
}

float triangle_distance(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    float c0 = cross2(p1 - p0, p - p0);
    float c1 = cross2(p2 - p1, p - p1);
    float c2 = cross2(p0 - p2, p - p2);
    bool inside = (c0 >= 0.0 && c1 >= 0.0 && c2 >= 0.0) || (c0 <= 0.0 && c1 <= 0.0 && c2 <= 0.0);
    float edge = min(segment_distance(p, p0, p1), min(segment_distance(p, p1, p2), segment_distance(p, p2, p0)));
    return inside ? -edge : edge;
}

// Inner edges (mask 0) do not fade; the p2-p0 test matches the next fan
// triangle's p0-p1 test bit for bit.
float flagged_triangle_distance(vec2 p, vec2 p0, vec2 p1, vec2 p2, vec3 m) {
    float c0 = cross2(p1 - p0, p - p0);
    float c1 = cross2(p2 - p1, p - p1);
    float c2 = m.z > 0.5 ? cross2(p0 - p2, p - p2) : -cross2(p2 - p0, p - p0);
    bool inside = (c0 >= 0.0 && c1 >= 0.0 && c2 >= 0.0) || (c0 <= 0.0 && c1 <= 0.0 && c2 <= 0.0);
    float e0 = m.x > 0.5 ? segment_distance(p, p0, p1) : 1e4;
    float e1 = m.y > 0.5 ? segment_distance(p, p1, p2) : 1e4;
    float e2 = m.z > 0.5 ? segment_distance(p, p2, p0) : 1e4;
    float edge = min(e0, min(e1, e2));
    return inside ? -edge : edge;
}

float polygon_distance(vec2 p) {
    vec2 P[7];
    P[0] = v_param0.xy; P[1] = v_param0.zw;
    P[2] = v_param1.xy; P[3] = v_param1.zw;
    P[4] = v_param2.xy; P[5] = v_param2.zw;
    P[6] = v_param3.zw;
    float n = v_param3.y;
    float best = 1e4;
    for (int i = 0; i < 7; ++i) {
        float fi = float(i);
        float used = step(fi + 0.5, n);
        float last = step(n - 1.5, fi);
        vec2 a = P[i];
        vec2 b = mix(P[i < 6 ? i + 1 : 0], P[0], last);
        vec2 e = b - a;
        float len = length(e);
        float sd = len > 0.0 ? cross2(e, p - a) / len : 1e4;
        best = min(best, mix(1e4, sd, used));
    }
    return -best;
}

// Endpoints in a canonical order, so triangles sharing an edge agree exactly.
float edge_side(vec2 p, vec2 a, vec2 b, float winding) {
    bool swap = a.x > b.x || (a.x == b.x && a.y > b.y);
    vec2 s = swap ? b : a;
    vec2 t = swap ? a : b;
    float side = cross2(t - s, p - s);
    return (swap ? -side : side) * winding;
}

bool owns_edge(vec2 a, vec2 b, float winding) {
    vec2 e = (b - a) * winding;
    return e.y > 0.0 || (e.y == 0.0 && e.x < 0.0);
}

// Interior edges tile without gaps or double blending; only flagged
// (outline) edges are anti-aliased. Returns 1e9 to discard.
float path_triangle_distance(vec2 p, vec2 p0, vec2 p1, vec2 p2, vec3 f) {
    float area = cross2(p1 - p0, p2 - p0);
    if (area == 0.0) return 1e9;
    float w = sign(area);
    float s0 = edge_side(p, p0, p1, w);
    float s1 = edge_side(p, p1, p2, w);
    float s2 = edge_side(p, p2, p0, w);
    if (f.x < 0.5 && (s0 < 0.0 || (s0 == 0.0 && !owns_edge(p0, p1, w)))) return 1e9;
    if (f.y < 0.5 && (s1 < 0.0 || (s1 == 0.0 && !owns_edge(p1, p2, w)))) return 1e9;
    if (f.z < 0.5 && (s2 < 0.0 || (s2 == 0.0 && !owns_edge(p2, p0, w)))) return 1e9;
    float e0 = f.x > 0.5 ? segment_distance(p, p0, p1) : 1e4;
    float e1 = f.y > 0.5 ? segment_distance(p, p1, p2) : 1e4;
    float e2 = f.z > 0.5 ? segment_distance(p, p2, p0) : 1e4;
    bool inside = (f.x < 0.5 || s0 >= 0.0) && (f.y < 0.5 || s1 >= 0.0) && (f.z < 0.5 || s2 >= 0.0);
    float edge = min(e0, min(e1, e2));
    return inside ? -edge : edge;
}

void main() {
    vec2 p = v_frag_pos;
    int kind = int(v_param3.x + 0.5);
    float aa = (fwidth(p.x) + fwidth(p.y)) * 0.5;

    if (kind == 11) {
        float d = box_distance(p - v_param0.xy, v_param0.zw, v_param1.x);
        float blur = v_param1.y;
        float alpha = blur > 0.001 ? 1.0 - smoothstep(-blur, blur, d) : (d <= 0.0 ? 1.0 : 0.0);
        if (alpha < 0.004) discard;
        fragColor = vec4(v_color.rgb, v_color.a * alpha);
        return;
    }
    if (kind == 12 || kind == 13) {
        vec2 c = v_param0.xy;
        vec2 hs = v_param0.zw;
        vec2 uv = (p - (c - hs)) / (2.0 * hs);
        float t;
        vec4 other;
        if (kind == 12) {
            vec2 g = v_param2.zw - v_param2.xy;
            float gg = dot(g, g);
            t = gg > 1e-8 ? clamp(dot(uv - v_param2.xy, g) / gg, 0.0, 1.0) : 0.0;
            other = vec4(v_param3.yzw, v_param1.y);
        } else {
            float r = v_param1.y;
            t = r > 1e-8 ? clamp(length(uv - v_param2.xy) / (r * 0.7071067811865476), 0.0, 1.0) : 1.0;
            other = vec4(v_param3.yzw, v_param1.z);
        }
        vec4 color = mix(v_color, other, t);
        float coverage = 1.0 - smoothstep(-aa, aa, box_distance(p - c, hs, v_param1.x));
        if (coverage < 0.004) discard;
        fragColor = vec4(color.rgb, color.a * coverage);
        return;
    }

    float dist;
    if (kind == 0) {
        dist = length(p - v_param0.xy) - v_param0.z;
    } else if (kind == 1) {
        dist = abs(length(p - v_param0.xy) - v_param0.z) - v_param1.x;
    } else if (kind == 2) {
        dist = segment_distance(p, v_param0.xy, v_param0.zw) - v_param1.x;
    } else if (kind == 3) {
        dist = abs(bezier_distance(p, v_param0.xy, v_param1.xy, v_param2.xy)) - v_param3.y;
    } else if (kind == 4) {
        vec2 d = p - v_param0.xy;
        dist = box_distance(d, v_param0.zw, corner_radius(d, v_param1));
    } else if (kind == 5) {
        vec2 d = p - v_param0.xy;
        dist = abs(box_distance(d, v_param0.zw, corner_radius(d, v_param2))) - v_param1.y;
    } else if (kind == 6) {
        dist = triangle_distance(p, v_param0.xy, v_param0.zw, v_param1.xy);
    } else if (kind == 7) {
        dist = ellipse_distance(p, v_param0.xy, v_param0.zw);
    } else if (kind == 8) {
        dist = abs(ellipse_distance(p, v_param0.xy, v_param0.zw)) - v_param1.x;
    } else if (kind == 9) {
        dist = polygon_distance(p);
    } else if (kind == 10) {
        dist = flagged_triangle_distance(p, v_param0.xy, v_param0.zw, v_param1.xy, v_param3.yzw);
    } else if (kind == 14) {
        dist = path_triangle_distance(p, v_param0.xy, v_param0.zw, v_param1.xy, v_param3.yzw);
        if (dist > 1e8) discard;
    } else {
        discard;
    }
    float alpha = 1.0 - smoothstep(-aa, aa, dist);
    if (alpha < 0.004) discard;
    fragColor = vec4(v_color.rgb, v_color.a * alpha);
}
)";

}  // namespace

// Returns the sources in vertex and fragment pairs for the solid, textured, instanced and shape
// programs. None of the shaders fixes an attribute location, so the code that links them has to
// bind or query locations by name. Renaming an attribute or uniform here thus means changing that
// code as well.
const GLES2ProgramSources& builtin_program_sources() {
    // The initialisers are matched to the fields by position, and all are plain strings, so a
    // swapped pair would still compile here and fail or draw wrongly at run time.
    // kTexturedFragment appears twice because kInstancedVertex has the same outputs, v_uv and
    // v_color; a change to its inputs must be made in both vertex shaders. A new shape kind needs
    // its own branch in kShapeFragment, whose last else discards the fragment. For kind 9,
    // v_param3.y is the point count, up to 7, and the points must be convex and clockwise on
    // screen for the inside to come out negative.
    static const GLES2ProgramSources sources{
        kSolidVertex,     kSolidFragment,    kTexturedVertex, kTexturedFragment,
        kInstancedVertex, kTexturedFragment, kShapeVertex,    kShapeFragment,
    };
    // The object is static and points at string literals, so the reference and the strings stay
    // valid until the program ends, and callers may keep them without copying.
    return sources;
}

}  // namespace ui2::infra::gles2
