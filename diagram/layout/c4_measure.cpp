/*
 * Turns C4 elements, boundaries and relationship labels into box sizes and fitted text blocks.
 * Element texts are first gathered and measured, then a width is chosen, a height budget is
 * derived from it, and header, label and body are laid out against that budget. Insets depend on
 * the box size and the box size depends on the insets, so sizing an element runs these steps
 * repeatedly until the insets stop moving. When the box size is given from outside, the same
 * budget and placement helpers run once, and texts are cut back to the room there is. PlantUML
 * kinds bypass all this and get a single unlimited text block.
 */
#include "diagram/layout/c4_measure.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "diagram/c4/c4_element_text.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/graph.hpp"
#include "ui2/elements/text_placement.hpp"

namespace diagram::layout::c4 {

namespace {

namespace dc4 = diagram::c4;
using namespace detail;

// Vertical room added to a block's text height when budgeting and taken off again before text is
// fitted into a slot. Both sides have to use the same value, or text that was budgeted for no
// longer fits.
constexpr float kBlockPadding = 16.0f;
// squeeze_body divides the free height by this to get its line limit, so it has to change together
// with kSmallestBodySize.
constexpr float kSmallestBodyLine = 10.8f;  // one line at the least body size
constexpr dc4::C4ShapeParams kShapeMetrics{4.0f, 0.12f, 40.0f};
constexpr std::int32_t kHeaderSize = 12;
constexpr std::int32_t kLabelSize = 16;
constexpr std::int32_t kBodySize = 14;
constexpr std::int32_t kSmallestBodySize = 9;
constexpr std::int32_t kUmlLabelSize = 14;
constexpr std::int32_t kRelationshipLabelSize = 11;
constexpr std::int32_t kTechnologySize = 12;

std::int32_t line_feeds(std::string_view text) noexcept {
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n'));
}

// The empty string is measured only for its line box, so the result depends on font size and line
// count and not on any wording.
float lines_height_at(const MetricsFn& metrics, std::int32_t size, std::int32_t lines) {
    return ui2::lines_height(metrics(size).measure("", 0, 0.0f).line_box, lines);
}

LinesAndSize wrapped(const MetricsFn& metrics, const C4LayoutConfig& config, std::int32_t size,
                     std::string_view text, float width) {
    return measure_markup_text_wrapped(metrics(size), config.rich_text_cache, config.label_format, text, width);
}

// The width is checked as well as the line count, because wrapped text can stay within its lines
// and still be measured wider than the room.
bool fits_in(const LinesAndSize& m, std::int32_t max_lines, float width) noexcept {
    return m.lines <= max_lines && m.width <= width;
}

// The texts fit at the text width: the label does not wrap, the
// description takes at most two lines, the header its line budget.
bool texts_fit(const ElementMeasure& m, float width) {
    const C4LayoutConfig& config = *m.config;
    const std::string& label = m.element->label;
    // A label with one line feed may take two lines; a third means that it wrapped. Empty texts
    // are skipped and count as fitting.
    if (!label.empty() &&
        !fits_in(wrapped(*m.metrics, config, kLabelSize, label, width), line_feeds(label) + 1, width)) {
        return false;
    }
    if (!m.body_text.empty() && !fits_in(wrapped(*m.metrics, config, kBodySize, m.body_text, width), 2, width)) {
        return false;
    }
    return m.header_text.empty() ||
           fits_in(wrapped(*m.metrics, config, kHeaderSize, m.header_text, width), m.max_header_lines, width);
}

// Half a unit per side, exclusive, counts as equal. Without a tolerance, tiny float differences
// would keep settle_text_insets from recognising a repeat.
bool insets_close(const TextInsets& a, const TextInsets& b) noexcept {
    return std::abs(a.left - b.left) < 0.5f && std::abs(a.right - b.right) < 0.5f && std::abs(a.top - b.top) < 0.5f &&
           std::abs(a.bottom - b.bottom) < 0.5f;
}

// Works side by side, so the result can mix sides of both inputs and is never tighter than either.
TextInsets insets_max(const TextInsets& a, const TextInsets& b) noexcept {
    return {std::max(a.left, b.left), std::max(a.right, b.right), std::max(a.top, b.top),
            std::max(a.bottom, b.bottom)};
}

C4TextBlock empty_block(std::int32_t font_size) {
    C4TextBlock block;
    block.font_size = font_size;
    return block;
}

void fill_body(const ElementMeasure& m, const HeightBudget& budget, std::int32_t min_size, std::int32_t max_lines,
               float max_height, C4TextBlock& body) {
    if (m.body_text.empty()) return;
    fill_text_block(body, fit_text_block(m.body_text, kBodySize, min_size, max_lines, *m.metrics, budget.text_width,
                                         max_height, m.config->label_format, m.config->rich_text_cache));
}

}  // namespace

namespace detail {

// Leaves block.height alone, since that is the slot height including padding and belongs to the
// caller. The fitted text is moved from, so callers that need its width or height read them
// beforehand.
void fill_text_block(C4TextBlock& block, FittedText&& fitted) {
    block.lines = std::move(fitted.lines);
    block.font_size = fitted.font_size;
    block.markup = std::move(fitted.rich_source);
    block.wrap_width = fitted.wrap_width;
    block.line_box = fitted.line_metrics;
}

// The result keeps pointers to element, config and metrics, so all three must outlive it. The
// header may use two lines more than it has by itself: with one line feed it has two lines and a
// budget of four.
ElementMeasure make_element_measure(const C4Element& element, C4HeaderStyle style, const C4LayoutConfig& config,
                                    const MetricsFn& metrics) {
    ElementMeasure m;
    m.element = &element;
    m.config = &config;
    m.metrics = &metrics;
    m.header_text = dc4::element_header_text(element, style);
    m.body_text = dc4::element_description_text(element);
    m.max_header_lines = line_feeds(m.header_text) + 3;
    return m;
}

float element_min_height(const C4Element& element, const C4LayoutConfig& config) {
    return diagram::is_person_kind(element.kind) ? config.min_height + 40.0f : config.min_height;
}

// Finds a narrow width by stepping down from max_width on a grid of 16 units that starts at
// min_width. With a range of 200 to 250 the span is 50, so 250 is tested first, then 248, 232, 216
// and 200. The insets are taken off each candidate before the texts are tested.
float choose_element_width(const ElementMeasure& m, const TextInsets& insets) {
    const C4LayoutConfig& config = *m.config;
    const float h = insets.left + insets.right;
    // If the texts do not fit even at the largest width, no narrower one is tried; the later
    // fitting has to cope at max_width.
    if (!texts_fit(m, std::max(0.0f, config.max_width - h))) return config.max_width;
    const float span = config.max_width - config.min_width;
    auto steps = static_cast<std::int64_t>(std::floor(span / 16.0f));
    // When the span is an exact multiple of 16, the top grid point is max_width itself, which has
    // just been tested. A span of 48 thus starts at 32 above the minimum.
    if (16.0f * static_cast<float>(steps) >= span) --steps;
    // Keeps min_width as a candidate when the span is zero or negative.
    steps = std::max<std::int64_t>(steps, 0);
    float current = config.max_width;
    for (std::int64_t i = steps; i >= 0; --i) {
        const float candidate = config.min_width + 16.0f * static_cast<float>(i);
        // The search ends at the first failure and returns the last width that passed, so narrower
        // candidates are not looked at after a miss.
        if (!texts_fit(m, std::max(0.0f, candidate - h))) return current;
        current = candidate;
    }
    return config.min_width;
}

// Computes how much height each block wants at a fixed width, before any text is placed. Label
// height counts only the label's own line feeds, while header and body are measured wrapped at the
// text width.
HeightBudget height_budget(const ElementMeasure& m, const TextInsets& insets, float width) {
    const C4LayoutConfig& config = *m.config;
    HeightBudget b;
    b.width = width;
    b.text_width = std::max(0.0f, width - insets.left - insets.right);
    b.label_height = lines_height_at(*m.metrics, kLabelSize, line_feeds(m.element->label) + 1);
    b.header_lines_height = lines_height_at(*m.metrics, kHeaderSize, m.max_header_lines);
    if (!m.header_text.empty()) {
        const float text = wrapped(*m.metrics, config, kHeaderSize, m.header_text, b.text_width).height;
        // Wrapped header text is capped at its line budget, so a very long header cannot push the
        // box up without bound. An empty header gets no block at all, not even padding.
        b.header_block = std::min(b.header_lines_height, text) + kBlockPadding;
    }
    b.label_block = b.label_height + kBlockPadding;
    // The body keeps its padding even without a description, unlike the header.
    b.body_block = kBlockPadding;
    if (!m.body_text.empty()) {
        b.body_block += wrapped(*m.metrics, config, kBodySize, m.body_text, b.text_width).height;
    }
    return b;
}

// Header and label are fitted with equal start and minimum size, so they are not shrunk; limits on
// lines and height bound them instead. The body is only prepared here and must be filled by
// place_body or squeeze_body afterwards.
ElementTexts layout_header_and_label(const ElementMeasure& m, const HeightBudget& budget) {
    const C4LayoutConfig& config = *m.config;
    ElementTexts texts;
    texts.header = empty_block(kHeaderSize);
    texts.header.height = budget.header_block;
    if (!m.header_text.empty()) {
        fill_text_block(texts.header, fit_text_block(m.header_text, kHeaderSize, kHeaderSize, m.max_header_lines,
                                                     *m.metrics, budget.text_width, budget.header_lines_height,
                                                     config.label_format, config.rich_text_cache));
    }
    const std::string& label = m.element->label;
    texts.label = empty_block(kLabelSize);
    texts.label.height = budget.label_block;
    fill_text_block(texts.label, fit_text_block(label, kLabelSize, kLabelSize, line_feeds(label) + 1, *m.metrics,
                                                budget.text_width, budget.label_height, config.label_format,
                                                config.rich_text_cache));
    texts.body = empty_block(kBodySize);
    return texts;
}

// For boxes with enough height: the body gets all that header, label and insets leave, at full
// size and without a line limit. With insets of 20, a header of 28, a label of 35 and a body of
// 30, a box of 120 gives a slot of 37.
void place_body(const ElementMeasure& m, const HeightBudget& budget, const TextInsets& insets, float box_height,
                ElementTexts& texts) {
    const float v = insets.top + insets.bottom;
    const float needed = v + budget.header_block + budget.label_block + budget.body_block;
    // On an exact match the budgeted body height is used directly, because subtracting the parts
    // again can come out slightly smaller by rounding and cost the last line. The sum must be
    // added in the same order as in the callers for the comparison to hold.
    const float slot = box_height == needed
                           ? budget.body_block
                           : std::max(0.0f, box_height - v - budget.header_block - budget.label_block);
    texts.body.height = slot;
    fill_body(m, budget, kBodySize, kNoLineLimit, std::max(0.0f, slot - kBlockPadding), texts.body);
    texts.box_height = box_height;
}

// For boxes too low for the full body: the text may shrink to the smallest size, and the line
// limit is what would fit at that size. A slot of 50 leaves 34 after padding, and 34 / 10.8 gives
// 3 lines.
void squeeze_body(const ElementMeasure& m, const HeightBudget& budget, const TextInsets& insets, float box_height,
                  ElementTexts& texts) {
    const float v = insets.top + insets.bottom;
    const float slot = std::max(0.0f, box_height - v - budget.header_block - budget.label_block);
    texts.body.height = slot;
    float limit = slot - kBlockPadding;
    std::int32_t lines = 1;
    if (limit > kSmallestBodyLine) {
        lines = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::floor(limit / kSmallestBodyLine)));
    } else {
        // Below one smallest line the limit is raised to exactly one, so a description is still
        // offered a line. The slot height stored above stays as computed.
        limit = kSmallestBodyLine;
    }
    fill_body(m, budget, kSmallestBodySize, lines, limit, texts.body);
    texts.box_height = box_height;
}

