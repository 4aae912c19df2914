#include "diagram/c4/c4_drawing.hpp"

#include <algorithm>

#include "diagram/layout/class_box.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "ui2/elements/text_placement.hpp"

namespace diagram::c4 {

const BoundaryHeaderMetrics& default_boundary_header_metrics() {
    thread_local const BoundaryHeaderMetrics metrics = [] {
        const layout::MetricsFn fn = layout::default_metrics_fn();
        BoundaryHeaderMetrics m;
        m.label_line_height = ui2::lines_height(fn(12).measure("", 0, 0.0f).line_box, 1);
        m.type_line_height = ui2::lines_height(fn(12).measure("", 0, 0.0f).line_box, 1);
        m.type_line_top = m.padding + m.label_line_height;
        m.height = m.padding + m.label_line_height + m.type_line_height + m.padding;
        return m;
    }();
    return metrics;
}

bool is_under_collapsed_boundary(std::string_view id, const std::unordered_set<std::string>& collapsed,
                                 const std::unordered_map<std::string, std::string>& parents) {
    if (id.empty() || collapsed.empty()) return false;
    std::string current(id);
    for (std::size_t steps = 0; steps <= parents.size(); ++steps) {
        if (collapsed.contains(current)) return true;
        const auto up = parents.find(current);
        if (up == parents.end() || up->second.empty()) return false;
        current = up->second;
    }
    return false;
}

bool has_contained_items(std::string_view boundary_id,
                         const std::unordered_map<std::string, std::vector<std::string>>& children,
                         const std::unordered_set<std::string>& others) {
    const std::string key(boundary_id);
    if (const auto it = children.find(key); it != children.end() && !it->second.empty()) return true;
    return others.contains(key);
}

bool boundary_is_empty(const C4DiagramModel& model, const C4Boundary& boundary) {
    if (model.notation != C4Notation::PlantUml) return false;
    return std::none_of(model.elements.begin(), model.elements.end(),
                        [&](const C4Element& e) { return e.parent == boundary.alias; });
}

std::uint32_t deployment_depth(const C4DiagramModel& model, const C4Boundary& boundary) {
    std::uint32_t depth = 0;
    const C4Boundary* current = &boundary;
    for (std::size_t steps = 0; current && steps <= model.boundaries.size(); ++steps) {
        if (is_deployment_boundary_kind(current->kind)) ++depth;
        if (current->parent.empty()) break;
        current = model.find_boundary(current->parent);
    }
    return depth;
}

std::optional<C4NoteLink> note_link_of(const C4DiagramModel& model, const C4Relationship& relationship) {
    if (!model.plantuml) return std::nullopt;
    const auto& notes = model.plantuml->notes;
    const auto find = [&](std::string_view id) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < notes.size(); ++j) {
            if (!notes[j].alias.empty() && notes[j].alias == id) return j;
        }
        return std::nullopt;
    };
    if (const auto j = find(relationship.to)) return C4NoteLink{&notes[*j], *j, relationship.from};
    if (const auto j = find(relationship.from)) return C4NoteLink{&notes[*j], *j, relationship.to};
    return std::nullopt;
}

std::string_view boundary_type_text(structure::C4BoundaryKind kind) noexcept {
    using enum structure::C4BoundaryKind;
    switch (kind) {
        case Enterprise: return "[Enterprise]";
        case System: return "[System]";
        case DeploymentNode: return "[Deployment Node]";
        case DeploymentNodeExt: return "[External Deployment Node]";
        case ContainerBoundary: return "[Container Boundary]";
        default: return "[Boundary]";
    }
}

std::string_view node_stereotype_text(const C4Boundary& boundary) noexcept {
    return is_deployment_boundary_kind(boundary.kind) ? "\xC2\xABnode\xC2\xBB" : "";
}

namespace {

bool is_database_kind(structure::C4ElementKind k) noexcept {
    using enum structure::C4ElementKind;
    return k == SystemDb || k == SystemDbExt || is_container_db_kind(k) || is_component_db_kind(k) ||
           k == ContainerDbInstance;
}
bool is_queue_kind(structure::C4ElementKind k) noexcept {
    using enum structure::C4ElementKind;
    return k == SystemQueue || k == SystemQueueExt || is_container_queue_kind(k) || is_component_queue_kind(k) ||
           k == ContainerQueueInstance;
}

constexpr float kInterfaceSide = 16.0f;
constexpr float kActorBand = 32.0f;

}  // namespace