// The height is what the blocks need, but at least the minimum for the kind. Above max_height the
// box is held at max_height and the body alone pays for it; a height equal to the maximum still
// takes the normal path.
ElementTexts layout_element_texts(const ElementMeasure& m, const HeightBudget& budget, const TextInsets& insets) {
    ElementTexts texts = layout_header_and_label(m, budget);
    const float v = insets.top + insets.bottom;
    const float needed = v + budget.header_block + budget.label_block + budget.body_block;
    const float height = std::max(needed, element_min_height(*m.element, *m.config));
    if (height <= m.config->max_height) {
        place_body(m, budget, insets, height, texts);
    } else {
        squeeze_body(m, budget, insets, m.config->max_height, texts);
    }
    return texts;
}

// Repeats step on its own result for at most four calls. It reports settled when two successive
// insets agree, cycle when an earlier value returns, and unsettled otherwise, so the caller can
// choose a fallback.
SettledInsets settle_text_insets(const TextInsets& initial,
                                 const std::function<TextInsets(const TextInsets&)>& step) {
    constexpr int kCalls = 4;
    // Holds the initial insets and one result per call; the fourth call still stores its result
    // before the loop ends, hence the extra entry.
    TextInsets slots[kCalls + 1];
    slots[0] = initial;
    int count = 1;
    TextInsets next = initial;
    for (int call = 1; call <= kCalls; ++call) {
        const TextInsets& current = slots[count - 1];
        next = step(current);
        if (insets_close(next, current)) return {next, SettleStatus::settled};
        // Looks only at values before the current one, which has just been compared. If A leads to
        // B and B back to A, the second call finds A in slot 0.
        for (int j = 0; call >= 2 && j <= count - 2; ++j) {
            if (!insets_close(next, slots[j])) continue;
            // No member of a cycle reproduces itself, so the largest value per side over the whole
            // cycle is taken, which leaves room for each of its states.
            TextInsets widest = next;
            for (int i = j; i < count; ++i) widest = insets_max(widest, slots[i]);
            return {widest, SettleStatus::cycle};
        }
        slots[count++] = next;
    }
    return {next, SettleStatus::unsettled};
}

// Here the text decides the box: it is measured without limits and the shape size is derived from
// it. Only the body block is used; header and label keep their defaults.
C4ElementPlacement layout_uml_element(const C4Element& element, const C4LayoutConfig& config,
                                      const MetricsFn& metrics) {
    FittedText fitted = fit_text_block(element.label, kUmlLabelSize, kUmlLabelSize, kNoLineLimit, metrics,
                                       kNoSizeLimit, kNoSizeLimit, config.label_format, config.rich_text_cache);
    const glm::vec2 size = dc4::uml_element_size_for_text(element.kind, {fitted.width, fitted.height});
    C4ElementPlacement out;
    out.box = {0.0f, 0.0f, size.x, size.y};
    // Must come before the fitted text is moved into the block.
    out.body.height = fitted.height;
    fill_text_block(out.body, std::move(fitted));
    return out;
}

// Each step assumes some insets, lays the element out with them and returns the insets that the
// resulting box would have. The starting guess is the smallest box allowed for this kind.
C4ElementPlacement compute_element_layout(const C4Element& element, C4HeaderStyle style,
                                          const C4LayoutConfig& config, const MetricsFn& metrics) {
    if (dc4::is_plantuml_element_kind(element.kind)) return layout_uml_element(element, config, metrics);
    const ElementMeasure m = make_element_measure(element, style, config, metrics);
    const TextInsets initial =
        dc4::element_text_insets(element.kind, {config.min_width, element_min_height(element, config)}, kShapeMetrics);
    float last_width = config.max_width;
    const auto step = [&](const TextInsets& insets) {
        const float width = choose_element_width(m, insets);
        const HeightBudget budget = height_budget(m, insets, width);
        const ElementTexts texts = layout_element_texts(m, budget, insets);
        // Kept outside the lambda because the fallback below needs the width of the last attempt.
        last_width = budget.width;
        return dc4::element_text_insets(element.kind, {width, texts.box_height}, kShapeMetrics);
    };
    const SettledInsets settled = settle_text_insets(initial, step);
    // Without a stable answer, the insets are taken from the last width at the greatest height, a
    // fixed choice that needs no further rounds.
    const TextInsets insets = settled.status == SettleStatus::unsettled
                                  ? dc4::element_text_insets(element.kind, {last_width, config.max_height},
                                                             kShapeMetrics)
                                  : settled.insets;
    // Width and texts are computed once more, since those made inside step belonged to the insets
    // before the final ones.
    const float width = choose_element_width(m, insets);
    ElementTexts texts = layout_element_texts(m, height_budget(m, insets, width), insets);
    C4ElementPlacement out;
    out.box = {0.0f, 0.0f, width, texts.box_height};
    out.header = std::move(texts.header);
    out.label = std::move(texts.label);
    out.body = std::move(texts.body);
    return out;
}