NodeShapeGeometry element_shape_geometry(structure::C4ElementKind kind, glm::vec2 p, glm::vec2 size,
                                         const C4ShapeParams& params) {
    NodeShapeGeometry shape;
    shape.box = {p.x, p.y, size.x, size.y};
    shape.outline = ShapeOutline::RoundedRectangle;
    shape.corner_radius = params.corner_radius;
    switch (kind) {
        case structure::C4ElementKind::Interface:  // a small circle at the top centre, its label below
            shape.outline = ShapeOutline::Circle;
            shape.corner_radius = 0.0f;
            shape.box = {p.x + (size.x - kInterfaceSide) * 0.5f, p.y, kInterfaceSide, kInterfaceSide};
            return shape;
        case structure::C4ElementKind::DescriptionComponent:
            shape.outline = ShapeOutline::Rectangle;
            shape.corner_radius = 0.0f;
            return shape;
        case structure::C4ElementKind::UseCase:
            shape.outline = ShapeOutline::Ellipse;
            shape.corner_radius = 0.0f;
            return shape;
        case structure::C4ElementKind::Actor:
            shape.outline = ShapeOutline::None;
            shape.corner_radius = 0.0f;
            return shape;
        default: break;
    }
    if (is_person_kind(kind)) {
        shape.box = {p.x, p.y + params.person_head, size.x, std::max(size.y - params.person_head, 0.0f)};
    } else if (is_database_kind(kind)) {
        shape.outline = ShapeOutline::Cylinder;
        shape.cap_count = 2;
    } else if (is_queue_kind(kind)) {
        shape.outline = ShapeOutline::HorizontalCylinder;
        shape.cap_count = 2;
        shape.horizontal = 1;
        shape.cap_ratio = params.queue_cap_ratio;
    }
    return shape;
}

ui2::Rect element_text_rect(structure::C4ElementKind kind, glm::vec2 p, glm::vec2 size,
                            const C4ShapeParams& params) {
    ui2::Rect area;
    if (kind == structure::C4ElementKind::Interface) {
        area = {p.x, p.y + kInterfaceSide + 4.0f, size.x, size.y - kInterfaceSide - 4.0f};
    } else if (kind == structure::C4ElementKind::Actor) {
        area = {p.x, p.y + kActorBand, size.x, size.y - kActorBand};
    } else {
        const NodeShapeGeometry shape = element_shape_geometry(kind, p, size, params);
        area = common::inset_rect(shape.box, common::shape_text_insets(shape));
    }
    if (area.width <= 0.0f || area.height <= 0.0f) return {p.x, p.y, 0.0f, 0.0f};
    return area;
}

std::vector<C4LegendEntry> legend_entries(const C4DiagramModel& model) {
    static constexpr std::string_view kElementTexts[structure::kC4ElementKindCount] = {
        "person", "external person", "system", "external system", "system database",
        "external system database", "system queue", "external system queue", "container", "external container",
        "container database", "external container database", "container queue", "external container queue",
        "component", "external component", "component database", "external component database",
        "component queue", "external component queue", "container instance", "container database instance",
        "container queue instance", "node", "external node", "interface", "component", "use case", "actor",
    };
    static constexpr std::string_view kBoundaryTexts[structure::kC4BoundaryKindCount] = {
        "Enterprise Boundary", "System Boundary", "Boundary", "Deployment Node", "External Deployment Node",
        "Container Boundary",
    };
    std::vector<C4LegendEntry> out;
    std::vector<bool> seen(structure::kC4ElementKindCount, false);
    for (const C4Element& e : model.elements) {
        const auto k = static_cast<std::size_t>(e.kind);
        if (k >= seen.size() || seen[k]) continue;
        seen[k] = true;
        C4LegendEntry entry;
        entry.element_kind = e.kind;
        entry.is_element_kind = true;
        entry.text = kElementTexts[k];
        out.push_back(std::move(entry));
    }
    std::vector<bool> seen_boundary(structure::kC4BoundaryKindCount, false);
    for (const C4Boundary& b : model.boundaries) {
        // Kinds outside the table count as the generic boundary.
        constexpr auto kGeneric = static_cast<std::size_t>(structure::C4BoundaryKind::Generic);
        const auto code = static_cast<std::size_t>(b.kind);
        const std::size_t k = code < seen_boundary.size() ? code : kGeneric;
        if (seen_boundary[k]) continue;
        seen_boundary[k] = true;
        C4LegendEntry entry;
        entry.boundary_kind = static_cast<structure::C4BoundaryKind>(k);
        entry.is_boundary = true;
        entry.text = kBoundaryTexts[k];
        out.push_back(std::move(entry));
    }
    if (model.plantuml) {
        for (std::size_t i = 0; i < model.plantuml->tag_styles.size(); ++i) {
            const C4TagStyle& tag = model.plantuml->tag_styles[i];
            if (is_style_update(tag.scope)) continue;
            C4LegendEntry entry;
            entry.is_tag = true;
            entry.tag_index = i;
            entry.text = tag.style.legend_text.empty() ? tag.name : tag.style.legend_text;
            out.push_back(std::move(entry));
        }
    }
    return out;
}

}  // namespace diagram::c4