// Lays texts out in a box whose size is already fixed, so no width is searched and no insets are
// iterated. The inputs are copied into the result next to the blocks. PlantUML kinds ignore the
// given size when fitting their text.
C4ElementTextLayout compute_element_layout_in_box(const C4Element& element, std::uint16_t style_code,
                                                  const C4LayoutConfig& config, const MetricsFn& metrics,
                                                  glm::vec2 size) {
    C4ElementTextLayout out;
    font_key_of(metrics, out.font_key);
    out.size = size;
    out.kind = element.kind;
    out.technology = element.techn;
    out.label_text = element.label;
    out.description = element.descr;
    out.properties = element.properties;
    out.tags = element.tags;
    out.style_code = style_code;
    if (dc4::is_plantuml_element_kind(element.kind)) {
        C4ElementPlacement uml = layout_uml_element(element, config, metrics);
        out.body() = std::move(uml.body);
        return out;
    }
    // The low byte carries the notation and any higher bit turns the second style field on: 0x0102
    // gives notation 2 with the field true.
    const C4HeaderStyle style{static_cast<dc4::C4Notation>(style_code & 0xFFu), (style_code >> 8) != 0};
    const ElementMeasure m = make_element_measure(element, style, config, metrics);
    const TextInsets insets = dc4::element_text_insets(element.kind, size, kShapeMetrics);
    const float v = insets.top + insets.bottom;
    out.header() = empty_block(kHeaderSize);
    out.label() = empty_block(kLabelSize);
    out.body() = empty_block(kBodySize);
    // Insets that use up the whole width or height leave no text area, so the blocks go back
    // empty, with only their font sizes set.
    if (size.x - (insets.left + insets.right) <= 0.0f || size.y - v <= 0.0f) return out;

    const HeightBudget budget = height_budget(m, insets, size.x);
    const float needed = v + budget.header_block + budget.label_block;
    if (needed <= size.y) {
        ElementTexts texts = layout_header_and_label(m, budget);
        // This sum has the same order of terms as the one in place_body, so an exactly fitting box
        // is recognised there as such.
        if (size.y >= needed + budget.body_block) {
            place_body(m, budget, insets, size.y, texts);
        } else {
            squeeze_body(m, budget, insets, size.y, texts);
        }
        out.header() = std::move(texts.header);
        out.label() = std::move(texts.label);
        out.body() = std::move(texts.body);
        return out;
    }
    // Too low for header and label: the label takes the room first.
    const float room = std::max(0.0f, size.y - v);
    const float label_slot = std::min(budget.label_block, room);
    // The header gets only what the label leaves. With a room of 60 and a label block of 40 its
    // slot is 20, which is 4 for text after padding. The body gets nothing on this path.
    const float header_slot = m.header_text.empty() ? 0.0f : std::max(0.0f, room - label_slot);
    // A slot no larger than the padding has no height for text, so the block stays without lines;
    // its slot height is still recorded below.
    if (header_slot > kBlockPadding) {
        fill_text_block(out.header(), fit_text_block(m.header_text, kHeaderSize, kHeaderSize, m.max_header_lines,
                                                     metrics, budget.text_width, header_slot - kBlockPadding,
                                                     config.label_format, config.rich_text_cache));
    }
    if (label_slot > kBlockPadding) {
        fill_text_block(out.label(), fit_text_block(element.label, kLabelSize, kLabelSize,
                                                    line_feeds(element.label) + 1, metrics, budget.text_width,
                                                    label_slot - kBlockPadding, config.label_format,
                                                    config.rich_text_cache));
    }
    out.header().height = header_slot;
    out.label().height = label_slot;
    return out;
}

// The configured header height is the base, and a description adds its unwrapped text height to
// it. Without a description, the widths and the text block keep their defaults.
C4BoundaryHeader measure_boundary_header(const C4Boundary& boundary, dc4::C4Notation notation,
                                         const C4LayoutConfig& config, const MetricsFn& metrics) {
    C4BoundaryHeader header;
    header.header_height = config.boundary_header_height;
    const std::string text = dc4::boundary_description_text(boundary, notation != dc4::C4Notation::Mermaid);
    if (text.empty()) return header;
    FittedText fitted = fit_text_block(text, kHeaderSize, kHeaderSize, kNoLineLimit, metrics, kNoSizeLimit,
                                       kNoSizeLimit, config.label_format, config.rich_text_cache);
    header.text.height = fitted.height;
    header.header_height += fitted.height;
    header.label_width = fitted.width;
    // Padding counts on both sides here, while label_width above is the bare text width.
    header.min_width = fitted.width + 2.0f * dc4::default_boundary_header_metrics().padding;
    fill_text_block(header.text, std::move(fitted));
    return header;
}

// Sizes a boundary with nothing inside from its header lines alone. The label wraps within
// max_width less the padding, and the width is the widest line plus boundary padding on both
// sides: lines of 120 and 80 with a description of 150 and a padding of 20 give 190.
glm::vec2 empty_boundary_size(const C4Boundary& boundary, const C4BoundaryHeader& header,
                              const C4LayoutConfig& config, const MetricsFn& metrics) {
    const dc4::BoundaryHeaderMetrics& d = dc4::default_boundary_header_metrics();
    const float padding = 2.0f * config.boundary_padding;
    const float available = std::max(0.0f, config.max_width - padding);
    const LinesAndSize label = wrapped(metrics, config, kHeaderSize, boundary.label, available);
    std::string type_line;
    dc4::append_boundary_type_label(type_line, boundary);
    const LinesAndSize type = wrapped(metrics, config, kHeaderSize, type_line, 0.0f);
    float width = std::max(label.width, type.width);
    // An empty label still counts as one line, so the height does not collapse.
    float height = 2.0f * d.padding + static_cast<float>(std::max(label.lines, 1)) * d.label_line_height +
                   d.type_line_height;
    // Deployment nodes have a stereotype line besides the type line, which can widen the box and
    // adds one more type line of height.
    if (dc4::is_deployment_node_kind(boundary.kind)) {
        width = std::max(width, wrapped(metrics, config, kHeaderSize, dc4::boundary_stereotype(boundary), 0.0f).width);
        height += d.type_line_height;
    }
    return {padding + std::max(header.label_width, width), height + header.text.height};
}

// Copies header measurements to the subgraph found under each boundary's alias; boundaries with no
// such subgraph are skipped.
void apply_boundary_headers(DiagramGraph& graph, const dc4::C4DiagramModel& model, const C4LayoutConfig& config,
                            const MetricsFn& metrics) {
    for (const C4Boundary& boundary : model.boundaries) {
        DiagramSubgraph* subgraph = graph.find_subgraph_by_name_mut(boundary.alias);
        if (!subgraph) continue;
        const C4BoundaryHeader header = measure_boundary_header(boundary, model.notation, config, metrics);
        // The band height is written only when a description made the header taller than
        // configured, so otherwise the subgraph keeps its own value. min_width is overwritten in
        // both cases.
        if (header.header_height > config.boundary_header_height) subgraph->label_band_height = header.header_height;
        subgraph->min_width = header.min_width;
    }
}

// Stacks the label line and an optional technology line, with room at the left for a step number.
// Offsets are relative to the top of the label, and numbers of zero or less mean no step.
C4RelationshipLabel measure_relationship_label(const C4Relationship& relationship, std::int32_t number,
                                               const MetricsFn& metrics, LabelTextFormat format,
                                               RichTextCache* cache) {
    C4RelationshipLabel out;
    if (format == LabelTextFormat::Creole) out.text = dc4::relationship_label_text(relationship);
    // Creole text replaces the plain label when there is any; out.text staying empty is also what
    // later allows the separate technology line.
    const std::string& label = out.text.empty() ? relationship.label : out.text;
    out.step = number;
    if (number > 0) {
        out.width = 20.0f;
        out.height = 20.0f;
        // A step number alone takes 20 by 20; with a label, 4 more units separate the two.
        out.inset = label.empty() ? 20.0f : 24.0f;
        if (label.empty()) return out;
    } else if (label.empty()) {
        return out;
    }
    const LinesAndSize line = measure_markup_text_wrapped(metrics(kRelationshipLabelSize), cache, format, label, 0.0f);
    out.text_top = 3.0f;
    out.text_height = line.height;
    float width = line.width + 6.0f;
    float height = 3.0f + line.height + 3.0f;
    if (out.text.empty() && !relationship.techn.empty()) {
        const std::string technology = "[" + relationship.techn + "]";
        const LinesAndSize tech =
            measure_markup_text_wrapped(metrics(kTechnologySize), cache, format, technology, 0.0f);
        // With a label line of 14 and a technology line of 15, technology starts at 21 and the
        // total height is 3 + 14 + 4 + 15 + 3 = 39.
        out.technology_top = 3.0f + line.height + 4.0f;
        out.technology_height = tech.height;
        width = std::max(width, tech.width + 6.0f);
        height = 3.0f + line.height + 4.0f + tech.height + 3.0f;
    }
    out.width = width + out.inset;
    // Keeps the 20 units of the step number: a line of 13 gives 19, so a numbered label stays at
    // 20.
    out.height = std::max(out.height, height);
    return out;
}

// The key comes from the font at the label size and holds no size itself.
void font_key_of(const MetricsFn& metrics, std::uint32_t (&key)[2]) {
    const ui2::text::SizedFont font = metrics(kLabelSize).font_metrics();
    key[0] = font.font.index;
    key[1] = font.font.generation;
}

}  // namespace detail

// Gives the height a box of this width needs for header and label, leaving the body out. The width
// is fixed, so only the height feeds back into the insets. PlantUML kinds return their text-driven
// height whatever the width.
float c4_type_and_label_floor_height_at_width(const C4Element& element, C4HeaderStyle style,
                                               const C4LayoutConfig& config, const MetricsFn& metrics, float width) {
    using namespace detail;
    if (dc4::is_plantuml_element_kind(element.kind)) return layout_uml_element(element, config, metrics).box.height;
    const ElementMeasure m = make_element_measure(element, style, config, metrics);
    const TextInsets initial =
        dc4::element_text_insets(element.kind, {width, element_min_height(element, config)}, kShapeMetrics);
    const auto step = [&](const TextInsets& insets) {
        const HeightBudget b = height_budget(m, insets, width);
        return dc4::element_text_insets(
            element.kind, {width, insets.top + insets.bottom + b.header_block + b.label_block}, kShapeMetrics);
    };
    // The settle status is not consulted: even without convergence the last insets are used,
    // unlike in compute_element_layout.
    const TextInsets insets = settle_text_insets(initial, step).insets;
    const HeightBudget b = height_budget(m, insets, width);
    return insets.top + insets.bottom + b.header_block + b.label_block;
}

}  // namespace diagram::layout::c4
